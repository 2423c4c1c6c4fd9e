#include "cad/files/object_loader.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <functional>
#include <utility>

#include "cad/database/head_brackets.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/binary_filer.h"
#include "cad/files/dxf_outline.h"
#include "cad/files/dxf_records.h"
#include "host/binary_notes.h"
#include "system/utf8.h"

namespace {

std::unique_ptr<AcDbObject> MakeProxy(const StoredObject& stored) {
    const FileClass& from = *stored.fileClass;
    AcDbProxyData data{from.name,
                       from.dxfName,
                       from.appName,
                       from.dwgVersion,
                       from.maintenanceVersion,
                       from.proxyFlags,
                       stored.format,
                       std::string(stored.fields)};
    if (from.isEntity) return std::make_unique<AcDbProxyEntity>(std::move(data));
    return std::make_unique<AcDbProxyObject>(std::move(data));
}

/// A file may name any class at all; only these can be what it says they are.
bool CanBeMade(const AcRxClass& rxClass, bool asEntity) {
    const auto is = [&](const AcRxClass* base) { return rxClass.isDerivedFrom(base); };
    return is(AcDbObject::desc()) && is(AcDbEntity::desc()) == asEntity && !is(AcDbSymbolTable::desc()) &&
           !is(AcDbProxyEntity::desc()) && !is(AcDbProxyObject::desc());
}

bool IsWithin(std::string_view part, std::string_view whole) {
    return std::less_equal()(whole.data(), part.data()) &&
           std::less_equal()(part.data() + part.size(), whole.data() + whole.size());
}

/// `name` is the record's, by its type and handle, or the line of its type where it has none, as its warnings name it.
[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
    throw FileError(name + ' ' + reason);
}

/// A record that its object's reader cannot read: why, after the object's name.
struct DamagedRecord : FileError {
    DamagedRecord(const std::string& name, const std::string& damage)
        : FileError(name + " is damaged: " + damage), damage(damage) {}
    std::string damage;
};

/// `name()` gives the record's name, which only a refusal needs.
template <class Name>
void CheckHandle(const StoredObject& stored, const Name& name) {
    if (!stored.object) Refuse(name(), "has the handle of another object");
    if (stored.handle > kHighestHandle) Refuse(name(), "has a handle that is out of range");
}

template <class Name>
Acad::ErrorStatus CheckRead(const Name& name, const AcDbFiler& filer, Acad::ErrorStatus status) {
    if (status == Acad::eOk) status = filer.filerStatus();
    if (status != Acad::eOk && status != Acad::eMakeMeProxy) throw DamagedRecord(name(), FailureText(filer, status));
    return status;
}

/// Whether the head of a record gives it vertices or attributes (66 1), which follow it.
bool HasParts(std::span<const DxfGroup> groups) {
    for (const DxfGroup& group : groups) {
        if (group.code == dxf::kType) return false;
        if (group.code == dxf::kPartsFollow) return group.Integer() == 1;
    }
    return false;
}

}  // namespace

void ObjectLoader::Attach(StoredObject& stored) {
    const AcRxClass* rxClass = RuntimeClassOf(stored);
    std::unique_ptr<AcDbObject> object(rxClass ? static_cast<AcDbObject*>(rxClass->create()) : nullptr);
    // Before any record is read: a reference to a part may come first. A block reference's reader keeps no attributes,
    // unless it keeps the record as it came.
    if (stored.format == FieldFormat::kDxf) {
        if (!object) {
            dxf_.CountParts(stored.groups);
        } else if (stored.fileClass == blockReferences_) [[unlikely]] {
            dxf_.CountPartsRead(stored.groups);
        }
    }
    stored.object = loader_.attach(object ? std::move(object) : MakeProxy(stored), stored.handle);
    CheckHandle(stored, [&] { return RefusedName(stored); });
}

void ObjectLoader::Bind(StoredObject& stored, AcDbObjectId id) {
    stored.object = loader_.bind(id, stored.handle);
    CheckHandle(stored, [&] { return RefusedName(stored); });
}

bool ObjectLoader::Read(StoredObject& stored) {
    const bool isBinary = stored.format == FieldFormat::kBinary;
    if (!stored.fileClass->isEntity) dxf_.ForgetLayer();
    if (acdbProxyData(stored.object)) {
        if (!isBinary && LeaveOutMalformed(stored)) return false;
        // Every foreign DXF file has styles, layouts and materials; that they are kept is not worth a word.
        if (isBinary || stored.fileClass->isEntity) {
            warnings_.Add(stored.fileClass->Title() + " is of an unknown class and is kept as a proxy");
        }
        // Each leaves out what it finds, the one after the other.
        const bool isMerged = !isBinary && LeaveOutMergedVertices(stored);
        if (!isBinary && (LeaveOutLostType(stored) || isMerged))
            stored.object = loader_.replace(stored.object->objectId(), MakeProxy(stored));
        bool isMended = false;
        if (!isBinary) {
            NoteEndOfPartsLost(stored);
            isMended = MendVertexPoints(stored);
        }
        if (!isBinary && NullReferencesToNothing(stored)) isMended = true;
        if (!isBinary && MendLayersNotUtf8(stored)) isMended = true;
        if (isMended) stored.object = loader_.replace(stored.object->objectId(), MakeProxy(stored));
        FillProxy(stored);
        return true;
    }
    if (isBinary) {
        if (ReadBinary(stored) == Acad::eOk) return true;
    } else if (!stored.fileClass->isEntity) {
        if (ReadDxf(stored) == Acad::eOk) return true;
    } else {
        // Its record ends where the next one's type begins, and the rest of the file does without it.
        try {
            if (ReadDxf(stored) == Acad::eOk) return true;
        } catch (const DamagedRecord& damaged) {
            warnings_.Add(NameOf(stored) + ": it is damaged: " + damaged.damage + "; it is not kept");
            damaged_.push_back(&stored);
            return false;
        }
    }

    const AcDbObjectId id = stored.object->objectId();
    if (stored.object->isKindOf(AcDbSymbolTable::desc()) || stored.object->isKindOf(AcDbSymbolTableRecord::desc()) ||
        id == database().namedObjectsDictionaryId()) {
        Refuse(RefusedName(stored), "is of a newer version, and the drawing cannot do without it");
    }
    if (!isBinary && LeaveOutMalformed(stored)) {
        dxf_.TakeKeptBecause();
        return false;
    }
    // A record that lacks what its object needs is kept as it came all the same, and the loss named.
    if (const std::string lost = isBinary ? std::exchange(binaryKeptBecause_, {}) : dxf_.TakeKeptBecause();
        !lost.empty()) {
        // But not without subclass markers, which R2018 demands of every entity, and a proxy cannot be given.
        if (!isBinary && std::ranges::none_of(GroupsOf(stored),
                                              [](const DxfGroup& group) { return group.code == dxf::kSubclass; })) {
            warnings_.NotKept(NameOf(stored) + " in the form of R12, since " + lost);
            return false;
        }
        warnings_.Add(NameOf(stored) + ": " + lost + "; it is kept as it came and written back so");
    } else {
        warnings_.Add(stored.fileClass->Title() + " is of a newer version or form and is kept as a proxy");
    }
    if (!isBinary) {
        LeaveOutMergedVertices(stored);
        LeaveOutLostType(stored);
        dxf_.CountParts(GroupsOf(stored));
        NoteEndOfPartsLost(stored);
        MendVertexPoints(stored);
        NullReferencesToNothing(stored);
        MendLayersNotUtf8(stored);
    }
    stored.object = loader_.replace(id, MakeProxy(stored));
    FillProxy(stored);
    return true;
}

bool ObjectLoader::LeaveOutMalformed(StoredObject& stored) {
    // An entity kept as it came, whose group holds what its kind cannot be, is left out as a read one is; any other
    // record refuses the file (FillProxy).
    if (!stored.fileClass->isEntity) return false;
    const std::span<const DxfGroup> groups = GroupsOf(stored);
    const auto malformed = std::ranges::find_if(groups, [](const DxfGroup& group) { return !group.IsWellFormed(); });
    if (malformed == groups.end()) [[likely]]
        return false;
    const bool isInFile = lines_ && lines_->Holds(malformed->value());
    warnings_.Add(
        NameOf(stored) + ": it is damaged: " +
        malformed->Complaint(isInFile ? std::optional(lines_->LineOf(malformed->value()) - 1) : std::nullopt) +
        "; it is not kept");
    damaged_.push_back(&stored);
    return true;
}

bool ObjectLoader::LeaveOutLostType(StoredObject& stored) {
    // Only an entity's: another record's group 5 may be no handle, such as a dimension style's block.
    if (!stored.fileClass->isEntity || stored.groups.empty()) return false;
    dxf_.Load(stored.groups);
    const std::optional<DxfGroup>& lost = dxf_.Intruder();
    if (!lost) return false;
    const std::span<const DxfGroup> groups = stored.groups;
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    const auto lostAt =
        std::ranges::find(groups, lost->value().data(), [](const DxfGroup& group) { return group.value().data(); });
    // A lost part runs to the next one's type line, and the parts after it stay. Before the first part the lost
    // object is a part too where its markers say so, or where the head gives it parts (66 1); otherwise it is another
    // entity's head, whose vertices or attributes follow, and all goes from there.
    const auto firstPart = std::ranges::find_if(groups, isType);
    const auto nextType = std::find_if(lostAt, groups.end(), isType);
    const auto isPartMarker = [](const DxfGroup& group) {
        return group.code == dxf::kSubclass && (group.Word() == "AcDbVertex" || group.Word() == "AcDbAttribute");
    };
    const auto lostEnd = lostAt > firstPart ||
                                 HasParts(groups.first(static_cast<std::size_t>(lostAt - groups.begin()))) ||
                                 std::any_of(lostAt, nextType, isPartMarker)
                             ? nextType
                             : groups.end();
    // Each lost object up to the next type line has a handle of its own, which begins it.
    warnings_.Add(NameOf(stored) + ": " + dxf_.TypeMissing(*lost));
    for (const DxfGroup& group : std::span(lostAt + 1, nextType)) {
        if (group.code == dxf::kHandle) warnings_.Add(NameOf(stored) + ": " + dxf_.TypeMissing(group));
    }
    // From the line of a group's code, which ends just before its value.
    const auto codeLine = [&](auto group) {
        if (group == groups.end()) return stored.fields.size();
        const auto before = static_cast<std::size_t>(group->value().data() - stored.fields.data()) - 1;
        const std::size_t end = stored.fields.rfind('\n', before - 1);
        return end == std::string_view::npos ? 0 : end + 1;
    };
    const std::size_t cutFrom = codeLine(lostAt);
    const std::size_t cutTo = codeLine(lostEnd);
    if (lostEnd == groups.end()) {
        stored.groups = groups.first(static_cast<std::size_t>(lostAt - groups.begin()));
        stored.fields = stored.fields.substr(0, cutFrom);
        return true;
    }
    std::vector<DxfGroup>& keptGroups = keptGroups_.emplace_back(groups.begin(), lostAt);
    keptGroups.insert(keptGroups.end(), lostEnd, groups.end());
    stored.groups = keptGroups;
    KeepFields(stored, std::string(stored.fields.substr(0, cutFrom)).append(stored.fields.substr(cutTo)));
    return true;
}

bool ObjectLoader::LeaveOutMergedVertices(StoredObject& stored) {
    const std::span<const DxfGroup> groups = stored.groups;
    if (stored.fileClass->dxfName != L"POLYLINE" || groups.empty() ||
        !IsWithin(groups.front().value(), stored.fields) || !IsWithin(groups.back().value(), stored.fields)) {
        return false;
    }
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    const auto isPointOrMarker = [](const DxfGroup& group) {
        return group.code == 10 || (group.code == dxf::kSubclass && group.Word() == "AcDbVertex");
    };
    // From the line of a group's code, which ends just before its value.
    const auto codeLine = [&](std::span<const DxfGroup>::iterator group) {
        if (group == groups.end()) return stored.fields.size();
        const auto before = static_cast<std::size_t>(group->value().data() - stored.fields.data()) - 1;
        const std::size_t end = stored.fields.rfind('\n', before - 1);
        return end == std::string_view::npos ? 0 : end + 1;
    };
    // A vertex without a handle that lost its type line follows the one before it, whose first group it gives again,
    // and then its point or marker: the groups from there, up to the next type line, are a vertex's, and not kept. One
    // with a handle is known by it.
    std::vector<std::pair<std::size_t, std::size_t>> cuts;
    for (auto part = std::ranges::find_if(groups, isType); part != groups.end();) {
        const auto next = std::find_if(part + 1, groups.end(), isType);
        const std::span<const DxfGroup> vertex(part + 1, next);
        const bool isVertex = part->Word() == "VERTEX";
        part = next;
        if (!isVertex || vertex.empty() || FindOwnHandle(vertex, false)) continue;
        const DxfGroup& first = vertex.front();
        const auto beginsVertex = [&](const DxfGroup& group) {
            return group.code == first.code && (group.code != dxf::kSubclass || group.Word() == first.Word());
        };
        bool hasPoint = false;
        std::optional<std::span<const DxfGroup>::iterator> lostAt;
        for (auto group = vertex.begin(); group != vertex.end(); ++group) {
            if (group != vertex.begin() && beginsVertex(*group)) {
                const auto end = std::find_if(group + 1, vertex.end(), beginsVertex);
                if (!hasPoint || std::none_of(group + 1, end, isPointOrMarker)) continue;
                warnings_.Add(NameOf(stored) + ": " + dxf_.TypeMissing(*group));
                if (!lostAt) lostAt = group;
            }
            hasPoint = hasPoint || isPointOrMarker(*group);
        }
        if (lostAt) [[unlikely]]
            cuts.emplace_back(codeLine(*lostAt), codeLine(next));
    }
    if (cuts.empty()) [[likely]]
        return false;
    std::string fields;
    std::size_t copied = 0;
    for (const auto& [from, to] : cuts) {
        fields.append(stored.fields.substr(copied, from - copied));
        copied = to;
    }
    fields.append(stored.fields.substr(copied));
    KeepFieldsAndGroups(stored, std::move(fields));
    return true;
}

bool ObjectLoader::MendVertexPoints(StoredObject& stored) {
    if (stored.fileClass->dxfName != L"POLYLINE") return false;
    // The z counts in a 3D polyline, a mesh or a polyface, as the head's flags say, or the vertex's own, which a writer
    // may leave 0; a polyface's face record, flagged 128 without 64, has a point that counts for nothing.
    constexpr std::int64_t kHeadInSpace = 8 | 16 | 64;
    constexpr std::int64_t kInSpace = 32 | 64;
    constexpr std::int64_t kPolyfaceVertex = 64;
    constexpr std::int64_t kFaceRecord = 128;
    const std::span<const DxfGroup> groups = stored.groups;
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    const auto ofCode = [](int code) { return [code](const DxfGroup& group) { return group.code == code; }; };
    const auto flagsOf = [&](std::span<const DxfGroup> record) {
        const auto flags = std::ranges::find_if(record, ofCode(dxf::kFlags));
        return flags == record.end() ? 0 : flags->Integer().value_or(0);
    };
    const auto firstPart = std::ranges::find_if(groups, isType);
    const bool isInSpace = (flagsOf(std::span(groups.begin(), firstPart)) & kHeadInSpace) != 0;
    const auto at = [&](const DxfGroup& group) {
        return lines_ && lines_->Holds(group.value()) ? fmt::format(" at line {}", lines_->LineOf(group.value()) - 1)
                                                      : std::string();
    };
    // Where in the record's fields each lost group is given, with a 0: before the code of the group after it, or after
    // the line of the value before it, with the lines' own ends.
    const std::string_view fields = stored.fields;
    std::vector<std::pair<std::size_t, std::string>> given;
    const auto give = [&](const DxfGroup& next, bool isBefore, std::string_view codes) {
        if (!IsWithin(next.value(), fields)) return;
        std::size_t place = static_cast<std::size_t>(next.value().data() - fields.data());
        std::size_t end = place + next.value().size();
        const std::string_view lineEnd = end < fields.size() && fields[end] == '\r' ? "\r\n" : "\n";
        std::string text;
        if (isBefore) {
            // The start of the line of its code, the line before its value's.
            place = place >= 2 ? fields.rfind('\n', place - 2) : std::string_view::npos;
            place = place == std::string_view::npos ? 0 : place + 1;
        } else {
            place = std::min(end + lineEnd.size(), fields.size());
            if (end >= fields.size()) text += lineEnd;
        }
        for (const char code : codes) text.append(1, code).append("0").append(lineEnd).append("0").append(lineEnd);
        given.emplace_back(place, std::move(text));
    };
    for (auto part = firstPart; part != groups.end();) {
        const auto next = std::find_if(part + 1, groups.end(), isType);
        const std::span<const DxfGroup> vertex(part + 1, next);
        const bool isVertex = part->Word() == "VERTEX";
        const DxfGroup& type = *part;
        part = next;
        if (!isVertex) continue;
        const auto point = std::ranges::find_if(vertex, ofCode(10));
        const std::int64_t flag = flagsOf(vertex);
        const bool hasY = point != vertex.end() && point + 1 != vertex.end() && point[1].code == 20;
        const bool hasZ = hasY && point + 2 != vertex.end() && point[2].code == 30;
        const bool isFaceRecord = (flag & kFaceRecord) != 0 && (flag & kPolyfaceVertex) == 0;
        const bool needsZ = !isFaceRecord && (isInSpace || (flag & kInSpace) != 0);
        const DxfGroup* handle = FindOwnHandle(vertex, false);
        const std::string ofVertex = handle ? " of its vertex #" + Excerpt(handle->value()) : " of its vertex";
        if (point == vertex.end()) {
            const auto rest = std::ranges::find_if(
                vertex, [](const DxfGroup& group) { return group.code == 20 || group.code == 30; });
            if (rest != vertex.end()) [[unlikely]] {
                // A z alone has lost the y before it too, which another program cannot do without.
                const bool lacksY = rest->code == 30;
                warnings_.Add(fmt::format("{}: point 10{} has no x (group 10){}, before group {} \"{}\"{}; {} 0 now",
                                          NameOf(stored), ofVertex, lacksY ? " and no y (group 20)" : "", rest->code,
                                          Excerpt(rest->value()), at(*rest), lacksY ? "they are" : "it is"));
                give(*rest, true, lacksY ? "12" : "1");
            } else if (!isFaceRecord && !vertex.empty()) [[unlikely]] {
                // The point follows the vertex's markers, and comes before its flags.
                const auto marker = std::ranges::find_if(vertex.rbegin(), vertex.rend(), ofCode(dxf::kSubclass));
                const auto flags = std::ranges::find_if(vertex, ofCode(dxf::kFlags));
                warnings_.Add(fmt::format("{}: its vertex{}{} has no point (groups 10, 20 and 30); it is 0,0,0 now",
                                          NameOf(stored), handle ? " #" + Excerpt(handle->value()) : "", at(type)));
                if (marker != vertex.rend()) {
                    give(*marker, false, "123");
                } else if (flags != vertex.end()) {
                    give(*flags, true, "123");
                } else {
                    give(vertex.back(), false, "123");
                }
            }
        } else if (!hasY || (!hasZ && needsZ)) [[unlikely]] {
            // Without its y, the z may follow the x at once.
            const bool zFollowsX = !hasY && point + 1 != vertex.end() && point[1].code == 30;
            const bool lacksZ = needsZ && !hasZ && !zFollowsX;
            const std::string point2 =
                hasY ? std::string(point->value()) + "," + std::string(point[1].value()) : std::string(point->value());
            warnings_.Add(fmt::format(
                "{}: point 10 \"{}\"{}{} has no {}; {} 0 now", NameOf(stored), Excerpt(point2), at(*point), ofVertex,
                !hasY ? (lacksZ ? "y (group 20) and no z (group 30)" : "y (group 20)") : "z (group 30)",
                !hasY && lacksZ ? "they are" : "it is"));
            give(hasY ? point[1] : point[0], false, !hasY ? (lacksZ ? "23" : "2") : "3");
        }
    }
    if (given.empty()) [[likely]]
        return false;
    std::string mended;
    std::size_t copied = 0;
    for (const auto& [place, text] : given) {
        mended.append(fields.substr(copied, place - copied)).append(text);
        copied = place;
    }
    mended.append(fields.substr(copied));
    KeepFieldsAndGroups(stored, std::move(mended));
    return true;
}

void ObjectLoader::NoteEndOfPartsLost(const StoredObject& stored) {
    const auto isType = [](const DxfGroup& group) { return group.code == dxf::kType; };
    const auto last = std::find_if(stored.groups.rbegin(), stored.groups.rend(), isType);
    const std::wstring_view type = stored.fileClass->dxfName;
    // A polyline's or a reference's head that gives it parts, none of which is left, is given their end all the same.
    if (last == stored.groups.rend() && (type == L"POLYLINE" || type == L"INSERT") && HasParts(stored.groups)) {
        warnings_.Add(
            fmt::format("{}: group 66 gives it {}, but neither they nor their end (SEQEND) follow; it is "
                        "written back with an end",
                        NameOf(stored), type == L"POLYLINE" ? "vertices" : "attributes"));
        return;
    }
    // Only vertices, attributes and their end follow another record's groups.
    if (last == stored.groups.rend() || last->Word() == "SEQEND") return;
    const std::string_view parts = last->Word() == "VERTEX" ? "vertices" : "attributes";
    warnings_.Add(NameOf(stored) + ": its " + std::string(parts) +
                  " lack their end (SEQEND); they are written back with one");
}

bool ObjectLoader::NullReferencesToNothing(StoredObject& stored) {
    const std::span<const DxfGroup> groups = GroupsOf(stored);
    std::vector<std::size_t> toNothing;
    // The record's owner is the first pointer of its head, outside its brackets and before its first marker.
    bool isInHead = true;
    HeadBrackets brackets;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& group = groups[i];
        if (group.code == dxf::kType || group.code == dxf::kSubclass) isInHead = false;
        const int next = i + 1 < groups.size() ? groups[i + 1].code : HeadBrackets::kEnd;
        const bool isInBracket =
            isInHead && brackets.Takes(group.code, group.code == dxf::kBracket ? group.Word() : "", next);
        if (group.code == dxf::kSoftPointer && isInHead && !isInBracket) {
            isInHead = false;
            continue;
        }
        if (std::string named = dxf_.ToNothing(group); !named.empty()) [[unlikely]] {
            warnings_.Add(NameOf(stored) + ": " + named);
            // Where another object's groups were cut from the middle of the record, its fields are a copy.
            if (IsWithin(group.value(), stored.fields)) toNothing.push_back(i);
        }
    }
    if (toNothing.empty()) [[likely]]
        return false;
    // The fields again with each such value null, and the groups with it.
    static constexpr std::string_view kNull = "0";
    std::vector<DxfGroup>& keptGroups = keptGroups_.emplace_back(groups.begin(), groups.end());
    std::string fields;
    std::size_t copied = 0;
    for (const std::size_t i : toNothing) {
        const std::string_view value = groups[i].value();
        const auto at = static_cast<std::size_t>(value.data() - stored.fields.data());
        fields.append(stored.fields.substr(copied, at - copied)).append(kNull);
        copied = at + value.size();
        keptGroups[i] = DxfGroup(groups[i].code, kNull);
    }
    fields.append(stored.fields.substr(copied));
    stored.groups = keptGroups;
    KeepFields(stored, std::move(fields));
    return true;
}

bool ObjectLoader::MendLayersNotUtf8(StoredObject& stored) {
    if (!dxf_.namesTexts() || !stored.fileClass->isEntity) [[likely]]
        return false;
    const std::span<const DxfGroup> groups = GroupsOf(stored);
    std::vector<std::size_t> layers;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code == dxf::kLayer && !IsUtf8(groups[i].value())) layers.push_back(i);
    }
    if (layers.empty()) [[likely]]
        return false;
    // The fields that an earlier pass gave the record hold its groups in their order; the groups stay where the file
    // has them, which names their lines, but for those given here.
    const auto scan = [](std::string_view fields) {
        std::vector<DxfGroup> all;
        DxfScanner scanner(fields);
        for (DxfGroup group; scanner.Next(group);) all.push_back(group);
        return all;
    };
    const std::vector<DxfGroup> inFields = scan(stored.fields);
    if (inFields.size() != groups.size()) return false;
    std::string fields;
    std::size_t copied = 0;
    for (const std::size_t i : layers) {
        const std::string_view value = inFields[i].value();
        const auto at = static_cast<std::size_t>(value.data() - stored.fields.data());
        fields.append(stored.fields.substr(copied, at - copied)).append(dxf_.KeptText(groups[i]));
        copied = at + value.size();
        layersNotUtf8_.push_back(groups[i]);
    }
    fields.append(stored.fields.substr(copied));
    std::vector<DxfGroup>& kept = keptGroups_.emplace_back(groups.begin(), groups.end());
    KeepFields(stored, std::move(fields));
    const std::vector<DxfGroup> given = scan(stored.fields);
    for (const std::size_t i : layers) kept[i] = given[i];
    stored.groups = kept;
    return true;
}

void ObjectLoader::KeepFieldsAndGroups(StoredObject& stored, std::string fields) {
    KeepFields(stored, std::move(fields));
    DxfScanner scanner(stored.fields);
    std::vector<DxfGroup>& kept = keptGroups_.emplace_back();
    for (DxfGroup group; scanner.Next(group);) kept.push_back(group);
    stored.groups = kept;
}

void ObjectLoader::KeepFields(StoredObject& stored, std::string fields) {
    std::optional<std::size_t> line;
    if (const auto kept = keptLines_.find(stored.fields.data()); kept != keptLines_.end()) {
        line = kept->second;
    } else if (lines_ && lines_->Holds(stored.fields) && stored.fields.data() != lines_->file().data()) {
        line = lines_->LineOf(stored.fields) - 1;
    }
    stored.fields = keptFields_.emplace_back(std::move(fields));
    if (line) keptLines_.emplace(stored.fields.data(), *line);
}

bool ObjectLoader::Place(const StoredObject& stored, AcDbObjectId ownerId) {
    return loader_.place(stored.object->objectId(), ownerId) == Acad::eOk;
}

namespace {

/// Makes each reference of the object's extended data to `handle` null, as extended data write it, handle 0: kept as it
/// came, it would name whatever record a save gives that handle.
void NullXDataReferences(AcDbObject& object, AcDbHandle handle) {
    const ResbufPtr chain(object.xData());
    for (resbuf* item = chain.get(); item; item = item->rbnext) {
        if (item->restype == dxf::kXDataHandle && std::wcstoull(item->resval.rstring.c_str(), nullptr, 16) == handle)
            item->resval.rstring = L"0";
    }
    object.setXData(chain.get());
}

}  // namespace

std::unique_ptr<AcDbDatabase> ObjectLoader::Finish(AcDbHandle handseed) {
    for (const auto& [name, object, reference] : referencesToParts_) {
        const std::string word = dxf_.PartNotKept(reference);
        if (word.empty()) continue;
        warnings_.Add(fmt::format("{}: {}", name, word));
        NullXDataReferences(*object, reference.handle);
    }
    return loader_.finish(std::max(handseed_, handseed <= kHighestHandle ? handseed : 0));
}

AcRxClass* ObjectLoader::RuntimeClassOf(const StoredObject& stored) {
    const bool isBinary = stored.format == FieldFormat::kBinary;
    const FileClass& fileClass = *stored.fileClass;
    const auto [entry, isNew] = runtimeClasses_[isBinary].try_emplace(&fileClass);
    if (isNew) {
        AcRxClass* rxClass = isBinary ? acrxFindAcRxClass(fileClass.name) : ClassOfDxfName(fileClass.dxfName);
        if (rxClass && CanBeMade(*rxClass, fileClass.isEntity)) entry->second = rxClass;
        if (!isBinary && fileClass.dxfName == L"INSERT") blockReferences_ = &fileClass;
    }
    return entry->second;
}

Acad::ErrorStatus ObjectLoader::ReadBinary(const StoredObject& stored) {
    const auto name = [&] { return RefusedName(stored); };
    NotingBinaryFiler filer(database(), stored.fields);
    const Acad::ErrorStatus status = CheckRead(name, filer, stored.object->dwgInFields(&filer));
    if (status == Acad::eMakeMeProxy) binaryKeptBecause_ = ToUtf8(filer.TakeKeptBecause());
    if (filer.MetNonFinite())
        warnings_.Add(stored.fileClass->Title() + " had a number that is not finite; it is 0 now");
    // Fields that the class does not know would be lost at the next save.
    return filer.AtEnd() ? status : Acad::eMakeMeProxy;
}

Acad::ErrorStatus ObjectLoader::ReadDxf(const StoredObject& stored) {
    const auto name = [&] { return RefusedName(stored); };
    dxf_.Load(GroupsOf(stored));
    const Acad::ErrorStatus read = ReadDxfFields(*stored.object, dxf_);
    // A record cut short before a subclass that the object cannot do without fails for it: that is the fault to name.
    const bool failed = read != Acad::eMakeMeProxy && (read != Acad::eOk || dxf_.filerStatus() != Acad::eOk);
    if (const std::string cutShort = failed ? dxf_.CutShort() : std::string(); !cutShort.empty()) {
        throw DamagedRecord(name(), cutShort);
    }
    const Acad::ErrorStatus status = CheckRead(name, dxf_, read);
    if (status != Acad::eOk) return status;
    CheckRead(name, dxf_, dxf_.ReadAttachments(*stored.object));
    // The groups that are lost and have names of their own are named so, and not again among the groups unread.
    WarnOfLosses(*stored.fileClass, dxf_, warnings_);
    for (const std::string_view application : dxf_.Applications()) {
        warnings_.NotKept(ApplicationGroupOf(application, stored.fileClass->Title()));
    }
    // The oldest form has entities and table records, and no other objects: one of them without markers lost them.
    if (!stored.fileClass->isEntity && !stored.object->isKindOf(AcDbSymbolTableRecord::desc())) {
        dxf_.NoteMarkersMissing(stored.object->isA()->name());
    }
    for (const std::string& damage : dxf_.Damage()) {
        warnings_.Add(NameOf(stored) + ": " + damage);
    }
    if (dxf_.HasReferencesToParts()) [[unlikely]] {
        for (DxfInput::ReferenceToPart& reference : dxf_.TakeReferencesToParts())
            referencesToParts_.push_back({NameOf(stored), stored.object, std::move(reference)});
    }
    if (dxf_.HasTextsToTitle()) [[unlikely]]
        dxf_.TitleTexts(NameOf(stored));
    return Acad::eOk;
}

/// Gives a proxy entity its layer and colour, where they can be made out; the data itself stays as it came.
void ObjectLoader::FillProxy(const StoredObject& stored) {
    AcDbEntity* entity = AcDbEntity::cast(stored.object);
    if (stored.format == FieldFormat::kBinary) {
        BinaryFiler filer(database(), stored.fields);
        if (entity) entity->AcDbEntity::dwgInFields(&filer);
        return;
    }
    const std::span<const DxfGroup> groups = GroupsOf(stored);
    for (const DxfGroup& group : groups) {
        // There, and nowhere else, this code holds a block's name.
        if (group.code == dxf::kHandle && stored.fileClass->dxfName == L"DIMSTYLE") continue;
        if (!group.IsWellFormed()) [[unlikely]] {
            // The record's line comes with the error; the group's tells where in it.
            const bool isInFile = lines_ && lines_->Holds(group.value());
            Refuse(RefusedName(stored),
                   "is damaged: " +
                       group.Complaint(isInFile ? std::optional(lines_->LineOf(group.value()) - 1) : std::nullopt));
        }
        // Its own handle and its parts', which are no objects, are written back as they came, and no new object may
        // take them. A reference is to an object, whose handle is its own, to the scaffolding, which the writer makes
        // again, or to nothing, and is made null: none raises the handles given.
        const bool isOwn = group.code == dxf::kHandle || group.code == dxf::kDimStyleHandle;
        const AcDbHandle handle = isOwn ? *group.Handle() : 0;
        if (handle <= kHighestHandle) handseed_ = std::max(handseed_, handle + 1);
    }
    dxf_.LoadKept(groups);
    if (entity) entity->AcDbEntity::dxfInFields(&dxf_);
    for (const DxfGroup& layer : std::exchange(layersNotUtf8_, {})) dxf_.NoteKeptText(layer);
    // The data is written back as it came, its proxy graphics among it, damage and all.
    for (const std::wstring& warning : dxf_.warnings()) {
        warnings_.Add(NameOf(stored) + ": " + ToUtf8(warning));
    }
    if (dxf_.HasTextsToTitle()) [[unlikely]]
        dxf_.TitleTexts(NameOf(stored));
}

std::string TypeAndName(const StoredObject& stored) {
    std::string type = stored.fileClass->Title();
    const auto* record = AcDbSymbolTableRecord::cast(stored.object);
    if (!record || record->name().empty()) return type;
    return fmt::format("{} \"{}\"", type, Excerpt(ToUtf8(record->name())));
}

std::string ObjectLoader::NameOf(const StoredObject& stored) const {
    return Titled(stored, TypeAndName(stored));
}

std::string ObjectLoader::RefusedName(const StoredObject& stored) const {
    return Titled(stored, stored.fileClass->Title());
}

std::string ObjectLoader::Titled(const StoredObject& stored, const std::string& title) const {
    if (stored.handle != 0) return title + " #" + HandleText(stored.handle);
    // A DXF record's fields follow the line of its type; those that the loader cut keep it.
    if (const auto kept = keptLines_.find(stored.fields.data()); kept != keptLines_.end()) [[unlikely]] {
        return fmt::format("{} at line {}", title, kept->second);
    }
    if (stored.format != FieldFormat::kDxf || !lines_ || !lines_->Holds(stored.fields) ||
        stored.fields.data() == lines_->file().data()) {
        return title;
    }
    return fmt::format("{} at line {}", title, lines_->LineOf(stored.fields) - 1);
}

std::span<const DxfGroup> ObjectLoader::GroupsOf(const StoredObject& stored) {
    if (!stored.groups.empty() || stored.fields.empty()) return stored.groups;
    cut_.clear();
    DxfScanner scanner(stored.fields);
    for (DxfGroup group; scanner.Next(group);) cut_.push_back(group);
    return cut_;
}
