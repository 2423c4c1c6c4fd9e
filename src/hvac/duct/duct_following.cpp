// How a duct answers when a neighbour has changed. It takes up along its axis what it can, by growing or shrinking,
// and passes on to its other neighbours what it cannot.
#include "core/settings.h"
#include "core/tolerance.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "hvac/duct/duct.h"

namespace {

/// An offset within about 6° of the axis counts as along it, and likewise across it.
constexpr AcGeTol kRoughly = MakeTolerance(1e-6, 0.1);

TDb::Position GripAt(DuctEnd which) {
    return which == kDuctStart ? TDb::kStartGrip : TDb::kEndGrip;
}

/// Whether the end can go there and leave the duct a length. A duct whose ends meet faces no way, so neither of its
/// ports could be told from the other nor joined; it stays as it is, and stays joined to the neighbour that went.
bool KeepsLength(const DuctShape& before, DuctEnd which, const AcGePoint3d& to) {
    return !to.isEqualTo(before.At(Opposite(which)), g_globalTol);
}

}  // namespace

int THImpHvacDuct::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    bool followed = false;
    switch (message.GetInterfaceOper()) {
        case TDb::kOperRelation: followed = IsAutoOffset() && FollowOffset(message, answers); break;
        case TDb::kOperTransform: followed = IsAutoOffset() && FollowTransform(message, answers); break;
        case TDb::kOperSize: followed = FollowSize(message, answers); break;
        default: return 0;
    }
    Owner().recordGraphicsModified();
    return followed;
}

bool THImpHvacDuct::FollowOffset(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const {
    const AcGeVector3d offset = message.GetMoveGripOffset();
    if (message.GetMsgOperateOn() != OwnerId() || offset.isZeroLength()) return false;

    const DuctShape before = Shape();
    const auto which = before.EndAt(message.GetMsgPoint());
    const bool sideways = offset.isPerpendicularTo(before.Chord(), kRoughly);
    if (sideways) {
        FollowSideways(offset, answers);
    } else if (which && offset.isParallelTo(before.Chord(), kRoughly)) {
        if (KeepsLength(before, *which, before.At(*which) + offset)) {
            SetEnd(*which, before.At(*which) + offset);
            RecordPorts(before);
        }
    } else if (which) {
        FollowObliquely(*which, offset, answers);
    }
    UpdateLabels();
    return sideways || which;
}

void THImpHvacDuct::FollowSideways(const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const {
    const DuctShape before = Shape();
    const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
    MoveAirOutlets(offset);
    for (const DuctEnd which : kDuctEnds) {
        SetEnd(which, before.At(which) + offset);
        const AcDbObjectId partner = PartnerAt(before, which);
        if (partner.isNull()) continue;
        TInterfaceModifyMsg answer = FollowTransformMessage(partner, before.At(which), translation);
        answer.SetMoveGripOffset(offset);
        answer.SetGripPosition(GripAt(which));
        answers.append(answer);
    }
    UpdateIntfRecordTransform(translation);
    MoveAttachedLabels(offset);
}

// The end slides along the axis as far as keeps the neighbour on its own line, and the neighbour is sent back the rest.
void THImpHvacDuct::FollowObliquely(DuctEnd which, const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const {
    const DuctShape before = Shape();
    const double distance = offset.length() / std::abs(std::cos(offset.angleTo(before.Chord())));
    const AcGeVector3d slide = ProjectedOnPlane(offset, before.Chord().perpVector()).normal() * distance;
    if (!KeepsLength(before, which, before.At(which) + slide)) return;
    const AcDbObjectId partner = PartnerAt(before, which);
    SetEnd(which, before.At(which) + slide);
    RecordPorts(before);
    if (partner.isNull()) return;

    TInterfaceModifyMsg answer = FollowOffsetMessage(partner, before.At(which) + offset, slide - offset);
    answer.SetGripPosition(GripAt(which));
    answers.SetFlowBackFlag(1);
    answers.append(answer);
}

bool THImpHvacDuct::FollowTransform(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const {
    const DuctShape before = Shape();
    const AcGeMatrix3d transform = message.GetTransform();
    const auto travel = [&](DuctEnd which) { return transform * before.At(which) - before.At(which); };

    if (const auto which = before.EndAt(message.GetMsgPoint()); which && travel(*which).isParallelTo(before.Chord())) {
        if (KeepsLength(before, *which, transform * before.At(*which))) {
            SetEnd(*which, transform * before.At(*which));
            RecordPorts(before);
        }
        return true;
    }
    if (!travel(kDuctStart).isPerpendicularTo(before.Chord())) return false;

    Place(transform);
    for (const DuctEnd which : kDuctEnds) {
        const AcDbObjectId partner = PartnerAt(before, which);
        if (!partner.isNull()) answers.append(FollowTransformMessage(partner, before.At(which), transform));
    }
    UpdateIntfRecordTransform(transform);
    // The middle's travel rather than the matrix's translation, which for a turn depends on where the origin is.
    const AcGeVector3d shift = transform * before.Middle() - before.Middle();
    if (shift.isPerpendicularTo(before.Chord())) MoveAttachedLabels(shift);
    return true;
}

bool THImpHvacDuct::FollowSize(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const {
    const DuctShape before = Shape();
    if (!before.EndAt(message.GetMsgPoint())) return false;

    double width = 0;
    double height = 0;
    message.GetSize(width, height);
    Map().SetAt(keys::kWidth, width);
    Map().SetAt(keys::kHeight, height);
    for (const DuctEnd which : kDuctEnds) {
        SetEnd(which, before.At(which) + message.GetMoveGripOffset());
        const AcDbObjectId partner = PartnerAt(before, which);
        if (!partner.isNull()) answers.append(message.AddressedTo(partner, before.At(which)));
    }
    UpdateLabels();
    RecordPorts(before);
    return true;
}
