#include "cad/files/dxf_records.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/entities/point.h"
#include "cad/database/names.h"
#include "cad/database/peek.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/problems.h"
#include "cad/geometry/tolerance.h"
#include "system/listed.h"
#include "system/utf8.h"

namespace {

constexpr int kFrozenFlag = 1;
constexpr int kLockedFlag = 4;
constexpr int kReferencedFlag = 64;
constexpr std::wstring_view kWrapperSubclass = L"CadHostBinary";
/// What the host writes as a style's last height used.
constexpr double kLastHeightUsed = 2.5;
/// A linetype's length as another program rounded its sum of dashes.
constexpr double kLengthRoundOff = 1e-9;

/// Half a unit in the last digit of a number as written (0.0005 for "-0.318", 0.05 for "2.0"), within which it may have
/// been rounded. A whole number written without a point or an exponent, as the host writes a dash to the unit, is
/// exact.
double HalfLastDigit(std::string_view text) {
    // Bounds both the exponent that the text gives and the count of its decimals, each a power of ten: far enough for
    // any dash, and short of what a double holds.
    constexpr int kMostPowerOfTen = 300;
    const std::size_t exponentAt = text.find_first_of("eE");
    const std::size_t point = text.find('.');
    if (exponentAt == std::string_view::npos && point == std::string_view::npos) return 0;
    int exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = text.substr(exponentAt + 1);
        if (digits.starts_with('+')) digits.remove_prefix(1);
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        exponent = std::clamp(exponent, -kMostPowerOfTen, kMostPowerOfTen);
        text = text.substr(0, exponentAt);
    }
    const auto decimals = point == std::string_view::npos || point > text.size()
                              ? 0
                              : static_cast<int>(std::min<std::size_t>(text.size() - point - 1, kMostPowerOfTen));
    return 0.5 * std::pow(10.0, exponent - decimals);
}

/// Whether the flags hold no others than `kept`, beside what a program sets for a record that its drawing referred to
/// when it was saved.
bool HasOnlyFlags(const AcDbDxfItem& item, int kept = 0) {
    return (item.integer & ~(kReferencedFlag | kept)) == 0;
}

// Each record has one function that takes in a group, and one that writes them all. A group is taken where the record
// keeps it, or where it holds what the host writes or assumes in its place; one that is named by its loss is taken too.
// What is not taken is passed over, and the file names it.

bool Read(AcDbLayerTableRecord& layer, const AcDbDxfItem& item, DxfInput& input) {
    constexpr int kLinetype = 6;
    constexpr int kColor = 62;
    constexpr int kTrueColor = 420;
    constexpr int kPlotStyle = 390;
    constexpr int kMaterial = 347;
    constexpr int kLineWeight = 370;
    constexpr int kPlots = 290;
    AcCmColor color = layer.color();
    switch (item.code) {
        // The lock is named by its loss.
        case dxf::kFlags:
            layer.setIsFrozen(item.integer & kFrozenFlag);
            return HasOnlyFlags(item, kFrozenFlag | kLockedFlag);
        case kLinetype: layer.setLinetypeObjectId(layer.database()->ensureLinetype(item.text)); break;
        case kColor:
            // The sign of the colour is the layer's switch.
            layer.setIsOff(item.integer < 0);
            if (!color.isTrueColor()) color.setColorIndex(std::abs(static_cast<std::int16_t>(item.integer)));
            break;
        case kTrueColor: color.setRGB(item.integer >> 16 & 0xFF, item.integer >> 8 & 0xFF, item.integer & 0xFF); break;
        // The host writes every layer with the drawing's one plot style and no material of its own: a layer's plot
        // style and material are taken where they are those, or where they went with the objects that a file of ours
        // lost, which is named once for the file. One to no object of the file is named as such, once.
        case kPlotStyle:
        case kMaterial: {
            const AcDbHandle expected = item.code == kPlotStyle ? input.LayerPlotStyle() : input.LayerMaterial();
            if (expected != 0 && input.fields()[input.ReadAt()].Handle() == expected) return true;
            if (input.IsObjectsLost()) {
                input.TakeDangling();
                return true;
            }
            return input.IsDangling();
        }
        // Named by their loss.
        case kLineWeight:
        case kPlots: return true;
        default: return false;
    }
    layer.setColor(color);
    return true;
}

void Write(const AcDbLayerTableRecord& layer, DxfOutput& output) {
    constexpr int kWhite = 7;
    constexpr int kDefaultLineWeight = -3;
    const AcCmColor& color = layer.color();
    const int index = color.isByLayer() || color.isByBlock() ? kWhite : color.colorIndex();
    const AcDbObjectId linetype = layer.linetypeObjectId();
    output.writeInt(dxf::kFlags, layer.isFrozen() ? kFrozenFlag : 0);
    output.writeInt(62, layer.isOff() ? -index : index);
    if (color.isTrueColor()) output.writeInt(420, color.rgb());
    output.writeString(6, output.IsDeclared(linetype) ? acdbSymbolName(linetype) : L"Continuous");
    output.writeInt(370, kDefaultLineWeight);
}

/// A linetype's dash and the shape or text on it, given for each dash, and a block record's reference to the block,
/// given for each reference.
constexpr int kDash = 49;
constexpr int kShapeOrText = 74;
constexpr int kBlockReference = 331;

bool Read(AcDbLinetypeTableRecord& linetype, const AcDbDxfItem& item, DxfInput& input) {
    // Real patterns have a dozen dashes at most; the bound keeps a hostile one from taking quadratic time.
    constexpr std::size_t kMostDashes = 1000;
    constexpr int kComments = 3;
    constexpr int kAlignment = 72;
    constexpr int kDashCount = 73;
    constexpr int kLength = 40;
    constexpr int kAlignedToEnds = 'A';
    switch (item.code) {
        case dxf::kFlags: return HasOnlyFlags(item);
        case kComments: linetype.setComments(item.text); return true;
        // The only alignment there is, the count of the dashes, and their length: the host writes them from the dashes.
        // A count that disagrees with them is named as such. Each dash may have been rounded as it was written, and the
        // length worked out before.
        case kAlignment: return item.integer == kAlignedToEnds;
        case kDashCount:
            WarnOfCount(input, item.code, item.integer,
                        static_cast<std::size_t>(std::ranges::count(input.fields(), kDash, &DxfGroup::code)),
                        {"dash", "dashes"});
            return true;
        case kLength: {
            double length = 0;
            double roundOff = 0;
            for (const DxfGroup& group : input.fields()) {
                if (group.code != kDash) continue;
                length += std::abs(group.Real().value_or(0));
                roundOff += HalfLastDigit(group.value());
            }
            return std::abs(item.real - length) <= roundOff + kLengthRoundOff * std::max(1.0, length);
        }
        case kDash: {
            if (linetype.dashes().size() >= kMostDashes) return false;
            std::vector<double> pattern = linetype.dashes();
            pattern.push_back(item.real);
            linetype.setDashes(std::move(pattern));
            return true;
        }
        // Named by its loss.
        case kShapeOrText: return true;
        default: return false;
    }
}

void Write(const AcDbLinetypeTableRecord& linetype, DxfOutput& output) {
    double length = 0;
    for (const double dash : linetype.dashes()) length += std::abs(dash);
    output.writeInt(dxf::kFlags, 0);
    output.writeString(3, linetype.comments());
    output.writeInt(72, 'A');
    output.writeInt(73, std::ssize(linetype.dashes()));
    output.writeDouble(40, length);
    for (const double dash : linetype.dashes()) {
        output.writeDouble(kDash, dash);
        output.writeInt(kShapeOrText, 0);
    }
}

bool Read(AcDbTextStyleTableRecord& style, const AcDbDxfItem& item) {
    constexpr int kHeight = 40;
    constexpr int kWidthFactor = 41;
    constexpr int kFont = 3;
    constexpr int kBigFont = 4;
    constexpr int kLastHeight = 42;
    constexpr int kObliqueAngle = 50;
    constexpr int kMirroring = 71;
    switch (item.code) {
        case dxf::kFlags: return HasOnlyFlags(item);
        case kHeight: style.setTextSize(item.real); return true;
        case kWidthFactor: style.setXScale(item.real); return true;
        case kFont: style.setFileName(item.text); return true;
        case kBigFont: style.setBigFontFileName(item.text); return true;
        // The height that the last text of the style was given, the default of the next one's prompt: nothing drawn
        // depends on it. The oblique angle and the mirroring are named by their loss.
        case kLastHeight:
        case kObliqueAngle:
        case kMirroring: return true;
        default: return false;
    }
}

void Write(const AcDbTextStyleTableRecord& style, DxfOutput& output) {
    output.writeInt(dxf::kFlags, 0);
    output.writeDouble(40, style.textSize());
    output.writeDouble(41, style.xScale());
    output.writeDouble(50, 0);
    output.writeInt(71, 0);
    output.writeDouble(42, kLastHeightUsed);
    output.writeString(3, style.fileName());
    output.writeString(4, style.bigFontFileName());
}

// A block's origin is in the BLOCKS section, not in its record. Its layout names it too, and the host writes the
// reference back from there; the references to the block, in brackets, are found from the references themselves.
bool Read(AcDbBlockTableRecord&, const AcDbDxfItem& item) {
    constexpr int kLayout = 340;
    constexpr int kExplodable = 280;
    constexpr int kScalable = 281;
    switch (item.code) {
        // The flags are the block's insertion units, named by their loss.
        case kLayout:
        case dxf::kBracket:
        case kBlockReference:
        case dxf::kFlags: return true;
        case kExplodable: return item.integer == 1;
        case kScalable: return item.integer == 0;
        default: return false;
    }
}
void Write(const AcDbBlockTableRecord&, DxfOutput&) {}

/// Only a linetype's and a layer's readers look at the record's other groups or the file's defaults.
template <class Record>
bool ReadIn(Record& record, const AcDbDxfItem& item, DxfInput& input) {
    if constexpr (std::is_same_v<Record, AcDbLinetypeTableRecord> || std::is_same_v<Record, AcDbLayerTableRecord>) {
        return Read(record, item, input);
    } else {
        return Read(record, item);
    }
}

/// A record's groups are read at whatever level they stand: where a marker is missing, its data are read all the same,
/// and it is named.
template <class Record>
void ReadRecord(AcDbObject& object, DxfInput& input) {
    auto& record = static_cast<Record&>(object);
    const std::wstring_view markers[] = {L"AcDbSymbolTableRecord", Record::className()};
    for (AcDbDxfItem item; input.readItem(&item) == Acad::eOk;) {
        bool isTaken = item.code == dxf::kSubclass && std::ranges::count(markers, item.text) != 0;
        if (item.code == dxf::kName) {
            record.setName(item.text);
            isTaken = true;
        }
        if (!isTaken && !ReadIn(record, item, input)) input.passOverItem();
    }
    input.NoteMissingMarkers(markers);
}

template <class Record>
void WriteRecord(const AcDbObject& object, DxfOutput& output) {
    const auto& record = static_cast<const Record&>(object);
    output.writeSubclass(L"AcDbSymbolTableRecord");
    output.writeSubclass(Record::className());
    output.writeString(dxf::kName, record.name());
    Write(record, output);
}

void ReadDictionary(AcDbObject& object, DxfInput& input) {
    // The host's dictionaries own their entries, and its writer marks the ownership hard where the owner is no
    // dictionary. It writes the cloning rule that keeps an existing entry.
    // An entry is a name and the id after it. A name that the next group does not follow with an id, or follows with a
    // null one or one to no object of the file, lost its id: it is kept without one, for the reader to find its object
    // among those that the dictionary owns and no entry names. So is a name whose id is to what the reader leaves out
    // of the file, the records that the writer makes again, for the reader of the file to drop where that loses
    // nothing. An id without a name before it, or after an empty one,
    // lost its name, and is left unread. A name given again with another id is named, and holds its first id, unless
    // that is the id of another name and the later one is not: an object that another entry names is no loss; or
    // unless the name is the later's object's type and not the first's, as a module names the one object of its class.
    auto& dictionary = static_cast<AcDbDictionary&>(object);
    // The places of each name and its first id among the fields, by the name's hash. The lines are counted only for a
    // name given again, since counting them is a walk through the file.
    std::unordered_multimap<std::size_t, std::pair<std::size_t, std::size_t>> firstIds;
    struct GivenAgain {
        std::wstring name;
        std::size_t first;  ///< The places of its first id and of the later one.
        std::size_t later;
        AcDbObjectId id;  ///< The later one.
        bool isSame;      ///< Whether the later one is the first's.
    };
    std::vector<GivenAgain> givenAgain;
    const auto line = [&](std::size_t at) {
        const std::optional<std::size_t> number = input.LineOfField(at);
        return number ? fmt::format(" at line {}", *number) : std::string();
    };
    const auto restore = [&](const std::wstring& name, std::size_t nameAt, AcDbObjectId id) {
        const std::size_t hash = HashOfName(name);
        const std::size_t idAt = input.ReadAt();
        for (auto [first, end] = firstIds.equal_range(hash); first != end; ++first) {
            const auto [earlierName, earlier] = first->second;
            if (!IsSameName(input.fields()[earlierName].Text(), name)) continue;
            givenAgain.push_back(
                {name, earlier, idAt, id, input.fields()[earlier].Handle() == input.fields()[idAt].Handle()});
            return;
        }
        firstIds.emplace(hash, std::pair(nameAt, idAt));
        dictionary.restoreEntry(name, id);
    };
    // Where a name is given again with another id, the first is kept unless another name holds it and none holds the
    // later one, or the name is the type of the later's object and not of the first's.
    const auto choose = [&] {
        std::unordered_map<AcDbHandle, std::vector<std::size_t>> namesOf;  ///< The places of the names of each id.
        for (const auto& [hash, places] : firstIds) {
            namesOf[input.fields()[places.second].Handle().value_or(0)].push_back(places.first);
        }
        const auto otherName = [&](std::size_t idAt, const std::wstring& name) -> std::optional<std::size_t> {
            const auto found = namesOf.find(input.fields()[idAt].Handle().value_or(0));
            if (found == namesOf.end()) return std::nullopt;
            const auto other = std::ranges::find_if(
                found->second, [&](std::size_t at) { return !IsSameName(input.fields()[at].Text(), name); });
            return other == found->second.end() ? std::nullopt : std::optional(*other);
        };
        // Whether the name is the type of the object, as a module names the one object of its class; a record kept
        // as it came has the type that the file gives it.
        const auto isOfType = [](const std::wstring& name, AcDbObjectId id) {
            const AcDbObject* object = id.isNull() ? nullptr : acdbPeekObject(id);
            if (!object) return false;
            const AcDbProxyData* kept = acdbProxyData(object);
            return IsSameName(name, kept ? std::wstring_view(kept->dxfName) : object->isA()->dxfName());
        };
        const auto firstId = [&](std::size_t at) {
            return object.database()->idOfHandle(input.fields()[at].Handle().value_or(0));
        };
        const auto text = [&](std::size_t at) { return Excerpt(input.fields()[at].value()); };
        // Each name given again is named once, with every id and its line: the same id by the lines that give it.
        std::vector<AcDbDictionary::Entry> laterKept;
        std::unordered_map<std::size_t, std::vector<const GivenAgain*>> againOf;  ///< By the place of the first id.
        for (const GivenAgain& again : givenAgain) againOf[again.first].push_back(&again);
        for (const GivenAgain& earliest : givenAgain) {
            const auto found = againOf.find(earliest.first);
            if (found == againOf.end()) continue;
            const std::vector<const GivenAgain*> agains = std::move(found->second);
            againOf.erase(found);
            const std::string what =
                fmt::format("the entry \"{}\" is given {}", Excerpt(ToUtf8(earliest.name)),
                            agains.size() == 1 ? "twice" : fmt::format("{} times", agains.size() + 1));
            if (std::ranges::all_of(agains, &GivenAgain::isSame)) {
                std::vector<std::size_t> lines;
                if (const std::optional<std::size_t> number = input.LineOfField(earliest.first))
                    lines.push_back(*number);
                for (const GivenAgain* again : agains) {
                    if (const std::optional<std::size_t> number = input.LineOfField(again->later)) {
                        lines.push_back(*number);
                    }
                }
                input.addWarning(
                    FromUtf8(fmt::format("{}, \"{}\"{}", what, text(earliest.first),
                                         lines.size() == agains.size() + 1 ? " at lines " + Listed<char>(lines) : "")));
                continue;
            }
            // The first id is kept, unless a later one is kept in its place, the first such.
            const std::optional<std::size_t> holder = otherName(earliest.first, earliest.name);
            const bool isFirstOfType = isOfType(earliest.name, firstId(earliest.first));
            std::string which = "the first is kept";
            for (const GivenAgain* again : agains) {
                if (again->isSame) continue;
                const bool isLaterOfType = !isFirstOfType && isOfType(again->name, again->id);
                if (!isLaterOfType && !(holder && !otherName(again->later, again->name) && !isFirstOfType)) continue;
                laterKept.push_back({again->name, again->id});
                const std::string kept = again == agains.back()
                                             ? std::string("the last")
                                             : fmt::format("\"{}\"{}", text(again->later), line(again->later));
                which = isLaterOfType ? kept + " is kept, since the name is its object's type and not the first's"
                                      : fmt::format("{} is kept, since the first is the id of the entry \"{}\"", kept,
                                                    Excerpt(ToUtf8(input.fields()[*holder].Text())));
                break;
            }
            std::vector<std::string> each = {fmt::format("\"{}\"{}", text(earliest.first), line(earliest.first))};
            for (const GivenAgain* again : agains) {
                each.push_back(fmt::format("\"{}\"{}", text(again->later), line(again->later)));
            }
            input.addWarning(FromUtf8(fmt::format("{}, {}; {}", what, Listed<char>(each), which)));
        }
        dictionary.restoreOtherIds(laterKept);
    };
    std::wstring name;
    // Where the name that waits for its id is; none, past the fields, where no name waits.
    const std::size_t kNoName = input.fields().size();
    std::size_t nameAt = kNoName;
    for (AcDbDxfItem item; input.readItem(&item) == Acad::eOk;) {
        const bool isId = item.code == dxf::kSoftOwner || item.code == dxf::kHardOwner;
        if (nameAt != kNoName && !isId) {
            nameAt = kNoName;
            dictionary.restoreEntry(name, AcDbObjectId());
        }
        switch (item.code) {
            case dxf::kEntryName:
                // A dictionary's entries have names: an empty one is lost, and its id is one without a name.
                if (item.text.empty()) [[unlikely]] {
                    input.passOverItem();
                    break;
                }
                name = item.text;
                nameAt = input.ReadAt();
                break;
            case dxf::kSoftOwner:
            case dxf::kHardOwner:
                if (nameAt == kNoName) {
                    input.passOverItem();
                } else if (item.id.isNull() && input.fields()[input.ReadAt()].Handle() == 0) {
                    dictionary.restoreEntry(name, AcDbObjectId());
                } else if (!item.id.isNull() || input.TakeDangling()) {
                    restore(name, nameAt, item.id);
                } else if (input.fields()[input.ReadAt()].Handle()) {
                    // An id to a record that the reader leaves out: kept without an id, for the reader of the file to
                    // drop where it loses nothing.
                    restore(name, nameAt, AcDbObjectId());
                }
                nameAt = kNoName;
                break;
            case dxf::kSubclass: break;
            // The writer marks it where the owner is no dictionary, and never at the root, which has no owner.
            // Elsewhere the reader of the file checks it against the owner, once the owners are known.
            case dxf::kHardOwnership:
                if (item.integer != 0 &&
                    (item.integer != 1 || object.objectId() == object.database()->namedObjectsDictionaryId())) {
                    input.passOverItem();
                }
                break;
            case dxf::kCloning:
                if (item.integer != dxf::kKeepExisting) input.passOverItem();
                break;
            default: input.passOverItem();
        }
    }
    if (nameAt != kNoName) dictionary.restoreEntry(name, AcDbObjectId());
    if (!givenAgain.empty()) [[unlikely]]
        choose();
}

void WriteDictionary(const AcDbObject& object, DxfOutput& output) {
    const AcRxClass* ownerClass = object.ownerId().objectClass();
    const bool isExtension = ownerClass && !ownerClass->isDerivedFrom(AcDbDictionary::desc());
    output.writeSubclass(L"AcDbDictionary");
    if (isExtension) output.writeInt(dxf::kHardOwnership, 1);
    output.writeInt(dxf::kCloning, dxf::kKeepExisting);
    for (const auto& [name, id] : static_cast<const AcDbDictionary&>(object).entries()) {
        if (!output.IsDeclared(id)) continue;
        output.writeString(dxf::kEntryName, name);
        output.writeObjectId(isExtension ? dxf::kHardOwner : dxf::kSoftOwner, id);
    }
}

struct Form {
    std::wstring_view dxfName;
    AcRxClass* (*desc)();
    void (*read)(AcDbObject&, DxfInput&);
    void (*write)(const AcDbObject&, DxfOutput&);
    /// Of a table record, whose data hold each group once: the codes that they may give again, its subclass markers
    /// first. Empty for a dictionary.
    std::array<int, 3> lists = {};
};

template <class Record>
constexpr Form RecordForm(std::wstring_view dxfName, std::array<int, 2> lists = {}) {
    return {dxfName, Record::desc, ReadRecord<Record>, WriteRecord<Record>, {dxf::kSubclass, lists[0], lists[1]}};
}

constexpr Form kForms[] = {
    RecordForm<AcDbLayerTableRecord>(L"LAYER"),
    // A linetype's dashes, each with its shape or text, and a block record's references, in brackets.
    RecordForm<AcDbLinetypeTableRecord>(L"LTYPE", {kDash, kShapeOrText}),
    RecordForm<AcDbTextStyleTableRecord>(L"STYLE"),
    RecordForm<AcDbBlockTableRecord>(L"BLOCK_RECORD", {dxf::kBracket, kBlockReference}),
    {L"DICTIONARY", AcDbDictionary::desc, ReadDictionary, WriteDictionary},
};

/// What every layer holds, for which a new layer's value stands where the record lacks it.
struct HeldGroup {
    int code;
    std::string_view what;
};
constexpr HeldGroup kLayerHeld[] = {{62, "colour"}, {6, "linetype"}};

const Form* FormOf(const AcRxClass* rxClass) {
    const Form* form = std::ranges::find(kForms, rxClass, [](const Form& each) { return each.desc(); });
    return form == std::end(kForms) ? nullptr : form;
}

/// A group that the host drops, and that says something unless it has its usual value.
struct Loss {
    std::wstring_view dxfName;  ///< Empty for every entity.
    int code;
    double usual;
    const char* what;
    /// A point's y and z; its x is `usual`.
    std::array<double, 2> usualRest = {0, 0};
    /// For an angle in degrees, a whole turn, which draws as no turn at all: the angle is usual at any whole number of
    /// turns from `usual`. Zero for another value.
    double turn = 0;
    /// For a group that its reader keeps where it can and leaves where it cannot: lost only where left.
    bool whereLeft = false;
    /// For a group that its reader takes and drops where it stands in its place, and leaves elsewhere as a stray group
    /// there, which is named with the groups not read: lost only where taken.
    bool whereTaken = false;
};

constexpr Loss kLosses[] = {
    {L"", 39, 0, "thickness"},
    {L"", 210, 0, "extrusion", {0, 1}},
    {L"", 440, 0, "transparency"},
    {L"", 430, 0, "colour name"},
    {L"", 347, 0, "material"},
    {L"", 390, 0, "plot style"},
    {L"", dxf::kEmbeddedObject, 0, "multi-line text"},
    {L"INSERT", 66, 0, "attributes"},
    {L"POINT", dxf::kPointXAxisAngle, 0, "x-axis angle", {0, 0}, 360},
    {L"HATCH", 71, 0, "link to the boundary"},
    {L"HATCH", 98, 0, "seed points"},
    {L"HATCH", 450, 0, "gradient"},
    {L"HATCH", 77, 0, "double pattern", {0, 0}, 0, false, true},
    {L"HATCH", 75, 0, "island style", {0, 0}, 0, true},
    {L"LAYER", 370, -3, "line weight"},
    {L"LAYER", 290, 1, "no-plot setting"},
    {L"LTYPE", kShapeOrText, 0, "shapes and text"},
    {L"STYLE", 50, 0, "oblique angle"},
    {L"STYLE", 71, 0, "mirroring"},
    {L"BLOCK_RECORD", 70, 0, "insertion units"},
};

}  // namespace

AcRxClass* ClassOfDxfName(std::wstring_view dxfName) {
    const Form* form = std::ranges::find(kForms, dxfName, &Form::dxfName);
    return form == std::end(kForms) ? acrxFindClassByDxfName(dxfName) : form->desc();
}

bool IsAnonymousBlock(std::wstring_view name) {
    return name.starts_with(L'*') && CString(name).MakeUpper().Find(L"_SPACE") < 0;
}

std::wstring_view DxfNameOf(const AcRxClass* rxClass) {
    const Form* form = FormOf(rxClass);
    return form ? form->dxfName : rxClass->dxfName();
}

Acad::ErrorStatus ReadDxfFields(AcDbObject& object, DxfInput& input) {
    const Form* form = FormOf(object.isA());
    if (!form) return object.dxfInFields(&input);
    form->read(object, input);
    return input.filerStatus();
}

Acad::ErrorStatus WriteDxfFields(const AcDbObject& object, DxfOutput& output) {
    const Form* form = FormOf(object.isA());
    if (!form) return object.dxfOutFields(&output);
    form->write(object, output);
    return output.filerStatus();
}

void WarnOfLosses(const FileClass& fileClass, DxfInput& input, Warnings& warnings) {
    // A class that a file has to declare gives its groups meanings of its own.
    if (!fileClass.name.empty()) return;
    // The platform's entities and the table records hold most groups once. What their readers took is seen before the
    // losses below are taken.
    if (fileClass.isEntity) {
        input.NoteRepeatsAndGaps(fileClass.dxfName);
    } else if (const Form* form = std::ranges::find(kForms, fileClass.dxfName, &Form::dxfName);
               form != std::end(kForms) && form->lists.front() != 0) {
        input.NoteRepeatsOfRecord(form->lists);
    }
    const std::span<const DxfGroup> fields = input.fields();
    const auto find = [&](int code, std::size_t from) {
        return std::ranges::find(fields.subspan(from), code, &DxfGroup::code) - fields.begin();
    };
    if (fileClass.dxfName == L"LAYER") {
        const auto flags = find(dxf::kFlags, 0);
        if (flags != std::ssize(fields) && fields[flags].Integer().value_or(0) & kLockedFlag) {
            warnings.NotKept("the lock of LAYER");
        }
        for (const auto& [code, what] : kLayerHeld) {
            if (find(code, 0) == std::ssize(fields)) {
                input.addWarning(
                    FromUtf8(fmt::format("its {} (group {}) is missing; it has a new layer's value", what, code)));
            }
        }
    }
    for (const Loss& loss : kLosses) {
        if (loss.dxfName.empty() ? !fileClass.isEntity : loss.dxfName != fileClass.dxfName) continue;
        // A group given twice is lost twice, and the loss is named where either holds something.
        bool isNamed = false;
        for (auto at = static_cast<std::size_t>(find(loss.code, 0)); at < fields.size();
             at = static_cast<std::size_t>(find(loss.code, at + 1))) {
            // A row for every entity names a group that some readers take and keep, such as a line's thickness: it is
            // lost only where the reader passed it over. A row for one kind names a group that its reader reads and
            // drops, or one that it keeps where it can, such as a hatch's style, and leaves elsewhere; or one that it
            // drops where it stands in its place, such as a hatch's double flag, and leaves as a stray group elsewhere.
            if ((loss.dxfName.empty() || loss.whereLeft) && input.IsTaken(at)) continue;
            if (loss.whereTaken && !input.IsTaken(at)) continue;
            // A point's y and z follow its x, ten codes apart.
            const double usual[] = {loss.usual, loss.usualRest[0], loss.usualRest[1]};
            const std::size_t most = StartsPoint(loss.code) ? std::size(usual) : 1;
            const auto isNext = [&](std::size_t count) {
                return at + count < fields.size() &&
                       fields[at + count].code == loss.code + dxf::kCoordinateStep * static_cast<int>(count);
            };
            // A point, such as an extrusion, is usual within the length that a curve neglects in its normal.
            const double tolerance = most > 1 ? kNegligibleLength : 0;
            std::size_t count = 0;
            bool isUsual = true;
            for (; count < most && isNext(count); ++count) {
                const std::optional<double> value = fields[at + count].Real();
                // The remainder of a whole number of turns is exactly 0.
                const auto off = [&] {
                    return loss.turn != 0 ? std::remainder(*value - usual[count], loss.turn) : *value - usual[count];
                };
                isUsual = isUsual && value && std::abs(off()) <= tolerance;
            }
            if (!isUsual && !std::exchange(isNamed, true)) {
                warnings.NotKept(fmt::format("the {} of {}", loss.what, fileClass.Title()));
            }
            // The text that follows an embedded object stays unread, and is named with the rest.
            if (loss.code != dxf::kEmbeddedObject) input.Take(at, count);
        }
    }
}

WrappedObject WrappedObject::Read(DxfInput& input, bool isEntity) {
    WrappedObject wrapped{{.isEntity = isEntity}};
    FileClass& fileClass = wrapped.fileClass;
    if (isEntity) input.atSubclassData(L"AcDbEntity");
    if (!input.atSubclassData(kWrapperSubclass)) throw FileError("a wrapped object has no data");
    for (AcDbDxfItem item; input.readField(item);) {
        switch (item.code) {
            case 1: fileClass.name = item.text; break;
            case 2: fileClass.dxfName = item.text; break;
            case 3: fileClass.appName = item.text; break;
            case 90: fileClass.dwgVersion = static_cast<std::int32_t>(item.integer); break;
            case 91: fileClass.maintenanceVersion = static_cast<std::int32_t>(item.integer); break;
            case 92: fileClass.proxyFlags = static_cast<std::int32_t>(item.integer); break;
        }
    }
    for (const DxfGroup& group : input.fields()) {
        if (group.code != dxf::kBinaryChunk) continue;
        std::string_view digits = group.Word();
        if (!IsHexadecimalBytes(digits)) throw FileError("a wrapped object's data is not hexadecimal");
        for (; !digits.empty(); digits.remove_prefix(2)) {
            unsigned char byte = 0;
            std::from_chars(digits.data(), digits.data() + 2, byte, 16);
            wrapped.fields += static_cast<char>(byte);
        }
    }
    if (input.filerStatus() != Acad::eOk) throw FileError(FailureText(input, input.filerStatus()));
    return wrapped;
}

void WrappedObject::Write(DxfOutput& output) const {
    constexpr std::size_t kBytesPerChunk = 127;
    output.writeSubclass(kWrapperSubclass);
    output.writeString(1, fileClass.name);
    output.writeString(2, fileClass.dxfName);
    output.writeString(3, fileClass.appName);
    output.writeInt(90, fileClass.dwgVersion);
    output.writeInt(91, fileClass.maintenanceVersion);
    output.writeInt(92, fileClass.proxyFlags);
    for (std::size_t start = 0; start < fields.size(); start += kBytesPerChunk) {
        std::string digits;
        for (const unsigned char byte : fields.substr(start, kBytesPerChunk)) digits += fmt::format("{:02X}", byte);
        output.Put(dxf::kBinaryChunk, digits);
    }
}
