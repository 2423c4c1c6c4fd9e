// What the user does to a duct: transforms, grips and stretching. Each edit changes the map, keeps the connection
// record and the labels in step, and leaves a message by which the neighbours follow when the command ends.
//
// An edit that would leave no length, no size or too tight an arc is refused without a word.
#include "cad/editor/system_variables.h"
#include "core/arcs.h"
#include "core/commands.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_grips.h"
#include "hvac/duct/duct_keys.h"

using Status = TDbImpBase::Status;

namespace {

constexpr double kLeastDrag = 1e-6;
constexpr double kLeastSize = 1e-6;

/// Whether the grip counts when several are dragged together.
bool HoldsTheDuct(TDb::Position grip) {
    return grip <= TDb::kEndGrip || grip == TDb::kSizeGrip || grip == TDb::Nth(TDb::kSizeGrip, 1);
}

TInterfaceModifyMsg DragMessage(AcDbObjectId duct, const AcGePoint3d& at, TDb::Position grip,
                                const AcGeVector3d& offset) {
    TInterfaceModifyMsg message = FollowOffsetMessage(duct, at, offset);
    message.SetGripPosition(grip);
    message.SetMsgValidate(1);
    return message;
}

/// The upward direction square to the axis, in the upright plane through it. Zero for a riser.
AcGeVector3d NormalAfterMoving(const DuctShape& duct) {
    return ProjectedOnPlane(GetUcsZAxis(), duct.Chord()).normal();
}

/// What dragging a size grip comes to.
struct Resize {
    keys::Key key = keys::kWidth;
    double size = 0;
    AcGeVector3d shift;  ///< Of the axis.
    AcGePoint3d wall;    ///< The middle of the wall that was dragged.
};

/// One wall follows the grip and the opposite wall stays. Only a round riser grows about its axis.
Resize ResizeByGrip(const DuctShape& duct, TDb::Position grip, const AcGeVector3d& offset) {
    const AcGePoint3d middle = MidPoint(duct.start, duct.end);
    const double side = (grip - TDb::kSizeGrip) % 2 == 0 ? 1 : -1;
    const auto dragWall = [&](keys::Key key, double size, const AcGeVector3d& outward, const AcGeVector3d& drag) {
        const double growth = drag.dotProduct(outward);
        return Resize{key, size + growth, outward * (growth / 2), middle + outward * (size / 2)};
    };

    if (!duct.IsRiser()) {
        const AcGeVector3d outward = LeftOf(duct.Chord(), duct.normal) * side;
        return dragWall(keys::kWidth, duct.width, outward, ProjectedOnPlane(offset, GetUcsZAxis()));
    }
    if (duct.IsRound()) {
        return {.size = 2 * middle.distanceTo(GetSideGripPoint(duct) + offset),
                .wall = middle + duct.normal * (duct.height / 2)};
    }
    if (grip < kSecondSizePair) return dragWall(keys::kHeight, duct.height, duct.normal * side, offset);
    return dragWall(keys::kWidth, duct.width, LeftOf(duct.normal, duct.Chord()) * side, offset);
}

}  // namespace

Status THImpHvacDuct::subTransformBy(const AcGeMatrix3d& transform) {
    Place(transform);
    TransformShape({.sizes = {keys::kWidth, keys::kHeight}}, transform, Map());
    TInterfaceModifyMsg message = TransformedMessage(OwnerId(), transform);
    message.SetGripPosition(TDb::kMoveGrip);
    AnnounceTransform(*this, message);
    return Acad::eOk;
}

Status THImpHvacDuct::subGetGripPoints(AcGePoint3dArray& points) const {
    for (const DuctGrip& grip : DuctGrips(Shape())) points.append(grip.point);
    return Acad::eOk;
}

TDb::Position THImpHvacDuct::ExplainGripIndex(int index) const {
    const std::vector<DuctGrip> grips = DuctGrips(Shape());
    return index >= 0 && index < std::ssize(grips) ? grips[index].position : TDb::kStartGrip;
}

Status THImpHvacDuct::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (offset.length() < kLeastDrag) return Acad::eNotImplementedYet;
    std::vector<TDb::Position> grips;
    for (const int index : indices) {
        const TDb::Position grip = ExplainGripIndex(index);
        if (indices.length() == 1 || HoldsTheDuct(grip)) grips.push_back(grip);
    }
    if (!grips.empty()) MoveGrip(grips.size() == 1 ? grips.front() : TDb::kMoveGrip, offset);
    return Acad::eOk;
}

Status THImpHvacDuct::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append({StartPoint(), EndPoint()});
    return Acad::eOk;
}

Status THImpHvacDuct::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (offset.length() < kLeastDrag) return Acad::eNotImplementedYet;
    if (indices.length() != 1) {
        MoveWholeDuct(offset, Drag::kStretch);
    } else if ((indices[0] == kDuctStart || indices[0] == kDuctEnd) && !Shape().IsRiser()) {
        MoveEndGrip(static_cast<DuctEnd>(indices[0]), offset, Drag::kStretch);
    }
    return Acad::eOk;
}

void THImpHvacDuct::MoveGrip(TDb::Position grip, const AcGeVector3d& offset) const {
    switch (grip) {
        case TDb::kStartGrip: return MoveEndGrip(kDuctStart, offset, Drag::kGrip);
        case TDb::kEndGrip: return MoveEndGrip(kDuctEnd, offset, Drag::kGrip);
        case TDb::kMoveGrip: return MoveWholeDuct(offset, Drag::kGrip);
        case TDb::kAdjustGrip: return MoveBulgeGrip(offset);
        default: return TDb::IsDrawGrip(grip) ? StartDrawingAtGrip(grip, offset) : MoveSizeGrip(grip, offset);
    }
}

void THImpHvacDuct::MoveEndGrip(DuctEnd which, const AcGeVector3d& offset, Drag drag) const {
    const DuctShape before = Shape();
    const AcGeVector3d levelOffset = ProjectedOnPlane(offset, GetUcsZAxis());
    DuctShape after = before;
    (which == kDuctStart ? after.start : after.end) += levelOffset;
    if (after.start == after.end || after.IsTooTight()) return;

    SetEnd(which, after.At(which));
    if (const AcGeVector3d normal = NormalAfterMoving(after); !after.IsLevelRun() && !normal.isZeroLength()) {
        ChangeNormal(normal);
    }
    if (!OwnerId().isValid()) return;

    UpdateLabels();
    // Neighbours follow an end only along the duct. Dragged aside, it leaves them.
    if (drag == Drag::kGrip && levelOffset.isParallelTo(before.Chord())) {
        const TDb::Position grip = which == kDuctStart ? TDb::kStartGrip : TDb::kEndGrip;
        WriteMessage(DragMessage(OwnerId(), after.At(which), grip, offset));
    }
    RecordPorts(before);
    TurnAttachedLabels(which, offset);
}

void THImpHvacDuct::MoveWholeDuct(const AcGeVector3d& offset, Drag drag) const {
    const DuctShape before = Shape();
    // A duct whose neighbours follow it can be dragged only sideways.
    const AcGeVector3d shift =
        IsAutoOffset() && drag == Drag::kGrip ? ProjectedOnPlane(offset, before.Chord()) : offset;
    // The outlets are found by where the duct lies, so they go first.
    if (OwnerId().isValid() && IsAutoOffset()) MoveAirOutlets(shift);
    SetStartPoint(before.start + shift);
    SetEndPoint(before.end + shift);
    if (!OwnerId().isValid()) return;

    const AcGeMatrix3d translation = AcGeMatrix3d::translation(shift);
    TInterfaceModifyMsg message = DragMessage(OwnerId(), MidPoint(StartPoint(), EndPoint()), TDb::kMoveGrip, shift);
    message.SetTransform(translation);
    message.SetInterfaceOper(TDb::kOperRelation);
    WriteMessage(message);
    Owner().UpdateCoverDisplay();
    UpdateIntfRecordTransform(translation);
    MoveAttachedLabels(shift);
}

void THImpHvacDuct::MoveSizeGrip(TDb::Position grip, const AcGeVector3d& offset) const {
    const DuctShape before = Shape();
    const Resize resize = ResizeByGrip(before, grip, offset);
    DuctShape after = before;
    (resize.key == keys::kWidth ? after.width : after.height) = resize.size;
    if (resize.size <= kLeastSize || after.IsTooTight()) return;

    Map().SetAt(resize.key, resize.size);
    SetStartPoint(before.start + resize.shift);
    SetEndPoint(before.end + resize.shift);
    if (!OwnerId().isValid()) return;

    UpdateLabels();
    if (IsAutoSize()) {
        TInterfaceModifyMsg message = DragMessage(OwnerId(), resize.wall, grip, resize.shift);
        message.SetSizeDir(LeftOf(before.Chord(), before.normal), before.normal);
        message.SetSize(after.width, after.height);
        WriteMessage(message);
        SendCommandToCurrentDoc(L"Redraw\n");
    }
    RecordPorts(before);
}

void THImpHvacDuct::MoveBulgeGrip(const AcGeVector3d& offset) const {
    const DuctShape before = Shape();
    const AcGePoint3d through = GetBulgeGripPoint(before) + ProjectedOnPlane(offset, before.normal);
    if (through != before.start && through != before.end) {
        DuctShape after = before;
        after.bulge = GetArcBulge(before.start, through, before.end, &before.normal);
        if (after.IsTooTight()) return;
        Map().SetAt(duct_keys::kBulge, after.bulge);
    }
    if (!OwnerId().isValid()) return;
    WriteMessage(DragMessage(OwnerId(), through, TDb::kAdjustGrip, offset));
    RecordPorts(before);
}

void THImpHvacDuct::StartDrawingAtGrip(TDb::Position grip, const AcGeVector3d& offset) const {
    if (GetGlobalContext()->Get(context::kHvacGripCmd, L"").IsEmpty()) return;
    const AcGePoint3d atEnd = grip == kDrawAtEndGrip ? EndPoint() : StartPoint();
    const AcGePoint3d from = grip == kDrawAtSideGrip ? MidPoint(StartPoint(), EndPoint()) : atEnd;
    TInterfaceModifyMsg message = StartDrawingMessage(*this, from, grip, offset);
    message.SetPreviewObjToCreate(1, 0);
    StartDrawing(message, context::kHvacGripCmd);
}

// A command of the package does the copying. It finds the source duct in a system variable.
void THImpHvacDuct::CopyPropertiesTo(const AcDbObjectIdArray& /*targets*/, unsigned /*flags*/) {
    acedSetVar(L"USERS3", Format(L"%I64u", OwnerId().asOldId()));
    SendEscape();
    SendCommandToCurrentDoc(L"FGGSS\n");
}
