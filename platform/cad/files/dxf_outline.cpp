#include "cad/files/dxf_outline.h"

#include <fmt/format.h>

#include <algorithm>

#include "cad/files/dxf_group.h"
#include "cad/files/problems.h"

namespace {

bool BelongsToPrevious(std::string_view type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

class Outliner {
public:
    explicit Outliner(std::string_view file) : file_(file), scanner_(file) {}

    std::vector<DxfSection> Sections() {
        std::vector<DxfSection> sections;
        if (!scanner_.Next(group_) || !Is("SECTION")) throw FileError("it is not a text DXF file");
        for (; !Is("EOF"); Advance()) sections.push_back(Section());
        return sections;
    }

private:
    bool Is(std::string_view type) const { return group_.code == dxf::kType && group_.Word() == type; }

    [[noreturn]] void Expected(std::string_view what, std::string_view found) const {
        if (scanner_.rest().empty()) throw FileError("it is truncated");
        throw FileError(fmt::format("line {}: expected {}, found \"{}\"", LineOf(found, file_), what, Excerpt(found)));
    }

    void Advance() {
        if (scanner_.Next(group_)) return;
        const std::string_view rest = scanner_.rest();
        const std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.size() + 1 >= rest.size()) throw FileError("it is truncated");
        Expected("a group code", line);
    }

    /// Moves on to the next record's type and answers the groups passed.
    std::string_view Groups() {
        const char* start = scanner_.rest().data();
        const char* end = nullptr;
        do {
            end = scanner_.rest().data();
            Advance();
        } while (group_.code != dxf::kType || BelongsToPrevious(group_.Word()));
        return {start, end};
    }

    DxfSection Section() {
        if (!Is("SECTION")) Expected("a section", group_.value);
        Advance();
        if (group_.code != dxf::kName) Expected("the section's name", group_.value);
        DxfSection section{group_.Word(), Groups()};
        while (!Is("ENDSEC")) {
            if (Is("SECTION") || Is("EOF") || group_.Word().empty()) Expected("a record or ENDSEC", group_.value);
            section.records.push_back({group_.Word(), Groups()});
        }
        return section;
    }

    std::string_view file_;
    DxfScanner scanner_;
    DxfGroup group_;
};

}  // namespace

std::vector<DxfSection> OutlineDxf(std::string_view file) {
    return Outliner(file).Sections();
}

std::size_t LineOf(std::string_view part, std::string_view file) {
    return 1 + std::count(file.data(), part.data(), '\n');
}
