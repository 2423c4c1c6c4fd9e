#include "cad/files/dxf_outline.h"

#include <fmt/format.h>

#include <algorithm>

#include "cad/files/dxf_input.h"
#include "cad/files/problems.h"

namespace {

bool BelongsToPrevious(std::string_view type) {
    return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
}

class Outliner {
public:
    Outliner(std::string_view file, std::vector<std::string>& warnings)
        : file_(file), scanner_(file), warnings_(warnings) {
        // Room for the groups of a file as dense as the host writes; a denser one costs the vector a move or two.
        constexpr std::size_t kUsualBytesPerGroup = 16;
        outline_.groups.reserve(file.size() / kUsualBytesPerGroup);
    }

    DxfOutline Outline() {
        if (!scanner_.Next(group_) || !Is("SECTION")) throw FileError("it is not a text DXF file");
        outline_.groups.push_back(group_);
        while (!Is("EOF")) {
            outline_.sections.push_back(Section());
            if (!Is("EOF") && !AdvancePastSection()) break;
        }
        // Only now do the groups stay where they are.
        auto part = ends_.begin();
        const auto groupsOf = [&] {
            const auto [first, end] = *part++;
            return std::span<const DxfGroup>(outline_.groups).subspan(first, end - first);
        };
        for (DxfSection& section : outline_.sections) {
            section.groups = groupsOf();
            for (DxfRecord& record : section.records) record.groups = groupsOf();
        }
        return std::move(outline_);
    }

private:
    bool Is(std::string_view type) const { return group_.code == dxf::kType && group_.Word() == type; }

    [[noreturn]] void Expected(std::string_view what, std::string_view found) const {
        if (scanner_.rest().empty()) Truncated();
        throw FileError(fmt::format("line {}: expected {}, found \"{}\"", LineOf(found, file_), what, Excerpt(found)));
    }

    void Advance() {
        if (!scanner_.Next(group_)) [[unlikely]]
            Stuck();
        outline_.groups.push_back(group_);
    }

    /// Whether a file may end after the section `name`: every section before the objects has the objects after it,
    /// but for the entities of a file of the old form, which has no objects.
    bool MayBeLast(std::string_view name) const {
        constexpr std::string_view kEarlier[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS"};
        if (name == "ENTITIES") return isOldForm_;
        return std::ranges::find(kEarlier, name) == std::end(kEarlier);
    }

    /// Notes whether the header's groups, the last read, give a version of the new form, whose objects follow its
    /// entities.
    void NoteVersion() {
        const auto [first, end] = ends_.back();
        const auto groups = std::span<const DxfGroup>(outline_.groups).subspan(first, end - first);
        const auto isVersion = [](const DxfGroup& group) {
            return group.code == dxf::kVariable && group.Word() == "$ACADVER";
        };
        const auto name = std::ranges::find_if(groups, isVersion);
        if (name == groups.end() || name + 1 == groups.end()) return;
        // The first version of the new form, with its objects, is R13's.
        constexpr std::string_view kFirstOfTheNewForm = "AC1012";
        isOldForm_ = name[1].Word() < kFirstOfTheNewForm;
    }

    /// Whether `line` is written as a group code is.
    static bool IsGroupCode(std::string_view line) {
        const std::string group = std::string(line) + "\n\n";
        DxfScanner scanner(group);
        DxfGroup read;
        return scanner.Next(read);
    }

    /// Moves on after a section's ENDSEC; answers false where the file ends there, without its EOF, which costs
    /// nothing more than a warning.
    bool AdvancePastSection() {
        const std::string_view endsec = group_.value();
        if (scanner_.Next(group_)) {
            outline_.groups.push_back(group_);
            return true;
        }
        const std::string_view rest = scanner_.rest();
        // A file cut after an earlier section has lost those that follow it.
        if (!MayBeLast(outline_.sections.back().name)) Stuck();
        const std::string section = Excerpt(outline_.sections.back().name);
        const std::size_t line = LineOf(endsec, file_);
        if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            warnings_.push_back(
                fmt::format("the file ends at line {} without EOF, after the section {}", line, section));
            return false;
        }
        if (std::string_view code = rest.substr(0, rest.find_first_of("\r\n"));
            rest.find('\n') >= rest.size() - 1 && IsGroupCode(code)) {
            code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
            warnings_.push_back(
                fmt::format("the file ends at line {} with the group code {} and no value, "
                            "after the section {}, without EOF",
                            line + 1, Excerpt(code), section));
            return false;
        }
        Stuck();
    }

    /// Says why the scanner could go no further; `first` is the first group of the record or section head being read,
    /// if any. Inside a record past its handle, a line that is no group code is named with the record.
    [[noreturn, gnu::noinline]] void Stuck(std::optional<std::size_t> first = std::nullopt) const {
        const std::string_view rest = scanner_.rest();
        const std::string_view line = rest.substr(0, rest.find('\n'));
        if (line.size() + 1 >= rest.size()) Truncated(first);
        if (const std::string_view after = rest.substr(line.size() + 1);
            std::min(after.find('\n'), after.size()) > DxfGroup::kLongest) {
            throw FileError(
                fmt::format("line {}: a value longer than {} bytes", LineOf(line, file_) + 1, DxfGroup::kLongest));
        }
        if (const std::string record = first ? RecordTitle(*first) : std::string(); !record.empty()) {
            throw FileError(fmt::format("line {}: {} is damaged: expected a group code at line {}, found \"{}\"",
                                        LineOf(group_.value(), file_), record, LineOf(line, file_), Excerpt(line)));
        }
        Expected("a group code", line);
    }

    /// A file that ends where more must follow, named by its last line and what it ends in: the record or the section
    /// head whose groups from `first` were being read (`group_` is then the record's type, or the section's name),
    /// else the section. The record may have lost groups, and what followed it is lost whole: nothing tells how much,
    /// so the file is refused rather than opened without it.
    [[noreturn, gnu::noinline]] void Truncated(std::optional<std::size_t> first = std::nullopt) const {
        throw FileError(fmt::format("it is truncated: it ends at line {}, {}", LastLine(), EndsIn(first)));
    }

    /// What a file cut short ends in, for `Truncated`.
    std::string EndsIn(std::optional<std::size_t> first) const {
        if (!first) {
            if (!section_.empty()) return fmt::format("inside the section {}", Excerpt(section_));
            if (outline_.sections.empty()) return "at the start of its first section";
            return fmt::format("after the section {}", Excerpt(outline_.sections.back().name));
        }
        const auto groups = std::span<const DxfGroup>(outline_.groups).subspan(*first);
        if (group_.code != dxf::kType) {
            // The header's groups are its variables, each from its name on.
            const auto variable = std::ranges::find(groups.rbegin(), groups.rend(), dxf::kVariable, &DxfGroup::code);
            if (variable == groups.rend()) return fmt::format("inside the section {}", Excerpt(section_));
            return fmt::format("inside the header variable {}", Excerpt(variable->Word()));
        }
        const std::string record = RecordTitle(*first);
        if (record.empty())
            return fmt::format("inside {} at line {}", Excerpt(group_.Word()), LineOf(group_.value(), file_));
        return "inside " + record;
    }

    /// The type and handle of the record whose groups from `first` are being read, as its faults name it; empty where
    /// no handle has been read, or the groups are a section head's.
    std::string RecordTitle(std::size_t first) const {
        if (group_.code != dxf::kType) return {};
        const DxfGroup* handle = FindOwnHandle(std::span<const DxfGroup>(outline_.groups).subspan(first), false);
        if (!handle) return {};
        const std::optional<AcDbHandle> value = handle->Handle();
        return Excerpt(group_.Word()) + " #" + (value ? HandleText(*value) : Excerpt(handle->value()));
    }

    /// The last line of the file: its line feed ends it, where it has one.
    std::size_t LastLine() const { return LineOf(file_.substr(file_.empty() ? 0 : file_.size() - 1), file_); }

    /// Moves on to the next record's type and answers the text passed; its groups' places are kept in `ends_`.
    std::string_view Groups() {
        // Nearly all of a file's groups pass here: the loop works on copies, which no store into the list can change.
        DxfScanner scanner = scanner_;
        std::vector<DxfGroup>& groups = outline_.groups;
        DxfGroup group;
        const char* start = scanner.rest().data();
        const char* end = nullptr;
        const std::size_t first = groups.size();
        std::size_t last = first;
        do {
            end = scanner.rest().data();
            last = groups.size();
            if (!scanner.Next(group)) [[unlikely]] {
                scanner_ = scanner;
                Stuck(first);
            }
            groups.push_back(group);
            // The type is trimmed out of line, which leaves the loop over every group its registers.
        } while (group.code != dxf::kType || BelongsToPrevious(group.WordOfAnyForm()));
        scanner_ = scanner;
        group_ = group;
        ends_.emplace_back(first, last);
        return {start, end};
    }

    DxfSection Section() {
        if (!Is("SECTION")) Expected("a section", group_.value());
        Advance();
        if (group_.code != dxf::kName) Expected("the section's name", group_.value());
        DxfSection section{group_.Word()};
        section_ = section.name;
        Groups();
        if (section.name == "HEADER") NoteVersion();
        while (!Is("ENDSEC")) {
            if (Is("EOF") && scanner_.rest().find_first_not_of(" \t\r\n") == std::string_view::npos) {
                // An earlier section that the file's end closes has lost those that follow it.
                if (!MayBeLast(section.name)) Truncated();
                warnings_.push_back(fmt::format("the section {} lacks its ENDSEC before EOF at line {}",
                                                Excerpt(section.name), LineOf(group_.value(), file_)));
                section_ = {};
                return section;
            }
            if (Is("SECTION") || Is("EOF") || group_.Word().empty()) Expected("a record or ENDSEC", group_.value());
            const std::string_view type = group_.Word();
            section.records.push_back({type, Groups()});
        }
        section_ = {};
        return section;
    }

    std::string_view file_;
    DxfScanner scanner_;
    DxfGroup group_;
    DxfOutline outline_;
    std::vector<std::string>& warnings_;
    std::string_view section_;  ///< The name of the section being read; empty between sections.
    /// Whether the file may be of the old form, without objects: its header gives no version of the new form. A file
    /// cut short keeps its header.
    bool isOldForm_ = true;
    /// The first and the end of each section's and each record's groups, in the order of the file.
    std::vector<std::pair<std::size_t, std::size_t>> ends_;
};

}  // namespace

DxfOutline OutlineDxf(std::string_view file, std::vector<std::string>& warnings) {
    return Outliner(file, warnings).Outline();
}

DxfOutline OutlineDxf(std::string_view file) {
    std::vector<std::string> warnings;
    DxfOutline outline = OutlineDxf(file, warnings);
    if (!warnings.empty()) throw FileError(warnings.front());
    return outline;
}

std::size_t LineOf(std::string_view part, std::string_view file) {
    return 1 + std::count(file.data(), part.data(), '\n');
}

std::size_t DxfLines::LineOf(std::string_view part) const {
    if (!isIndexed_) {
        for (std::size_t at = file_.find('\n'); at != std::string_view::npos; at = file_.find('\n', at + 1)) {
            feeds_.push_back(at);
        }
        isIndexed_ = true;
    }
    const auto offset = static_cast<std::size_t>(part.data() - file_.data());
    return 1 + static_cast<std::size_t>(std::ranges::lower_bound(feeds_, offset) - feeds_.begin());
}
