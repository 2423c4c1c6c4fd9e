#include "cad/database/proxy.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/filer.h"
#include "cad/database/head_brackets.h"
#include "cad/database/id_mapping.h"
#include "cad/database/names.h"
#include "cad/database/peek.h"
#include "cad/database/symbol_tables.h"
#include "host/proxy_clones.h"
#include "system/utf8.h"

RX_DEFINE_HOST_CLASS(AcDbProxyObject, AcDbObject);
RX_DEFINE_HOST_CLASS(AcDbProxyEntity, AcDbEntity);

namespace {

Acad::ErrorStatus ReadData(AcDbDwgFiler& filer, AcDbProxyData& data) {
    filer.readString(&data.className);
    filer.readString(&data.dxfName);
    filer.readString(&data.appName);
    filer.readInt32(&data.dwgVersion);
    filer.readInt32(&data.maintenanceVersion);
    filer.readInt32(&data.proxyFlags);
    bool isDxf = false;
    filer.readBool(&isDxf);
    data.format = isDxf ? AcDbProxyData::Format::kDxf : AcDbProxyData::Format::kBinary;
    return filer.readBytes(&data.bytes);
}

Acad::ErrorStatus WriteData(AcDbDwgFiler& filer, const AcDbProxyData& data) {
    filer.writeString(data.className);
    filer.writeString(data.dxfName);
    filer.writeString(data.appName);
    filer.writeInt32(data.dwgVersion);
    filer.writeInt32(data.maintenanceVersion);
    filer.writeInt32(data.proxyFlags);
    filer.writeBool(data.format == AcDbProxyData::Format::kDxf);
    return filer.writeBytes(data.bytes);
}

using Tag = AcDbDwgFiler::Tag;

/// The DXF codes whose values are handles that a copy maps. Those of 320 to 329 are taken as they are; the record's
/// own handle, group 5, is mapped too, but a vertex's or an attribute's is its part's own and no reference.
bool IsHandleCode(int code) {
    const auto within = [&](int first, int last) { return code >= first && code <= last; };
    return code == 105 || within(330, 369) || within(390, 399) || within(480, 481) || code == 1005;
}

/// A line without the spaces about it, nor its end.
std::string_view Trimmed(std::string_view line) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && isSpace(line.back())) line.remove_suffix(1);
    return line;
}

template <class Number>
std::optional<Number> Parsed(std::string_view text, int base) {
    Number number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() ? std::optional(number)
                                                                                     : std::nullopt;
}

/// DXF text, a code line and a value line for each group. Each handle group's value is put through `map`; the rest,
/// line ends included, stays as it came.
template <class Map>
std::optional<std::string> MapDxfHandles(std::string_view text, Map map) {
    std::string mapped;
    mapped.reserve(text.size());
    const auto takeLine = [&] {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end + (end < text.size() ? 1 : 0));
        text.remove_prefix(line.size());
        return line;
    };
    bool isInParts = false;
    while (!text.empty()) {
        const std::string_view codeLine = takeLine();
        const std::optional<int> code = Parsed<int>(Trimmed(codeLine), 10);
        if (!code || text.empty()) return std::nullopt;
        const std::string_view valueLine = takeLine();
        mapped += codeLine;
        isInParts = isInParts || *code == 0;
        const bool isHandle = IsHandleCode(*code) || (*code == 5 && !isInParts);
        const std::optional<AcDbHandle> handle = isHandle ? Parsed<AcDbHandle>(Trimmed(valueLine), 16) : std::nullopt;
        const std::optional<AcDbHandle> to = handle ? std::optional(map(*handle)) : std::nullopt;
        // A handle that stays is kept in its own spelling, padded or in lower case.
        if (!to || *to == *handle) {
            mapped += valueLine;
            continue;
        }
        char digits[2 * sizeof(AcDbHandle)];
        const auto end = std::to_chars(digits, digits + sizeof digits, *to, 16).ptr;
        std::transform(digits, end, std::back_inserter(mapped), [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
        // The line's end as it came: a line feed, a carriage return and a line feed, or none at the very end.
        const bool isEnded = valueLine.ends_with('\n');
        mapped += valueLine.substr(valueLine.size() - (valueLine.ends_with("\r\n") ? 2 : isEnded ? 1 : 0));
    }
    return mapped;
}

/// Calls `visit(code, value, group)` for each group of DXF text, `group` being its two lines as they came; answers
/// whether the text could be walked to its end.
template <class Visit>
bool ForEachDxfGroup(std::string_view text, Visit visit) {
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t codeEnd = rest.find('\n');
        if (codeEnd == std::string_view::npos) return false;
        const std::size_t valueEnd = std::min(rest.find('\n', codeEnd + 1), rest.size() - 1);
        const std::string_view group = rest.substr(0, valueEnd + 1);
        rest.remove_prefix(group.size());
        const std::optional<int> code = Parsed<int>(Trimmed(group.substr(0, codeEnd)), 10);
        if (!code) return false;
        visit(*code, Trimmed(group.substr(codeEnd + 1)), group);
    }
    return true;
}

/// Calls `visit(code, value, group, bracket)` for each group of DXF text, as `ForEachDxfGroup` does, `bracket` being
/// the word that opens the bracket of a head that the group stands in, the groups 102 that open and close it among
/// them, or empty: the brackets end as every reader of a head ends them.
template <class Visit>
bool ForEachGroupInBrackets(std::string_view text, Visit visit) {
    struct Held {
        int code;
        std::string_view value;
        std::string_view group;
    };
    std::optional<Held> held;
    HeadBrackets brackets;
    const auto pass = [&](int next) {
        if (!held) return;
        // A vertex or attribute, after its type line, has a head of its own.
        if (held->code == 0) brackets = {};
        const std::string_view before = brackets.Open();
        const bool isIn = brackets.Takes(held->code, held->code == 102 ? held->value : "", next);
        const std::string_view bracket = !isIn                     ? std::string_view()
                                         : brackets.Open().empty() ? before
                                                                   : brackets.Open();
        visit(held->code, held->value, held->group, bracket);
    };
    const bool isWalked = ForEachDxfGroup(text, [&](int code, std::string_view value, std::string_view group) {
        pass(code);
        held = Held{code, value, group};
    });
    pass(HeadBrackets::kEnd);
    return isWalked;
}

/// DXF text without its reactors' bracket, and without its extension dictionary's unless `keepsExtension`: the
/// original is known to the one, and owns the other, which only a clone into another drawing takes along. Other
/// brackets, and the rest, stay as they came; text that cannot be walked stays whole.
std::string WithoutOwnersBrackets(std::string_view text, bool keepsExtension) {
    std::string kept;
    kept.reserve(text.size());
    const bool isWalked =
        ForEachGroupInBrackets(text, [&](int, std::string_view, std::string_view group, std::string_view bracket) {
            if (bracket == "{ACAD_REACTORS" || (bracket == "{ACAD_XDICTIONARY" && !keepsExtension)) return;
            kept += group;
        });
    return isWalked ? kept : std::string(text);
}

/// DXF text whose vertices and attributes, the parts after its first type line, have the null handle, which the
/// writer takes for one still to be given: a copy's parts are other parts than the original's. The rest stays as it
/// came; text that cannot be walked stays whole.
std::string WithPartsUnnumbered(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    bool isInParts = false;
    const bool isWalked = ForEachDxfGroup(text, [&](int code, std::string_view value, std::string_view group) {
        isInParts = isInParts || code == 0;
        if (!isInParts || code != 5 || value == "0") {
            kept += group;
            return;
        }
        // The code line, the null handle, and the value line's end as it came.
        const std::string_view valueLine = group.substr(group.find('\n') + 1);
        kept += group.substr(0, group.size() - valueLine.size());
        kept += '0';
        kept += valueLine.substr(valueLine.find_last_not_of("\r\n") + 1);
    });
    return isWalked ? kept : std::string(text);
}

/// Whether each object that the text's extension dictionary bracket names is one that `record` owns, and there is
/// one: only then can a clone take it along.
bool OwnsItsExtension(const AcDbObject& record, std::string_view text) {
    int owned = 0;
    int strays = 0;
    ForEachGroupInBrackets(text, [&](int code, std::string_view value, std::string_view, std::string_view bracket) {
        if (code == 102 || bracket != "{ACAD_XDICTIONARY") return;
        const std::optional<AcDbHandle> handle = Parsed<AcDbHandle>(value, 16);
        const AcDbObject* object = acdbPeekObject(handle ? record.database()->idOfHandle(*handle) : AcDbObjectId());
        ++(object && object->ownerId() == record.objectId() ? owned : strays);
    });
    return owned > 0 && strays == 0;
}

/// Whether the object has `reactor` among its reactors, as its own or, kept as it came, in its data's bracket.
bool IsWatchedBy(const AcDbObject& object, AcDbObjectId reactor) {
    if (object.reactors().contains(reactor)) return true;
    const AcDbProxyData* data = acdbProxyData(&object);
    if (!data || data->format != AcDbProxyData::Format::kDxf) return false;
    bool isWatched = false;
    ForEachGroupInBrackets(
        data->bytes, [&](int code, std::string_view value, std::string_view, std::string_view bracket) {
            if (code != 102 && bracket == "{ACAD_REACTORS" && Parsed<AcDbHandle>(value, 16) == reactor.handle())
                isWatched = true;
        });
    return isWatched;
}

/// Whether `id` names an object that the record owns only to watch another object that it refers to, which a clone
/// into another drawing leaves behind (one that is neither an entity, nor a record of a table, nor the record's own,
/// nor one that the drawing names from its root, which the clone brings along), such as an image's tie to a
/// definition that no dictionary names: the one is of no use without the other, and other programs refuse it.
bool WatchesWhatStaysBehind(const AcDbObject& record, AcDbObjectId id, const std::vector<AcDbObjectId>& references) {
    const AcDbObject* reactor = acdbPeekObject(id);
    if (!reactor || reactor->ownerId() != record.objectId()) return false;
    return std::ranges::any_of(references, [&](AcDbObjectId watched) {
        const AcDbObject* object = acdbPeekObject(watched);
        return object && object->ownerId() != record.objectId() && !AcDbEntity::cast(object) &&
               !AcDbSymbolTableRecord::cast(object) && IsWatchedBy(*object, id) && acdbNamesFromRoot(watched).empty();
    });
}

/// A group by which a kind of record names another record.
struct NamingGroup {
    std::wstring_view dxfName;
    int code;
    AcDbProxyNamedRecord::Kind kind;
};
using enum AcDbProxyNamedRecord::Kind;
constexpr NamingGroup kNamingGroups[] = {
    {L"DIMENSION", 2, kBlock},          {L"DIMENSION", 3, kDimensionStyle}, {L"LEADER", 3, kDimensionStyle},
    {L"TOLERANCE", 3, kDimensionStyle}, {L"MTEXT", 7, kTextStyle},          {L"INSERT", 2, kBlock},
};

/// The table that holds records of the kind; null for one that the drawing has no table of.
AcDbObjectId TableOf(const AcDbDatabase& database, AcDbProxyNamedRecord::Kind kind) {
    switch (kind) {
        case kBlock: return database.blockTableId();
        case kTextStyle: return database.textStyleTableId();
        case kDimensionStyle: return {};
    }
    return {};
}

/// The records that the data name by their names, one for each, null where the drawing has none of that name.
std::vector<AcDbObjectId> NamedRecordIds(const AcDbDatabase& database, const AcDbProxyData& data) {
    std::vector<AcDbObjectId> ids;
    for (const AcDbProxyNamedRecord& record : acdbProxyNamedRecords(data)) {
        const auto* table = AcDbSymbolTable::cast(acdbPeekObject(TableOf(database, record.kind)));
        ids.push_back(table ? table->idAt(record.name) : AcDbObjectId());
    }
    return ids;
}

/// Whether the group is one by which the data name a record by its name.
bool IsNamingGroup(const AcDbProxyData& data, int code, std::string_view value) {
    return !value.empty() && std::ranges::any_of(kNamingGroups, [&](const NamingGroup& group) {
        return group.code == code && IsSameName(group.dxfName, data.dxfName);
    });
}

/// The DXF data with each record that they name by its name named as `records` has it, in their order, where that
/// is a record whose name is another; the rest stays as it came, the record's parts whole (an attribute's tag is no
/// block's name), and data that cannot be walked stay whole.
std::string WithRecordsNamed(const AcDbProxyData& data, const std::vector<AcDbObjectId>& records) {
    std::string named;
    named.reserve(data.bytes.size());
    std::size_t next = 0;
    bool isInParts = false;
    const bool isWalked = ForEachDxfGroup(data.bytes, [&](int code, std::string_view value, std::string_view group) {
        isInParts = isInParts || code == 0;
        const auto* record = !isInParts && IsNamingGroup(data, code, value) && next < records.size()
                                 ? AcDbSymbolTableRecord::cast(acdbPeekObject(records[next++]))
                                 : nullptr;
        if (!record || IsSameName(record->name(), FromUtf8(value))) {
            named += group;
            return;
        }
        // The code line, the new name, and the value line's end as it came.
        const std::string_view valueLine = group.substr(group.find('\n') + 1);
        named += group.substr(0, group.size() - valueLine.size());
        named += ToUtf8(record->name());
        named += valueLine.substr(valueLine.find_last_not_of("\r\n") + 1);
    });
    return isWalked ? named : data.bytes;
}

/// The binary form: each value a tag byte and its little-endian bytes, texts and byte strings with a 32-bit length
/// first, an id its object's 64-bit handle. Each id is put through `map`.
template <class Map>
std::optional<std::string> MapBinaryHandles(std::string bytes, Map map) {
    const auto fixedSize = [](Tag tag) -> std::size_t {
        switch (tag) {
            case Tag::kBool:
            case Tag::kUInt8: return 1;
            case Tag::kInt16:
            case Tag::kUInt16: return 2;
            case Tag::kInt32:
            case Tag::kUInt32:
            case Tag::kString:
            case Tag::kBytes: return 4;
            case Tag::kPoint2d: return 16;
            case Tag::kPoint3d:
            case Tag::kVector3d: return 24;
            case Tag::kInt64:
            case Tag::kDouble:
            case Tag::kId:
            case Tag::kHandle: return 8;
        }
        return 0;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const auto tag = static_cast<Tag>(bytes[at]);
        const std::size_t size = fixedSize(tag);
        if (size == 0 || bytes.size() - at - 1 < size) return std::nullopt;
        char* value = bytes.data() + at + 1;
        at += 1 + size;
        if (tag == Tag::kString || tag == Tag::kBytes) {
            std::uint32_t length = 0;
            std::memcpy(&length, value, sizeof length);
            if (bytes.size() - at < length) return std::nullopt;
            at += length;
        } else if (tag == Tag::kId) {
            AcDbHandle handle = 0;
            std::memcpy(&handle, value, sizeof handle);
            handle = map(handle);
            std::memcpy(value, &handle, sizeof handle);
        }
    }
    return bytes;
}

/// The data with each reference put through `map`, or nothing when the data cannot be walked to their end.
template <class Map>
std::optional<std::string> MapHandles(const AcDbProxyData& data, Map map) {
    return data.format == AcDbProxyData::Format::kDxf ? MapDxfHandles(data.bytes, map)
                                                      : MapBinaryHandles(data.bytes, map);
}

/// The filers of a clone, through which the references travel as ids, to be translated.
bool IsCloning(const AcDbDwgFiler& filer) {
    const AcDb::FilerType type = filer.filerType();
    return type == AcDb::kDeepCloneFiler || type == AcDb::kWblockCloneFiler || type == AcDb::kIdXlateFiler;
}

}  // namespace

// A clone reads the original's references as ids, and keeps them until the translated ones come, in place of the
// handles in its data: its data still hold the original drawing's handles, which its own drawing may give to others.

namespace {

/// What a clone keeps while it is made, beside the proxy rather than in it, so that the proxies keep the layout that
/// siblings built against the first headers make them with.
struct CloneState {
    /// The objects that the data's references name, in their order, still to be written there; a proxy entity keeps
    /// its own.
    std::vector<AcDbObjectId> references;
    /// The records that the data name by their names, in their order, null where the original's drawing has none of
    /// that name; a record brought under another name is named so in the clone's data.
    std::vector<AcDbObjectId> namedRecords;
};

/// The mapping whose clone is under way, if any: null for a clone's filer that a caller uses by itself.
const AcDbIdMapping* cloneMapping = nullptr;

/// What each proxy keeps, under the mapping of the clone that it is read for.
struct CloneKey {
    const AcDbIdMapping* mapping;
    const AcDbObject* proxy;
    bool operator==(const CloneKey&) const = default;
};

struct CloneKeyHash {
    std::size_t operator()(const CloneKey& key) const {
        const std::hash<const void*> hash;
        return hash(key.mapping) ^ (hash(key.proxy) << 1);
    }
};

std::unordered_map<CloneKey, CloneState, CloneKeyHash>& CloneStates() {
    static std::unordered_map<CloneKey, CloneState, CloneKeyHash> states;
    return states;
}

/// Reads the proxy's data, and while a clone is made what it keeps until its ids are translated: `ownReferences`
/// where the proxy holds them itself.
Acad::ErrorStatus ReadKept(AcDbDwgFiler& filer, const AcDbObject& proxy, AcDbProxyData& data,
                           std::vector<AcDbObjectId>* ownReferences) {
    const Acad::ErrorStatus status = ReadData(filer, data);
    if (!IsCloning(filer) || status != Acad::eOk) return status;
    CloneState& state = CloneStates()[{cloneMapping, &proxy}];
    std::vector<AcDbObjectId>& references = ownReferences ? *ownReferences : state.references;
    std::vector<AcDbObjectId>& namedRecords = state.namedRecords;
    std::uint32_t count = 0;
    filer.readUInt32(&count);
    references.assign(std::min<std::size_t>(count, filer.filerStatus() == Acad::eOk ? count : 0), {});
    for (AcDbObjectId& id : references) filer.readSoftPointerId(&id);
    // The records named by their names, and after them those that the data own, were for the clone to bring along;
    // the first are kept, to name the records brought by their names there once they are translated.
    std::uint32_t named = 0;
    filer.readUInt32(&named);
    namedRecords.clear();
    for (AcDbObjectId record; named != 0 && filer.filerStatus() == Acad::eOk; --named) {
        filer.readHardPointerId(&record);
        namedRecords.push_back(record);
    }
    if (filer.filerStatus() != Acad::eOk || filer.filerType() != AcDb::kIdXlateFiler) return filer.filerStatus();
    std::size_t next = 0;
    const auto translated = [&](AcDbHandle) { return next < references.size() ? references[next++].handle() : 0; };
    if (std::optional<std::string> bytes = MapHandles(data, translated)) data.bytes = std::move(*bytes);
    if (!namedRecords.empty() && data.format == AcDbProxyData::Format::kDxf) {
        data.bytes = WithRecordsNamed(data, namedRecords);
    }
    references.clear();
    CloneStates().erase({cloneMapping, &proxy});
    return Acad::eOk;
}

Acad::ErrorStatus WriteKept(AcDbDwgFiler& filer, const AcDbObject& record, const AcDbProxyData& data,
                            const std::vector<AcDbObjectId>* ownReferences) {
    const AcDb::FilerType type = filer.filerType();
    const bool isCopied = type == AcDb::kCopyFiler || IsCloning(filer);
    if (!isCopied) return WriteData(filer, data);
    static const CloneState none;
    const auto kept = CloneStates().find({cloneMapping, &record});
    const CloneState& state = kept == CloneStates().end() ? none : kept->second;
    const std::vector<AcDbObjectId>& references = ownReferences ? *ownReferences : state.references;
    const std::vector<AcDbObjectId>& namedRecords = state.namedRecords;
    // The original hands its copy, a plain one such as a block's explode takes as well as a clone, its data without
    // what watches it, and without what it owns but where a clone into another drawing takes that along.
    AcDbProxyData copied = data;
    const bool isOriginal = type != AcDb::kIdXlateFiler;
    const bool keepsExtension = type == AcDb::kWblockCloneFiler && acdbCloneBringsExtensionDictionaries() &&
                                record.database() && copied.format == AcDbProxyData::Format::kDxf &&
                                OwnsItsExtension(record, copied.bytes);
    if (isOriginal && copied.format == AcDbProxyData::Format::kDxf) {
        copied.bytes = WithPartsUnnumbered(WithoutOwnersBrackets(copied.bytes, keepsExtension));
    }
    const Acad::ErrorStatus status = WriteData(filer, copied);
    if (status != Acad::eOk || type == AcDb::kCopyFiler) return status;
    std::vector<AcDbObjectId> named = references;
    if (named.empty() && record.database()) {
        MapHandles(copied, [&](AcDbHandle handle) {
            named.push_back(record.database()->idOfHandle(handle));
            return handle;
        });
        if (type == AcDb::kWblockCloneFiler) {
            const std::vector<AcDbObjectId> all = named;
            for (AcDbObjectId& id : named) {
                if (WatchesWhatStaysBehind(record, id, all)) id = AcDbObjectId();
            }
        }
    }
    filer.writeUInt32(static_cast<std::uint32_t>(named.size()));
    for (const AcDbObjectId id : named) filer.writeSoftPointerId(id);
    // A clone into another drawing brings along what these ids name, as it does for any object, and what the record
    // owns among those that its data name. The copy hands the records named by their names on to be translated.
    std::vector<AcDbObjectId> records = !isOriginal         ? namedRecords
                                        : record.database() ? NamedRecordIds(*record.database(), data)
                                                            : std::vector<AcDbObjectId>();
    if (keepsExtension) {
        std::ranges::copy_if(named, std::back_inserter(records), [&](AcDbObjectId id) {
            const AcDbObject* object = acdbPeekObject(id);
            return object && object->ownerId() == record.objectId();
        });
    }
    filer.writeUInt32(static_cast<std::uint32_t>(records.size()));
    for (const AcDbObjectId id : records) filer.writeHardPointerId(id);
    return filer.filerStatus();
}

}  // namespace

Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    return ReadKept(*filer, *this, data_, nullptr);
}

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    return WriteKept(*filer, *this, data_, nullptr);
}

Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* filer) {
    AcDbEntity::dwgInFields(filer);
    return ReadKept(*filer, *this, data_, &references_);
}

Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbEntity::dwgOutFields(filer);
    return WriteKept(*filer, *this, data_, &references_);
}

AcDbObjectId acdbKeptDimensionStyle(const AcDbDatabase& database, std::wstring_view name) {
    for (const AcDbObjectId id : database.objectIds()) {
        const AcDbProxyData* data = acdbProxyData(acdbPeekObject(id));
        if (!data || data->format != AcDbProxyData::Format::kDxf || !IsSameName(data->dxfName, L"DIMSTYLE")) continue;
        // Its name is the first group 2 of its own groups.
        std::optional<std::string_view> named;
        ForEachDxfGroup(data->bytes, [&](int code, std::string_view value, std::string_view) {
            if (code == 2 && !named) named = value;
        });
        if (named && IsSameName(FromUtf8(*named), name)) return id;
    }
    return {};
}

std::vector<AcDbHandle> acdbProxyReferences(const AcDbProxyData& data) {
    std::vector<AcDbHandle> handles;
    const bool walked = MapHandles(data, [&](AcDbHandle handle) {
                            handles.push_back(handle);
                            return handle;
                        }).has_value();
    if (!walked) handles.clear();
    return handles;
}

std::vector<AcDbHandle> acdbProxyPartHandles(const AcDbProxyData& data) {
    std::vector<AcDbHandle> handles;
    if (data.format != AcDbProxyData::Format::kDxf) return handles;
    bool isInParts = false;
    ForEachDxfGroup(data.bytes, [&](int code, std::string_view value, std::string_view) {
        isInParts = isInParts || code == 0;
        const std::optional<AcDbHandle> handle = isInParts && code == 5 ? Parsed<AcDbHandle>(value, 16) : std::nullopt;
        if (handle && *handle != 0) handles.push_back(*handle);
    });
    return handles;
}

std::vector<AcDbProxyNamedRecord> acdbProxyNamedRecords(const AcDbProxyData& data) {
    std::vector<AcDbProxyNamedRecord> records;
    if (data.format != AcDbProxyData::Format::kDxf) return records;
    const auto isOfKind = [&](const NamingGroup& group) { return IsSameName(group.dxfName, data.dxfName); };
    if (std::ranges::none_of(kNamingGroups, isOfKind)) return records;
    // The record's own groups: its parts, which begin at its first type line, name no records of its kind.
    bool isInParts = false;
    ForEachDxfGroup(data.bytes, [&](int code, std::string_view value, std::string_view) {
        isInParts = isInParts || code == 0;
        for (const NamingGroup& group : kNamingGroups) {
            if (!isInParts && isOfKind(group) && group.code == code && !value.empty())
                records.push_back({group.kind, FromUtf8(value)});
        }
    });
    return records;
}

const AcDbProxyData* acdbProxyData(const AcDbObject* object) {
    if (const auto* entity = AcDbProxyEntity::cast(object)) return &entity->data();
    const auto* proxy = AcDbProxyObject::cast(object);
    return proxy ? &proxy->data() : nullptr;
}

ProxyCloneScope::ProxyCloneScope(const AcDbIdMapping& mapping) : outer_(std::exchange(cloneMapping, &mapping)) {}

ProxyCloneScope::~ProxyCloneScope() {
    cloneMapping = outer_;
}

void ForgetProxyClones(const AcDbIdMapping& mapping) {
    std::erase_if(CloneStates(), [&](const auto& entry) { return entry.first.mapping == &mapping; });
}
