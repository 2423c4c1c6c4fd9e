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

/// Laid out as the first installed headers laid it out, which siblings built against those receive it with: what came
/// since is given beside it.
struct DxfOutline {
    /// Every group of the file, in order; the sections' and records' groups are parts of it.
    std::vector<DxfGroup> groups;
    std::vector<DxfSection> sections;
};

/// Throws FileError for what is not a complete DXF file. The answer points into `file`. What the file lacks at its end
/// that loses nothing, a missing ENDSEC or EOF, is added to `warnings`.
DxfOutline OutlineDxf(std::string_view file, std::vector<std::string>& warnings);
/// The 1.0 form, which has no warnings to give: it throws FileError for a file that lacks an ENDSEC or EOF, naming it,
/// as 1.0 refused such a file.
DxfOutline OutlineDxf(std::string_view file);

/// The number, from 1, of the line of `file` in which `part` starts: a count from the top, for a single answer.
std::size_t LineOf(std::string_view part, std::string_view file);

/// The lines of a file, for the warnings of a read that name them. The line feeds are found on the first question, so
/// that a sound file costs nothing, and each answer is then a bisection: a file with many damaged entries costs a
/// logarithm for each, not a walk from the top.
class DxfLines {
public:
    explicit DxfLines(std::string_view file = {}) : file_(file) {}

    std::string_view file() const { return file_; }
    /// Whether `part` starts inside the file.
    bool Holds(std::string_view part) const {
        return !file_.empty() && part.data() >= file_.data() && part.data() <= file_.data() + file_.size();
    }
    /// The number, from 1, of the line in which `part`, which starts inside the file, starts.
    std::size_t LineOf(std::string_view part) const;

private:
    std::string_view file_;
    mutable std::vector<std::size_t> feeds_;  ///< The offsets of the line feeds, once asked.
    mutable bool isIndexed_ = false;
};
