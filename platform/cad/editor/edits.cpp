#include "cad/editor/edits.h"

#include <fmt/core.h>
#include <fmt/xchar.h>

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "cad/database/curve.h"
#include "cad/database/database.h"
#include "cad/database/grip_data.h"
#include "cad/database/id_mapping.h"
#include "cad/database/match_properties.h"
#include "cad/database/names.h"
#include "cad/database/owned_entities.h"
#include "cad/database/peek.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/command_run.h"
#include "cad/editor/editor_state.h"
#include "cad/editor/selection.h"
#include "cad/editor/system_variables.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"
#include "cad/files/drawing_file.h"
#include "cad/geometry/plane.h"

namespace edit {
namespace {

using Acad::eOk;
using Status = Acad::ErrorStatus;

/// The most entities that model space can hold: as many as an id array can list.
constexpr std::int64_t kMostObjects = std::numeric_limits<int>::max();

/// The size of a grip on the screen, in pixels.
constexpr int kGripSize = 5;

AcDbDatabase& Drawing() {
    return *curDoc()->database();
}

/// An entity picked twice is selected once.
Ids Distinct(const Ids& ids) {
    std::unordered_set<AcDbObjectId> seen;
    Ids distinct;
    for (const AcDbObjectId id : ids) {
        if (seen.insert(id).second) distinct.append(id);
    }
    return distinct;
}

/// Stops at the first failure.
template <class T = AcDbEntity, class Function>
Status ForEach(const Ids& ids, AcDb::OpenMode mode, Function function) {
    for (const AcDbObjectId id : ids) {
        const TAcDbObjectPtr<T> object(id, mode);
        if (const Status status = object ? function(*object) : object.openStatus(); status != eOk) return status;
    }
    return eOk;
}

/// Checks that a user could have picked the entities, and tells the input reactors that one did.
Status Pick(const Ids& ids) {
    const Status status = ForEach(ids, AcDb::kForRead, [](const AcDbEntity& entity) {
        return entity.ownerId() == Drawing().modelSpaceId() ? eOk : Acad::eWrongDatabase;
    });
    if (status != eOk) return status;
    curDoc()->inputPointManager()->reactors().Notify(
        [&](AcEdInputContextReactor& reactor) { reactor.endSSGet(RTNORM, ids); });
    return eOk;
}

/// Runs a command that starts by selecting. The work is given the selection and the list of what it has created.
template <class Work>
Result RunOnSelection(CommandSpec spec, Work work) {
    spec.selection = Distinct(spec.selection);
    Result result;
    result.status = RunCommand(spec, [&] {
        const Status picked = Pick(spec.selection);
        return picked == eOk ? work(spec.selection, result.created) : picked;
    });
    if (!result) result.created.removeAll();
    return result;
}

/// Runs a command that does the same to each selected entity.
template <class T = AcDbEntity, class Change>
Result ChangeEach(const wchar_t* command, const Ids& ids, End end, Change change) {
    return RunOnSelection({command, ids, end},
                          [&](const Ids& selected, Ids&) { return ForEach<T>(selected, AcDb::kForWrite, change); });
}

/// Says on the command line that a record kept as it came stays as it came, with what it did not undergo.
void NameKeptRecord(const AcDbEntity& entity, std::wstring_view undergone) {
    const AcDbProxyData& data = *acdbProxyData(&entity);
    const std::wstring& type = data.dxfName.empty() ? data.className : data.dxfName;
    acedPrompt(fmt::format(L"\n{} #{:X} is kept as it came and was not {}", type, entity.handle(), undergone).c_str());
}

/// Whether the drawing that entities were written out to has the record that a kept record of `source` names by its
/// name: one that the clone brought or found there, whatever it is called there.
bool IsWrittenOut(const AcDbProxyNamedRecord& record, const AcDbDatabase& source, const AcDbIdMapping& clones) {
    // DXF demands a dimension style, and the file has its Standard one where the clone brings none of that name.
    constexpr std::wstring_view kWrittenDimensionStyle = L"Standard";
    AcDbObjectId original;
    switch (record.kind) {
        case AcDbProxyNamedRecord::Kind::kBlock: original = source.findBlock(record.name); break;
        case AcDbProxyNamedRecord::Kind::kTextStyle:
            original = TAcDbObjectPtr<AcDbSymbolTable>(source.textStyleTableId())->idAt(record.name);
            break;
        case AcDbProxyNamedRecord::Kind::kDimensionStyle:
            original = acdbKeptDimensionStyle(source, record.name);
            if (original.isNull()) return IsSameName(record.name, kWrittenDimensionStyle);
            break;
    }
    return !original.isNull() && !clones.lookup(original).isNull();
}

/// Says on the command line which records that the kept records written out name by their names the file lacks.
void NameRecordsLeftBehind(const AcDbIdMapping& clones) {
    constexpr std::wstring_view kKinds[] = {L"block", L"text style", L"dimension style"};
    for (const AcDbIdMapping::Pair& pair : clones.pairs()) {
        // The original's data, which name the records by their names in its own drawing.
        const TAcDbObjectPtr<AcDbEntity> original(pair.key);
        const AcDbProxyData* data = original ? acdbProxyData(original.get()) : nullptr;
        if (!data || !original->database()) continue;
        const std::wstring& type = data->dxfName.empty() ? data->className : data->dxfName;
        for (const AcDbProxyNamedRecord& record : acdbProxyNamedRecords(*data)) {
            if (IsWrittenOut(record, *original->database(), clones)) continue;
            acedPrompt(fmt::format(L"\n{} #{:X} names the {} \"{}\", which the written file lacks", type,
                                   pair.key.handle(), kKinds[static_cast<int>(record.kind)], record.name)
                           .c_str());
        }
    }
}

/// The drawing's records kept as they came, by the handles of their parts (vertices, attributes and their ends),
/// which are no objects.
std::unordered_map<AcDbHandle, AcDbObjectId> PartsOfKeptRecords(const AcDbDatabase& drawing) {
    std::unordered_map<AcDbHandle, AcDbObjectId> owners;
    for (const AcDbObjectId id : drawing.objectIds()) {
        const AcDbProxyData* data = acdbProxyData(acdbPeekObject(id));
        if (!data) continue;
        for (const AcDbHandle part : acdbProxyPartHandles(*data)) owners.emplace(part, id);
    }
    return owners;
}

/// Says on the command line which objects, that a record kept as it came refers to, the file lacks: the reference is
/// written as null there. So is one to a part of a record, which the file lacks with the record, or numbers anew with
/// the record's copy.
void NameReferencesLeftBehind(const AcDbIdMapping& clones) {
    const std::unordered_map<AcDbHandle, AcDbObjectId> parts = PartsOfKeptRecords(Drawing());
    for (const AcDbIdMapping::Pair& pair : clones.pairs()) {
        const TAcDbObjectPtr<AcDbObject> original(pair.key);
        const AcDbProxyData* data = original ? acdbProxyData(original.get()) : nullptr;
        if (!pair.isCloned || !data || !original->database()) continue;
        const std::wstring& type = data->dxfName.empty() ? data->className : data->dxfName;
        for (const AcDbHandle handle : acdbProxyReferences(*data)) {
            const AcDbObjectId id = original->database()->idOfHandle(handle);
            if (const auto part = id.isNull() ? parts.find(handle) : parts.end(); part != parts.end()) {
                const AcDbProxyData& owner = *acdbProxyData(acdbPeekObject(part->second));
                const bool isWritten = !clones.lookup(part->second).isNull();
                acedPrompt(fmt::format(L"\n{} #{:X} refers to #{:X}, a part of {} #{:X}, which the written file {}",
                                       type, pair.key.handle(), handle, owner.dxfName, part->second.handle(),
                                       isWritten ? L"numbers anew: the reference is null there" : L"lacks")
                               .c_str());
                continue;
            }
            // What the record owns stays behind only with what it watches, which is named.
            if (id.isNull() || id.isErased() || !clones.lookup(id).isNull()) continue;
            if (const TAcDbObjectPtr<AcDbObject> object(id); object && object->ownerId() == pair.key) continue;
            acedPrompt(fmt::format(L"\n{} #{:X} refers to #{:X}, which the written file lacks", type, pair.key.handle(),
                                   id.handle())
                           .c_str());
        }
    }
}

/// The rule of every command that transforms what it is given: a record kept as it came, whose data are not
/// understood, refuses, and is passed over by name rather than failing the command for the rest.
Status TransformOrPassOver(AcDbEntity& entity, const AcGeMatrix3d& matrix, std::wstring_view undergone) {
    const Status status = entity.transformBy(matrix);
    if (status == eOk || !acdbProxyData(&entity)) return status;
    NameKeptRecord(entity, undergone);
    return eOk;
}

/// The entities to be copied to another place: a record kept as it came could not be moved there, and would stay on
/// its original, so it is left out by name.
Ids WithoutKeptRecords(const Ids& ids) {
    Ids placeable;
    for (const AcDbObjectId id : ids) {
        // One that cannot be opened goes on, to fail the copy as before.
        const TAcDbObjectPtr<AcDbEntity> entity(id, AcDb::kForRead);
        if (entity && acdbProxyData(entity.get())) {
            NameKeptRecord(*entity, L"copied");
        } else {
            placeable.append(id);
        }
    }
    return placeable;
}

Result Transform(const wchar_t* command, const Ids& ids, const AcGeMatrix3d& matrix, std::wstring_view undergone,
                 End end) {
    return ChangeEach(command, ids, end,
                      [&](AcDbEntity& entity) { return TransformOrPassOver(entity, matrix, undergone); });
}

Status EraseAll(const Ids& ids) {
    for (const AcDbObjectId id : ids) {
        // A reactor may have erased it along with an earlier one.
        if (id.isErased()) continue;
        const TAcDbObjectPtr<AcDbObject> object(id, AcDb::kForWrite);
        if (const Status status = object ? object->erase() : object.openStatus(); status != eOk) return status;
    }
    return eOk;
}

/// Replaces each id by its clone's. An entity without a clone is an error.
Status ToClones(Ids& ids, const AcDbIdMapping& clones) {
    for (AcDbObjectId& id : ids) id = clones.lookup(id);
    return ids.contains(AcDbObjectId::kNull) ? Acad::eNotApplicable : eOk;
}

/// The clones are appended where their originals lie and moved afterwards, which is what entities count on.
Status PlaceCopies(Ids ids, const AcGeVector3d& by, Ids& created) {
    AcDbIdMapping clones;
    if (const Status status = Drawing().deepCloneObjects(ids, Drawing().modelSpaceId(), clones); status != eOk)
        return status;
    if (const Status status = ToClones(ids, clones); status != eOk) return status;
    created.append(ids);
    const AcGeMatrix3d move = AcGeMatrix3d::translation(by);
    return ForEach(ids, AcDb::kForWrite, [&](AcDbEntity& copy) { return TransformOrPassOver(copy, move, L"moved"); });
}

/// Clones entities into a block of another drawing, and replaces the ids by the clones'.
Status CloneAcross(AcDbDatabase& source, Ids& ids, AcDbObjectId block, AcDbIdMapping& clones) {
    const Status status = source.wblockCloneObjects(ids, block, clones);
    return status == eOk ? ToClones(ids, clones) : status;
}

Status WriteOut(Ids& ids, AcDbDatabase& target, AcDbIdMapping& clones) {
    const auto& reactors = acedEditor()->reactors();
    reactors.Notify([&](AcEditorReactor& reactor) { reactor.beginWblock(&target, &Drawing()); });
    const Status status = CloneAcross(Drawing(), ids, target.modelSpaceId(), clones);
    reactors.Notify([&](AcEditorReactor& reactor) { reactor.endWblock(&target); });
    return status;
}

/// The clipboard arrives in a block of its own and is copied out of that. Cloned straight into model space, the
/// entities would not know that they are fresh copies, and would take up with whatever lies at their old place.
Status PasteFrom(AcDbDatabase& clipboard, Ids ids, const AcGeVector3d& by, Ids& created) {
    AcDbObjectId blockId;
    {
        const TAcDbObjectPtr<AcDbBlockTable> table(Drawing().blockTableId(), AcDb::kForWrite);
        auto block = std::make_unique<AcDbBlockTableRecord>();
        if (const Status status = table ? table->add(blockId, block.get()) : table.openStatus(); status != eOk)
            return status;
        block.release()->close();
    }
    AcDbIdMapping clones;
    if (const Status status = CloneAcross(clipboard, ids, blockId, clones); status != eOk) return status;
    if (const Status status = PlaceCopies(ids, by, created); status != eOk) return status;
    return EraseAll({blockId});
}

bool AllBelow(const std::vector<int>& indices, int count) {
    return std::all_of(indices.begin(), indices.end(), [&](int index) { return index >= 0 && index < count; });
}

Status MoveGrips(AcDbEntity& entity, const std::vector<int>& indices, const AcGeVector3d& by) {
    const AcDbViewTableRecord view = acedGetCurrentView();
    const double pixel = view.height / std::max(TheEditorState().screenSize.y, 1.0);
    AcDbGripDataPtrArray grips;
    entity.getGripPoints(grips, pixel, kGripSize, view.viewDirection, 0);
    const std::vector<std::unique_ptr<AcDbGripData>> owned(grips.begin(), grips.end());
    if (!grips.isEmpty()) {
        if (!AllBelow(indices, grips.length())) return Acad::eInvalidIndex;
        AcDbVoidPtrArray appData;
        for (const int index : indices) appData.append(grips[index]->appData());
        return entity.moveGripPointsAt(appData, by, 0);
    }

    AcGePoint3dArray points;
    AcDbIntArray snapModes;
    AcDbIntArray geometryIds;
    entity.getGripPoints(points, snapModes, geometryIds);
    return AllBelow(indices, points.length()) ? entity.moveGripPointsAt(indices, by) : Acad::eInvalidIndex;
}

Status Append(OwnedEntities entities, Ids& created) {
    for (auto& entity : entities) {
        created.append(Drawing().append(std::move(entity)));
        if (created.last().isNull()) return Acad::eWasOpenForRead;
    }
    return eOk;
}

/// Puts the points in the order of the curve, where the curve can say how far along they are.
AcGePoint3dArray AlongCurve(const AcDbCurve& curve, AcGePoint3dArray points) {
    const auto distance = [&](const AcGePoint3d& point) {
        double along = 0;
        curve.getDistAtPoint(point, along);
        return along;
    };
    std::stable_sort(points.begin(), points.end(),
                     [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    return points;
}

Status BreakCurve(AcDbObjectId id, const AcGePoint3dArray& at, Ids& created) {
    TAcDbObjectPtr<AcDbCurve> curve(id, AcDb::kForWrite);
    if (!curve) return curve.openStatus();
    AcDbVoidPtrArray split;
    const Status status = curve->getSplitCurves(AlongCurve(*curve, at), split);
    OwnedEntities pieces = AdoptEntities(split);
    if (status != eOk) return status;
    if (pieces.empty()) return Acad::eNotApplicable;
    for (const auto& piece : pieces) piece->setPropertiesFrom(curve.get());

    if (const Status handed = curve->handOverTo(pieces.front().get()); handed != Acad::eObjectToBeDeleted)
        return handed;
    delete curve.release();
    pieces.front().release()->close();
    pieces.erase(pieces.begin());
    created.append(id);
    return Append(std::move(pieces), created);
}

/// A command for a change of the drawing's history.
Result StepThroughHistory(const wchar_t* command, bool (AcDbDatabase::*step)(), End end) {
    return {RunCommand({.name = command, .end = end, .isUndoStep = false},
                       [&] { return (Drawing().*step)() ? eOk : Acad::eNotApplicable; })};
}

}  // namespace

Result Move(const Ids& ids, const AcGeVector3d& by, End end) {
    return Transform(L"MOVE", ids, AcGeMatrix3d::translation(by), L"moved", end);
}

Result Rotate(const Ids& ids, const AcGePoint3d& about, double angle, const AcGeVector3d& axis, End end) {
    if (axis.isZeroLength()) return {Acad::eInvalidInput};
    return Transform(L"ROTATE", ids, AcGeMatrix3d::rotation(angle, axis, about), L"rotated", end);
}

Result Mirror(const Ids& ids, const AcGePoint3d& about, const AcGeVector3d& normal, End end) {
    if (normal.isZeroLength()) return {Acad::eInvalidInput};
    return Transform(L"MIRROR", ids, AcGeMatrix3d::mirroring({about, normal}), L"mirrored", end);
}

Result Scale(const Ids& ids, const AcGePoint3d& about, double factor, End end) {
    if (!(factor > 0)) return {Acad::eInvalidInput};
    return Transform(L"SCALE", ids, AcGeMatrix3d::scaling(factor, about), L"scaled", end);
}

Result Copy(const Ids& ids, const AcGeVector3d& by, End end) {
    return RunOnSelection(
        {.name = L"COPY", .selection = ids, .end = end, .cancelsAfterWork = true},
        [&](const Ids& selected, Ids& created) { return PlaceCopies(WithoutKeptRecords(selected), by, created); });
}

Result Array(const Ids& ids, const AcGeVector3d& step, int count, End end) {
    if (count < 0) return {Acad::eInvalidInput};
    const std::int64_t selected = Distinct(ids).length();
    const auto room = kMostObjects - static_cast<std::int64_t>(Drawing().modelSpaceIds().size());
    if (count * selected > room) {
        return {.status = Acad::eInvalidInput,
                .message = fmt::format("{} copies of {} objects are more than the drawing can hold ({} more)", count,
                                       selected, room)};
    }
    return RunOnSelection({L"ARRAY", ids, end}, [&](const Ids& selected, Ids& created) {
        const Ids placeable = WithoutKeptRecords(selected);
        Status status = eOk;
        for (int i = 0; i < count && status == eOk && !MemoryRanShort(); ++i)
            status = PlaceCopies(placeable, step * (i + 1), created);
        return status;
    });
}

Result Paste(const Ids& ids, const AcGeVector3d& by, End end) {
    AcDbDatabase clipboard;
    Ids clipped;
    Result result =
        RunOnSelection({.name = L"COPYCLIP", .selection = ids, .isUndoStep = false}, [&](const Ids& selected, Ids&) {
            // The clipboard holds what the pasted copies will hold, and a copy has no extension dictionary.
            AcDbIdMapping clones;
            clones.setBringsExtensionDictionaries(false);
            return WriteOut(clipped = WithoutKeptRecords(selected), clipboard, clones);
        });
    if (!result) return result;
    return RunOnSelection({L"PASTECLIP", ids, end},
                          [&](const Ids&, Ids& created) { return PasteFrom(clipboard, clipped, by, created); });
}

Result Grip(const Ids& ids, const std::vector<int>& indices, const AcGeVector3d& by, End end) {
    return ChangeEach(L"GRIP_STRETCH", ids, end, [&](AcDbEntity& entity) { return MoveGrips(entity, indices, by); });
}

Result Stretch(const Ids& ids, const std::vector<int>& indices, const AcGeVector3d& by, End end) {
    return ChangeEach(L"STRETCH", ids, end, [&](AcDbEntity& entity) {
        AcGePoint3dArray points;
        entity.getStretchPoints(points);
        if (!AllBelow(indices, points.length())) return Acad::eInvalidIndex;
        // The answer of a rigid entity when too few of its points are caught. It stays, and the others still stretch.
        const Status status = entity.moveStretchPointsAt(indices, by);
        return status == Acad::eNotImplementedYet ? eOk : status;
    });
}

Result Break(AcDbObjectId id, const AcGePoint3dArray& at, End end) {
    if (at.isEmpty()) return {Acad::eInvalidInput};
    return RunOnSelection({L"BREAK", {id}, end}, [&](const Ids&, Ids& created) { return BreakCurve(id, at, created); });
}

Result Extend(const Ids& ids, bool atStart, const AcGePoint3d& to, End end) {
    return ChangeEach<AcDbCurve>(L"EXTEND", ids, end, [&](AcDbCurve& curve) { return curve.extend(atStart, to); });
}

Result Erase(const Ids& ids, End end) {
    return RunOnSelection({L"ERASE", ids, end}, [](const Ids& selected, Ids&) { return EraseAll(selected); });
}

Result Explode(const Ids& ids, End end) {
    return RunOnSelection({L"EXPLODE", ids, end}, [](const Ids& selected, Ids& created) {
        // All are taken apart before any is erased, since how one looks can depend on its neighbours.
        OwnedEntities all;
        Status status = ForEach(selected, AcDb::kForRead, [&](const AcDbEntity& entity) {
            OwnedEntities pieces;
            const Status exploded = ExplodeInto(entity, pieces);
            std::move(pieces.begin(), pieces.end(), std::back_inserter(all));
            return exploded;
        });
        if (status == eOk) status = Append(std::move(all), created);
        // A block's records kept as they came are taken as filed, since they cannot follow the block's placing.
        for (const AcDbObjectId id : status == eOk ? created : Ids()) {
            if (const TAcDbObjectPtr<AcDbEntity> piece(id); piece && acdbProxyData(piece.get()))
                NameKeptRecord(*piece, L"moved");
        }
        return status == eOk ? EraseAll(selected) : status;
    });
}

namespace {

/// The targets take the source's properties, once the source and then they have been picked.
Status CopyProperties(AcDbObjectId source, const Ids& targets) {
    if (const Status status = Pick(targets); status != eOk) return status;
    const TAcDbObjectPtr<AcDbEntity> model(source);
    if (!model) return model.openStatus();
    return ForEach(targets, AcDb::kForWrite, [&](AcDbEntity& target) {
        return AcDbMatchProperties::For(target).copyProperties(model.get(), &target,
                                                               AcDbMatchProperties::kSetAllFlagsOn);
    });
}

/// The first entity that crosses the pick box about a point, which is "PICKBOX" pixels each way.
AcDbObjectId EntityAt(const AcGePoint3d& point) {
    const double screenHeight = SystemVariable<AcGePoint3d>(L"SCREENSIZE").y;
    const double reach =
        screenHeight > 0 ? SystemVariable<int>(L"PICKBOX") * SystemVariable<double>(L"VIEWSIZE") / screenHeight : 0;
    const AcGePoint3d center = acedTrans(point, CoordinateSystem::World(), CoordinateSystem::User());
    const AcGeVector3d diagonal(reach, reach, 0);
    AcDbObjectIdArray found;
    acedSSGet(L"C", {center - diagonal, center + diagonal}, {}, found);
    return found.isEmpty() ? AcDbObjectId() : found.first();
}

}  // namespace

Result MatchProperties(AcDbObjectId source, const Ids& targets, End end) {
    Ids others = Distinct(targets);
    others.remove(source);
    return {RunCommand({L"MATCHPROP", others, end}, [&] {
        if (const Status status = Pick({source}); status != eOk) return status;
        return CopyProperties(source, others);
    })};
}

Result MatchPropertiesAt(const AcGePoint3d& pick, const Ids& targets, End end) {
    Ids others = Distinct(targets);
    return {RunCommand({L"MATCHPROP", others, end}, [&] {
        const AcDbObjectId source = EntityAt(pick);
        if (source.isNull()) return Acad::eInvalidInput;
        curDoc()->inputPointManager()->reactors().Notify(
            [&](AcEdInputContextReactor& reactor) { reactor.endGetPoint(RTNORM, pick, nullptr); });
        others.remove(source);
        return CopyProperties(source, others);
    })};
}

Result Wblock(const Ids& ids, const std::string& path, End end) {
    std::string message;
    Result result =
        RunOnSelection({.name = L"WBLOCK", .selection = ids, .end = end, .isUndoStep = false}, [&](Ids selected, Ids&) {
            AcDbDatabase target;
            AcDbIdMapping clones;
            if (const Status status = WriteOut(selected, target, clones); status != eOk) return status;
            NameRecordsLeftBehind(clones);
            NameReferencesLeftBehind(clones);
            message = SaveDrawing(target, path).error;
            return message.empty() ? eOk : Acad::eFileAccessErr;
        });
    result.message = message;
    return result;
}

Result Undo(End end) {
    return StepThroughHistory(L"U", &AcDbDatabase::undo, end);
}

Result Redo(End end) {
    return StepThroughHistory(L"REDO", &AcDbDatabase::redo, end);
}

Result Command(const std::wstring& name, End end) {
    const AcEdCommand* found = acedRegCmds()->lookupCmd(name.c_str());
    const AcEdCommand command = found ? *found : AcEdCommand{.globalName = name};
    const Ids selection = command.flags & ACRX_CMD_USEPICKSET ? acedSSGetFirst() : Ids();
    return {RunCommand({command.globalName, selection, end}, [&] {
        if (command.function) command.function();
        return eOk;
    })};
}

}  // namespace edit
