#include "cad/files/dxf_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "cad/database/database.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/head_brackets.h"
#include "cad/database/resbuf.h"
#include "cad/files/dxf_outline.h"
#include "cad/files/problems.h"
#include "system/listed.h"
#include "system/utf8.h"

namespace {

bool IsBinaryChunk(int code) {
    return code >= dxf::kBinaryChunk && code <= dxf::kLastBinaryChunk;
}

bool IsGraphicsSize(int code) {
    return code == AcDbDxfFiler::kProxyGraphicsSizeCode || code == AcDbDxfFiler::kProxyGraphicsSize64Code;
}

/// The marker of an entity's common data.
bool IsCommonMarker(const DxfGroup& group) {
    return group.code == dxf::kSubclass && group.Word() == "AcDbEntity";
}

bool IsOwnHandle(int code) {
    return code == dxf::kHandle || code == dxf::kDimStyleHandle;
}

/// Whether a record's groups, up to the next type line, have no subclass marker: a record of the oldest form has its
/// handle (group 5) once, at its head, so another there is that of an object whose type line is lost.
bool HasNoMarkers(std::span<const DxfGroup> groups) {
    for (const DxfGroup& group : groups) {
        if (group.code == dxf::kType) return true;
        if (group.code == dxf::kSubclass) return false;
    }
    return true;
}

/// The data of a subclass of the platform's own entities, in the order in which an object reads its subclasses: a
/// subclass's row comes after those of the subclasses that it derives from (an arc's after a circle's), so that an
/// object's kind is its highest row's.
struct SubclassData {
    std::string_view subclass;
    std::string_view kind;
    /// What a record that ends at the subclass's first marker has lost, with its verb; empty for the common data.
    std::string_view what = {};
    /// A code that every record of the subclass has among its data, which shows the marker missing rather than the
    /// record cut short where it follows the last marker read.
    int dataCode = 0;
    /// Groups that every record of the subclass holds, for which a new object's defaults stand where one is missing.
    struct Held {
        int code = 0;
        std::string_view what;
    };
    std::array<Held, 3> held{};  ///< Ends at the first without a code.
    std::array<int, 5> lists{};  ///< Ends at the first 0.
    bool hasFlatLists = false;   ///< Whether its lists' points have no z, as a polyline's vertices.
    /// Whether the data hold each group once but those of their lists. A hatch's boundaries repeat their groups in an
    /// order of their own, which its reader checks.
    bool isSingle = true;
};
constexpr SubclassData kSubclassData[] = {
    {"AcDbEntity", "entity"},
    {"AcDbLine", "line", "its points are", 10, {{{10, "start point"}, {11, "end point"}}}},
    {"AcDbCircle", "circle", "its centre and radius are", 10, {{{10, "centre"}, {40, "radius"}}}},
    {"AcDbArc", "arc", "its angles are", 50, {{{50, "start angle"}, {51, "end angle"}}}},
    {"AcDbEllipse",
     "ellipse",
     "its centre and axes are",
     10,
     {{{10, "centre"}, {11, "major axis"}, {40, "axis ratio"}}}},
    {"AcDbRay", "ray", "its base point and direction are", 10, {{{10, "base point"}, {11, "direction"}}}},
    {"AcDbPoint", "point", "its position is", 10, {{{10, "position"}}}},
    {"AcDbFace", "face", "its corners are", 10, {{{10, "first corner"}, {11, "second corner"}, {12, "third corner"}}}},
    {"AcDbTrace",
     "solid",
     "its corners are",
     10,
     {{{10, "first corner"}, {11, "second corner"}, {12, "third corner"}}}},
    // Its vertices' points, widths, bulges and identifiers; its reader names a count that disagrees with them.
    {"AcDbPolyline", "polyline", "its vertices are", 90, {}, {10, 40, 41, 42, 91}, true},
    // Its knots, weights, control points and fit points; its reader names a count that disagrees with them, and a
    // degree left out.
    {"AcDbSpline", "spline", "its degree, knots and points are", 71, {}, {40, 41, 10, 11}},
    {"AcDbText", "text", "its position, height and text are", 10, {{{10, "position"}, {40, "height"}, {1, "text"}}}},
    {"AcDbAttributeDefinition", "attribute definition", "its tag, prompt and flags are", 2, {{{2, "tag"}}}},
    {"AcDbBlockReference", "block reference", "its block and position are", 2},
    {.subclass = "AcDbHatch",
     .kind = "hatch",
     .what = "its pattern and boundaries are",
     .dataCode = 10,
     .isSingle = false},
};

/// The row of a subclass whose data a record can lose whole, by its marker's name; null where it has none.
template <class Name>
const SubclassData* HeldRowOf(const Name& name) {
    const auto held = std::ranges::find_if(kSubclassData, [&](const SubclassData& each) {
        return !each.what.empty() && std::ranges::equal(each.subclass, name);
    });
    return held == std::end(kSubclassData) ? nullptr : &*held;
}

/// Rows of `kSubclassData`, one bit each.
using HeldRows = std::uint32_t;
static_assert(std::size(kSubclassData) <= 32);

/// What the subclasses of `rows` held, and the kind of object, the last subclass's, that is left with their defaults.
std::string LostData(HeldRows rows) {
    std::string lost;
    for (std::size_t row = 0; row < std::size(kSubclassData); ++row) {
        if (rows & (HeldRows{1} << row))
            lost += fmt::format("{}{} lost", lost.empty() ? "" : ", and ", kSubclassData[row].what);
    }
    return fmt::format("{}; it has a new {}'s defaults", lost, kSubclassData[std::bit_width(rows) - 1].kind);
}

/// For a record that ends at or before a subclass's marker and is kept as it came rather than given the defaults.
std::string EndsAtOrBefore(std::string_view where, const SubclassData& held) {
    return fmt::format("it ends {} its subclass marker \"{}\": {} lost", where, held.subclass, held.what);
}

/// The subclass of the record cut short just after a marker that its object read. A subclass may be marked twice, its
/// data after the first marker and only what may be left out after the second (a text's vertical alignment): a record
/// that ends at such a repeated marker, with groups after the first, has its data. Every record is asked, nearly every
/// one at once answered.
[[gnu::always_inline]] inline const SubclassData* HeldEndingAt(std::span<const DxfGroup> fields,
                                                               const std::vector<char>& isRead) {
    if (fields.empty() || fields.back().code != dxf::kSubclass || !isRead.back()) return nullptr;
    const std::string_view marker = fields.back().Word();
    const SubclassData* held = HeldRowOf(marker);
    const auto isSame = [&](const DxfGroup& group) { return group.code == dxf::kSubclass && group.Word() == marker; };
    // The first marker of the name, the last where there is no other; it needs groups between it and the last.
    const auto last = fields.end() - 1;
    if (!held || std::distance(std::find_if(fields.begin(), last, isSame), last) >= 2) return nullptr;
    return held;
}

/// Whether a group is a list's item, or the y or z of a list's point.
constexpr bool IsOfList(std::span<const int> lists, int code) {
    return std::ranges::any_of(lists, [&](int list) {
        return list == code ||
               (StartsPoint(list) && (list + dxf::kCoordinateStep == code || list + 2 * dxf::kCoordinateStep == code));
    });
}

/// The codes of a level, a bit for each: a code's bit is its remainder by `kCodeBits`, which only the codes below it
/// have alone.
using CodeBits = std::uint64_t;
constexpr unsigned kCodeBits = std::numeric_limits<CodeBits>::digits;

/// Rows of `kSubclassData` whose data hold each group once, one bit each.
using SingleRows = std::uint32_t;
/// Where a subclass marker's row is looked for: its length and its first letter after "AcDb", in which each row's
/// marker differs from the others, so that a marker is compared with one row only.
constexpr std::size_t kMarkerLetter = std::string_view("AcDb").size();
constexpr std::size_t MarkerSlot(std::string_view marker) {
    return (marker.size() * 3 + static_cast<unsigned char>(marker[kMarkerLetter])) % kCodeBits;
}
constexpr std::uint8_t kNoRow = UINT8_MAX;
constexpr auto kRowAtSlot = [] {
    std::array<std::uint8_t, kCodeBits> rows{};
    rows.fill(kNoRow);
    for (std::size_t row = 0; row < std::size(kSubclassData); ++row) {
        if (!kSubclassData[row].isSingle) continue;
        // Two rows in one slot would not compile.
        if (rows[MarkerSlot(kSubclassData[row].subclass)] != kNoRow) throw "two markers share a slot";
        rows[MarkerSlot(kSubclassData[row].subclass)] = static_cast<std::uint8_t>(row);
    }
    return rows;
}();

/// The row of a subclass marker whose data hold each group once, or none.
const SubclassData* FindSingleGroups(std::string_view marker) {
    if (marker.size() <= kMarkerLetter) return nullptr;
    const std::uint8_t row = kRowAtSlot[MarkerSlot(marker)];
    return row != kNoRow && kSubclassData[row].subclass == marker ? &kSubclassData[row] : nullptr;
}

/// Whether a held group may be told by a level's bits: it is below `kCodeBits`, and neither a list's item nor the y or
/// z of a list's point, which the pass over a level leaves out.
constexpr bool IsToldByBits(const SubclassData& row) {
    return std::ranges::all_of(row.held, [&](const SubclassData::Held& each) {
        return each.code == 0 || (each.code > 0 && std::cmp_less(each.code, kCodeBits) &&
                                  !IsOfList(std::span<const int>(row.lists), each.code));
    });
}
static_assert(std::ranges::all_of(kSubclassData, IsToldByBits));

resbuf ToResbuf(const AcDbDxfItem& item) {
    if (StartsPoint(item.code)) return {item.code, item.point};
    switch (KindOfGroup(item.code)) {
        case DxfKind::kReal: return {item.code, item.real};
        case DxfKind::kInteger: return {item.code, static_cast<std::int32_t>(item.integer)};
        default: return {item.code, item.text};
    }
}

}  // namespace

void DxfInput::LoadKept(std::span<const DxfGroup> record) {
    isKept_ = true;
    Load(record);
    isKept_ = false;
}

void DxfInput::Load(std::span<const DxfGroup> record) {
    resetFilerStatus();
    if (!recordTexts_.empty()) [[unlikely]]
        ForgetUntitledTexts();
    gathered_.clear();
    reactors_.clear();
    applications_.clear();
    xdata_.clear();
    hasMarkers_ = false;
    sizeAt_.reset();
    strayChunks_.clear();
    cutBefore_.reset();
    cutRows_ = 0;
    missing_.clear();
    missingBefore_.reset();
    next_ = previous_ = 0;
    dangling_.clear();
    referencesToParts_.clear();
    intruder_.reset();

    // A further type starts the vertices or attributes that follow some entities: each pass below stops there.
    const auto isEnd = [&](std::size_t at) { return at == record.size() || record[at].code == dxf::kType; };
    // The head, up to the first subclass marker: the handle, the owner and the reactors, and any of the object's own
    // groups, which are gathered. Those nearly always come together just before the marker.
    std::size_t at = 0;
    std::size_t firstOwn = 0;
    bool isRun = true;
    bool hasHandle = false;
    HeadBrackets brackets;
    const DxfGroup* opening = nullptr;
    for (; !isEnd(at) && !hasMarkers_; ++at) {
        const DxfGroup& group = record[at];
        if (group.code == dxf::kApplication) break;
        const int next = at + 1 < record.size() ? record[at + 1].code : HeadBrackets::kEnd;
        const bool isInBracket = brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "", next);
        if (!brackets.Unclosed().empty()) [[unlikely]]
            NoteUnclosed(*opening, &group);
        if (group.code == dxf::kBracket) {
            opening = &group;
            if (IsOtherApplicationsGroup(brackets.Open())) [[unlikely]]
                applications_.push_back(brackets.Open());
            if (HeadBrackets::Opening(group.Word()) != group.Word()) [[unlikely]]
                addWarning(FromUtf8(OpeningLost(group.Word(), Where(group))));
        } else if (isInBracket) {
            if (brackets.Open() == "{ACAD_REACTORS") reactors_.push_back(group);
        } else if (!IsOwnHandle(group.code) && group.code != dxf::kSoftPointer) {
            hasMarkers_ = group.code == dxf::kSubclass;
            if (gathered_.empty()) firstOwn = at;
            isRun = isRun && firstOwn + gathered_.size() == at;
            gathered_.push_back(group);
        } else if (group.code == dxf::kHandle && std::exchange(hasHandle, true) && HasNoMarkers(record.subspan(at)))
            [[unlikely]] {
            intruder_ = group;
            break;
        }
    }
    if (!brackets.Open().empty()) [[unlikely]]
        NoteUnclosed(*opening, HeadBrackets::HoldsOnlyIds(brackets.Open()) || isEnd(at) ? nullptr : &record[at]);
    // After it the object's own groups run on to the extended data, or to the handle of another object, whose type
    // line was lost: only a record's head has its handle.
    const std::size_t body = at;
    if (hasMarkers_) {
        // Nearly every group of a record passes here, and hardly any has a code of 5 or below.
        const auto endsOwn = [](int code) {
            return static_cast<unsigned>(code) <= dxf::kHandle ? code == dxf::kType || code == dxf::kHandle
                                                               : code == dxf::kApplication;
        };
        const DxfGroup* group = record.data() + at;
        const DxfGroup* const end = record.data() + record.size();
        while (group != end && !endsOwn(group->code)) ++group;
        at = static_cast<std::size_t>(group - record.data());
    }
    const std::span<const DxfGroup> own = record.subspan(body, at - body);
    for (; !intruder_ && !isEnd(at); ++at) {
        if (hasMarkers_ && record[at].code == dxf::kHandle) {
            intruder_ = record[at];
            break;
        }
        xdata_.push_back(record[at]);
    }
    if (at != record.size() && !intruder_) [[unlikely]]
        FindIntruderInParts(record.subspan(at));
    if (gathered_.empty()) {
        fields_ = own;
    } else if (isRun && firstOwn + gathered_.size() == body) {
        fields_ = record.subspan(firstOwn, body + own.size() - firstOwn);
    } else {
        gathered_.insert(gathered_.end(), own.begin(), own.end());
        fields_ = gathered_;
    }
    isRead_.assign(fields_.size(), 0);
    takenBefore_.clear();
}

void DxfInput::NoteUnclosed(const DxfGroup& opening, const DxfGroup* before) {
    // Another application's bracket is named here, with where it ends, and not again among the groups not kept.
    if (IsOtherApplicationsGroup(opening.Word())) applications_.pop_back();
    addWarning(FromUtf8(UnclosedBracket(opening.Word(), Where(opening), before ? Where(*before) : "",
                                        before ? before->code : 0, isKept_)));
}

void DxfInput::FindIntruderInParts(std::span<const DxfGroup> parts) {
    bool isPastMarker = false;
    bool hasHandle = false;
    for (const DxfGroup& group : parts) {
        if (group.code == dxf::kType) isPastMarker = hasHandle = false;
        if (group.code == dxf::kSubclass) isPastMarker = true;
        if (group.code != dxf::kHandle) continue;
        // Without markers, a part has its handle once.
        if (isPastMarker || (hasHandle && !hasMarkers_)) {
            intruder_ = group;
            return;
        }
        hasHandle = true;
    }
}

void DxfInput::DecodeIntegerOfAnyForm(const DxfGroup& group, AcDbDxfItem& item) {
    item.integer = Checked(group.IntegerOfAnyForm(), group);
    // An integer written as a real comes with its text, which no integer has otherwise, so that a reader that names
    // its values can name it.
    if (!group.IsWrittenAsInteger()) item.text = group.TextIn(text_);
}

[[gnu::always_inline]] inline void DxfInput::Decode(std::span<const DxfGroup> groups, std::size_t& index,
                                                    AcDbDxfItem& item) {
    // `readItem` reads a group that holds a plain integer or a plain text, a chunk's excepted, itself, as this reads
    // it: what changes here for those groups changes there too.
    const DxfGroup& group = groups[index++];
    item.code = group.code;
    const DxfKind kind = KindOfGroup(group.code);
    // A point's groups are reals.
    if (kind == DxfKind::kReal && StartsPoint(group.code)) {
        const auto take = [&](int code, double& coordinate) {
            if (index == groups.size() || groups[index].code != code) return false;
            coordinate = Checked(groups[index].Real(), groups[index]);
            ++index;
            return true;
        };
        item.point.x = Checked(group.Real(), group);
        if (!take(group.code + dxf::kCoordinateStep, item.point.y)) {
            // Only a record's own groups can be named.
            if (groups.data() == fields_.data()) {
                index = TakeAgainOrRefuse(index, item);
            } else {
                RefuseWithoutY(group.code);
            }
        }
        item.hasZ = take(group.code + 2 * dxf::kCoordinateStep, item.point.z);
        // A map point's z given again at once is named, and the last kept, as its x or y.
        if (item.hasZ && !pointKey_.empty() && index < groups.size() && groups[index].code == groups[index - 1].code &&
            groups.data() == fields_.data()) [[unlikely]] {
            TakeRepeats(index, item.point.z, "z", group.code);
        }
        // A y given again at once stands where the z belongs.
        if (!item.hasZ && index < groups.size() && groups[index].code == group.code + dxf::kCoordinateStep &&
            groups.data() == fields_.data()) [[unlikely]] {
            index = TakeYAgain(index, item);
        }
        return;
    }
    switch (kind) {
        case DxfKind::kReal: item.real = Checked(group.Real(), group); break;
        case DxfKind::kInteger:
            if (const auto plain = group.PlainInteger()) {
                item.integer = *plain;
            } else {
                DecodeIntegerOfAnyForm(group, item);
            }
            break;
        case DxfKind::kHandle:
            item.id = Resolve(group, &item.integer);
            if (group.code != dxf::kXDataHandle) break;
            [[fallthrough]];
        case DxfKind::kText:
            if (IsBinaryChunk(group.code)) {
                item.digits = group.Word();
                if (hasMarkers_ && groups.data() == fields_.data()) NoteStrayChunk(index - 1);
                break;
            }
            item.text = group.TextIn(text_);
            if (namesTexts_) [[unlikely]]
                NoteIfNotUtf8(group, item.text);
            break;
    }
}

std::size_t DxfInput::TakeAgainOrRefuse(std::size_t index, AcDbDxfItem& item) {
    const int yCode = item.code + dxf::kCoordinateStep;
    if (TakeRepeats(index, item.point.x, "x", item.code) && index < fields_.size() && fields_[index].code == yCode) {
        item.point.y = Checked(fields_[index].Real(), fields_[index]);
        // The read marks the point's first three groups: these are the y, and the z that may follow it.
        isRead_[index] = 1;
        if (index + 1 < fields_.size() && fields_[index + 1].code == yCode + dxf::kCoordinateStep)
            isRead_[index + 1] = 1;
        return index + 1;
    }
    RefuseWithoutY(item.code);
    return index;
}

void DxfInput::RefuseWithoutY(int pointCode) {
    setError(Acad::eBadDxfSequence, FromUtf8(fmt::format("{} has no y", PointName(pointCode))));
}

std::string DxfInput::PointName(int pointCode) const {
    return pointKey_.empty() ? fmt::format("point {}", pointCode)
                             : fmt::format("the map's point \"{}\"", Excerpt(ToUtf8(pointKey_)));
}

std::size_t DxfInput::TakeYAgain(std::size_t index, AcDbDxfItem& item) {
    TakeRepeats(index, item.point.y, "y", item.code);
    // The read marks the point's first three groups, the x and two of the y: this is the z.
    item.hasZ = index < fields_.size() && fields_[index].code == item.code + 2 * dxf::kCoordinateStep;
    if (!item.hasZ) return index;
    item.point.z = Checked(fields_[index].Real(), fields_[index]);
    isRead_[index] = 1;
    return index + 1;
}

bool DxfInput::TakeRepeats(std::size_t& index, double& x) {
    return TakeRepeats(index, x, "x", fields_[index - 1].code);
}

bool DxfInput::TakeRepeats(std::size_t& index, double& value, std::string_view axis, int pointCode) {
    if (index == fields_.size() || fields_[index].code != fields_[index - 1].code) return false;
    const std::size_t first = index - 1;
    isRead_[first] = 1;
    for (; index < fields_.size() && fields_[index].code == fields_[first].code; ++index) {
        isRead_[index] = 1;
        value = Checked(fields_[index].Real(), fields_[index]);
    }
    // Each value, named in one warning; the last is kept.
    std::vector<GivenValue> values;
    for (std::size_t at = first; at < index; ++at) {
        values.push_back(
            {Excerpt(fields_[at].value()), LineAt(fields_[at]), fields_[first].Real() == fields_[at].Real()});
    }
    // An item given back and read again meets it again.
    std::wstring text = FromUtf8(GivenAgain(fmt::format("the {} of {}", axis, PointName(pointCode)), values, {}));
    if (std::ranges::find(warnings(), text) == warnings().end()) addWarning(std::move(text));
    return true;
}

template <class T>
T DxfInput::Checked(const std::optional<T>& value, const DxfGroup& group) {
    if (value) [[likely]]
        return *value;
    Complain(group);
    return 0;
}

void DxfInput::Complain(const DxfGroup& group) {
    // The record's line comes with the error; the group's tells where in it.
    setError(Acad::eInvalidDxfCode, FromUtf8(group.Complaint(LineAt(group))));
}

namespace {

/// The codes of extended data's values: texts, names, brackets, chunks and handles; points; reals; integers.
bool IsExtendedDataCode(int code) {
    return (code >= 1000 && code <= 1005) || (code >= 1010 && code <= 1013) || (code >= 1040 && code <= 1042) ||
           code == 1070 || code == 1071;
}

}  // namespace

Acad::ErrorStatus DxfInput::ReadAttachments(AcDbObject& object) {
    for (const DxfGroup& group : reactors_) {
        const AcDbObjectId id = Resolve(group, nullptr);
        if (!id.isNull()) object.addPersistentReactor(id);
    }
    if (xdata_.empty()) return filerStatus();

    std::vector<resbuf> items;
    for (std::size_t index = 0; index < xdata_.size();) {
        AcDbDxfItem item;
        const std::size_t named = dangling_.size();
        const DxfGroup& first = xdata_[index];
        Decode(xdata_, index, item);
        // As where they begin before the record's own groups end.
        if (!IsExtendedDataCode(item.code)) [[unlikely]] {
            setError(Acad::eInvalidResBuf,
                     FromUtf8(fmt::format("group {} stands in its extended data, which begin at group {} and hold "
                                          "no group of that code",
                                          Where(first), Where(xdata_.front()))));
            return filerStatus();
        }
        // A point that lost its z has it 0, as a record's own does, and is named so.
        if (item.code >= 1010 && item.code <= 1013 && !item.hasZ && filerStatus() == Acad::eOk) [[unlikely]] {
            const std::optional<std::size_t> line = LineAt(first);
            addWarning(FromUtf8(fmt::format("point {} \"{},{}\"{} has no z (group {}); it is 0 now", item.code,
                                            Excerpt(first.value()), Excerpt(xdata_[index - 1].value()),
                                            line ? fmt::format(" at line {}", *line) : std::string(),
                                            item.code + 2 * dxf::kCoordinateStep)));
        }
        // Extended data keep a handle as its text. One to no object is null, as its word says, and is written so:
        // kept as it came, it would name whatever record a save gives that handle.
        if (dangling_.size() != named) [[unlikely]]
            item.text = L"0";
        items.push_back(ToResbuf(item));
    }
    return setFilerStatus(object.setXData(MakeResbufChain(items.data(), items.size()).get()));
}

template <bool isField>
[[gnu::always_inline]] inline Acad::ErrorStatus DxfInput::ReadNext(AcDbDxfItem& item) {
    item.clear();
    const std::size_t first = next_;
    previous_ = first;
    if (filerStatus() != Acad::eOk) return filerStatus();
    if (first == fields_.size()) return Acad::eEndOfFile;
    const int code = fields_[first].code;
    if (code == dxf::kEmbeddedObject) return Acad::eEndOfFile;
    // Each subclass but the last ends at the next one's marker, which its own reading then finds where it was: a
    // field's read leaves it as it is rather than decoding, marking and giving it back.
    if (isField && code == dxf::kSubclass) {
        item.code = code;
        return Acad::eEndOfFile;
    }
    Decode(fields_, next_, item);
    // One group, or the two or three of a point, each marked on its own: a loop over them would be a call to fill
    // them. The marks are bytes, which the compiler must take to overlap any member: the bounds are held apart from
    // the members. A coordinate given again is marked where it is taken.
    char* const marks = isRead_.data();
    const std::size_t end = next_;
    marks[first] = 1;
    if (end - first > 1) [[unlikely]] {
        marks[first + 1] = 1;
        if (end - first > 2) marks[first + 2] = 1;
    }
    if (filerStatus() != Acad::eOk) [[unlikely]]
        item = {};
    return filerStatus();
}

Acad::ErrorStatus DxfInput::readItem(AcDbDxfItem* item) {
    // Nearly every read, most of them a parameter map's, is of one group that holds a plain integer or a plain text.
    // Those are read here as `ReadNext` reads them, with nothing that another group needs, so that they save fewer
    // registers and call nothing.
    const std::size_t first = next_;
    if (filerStatus() == Acad::eOk && first < fields_.size()) [[likely]] {
        const DxfGroup& group = fields_[first];
        const DxfKind kind = KindOfGroup(group.code);
        if (kind == DxfKind::kInteger) {
            if (const auto integer = group.PlainInteger()) {
                item->clear();
                item->code = group.code;
                item->integer = *integer;
                return TookOne(first);
            }
        } else if (kind == DxfKind::kText && group.code != dxf::kEmbeddedObject && !IsBinaryChunk(group.code)) {
            if (const auto text = group.PlainTextIn(text_)) {
                item->clear();
                item->code = group.code;
                item->text = *text;
                return TookOne(first);
            }
        }
    }
    return ReadAnyItem(*item);
}

Acad::ErrorStatus DxfInput::ReadAnyItem(AcDbDxfItem& item) {
    return ReadNext<false>(item);
}

bool DxfInput::readField(AcDbDxfItem& item) {
    return ReadNext<true>(item) == Acad::eOk;
}

void DxfInput::passOverBinaryChunks(std::optional<std::int64_t> size) {
    if (filerStatus() != Acad::eOk) return;
    const std::size_t first = next_;
    // The size was the item read last: group 92, or 160 of the 64-bit form.
    const std::size_t sizeAt = previous_;
    if (size) {
        if (sizeAt_) [[unlikely]] {
            // A first size with chunks after it measures them, and the second the chunks after it.
            const bool isFirstMeasuring = *sizeAt_ + 1 < fields_.size() && IsBinaryChunk(fields_[*sizeAt_ + 1].code);
            addWarning(FromUtf8(fmt::format("its proxy graphics have a size twice, in group {} and in group {}; {}",
                                            Where(fields_[*sizeAt_]), Where(fields_[sizeAt]),
                                            isFirstMeasuring ? "each run of chunks is measured by the size before it"
                                                             : "the chunks are measured by the last")));
        }
        sizeAt_ = sizeAt;
    }
    std::size_t at = first;
    std::size_t digits = 0;
    for (; at < fields_.size() && IsBinaryChunk(fields_[at].code); ++at) {
        isRead_[at] = 1;
        const std::string_view chunk = fields_[at].Word();
        digits += chunk.size();
        if (!IsHexadecimalBytes(chunk)) [[unlikely]] {
            addWarning(
                FromUtf8(fmt::format("the chunk of group {} is not bytes in hexadecimal digits", Where(fields_[at]))));
        }
    }
    // As though each had been read in turn.
    if (at != first) {
        previous_ = at - 1;
        next_ = at;
    }
    const int sizeCode = size ? fields_[sizeAt].code : 0;
    // A size given again at once is named as such, and the chunks are measured by that one.
    const bool isGivenAgain = at == first && at < fields_.size() && IsGraphicsSize(fields_[at].code);
    if (!size) [[unlikely]] {
        addWarning(FromUtf8(fmt::format("the chunks from group {} follow no size of proxy graphics (group {} or {})",
                                        Where(fields_[first]), AcDbDxfFiler::kProxyGraphicsSizeCode,
                                        AcDbDxfFiler::kProxyGraphicsSize64Code)));
    } else if (std::cmp_not_equal(*size, digits / 2) && !isGivenAgain) [[unlikely]] {
        const std::string_view bytes = *size == 1 ? "byte" : "bytes";
        addWarning(FromUtf8(
            at == first ? fmt::format("group {} gives its proxy graphics {} {}, but no chunks follow it", sizeCode,
                                      *size, bytes)
                        : fmt::format("group {} gives its proxy graphics {} {}, but the chunks after it hold {}",
                                      sizeCode, *size, bytes, digits / 2)));
    }
}

void DxfInput::NoteStrayChunk(std::size_t index) {
    // Once for each run, which a chunk read again after it was given back does not start anew.
    if (!strayChunks_.empty() &&
        (strayChunks_.back().first == index || (index > 0 && IsBinaryChunk(fields_[index - 1].code)))) {
        return;
    }
    // The marker of the level that reads it: past an entity's common data no class reads chunks.
    const std::size_t level = MarkerBefore(index);
    if (level == 0) return;
    const std::size_t marker = level - 1;
    if (!IsCommonMarker(fields_[marker]) && std::ranges::any_of(fields_.first(marker), IsCommonMarker)) {
        strayChunks_.emplace_back(index, marker);
    }
}

void DxfInput::passOverItem() {
    // An entity's chunks, and a size just before them, are named as proxy graphics where no class reads them. A record
    // of the oldest form may be an entity's.
    const auto isChunk = [&](std::size_t index) {
        return index < fields_.size() && IsBinaryChunk(fields_[index].code);
    };
    const auto isEntity = [&] { return !hasMarkers_ || std::ranges::any_of(fields_, IsCommonMarker); };
    if (previous_ >= fields_.size() ||
        ((isChunk(previous_) || (IsGraphicsSize(fields_[previous_].code) && isChunk(next_))) && isEntity())) {
        return;
    }
    Unmark();
}

void DxfInput::LeaveItem() {
    // A chunk that such a reader leaves is no proxy graphics, wherever it stands.
    if (!strayChunks_.empty() && strayChunks_.back().first == previous_) strayChunks_.pop_back();
    Unmark();
}

void DxfInput::namedItemLost() {
    // Read, it is among what the reader reached, and a chunk among them is named no more as proxy graphics.
    if (!strayChunks_.empty() && strayChunks_.back().first == previous_) strayChunks_.pop_back();
}

void DxfInput::Unmark() {
    for (std::size_t index = previous_; index < next_ && index < isRead_.size(); ++index) isRead_[index] = 0;
}

void DxfInput::keepEarlierItem() {
    if (previous_ < isRead_.size()) isRead_[previous_] = kReadAndLeft;
}

void DxfInput::noteGivenAgain(std::wstring_view what, int code) {
    // The data end where the read stopped, at the next marker or the record's end.
    const std::size_t end = std::min(next_, fields_.size());
    std::vector<GivenValue> values;
    const DxfGroup* first = nullptr;
    for (std::size_t at = MarkerBefore(end); at < end; ++at) {
        if (fields_[at].code != code) continue;
        if (!first) first = &fields_[at];
        values.push_back({Excerpt(fields_[at].value()), LineAt(fields_[at]), fields_[at].Word() == first->Word()});
    }
    if (values.size() >= 2) addWarning(FromUtf8(GivenAgain(ToUtf8(what), values, {})));
}

std::wstring DxfInput::describeItem() const {
    return previous_ < fields_.size() ? FromUtf8(Where(fields_[previous_])) : std::wstring();
}

std::wstring DxfInput::describeMark(std::size_t mark) const {
    return mark > 0 && mark <= fields_.size() ? FromUtf8(Where(fields_[mark - 1])) : std::wstring();
}

std::wstring DxfInput::describeGroup(int code) const {
    const std::size_t end = std::min(next_, fields_.size());
    for (std::size_t at = MarkerBefore(end); at < end; ++at) {
        if (fields_[at].code == code) return FromUtf8(Where(fields_[at]));
    }
    return {};
}

void DxfInput::Take(std::size_t first, std::size_t count) {
    for (std::size_t index = first; index < first + count && index < isRead_.size(); ++index) isRead_[index] = 1;
}

void DxfInput::pushBackItem() {
    if (next_ <= fields_.size()) {
        for (std::size_t index = previous_; index < next_; ++index) isRead_[index] = 0;
    }
    next_ = previous_;
}

bool DxfInput::atSubclassData(std::wstring_view name) {
    if (filerStatus() != Acad::eOk) return false;
    if (!hasMarkers_) {
        // Each subclass passes over the others' groups: what one took stays taken.
        if (std::ranges::find(isRead_, 1) != isRead_.end()) {
            takenBefore_.resize(isRead_.size(), 0);
            for (std::size_t index = 0; index < isRead_.size(); ++index) takenBefore_[index] |= isRead_[index];
            std::ranges::fill(isRead_, 0);
        }
        next_ = previous_ = 0;
        return true;
    }
    while (next_ < fields_.size() && fields_[next_].code != dxf::kSubclass) ++next_;
    previous_ = next_;
    if (next_ == fields_.size()) [[unlikely]]
        return EndsBefore(name);
    // Another subclass's marker where this one's should stand: it is noted as missing, for the readers that fail
    // without it (those of the platform's entities, and a cable label's where its data follow), whose refusal names
    // it. A level of the ducts, fittings, parts and equipment keeps its defaults and a text without its second
    // subclass keeps what was read before it: those go on, and forget the note. A block reference is kept as a proxy.
    if (!std::ranges::equal(fields_[next_].Word(), name)) [[unlikely]]
        return MissesMarker(name, next_, false);
    isRead_[next_++] = 1;
    return true;
}

bool DxfInput::MissesMarker(std::wstring_view name, std::size_t end, bool fails) {
    if (missing_.empty()) {
        missing_ = name;
        missingBefore_ = FirstUnreadAfterLastMarker(end);
    }
    if (fails) setFilerStatus(Acad::eBadDxfSequence);
    return false;
}

bool DxfInput::failsWithoutMarker(std::wstring_view name, int heldCode) {
    if (filerStatus() != Acad::eOk || !hasMarkers_) return false;
    // A group of a level before that nothing read is no sign of the subclass's data: the one that all its records hold
    // is, unread after the last marker read, or after another marker in this one's place.
    bool hasData = false;
    for (std::size_t at = MarkerBefore(next_); at < fields_.size() && !hasData; ++at) {
        hasData = fields_[at].code == heldCode && !isRead_[at];
    }
    if (!hasData) {
        goesOnWithoutMarker();
        return false;
    }
    // A record that ended before the marker has it noted as missing with nothing after it.
    if (missing_ == name) missing_.clear();
    MissesMarker(name, next_, true);
    return true;
}

void DxfInput::goesOnWithoutMarker() {
    if (filerStatus() != Acad::eOk) return;
    missing_.clear();
    missingBefore_.reset();
}

bool DxfInput::HasUnreadDataBefore(std::wstring_view name, std::size_t marker) const {
    const SubclassData* held = HeldRowOf(name);
    if (!held) return false;
    for (std::size_t at = MarkerBefore(marker); at < marker; ++at) {
        if (!isRead_[at] && fields_[at].code == held->dataCode) return true;
    }
    return false;
}

bool DxfInput::EndsBefore(std::wstring_view name) {
    const auto isMarker = [&](const DxfGroup& group) {
        return group.code == dxf::kSubclass && std::ranges::equal(group.Word(), name);
    };
    // A subclass marked twice may leave out its second marker, with what follows it. But where the subclass's data
    // stand unread before its only marker, that marker is the second, which the first read took for its own: the first
    // is missing, and the data are not to be given defaults.
    if (const auto marker = std::ranges::find_if(fields_, isMarker); marker != fields_.end()) {
        const auto at = static_cast<std::size_t>(marker - fields_.begin());
        return HasUnreadDataBefore(name, at) && MissesMarker(name, at, true);
    }
    const SubclassData* held = HeldRowOf(name);
    if (!held) {
        if (missing_.empty()) missing_ = name;
        return false;
    }
    // A block reference's defaults name no block, which a file cannot hold as a block reference: one cut short before
    // its marker stays as it came.
    if (held->subclass == "AcDbBlockReference") {
        keptBecause_ = EndsAtOrBefore("before", *held);
        return false;
    }
    // Its data stand after the last marker read: the marker is missing, and the data are not to be given defaults. The
    // read fails, also for a subclass that may be left out.
    const std::size_t first = FirstUnreadAfterLastMarker(fields_.size());
    const auto last = fields_.begin() + static_cast<std::ptrdiff_t>(MarkerBefore(fields_.size()));
    if (const auto data =
            std::find_if(last, fields_.end(), [&](const DxfGroup& group) { return group.code == held->dataCode; });
        data != fields_.end()) {
        if (missing_.empty()) {
            missing_ = name;
            missingBefore_ = std::min(first, static_cast<std::size_t>(data - fields_.begin()));
        }
        setFilerStatus(Acad::eBadDxfSequence);
        return false;
    }
    const auto row = static_cast<std::size_t>(held - std::begin(kSubclassData));
    if (!cutBefore_) cutBefore_ = row;
    cutRows_ |= HeldRows{1} << row;
    return true;
}

Acad::ErrorStatus DxfInput::keepAsItCame(std::wstring_view lost) {
    // Ending at the marker just read, the record lost all that the subclass holds, which says more than what the
    // reader found missing first.
    const SubclassData* held = HeldEndingAt(fields_, isRead_);
    keptBecause_ = held ? EndsAtOrBefore("at", *held) : ToUtf8(lost);
    return Acad::eMakeMeProxy;
}

/// The form without markers: the subclasses whose data a record of each type holds, of those whose groups every record
/// holds. A text holds its position, height and string there as in the newer form; an attribute definition's own groups
/// may be left out there.
struct UnmarkedForm {
    std::wstring_view type;
    std::array<std::string_view, 2> subclasses;  ///< The last one's kind names the record; empty past the last.
};
constexpr UnmarkedForm kUnmarkedForms[] = {
    {L"LINE", {"AcDbLine"}},   {L"CIRCLE", {"AcDbCircle"}}, {L"ARC", {"AcDbCircle", "AcDbArc"}},
    {L"POINT", {"AcDbPoint"}}, {L"3DFACE", {"AcDbFace"}},   {L"SOLID", {"AcDbTrace"}},
    {L"TEXT", {"AcDbText"}},
};

void DxfInput::NoteGapsWithoutMarkers(std::wstring_view type) {
    const auto* form = std::ranges::find(kUnmarkedForms, type, &UnmarkedForm::type);
    if (form == std::end(kUnmarkedForms)) return;
    const auto last = std::ranges::find(form->subclasses, std::string_view()) - 1;
    const std::string_view kind = FindSingleGroups(*last)->kind;
    for (const std::string_view subclass : form->subclasses) {
        if (subclass.empty()) break;
        for (const SubclassData::Held& each : FindSingleGroups(subclass)->held) {
            if (each.code == 0) break;
            if (std::ranges::find(fields_, each.code, &DxfGroup::code) != fields_.end()) continue;
            addWarning(FromUtf8(
                fmt::format("its {} (group {}) is missing; it has a new {}'s value", each.what, each.code, kind)));
        }
    }
}

void DxfInput::NoteRepeatsAndGaps() {
    NoteRepeatsAndGaps({});
}

void DxfInput::NoteRepeatsAndGaps(std::wstring_view type) {
    if (filerStatus() != Acad::eOk) return;
    if (!hasMarkers_) [[unlikely]]
        return NoteGapsWithoutMarkers(type);
    // The rows whose subclass has a level with groups, and for each row the codes below `kCodeBits` that its levels
    // hold.
    SingleRows rowsWithData = 0;
    std::array<CodeBits, std::size(kSubclassData)> held{};  // Read where its row's bit is.
    // The kind of object, the last subclass's and the highest row, that has a new one's groups where the record lacks
    // them.
    std::size_t kindRow = 0;
    const std::size_t size = fields_.size();
    for (std::size_t marker = 0; marker < size;) {
        if (fields_[marker].code != dxf::kSubclass) {
            ++marker;
            continue;
        }
        const SubclassData* row = FindSingleGroups(fields_[marker].Word());
        std::size_t end = marker + 1;
        if (!row) {
            while (end < size && fields_[end].code != dxf::kSubclass) ++end;
            // A hatch's data hold no group once, since it gives the groups of its loops and pattern lines many times.
            // Of its points, those ahead of its pattern and loops, the elevation point and the extrusion, have a z.
            if (fields_[marker].Word() == "AcDbHatch") {
                std::size_t loops = marker + 1;
                while (loops < end && !AcDbHatch::EndsElevationGroups(fields_[loops].code)) ++loops;
                NoteMissingZ({}, marker + 1, loops);
            }
            marker = end;
            continue;
        }
        // One pass over the level, but for the chunks and the lists' groups: a bit for each code below `kCodeBits`,
        // every held one among them, and one for the remainder of each code above. Nearly every level gives each code
        // once, which a bit already set would deny.
        const bool hasLists = row->lists.front() != 0;
        CodeBits low = 0;
        CodeBits high = 0;
        bool mayRepeat = false;
        for (; end < size && fields_[end].code != dxf::kSubclass; ++end) {
            const int code = fields_[end].code;
            if (hasLists && IsOfList(row->lists, code)) [[unlikely]]
                continue;
            // A negative code is no held one: it takes a bit of the remainders, as the codes above do.
            if (code >= 0 && std::cmp_less(code, kCodeBits)) [[likely]] {
                const CodeBits bit = CodeBits{1} << code;
                mayRepeat |= (low & bit) != 0;
                low |= bit;
            } else if (!IsBinaryChunk(code)) {
                const CodeBits bit = CodeBits{1} << (static_cast<unsigned>(code) % kCodeBits);
                mayRepeat |= (high & bit) != 0;
                high |= bit;
            }
        }
        const auto index = static_cast<std::size_t>(row - std::begin(kSubclassData));
        kindRow = std::max(kindRow, index);
        if (end > marker + 1) {
            const SingleRows bit = SingleRows{1} << index;
            held[index] = (rowsWithData & bit ? held[index] : 0) | low;
            rowsWithData |= bit;
        }
        if (mayRepeat) NoteRepeats(row->lists, marker + 1, end);
        NoteMissingZ(row->hasFlatLists ? std::span<const int>(row->lists) : std::span<const int>(), marker + 1, end);
        marker = end;
    }
    // A subclass whose data the record lost whole is named as cut short; one that has some of them, and lacks a group
    // that they always hold, lost it here, perhaps because the record ends in its data.
    for (; rowsWithData != 0; rowsWithData &= rowsWithData - 1) {
        const auto index = static_cast<std::size_t>(std::countr_zero(rowsWithData));
        const SubclassData& row = kSubclassData[index];
        for (const SubclassData::Held& each : row.held) {
            if (each.code == 0) break;
            if ((held[index] >> each.code & 1) != 0) continue;
            addWarning(FromUtf8(fmt::format("its {} (group {}) is missing; it has a new {}'s value", each.what,
                                            each.code, kSubclassData[kindRow].kind)));
        }
    }
}

void DxfInput::NoteRepeatsOfRecord(std::span<const int> lists) {
    if (filerStatus() == Acad::eOk) NoteRepeats(lists, 0, fields_.size());
}

void DxfInput::NoteMissingMarkers(std::span<const std::wstring_view> markers) {
    if (!hasMarkers_ || filerStatus() != Acad::eOk) return;
    std::size_t after = 0;  // The group just after the last marker found.
    for (const std::wstring_view name : markers) {
        const auto isMarker = [&](const DxfGroup& group) {
            return group.code == dxf::kSubclass && std::ranges::equal(group.Word(), name);
        };
        if (const auto marker =
                std::find_if(fields_.begin() + static_cast<std::ptrdiff_t>(after), fields_.end(), isMarker);
            marker != fields_.end()) {
            after = static_cast<std::size_t>(marker - fields_.begin()) + 1;
            continue;
        }
        addWarning(
            FromUtf8(after < fields_.size()
                         ? fmt::format("its subclass marker \"{}\" is missing before group {}; its data are read "
                                       "without it",
                                       ToUtf8(name), Where(fields_[after]))
                         : fmt::format("it ends before its subclass marker \"{}\"", ToUtf8(name))));
    }
}

void DxfInput::NoteMarkersMissing(std::wstring_view first) {
    // A record without data, such as an empty dictionary's, loses nothing by them.
    if (hasMarkers_ || fields_.empty() || filerStatus() != Acad::eOk) return;
    addWarning(FromUtf8(fmt::format(
        "it has no subclass markers: its first, \"{}\", is missing before group {}; its data are read without them",
        ToUtf8(first), Where(fields_.front()))));
}

void DxfInput::NoteRepeats(std::span<const int> lists, std::size_t from, std::size_t end) {
    // The items of the level: a point with its coordinates, its x perhaps given again at once, or one group. Each is
    // known by the groups that were kept of it.
    struct Item {
        int code;
        std::array<std::size_t, 3> kept;
        std::size_t size;
    };
    std::vector<Item> items;
    for (std::size_t at = from; at < end;) {
        Item item{fields_[at].code, {}, 0};
        if (StartsPoint(item.code)) {
            for (int axis = 0; axis < 3 && at < end && fields_[at].code == item.code + dxf::kCoordinateStep * axis;
                 ++axis) {
                while (axis < 2 && at + 1 < end && fields_[at + 1].code == item.code + dxf::kCoordinateStep * axis)
                    ++at;
                item.kept[item.size++] = at++;
            }
        } else {
            item.kept[item.size++] = at++;
        }
        const bool isList = std::ranges::find(lists, item.code) != lists.end();
        if (IsTaken(item.kept[0]) && !isList && !IsBinaryChunk(item.code) && !IsGraphicsSize(item.code)) {
            items.push_back(item);
        }
    }
    const auto text = [&](const Item& item) {
        std::string joined;
        for (std::size_t part = 0; part < item.size; ++part) {
            joined += (part ? "," : "") + Excerpt(fields_[item.kept[part]].value());
        }
        return joined;
    };
    // A point that lost a coordinate has it as zero, which is not what the other holds.
    const auto isSame = [&](const Item& one, const Item& other) {
        if (one.size != other.size) return false;
        for (std::size_t part = 0; part < one.size; ++part) {
            const DxfGroup& a = fields_[one.kept[part]];
            const DxfGroup& b = fields_[other.kept[part]];
            const bool same = KindOfGroup(a.code) == DxfKind::kReal      ? a.Real() == b.Real()
                              : KindOfGroup(a.code) == DxfKind::kInteger ? a.Integer() == b.Integer()
                                                                         : a.Word() == b.Word();
            if (!same) return false;
        }
        return true;
    };
    for (std::size_t first = 0; first < items.size(); ++first) {
        const auto isSameCode = [&](const Item& item) { return item.code == items[first].code; };
        if (std::any_of(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(first), isSameCode)) continue;
        if (std::none_of(items.begin() + static_cast<std::ptrdiff_t>(first) + 1, items.end(), isSameCode)) continue;
        std::vector<GivenValue> values;
        // The last that the reader did not leave for an earlier one is kept.
        std::optional<std::size_t> kept;
        for (std::size_t later = first; later < items.size(); ++later) {
            if (items[later].code != items[first].code) continue;
            if (isRead_[items[later].kept[0]] != kReadAndLeft) kept = values.size();
            values.push_back(
                {text(items[later]), LineAt(fields_[items[later].kept[0]]), isSame(items[first], items[later])});
        }
        if (kept) values[*kept].isKept = true;
        const std::string what = fmt::format("{} {}", items[first].size > 1 ? "point" : "group", items[first].code);
        addWarning(FromUtf8(GivenAgain(what, values, {})));
    }
}

void DxfInput::NoteMissingZ(std::span<const int> flatLists, std::size_t from, std::size_t end) {
    for (std::size_t at = from; at < end; ++at) {
        const int code = fields_[at].code;
        if (!StartsPoint(code) || !IsTaken(at) || IsOfList(flatLists, code)) continue;
        // Its x and its y, each of which may be given again at once: the reader took the last of each.
        std::size_t next = at;
        std::size_t x = at;
        std::size_t y = at;
        for (; next < end && fields_[next].code == code; ++next) x = next;
        for (; next < end && fields_[next].code == code + dxf::kCoordinateStep; ++next) y = next;
        if (y != at && (next == end || fields_[next].code != code + 2 * dxf::kCoordinateStep)) {
            const std::optional<std::size_t> line = LineAt(fields_[at]);
            addWarning(FromUtf8(fmt::format("point {} \"{},{}\"{} has no z (group {}); it is 0 now", code,
                                            Excerpt(fields_[x].value()), Excerpt(fields_[y].value()),
                                            line ? fmt::format(" at line {}", *line) : std::string(),
                                            code + 2 * dxf::kCoordinateStep)));
        }
        at = next - 1;
    }
}

std::size_t DxfInput::MarkerBefore(std::size_t end) const {
    std::size_t at = end;
    while (at > 0 && fields_[at - 1].code != dxf::kSubclass) --at;
    return at;
}

std::size_t DxfInput::FirstUnreadAfterLastMarker(std::size_t end) const {
    std::size_t at = MarkerBefore(end);
    while (at < end && isRead_[at]) ++at;
    return at;
}

std::string DxfInput::CutShort() const {
    if (missing_.empty()) return {};
    if (missingBefore_) {
        return fmt::format("its subclass marker \"{}\" is missing before group {}; its data cannot be read without it",
                           ToUtf8(missing_), Where(fields_[*missingBefore_]));
    }
    return fmt::format("it ends before its subclass marker \"{}\"; it cannot be kept without the data that follow it",
                       ToUtf8(missing_));
}

AcDbObjectId DxfInput::layerNamed(std::wstring_view name) {
    if (layerId_.isNull() || name != layerName_) {
        layerId_ = database_.ensureLayer(name);
        layerName_ = name;
    }
    return layerId_;
}

AcDbObjectId DxfInput::Resolve(const DxfGroup& group, std::int64_t* written) {
    const AcDbHandle handle = Checked(group.Handle(), group);
    if (written) *written = static_cast<std::int64_t>(handle);
    const AcDbObjectId id = database_.idOfHandle(handle);
    // The writer makes its scaffolding anew, under handles that new objects may be given. Extended data keep a handle
    // as its text, which would name such an object, so theirs to the scaffolding is to nothing.
    const bool isLeftOut = handle >= firstLeftOut_ && handle < endLeftOut_ && group.code != dxf::kXDataHandle;
    // Extended data keep a handle as its text, which a kept part's stays; an id of a part would be null.
    const bool isToKeptPart = group.code == dxf::kXDataHandle && keptParts_.contains(handle);
    if (id.isNull() && handle != 0 && !isLeftOut && !isToKeptPart && group.code != dxf::kDimStyleHandle &&
        !remade_.contains(handle)) [[unlikely]]
        NoteToNothing(group, handle);
    return id;
}

void DxfInput::NoteToNothing(const DxfGroup& group, AcDbHandle handle) {
    // Whether a part stays is known only once its record is read, which may come later.
    if (group.code == dxf::kXDataHandle && partsRead_.contains(handle)) [[unlikely]] {
        referencesToParts_.push_back({handle, Where(group)});
    } else {
        dangling_.push_back(group);
    }
}

AcDbObjectId DxfInput::Resolve(const DxfGroup& group) {
    return Resolve(group, nullptr);
}

void DxfInput::CountParts(std::span<const DxfGroup> record) {
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    for (const DxfGroup& group : std::span(std::ranges::find_if(record, isType), record.end())) {
        if (group.code == dxf::kHandle) keptParts_.insert(group.Handle().value_or(0));
    }
}

void DxfInput::CountPartsRead(std::span<const DxfGroup> record) {
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    std::string_view part;
    std::string_view parts = "attributes";
    for (const DxfGroup& group : std::span(std::ranges::find_if(record, isType), record.end())) {
        if (group.code == dxf::kType) {
            if (group.Word() == "VERTEX") parts = "vertices";
            part = group.Word() == "SEQEND"   ? (parts == "vertices" ? "the end of vertices" : "the end of attributes")
                   : group.Word() == "VERTEX" ? "a vertex"
                                              : "an attribute";
        }
        if (group.code == dxf::kHandle) partsRead_.emplace(group.Handle().value_or(0), part);
    }
}

std::string DxfInput::PartNotKept(const ReferenceToPart& reference) const {
    if (keptParts_.contains(reference.handle)) return {};
    const std::string_view part = partsRead_.at(reference.handle);
    return fmt::format("the reference {} is to {} that {} not kept; it is null now", reference.where, part,
                       part.starts_with("the end") ? "are" : "is");
}

void DxfInput::SetSource(const DxfLines& lines, AcDbHandle firstLeftOut, AcDbHandle endLeftOut, bool namesTexts) {
    lines_ = &lines;
    firstLeftOut_ = firstLeftOut;
    endLeftOut_ = endLeftOut;
    namesTexts_ = namesTexts;
    textsNotUtf8_.clear();
    texts_.clear();
    textByBytes_.clear();
    recordTexts_.clear();
}

void DxfInput::SetSource(std::string_view file, AcDbHandle firstLeftOut, AcDbHandle endLeftOut) {
    // A caller gives the same file again for each record, as it gave a view alone; its lines, which are indexed when a
    // message first names one, are kept for it rather than indexed anew at every record.
    const bool isSameFile =
        ownLines_ && ownLines_->file().data() == file.data() && ownLines_->file().size() == file.size();
    if (!isSameFile) ownLines_ = std::make_shared<const DxfLines>(file);
    SetSource(*ownLines_, firstLeftOut, endLeftOut, false);
}

void DxfInput::NoteIfNotUtf8(const DxfGroup& group, std::wstring_view text) {
    if (IsUtf8(group.value()) || !textsNotUtf8_.insert(group.value().data()).second) return;
    // The same text in another place, such as one layer's name in every entity, is counted with the first.
    const auto [first, isFirst] = textByBytes_.try_emplace(group.value(), texts_.size());
    recordTexts_.push_back({group.value().data(), group.value(), isFirst});
    if (!isFirst) {
        ++texts_[first->second].places;
        return;
    }
    const std::optional<std::size_t> line = LineAt(group);
    const std::string where = fmt::format("group {}{}", group.code, line ? fmt::format(" at line {}", *line) : "");
    const std::string key = Excerpt(ToUtf8(textKey_));
    std::string what;
    if (mapText_ == MapText::kValue) {
        what = key.empty() ? where + " holds a text that is not UTF-8"
                           : fmt::format("the map's entry \"{}\" holds a text that is not UTF-8, {}", key, where);
    } else {
        const std::string whose = mapText_ == MapText::kKey ? fmt::format("the map's key after the entry \"{}\"", key)
                                  : key.empty()             ? std::string("the map's first key")
                                                : fmt::format("the first key of the map in the entry \"{}\"", key);
        what = fmt::format("{} is a text that is not UTF-8, {}", whose, where);
    }
    texts_.push_back(
        {fmt::format("{}: it is kept as \"{}\", with U+FFFD in place of what is not", what, Excerpt(ToUtf8(text))),
         {}});
}

std::string DxfInput::KeptText(const DxfGroup& group) {
    return ToUtf8(group.TextIn(text_));
}

void DxfInput::NoteKeptText(const DxfGroup& group) {
    NoteIfNotUtf8(group, group.TextIn(text_));
}

void DxfInput::TitleTexts(const std::string& title) {
    for (const TextNoted& noted : recordTexts_) {
        if (noted.isFirst) texts_[textByBytes_.at(noted.bytes)].title = title;
    }
    recordTexts_.clear();
}

void DxfInput::ForgetUntitledTexts() {
    // Those that the record met first are the last of `texts_`. Their places are named where the record's bytes stand.
    for (auto noted = recordTexts_.rbegin(); noted != recordTexts_.rend(); ++noted) {
        textsNotUtf8_.erase(noted->at);
        if (noted->isFirst) {
            texts_.pop_back();
            textByBytes_.erase(noted->bytes);
        } else {
            --texts_[textByBytes_.at(noted->bytes)].places;
        }
    }
    recordTexts_.clear();
}

std::vector<std::string> DxfInput::TextWords() {
    ForgetUntitledTexts();
    std::vector<std::string> words;
    for (const TextNotUtf8& text : texts_) {
        words.push_back(text.places == 1
                            ? fmt::format("{}: {}", text.title, text.word)
                            : fmt::format("{}: {}; so is the same text in {} more {}", text.title, text.word,
                                          text.places - 1, text.places == 2 ? "place" : "places"));
    }
    return words;
}

std::optional<std::size_t> DxfInput::LineAt(const DxfGroup& group) const {
    if (!lines_ || !lines_->Holds(group.value())) return std::nullopt;
    return lines_->LineOf(group.value()) - 1;
}

std::string DxfInput::Where(const DxfGroup& group) const {
    const std::string what = fmt::format("{} \"{}\"", group.code, Excerpt(group.value()));
    const std::optional<std::size_t> line = LineAt(group);
    return line ? fmt::format("{} at line {}", what, *line) : what;
}

std::string DxfInput::GivenAgain(std::string_view what, std::span<const GivenValue> values) const {
    return GivenAgain(what, values, {});
}

std::string DxfInput::GivenAgain(std::string_view what, std::span<const GivenValue> values, std::string_view kept) {
    const auto atLine = [](const GivenValue& value) {
        return value.line ? fmt::format(" at line {}", *value.line) : std::string();
    };
    const std::string times = values.size() == 2 ? "twice" : fmt::format("{} times", values.size());
    // Every value is named, each once: the same value by the lines that give it, others each with its own.
    const bool isSame = std::ranges::all_of(values, [&](const GivenValue& value) { return value.isSame; });
    if (isSame) {
        std::vector<std::size_t> lines;
        for (const GivenValue& value : values) {
            if (value.line) lines.push_back(*value.line);
        }
        const std::string at = lines.size() == values.size() ? " at lines " + Listed<char>(lines) : std::string();
        return fmt::format("{} is given {}, \"{}\"{}", what, times, values.front().text, at);
    }
    std::vector<std::string> each;
    for (const GivenValue& value : values) each.push_back(fmt::format("\"{}\"{}", value.text, atLine(value)));
    const auto marked = std::ranges::find(values, true, &GivenValue::isKept);
    const std::string which = marked == values.end() || marked == values.end() - 1 ? "the last"
                              : marked == values.begin()                           ? "the first"
                                                         : fmt::format("\"{}\"{}", marked->text, atLine(*marked));
    return fmt::format("{} is given {}, {}; {}", what, times, Listed<char>(each),
                       kept.empty() ? which + " is kept" : std::string(kept));
}

std::vector<std::string> DxfInput::Damage() const {
    std::vector<std::string> lines;
    if (filerStatus() != Acad::eOk) return lines;
    for (const std::wstring& warning : warnings()) lines.push_back(ToUtf8(warning));
    std::vector<char> oldFormMarks;
    if (!takenBefore_.empty()) {
        oldFormMarks = takenBefore_;
        for (std::size_t index = 0; index < isRead_.size(); ++index) oldFormMarks[index] |= isRead_[index];
    }
    const std::vector<char>& marks = takenBefore_.empty() ? isRead_ : oldFormMarks;
    // Nearly every record is read whole: a search of the marks a word at a time says so soonest.
    if (const void* unread = marks.empty() ? nullptr : std::memchr(marks.data(), 0, marks.size())) {
        const auto first = static_cast<std::size_t>(static_cast<const char*>(unread) - marks.data());
        const auto count = std::count(marks.begin() + static_cast<std::ptrdiff_t>(first), marks.end(), 0);
        lines.push_back(fmt::format("{} {} that it does not read, from group {}, {} not kept", count,
                                    count == 1 ? "group" : "groups", Where(fields_[first]), count == 1 ? "is" : "are"));
    }
    const SubclassData* endsAt = HeldEndingAt(fields_, isRead_);
    if (endsAt) {
        // An arc that ends at its circle's marker has lost its angles too, and is still an arc.
        const auto row = static_cast<std::size_t>(endsAt - std::begin(kSubclassData));
        lines.push_back(fmt::format("it ends at its subclass marker \"{}\": {}", endsAt->subclass,
                                    LostData(cutRows_ | HeldRows{1} << row)));
    }
    if (cutBefore_ && !endsAt) {
        lines.push_back(fmt::format("it ends before its subclass marker \"{}\": {}",
                                    kSubclassData[*cutBefore_].subclass, LostData(cutRows_)));
    }
    for (const auto& [at, levelAt] : strayChunks_) {
        // From the first chunk: a size's code before it may be a group of the subclass's own, which it read (a
        // hatch's boundary type).
        lines.push_back(fmt::format(
            "the proxy graphics from group {} stand in its subclass \"{}\", past its common data, and are not kept",
            Where(fields_[at]), fields_[levelAt].Word()));
    }
    for (const DxfGroup& group : dangling_) lines.push_back(NamedToNothing(group));
    if (intruder_) lines.push_back(TypeMissing(*intruder_));
    return lines;
}

std::string DxfInput::ToNothing(const DxfGroup& group) const {
    const std::optional<AcDbHandle> handle = IsReference(group.code) ? group.Handle() : std::nullopt;
    const bool isLeftOut =
        handle && *handle >= firstLeftOut_ && *handle < endLeftOut_ && group.code != dxf::kXDataHandle;
    if (!handle || *handle == 0 || isLeftOut || !database_.idOfHandle(*handle).isNull() ||
        keptParts_.contains(*handle) || remade_.contains(*handle))
        return {};
    return NamedToNothing(group);
}

std::string DxfInput::NamedToNothing(const DxfGroup& group) const {
    if (!partsRead_.empty()) [[unlikely]] {
        const auto part = partsRead_.find(group.Handle().value_or(0));
        if (part != partsRead_.end() && !keptParts_.contains(part->first))
            return PartNotKept({part->first, Where(group)});
    }
    return fmt::format("the reference {} is to no object of the file; it is null now", Where(group));
}

std::string DxfInput::TypeMissing(const DxfGroup& first, const DxfGroup* handle) const {
    return fmt::format(
        "the groups that follow, from group {}{}, are those of an object whose type is missing, and that object is not "
        "kept",
        Where(first), handle ? fmt::format(", with its handle {}", Where(*handle)) : "");
}

namespace {

/// `DxfRecordHead::Of`, which every record asks, and `Read`, which throws for nothing and notes in `malformed` the
/// handle and the owner that are no handle.
template <bool refuses>
DxfRecordHead HeadOf(std::span<const DxfGroup> record, std::array<const DxfGroup*, 2>& malformed) {
    DxfRecordHead head;
    HeadBrackets brackets;
    bool hasHandle = false;
    for (const DxfGroup& group : record) {
        if (head.hasMarkers || group.code == dxf::kType) break;
        head.hasMarkers = group.code == dxf::kSubclass;
        const int next = &group + 1 != record.data() + record.size() ? (&group)[1].code : HeadBrackets::kEnd;
        if (brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "", next)) continue;
        if (!IsOwnHandle(group.code) && group.code != dxf::kSoftPointer) continue;
        // A second handle of a record without markers is another object's, whose type line is lost.
        if (group.code == dxf::kHandle && std::exchange(hasHandle, true) &&
            HasNoMarkers(record.subspan(static_cast<std::size_t>(&group - record.data())))) [[unlikely]] {
            break;
        }
        const auto handle = group.Handle();
        if (!handle) {
            if constexpr (refuses) throw FileError(group.Complaint(std::nullopt));
            // A handle and an owner, each damaged, are each named.
            const auto isSame = [&](const DxfGroup* other) {
                return other && IsOwnHandle(other->code) == IsOwnHandle(group.code);
            };
            if (std::ranges::none_of(malformed, isSame)) *std::ranges::find(malformed, nullptr) = &group;
            continue;
        }
        (IsOwnHandle(group.code) ? head.handle : head.owner) = *handle;
    }
    head.malformed = malformed[0];
    return head;
}

}  // namespace

DxfRecordHead DxfRecordHead::Of(std::span<const DxfGroup> record) {
    std::array<const DxfGroup*, 2> malformed{};
    return HeadOf<true>(record, malformed);
}

DxfRecordHead DxfRecordHead::Read(std::span<const DxfGroup> record) {
    std::array<const DxfGroup*, 2> malformed{};
    return HeadOf<false>(record, malformed);
}

std::array<const DxfGroup*, 2> DxfRecordHead::Malformed(std::span<const DxfGroup> record) {
    std::array<const DxfGroup*, 2> malformed{};
    HeadOf<false>(record, malformed);
    return malformed;
}

const DxfGroup* FindOwnHandle(std::span<const DxfGroup> record, bool pastHead) {
    const auto marker = std::ranges::find(record, dxf::kSubclass, &DxfGroup::code);
    const auto part = pastHead ? std::span(marker, record.end()) : std::span(record.begin(), marker);
    const auto handle = std::ranges::find_if(part, [](const DxfGroup& group) { return IsOwnHandle(group.code); });
    return handle == part.end() ? nullptr : &*handle;
}
