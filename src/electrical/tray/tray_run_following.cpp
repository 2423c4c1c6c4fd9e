// How a tray run follows the objects joined to it when one of them is edited, and passes the change on.
#include <array>

#include "cad/database/open.h"
#include "core/tolerance.h"
#include "electrical/common/tray_keys.h"
#include "electrical/tray/tray_run.h"
#include "entity/edit_messages.h"
#include "entity/fitting_base.h"
#include "entity/shape_keys.h"

using Status = TDbImpBase::Status;

namespace {

const ShapeKeys& FollowedKeys() {
    static const ShapeKeys kShape = {.points = {keys::kStart, keys::kEnd, keys::kMid},
                                     .directions = {keys::kNormal, tray::kPartitionDirection}};
    return kShape;
}

/// Whether an end can go there and leave the run a length. A run whose ends meet faces no way, so neither of its ports
/// could be told from the other nor joined; it stays as it is, and stays joined to the neighbour that went.
bool KeepsLength(const TrayRunShape& run, int index, const AcGePoint3d& to) {
    return !to.isEqualTo(index == 0 ? run.end : run.start, g_globalTol);
}

}  // namespace

int TEImpCabletry::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    int passedOn = 0;
    if (message.GetInterfaceOper() == TDb::kOperRelation) passedOn = OnPortMoved(message, answers);
    if (message.GetInterfaceOper() == TDb::kOperTransform) passedOn = OnTransformed(message, answers);
    Owner().recordGraphicsModified(true);
    return passedOn;
}

int TEImpCabletry::OnPortMoved(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetMsgOperateOn() != OwnerId()) return 0;
    const TrayRunShape run = Shape();
    const AcGePoint3d at = message.GetMsgPoint();
    const AcGeVector3d offset = message.GetMoveGripOffset();
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);

    // Along the run, only the ends at the point follow: the run gets longer or shorter.
    if (offset.isParallelTo(run.Chord())) {
        for (const int index : {0, 1}) {
            const AcGePoint3d end = index == 0 ? run.start : run.end;
            if (!IsAtPort(end, at) || !KeepsLength(run, index, end + offset)) continue;
            MoveEnd(index, end + offset, run.IsArc());
            UpdateIntfRecordTransform(move, &end);
        }
        return 0;
    }

    // Any other way, the whole run moves, and takes the neighbours at its other end along.
    std::vector<std::pair<AcDbObjectId, AcGePoint3d>> partners;
    for (const int index : {0, 1}) {
        TInterface port;
        TDbImpPipeBase::GetInterface(index, port);
        const AcDbObjectId partner = FindConnectObject(port.GetPosition(), port.GetOutDir());
        if (!partner.isNull()) partners.emplace_back(partner, port.GetPosition());
    }
    PlaceShape(FollowedKeys(), move, Map());
    for (const auto& [partner, joint] : partners) answers.append(FollowTransformMessage(partner, joint, move));
    UpdateIntfRecordTransform(move);
    return !partners.empty();
}

int TEImpCabletry::OnTransformed(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const TrayRunShape run = Shape();
    const AcGeMatrix3d transform = message.GetTransform();
    const AcGePoint3d at = message.GetMsgPoint();
    const AcGeVector3d chord = run.Chord();
    const AcGePoint3d start = transform * run.start;
    const AcGePoint3d end = transform * run.end;

    // A neighbour that slid along the run stretches it at the end where they meet.
    if ((start - run.start).isParallelTo(chord) && IsAtPort(at, run.start)) {
        if (!KeepsLength(run, 0, start)) return 0;
        MoveEnd(0, start, run.IsArc());
        UpdateIntfRecordMove(run.start, start);
        return 1;
    }
    if ((end - run.end).isParallelTo(chord) && IsAtPort(at, run.end)) {
        if (!KeepsLength(run, 1, end)) return 0;
        MoveEnd(1, end, run.IsArc());
        UpdateIntfRecordMove(run.end, end);
        return 1;
    }

    // A fitting continues the run along its end, which for an arc is the tangent there and not the chord.
    std::array<TInterface, 2> ports;
    for (const int index : {0, 1}) TDbImpPipeBase::GetInterface(index, ports[index]);
    TransformShape(FollowedKeys(), transform, Map());
    UpdateIntfRecordTransform(transform);
    int passedOn = 0;
    for (const int index : {0, 1}) {
        const AcGePoint3d before = index == 0 ? run.start : run.end;
        const AcGePoint3d after = index == 0 ? start : end;
        const AcGeVector3d along = ports[index].GetOutDir();
        const TAcDbObjectPtr<TDbFittingBase> fitting(Map().Get(keys::kPartner[index], AcDbObjectId()));
        if (!fitting || !fitting->HasInterface(before, along) || !(after - before).isPerpendicularTo(along)) continue;
        answers.append(FollowTransformMessage(fitting->objectId(), before, transform));
        passedOn = 1;
    }
    return passedOn;
}
