/*
 * Reads a tray run out of its parameter map into plain fields and works out corners, lengths and
 * board positions from them. Methods that can meet a curve ask Arc() first and fall back to the
 * straight chord when it answers nothing. Nothing is cached, so a changed field takes effect at
 * the next call.
 */
#include "electrical/tray/tray_run_shape.h"

#include <algorithm>

#include "cad/geometry/angles.h"
#include "core/keys.h"
#include "core/text.h"
#include "core/vectors.h"
#include "electrical/common/partitions.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace {

/// An arc body is drawn in straight pieces of at most this.
constexpr double kPieceAngle = kPi / 36;

RunForm FormOf(const TDbXDataMap& map) {
    switch (map.Get(keys::kRunShape, 0)) {
        case keys::kArcRun: return RunForm::kArc;
        case 1: return RunForm::kSingleGrip;
        default: return RunForm::kStraight;
    }
}

/// The floor's corner beside a point of the centre line, on the side `sign` of a run as wide as `width`, given the
/// run's `Side()`.
AcGePoint3d CornerBeside(const AcGePoint3d& at, const AcGeVector3d& side, double width, double sign) {
    return at + side * (sign * width / 2);
}

}  // namespace

TrayRunShape TrayRunShape::Read(const TDbXDataMap& map) {
    TrayRunShape run;
    run.start = map.Get(keys::kStart, AcGePoint3d());
    run.end = map.Get(keys::kEnd, AcGePoint3d());
    run.mid = map.Get(keys::kMid, AcGePoint3d());
    run.width = map.Get(kWidth, 0.0);
    run.height = map.Get(kHeight, 0.0);
    const AcGeVector3d up = map.Get(keys::kNormal, AcGeVector3d::kZAxis).normal();
    if (!up.isZeroLength()) run.up = up;
    run.style = StyleOf(map);
    run.form = FormOf(map);
    // A missing cover key counts as covered; a stored 0 takes the cover off.
    run.covered = map.Get(kCover, 1) != 0;
    const AcGeVector3d boards = UnitVector(map, kPartitionDirection);
    // Direction and offsets are set together or not at all, so a shape read here has no offsets
    // without a direction to measure them along.
    if (ShowsPartitions(map) && !boards.isZeroLength()) {
        run.boardDirection = boards;
        run.boardOffsets = GetRealsFromXDataString(map, kPartitionData);
    }
    return run;
}

AcGePoint3d TrayRunShape::ChordMiddle() const {
    return MidPoint(start, end);
}

AcGeVector3d TrayRunShape::Side() const {
    return LeftOf(Chord(), up);
}

AcGePoint3d TrayRunShape::StartCorner(double sign) const {
    return CornerBeside(start, Side(), width, sign);
}

AcGePoint3d TrayRunShape::EndCorner(double sign) const {
    return CornerBeside(end, Side(), width, sign);
}

TrayRunShape::FloorCorners TrayRunShape::Corners() const {
    const AcGeVector3d side = Side();
    return {CornerBeside(start, side, width, 1), CornerBeside(start, side, width, -1),
            CornerBeside(end, side, width, 1), CornerBeside(end, side, width, -1)};
}

RunView TrayRunShape::View() const {
    if (up.isParallelTo(AcGeVector3d::kZAxis)) return RunView::kFlat;
    if (up.isPerpendicularTo(AcGeVector3d::kZAxis)) return RunView::kEdgeOn;
    return RunView::kTilted;
}

std::optional<AcGeCircArc3d> TrayRunShape::Arc() const {
    if (form != RunForm::kArc) return std::nullopt;
    const AcGeCircArc3d arc(start, mid, end);
    if (!arc.isValid()) return std::nullopt;
    return arc;
}

AcGeVector3d TrayRunShape::Radial(const AcGePoint3d& onArc) const {
    const auto arc = Arc();
    return arc ? Direction(arc->center(), onArc) : Side();
}

double TrayRunShape::Length() const {
    const auto arc = Arc();
    return arc ? arc->length() : start.distanceTo(end);
}

AcGePoint3d TrayRunShape::PointAtLength(double length) const {
    const auto arc = Arc();
    if (!arc) return start + Direction(start, end) * length;
    // Arc length over radius is the angle: 500 along a radius of 1000 lies 0.5 radians past the
    // start. A length beyond the run is not cut off, and the point goes on round the circle.
    return arc->evalPoint(arc->startAng() + length / arc->radius());
}

std::vector<AcGePoint3d> TrayRunShape::Pieces() const {
    const auto arc = Arc();
    if (!arc) return {start, end};
    // The next whole number up: an exact multiple of 5° takes no extra piece.
    const int whole = StepCount(arc->sweep(), kPieceAngle);
    // With a sweep of 12° and a whole of 2, the 10° covered fall short, so count becomes 3 and
    // each piece spans 4°. At least one piece is kept, because count is a divisor below.
    const int count = std::max(1, whole * kPieceAngle < arc->sweep() - 1e-9 ? whole + 1 : whole);
    std::vector<AcGePoint3d> points;
    for (int i = 0; i <= count; ++i) points.push_back(arc->evalPoint(arc->startAng() + arc->sweep() * i / count));
    return points;
}

AcGeVector3d TrayRunShape::BoardAxis(const AcGePoint3d& onCenterLine) const {
    const AcGeVector3d direction = boardDirection.value_or(Side());
    const auto arc = Arc();
    if (!arc) return direction;
    const AcGeVector3d radial = Direction(arc->center(), onCenterLine);
    // The middle point decides for the whole arc: if the boards point outwards there, the outward
    // radial is the answer everywhere, otherwise the inward one. This keeps the offsets on one
    // side round the bend.
    return Direction(arc->center(), mid).isCodirectionalTo(direction) ? radial : -radial;
}

AcGePoint3d TrayRunShape::BoardPoint(const AcGePoint3d& onCenterLine, double offset) const {
    // Offset 0 lies half a width against the axis. With a width of 200, offset 50 lies 50 back
    // from the centre line and offset 150 lies 50 beyond it.
    return onCenterLine - BoardAxis(onCenterLine) * (width / 2 - offset);
}
