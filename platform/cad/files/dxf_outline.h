// The one pass over the text of a DXF file: it checks the structure, finds the records and cuts them into groups,
// without reading their values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/files/dxf_group.h"

struct DxfRecord {
    std::string_view type;
    /// What follows the type, with the vertices or attributes that belong to the record.
    std::string_view text;
    /// The same, as groups, comments left out.
    std::span<const DxfGroup> groups;
};

struct DxfSection {
    std::string_view name;
    /// The groups before the first record; the header has nothing else.
    std::span<const DxfGroup> groups;
    std::vector<DxfRecord> records;
};

struct DxfOutline {
    /// Every group of the file, in order; the sections' and records' groups are parts of it.
    std::vector<DxfGroup> groups;
    std::vector<DxfSection> sections;
    /// What the file lacks at its end that loses nothing: a missing ENDSEC or EOF.
    std::vector<std::string> warnings;
};

/// Throws FileError for what is not a complete DXF file. The answer points into `file`.
DxfOutline OutlineDxf(std::string_view file);

/// The number, from 1, of the line of `file` in which `part` starts.
std::size_t LineOf(std::string_view part, std::string_view file);
