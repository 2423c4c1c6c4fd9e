// The first pass over a DXF file: it checks the structure and finds the records, without reading their values.
#pragma once

#include <string_view>
#include <vector>

struct DxfRecord {
    std::string_view type;
    /// What follows the type, with the vertices or attributes that belong to the record.
    std::string_view groups;
};

struct DxfSection {
    std::string_view name;
    /// The groups before the first record; the header has nothing else.
    std::string_view groups;
    std::vector<DxfRecord> records;
};

/// Throws FileError for what is not a complete DXF file. The answer points into `file`.
std::vector<DxfSection> OutlineDxf(std::string_view file);

/// The number, from 1, of the line of `file` in which `part` starts.
std::size_t LineOf(std::string_view part, std::string_view file);
