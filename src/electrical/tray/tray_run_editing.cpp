// What the user does to a tray run: grips, stretching and transforms. Each edit changes the map, keeps the connection
// record in step, and leaves a message by which the neighbours follow when the command ends.
#include "cad/database/open.h"
#include "core/arcs.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "electrical/common/partitions.h"
#include "electrical/common/tray_keys.h"
#include "electrical/tray/tray_run.h"
#include "electrical/tray/tray_run_plan.h"
#include "entity/edit_messages.h"
#include "entity/fitting_base.h"
#include "entity/object_kind.h"
#include "entity/shape_keys.h"

using Status = TDbImpBase::Status;
using namespace tray;

namespace {

/// The start-drawing grips lie this far beyond the ends, and beside the run.
constexpr int kDrawGripPixels = 10;

constexpr TDb::Position kGripOrder[] = {TDb::kStartGrip, TDb::kMoveGrip,         TDb::kEndGrip,
                                        TDb::kDrawGrip,  Nth(TDb::kDrawGrip, 1), Nth(TDb::kDrawGrip, 2)};

const ShapeKeys& RunShapeKeys() {
    static const ShapeKeys kShape = {.points = {keys::kStart, keys::kEnd, keys::kMid},
                                     .directions = {keys::kNormal},
                                     .sizes = {kWidth, kHeight, L"SegLen"}};
    return kShape;
}

/// What the run tells the network about a drag of its own.
TInterfaceModifyMsg DragMessage(AcDbObjectId run, const AcGePoint3d& at, TDb::Position grip,
                                const AcGeVector3d& offset) {
    TInterfaceModifyMsg message;
    message.SetMoveGripOffset(offset);
    message.SetMsgPoint(at);
    message.SetGripPosition(grip);
    message.SetMsgValidate(1);
    message.SetMsgOperateOn(run);
    return message;
}

/// The branch of a joined elbow, tee or cross that does not run along the chord; zero for any other neighbour.
AcGeVector3d OtherBranch(AcDbObjectId id, const AcGeVector3d& chord) {
    const TAcDbObjectPtr<TDbFittingBase> fitting(id);
    if (!fitting) return {};
    const TDbXDataMap& map = *fitting->GetSpecialtyData();
    const auto pick = [&](keys::Key main, keys::Key minor) {
        const AcGeVector3d along = map.Get(main, AcGeVector3d());
        return chord.isParallelTo(along) ? map.Get(minor, AcGeVector3d()) : along;
    };
    switch (map.Get(keys::kKind, TDb::kNoKind)) {
        case TDb::kElbow:
        case TDb::kTee: return pick(kMainBranch, kMinorBranch);
        case TDb::kCross: return pick(kMainDirection, kMinorBranch);
        default: return {};
    }
}

}  // namespace

TDb::Position TEImpCabletry::ExplainGripIndex(int index) const {
    // A run with a single grip has it in the middle, and it moves the whole run.
    if (Shape().form == RunForm::kSingleGrip) return index == 0 ? TDb::kMoveGrip : TDb::kStartGrip;
    return index >= 0 && index < std::ssize(kGripOrder) ? kGripOrder[index] : TDb::kStartGrip;
}

Status TEImpCabletry::subGetGripPoints(AcGePoint3dArray& points) const {
    const TrayRunShape run = Shape();
    const AcGePoint3d middle = run.ChordMiddle();
    if (run.form == RunForm::kSingleGrip) {
        points.append(middle);
        return Acad::eOk;
    }
    const double reach = PixelToDrawingSize(kDrawGripPixels);
    points.append({run.start, middle, run.end});
    if (const auto arc = run.Arc()) {
        const auto tangent = [&](const AcGePoint3d& at) { return LeftOf(at - arc->center(), run.up); };
        points.append({run.start + tangent(run.start) * reach, run.end - tangent(run.end) * reach,
                       run.mid + run.Radial(run.mid) * reach});
    } else {
        const AcGeVector3d along = run.Chord().normal();
        points.append({run.start - along * reach, run.end + along * reach,
                       MidPoint(run.StartCorner(1), run.EndCorner(1)) + run.Side() * reach});
    }
    return Acad::eOk;
}

Status TEImpCabletry::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    if (indices.length() >= 3) {
        if (!offset.isZeroLength()) MoveWhole(offset, TDb::kMoveGrip);
        return Acad::eOk;
    }
    TDb::Position grip = ExplainGripIndex(indices[0]);
    // Of two grips the one that is not the middle counts, and an arc keeps its middle point where it is.
    const bool isAlone = indices.length() == 1;
    if (!isAlone) {
        const TDb::Position second = ExplainGripIndex(indices[1]);
        if (grip == TDb::kMoveGrip) grip = second;
        if (grip != TDb::kStartGrip && grip != TDb::kEndGrip) return Acad::eOk;
    }
    const TrayRunShape run = Shape();
    if (grip == TDb::kStartGrip || grip == TDb::kEndGrip) {
        MoveEndGrip(grip == TDb::kStartGrip ? 0 : 1, offset, isAlone && run.IsArc());
    } else if (grip == TDb::kMoveGrip) {
        if (run.form == RunForm::kStraight || (run.form == RunForm::kArc && !run.IsArc())) {
            MoveMiddleGrip(offset);
        } else if (!offset.isZeroLength()) {
            MoveWhole(offset, std::nullopt);
        }
    } else if (TDb::IsDrawGrip(grip) && !(grip == Nth(TDb::kDrawGrip, 2) && run.form == RunForm::kArc)) {
        StartDrawingAtGrip(grip);
    }
    return Acad::eOk;
}

void TEImpCabletry::MoveEnd(int index, const AcGePoint3d& to, bool recentre) const {
    const TrayRunShape run = Shape();
    if (recentre) {
        const AcGeCircArc3d arc(index == 0 ? to : run.start, run.mid, index == 0 ? run.end : to);
        if (arc.isValid()) Map().SetAt(keys::kMid, arc.midPoint());
    }
    index == 0 ? SetStartPoint(to) : SetEndPoint(to);
}

void TEImpCabletry::MoveEndGrip(int index, const AcGeVector3d& offset, bool recentre) const {
    const TrayRunShape run = Shape();
    const AcGePoint3d from = index == 0 ? run.start : run.end;
    const AcGePoint3d to = from + offset;
    const AcGePoint3d fixed = index == 0 ? run.end : run.start;
    MoveEnd(index, to, recentre);
    RotateClapboardMainBr(from - fixed, to - fixed);
    if (!IsInModelSpace()) return;
    WriteMessage(DragMessage(OwnerId(), from, index == 0 ? TDb::kStartGrip : TDb::kEndGrip, AcGeVector3d()));
    UpdateIntfRecordMove(from, to);
}

void TEImpCabletry::MoveWhole(const AcGeVector3d& offset, std::optional<TDb::Position> announcedAs) const {
    const AcGePoint3d middle = Shape().ChordMiddle();
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    PlaceShape(RunShapeKeys(), move, Map());
    if (!IsInModelSpace()) return;
    if (announcedAs) WriteMessage(DragMessage(OwnerId(), middle, *announcedAs, offset));
    UpdateIntfRecordTransform(move);
}

void TEImpCabletry::MoveMiddleGrip(const AcGeVector3d& offset) const {
    const AcGeVector3d steering = GetNeighbourMoveDir().value_or(Shape().Chord());
    const AcGeVector3d across = offset.orthoProject(steering.normal());
    if (across.isZeroLength()) return;
    MoveWhole(across, TDb::kMoveGrip);
}

std::optional<AcGeVector3d> TEImpCabletry::GetNeighbourMoveDir() const {
    const AcGeVector3d chord = Shape().Chord();
    const AcGeVector3d first = OtherBranch(Map().Get(keys::kPartner[0], AcDbObjectId()), chord);
    const AcGeVector3d second = OtherBranch(Map().Get(keys::kPartner[1], AcDbObjectId()), chord);
    if (first.isZeroLength() && second.isZeroLength()) return std::nullopt;
    if (!first.isZeroLength() && !second.isZeroLength() && !first.isParallelTo(second)) return std::nullopt;
    return Rotated(first.isZeroLength() ? second : first, kHalfPi, AcGeVector3d::kZAxis);
}

void TEImpCabletry::RotateClapboardMainBr(const AcGeVector3d& before, const AcGeVector3d& after) const {
    // Written also where the run had none, as a zero vector: it draws no boards, as an absent one does.
    const AcGeVector3d boards = Map().Get(kPartitionDirection, AcGeVector3d());
    const AcGeVector3d up = GetNormal();
    const double angle = before.angleTo(after);
    const double sense = Rotated(after, angle, up).isCodirectionalTo(before) ? -1 : 1;
    Map().SetAt(kPartitionDirection, Rotated(boards, sense * angle, up));
}

void TEImpCabletry::StartDrawingAtGrip(TDb::Position grip) const {
    const TrayRunShape run = Shape();
    const int port = grip - TDb::kDrawGrip;
    const AcGePoint3d at = port == 0 ? run.start : port == 1 ? run.end : run.ChordMiddle();
    TInterfaceModifyMsg message = StartDrawingMessage(*this, at, grip, run.Chord());
    // What the drawing command offers: a run from an end, a branch from the side.
    port == 2 ? message.SetPreviewObjToCreate(5, 1) : message.SetPreviewObjToCreate(1, 0);
    StartDrawing(message, context::kCabGripCmd);
}

Status TEImpCabletry::subTransformBy(const AcGeMatrix3d& transform) {
    TransformShape(RunShapeKeys(), transform, Map());
    // The boards' direction is carried as the vector it is, scaled with the run, and written also where the run had
    // none, as a zero vector.
    Map().SetAt(kPartitionDirection, transform * Map().Get(kPartitionDirection, AcGeVector3d()));
    ScalePartitions(Map(), transform.scale());
    AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

Status TEImpCabletry::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                        AcGePoint3dArray& points) const {
    const TrayRunShape run = Shape();
    if (mode == AcDb::kOsModeEnd) {
        points.append(
            {run.EndCorner(1), run.StartCorner(1), run.EndCorner(-1), run.StartCorner(-1), run.start, run.end});
        return Acad::eOk;
    }
    if (mode == AcDb::kOsModeMid) {
        points.append(run.ChordMiddle());
        return Acad::eOk;
    }
    if (mode != AcDb::kOsModePerp && mode != AcDb::kOsModeNear) return Acad::eOk;
    TComplexCurve curves;
    MakeCurves(curves);
    GetCurvesInSide(curves);
    AcGePoint3d found;
    const bool isFound = mode == AcDb::kOsModeNear ? FindNearestSegment(curves, pick, found)
                                                   : FindNearestSegmentEx(curves, pick, last, found);
    if (isFound) points.append(found);
    return Acad::eOk;
}
