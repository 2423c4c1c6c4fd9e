#include <fmt/format.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "cad/database/dictionary.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/text.h"
#include "cad/database/head_brackets.h"
#include "cad/database/names.h"
#include "cad/database/object_store.h"
#include "cad/database/peek.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/dxf_file.h"
#include "cad/files/dxf_outline.h"
#include "cad/files/dxf_records.h"
#include "cad/files/object_loader.h"
#include "system/listed.h"
#include "system/utf8.h"

namespace {

/// A header variable that the host reads, with the codes of the groups that make its value; 0 where it has fewer.
/// The host writes its version and code page itself, whatever the file says: they are the form of the file, not what
/// it holds, and are read but not kept. The variable before the UCS's origin is not kept, but known, so that the
/// origin's point, where the origin's name is lost, is named rather than taken as that variable's.
struct HeaderVariable {
    std::string_view name;
    std::array<int, 3> codes;
    bool isKept = true;
    bool isHostsOwn = false;
};
constexpr HeaderVariable kHeaderVariables[] = {
    {"$ACADVER", {1}, true, true}, {"$DWGCODEPAGE", {3}, true, true}, {"$HANDSEED", {dxf::kHandle}},
    {"$INSUNITS", {dxf::kFlags}},  {"$MEASUREMENT", {dxf::kFlags}},   {"$UCSNAME", {2}, false},
    {"$UCSORG", {10, 20, 30}},     {"$UCSXDIR", {10, 20, 30}},        {"$UCSYDIR", {10, 20, 30}},
};
constexpr std::string_view kUcsNames[] = {"$UCSORG", "$UCSXDIR", "$UCSYDIR"};
/// R2007, the first version whose text is UTF-8 whatever its header's code page.
constexpr std::string_view kFirstUtf8Version = "AC1021";
/// Whether a file of this version and code page has its text in the code page rather than UTF-8: a file before R2007
/// (AC1021), or of no version, has it in the code page that its header names, unless that is UTF-8. From R2007 on, text
/// is UTF-8 whatever the header says, as the host's own files have it.
bool IsOfCodePageForm(std::string_view version, std::string_view codePage) {
    const auto isUtf8Name = [](std::string_view name) {
        const auto same = [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        };
        return std::ranges::equal(name, std::string_view("UTF8"), same) ||
               std::ranges::equal(name, std::string_view("UTF-8"), same);
    };
    return (version.empty() || version < kFirstUtf8Version) && !isUtf8Name(codePage);
}

/// The name by which iconv knows a code page that a header names: the header's ANSI_936 and DOS850 are the code pages
/// CP936 and CP850, its ISO8859-1 is ISO-8859-1 and its KSC5601 is CP949; other names are iconv's own.
std::string IconvName(std::string_view codePage) {
    std::string name;
    for (const char c : codePage) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string_view prefix : {"ANSI_", "DOS"}) {
        if (name.starts_with(prefix)) return "CP" + name.substr(prefix.size());
    }
    if (name.starts_with("ISO8859-")) return "ISO-" + name.substr(3);
    if (name == "KSC5601") return "CP949";
    return name;
}

/// The file read in its code page, as UTF-8: each byte that begins no character of the code page stands as the byte
/// FF, which no text in UTF-8 holds and which reads as U+FFFD, so that the text that holds it is named as any text that
/// is not UTF-8 is. None where iconv does not know the code page, or where the text would not keep its lines.
std::optional<std::string> ReadInCodePage(std::string_view file, std::string_view codePage) {
    const iconv_t converter = iconv_open("UTF-8", IconvName(codePage).c_str());
    // iconv_open answers (iconv_t)-1 where it does not know the code page.
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;  // NOLINT(performance-no-int-to-ptr)
    std::string text(file.size() + file.size() / 2 + 16, '\0');
    char* in = const_cast<char*>(file.data());
    std::size_t inLeft = file.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = text.data() + written;
        std::size_t outLeft = text.size() - written;
        const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
        written = static_cast<std::size_t>(out - text.data());
        if (converted != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG || written == text.size()) {
            text.resize(text.size() * 2);
            if (errno == E2BIG) continue;
        }
        // No character of the code page begins here, or the file ends inside one.
        text[written++] = '\xFF';
        ++in;
        --inLeft;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    text.resize(written);
    if (std::ranges::count(text, '\n') != std::ranges::count(file, '\n')) return std::nullopt;
    return text;
}

/// Values of $MEASUREMENT.
constexpr std::int64_t kImperial = 0;
constexpr std::int64_t kMetric = 1;

constexpr std::string_view kBlockRecordType = "BLOCK_RECORD";

/// A table whose records the objects of a file name, and which is made by the name where the file lacks it. A layer
/// needs no record: one that is only named is made with a new layer's settings and loses nothing, and a deleted layer
/// that an object points to by handle is named by that reference. But where the table lost a record, as its count
/// shows, a layer made by name may have been that record, and is named.
struct NamedRecordKind {
    AcDbObjectId (AcDbDatabase::*table)() const;
    std::string_view recordType;
    std::string_view kind;
    /// The drawing's own records, which are made wherever they are missing.
    std::array<std::wstring_view, 3> standard;
    /// How it is made: as a new one, since nothing shows that the file had settings of its own.
    std::string_view made;
    bool needsRecord = true;
};
constexpr NamedRecordKind kNamedRecordKinds[] = {
    {&AcDbDatabase::layerTableId, "LAYER", "layer", {L"0"}, "with a new layer's settings", false},
    {&AcDbDatabase::linetypeTableId,
     "LTYPE",
     "linetype",
     {L"ByBlock", L"ByLayer", L"Continuous"},
     "without a pattern, as a continuous line"},
    {&AcDbDatabase::textStyleTableId, "STYLE", "text style", {L"Standard"}, "with a new style's font and height"},
    {&AcDbDatabase::blockTableId, kBlockRecordType, "block", {ACDB_MODEL_SPACE, dxf::kPaperSpace}, "again empty"},
};

/// A group of a table's head, in the order in which the writer and others write them; `repeats` where the next may
/// be of the same place. The last three are a dimension style table's alone.
struct TableHeadGroup {
    int code;
    std::string_view marker = {};  ///< A subclass marker's name.
    bool repeats = false;
};
constexpr TableHeadGroup kTableHead[] = {
    {dxf::kName},
    {dxf::kHandle},
    {dxf::kBracket, {}, true},  // Each of its extensions, which run to the closing bracket.
    {dxf::kSoftPointer},
    {dxf::kSubclass, "AcDbSymbolTable"},
    {dxf::kFlags},
    {dxf::kSubclass, "AcDbDimStyleTable"},
    {71},
    {340, {}, true},  // The handles of its records.
};
constexpr std::size_t kDimStyleHeadOnly = 3;

/// The groups of a table that are its own: those from the first that fill the places of its head in their order.
std::span<const DxfGroup> TableHead(std::span<const DxfGroup> groups, bool isDimStyle) {
    const std::span<const TableHeadGroup> head(std::begin(kTableHead),
                                               std::end(kTableHead) - (isDimStyle ? 0 : kDimStyleHeadOnly));
    std::size_t next = 0;  // The first place that the next group may fill.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& group = groups[i];
        const auto fills = [&](const TableHeadGroup& place) {
            return place.code == group.code && (place.marker.empty() || place.marker == group.Word());
        };
        const auto place = std::find_if(head.begin() + static_cast<std::ptrdiff_t>(next), head.end(), fills);
        if (place == head.end()) return groups.first(i);
        next = static_cast<std::size_t>(place - head.begin()) + (place->repeats ? 0 : 1);
        if (group.code != dxf::kBracket || group.Word() == "}") continue;
        // The bracket ends as every head's does: where one of the host's own lost its closing bracket, at the group
        // that is the head's next or its first record's.
        HeadBrackets brackets;
        brackets.Takes(group.code, group.Word(), HeadBrackets::kEnd);
        for (; i + 1 < groups.size() && !brackets.Open().empty(); ++i) {
            const DxfGroup& inside = groups[i + 1];
            const int next = i + 2 < groups.size() ? groups[i + 2].code : HeadBrackets::kEnd;
            if (!brackets.Takes(inside.code, inside.code == dxf::kBracket ? inside.Word() : "", next)) break;
        }
    }
    return groups;
}

/// The words for each bracket of a record's head that lacks its closing bracket, each with the line that `lineOf` gives
/// a group; `unclosed` gets the groups that open them.
template <class LineOf>
std::vector<std::string> UnclosedBrackets(std::span<const DxfGroup> head, LineOf lineOf,
                                          std::vector<const DxfGroup*>& unclosed) {
    std::vector<std::string> words;
    HeadBrackets brackets;
    const DxfGroup* opening = nullptr;
    const auto where = [&](const DxfGroup& group) {
        return fmt::format("{} \"{}\" at line {}", group.code, Excerpt(group.value()), lineOf(group));
    };
    for (std::size_t i = 0; i < head.size(); ++i) {
        const DxfGroup& group = head[i];
        const int next = i + 1 < head.size() ? head[i + 1].code : HeadBrackets::kEnd;
        brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "", next);
        if (!brackets.Unclosed().empty()) {
            words.push_back(UnclosedBracket(opening->Word(), where(*opening), where(group), group.code));
            unclosed.push_back(opening);
        }
        if (group.code != dxf::kBracket) continue;
        opening = &group;
        if (std::string lost = OpeningLost(group.Word(), where(group)); !lost.empty()) words.push_back(std::move(lost));
    }
    if (!brackets.Open().empty()) {
        words.push_back(UnclosedBracket(opening->Word(), where(*opening), {}, 0));
        unclosed.push_back(opening);
    }
    return words;
}

/// An object of the file between attaching and placing.
struct Pending : StoredObject {
    std::string_view type;  ///< Also its place in the file.
    AcDbHandle owner = 0;
};

struct Block {
    DxfRecord begin;
    std::vector<Pending> entities;
};

/// Names hashed and compared as the database compares them.
struct NameHash {
    std::size_t operator()(std::wstring_view name) const { return HashOfName(name); }
};
struct SameName {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return IsSameName(a, b); }
};
template <class Value>
using ByName = std::unordered_map<std::wstring, Value, NameHash, SameName>;

/// A damaged dictionary's entries as the file gives them, walked once from its subclass marker, so that its mend
/// costs a time in proportion to its entries.
struct FileEntries {
    /// Of each name, its first entry whose id is to an object of the file: the entry's name and its id's handle.
    ByName<std::pair<const DxfGroup*, AcDbHandle>> withObject;
    /// The ids of names given again whose first id is to another object, by their handles.
    std::unordered_map<AcDbHandle, const DxfGroup*> givenAgain;
    /// The handles of ids without a name before them.
    std::unordered_set<AcDbHandle> withoutNames;
    /// Of each handle, the names that an id of it follows, in the file's order.
    std::unordered_map<AcDbHandle, std::vector<const DxfGroup*>> namesOf;
    /// The names that lost their ids, in the file's order, as the dictionary's reader finds them: a name that no id
    /// follows, or a null one, or the first id of the name, where that is to no object of the file. An id to what
    /// the reader leaves out of the file drops its entry.
    std::vector<const DxfGroup*> lostIds;
};

class DxfReader {
public:
    /// Of `file`, or of the text that was read from a file in the code page `readFrom`.
    DxfReader(std::string_view file, Warnings& warnings, std::string_view readFrom = {})
        : file_(file),
          readFrom_(readFrom),
          warnings_(warnings),
          loader_(warnings),
          database_(loader_.database()),
          input_(database_) {}

    /// The drawing, or none where the file's text is in a code page that it is to be read in first, which
    /// `InUtf8` then gives.
    std::unique_ptr<AcDbDatabase> Read() {
        std::vector<std::string> ends;
        const DxfOutline outline = OutlineDxf(file_, ends);
        // A file that is UTF-8 throughout, as nearly every one is, has no text to name.
        const bool isUtf8 = IsUtf8(file_);
        if (!isUtf8 && readFrom_.empty()) [[unlikely]] {
            const auto [version, codePage] = FormOf(outline);
            if (IsOfCodePageForm(version, codePage) && !codePage.empty()) {
                inUtf8_ = ReadInCodePage(file_, codePage);
                if (inUtf8_) {
                    codePage_ = codePage;
                    return nullptr;
                }
            }
        }
        for (const std::string& warning : ends) warnings_.Add(warning);
        bool namesTexts = false;
        try {
            ReadOpeningComment();
            for (const DxfSection& section : outline.sections) {
                if (section.name == "HEADER") headers_.push_back(section.groups);
            }
            for (const DxfSection& section : outline.sections) Attach(section);
            const bool isObjectsLost = firstScaffold_ != 0 && NameLostSections(outline.sections);
            FindLayerDefaults(isObjectsLost);
            // Read in its code page, the file is UTF-8 but for what is no character of that code page.
            namesTexts = !isUtf8 && (!readFrom_.empty() || !IsOfCodePageForm(version_, codePage_));
            loader_.SetDxfSource(lines_, firstScaffold_, firstScaffold_ ? handseed_ : 0, namesTexts);
            input_.SetSource(lines_, firstScaffold_, firstScaffold_ ? handseed_ : 0, namesTexts);
            for (const TypeMissing& lost : typesMissing_) {
                warnings_.Add(lost.title + ": " + input_.TypeMissing(*lost.first, lost.handle));
            }
            for (const OutsideBlocks& run : outside_) NameOutsideBlocks(run);
            ReadRecords();
            hasBlockRecords_ = HasRecords(kBlockRecordType);
            blockEnds_.resize(blocks_.size());
            FindReferencesInCircles();
            for (std::size_t block = 0; block < blocks_.size(); ++block) ReadBlock(blocks_[block], blockEnds_[block]);
            ReadEntities();
            ReadObjects();
            NameExtensionsAmiss();
            NameReferencesToDamaged();
            NameRecordsMadeByName();
            if (namesTexts) {
                NameBlocksRenamed();
                for (const std::string& word : input_.TextWords()) AddTextWord(word);
                for (const std::string& word : loader_.TextWords()) AddTextWord(word);
                NameOtherTextsNotUtf8(outline);
            }
        } catch (const FileError& error) {
            throw FileError(fmt::format("line {}: {}", lines_.LineOf(place_), error.what()));
        }
        // A file of the code-page form has its characters beyond ASCII in a code page that the host does not read.
        if (!isUtf8 && !namesTexts) warnings_.NotKept("characters that are not UTF-8");
        return loader_.Finish(firstScaffold_ ? firstScaffold_ : handseed_);
    }

    /// The file's text in UTF-8, where `Read` found it in a code page, and the code page.
    const std::optional<std::string>& InUtf8() const { return inUtf8_; }
    std::string_view CodePage() const { return codePage_; }

private:
    /// The version and code page that the header gives, the last of each where it gives one again, as the header's
    /// reader takes them.
    static std::pair<std::string_view, std::string_view> FormOf(const DxfOutline& outline) {
        std::pair<std::string_view, std::string_view> form;
        for (const DxfSection& section : outline.sections) {
            if (section.name != "HEADER") continue;
            const std::span<const DxfGroup> groups = section.groups;
            for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
                if (groups[i].code != dxf::kVariable) continue;
                if (groups[i].Word() == "$ACADVER" && groups[i + 1].code == 1) form.first = groups[i + 1].Word();
                if (groups[i].Word() == "$DWGCODEPAGE" && groups[i + 1].code == 3) form.second = groups[i + 1].Word();
            }
        }
        return form;
    }

    /// A word of a text that is not UTF-8, which in a file read in its code page is what that code page does not
    /// hold.
    void AddTextWord(const std::string& word) {
        if (readFrom_.empty()) return warnings_.Add(word);
        constexpr std::string_view kNotUtf8 = "a text that is not UTF-8";
        std::string inCodePage = word;
        if (const std::size_t at = word.find(kNotUtf8); at != std::string::npos) {
            inCodePage.replace(at, kNotUtf8.size(), "a text that is not of its code page " + Excerpt(readFrom_));
        }
        warnings_.Add(inCodePage);
    }

    /// Names each text that is not UTF-8 where no record's reader named it, having read none of it as a text: a
    /// record's type, a class's names, the header's values, a record kept as it came (which keeps its bytes) and the
    /// groups that no reader takes.
    void NameOtherTextsNotUtf8(const DxfOutline& outline) {
        const auto isNamed = [&](const DxfGroup& group) {
            const bool isText = KindOfGroup(group.code) == DxfKind::kText &&
                                (group.code < dxf::kBinaryChunk || group.code > dxf::kLastBinaryChunk);
            return !isText || IsUtf8(group.value()) || input_.TextsNamed().contains(group.value().data()) ||
                   loader_.TextsNamed().contains(group.value().data());
        };
        // The same text in more places, such as the layer of every entity kept as it came, is named by the first.
        std::vector<std::pair<std::string, std::size_t>> words;
        std::unordered_map<std::string_view, std::size_t> wordOf;
        const auto name = [&](const std::string& title, const DxfGroup& group) {
            const auto [word, isFirst] = wordOf.try_emplace(group.value(), words.size());
            if (!isFirst) {
                ++words[word->second].second;
                return;
            }
            words.emplace_back(fmt::format("{}: group {} at line {} holds a text that is not UTF-8", title, group.code,
                                           lines_.LineOf(group.value()) - 1),
                               1);
        };
        for (const DxfSection& section : outline.sections) {
            std::string title = "the section " + Excerpt(section.name);
            for (const DxfGroup& group : section.groups) {
                // The header's groups are its variables, each from its name on.
                if (section.name == "HEADER" && group.code == dxf::kVariable) {
                    title = "the header variable " + Excerpt(group.Word());
                }
                if (!isNamed(group)) name(title, group);
            }
            for (const DxfRecord& record : section.records) {
                const DxfGroup type{dxf::kType, record.type};
                if (!isNamed(type)) name(TitleOf(record), type);
                for (const DxfGroup& group : record.groups) {
                    if (!isNamed(group)) name(TitleOf(record), group);
                }
            }
        }
        for (const auto& [word, places] : words) {
            AddTextWord(places == 1   ? word
                        : places == 2 ? word + "; so does 1 more place"
                                      : fmt::format("{}; so do {} more places", word, places - 1));
        }
    }

    // First every object is attached under its handle.

    // Its lines are read as every other line is: a CR before the feed, and blanks around the code, are let pass.
    void ReadOpeningComment() {
        std::string_view rest = file_;
        const auto takeLine = [&rest] {
            std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(line.size() + 1, rest.size()));
            if (line.ends_with('\r')) line.remove_suffix(1);
            return line;
        };
        std::string_view code = takeLine();
        while (!code.empty() && dxf::IsBlank(code.front())) code.remove_prefix(1);
        while (!code.empty() && dxf::IsBlank(code.back())) code.remove_suffix(1);
        const std::string_view text = dxf::kOpeningComment.substr(dxf::kOpeningComment.find('\n') + 1);
        const std::string_view comment = takeLine();
        if (code != dxf::kOpeningComment.substr(0, dxf::kOpeningComment.find('\n')) || !comment.starts_with(text))
            return;
        firstScaffold_ = DxfGroup{dxf::kHandle, comment.substr(text.size())}.Handle().value_or(0);
    }

    /// Our writer writes every section, and the root dictionary first of the objects: a file of ours without one of
    /// them was cut there, and lost what they held. Answers whether the objects are lost.
    bool NameLostSections(std::span<const DxfSection> sections) {
        constexpr std::string_view kOurs[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
        std::vector<std::string_view> lost;
        for (const std::string_view name : kOurs) {
            if (std::ranges::none_of(sections, [&](const DxfSection& section) { return section.name == name; }))
                lost.push_back(name);
        }
        if (lost.empty()) {
            if (!root_.object) {
                warnings_.Add(
                    "the file lacks the root dictionary of its objects, which every file of ours has: what "
                    "it named is lost");
            }
            return false;
        }
        std::string names;
        for (std::size_t at = 0; at < lost.size(); ++at) {
            names += (at == 0 ? "" : at + 1 == lost.size() ? " and " : ", ") + std::string(lost[at]);
        }
        warnings_.Add(fmt::format("the file lacks the section{} {}, which every file of ours has: what {} held is lost",
                                  lost.size() == 1 ? "" : "s", names, lost.size() == 1 ? "it" : "they"));
        return lost.back() == "OBJECTS";
    }

    bool IsScaffolding(AcDbHandle handle) const {
        return firstScaffold_ != 0 && handle >= firstScaffold_ && handle < handseed_;
    }

    void Attach(const DxfSection& section) {
        place_ = section.name;
        // A header given again is read with the first, as where a part of it was copied twice.
        if (section.name == "HEADER") {
            if (!std::exchange(isHeaderRead_, true)) ReadHeader(headers_);
            return;
        }
        const auto attach = section.name == "CLASSES"    ? &DxfReader::ReadClass
                            : section.name == "TABLES"   ? &DxfReader::AttachTableRecord
                            : section.name == "BLOCKS"   ? &DxfReader::AttachBlockPart
                            : section.name == "ENTITIES" ? &DxfReader::AttachEntity
                            : section.name == "OBJECTS"  ? &DxfReader::AttachObject
                                                         : nullptr;
        if (!attach) return warnings_.NotKept("the section " + Excerpt(section.name));
        // Ahead of the first record, a section has no groups but its name: any other is its first record's, whose type
        // line is missing.
        if (!section.groups.empty()) {
            const DxfGroup* handle = FindOwnHandle(section.groups, false);
            typesMissing_.push_back({"section " + Excerpt(section.name), &section.groups.front(),
                                     handle == &section.groups.front() ? nullptr : handle});
        }
        for (const DxfRecord& record : section.records) {
            place_ = record.type;
            (this->*attach)(record);
        }
        EndTable();
    }

    /// Each variable runs from its name to the next name. A group that the variable does not take, or that it has had
    /// already, is named and left: the second stands where the name of another variable was lost, which must not take
    /// the values of the one before it.
    /// A variable given again, as where a part of the header was copied twice, is named with the values and the lines
    /// of its names, and with what is kept: the last, or none where the host does not keep the variable or the last
    /// lacks a group, which leaves the default.
    /// The file's header sections are read as one.
    void ReadHeader(std::span<const std::span<const DxfGroup>> headers) {
        AcGePoint3d ucs[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        bool hasOthers = false;
        std::vector<std::span<const DxfGroup>> variables;
        // Of each name, where it is given.
        std::unordered_map<std::string_view, std::vector<std::size_t>> given;
        for (const std::span<const DxfGroup> groups : headers) {
            for (std::size_t first = 0; first < groups.size();) {
                std::size_t end = first + 1;
                while (end < groups.size() && groups[end].code != dxf::kVariable) ++end;
                if (groups[first].code == dxf::kVariable) given[groups[first].Word()].push_back(variables.size());
                variables.push_back(groups.subspan(first, end - first));
                first = end;
            }
        }
        std::vector<const char*> notKept(variables.size(), nullptr);  // Of each variable, why its value is not kept.
        for (std::size_t i = 0; i < variables.size(); ++i) {
            const bool isNamed = variables[i].front().code == dxf::kVariable;
            notKept[i] =
                ReadVariable(variables[i], ucs, hasOthers, !isNamed || given[variables[i].front().Word()].back() == i);
        }
        for (const std::span<const DxfGroup> variable : variables) {
            const auto at = given.find(variable.front().code == dxf::kVariable ? variable.front().Word() : "");
            if (at == given.end() || at->second.size() < 2 || variables[at->second.front()].data() != variable.data()) {
                continue;
            }
            std::vector<DxfInput::GivenValue> values;
            for (const std::size_t each : at->second) {
                std::string text;
                for (const DxfGroup& group : variables[each].subspan(1)) {
                    text += (text.empty() ? "" : ",") + Excerpt(group.value());
                }
                const DxfGroup& name = variables[each].front();
                values.push_back(
                    {text, lines_.LineOf(name.value()) - 1, values.empty() || text == values.front().text});
            }
            // A last value that is itself named as not kept leaves the host's own standing, which an earlier one may
            // have given.
            const char* const why = notKept[at->second.back()];
            const bool isEarlierOwn = why && *why == '\0' &&
                                      std::any_of(at->second.begin(), at->second.end() - 1,
                                                  [&](std::size_t each) { return IsHostsValue(variables[each]); });
            const std::string kept = !why ? std::string()
                                     : isEarlierOwn
                                         ? std::string("the last is not kept")
                                         : fmt::format("{} is kept{}", values.size() == 2 ? "neither" : "none", why);
            warnings_.Add(DxfInput::GivenAgain("the header variable " + Excerpt(at->first), values, kept));
        }
        SetUcs(ucs);
        if (hasOthers) warnings_.NotKept("the header variables other than the UCS");
    }

    /// Axes that make no frame, one of them zero or the two parallel, are named with the variables that gave them and
    /// left for the world's, about the file's origin.
    void SetUcs(const AcGePoint3d (&ucs)[3]) {
        if (database_.setUcs(ucs[0], ucs[1].asVector(), ucs[2].asVector()) == Acad::eOk) return;
        database_.setUcs(ucs[0], AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
        const bool isXZero = ucs[1].asVector().normal().length() == 0;
        const bool isYZero = ucs[2].asVector().normal().length() == 0;
        // A zero axis alone is named, else both that were given, with their values as the file writes them.
        std::vector<std::string> given;
        for (std::size_t axis = 1; axis < 3; ++axis) {
            const bool isOther = axis == 1 ? isYZero && !isXZero : isXZero && !isYZero;
            const auto& [name, x, y, z] = ucsGiven_[axis];
            if (name.value().empty() || isOther) continue;
            given.push_back(fmt::format("{} \"{},{},{}\" at line {}", Excerpt(name.Word()), Excerpt(x.value()),
                                        Excerpt(y.value()), Excerpt(z.value()), lines_.LineOf(name.value()) - 1));
        }
        const std::string why = isXZero && isYZero ? "the UCS's axes are zero"
                                : isXZero          ? "the UCS's x axis is zero"
                                : isYZero          ? "the UCS's y axis is zero"
                                                   : "the UCS's axes are parallel";
        warnings_.Add(
            fmt::format("the header variable{} {}{} not kept: {}; the UCS has the world's axes about its origin",
                        given.size() == 1 ? "" : "s", Listed<char>(given), given.size() == 1 ? " is" : " are", why));
    }

    /// The units that the host keeps, its own millimetres or none, and the measurement, its own metric.
    static bool IsHostsUnits(std::int64_t units) { return units == 0 || units == dxf::kMillimetres; }

    /// Whether a variable's value is what the host holds whatever a file says: its units or its measurement.
    static bool IsHostsValue(std::span<const DxfGroup> variable) {
        const std::string_view name = variable.front().Word();
        const auto flags = std::ranges::find(variable, dxf::kFlags, &DxfGroup::code);
        const std::optional<std::int64_t> value = flags == variable.end() ? std::nullopt : flags->Integer();
        if (!value) return false;
        return name == "$INSUNITS" ? IsHostsUnits(*value) : name == "$MEASUREMENT" && *value == kMetric;
    }

    /// The groups from a variable's name to the next, or those ahead of the first name. Only the last of a variable
    /// given more than once is kept. Null where its value is kept, else why it is not, to follow "neither is kept"; a
    /// value that is itself named as not kept, such as units other than millimetres, follows it with nothing.
    const char* ReadVariable(std::span<const DxfGroup> groups, AcGePoint3d (&ucs)[3], bool& hasOthers, bool isKept) {
        const bool isNamed = groups.front().code == dxf::kVariable;
        const std::string_view name = isNamed ? groups.front().Word() : std::string_view();
        if (!isNamed) {
            const bool isOne = groups.size() == 1;
            warnings_.Add(fmt::format("the header's {}{} {} before any variable's name, and {} not kept",
                                      isOne ? "" : "groups from ", GroupAt(groups.front()), isOne ? "comes" : "come",
                                      isOne ? "is" : "are"));
            return "";
        }
        const HeaderVariable* known = std::ranges::find(kHeaderVariables, name, &HeaderVariable::name);
        if (known == std::end(kHeaderVariables)) known = nullptr;
        // The first group of each of the variable's codes, up to one that it has had already.
        std::vector<const DxfGroup*> values;
        std::vector<const DxfGroup*> untaken;
        for (const DxfGroup& group : groups.subspan(1)) {
            const auto isSame = [&](const DxfGroup* value) { return value->code == group.code; };
            if (std::ranges::any_of(values, isSame)) {
                const auto rest = std::ssize(groups) - (&group - groups.data());
                warnings_.Add(
                    fmt::format("the header variable {} has group {} twice: {}{} to a variable whose name "
                                "is missing, and {} not kept",
                                Excerpt(name), group.code,
                                rest == 1 ? GroupAt(group) : fmt::format("the {} groups from {}", rest, GroupAt(group)),
                                rest == 1 ? " belongs" : " belong", rest == 1 ? "is" : "are"));
                break;
            }
            (known && std::ranges::count(known->codes, group.code) == 0 ? untaken : values).push_back(&group);
        }
        if (!untaken.empty()) {
            std::vector<int> codes;
            for (const DxfGroup* group : untaken) codes.push_back(group->code);
            warnings_.Add(fmt::format("the header variable {} takes no {} {}: {}{} not kept", Excerpt(name),
                                      untaken.size() == 1 ? "group" : "groups", Listed<char>(codes),
                                      untaken.size() == 1 ? "" : fmt::format("the {} groups from ", untaken.size()),
                                      GroupAt(*untaken.front()) + (untaken.size() == 1 ? " is" : " are")));
        }
        if (!known || !known->isKept) {
            hasOthers = true;
            return "";
        }
        if (!isKept) return "";
        // A value not of its group's kind is none, and a whole number written as a real is read as it would be written.
        // The next handle that a file lacks is worked out from its handles.
        const char* const byDefault =
            name == "$HANDSEED" ? "it is worked out from the handles that the file holds" : "it keeps its default";
        const auto line = [&](const DxfGroup& group) { return lines_.LineOf(group.value()) - 1; };
        std::vector<int> damaged;
        std::erase_if(values, [&](const DxfGroup* value) {
            if (!value->IsWellFormed()) {
                warnings_.Add(fmt::format("the header variable {}: {}; {}", Excerpt(name),
                                          value->Complaint(line(*value)), byDefault));
                damaged.push_back(value->code);
                return true;
            }
            if (KindOfGroup(value->code) == DxfKind::kInteger && !value->IsWrittenAsInteger()) {
                warnings_.Add(
                    fmt::format("the header variable {}: group {} holds \"{}\" at line {}, which is not an "
                                "integer; it is read as {}",
                                Excerpt(name), value->code, Excerpt(value->value()), line(*value), *value->Integer()));
            }
            return false;
        });
        // A variable that lacks a group of its value keeps its default.
        std::vector<int> lacking;
        for (const int code : known->codes) {
            if (code != 0 && std::ranges::none_of(values, [&](const DxfGroup* value) { return value->code == code; }) &&
                std::ranges::count(damaged, code) == 0)
                lacking.push_back(code);
        }
        if (!lacking.empty()) {
            warnings_.Add(fmt::format("the header variable {} lacks its {} {}; {}", Excerpt(name),
                                      lacking.size() == 1 ? "group" : "groups", Listed<char>(lacking), byDefault));
        }
        if (!damaged.empty()) return ": the last is damaged, and the default stands";
        if (!lacking.empty()) return ": the last lacks a group, and the default stands";
        if (known->isHostsOwn) {
            (name == "$ACADVER" ? version_ : codePage_) = values.front()->Word();
            return ": the host writes its own";
        }
        const auto value = [&](int code) {
            return **std::ranges::find_if(values, [&](const DxfGroup* each) { return each->code == code; });
        };
        if (const auto* axis = std::ranges::find(kUcsNames, name); axis != std::end(kUcsNames)) {
            ucs[axis - kUcsNames] = {*value(10).Real(), *value(20).Real(), *value(30).Real()};
            // Its line is found only for a word, since finding a line costs a walk of the file.
            ucsGiven_[axis - kUcsNames] = {groups.front(), value(10), value(20), value(30)};
        } else if (name == "$HANDSEED") {
            handseed_ = *value(dxf::kHandle).Handle();
        } else if (name == "$INSUNITS") {
            const std::int64_t units = *value(dxf::kFlags).Integer();
            if (!IsHostsUnits(units)) {
                warnings_.NotKept("the units; lengths are millimetres");
                return "";
            }
        } else if (name == "$MEASUREMENT") {
            // The host writes its drawings as metric. This is a loss of its own beside the units, since it chooses the
            // patterns and linetypes of a drawing, not the unit of its lengths: a file in inches may be metric.
            if (const std::int64_t measurement = *value(dxf::kFlags).Integer(); measurement != kMetric) {
                warnings_.NotKept(measurement == kImperial
                                      ? std::string("the imperial measurement; it is metric")
                                      : fmt::format("the measurement {}; it is metric", measurement));
                return "";
            }
        }
        return nullptr;
    }

    /// A group, its value and the line of its code, for a message.
    std::string GroupAt(const DxfGroup& group) const {
        return fmt::format("group {} \"{}\" at line {}", group.code, Excerpt(group.value()),
                           lines_.LineOf(group.value()) - 1);
    }

    /// The writer gives every layer the file's first placeholder as its plot style, or one that it makes where there is
    /// none, and no material, which is that named Global.
    void FindLayerDefaults(bool isObjectsLost) {
        AcDbHandle plotStyle = 0;
        AcDbHandle material = 0;
        for (const Pending& object : objects_) {
            if (plotStyle == 0 && object.type == "ACDBPLACEHOLDER") plotStyle = object.handle;
            if (material == 0 && object.type == "MATERIAL" && FindGroup(object.groups, 1).Word() == "Global") {
                material = object.handle;
            }
        }
        loader_.SetLayerDefaults(plotStyle ? plotStyle : madePlotStyle_, material, isObjectsLost);
    }

    void ReadClass(const DxfRecord& record) {
        const auto group = [&](int code) { return FindGroup(record.groups, code); };
        for (const bool isEntity : {false, true}) {
            classes_[isEntity].try_emplace(group(1).Word(),
                                           FileClass{.name = group(2).Text(),
                                                     .dxfName = FromUtf8(group(1).Word()),
                                                     .appName = group(3).Text(),
                                                     .proxyFlags = static_cast<int>(group(90).Integer().value_or(0)),
                                                     .isEntity = isEntity});
        }
    }

    Pending Describe(const DxfRecord& record, const DxfRecordHead& head, bool isEntity) {
        if (record.type == WrappedObject::kEntityType || record.type == WrappedObject::kObjectType) {
            input_.Load(record.groups);
            const WrappedObject& wrapped = wrapped_.emplace_back(WrappedObject::Read(input_, isEntity));
            return {{&wrapped.fileClass, FieldFormat::kBinary, wrapped.fields, head.handle}, record.type, head.owner};
        }
        const auto [entry, isNew] = classes_[isEntity].try_emplace(record.type);
        if (isNew) entry->second = {.dxfName = FromUtf8(record.type), .isEntity = isEntity};
        return {{&entry->second, FieldFormat::kDxf, record.text, head.handle, nullptr, record.groups},
                record.type,
                head.owner};
    }

    /// A proxy is written back as it came, and R2018 allows no entity or table record without subclass markers.
    void DropOldForm(const DxfRecord& record) { warnings_.NotKept(Excerpt(record.type) + " in the form of R12"); }

    void AttachTo(std::vector<Pending>& list, const DxfRecord& record, bool isEntity) {
        // It would need the file's numbering of classes to be written back.
        if (record.type.starts_with("ACAD_PROXY_")) return warnings_.NotKept(Excerpt(record.type));
        const DxfRecordHead head = DxfRecordHead::Of(record.groups);
        if (!isEntity && IsScaffolding(head.handle) && !IsDrawingsAmongMade(head, &list == &objects_)) {
            if (record.type == "ACDBPLACEHOLDER" && madePlotStyle_ == 0) madePlotStyle_ = head.handle;
            madeTypes_.emplace(head.handle, record.type);
            return;
        }
        Pending pending = Describe(record, head, isEntity);
        if (isEntity && !head.hasMarkers && !ClassOfDxfName(pending.fileClass->dxfName)) return DropOldForm(record);
        loader_.Attach(pending);
        list.push_back(pending);
        // A record with subclass markers has a handle, by which the others refer to it.
        if (head.handle == 0 && head.hasMarkers) [[unlikely]]
            NameMissingHandle(record, &list == &records_);
    }

    /// Whether an object whose handle lies among those that the opening comment gives the writer's own records is the
    /// drawing's all the same: the writer's own objects are owned by the root dictionary or by one another, and an
    /// object owned by another of the drawing's, or by one kept so, is none of them.
    bool IsDrawingsAmongMade(const DxfRecordHead& head, bool isObject) {
        if (!isObject || head.owner == 0 || head.owner == root_.handle) return false;
        if (IsScaffolding(head.owner) && !keptAmongMade_.contains(head.owner)) return false;
        keptAmongMade_.insert(head.handle);
        return true;
    }

    /// The record is kept under a new handle, which the file's end gives it. A reference to the old one, which cannot
    /// be told from one to any other object that the file lost, is named on its own as a reference to nothing.
    [[gnu::noinline]] void NameMissingHandle(const DxfRecord& record, bool isNamed) {
        warnings_.Add(fmt::format("{} has no handle (group {}); it is kept under a new handle",
                                  AtLineOf(record, isNamed),
                                  record.type == "DIMSTYLE" ? dxf::kDimStyleHandle : dxf::kHandle));
    }

    /// Whether a record with subclass markers has no handle ahead of them, rather than one that is no handle.
    static bool LacksOwnHandle(std::span<const DxfGroup> record) {
        return !FindOwnHandle(record, false) && std::ranges::count(record, dxf::kSubclass, &DxfGroup::code) != 0;
    }

    /// Null for a table that the host does not have.
    AcDbObjectId TableOf(std::string_view type) const {
        if (type == "LTYPE") return database_.linetypeTableId();
        if (type == "LAYER") return database_.layerTableId();
        if (type == "STYLE") return database_.textStyleTableId();
        if (type == "BLOCK_RECORD") return database_.blockTableId();
        return {};
    }

    void AttachTableRecord(const DxfRecord& record) {
        if (record.type == "ENDTAB") return EndTable();
        if (record.type == "TABLE") {
            EndTable();
            return BindTable(record);
        }
        if (table_) ++table_->records;
        // The writer works out the applications from the extended data, and keeps those of another writer's file,
        // which others may refer to, under their handles: one of the oldest form has no handle to refer to.
        if (record.type == "APPID" && FindGroup(record.groups, dxf::kSubclass).value().empty()) return;
        if (TableOf(record.type).isNull() && FindGroup(record.groups, dxf::kSubclass).value().empty()) {
            return DropOldForm(record);
        }
        AttachTo(records_, record, false);
    }

    /// A table's own groups come in the order of its head; any group past them is its first record's, whose type line
    /// is missing, and is named from the first of them, with that record's handle where it is not the first.
    void BindTable(const DxfRecord& record) {
        const std::string_view name = FindGroup(record.groups, dxf::kName).Word();
        const std::span<const DxfGroup> own = TableHead(record.groups, name == "DIMSTYLE");
        Pending table = Describe(record, DxfRecordHead::Of(own), false);
        const auto lineOf = [&](const DxfGroup& group) { return lines_.LineOf(group.value()) - 1; };
        std::vector<const DxfGroup*> unclosed;
        const std::vector<std::string> unclosedWords = UnclosedBrackets(own, lineOf, unclosed);
        // One that lacks its closing bracket is named with where it ends.
        for (const DxfGroup& group : own) {
            const std::string_view word = group.code == dxf::kBracket ? group.Word() : "";
            if (IsOtherApplicationsGroup(word) && std::ranges::find(unclosed, &group) == unclosed.end())
                warnings_.NotKept(ApplicationGroupOf(word, "TABLE"));
        }
        for (const std::string& word : unclosedWords) {
            warnings_.Add(fmt::format(
                "{}: {}", table.handle ? "TABLE #" + HandleText(table.handle) : "TABLE \"" + Excerpt(name) + '"',
                word));
        }
        if (own.size() != record.groups.size()) [[unlikely]] {
            const std::span<const DxfGroup> lost = record.groups.subspan(own.size());
            const DxfGroup* handle = FindOwnHandle(lost, false);
            typesMissing_.push_back(
                {table.handle ? "TABLE #" + HandleText(table.handle) : "TABLE \"" + Excerpt(name) + '"', &lost.front(),
                 handle == &lost.front() ? nullptr : handle});
        }
        if (const std::optional<std::int64_t> count = FindGroup(own, dxf::kFlags).Integer()) {
            table_ = {table.handle ? "TABLE #" + HandleText(table.handle) : "TABLE \"" + Excerpt(name) + '"', name,
                      *count};
        }
        const AcDbObjectId id = TableOf(name);
        if (id.isNull() && IsRemade(table.handle) && std::ranges::count(kRemadeTables, name) != 0) {
            KeepRemade(table.handle);
            ObjectStore::Of(database_).FileHandlesKept().tables.emplace(FromUtf8(name), table.handle);
        }
        if (id.isNull() || table.handle == 0) return;
        loader_.Bind(table, id);
    }

    /// The tables that the writer makes again, with the records kept as they came, and not from the drawing's own.
    static constexpr std::string_view kRemadeTables[] = {"VPORT", "VIEW", "UCS", "DIMSTYLE", "APPID"};

    /// Whether a handle of a table's head or a block's beginning or end is another writer's, which the writer gives
    /// the record that it makes again; those that the host's writer made it makes anew.
    bool IsRemade(AcDbHandle handle) const { return handle != 0 && handle <= kHighestHandle && !IsScaffolding(handle); }

    void KeepRemade(AcDbHandle handle) {
        loader_.KeepRemade(handle);
        input_.CountRemade(handle);
    }

    /// A table's count that gives more records than follow it is named, since the table may have lost one; they are
    /// kept. The count is the most that the table holds, not their number: one that gives fewer loses nothing, and
    /// others write such counts in sound files (as does a count of 32767, the most that its 16 bits hold, over more).
    void EndTable() {
        if (!table_) return;
        const auto [title, type, count, records] = *std::exchange(table_, std::nullopt);
        if (!std::cmp_greater(count, records)) [[likely]]
            return;
        shortTables_.push_back(type);
        const std::string what = Excerpt(type) + (count == 1 ? " record" : " records");
        const std::string found =
            records == 0 ? "none follow" : fmt::format("{} {}", records, records == 1 ? "follows" : "follow");
        warnings_.Add(fmt::format("{}: group {} gives it {} {}, but {}", title, dxf::kFlags, count, what, found));
    }

    /// The entities outside any block are a block's whose beginning lost its type line: without the block's name they
    /// have no place, and are named as not kept, up to the end of that block or the next block's beginning.
    /// A block's end that lost its type line follows the block's last record, and is taken back from it.
    void AttachBlockPart(const DxfRecord& given) {
        DxfRecord record = given;
        const std::optional<DxfRecord> lostEnd =
            record.type != "ENDBLK" && (inBlock_ || record.type == "BLOCK") ? CutLostEnd(record) : std::nullopt;
        if (lostEnd) [[unlikely]] {
            AttachBlockPart(record);
            blockEnds_.resize(blocks_.size());
            blockEnds_.back() = lostEnd;
            inBlock_ = false;
            return;
        }
        if (record.type == "BLOCK" || record.type == "ENDBLK") {
            if (const AcDbHandle handle = DxfRecordHead::Read(record.groups).handle; IsRemade(handle))
                KeepRemade(handle);
        }
        if (record.type == "BLOCK") {
            if (inBlock_) throw FileError("a block begins inside another");
            // Entities outside blocks before it are another block's, whose end may be lost with its beginning.
            if (!outside_.empty()) outside_.back().isEnded = true;
            blocks_.push_back({record});
        } else if (!inBlock_) [[unlikely]] {
            if (outside_.empty() || outside_.back().isEnded) outside_.push_back({record.type});
            if (record.type == "ENDBLK") {
                outside_.back().isEnded = true;
            } else {
                ++outside_.back().count;
            }
            return;
        } else if (record.type != "ENDBLK") {
            AttachTo(blocks_.back().entities, record, true);
        } else {
            blockEnds_.resize(blocks_.size());
            blockEnds_.back() = record;
        }
        inBlock_ = record.type != "ENDBLK";
    }

    /// The groups that end a record with a block end's marker, from a handle on, and hold only what an end holds, are
    /// those of an end whose type line is missing: they are cut from the record and answered as that end, whose type
    /// is empty, at the line of its first group.
    static std::optional<DxfRecord> CutLostEnd(DxfRecord& record) {
        const std::span<const DxfGroup> groups = record.groups;
        if (groups.empty() || groups.back().code != dxf::kSubclass || groups.back().Word() != kBlockEndMarker)
            [[likely]]
            return std::nullopt;
        const auto isHandle = [](const DxfGroup& group) { return group.code == dxf::kHandle; };
        // The end's handle, which is not the record's own.
        const auto handle = std::find_if(groups.rbegin(), groups.rend(), isHandle);
        if (handle == groups.rend() || handle == groups.rend() - 1) return std::nullopt;
        const auto isEnds = [](const DxfGroup& group) {
            return group.code == dxf::kSubclass || group.code == dxf::kLayer || group.code == dxf::kInPaperSpace ||
                   group.code == dxf::kBracket || group.code == dxf::kSoftPointer || group.code == dxf::kHardOwner;
        };
        if (!std::all_of(groups.rbegin(), handle, isEnds)) return std::nullopt;
        // The line of the handle's code ends just before its value.
        const auto valueAt = static_cast<std::size_t>(handle->value().data() - record.text.data());
        const std::size_t codeAt = record.text.rfind('\n', valueAt - 2) + 1;
        const auto kept = static_cast<std::size_t>(groups.rend() - handle - 1);
        const DxfRecord end{record.text.substr(codeAt, 0), record.text.substr(codeAt), groups.subspan(kept)};
        record.text = record.text.substr(0, codeAt);
        record.groups = groups.first(kept);
        return end;
    }

    void AttachEntity(const DxfRecord& record) { AttachTo(entities_, record, true); }

    void AttachObject(const DxfRecord& record) {
        if (root_.object) return AttachTo(objects_, record, false);
        root_ = Describe(record, DxfRecordHead::Of(record.groups), false);
        if (record.type != "DICTIONARY" || root_.handle == 0) throw FileError("the root dictionary is missing");
        loader_.Bind(root_, database_.namedObjectsDictionaryId());
        // It owns the objects, and is owned by nothing: an owner given is damage, which a save writes as none.
        if (root_.owner != 0) [[unlikely]] {
            warnings_.Add(fmt::format("{}: the root dictionary has no owner, and its owner {} is not kept",
                                      TitleOf(root_), OwnerAt(root_.groups, root_.owner)));
        }
    }

    // Then each is read and placed, after what it refers to by name.

    /// Whether the object is kept, to be placed.
    bool Read(Pending& pending) {
        place_ = pending.type;
        return loader_.Read(pending);
    }

    bool Place(const Pending& pending, AcDbObjectId ownerId) {
        const bool isPlaced = loader_.Place(pending, ownerId);
        if (!isPlaced) warnings_.NotKept(Excerpt(pending.type) + " without a name or an owner of its own");
        return isPlaced;
    }

    void ReadRecords() {
        std::stable_partition(records_.begin(), records_.end(),
                              [](const Pending& record) { return record.type == "LTYPE"; });
        for (Pending& record : records_) {
            Read(record);
            // The records of the other tables have no owner here, so the root dictionary holds them, without a name.
            const AcDbObjectId table = TableOf(record.type);
            if (!table.isNull() && IsNameTaken(record, table)) [[unlikely]] {
                namesTaken_.push_back(&record);
                continue;
            }
            if (auto* layer = AcDbLayerTableRecord::cast(record.object); layer && layer->name().empty()) [[unlikely]]
                NameNamelessLayer(record, *layer);
            if (Place(record, table.isNull() ? database_.namedObjectsDictionaryId() : table) && !table.isNull())
                placedRecords_.emplace(record.object->objectId(), &record);
        }
    }

    /// A layer that lost its name is kept under its handle, so that what refers to it by that keeps it: where it is
    /// the one layer that lost its name, with the one name that the file's entities give a layer and its records do
    /// not, which tells that it was that layer's, or else with a name made of its handle. Either is named.
    void NameNamelessLayer(const Pending& record, AcDbLayerTableRecord& layer) {
        if (!layerNames_) layerNames_ = LayerNamesOf();
        const LayerNames& names = *layerNames_;
        const bool isTold = names.nameless == 1 && names.missing.size() == 1;
        const std::wstring name =
            isTold ? names.missing.begin()->first : L"LOST #" + FromUtf8(HandleText(record.handle));
        layer.setName(name);
        const std::string why =
            isTold ? "the one layer's name that the file's entities give and its layers do not"
            : names.nameless > 1 && !names.missing.empty()
                ? fmt::format(
                      "by its handle, since {} layers lost their names, and the file's entities cannot tell "
                      "which is which",
                      names.nameless)
                : "by its handle, since the file's entities tell no name for it";
        warnings_.Add(fmt::format(
            "{}: its name (group 2) is missing; it is \"{}\" now, {}",
            record.handle == 0 ? TitleOf(record) : AtLineOf("LAYER #" + HandleText(record.handle), record.type),
            Excerpt(ToUtf8(name)), why));
    }

    /// Of the layer records: how many lost their names, and the names that the file's entities give a layer and its
    /// records do not. It is made once, at the first that lost its name, since neither changes while they are read.
    struct LayerNames {
        std::size_t nameless = 0;
        ByName<bool> missing;
    };

    LayerNames LayerNamesOf() const {
        LayerNames names;
        ByName<bool> recorded;
        for (const Pending& each : records_) {
            if (each.type != "LAYER") continue;
            const std::wstring name = FromUtf8(FindGroup(each.groups, dxf::kName).Word());
            if (name.empty()) ++names.nameless;
            recorded.try_emplace(name, true);
        }
        const auto note = [&](const Pending& entity) {
            const auto own = std::ranges::find(entity.groups, dxf::kType, &DxfGroup::code);
            const std::wstring name = FromUtf8(FindGroup(std::span(entity.groups.begin(), own), dxf::kLayer).Word());
            if (!name.empty() && !recorded.contains(name)) names.missing.try_emplace(name, true);
        };
        for (const Block& block : blocks_) std::ranges::for_each(block.entities, note);
        std::ranges::for_each(entities_, note);
        return names;
    }

    /// Whether a record read before it in its table has the record's name, which a table holds once: it is not kept,
    /// and what names it by that name has the other. Names that differ in the file may be made one by what stands for
    /// bytes that are no characters, and are named so.
    bool IsNameTaken(const Pending& record, AcDbObjectId tableId) {
        const auto* named = AcDbSymbolTableRecord::cast(record.object);
        const auto* table = AcDbSymbolTable::cast(acdbPeekObject(tableId));
        const AcDbObjectId other = named && table ? table->idAt(named->name()) : AcDbObjectId();
        if (other.isNull()) return false;
        // The one that has the name is the drawing's own or one placed before it.
        const auto placed = placedRecords_.find(other);
        const Pending* first = placed != placedRecords_.end() ? placed->second : nullptr;
        const std::string_view bytes = FindGroup(record.groups, dxf::kName).value();
        const bool differs = first && FindGroup(first->groups, dxf::kName).value() != bytes;
        const std::string that = first ? TitleOf(*first) : HandleText(other.handle());
        const std::string title = TitleOf(record);
        warnings_.Add(differs
                          ? fmt::format("{}: its name, group 2 at line {}, differs in the file from that of {}, but "
                                        "is the same once U+FFFD stands in each for what is no character; it is "
                                        "not kept, and what names it has {} in its place",
                                        title, lines_.LineOf(bytes) - 1, that, that)
                          : fmt::format("{}: its name is that of {}; it is not kept, and what names it has {} in "
                                        "its place",
                                        title, that, that));
        return true;
    }

    void ReadBlock(Block& block, const std::optional<DxfRecord>& end) {
        constexpr int kAnonymousFlag = 1;
        constexpr int kHasAttributesFlag = 2;
        constexpr int kExternalFlag = 4;
        constexpr int kReferencedFlag = 64;
        constexpr int kPath = 1;
        constexpr int kNameAgain = 3;
        constexpr int kDescription = 4;
        constexpr int kOrigin = 10;
        place_ = block.begin.type;
        const DxfRecordHead head = DxfRecordHead::Read(block.begin.groups);
        if (block.entities.empty() && IsScaffolding(head.owner)) return;
        // Like any record with subclass markers, it has a handle, which the writer makes anew.
        if (LacksOwnHandle(block.begin.groups)) [[unlikely]]
            NameMissingHandle(block.begin, true);

        std::wstring name;
        AcGePoint3d origin;
        bool isExternal = false;
        // The name may come after the flags and after the name again.
        const auto named = [&] {
            return name.empty() ? FromUtf8(FindGroup(block.begin.groups, dxf::kName).Word()) : name;
        };
        const std::string damage = ReadBlockPart(block.begin, kBeginKeeps, "", [&](const AcDbDxfItem& item) {
            switch (item.code) {
                case dxf::kName: name = item.text; return true;
                case kOrigin: origin = item.point; return true;
                // The writer sets the anonymous flag by the name and the attributes' by the block's entities; an
                // external reference is named as such.
                case dxf::kFlags: {
                    isExternal = item.integer & kExternalFlag;
                    if (isExternal) warnings_.NotKept("an external reference");
                    constexpr int kTaken = kAnonymousFlag | kHasAttributesFlag | kExternalFlag | kReferencedFlag;
                    return (item.integer & ~kTaken) == 0 &&
                           ((item.integer & kAnonymousFlag) != 0) == IsAnonymousBlock(named());
                }
                // The name again, the path of an external reference, which is named as such, and a description.
                case kNameAgain: return item.text == named();
                case kPath: return isExternal || item.text.empty();
                case kDescription: return item.text.empty();
                default: return false;
            }
        });
        if (!damage.empty()) throw FileError(damage);

        const AcDbObjectId id = database_.ensureBlock(name);
        if (id.isNull()) throw FileError("a block has no name");
        if (TAcDbObjectPtr<AcDbBlockTableRecord> record(id, AcDb::kForWrite); record) record->setOrigin(origin);
        definedBlocks_.push_back(id);
        const AcDbHandle endHandle = end ? DxfRecordHead::Read(end->groups).handle : 0;
        if (IsRemade(head.handle) || IsRemade(endHandle)) {
            ObjectStore::Of(database_).FileHandlesKept().blocks.try_emplace(id, IsRemade(head.handle) ? head.handle : 0,
                                                                            IsRemade(endHandle) ? endHandle : 0);
        }
        // The block's entities name the record that its beginning names, and are named where theirs is another. The
        // two spaces are the drawing's own, and made wherever they are missing.
        const bool isSpace = IsSameName(name, ACDB_MODEL_SPACE) || IsSameName(name, dxf::kPaperSpace);
        if (hasBlockRecords_ && !isSpace && IsToNothing(head.owner)) [[unlikely]]
            NameMissingBlockRecord(block.begin, head, name, IsMadeByName(id));
        for (Pending& entity : block.entities) {
            if (!Read(entity) || IsLeftOutReference(entity)) continue;
            Place(entity, id);
            if (hasBlockRecords_ && entity.owner != head.owner && IsToNothing(entity.owner)) [[unlikely]]
                NoteLostOwner(entity, fmt::format("the block \"{}\"", Excerpt(ToUtf8(name))));
        }
        NameLostOwners();
        if (end) ReadBlockEnd(*end, name);
    }

    /// A block reference that would make a block hold itself is left out, named with its block and line: one that
    /// inserts a space, which no block holds, and one that closes a circle of blocks. The blocks are walked from those
    /// that the spaces' entities name, by name or by their records' handles, as they draw them, and then in the file's
    /// order; the reference that leads back to a block on the way down is the one that closes its circle.
    void FindReferencesInCircles() {
        constexpr std::size_t kSpace = std::numeric_limits<std::size_t>::max();
        const auto nameOf = [](std::span<const DxfGroup> groups) {
            // A block reference's own groups, before its attributes.
            const auto own = std::ranges::find(groups, dxf::kType, &DxfGroup::code);
            return FromUtf8(FindGroup(std::span(groups.begin(), own), dxf::kName).Word());
        };
        const auto isSpace = [](std::wstring_view name) {
            return IsSameName(name, ACDB_MODEL_SPACE) || IsSameName(name, dxf::kPaperSpace);
        };
        ByName<std::size_t> byName;
        for (std::size_t i = 0; i < blocks_.size(); ++i) byName.try_emplace(nameOf(blocks_[i].begin.groups), i);
        // Of each block, the references that it holds, to a block or to a space.
        std::vector<std::vector<std::pair<const Pending*, std::size_t>>> held(blocks_.size());
        bool isAny = false;
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            for (const Pending& entity : blocks_[i].entities) {
                if (entity.type != "INSERT") continue;
                const std::wstring name = nameOf(entity.groups);
                const auto found = byName.find(name);
                if (isSpace(name) || found != byName.end()) {
                    held[i].emplace_back(&entity, isSpace(name) ? kSpace : found->second);
                    isAny = true;
                }
            }
        }
        // Where the spaces' own entities insert a space.
        for (const Pending& entity : entities_) {
            if (entity.type != "INSERT" || !isSpace(nameOf(entity.groups))) [[likely]]
                continue;
            leftOut_.emplace(&entity, fmt::format("{}: it inserts {}, which no block holds; it is not kept",
                                                  AtItsLine(entity), SpaceOf(nameOf(entity.groups))));
        }
        if (!isAny) [[likely]]
            return;
        const auto spaceWord = [&](const Pending& entity, std::size_t block) {
            return fmt::format("{}: it inserts {}, which no block holds; it is not kept",
                               InBlock(entity, blocks_[block].begin), SpaceOf(nameOf(entity.groups)));
        };
        // Each walk keeps the blocks on its way down, each with the next of its references to follow, and answers
        // whether it found a reference to leave out.
        const auto walk = [&](std::span<const std::size_t> starts, bool isNaming) {
            enum class Walked : std::uint8_t { kNot, kOnTheWay, kDone };
            std::vector<Walked> walked(blocks_.size(), Walked::kNot);
            std::vector<std::pair<std::size_t, std::size_t>> way;
            bool isFound = false;
            for (const std::size_t start : starts) {
                if (walked[start] != Walked::kNot) continue;
                walked[start] = Walked::kOnTheWay;
                way.emplace_back(start, 0);
                while (!way.empty()) {
                    const std::size_t block = way.back().first;
                    const std::size_t next = way.back().second++;
                    if (next == held[block].size()) {
                        walked[block] = Walked::kDone;
                        way.pop_back();
                        continue;
                    }
                    const auto [entity, target] = held[block][next];
                    if (target != kSpace && walked[target] == Walked::kNot) {
                        walked[target] = Walked::kOnTheWay;
                        way.emplace_back(target, 0);
                        continue;
                    }
                    if (target != kSpace && walked[target] == Walked::kDone) continue;
                    isFound = true;
                    if (!isNaming) continue;
                    leftOut_.emplace(
                        entity, target == kSpace ? spaceWord(*entity, block) : CircleWord(*entity, block, target, way));
                }
            }
            return isFound;
        };
        std::vector<std::size_t> starts(blocks_.size());
        for (std::size_t i = 0; i < blocks_.size(); ++i) starts[i] = i;
        if (!walk(starts, false)) [[likely]]
            return;
        // The blocks that the spaces draw come first.
        std::unordered_map<AcDbHandle, std::size_t> byRecord;
        for (const Pending& record : records_) {
            if (record.type != kBlockRecordType || record.handle == 0) continue;
            if (const auto found = byName.find(nameOf(record.groups)); found != byName.end())
                byRecord.emplace(record.handle, found->second);
        }
        std::vector<std::size_t> drawnFirst;
        const auto drawn = [&](const Pending& entity) {
            for (const DxfGroup& group : entity.groups) {
                const std::optional<AcDbHandle> handle = IsReference(group.code) ? group.Handle() : std::nullopt;
                if (const auto found = handle ? byRecord.find(*handle) : byRecord.end(); found != byRecord.end())
                    drawnFirst.push_back(found->second);
            }
            if (entity.type != "INSERT") return;
            if (const auto found = byName.find(nameOf(entity.groups)); found != byName.end())
                drawnFirst.push_back(found->second);
        };
        std::ranges::for_each(entities_, drawn);
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            if (isSpace(nameOf(blocks_[i].begin.groups))) std::ranges::for_each(blocks_[i].entities, drawn);
        }
        drawnFirst.insert(drawnFirst.end(), starts.begin(), starts.end());
        walk(drawnFirst, true);
    }

    /// A reference in `block` to `target`, which holds it through the blocks on `way` after `target`.
    std::string CircleWord(const Pending& entity, std::size_t block, std::size_t target,
                           std::span<const std::pair<std::size_t, std::size_t>> way) const {
        const auto nameOf = [&](std::size_t each) {
            return '"' + Excerpt(FindGroup(blocks_[each].begin.groups, dxf::kName).Word()) + '"';
        };
        if (target == block) {
            return InBlock(entity, blocks_[block].begin) +
                   ": it inserts the block that holds it, which cannot hold itself; it is not kept";
        }
        const auto from = std::ranges::find(way, target, &std::pair<std::size_t, std::size_t>::first);
        std::vector<std::string> through;
        for (auto each = from + 1; each + 1 < way.end(); ++each) through.push_back(nameOf(each->first));
        return fmt::format(
            "{}: it inserts the block {}, which holds {}{}, and a block cannot hold itself; it is not kept",
            InBlock(entity, blocks_[block].begin), nameOf(target), nameOf(block),
            through.empty() ? "" : " through " + Listed<char>(through));
    }

    static std::string_view SpaceOf(std::wstring_view name) {
        return IsSameName(name, ACDB_MODEL_SPACE) ? "the model space" : "the paper space";
    }

    /// An entity by its type, its handle where it has one, and its line.
    std::string AtItsLine(const Pending& entity) const {
        return fmt::format("{}{} at line {}", Excerpt(entity.type),
                           entity.handle == 0 ? "" : " #" + HandleText(entity.handle), lines_.LineOf(entity.type));
    }

    /// A block's entity, as `AtItsLine` gives it, and its block.
    std::string InBlock(const Pending& entity, const DxfRecord& begin) const {
        return fmt::format("{}, in the block \"{}\"", AtItsLine(entity),
                           Excerpt(FindGroup(begin.groups, dxf::kName).Word()));
    }

    /// Whether a block reference is left out, as `FindReferencesInCircles` found, which names it.
    bool IsLeftOutReference(const Pending& entity) {
        if (leftOut_.empty()) [[likely]]
            return false;
        const auto found = leftOut_.find(&entity);
        if (found == leftOut_.end()) return false;
        warnings_.Add(found->second);
        return true;
    }

    /// A block whose record the file lacks is made again from its beginning, which holds all of it that the host keeps
    /// but its record's handle; so are its entities, which name that record too. One word for the block says so.
    void NameMissingBlockRecord(const DxfRecord& begin, const DxfRecordHead& head, std::wstring_view name,
                                bool isMadeAgain) {
        warnings_.Add(fmt::format(
            "{}: its owner {}, the block's record, is no object of the file; the block \"{}\" {}", TitleOf(begin),
            OwnerAt(begin.groups, head.owner), Excerpt(ToUtf8(name)),
            isMadeAgain ? "is made again from its beginning, with a new record" : "keeps the record of that name"));
    }

    /// Whether a handle that a record's head gives refers to nothing: neither to an object of the file nor to the
    /// scaffolding that the reader leaves out.
    bool IsToNothing(AcDbHandle handle) const {
        return handle != 0 && !IsScaffolding(handle) && database_.idOfHandle(handle).isNull();
    }

    /// The group of a record's owner, with its line, as far as the record's groups are at hand.
    std::string OwnerAt(std::span<const DxfGroup> groups, AcDbHandle owner) const {
        HeadBrackets brackets;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const DxfGroup& group = groups[i];
            if (group.code == dxf::kSubclass) break;
            const int next = i + 1 < groups.size() ? groups[i + 1].code : HeadBrackets::kEnd;
            const bool isInBracket = brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "", next);
            if (!isInBracket && group.code == dxf::kSoftPointer) {
                return fmt::format("{} \"{}\" at line {}", group.code, Excerpt(group.value()),
                                   lines_.LineOf(group.value()) - 1);
            }
        }
        return fmt::format("{} \"{}\"", dxf::kSoftPointer, HandleText(owner));
    }

    /// Whether the file has records of a table, by their type.
    bool HasRecords(std::string_view type) const { return std::ranges::count(records_, type, &Pending::type) != 0; }

    /// An object by its type and name, and its handle, or the line of its type where it has none.
    std::string TitleOf(const Pending& pending) const {
        const std::string type = TypeAndName(pending);
        if (pending.handle == 0) return AtLineOf(type, pending.type);
        return type + " #" + HandleText(pending.handle);
    }

    /// A record without a handle, by the line of its type.
    std::string AtLineOf(const std::string& title, std::string_view type) const {
        return fmt::format("{} at line {}", title, lines_.LineOf(type));
    }

    /// A record without a handle, by its type, its name where it is `named` (a table's record, read or not, or a
    /// block's beginning), and the line of its type: as a table's record is titled once it is read.
    std::string AtLineOf(const DxfRecord& record, bool isNamed) const {
        const std::string_view name = isNamed ? FindGroup(record.groups, dxf::kName).Word() : "";
        return AtLineOf(Excerpt(record.type) + (name.empty() ? "" : " \"" + Excerpt(name) + '"'), record.type);
    }

    /// Entities whose owner is no object of the file, the first of them and how many, by that owner and the place
    /// where they are kept.
    struct LostOwner {
        const Pending* first;
        std::string place;
        std::size_t count = 1;
    };

    /// An entity is placed where the file has it, whatever its owner says. An owner that is no object is named once,
    /// with the number of the entities that name it. Owners are block records: a file without them loses nothing.
    void NoteLostOwner(const Pending& entity, std::string place) {
        const auto [found, isNew] = lostOwnerIndex_.try_emplace({entity.owner, place}, lostOwners_.size());
        if (isNew) {
            lostOwners_.push_back({&entity, std::move(place)});
        } else {
            ++lostOwners_[found->second].count;
        }
    }

    void NameLostOwners() {
        for (const LostOwner& lost : lostOwners_) {
            const Pending& first = *lost.first;
            const std::string owner = OwnerAt(first.groups, first.owner);
            if (lost.count == 1) {
                warnings_.Add(
                    fmt::format("{}: its owner {} is no object of the file; it is kept in {}, where the file "
                                "has it",
                                TitleOf(first), owner, lost.place));
            } else {
                warnings_.Add(
                    fmt::format("{} entities, the first {}: their owner {} is no object of the file; they "
                                "are kept in {}, where the file has them",
                                lost.count, TitleOf(first), owner, lost.place));
            }
        }
        lostOwners_.clear();
        lostOwnerIndex_.clear();
    }

    /// What a block's beginning and end keep, beside their handles and owners, which the host gives them anew.
    static constexpr std::string_view kBeginKeeps =
        "its handle and owner are made anew, and the block loses nothing by it";
    static constexpr std::string_view kEndKeeps = "it holds nothing that the block keeps";
    static constexpr std::string_view kBlockEndMarker = "AcDbBlockEnd";

    /// A record by its type and its handle as the file gives it, which may be no handle, or by its line where it has
    /// none, and then a block's beginning with its name, as the word that it has no handle has it.
    std::string TitleOf(const DxfRecord& record) const {
        const DxfGroup* handle = FindOwnHandle(record.groups, false);
        if (!handle) return AtLineOf(record, record.type == "BLOCK");
        const std::optional<AcDbHandle> value = handle->Handle();
        // A block's end that lost its type line has none.
        return (record.type.empty() ? std::string("ENDBLK") : Excerpt(record.type)) + " #" +
               (value ? HandleText(*value) : Excerpt(handle->value()));
    }

    /// Reads a block's beginning or end, whose own groups `take` takes or leaves, and names what it leaves; answers
    /// what is wrong with a value, or empty. The host writes them on the layer 0, and what follows the markers, from
    /// the block's record; a block is in paper space by its name. It gives them handles and owners of their own, so
    /// that one that is no handle loses nothing, and is named with what the part `keeps`.
    /// A block's end is titled `of` its block, whose name it does not hold.
    template <class Take>
    std::string ReadBlockPart(const DxfRecord& record, std::string_view keeps, std::string_view of, Take take) {
        place_ = record.type;
        input_.Load(record.groups);
        for (AcDbDxfItem item; input_.readItem(&item) == Acad::eOk;) {
            const bool isTaken = item.code == dxf::kSubclass || item.code == dxf::kInPaperSpace ||
                                 (item.code == dxf::kLayer && item.text == L"0");
            if (!isTaken && !take(item)) input_.LeaveItem();
        }
        for (const std::string_view application : input_.Applications()) {
            warnings_.NotKept(ApplicationGroupOf(application, Excerpt(record.type)));
        }
        if (input_.filerStatus() != Acad::eOk) return FailureText(input_, input_.filerStatus());
        std::vector<std::string> damage = HeadDamage(record, keeps);
        for (std::string& each : input_.Damage()) damage.push_back(std::move(each));
        if (input_.HasTextsToTitle()) [[unlikely]]
            input_.TitleTexts(TitleOf(record) + std::string(of));
        if (damage.empty()) [[likely]]
            return {};
        const std::string title = TitleOf(record) + std::string(of);
        for (const std::string& each : damage) warnings_.Add(fmt::format("{}: {}", title, each));
        return {};
    }

    /// The words for each handle or owner of a block part's head that is no handle, which loses the part what it
    /// `keeps`.
    std::vector<std::string> HeadDamage(const DxfRecord& record, std::string_view keeps) const {
        std::vector<std::string> damage;
        for (const DxfGroup* group : DxfRecordHead::Malformed(record.groups)) {
            if (!group) break;
            damage.push_back(
                fmt::format("it is damaged: {}; {}", group->Complaint(lines_.LineOf(group->value()) - 1), keeps));
        }
        return damage;
    }

    /// A block's end holds nothing that the host keeps, not even its handle, which the writer makes anew: a damaged
    /// value there is named, and loses the block nothing.
    void ReadBlockEnd(const DxfRecord& end, std::wstring_view name) {
        if (LacksOwnHandle(end.groups)) [[unlikely]]
            NameMissingHandle(end, false);
        const std::string of = fmt::format(" of the block \"{}\"", Excerpt(ToUtf8(name)));
        if (end.type.empty()) [[unlikely]] {
            warnings_.Add(fmt::format("{}{}: its type is missing before {}; {}", TitleOf(end), of,
                                      GroupAt(end.groups.front()), kEndKeeps));
        }
        if (const std::string damage = ReadBlockPart(end, kEndKeeps, of, [](const AcDbDxfItem&) { return false; });
            !damage.empty()) {
            // The read failed at a value that is not of its kind, which the damage names with its line; a damaged
            // handle or owner before it, which the read passes by, is no cause.
            // A damaged handle or owner, which the read passed by, is named as well, before it.
            for (const std::string& each : HeadDamage(end, kEndKeeps)) {
                warnings_.Add(fmt::format("{}{}: {}", TitleOf(end), of, each));
            }
            warnings_.Add(fmt::format("{}{}: it is damaged: {}; {}", TitleOf(end), of, damage, kEndKeeps));
        }
    }

    void ReadEntities() {
        const AcDbObjectId modelSpace = database_.ensureBlock(ACDB_MODEL_SPACE);
        const AcDbHandle modelHandle = modelSpace.handle();
        // The last owner found to be an object or the scaffolding, which nearly every entity shares.
        AcDbHandle ownerFound = modelHandle;
        for (Pending& entity : entities_) {
            if (!Read(entity) || IsLeftOutReference(entity)) continue;
            const bool inPaperSpace = (entity.owner == 0 || entity.owner != modelHandle) &&
                                      FindGroup(entity.groups, dxf::kInPaperSpace).Integer() == 1;
            Place(entity, inPaperSpace ? database_.ensureBlock(dxf::kPaperSpace) : modelSpace);
            if (entity.owner == ownerFound || !hasBlockRecords_) [[likely]]
                continue;
            if (IsToNothing(entity.owner)) {
                NoteLostOwner(entity, inPaperSpace ? "paper space" : "model space");
            } else {
                ownerFound = entity.owner;
            }
        }
        NameLostOwners();
    }

    /// Names each reference to an entity that could not be read and is not kept, or to a table's record whose name
    /// one before it has, but those in its own record: it refers to nothing, and is null now. What names the record
    /// by its name has the other, but a handle is the record's own.
    void NameReferencesToDamaged() {
        const std::vector<const StoredObject*>& damaged = loader_.Damaged();
        if (damaged.empty() && namesTaken_.empty()) [[likely]]
            return;
        std::unordered_map<AcDbHandle, const Pending*> lost;
        for (const StoredObject* stored : damaged) {
            if (stored->handle != 0) lost.emplace(stored->handle, static_cast<const Pending*>(stored));
        }
        for (const Pending* record : namesTaken_) {
            if (record->handle != 0) lost.emplace(record->handle, record);
        }
        const auto name = [&](const Pending& record) {
            if (record.handle != 0 && lost.contains(record.handle)) return;
            for (const DxfGroup& group : record.groups) {
                const std::optional<AcDbHandle> handle = IsReference(group.code) ? group.Handle() : std::nullopt;
                const auto found = handle ? lost.find(*handle) : lost.end();
                if (found == lost.end()) continue;
                warnings_.Add(
                    fmt::format("{}: the reference {} \"{}\" at line {} is to {}, which is not kept; it is "
                                "null now",
                                TitleOf(record), group.code, Excerpt(group.value()), lines_.LineOf(group.value()) - 1,
                                TitleOf(*found->second)));
            }
        };
        for (const Pending& record : records_) name(record);
        for (const Block& block : blocks_) std::ranges::for_each(block.entities, name);
        std::ranges::for_each(entities_, name);
        if (root_.object) name(root_);
        std::ranges::for_each(objects_, name);
    }

    /// Whether a record is one that an object named and the file lacks, which reading the object made.
    bool IsMadeByName(AcDbObjectId id) const {
        // Every record that the file has, has its handle, but for one whose handle is missing.
        return id.handle() == 0 &&
               std::ranges::none_of(records_, [&](const Pending& record) { return record.object->objectId() == id; });
    }

    /// A linetype, text style or block that an object names and the file lacks has been made by that name, with
    /// a new record's settings: each is named, with what names it, and each reference to a block made so, which draws
    /// nothing. A block that the file has a beginning of is the file's, and the drawing's own records are made wherever
    /// they are missing. A file that has no records of a table at all leaves them all to the reader, and loses none.
    /// A block is found by its name, also by what the file does not hold, such as a module that finds the parts of its
    /// symbols by theirs: one whose name is kept with U+FFFD for what is no character is named so.
    void NameBlocksRenamed() {
        for (const Pending& record : records_) {
            const auto* block = record.type == kBlockRecordType ? AcDbBlockTableRecord::cast(record.object) : nullptr;
            if (!block || block->name().find(L'\uFFFD') == std::wstring::npos) continue;
            warnings_.Add(TitleOf(record) +
                          ": its name is kept with U+FFFD in place of what is no character, and what looks the block "
                          "up by the name that the file gives it does not find it");
        }
    }

    void NameRecordsMadeByName() {
        std::vector<std::pair<AcDbObjectId, const NamedRecordKind*>> made;
        for (const NamedRecordKind& kind : kNamedRecordKinds) {
            const bool hasTable = kind.needsRecord ? HasRecords(kind.recordType) ||
                                                         (kind.table == &AcDbDatabase::blockTableId && !blocks_.empty())
                                                   : std::ranges::count(shortTables_, kind.recordType) != 0;
            if (!hasTable) continue;
            const TAcDbObjectPtr<AcDbSymbolTable> table((database_.*kind.table)());
            for (const AcDbObjectId id : table->recordIds()) {
                if (!IsMadeByName(id) || std::ranges::count(definedBlocks_, id) != 0) continue;
                const std::wstring name = acdbSymbolName(id);
                if (std::ranges::none_of(kind.standard, [&](std::wstring_view each) { return IsSameName(each, name); }))
                    made.emplace_back(id, &kind);
            }
        }
        if (made.empty()) [[likely]]
            return;
        // What each object names, by whatever it names it.
        std::vector<std::vector<const Pending*>> users(made.size());
        const auto note = [&](const Pending& pending, AcDbObjectId named) {
            for (std::size_t i = 0; i < made.size(); ++i) {
                if (made[i].first == named) users[i].push_back(&pending);
            }
        };
        const auto survey = [&](const Pending& pending) {
            if (const AcDbEntity* entity = AcDbEntity::cast(pending.object)) {
                note(pending, entity->layerId());
                note(pending, entity->linetypeId());
                if (const auto* reference = AcDbBlockReference::cast(entity))
                    note(pending, reference->blockTableRecord());
                if (const auto* text = AcDbText::cast(entity)) note(pending, text->textStyle());
            } else if (const auto* layer = AcDbLayerTableRecord::cast(pending.object)) {
                note(pending, layer->linetypeObjectId());
            }
        };
        for (const Pending& record : records_) survey(record);
        for (const Block& block : blocks_) std::ranges::for_each(block.entities, survey);
        std::ranges::for_each(entities_, survey);
        for (std::size_t i = 0; i < made.size(); ++i) {
            const auto& [id, kind] = made[i];
            const std::string name = Excerpt(ToUtf8(acdbSymbolName(id)));
            if (kind->table == &AcDbDatabase::blockTableId) {
                for (const Pending* user : users[i]) {
                    warnings_.Add(
                        fmt::format("{}: the block \"{}\" that it names is not in the file; it is made {}, and the "
                                    "reference draws nothing",
                                    TitleOf(*user), name, kind->made));
                }
                continue;
            }
            const std::string named = users[i].size() == 1 ? TitleOf(*users[i].front()) + " uses"
                                                           : fmt::format("{} objects use", users[i].size());
            warnings_.Add(fmt::format("the {} \"{}\" is not in the file, and {} it: it is made {}", kind->kind, name,
                                      named, kind->made));
        }
    }

    /// An object may come before its owner, and waits for it. One whose owner never comes cannot be kept.
    void ReadObjects() {
        if (root_.object) Read(root_);
        std::unordered_set<AcDbHandle> unplaced;
        for (Pending& object : objects_) {
            Read(object);
            unplaced.insert(object.handle);
        }
        const std::unordered_set<const Pending*> dropped = MendEntries();
        std::unordered_set<AcDbHandle> droppedHandles;  ///< Of the dropped objects and what they own.
        std::unordered_map<AcDbHandle, std::vector<const Pending*>> waiting;
        std::unordered_map<AcDbHandle, const Pending*> notKept;  ///< Of the objects not kept, but those dropped.
        for (const Pending& object : objects_) {
            if (object.owner != 0 && unplaced.contains(object.owner)) {
                waiting[object.owner].push_back(&object);
                continue;
            }
            for (std::deque<const Pending*> ready{&object}; !ready.empty(); ready.pop_front()) {
                const Pending& next = *ready.front();
                if (dropped.empty() || !(dropped.contains(&next) || droppedHandles.contains(next.owner))) [[likely]] {
                    const AcDbObjectId owner = database_.idOfHandle(next.owner);
                    if (owner.isNull() && next.owner != 0 && !IsScaffolding(next.owner)) [[unlikely]] {
                        if (!PlaceWhereNamed(next) && next.handle != 0) notKept.emplace(next.handle, &next);
                    } else if (const auto lost = notKept.empty() ? notKept.end() : notKept.find(next.owner);
                               lost != notKept.end()) [[unlikely]] {
                        NoteLostObject(next, LostObjects::kOwnerNotKept, lost->second);
                        notKept.emplace(next.handle, &next);
                    } else if (!Place(next, NamingOwner(next, owner)) && next.handle != 0) [[unlikely]] {
                        notKept.emplace(next.handle, &next);
                    }
                } else if (next.handle != 0) {
                    droppedHandles.insert(next.handle);
                }
                unplaced.erase(next.handle);
                if (auto members = waiting.extract(next.handle)) {
                    ready.insert(ready.end(), members.mapped().begin(), members.mapped().end());
                }
            }
        }
        NameLostObjects();
        if (!waiting.empty()) warnings_.NotKept("objects that own each other");
        for (const Pending& object : objects_) {
            if (AcDbDictionary::cast(object.object)) [[unlikely]]
                CheckOwnership(object);
        }
    }

    /// An extension dictionary that a record names (group 360 of its `{ACAD_XDICTIONARY`) and does not keep as such,
    /// since it is no object of the file, no dictionary or another's, is named, with the one that the record keeps in
    /// its place, a dictionary that it owns, or none. A dictionary's own is the one that it owns and no entry names.
    void NameExtensionsAmiss() {
        std::unordered_map<AcDbHandle, const Pending*> objectOf;
        std::unordered_map<AcDbHandle, const Pending*> keptBy;  ///< Of each object, the dictionary that it owns.
        const auto note = [&](const Pending& pending) {
            if (!pending.object || pending.handle == 0) return;
            objectOf.emplace(pending.handle, &pending);
            if (!AcDbDictionary::cast(pending.object)) return;
            const AcDbObject* owner = acdbPeekObject(pending.object->ownerId());
            // The writer names the last as the owner's.
            if (owner && !AcDbDictionary::cast(owner)) keptBy[owner->objectId().handle()] = &pending;
        };
        std::ranges::for_each(records_, note);
        std::ranges::for_each(objects_, note);
        const auto check = [&](const Pending& pending) {
            // Nearly every record has no bracket in its head, which ends at its first marker.
            const auto head = std::ranges::find_if(pending.groups, [](const DxfGroup& group) {
                return group.code == dxf::kBracket || group.code == dxf::kSubclass;
            });
            if (head == pending.groups.end() || head->code != dxf::kBracket) [[likely]]
                return;
            if (!pending.object || AcDbDictionary::cast(pending.object)) return;
            const std::vector<const DxfGroup*> extensions = NamedExtensions(pending);
            if (extensions.empty()) return;
            if (extensions.size() > 1) [[unlikely]]
                return NameExtensionsGivenAgain(pending, extensions, keptBy);
            const DxfGroup* named = extensions.front();
            const AcDbHandle handle = named->Handle().value_or(0);
            if (handle == 0 || IsScaffolding(handle)) return;
            const AcDbObject* object = acdbPeekObject(database_.idOfHandle(handle));
            const AcDbObject* owner = object ? acdbPeekObject(object->ownerId()) : nullptr;
            if (object && AcDbDictionary::cast(object) && owner == pending.object) return;
            const auto titleOf = [&](const AcDbObject* each) {
                const auto found = objectOf.find(each->objectId().handle());
                return found != objectOf.end() ? TitleOf(*found->second)
                                               : fmt::format("{} #{}", Excerpt(ToUtf8(each->isA()->dxfName())),
                                                             HandleText(each->objectId().handle()));
            };
            const std::string what = !object                         ? "no object of the file"
                                     : !AcDbDictionary::cast(object) ? titleOf(object) + ", which is no dictionary"
                                     : owner ? fmt::format("{}, which {} owns", titleOf(object), titleOf(owner))
                                     : object->objectId() == database_.namedObjectsDictionaryId()
                                         ? titleOf(object) + ", the root dictionary"
                                         : titleOf(object) + ", which is not kept";
            const auto kept = keptBy.find(pending.handle);
            warnings_.Add(fmt::format("{}: its extension dictionary, {} \"{}\" at line {}, is {}; {}", TitleOf(pending),
                                      named->code, Excerpt(named->value()), lines_.LineOf(named->value()) - 1, what,
                                      kept == keptBy.end() ? std::string("it has none")
                                                           : fmt::format("it keeps {}, which it owns, in its place",
                                                                         TitleOf(*kept->second))));
        };
        std::ranges::for_each(records_, check);
        for (const Block& block : blocks_) std::ranges::for_each(block.entities, check);
        std::ranges::for_each(entities_, check);
        std::ranges::for_each(objects_, check);
    }

    /// The groups 360 of a record's `{ACAD_XDICTIONARY` brackets, of which it has one.
    static std::vector<const DxfGroup*> NamedExtensions(const Pending& pending) {
        std::vector<const DxfGroup*> named;
        for (auto group = pending.groups.begin(); group != pending.groups.end() && group->code != dxf::kSubclass;
             ++group) {
            if (group->code != dxf::kBracket || group->Word() != "{ACAD_XDICTIONARY") continue;
            if (group + 1 != pending.groups.end() && group[1].code == dxf::kHardOwner) named.push_back(&group[1]);
        }
        return named;
    }

    /// A record that names its extension dictionary more than once keeps the one that the writer names as its own,
    /// the last that it owns, and the others that it owns as dictionaries that it owns and nothing names.
    void NameExtensionsGivenAgain(const Pending& pending, std::span<const DxfGroup* const> extensions,
                                  const std::unordered_map<AcDbHandle, const Pending*>& keptBy) {
        const auto kept = keptBy.find(pending.handle);
        std::vector<std::string> given;
        std::vector<std::string> others;
        for (const DxfGroup* group : extensions) {
            given.push_back(fmt::format("{} \"{}\" at line {}", group->code, Excerpt(group->value()),
                                        lines_.LineOf(group->value()) - 1));
            const AcDbObject* object = acdbPeekObject(database_.idOfHandle(group->Handle().value_or(0)));
            if (!object || !AcDbDictionary::cast(object) || object->ownerId() != pending.object->objectId()) continue;
            if (kept == keptBy.end() || kept->second->object != object)
                others.push_back("DICTIONARY #" + HandleText(object->objectId().handle()));
        }
        warnings_.Add(fmt::format(
            "{}: its extension dictionary is given {}, {}; it keeps {} as such{}", TitleOf(pending),
            extensions.size() == 2 ? std::string("twice") : fmt::format("{} times", extensions.size()),
            Listed<char>(given), kept == keptBy.end() ? std::string("none") : TitleOf(*kept->second),
            others.empty() ? std::string()
                           : fmt::format(", and {} as {} that it owns and nothing names", Listed<char>(others),
                                         others.size() == 1 ? "a dictionary" : "dictionaries")));
    }

    /// The owner of an object, but for a dictionary whose owner is no dictionary and does not name it as its
    /// extension dictionary, while another record does: the record that names it wins, and the owner group is named.
    AcDbObjectId NamingOwner(const Pending& object, AcDbObjectId owner) {
        if (!AcDbDictionary::cast(object.object)) [[likely]]
            return owner;
        const AcDbObject* ownerObject = acdbPeekObject(owner);
        if (!ownerObject || AcDbDictionary::cast(ownerObject)) return owner;
        const Pending* naming = ExtendedBy(object);
        if (!naming || naming->handle == object.owner || !naming->object) return owner;
        if (pendingOf_.empty()) {
            const auto note = [&](const Pending& pending) {
                if (pending.handle != 0) pendingOf_.emplace(pending.handle, &pending);
            };
            std::ranges::for_each(records_, note);
            for (const Block& block : blocks_) std::ranges::for_each(block.entities, note);
            std::ranges::for_each(entities_, note);
            std::ranges::for_each(objects_, note);
        }
        const auto found = pendingOf_.find(object.owner);
        if (found != pendingOf_.end() && ExtensionOf(*found->second) == object.handle) return owner;
        warnings_.Add(fmt::format(
            "{}: its owner {} is {}, which does not name it as its extension dictionary; it is kept as the extension "
            "dictionary of {}, which names it",
            TitleOf(object), OwnerAt(object.groups, object.owner),
            found != pendingOf_.end() ? TitleOf(*found->second) : "#" + HandleText(object.owner), TitleOf(*naming)));
        return naming->object->objectId();
    }

    /// An object whose owner is no object of the file is kept in the dictionary whose entry names it, if one does:
    /// the first of them, the root first and then in the file's order. The entries are those that the dictionary keeps
    /// once mended, without the id of its own extension dictionary. A dictionary that no entry names is kept as the
    /// extension dictionary of the entity, record or object that names it so. Answers whether it is kept; the objects
    /// of one such owner are named once, by where they are kept, with their number.
    bool PlaceWhereNamed(const Pending& object) {
        if (!isNamedInMade_) {
            isNamedInMade_ = true;
            const auto note = [&](const Pending& dictionary) {
                const auto* kept = dictionary.object ? AcDbDictionary::cast(dictionary.object) : nullptr;
                if (!kept) return;
                for (const AcDbDictionary::Entry& entry : kept->entries()) {
                    const AcDbHandle named = entry.id.handle();
                    if (named != 0 && named != dictionary.handle) namedIn_.try_emplace(named, &dictionary);
                }
            };
            note(root_);
            std::ranges::for_each(objects_, note);
        }
        const auto found = object.handle != 0 ? namedIn_.find(object.handle) : namedIn_.end();
        const Pending* dictionary = found != namedIn_.end() ? found->second : nullptr;
        const AcDbObjectId dictionaryId = dictionary ? database_.idOfHandle(dictionary->handle) : AcDbObjectId();
        if (!dictionaryId.isNull() && loader_.Place(object, dictionaryId)) {
            NoteLostObject(object, LostObjects::kInDictionary, dictionary);
            return true;
        }
        if (const Pending* extended = ExtendedBy(object);
            extended && loader_.Place(object, extended->object->objectId())) {
            NoteLostObject(object, LostObjects::kAsExtension, extended);
            return true;
        }
        NoteLostObject(object, LostObjects::kNotKept, nullptr);
        return false;
    }

    /// What names a dictionary as its extension dictionary, an object that is no dictionary, the first in the file's
    /// order of records, blocks, entities and objects; made at the first such dictionary whose owner is no object.
    const Pending* ExtendedBy(const Pending& dictionary) {
        if (dictionary.handle == 0 || !AcDbDictionary::cast(dictionary.object)) return nullptr;
        if (!isExtendedByMade_) {
            isExtendedByMade_ = true;
            const auto note = [&](const Pending& pending) {
                if (!pending.object || AcDbDictionary::cast(pending.object)) return;
                for (auto group = pending.groups.begin();
                     group != pending.groups.end() && group->code != dxf::kSubclass; ++group) {
                    if (group->code != dxf::kBracket || HeadBrackets::Opening(group->Word()) != "{ACAD_XDICTIONARY")
                        continue;
                    if (group + 1 != pending.groups.end() && group[1].code == dxf::kHardOwner)
                        extendedBy_.try_emplace(group[1].Handle().value_or(0), &pending);
                    break;
                }
            };
            std::ranges::for_each(records_, note);
            for (const Block& block : blocks_) std::ranges::for_each(block.entities, note);
            std::ranges::for_each(entities_, note);
            std::ranges::for_each(objects_, note);
        }
        const auto found = extendedBy_.find(dictionary.handle);
        return found != extendedBy_.end() ? found->second : nullptr;
    }

    /// Objects whose owner is no object of the file, or is one that is not kept, the first of them and how many: by
    /// that owner and by what keeps them, if anything.
    struct LostObjects {
        enum Kept { kNotKept, kInDictionary, kAsExtension, kOwnerNotKept };
        const Pending* first;
        Kept kept;
        const Pending* other;  ///< What keeps them, or the owner that is not kept.
        std::size_t count = 1;
    };

    void NoteLostObject(const Pending& object, LostObjects::Kept kept, const Pending* other) {
        const auto [found, isNew] = lostObjectIndex_.try_emplace({object.owner, other}, lostObjects_.size());
        if (isNew) {
            lostObjects_.push_back({&object, kept, other});
        } else {
            ++lostObjects_[found->second].count;
        }
    }

    void NameLostObjects() {
        for (const LostObjects& lost : lostObjects_) {
            const Pending& first = *lost.first;
            const bool isOne = lost.count == 1;
            const std::string objects =
                isOne ? TitleOf(first) : fmt::format("{} objects, the first {}", lost.count, TitleOf(first));
            if (lost.kept == LostObjects::kOwnerNotKept) {
                warnings_.NotKept(fmt::format("{}, whose owner {} is not kept", objects, TitleOf(*lost.other)));
                continue;
            }
            const std::string owner = OwnerAt(first.groups, first.owner);
            if (lost.kept == LostObjects::kNotKept) {
                warnings_.NotKept(fmt::format("{}, whose owner {} is no object of the file", objects, owner));
                continue;
            }
            const bool isEntry = lost.kept == LostObjects::kInDictionary;
            const std::string place = isEntry ? fmt::format("in {}, whose {}", TitleOf(*lost.other),
                                                            isOne ? "entry names it" : "entries name them")
                                              : fmt::format("as the extension {} of {}, which names {}",
                                                            isOne ? "dictionary" : "dictionaries", TitleOf(*lost.other),
                                                            isOne ? "it" : "them");
            warnings_.Add(
                isOne ? fmt::format("{}: its owner {} is no object of the file; it is kept {}", objects, owner, place)
                      : fmt::format("{}: their owner {} is no object of the file; they are kept {}", objects, owner,
                                    place));
        }
        lostObjects_.clear();
        lostObjectIndex_.clear();
    }

    /// The writer marks a dictionary's ownership of its entries hard, and gives them as hard ones, where its owner is
    /// no dictionary, and soft elsewhere. A soft mark where the owner is no dictionary is lost, and so is a hard one
    /// where the owner is a dictionary and the entries hold a hard id; a hard mark over soft ids, as ezdxf gives its
    /// own data, loses no entry's id. Hard ids under a soft mark, or none, where the owner is a dictionary are lost
    /// too.
    void CheckOwnership(const Pending& dictionary) {
        const auto own = std::ranges::find(dictionary.groups, dxf::kSubclass, &DxfGroup::code);
        const std::span<const DxfGroup> groups(own, dictionary.groups.end());
        const auto mark = std::ranges::find(groups, dxf::kHardOwnership, &DxfGroup::code);
        // Any other mark than 0 and 1 is a group that the dictionary does not read.
        const std::int64_t value = mark == groups.end() ? 0 : mark->Integer().value_or(-1);
        if ((value != 0 && value != 1) || !dictionary.object->ownerId().isValid()) return;
        const bool isHard = value == 1;
        const AcRxClass* owner = dictionary.object->ownerId().objectClass();
        const bool isOwnedByDictionary = owner->isDerivedFrom(AcDbDictionary::desc());
        const auto hardIds = std::ranges::count(groups, dxf::kHardOwner, &DxfGroup::code);
        if (isOwnedByDictionary && !isHard && hardIds != 0) [[unlikely]] {
            // The entries keep their ids and objects: only the hard ownership is lost.
            const auto first = std::ranges::find(groups, dxf::kHardOwner, &DxfGroup::code);
            const bool isNamed = first != groups.begin() && first[-1].code == dxf::kEntryName;
            const std::string entries = hardIds != 1 ? fmt::format("{} entries, from", hardIds)
                                        : isNamed ? fmt::format("the entry \"{}\",", Excerpt(ToUtf8(first[-1].Text())))
                                                  : std::string("an entry,");
            return warnings_.Add(fmt::format(
                "{}: its hard ownership of {} {}, is not kept: owned by a dictionary, it owns its entries softly",
                TitleOf(dictionary), entries, GroupAt(*first)));
        }
        const bool isLost = isOwnedByDictionary ? isHard && hardIds != 0 : !isHard && mark != groups.end();
        if (!isLost) [[likely]]
            return;
        warnings_.Add(fmt::format("{}: its {} ownership of its entries, {}, is not kept: owned by {}, it owns them {}",
                                  TitleOf(dictionary), isHard ? "hard" : "soft", GroupAt(*mark),
                                  isOwnedByDictionary ? "a dictionary" : "an object", isHard ? "softly" : "hard"));
    }

    /// An entry whose id the file lost, or whose id is to no object of the file, names the one object that its
    /// dictionary owns and no entry names, where there is one of each; any other such entry is dropped, and so are the
    /// objects that no entry names, which cannot be told to be its. An object that an id without a name names, or the
    /// second id of a name given twice, is not kept either. What is not kept is named, and what it owns is not kept:
    /// the name that its reader would look it up by is lost, and it would make another, and a save would write an
    /// object that its owner does not name. So is an object of a module's class, or a dictionary of them, that the
    /// root owns and no entry names, as where its entry was deleted whole. Any other object that a dictionary owns and
    /// no entry names came so, and is kept as it came. Answers the objects not kept.
    std::unordered_set<const Pending*> MendEntries() {
        std::vector<Pending*> dictionaries;  ///< In the file's order.
        std::unordered_map<AcDbHandle, Pending*> dictionaryOf;
        std::unordered_map<AcDbHandle, Pending*> pendingOf;  ///< Each object, by its handle.
        for (Pending& object : objects_) pendingOf.emplace(object.handle, &object);
        // An id to an object that another owns, such as a layer, is damaged: the entry has lost its object, as where
        // its id is to none, and the object is left to its owner. An object whose owner is no object of the file is
        // kept where it is named.
        const auto isOthers = [&](const Pending& dictionary, AcDbObjectId id) {
            const auto object = pendingOf.find(id.handle());
            if (object == pendingOf.end()) return true;
            const AcDbHandle owner = object->second->owner;
            return owner != dictionary.handle && owner != 0 && !database_.idOfHandle(owner).isNull();
        };
        // Whether the entry's name is its object's type in the file, as a module names the one object of its class.
        const auto isNamedByType = [&](const AcDbDictionary::Entry& entry) {
            const Pending& object = *pendingOf.at(entry.id.handle());
            return IsSameName(entry.name, FromUtf8(object.type));
        };
        // The ids that an entry names, but those of objects that another owns.
        std::unordered_set<std::int64_t> named;
        const auto note = [&](Pending& pending) {
            const auto* dictionary = AcDbDictionary::cast(pending.object);
            if (!dictionary) return;
            dictionaries.push_back(&pending);
            if (pending.handle != 0) dictionaryOf.emplace(pending.handle, &pending);
            for (const AcDbDictionary::Entry& entry : dictionary->entries()) {
                if (!isOthers(pending, entry.id) || IsClaimedByEntry(pending, pendingOf, entry.id))
                    named.insert(entry.id.asOldId());
            }
        };
        if (root_.object) note(root_);
        std::ranges::for_each(objects_, note);
        std::unordered_map<const Pending*, std::vector<const Pending*>> unnamed;  ///< By their owner.
        for (const Pending& object : objects_) {
            const auto owner = object.owner != 0 ? dictionaryOf.find(object.owner) : dictionaryOf.end();
            if (owner != dictionaryOf.end() && !named.contains(object.object->objectId().asOldId())) [[unlikely]]
                unnamed[owner->second].push_back(&object);
        }
        std::unordered_set<const Pending*> dropped;
        for (Pending* owner : dictionaries) {
            auto& dictionary = static_cast<AcDbDictionary&>(*owner->object);
            std::vector<std::wstring> lost = dictionary.namesWithoutIds();
            const auto found = unnamed.find(owner);
            // The entries whose ids are to objects that are not theirs: another's, or one that an entry before them
            // holds, which keeps it. They have lost their objects, as where their ids are to none. The test is made
            // of every dictionary's entries, by the ids that the dictionary keeps, a later id of a name given again
            // among them.
            GiveBackSwappedIds(*owner, pendingOf);
            std::vector<AcDbDictionary::Entry> live = dictionary.entries();
            std::vector<std::pair<const AcDbDictionary::Entry*, const AcDbDictionary::Entry*>> notTheirs;
            std::unordered_map<std::int64_t, const AcDbDictionary::Entry*> holderOf;
            // Whether the entry's name is the type of an object that the dictionary owns and no entry names, and not
            // its own object's: that object is the entry's, and the id that it holds is another's.
            const auto isNamedForUnnamed = [&](const AcDbDictionary::Entry& entry) {
                return found != unnamed.end() && !isNamedByType(entry) &&
                       std::ranges::any_of(found->second, [&](const Pending* object) {
                           return IsSameName(entry.name, FromUtf8(object->type));
                       });
            };
            // The first entry that holds an id keeps it, unless a later one is named by the object's type, which
            // tells that the object is that entry's, or the first is named by the type of an object that no entry
            // names, which tells that it is the one that lost its own.
            ByName<bool> keptForUnnamed;  ///< The names of the first entries that lose their ids so.
            for (const AcDbDictionary::Entry& entry : live) {
                if (isOthers(*owner, entry.id)) continue;
                const auto [holder, isFirst] = holderOf.emplace(entry.id.asOldId(), &entry);
                if (isFirst) [[likely]]
                    continue;
                if (isNamedByType(entry) && !isNamedByType(*holder->second)) {
                    holder->second = &entry;
                } else if (isNamedForUnnamed(*holder->second) && !isNamedForUnnamed(entry)) {
                    keptForUnnamed.emplace(holder->second->name, true);
                    holder->second = &entry;
                }
            }
            for (const AcDbDictionary::Entry& entry : live) {
                if (isOthers(*owner, entry.id)) {
                    notTheirs.emplace_back(&entry, nullptr);
                } else if (const auto* holder = holderOf.at(entry.id.asOldId()); holder != &entry) {
                    notTheirs.emplace_back(&entry, holder);
                }
            }
            if (lost.empty() && found == unnamed.end() && notTheirs.empty()) [[likely]]
                continue;
            std::vector<const Pending*> objects;
            const FileEntries entries = EntriesOf(*owner);
            ByName<AcDbObjectId> idOf;  ///< Of each name, as the dictionary answers it.
            for (const AcDbDictionary::Entry& entry : live) idOf.emplace(entry.name, entry.id);
            // A module's object left out where its module looks it up by its name, as at the root: the module makes
            // another, and where the object holds values, with a new one's.
            // It does not where an entry that the dictionary keeps holds another of its type, nor where a name given
            // again holds another in place of a dictionary, which its module looks it up by.
            const auto madeAgain = [&](const Pending& object, bool isGivenAgain = false) -> std::string_view {
                if ((owner != &root_ && !HoldsOnlyModules(dictionary)) || object.handle == ExtensionOf(*owner) ||
                    !IsModulesOwn(*object.object) || (isGivenAgain && AcDbDictionary::cast(&*object.object))) {
                    return "";
                }
                const bool isAnotherKept = std::ranges::any_of(live, [&](const AcDbDictionary::Entry& entry) {
                    const auto held = entry.id.isNull() ? pendingOf.end() : pendingOf.find(entry.id.handle());
                    return held != pendingOf.end() && held->second != &object && idOf.contains(entry.name) &&
                           held->second->type == object.type;
                });
                if (isAnotherKept) return "";
                return IsMadeAgain(object)
                           ? "; its module makes another"
                           : "; its module makes another, with a new one's values in place of those that it held";
            };
            const auto leaveOut = [&](const Pending& object) {
                dropped.insert(&object);
                warnings_.Add(fmt::format("{}: no entry of its owner {} names it, and it is not kept{}",
                                          TitleOf(object), TitleOf(*owner), madeAgain(object)));
            };
            std::vector<const DxfGroup*> othersIds;
            ByName<const DxfGroup*> holders;  ///< Of the names whose id an entry before them keeps.
            std::vector<AcDbDictionary::Entry> others;
            for (const auto& [entry, holder] : notTheirs) {
                others.push_back({entry->name, AcDbObjectId()});
                idOf.erase(entry->name);
                othersIds.push_back(PlaceOf(entries, *entry));
                if (holder) holders.emplace(entry->name, PlaceOf(entries, *holder));
            }
            // An entry that holds the object whose type is the name of an entry that has lost its id, where no object
            // of that type is left that no entry names, holds that entry's object, as a module names the one object of
            // its class: it has lost its own, and the object is the other's.
            ByName<std::pair<const Pending*, std::wstring>> takenByType;  ///< The object, and whose it is.
            // So has an entry whose name is the type of an object that the dictionary owns and no entry names, and
            // not of its own object's.
            ByName<std::pair<const Pending*, const Pending*>> ofOtherType;  ///< Its object, and the one of its type.
            if (!lost.empty() || !notTheirs.empty() || found != unnamed.end()) [[unlikely]] {
                ByName<bool> lostNames;
                for (const std::wstring& name : lost) lostNames.emplace(name, true);
                for (const auto& [entry, holder] : notTheirs) lostNames.emplace(entry->name, true);
                const auto unnamedOfType = [&](const std::wstring& type) -> const Pending* {
                    if (found == unnamed.end()) return nullptr;
                    const auto object = std::ranges::find_if(
                        found->second, [&](const Pending* each) { return IsSameName(type, FromUtf8(each->type)); });
                    return object == found->second.end() ? nullptr : *object;
                };
                for (const AcDbDictionary::Entry& entry : live) {
                    if (!idOf.contains(entry.name)) continue;
                    const auto held = pendingOf.find(entry.id.handle());
                    if (held == pendingOf.end() || held->second->owner != owner->handle) continue;
                    const std::wstring type = FromUtf8(held->second->type);
                    if (IsSameName(type, entry.name)) continue;
                    if (const Pending* ofName = unnamedOfType(entry.name)) [[unlikely]] {
                        ofOtherType.emplace(entry.name, std::pair(held->second, ofName));
                        others.push_back({entry.name, AcDbObjectId()});
                        idOf.erase(entry.name);
                        othersIds.push_back(PlaceOf(entries, entry));
                        continue;
                    }
                    const auto whose = lostNames.find(type);
                    if (whose == lostNames.end() || unnamedOfType(type)) continue;
                    takenByType.emplace(entry.name, std::pair(held->second, whose->first));
                    others.push_back({entry.name, AcDbObjectId()});
                    idOf.erase(entry.name);
                    othersIds.push_back(PlaceOf(entries, entry));
                }
            }
            dictionary.restoreOtherIds(others);
            if (!othersIds.empty()) lost = dictionary.namesWithoutIds();
            // The first ids of names given again whose later id is kept, by their handles.
            std::unordered_map<AcDbHandle, const std::pair<const std::wstring, std::pair<const DxfGroup*, AcDbHandle>>*>
                firstsLost;
            if (found != unnamed.end() && !entries.givenAgain.empty()) {
                for (const auto& each : entries.withObject) {
                    const auto kept = idOf.find(each.first);
                    if (kept != idOf.end() && kept->second.handle() != each.second.second)
                        firstsLost.emplace(each.second.second, &each);
                }
            }
            if (found != unnamed.end()) {
                for (const Pending* object : found->second) {
                    if (const auto again = entries.givenAgain.find(object->handle); again != entries.givenAgain.end()) {
                        dropped.insert(object);
                        warnings_.Add(fmt::format(
                            "{}: it is named only by the entry \"{}\" given again at line {}, and is not kept: the "
                            "name holds its first id{}",
                            TitleOf(*object), Excerpt(ToUtf8(again->second[-1].Text())),
                            lines_.LineOf(again->second->value()) - 1, madeAgain(*object, true)));
                        continue;
                    }
                    // The first id of a name given again whose later id is kept, as its object's type tells.
                    if (const auto first = firstsLost.find(object->handle); first != firstsLost.end()) {
                        dropped.insert(object);
                        warnings_.Add(fmt::format(
                            "{}: it is named only by the entry \"{}\" at line {}, which is given again, and is not "
                            "kept: the name holds its last id{}",
                            TitleOf(*object), Excerpt(ToUtf8(first->second->first)),
                            lines_.LineOf(first->second->second.first->value()) - 1, madeAgain(*object, true)));
                        continue;
                    }
                    if (!entries.withoutNames.contains(object->handle)) {
                        objects.push_back(object);
                        continue;
                    }
                    dropped.insert(object);
                    warnings_.Add(
                        fmt::format("{}: the id that names it in its owner {} has lost its name, and it is "
                                    "not kept{}",
                                    TitleOf(*object), TitleOf(*owner), madeAgain(*object)));
                }
            }
            for (const auto& [name, taken] : takenByType) objects.push_back(taken.first);
            for (const auto& [name, held] : ofOtherType) objects.push_back(held.first);
            // Each name that lost its id at its own place in the file, and whether an entry with an id has it too:
            // then the name loses nothing, and the object that no entry names is none of its. The places of a name
            // are taken in the file's order.
            ByName<std::vector<const DxfGroup*>> places;
            for (auto place = entries.lostIds.rbegin(); place != entries.lostIds.rend(); ++place)
                places[(*place)->Text()].push_back(*place);
            for (const DxfGroup* place : othersIds) {
                std::vector<const DxfGroup*>& each = places[place->Text()];
                each.insert(each.begin(), place);
            }
            // Each lost name's place in `lost`, so that the dictionary is given every id in one walk.
            std::vector<std::tuple<const std::wstring*, const DxfGroup*, std::size_t>> missing;
            std::vector<std::pair<const std::wstring*, const DxfGroup*>> taken;
            for (std::size_t at = 0; at < lost.size(); ++at) {
                const std::wstring& name = lost[at];
                const DxfGroup* place = nullptr;
                if (const auto each = places.find(name); each != places.end() && !each->second.empty()) {
                    place = each->second.back();
                    each->second.pop_back();
                }
                if (IsMadeEntry(*owner, place, found == unnamed.end())) {
                    continue;  // It is given no id, and dropped.
                }
                if (idOf.contains(name)) {
                    taken.emplace_back(&name, place);
                } else {
                    missing.emplace_back(&name, place, at);
                }
            }
            const auto lostId = [&](const std::wstring& name, const DxfGroup* place) {
                if (const auto taken = takenByType.find(name); taken != takenByType.end() && place) [[unlikely]] {
                    return fmt::format(
                        "the entry \"{}\" at line {} has an id to {}, {}, whose type is the name of the entry \"{}\"",
                        Excerpt(ToUtf8(name)), lines_.LineOf(place->value()) - 1, TitleOf(*taken->second.first),
                        GroupAt(place[1]), Excerpt(ToUtf8(taken->second.second)));
                }
                if (const auto held = ofOtherType.find(name); held != ofOtherType.end() && place) [[unlikely]] {
                    return fmt::format(
                        "the entry \"{}\" at line {} has an id to {}, {}, which is not of its name's type, and {} is",
                        Excerpt(ToUtf8(name)), lines_.LineOf(place->value()) - 1, TitleOf(*held->second.first),
                        GroupAt(place[1]), TitleOf(*held->second.second));
                }
                const auto holder = holders.find(name);
                return LostId(*owner, name, place, holder == holders.end() ? nullptr : holder->second,
                              keptForUnnamed.contains(name));
            };
            for (const auto& [name, place] : taken) {
                warnings_.Add(fmt::format("{}: {}, and is not kept: the name holds the id of {}", TitleOf(*owner),
                                          lostId(*name, place), EntryWithId(entries, *name)));
            }
            // Each entry that lost its id is given the one object that the dictionary owns and no entry names whose
            // type is its name, as a module names the one object of its class; then, where one entry and one object
            // are left, the one that is left.
            std::vector<const Pending*> givenTo(missing.size());
            std::vector<bool> isByType(missing.size());
            // A name that lost its id more than once is given one object, at its first place.
            std::vector<const Pending*> left = objects;
            ByName<bool> givenNames;
            const auto nameOf = [&](std::size_t each) -> const std::wstring& { return *std::get<0>(missing[each]); };
            const bool isOneOfEach = missing.size() == 1 && objects.size() == 1;
            for (std::size_t each = 0; each < missing.size() && !left.empty() && !isOneOfEach; ++each) {
                const auto isOfName = [&](const Pending* object) {
                    return IsSameName(nameOf(each), FromUtf8(object->type));
                };
                const auto object = std::ranges::find_if(left, isOfName);
                if (givenNames.contains(nameOf(each)) || object == left.end() ||
                    std::find_if(object + 1, left.end(), isOfName) != left.end())
                    continue;
                givenTo[each] = *object;
                isByType[each] = true;
                givenNames.emplace(nameOf(each), true);
                left.erase(object);
            }
            std::vector<std::size_t> notGiven;
            for (std::size_t each = 0; each < missing.size(); ++each) {
                if (!givenNames.contains(nameOf(each))) notGiven.push_back(each);
            }
            if (left.size() == 1 && !notGiven.empty() && std::ranges::all_of(notGiven, [&](std::size_t each) {
                    return IsSameName(nameOf(each), nameOf(notGiven.front()));
                })) {
                givenTo[notGiven.front()] = left.front();
                givenNames.emplace(nameOf(notGiven.front()), true);
                notGiven.clear();
                left.clear();
            }
            const bool isMended = notGiven.empty();
            std::vector<AcDbObjectId> given(lost.size());
            for (std::size_t each = 0; each < missing.size(); ++each) {
                if (givenTo[each]) given[std::get<2>(missing[each])] = givenTo[each]->object->objectId();
            }
            dictionary.restoreLostIds(given);
            for (std::size_t each = 0; each < missing.size(); ++each) {
                const auto& [name, place, at] = missing[each];
                const std::string how = lostId(*name, place);
                warnings_.Add(!givenTo[each] ? fmt::format("{}: {}, and is not kept", TitleOf(*owner), how)
                              : isByType[each]
                                  ? fmt::format("{}: {}; it is given {}, the one object of its name's type that the "
                                                "dictionary owns and no entry names",
                                                TitleOf(*owner), how, TitleOf(*givenTo[each]))
                                  : fmt::format("{}: {}; it is given {}, the one object that the dictionary owns "
                                                "and no entry names",
                                                TitleOf(*owner), how, TitleOf(*givenTo[each])));
            }
            objects = std::move(left);
            if (!isMended) {
                std::ranges::for_each(objects, [&](const Pending* each) { leaveOut(*each); });
            } else if (owner == &root_ || HoldsOnlyModules(dictionary)) {
                // At the root, or in a dictionary that holds only a module's objects, such as the one that holds the
                // joints' record, an object of a module's class, or a dictionary of them, that no entry names has
                // lost the name that its module looks it up by: the module makes another, and a save would write
                // both. The root's own extension dictionary is named by it, whatever it holds.
                const AcDbHandle extension = ExtensionOf(*owner);
                std::vector<const Pending*> modules;
                std::ranges::copy_if(objects, std::back_inserter(modules), [&](const Pending* each) {
                    return each->handle != extension && IsModulesOwn(*each->object);
                });
                dropped.insert(modules.begin(), modules.end());
                if (!modules.empty()) NameModulesUnnamed(*owner, modules);
            }
        }
        // A record kept as it came that is left out is not written back.
        for (const Pending* each : dropped) {
            if (acdbProxyData(each->object)) [[unlikely]]
                warnings_.Withdraw(TitleOf(*each) + ": ", "; it is kept as it came and written back so");
        }
        return dropped;
    }

    /// Two entries that hold each other's ids, as the file tells where the one's name is the type of the other's
    /// object, which the dictionary owns, and not of its own, as a module names the one object of its class, and the
    /// other's name is the type of no other object that the dictionary's entries hold: each is given the other's id,
    /// and both are named.
    void GiveBackSwappedIds(const Pending& owner, const std::unordered_map<AcDbHandle, Pending*>& pendingOf) {
        auto& dictionary = static_cast<AcDbDictionary&>(*owner.object);
        const std::vector<AcDbDictionary::Entry> entries = dictionary.entries();
        constexpr std::size_t kMany = std::numeric_limits<std::size_t>::max();
        const auto objectOf = [&](const AcDbDictionary::Entry& entry) -> const Pending* {
            const auto found = entry.id.isNull() ? pendingOf.end() : pendingOf.find(entry.id.handle());
            return found != pendingOf.end() && found->second->owner == owner.handle ? found->second : nullptr;
        };
        ByName<std::size_t> holderOfType;  ///< The entry that holds the one object of each type, else `kMany`.
        for (std::size_t at = 0; at < entries.size(); ++at) {
            if (const Pending* object = objectOf(entries[at])) {
                const auto [holder, isNew] = holderOfType.emplace(FromUtf8(object->type), at);
                if (!isNew) holder->second = kMany;
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> swapped;  ///< The entry named by the type, and the other.
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const auto other = holderOfType.find(entries[at].name);
            if (other == holderOfType.end() || other->second == kMany || other->second == at || !objectOf(entries[at]))
                continue;
            // Where the other's name is the type of this one's object too, the pair is taken once.
            const auto back = holderOfType.find(entries[other->second].name);
            if (back != holderOfType.end() && (back->second != at || other->second < at)) continue;
            swapped.emplace_back(at, other->second);
        }
        if (swapped.empty()) [[likely]]
            return;
        const FileEntries places = EntriesOf(owner);
        std::vector<AcDbDictionary::Entry> given;
        for (const auto& [typed, other] : swapped) {
            const AcDbDictionary::Entry& first = entries[std::min(typed, other)];
            const AcDbDictionary::Entry& later = entries[std::max(typed, other)];
            const auto at = [&](const AcDbDictionary::Entry& entry) {
                const DxfGroup* place = PlaceOf(places, entry);
                return place ? fmt::format(" at line {}", lines_.LineOf(place->value()) - 1) : std::string();
            };
            const auto id = [&](const AcDbDictionary::Entry& entry) {
                const DxfGroup* place = PlaceOf(places, entry);
                return place ? GroupAt(place[1]) : fmt::format("\"{}\"", HandleText(entry.id.handle()));
            };
            warnings_.Add(fmt::format(
                "{}: the entries \"{}\"{} and \"{}\"{} hold each other's ids, {} and {}: \"{}\" is the type of {}, and "
                "not of {}; each is given the other's id",
                TitleOf(owner), Excerpt(ToUtf8(first.name)), at(first), Excerpt(ToUtf8(later.name)), at(later),
                id(first), id(later), Excerpt(ToUtf8(entries[typed].name)), TitleOf(*objectOf(entries[other])),
                TitleOf(*objectOf(entries[typed]))));
            given.push_back({entries[typed].name, entries[other].id});
            given.push_back({entries[other].name, entries[typed].id});
        }
        dictionary.restoreOtherIds(given);
    }

    /// Whether the object that the dictionary's entry names, which another owns, is the entry's: its owner is no
    /// dictionary, and does not name it as its extension dictionary, so that its owner group is damaged. It is given
    /// the dictionary as its owner, and the owner group is named.
    bool IsClaimedByEntry(const Pending& dictionary, const std::unordered_map<AcDbHandle, Pending*>& pendingOf,
                          AcDbObjectId id) {
        const auto found = pendingOf.find(id.handle());
        if (found == pendingOf.end() || dictionary.handle == 0) return false;
        Pending& object = *found->second;
        const AcDbObject* owner = acdbPeekObject(database_.idOfHandle(object.owner));
        if (!owner) return false;
        // A dictionary that has no entry for it, and none that lost its id, which it might be, is as damaged an owner
        // group as a layer is.
        const auto* ownerDictionary = AcDbDictionary::cast(owner);
        // Where the dictionary whose entry names it owns an object that no entry names, the entry's id may be the one
        // that is damaged instead, and the mend of its entries gives it that object.
        if (ownerDictionary && OwnsUnnamed(dictionary, pendingOf)) return false;
        if (ownerDictionary) {
            const auto owned = object.owner == root_.handle ? &root_ : nullptr;
            const auto other = owned ? pendingOf.end() : pendingOf.find(object.owner);
            const Pending* ownerPending = owned ? owned : other != pendingOf.end() ? other->second : nullptr;
            const std::vector<AcDbDictionary::Entry> entries = ownerDictionary->entries();
            if (!ownerPending || ExtensionOf(*ownerPending) == object.handle ||
                std::ranges::any_of(
                    entries, [&](const AcDbDictionary::Entry& entry) { return entry.id.isNull() || entry.id == id; })) {
                return false;
            }
        } else if (const Pending* extended = ExtendedBy(object); extended && extended->handle == object.owner) {
            return false;
        }
        warnings_.Add(fmt::format(
            "{}: its owner {} is {}, and does not name it as its extension dictionary; it is "
            "kept in {}, whose entry names it",
            TitleOf(object), OwnerAt(object.groups, object.owner),
            ownerDictionary ? "a dictionary that has no entry for it" : "no dictionary", TitleOf(dictionary)));
        MoveOwned(object, dictionary.handle);
        return true;
    }

    /// Gives the object its new owner, and moves it between the lists of what each owns where those are made: the
    /// old owner's answer to `OwnsUnnamed` is asked afresh.
    void MoveOwned(Pending& object, AcDbHandle owner) {
        if (!ownedBy_.empty()) {
            if (const auto old = ownedBy_.find(object.owner); old != ownedBy_.end())
                std::erase(old->second, object.handle);
            ownedBy_[owner].push_back(object.handle);
            ownsUnnamed_.erase(object.owner);
        }
        object.owner = owner;
    }

    /// Whether the dictionary owns an object that none of its entries names, but its own extension dictionary;
    /// answered once for each, until an object that it owned is given another owner.
    bool OwnsUnnamed(const Pending& dictionary, const std::unordered_map<AcDbHandle, Pending*>& pendingOf) {
        if (ownedBy_.empty()) {
            for (const Pending& object : objects_) ownedBy_[object.owner].push_back(object.handle);
        }
        const auto [known, isNew] = ownsUnnamed_.try_emplace(dictionary.handle, false);
        if (!isNew) return known->second;
        std::unordered_set<AcDbHandle> named{ExtensionOf(dictionary)};  ///< Its own extension dictionary is none.
        for (const AcDbDictionary::Entry& entry : static_cast<const AcDbDictionary&>(*dictionary.object).entries())
            named.insert(entry.id.handle());
        const auto owned = ownedBy_.find(dictionary.handle);
        known->second = owned != ownedBy_.end() && std::ranges::any_of(owned->second, [&](AcDbHandle handle) {
                            return !named.contains(handle) && pendingOf.contains(handle);
                        });
        return known->second;
    }

    /// Whether the object is of a class that a module registered, or a dictionary that holds only such objects: one
    /// that holds others too is no module's.
    static bool IsModulesOwn(const AcDbObject& object) {
        if (IsOfModulesClass(&object)) return true;
        const auto* dictionary = AcDbDictionary::cast(&object);
        return dictionary && !dictionary->entries().empty() && HoldsOnlyModules(*dictionary);
    }
    /// A record kept as it came, a level of it being damaged or newer, is of a module's class where a module has
    /// registered its type: that module looks it up and makes another, as for the object that the class reads.
    static bool IsOfModulesClass(const AcDbObject* object) {
        if (!object) return false;
        if (const AcDbProxyData* kept = acdbProxyData(object)) [[unlikely]] {
            const AcRxClass* type = kept->dxfName.empty() ? nullptr : acrxFindClassByDxfName(kept->dxfName);
            return type && *type->appName() != L'\0';
        }
        return *object->isA()->appName() != L'\0';
    }
    /// Whether every entry of the dictionary, of which it may have none, names an object of a module's class.
    static bool HoldsOnlyModules(const AcDbDictionary& dictionary) {
        return std::ranges::all_of(dictionary.entries(), [&](const AcDbDictionary::Entry& entry) {
            return IsOfModulesClass(acdbPeekObject(entry.id));
        });
    }

    /// The handle of the extension dictionary that a record names in its head (group 360 of its `{ACAD_XDICTIONARY`),
    /// or 0.
    static AcDbHandle ExtensionOf(const Pending& pending) {
        for (auto group = pending.groups.begin(); group != pending.groups.end() && group->code != dxf::kSubclass;
             ++group) {
            if (group->code != dxf::kBracket || HeadBrackets::Opening(group->Word()) != "{ACAD_XDICTIONARY") continue;
            return group + 1 != pending.groups.end() && group[1].code == dxf::kHardOwner ? group[1].Handle().value_or(0)
                                                                                         : AcDbHandle(0);
        }
        return 0;
    }

    /// Whether the module's object that is left out is made again from what the drawing holds: a dictionary, whose
    /// objects are, or a record whose data in DXF are only its version.
    static bool IsMadeAgain(const Pending& object) {
        if (AcDbDictionary::cast(&*object.object)) return true;
        const auto marker =
            std::ranges::find(object.groups.rbegin(), object.groups.rend(), dxf::kSubclass, &DxfGroup::code);
        return std::count_if(object.groups.rbegin(), marker,
                             [](const DxfGroup& group) { return group.code < dxf::kApplication; }) <= 1;
    }

    /// The module's objects that the root owns and no entry names, left out: one word, with the first of them.
    void NameModulesUnnamed(const Pending& root, std::span<const Pending* const> objects) {
        constexpr std::size_t kNamed = 3;
        std::string titles;
        for (std::size_t at = 0; at < std::min(objects.size(), kNamed); ++at) {
            const bool isLast = at + 1 == std::min(objects.size(), kNamed);
            titles += (at == 0 ? "" : isLast && objects.size() <= kNamed ? " and " : ", ") + TitleOf(*objects[at]);
        }
        // An object that is no dictionary holds values of its own, such as a drawing's settings, which the one that
        // its module makes in its place has not: a dictionary's objects, the joints' record, are made again from
        // what the drawing holds, and so is that record, whose data in DXF are only its version.
        const auto isMadeAgain = [](const Pending* each) { return IsMadeAgain(*each); };
        const bool holdsValues = std::ranges::none_of(objects, isMadeAgain);
        if (objects.size() == 1) {
            return warnings_.Add(fmt::format(
                "{}: {}, which it owns and no entry names, is not kept: its module looks it "
                "up by a name that is lost, and makes another{}",
                TitleOf(root), titles, holdsValues ? ", with a new one's values in place of those that it held" : ""));
        }
        // Where only some of them hold values, those are named with the values' loss.
        std::vector<const Pending*> withValues;
        if (!holdsValues) std::ranges::remove_copy_if(objects, std::back_inserter(withValues), isMadeAgain);
        std::string valuesOf;
        for (std::size_t at = 0; at < withValues.size(); ++at) {
            const bool isLast = at + 1 == withValues.size();
            valuesOf += (at == 0 ? "" : isLast ? " and " : ", ") + TitleOf(*withValues[at]);
        }
        const std::string values =
            holdsValues              ? ", with new ones' values in place of those that they held"
            : withValues.empty()     ? ""
            : withValues.size() == 1 ? fmt::format(", with a new one's values in place of those that {} held", valuesOf)
                                     : fmt::format(", with new ones' values in place of those that {} held", valuesOf);
        warnings_.Add(
            fmt::format("{}: {} objects that it owns and no entry names, {}{}, are not kept: their module "
                        "looks them up by names that are lost, and makes others{}",
                        TitleOf(root), objects.size(), objects.size() > kNamed ? "the first " : "", titles, values));
    }

    /// A damaged dictionary's entries, in one walk. Where a name's first id is to no object, the entry has lost its id,
    /// and the object of a later one may be found to be its.
    FileEntries EntriesOf(const Pending& dictionary) const {
        FileEntries entries;
        ByName<bool> withIds;  ///< The names whose first id is not null.
        const auto own = std::ranges::find(dictionary.groups, dxf::kSubclass, &DxfGroup::code);
        for (auto group = own; group != dictionary.groups.end(); ++group) {
            if (IsEntryId(*group)) {
                if (group[-1].code != dxf::kEntryName || group[-1].Text().empty())
                    entries.withoutNames.insert(group->Handle().value_or(0));
                continue;
            }
            // An empty name is none: a dictionary's entries have names.
            if (group->code != dxf::kEntryName || group->Text().empty()) continue;
            const auto id = group + 1;
            const bool isId = id != dictionary.groups.end() && IsEntryId(*id);
            const AcDbHandle handle = isId ? id->Handle().value_or(0) : 0;
            const bool isToObject = !database_.idOfHandle(handle).isNull();
            const std::wstring name = group->Text();
            if (isId) {
                if (isToObject) entries.namesOf[handle].push_back(std::to_address(group));
                if (const auto first = entries.withObject.find(name); first != entries.withObject.end()) {
                    if (first->second.second != handle) entries.givenAgain.emplace(handle, std::to_address(id));
                } else if (isToObject) {
                    entries.withObject.emplace(name, std::pair(std::to_address(group), handle));
                }
            }
            const bool isFirstId = handle != 0 && withIds.emplace(name, true).second;
            if (handle == 0 || (isFirstId && !isToObject)) entries.lostIds.push_back(std::to_address(group));
        }
        return entries;
    }

    /// How the entry of the name, at its place where that is known, lost its id: the id is missing or null, or is to
    /// no object of the file, or to one that another owns, or it is the one that the entry at `holder` holds too, which
    /// keeps it: one before it, or one after it whose name is the object's type, or where the first's name is the type
    /// of an object that the dictionary owns and no entry names (`isForUnnamed`).
    std::string LostId(const Pending& dictionary, const std::wstring& name, const DxfGroup* place,
                       const DxfGroup* holder = nullptr, bool isForUnnamed = false) const {
        const std::string entry = fmt::format("the entry \"{}\"", Excerpt(ToUtf8(name)));
        if (!place) return entry + " has lost its id";
        const std::string at = fmt::format("{} at line {}", entry, lines_.LineOf(place->value()) - 1);
        const DxfGroup* const id = place + 1;
        const bool isId = id != std::to_address(dictionary.groups.end()) && IsEntryId(*id);
        if (!isId || id->Handle().value_or(0) == 0) return at + " has lost its id";
        // One of the two entries has lost its own id. The file cannot tell which, but where the later one's name is
        // the object's type, which the first's is not, or the first's is the type of an object that no entry names:
        // the first keeps the object, else the later.
        if (holder) {
            const bool isLaterKept = holder > place;
            const DxfGroup* const first = isLaterKept ? place : holder;
            const DxfGroup* const later = isLaterKept ? holder : place;
            return fmt::format(
                "the entries \"{}\" at line {} and \"{}\" at line {} hold one id, {}, and one of them has "
                "lost its id; {}",
                Excerpt(ToUtf8(first->Text())), lines_.LineOf(first->value()) - 1, Excerpt(ToUtf8(later->Text())),
                lines_.LineOf(later->value()) - 1, GroupAt(*id),
                isForUnnamed  ? "the later keeps the object, and the first, whose name is the type of an object that "
                                "the dictionary owns and no entry names, is taken as the one that lost it"
                : isLaterKept ? "the later, whose name is its object's type, keeps the object, the first "
                                "is taken as the one that lost it"
                              : "the first keeps the object, the later is taken as the one that lost it");
        }
        if (!database_.idOfHandle(*id->Handle()).isNull())
            return fmt::format("{} has an id to an object that another owns, {}", at, GroupAt(*id));
        if (IsScaffolding(*id->Handle())) {
            return fmt::format("{} has an id to a record that the host's writer makes for the format alone, {}", at,
                               GroupAt(*id));
        }
        return fmt::format("{} has an id to no object of the file, {}", at, GroupAt(*id));
    }

    /// Whether the entry at `place` names one of the records that the host's writer makes for the format alone, which
    /// the reader leaves out and the writer makes again: that loses nothing under the name that the writer gives the
    /// record, nor where the dictionary owns no object that no entry names, which the entry might have lost.
    bool IsMadeEntry(const Pending& dictionary, const DxfGroup* place, bool isNothingUnnamed) const {
        if (!place || place + 1 == std::to_address(dictionary.groups.end()) || !IsEntryId(place[1])) return false;
        const auto made = madeTypes_.find(place[1].Handle().value_or(0));
        if (made == madeTypes_.end()) return false;
        const auto record = std::ranges::find(dxf::kMadeRecords, made->second, &dxf::MadeRecord::type);
        return isNothingUnnamed ||
               (record != std::end(dxf::kMadeRecords) && IsSameName(place->Text(), FromUtf8(record->entry)));
    }

    /// The name of the entry in the file, which an id of its object follows.
    static const DxfGroup* PlaceOf(const FileEntries& entries, const AcDbDictionary::Entry& entry) {
        const auto names = entries.namesOf.find(entry.id.handle());
        if (names == entries.namesOf.end()) return nullptr;
        const auto place = std::ranges::find_if(
            names->second, [&](const DxfGroup* name) { return IsSameName(name->Text(), entry.name); });
        return place == names->second.end() ? nullptr : *place;
    }

    static bool IsEntryId(const DxfGroup& group) {
        return group.code == dxf::kSoftOwner || group.code == dxf::kHardOwner;
    }

    /// The entry that holds the name's id, and the line of its name.
    std::string EntryWithId(const FileEntries& entries, const std::wstring& name) const {
        const auto entry = entries.withObject.find(name);
        if (entry == entries.withObject.end()) return "another entry";
        return fmt::format("its entry at line {}", lines_.LineOf(entry->second.first->value()) - 1);
    }

    /// Block parts that follow one another outside any block: entities, up to an end of a block where there is one.
    struct OutsideBlocks {
        std::string_view first;  ///< Its type, and its place in the file.
        std::size_t count = 0;   ///< Of the entities.
        bool isEnded = false;
    };

    /// The block's name is lost with its beginning, so its entities have no place.
    [[gnu::noinline]] void NameOutsideBlocks(const OutsideBlocks& run) {
        const std::size_t line = lines_.LineOf(run.first);
        if (run.count == 0) {
            return warnings_.Add(
                fmt::format("ENDBLK at line {} ends no block; it holds nothing that a block keeps", line));
        }
        const bool isOne = run.count == 1;
        const std::string what =
            isOne ? fmt::format("{} at line {} stands", Excerpt(run.first), line)
                  : fmt::format("the {} entities from {} at line {} stand", run.count, Excerpt(run.first), line);
        warnings_.Add(fmt::format("{} outside any block: {} of a block whose beginning is missing, and {} not kept",
                                  what, isOne ? "it is" : "they are", isOne ? "is" : "are"));
    }

    /// Groups where a section or a table begins that are those of its first record, whose type line is missing: named
    /// once the lines of the file can be given.
    struct TypeMissing {
        std::string title;
        const DxfGroup* first;
        const DxfGroup* handle;  ///< Where it is not the first.
    };

    std::string_view file_;
    /// The code page that the file was read in, where `file_` is its text in UTF-8.
    std::string_view readFrom_;
    DxfLines lines_{file_};           ///< Of `file_`, for the warnings that name lines.
    std::string_view place_ = file_;  ///< Where an error is reported.
    Warnings& warnings_;
    std::unordered_map<std::string_view, FileClass> classes_[2];  ///< Objects and entities, by type.
    std::deque<WrappedObject> wrapped_;
    ObjectLoader loader_;
    AcDbDatabase& database_;
    DxfInput input_;

    AcDbHandle handseed_ = 0;
    /// Of each variable of the UCS whose value is kept, its name and its groups 10, 20 and 30.
    std::array<std::array<DxfGroup, 4>, 3> ucsGiven_{};
    std::vector<std::span<const DxfGroup>> headers_;  ///< The groups of each header section, in the file's order.
    bool isHeaderRead_ = false;
    AcDbHandle firstScaffold_ = 0;
    /// What the header says of the file's form: its version ($ACADVER) and code page ($DWGCODEPAGE).
    std::string_view version_;
    std::string_view codePage_;
    std::optional<std::string> inUtf8_;             ///< Where `Read` found the file's text in a code page.
    AcDbHandle madePlotStyle_ = 0;                  ///< The placeholder that the host's writer made, which is left out.
    std::unordered_set<AcDbHandle> keptAmongMade_;  ///< Objects under the writer's handles that are the drawing's.
    std::unordered_map<AcDbHandle, std::string_view> madeTypes_;  ///< Of the objects that the host's writer made.
    bool inBlock_ = false;
    bool hasBlockRecords_ = false;
    std::vector<LostOwner> lostOwners_;  ///< Of the block or the spaces being read, in the file's order.
    std::map<std::pair<AcDbHandle, std::string>, std::size_t> lostOwnerIndex_;  ///< Into `lostOwners_`.
    /// The dictionary that keeps each object that an entry names, where its owner is no object of the file.
    std::unordered_map<AcDbHandle, const Pending*> namedIn_;
    bool isNamedInMade_ = false;  ///< At the first such object.
    std::unordered_map<AcDbHandle, const Pending*>
        pendingOf_;  ///< By handle, made at the first that `NamingOwner` asks.
    std::unordered_map<AcDbHandle, const Pending*> extendedBy_;  ///< What names each extension dictionary so.
    bool isExtendedByMade_ = false;
    std::unordered_map<AcDbHandle, std::vector<AcDbHandle>> ownedBy_;  ///< The objects of each owner, by handle.
    std::unordered_map<AcDbHandle, bool> ownsUnnamed_;                 ///< Of the dictionaries asked about.
    std::vector<LostObjects> lostObjects_;                             ///< In the file's order.
    std::map<std::pair<AcDbHandle, const Pending*>, std::size_t> lostObjectIndex_;  ///< Into `lostObjects_`.
    std::vector<TypeMissing> typesMissing_;
    /// The table being attached: its title, its type, its count and the records that have followed it.
    struct OpenTable {
        std::string title;
        std::string_view type;
        std::int64_t count;
        std::size_t records = 0;
    };
    std::optional<OpenTable> table_;
    std::vector<std::string_view> shortTables_;  ///< Of the tables whose count gives more records than follow.
    std::vector<OutsideBlocks> outside_;
    std::vector<Pending> records_;
    std::vector<const Pending*> namesTaken_;  ///< Table records not kept, since one before each has its name.
    std::unordered_map<AcDbObjectId, const Pending*> placedRecords_;  ///< The table records placed, by their ids.
    std::optional<LayerNames> layerNames_;                            ///< Made at the first layer that lost its name.
    std::vector<Block> blocks_;
    std::vector<AcDbObjectId> definedBlocks_;          ///< The records of the blocks that the file has beginnings of.
    std::vector<std::optional<DxfRecord>> blockEnds_;  ///< Of `blocks_`, where there is one.
    std::vector<Pending> entities_;
    std::unordered_map<const Pending*, std::string> leftOut_;  ///< Block references that make a block hold itself.
    Pending root_;
    std::vector<Pending> objects_;
};

}  // namespace

std::unique_ptr<AcDbDatabase> ReadDxf(std::string_view file, Warnings& warnings) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
    DxfReader reader(file, warnings);
    std::unique_ptr<AcDbDatabase> database = reader.Read();
    // A file of the code-page form, read in its code page, is read again as what it holds.
    if (!database && reader.InUtf8()) return DxfReader(*reader.InUtf8(), warnings, reader.CodePage()).Read();
    return database;
}
