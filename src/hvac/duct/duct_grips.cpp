/*
 * Lays out the grips of a duct, each a point paired with the position that tells the editing code
 * what a drag of it means. DuctGrips chooses between the layout of a riser and that of a run. A
 * grip's index is its place in the list, and ExplainGripIndex builds the list again to look it up,
 * so the order must depend on the shape alone. ResizeByGrip and MoveBulgeGrip start from the same
 * side and bulge points as are shown here.
 */
#include "hvac/duct/duct_grips.h"

#include "core/ucs.h"
#include "core/vectors.h"

namespace {

using TDb::kDrawGrip;
using TDb::kMoveGrip;
using TDb::kSizeGrip;
using TDb::Nth;

/// The direction of a riser's width at its end.
AcGeVector3d RiserAcross(const DuctShape& duct) {
    return LeftOf(duct.normal, duct.Outward(kDuctEnd));
}

std::vector<DuctGrip> RiserGrips(const DuctShape& duct) {
    const AcGePoint3d middle = MidPoint(duct.start, duct.end);
    // Turned 45° from the normal, it keeps off the lines on which the size grips lie.
    const DuctGrip draw = {middle + Rotated(duct.normal, -kPi / 4, duct.Chord()) * HvacGripOffset, kDrawGrip};
    if (duct.IsRound()) return {{middle, kMoveGrip}, {GetSideGripPoint(duct), kSizeGrip}, draw};
    if (!duct.IsRectangular()) return {};

    const AcGeVector3d halfHeight = duct.normal * (duct.height / 2);
    const AcGeVector3d halfWidth = RiserAcross(duct) * (duct.width / 2);
    return {{middle, kMoveGrip},
            {middle + halfHeight, kSizeGrip},
            {middle - halfHeight, Nth(kSizeGrip, 1)},
            {middle + halfWidth, kSecondSizePair},
            {middle - halfWidth, Nth(kSecondSizePair, 1)},
            draw};
}

std::vector<DuctGrip> RunGrips(const DuctShape& duct) {
    const AcGePoint3d middle = duct.Middle();
    const AcGeVector3d left = duct.normal.crossProduct(duct.Chord().normal());
    const double halfWidth = duct.width / 2;
    const DuctGrip side = {middle + left * (halfWidth + HvacGripOffset),
                           duct.type == DuctType::kStraight ? kDrawAtSideGrip : TDb::kStartGrip};

    std::vector<DuctGrip> grips = {
        {duct.start, TDb::kStartGrip},
        {duct.end, TDb::kEndGrip},
        {middle, kMoveGrip},
        {middle + left * halfWidth, kSizeGrip},
        {middle - left * halfWidth, Nth(kSizeGrip, 1)},
        {duct.start + duct.Outward(kDuctStart) * HvacGripOffset, kDrawGrip},
        {duct.end + duct.Outward(kDuctEnd) * HvacGripOffset, kDrawAtEndGrip},
        duct.type == DuctType::kArc ? DuctGrip{GetBulgeGripPoint(duct), TDb::kAdjustGrip} : side,
    };
    for (const AcGePoint3d& end : {duct.start, duct.end}) {
        // The end of a bent duct is cut along the radius, so an offset square to the chord would
        // miss its corners.
        const AcGeVector3d toCorner = (duct.IsBent() ? duct.Radial(end) : left) * halfWidth;
        grips.insert(grips.end(), {{end + toCorner, kMoveGrip}, {end - toCorner, kMoveGrip}});
    }
    return grips;
}

}  // namespace

std::vector<DuctGrip> DuctGrips(const DuctShape& duct) {
    return duct.IsRiser() ? RiserGrips(duct) : RunGrips(duct);
}

AcGePoint3d GetSideGripPoint(const DuctShape& duct) {
    // Half a width from the middle, as ResizeByGrip takes twice that distance for the diameter: at
    // 400, a pull of 50 outwards gives 500.
    return MidPoint(duct.start, duct.end) - RiserAcross(duct) * (duct.width / 2);
}

AcGePoint3d GetBulgeGripPoint(const DuctShape& duct) {
    // Kept away from Middle(), where the move grip sits.
    return duct.PointAt(0.35);
}

double EndDragTurn(const AcGePoint3d& pivot, const AcGePoint3d& moved, const AcGeVector3d& offset) {
    // Labels turn in plan, so neither the height of the grip nor the slope of the duct may count.
    const AcGeVector3d up = GetUcsZAxis();
    const AcGeVector3d now = ProjectedOnPlane(moved - pivot, up);
    const AcGeVector3d before = now - ProjectedOnPlane(offset, up);
    // angleTo gives no sign, so the cross product supplies it. From (10, 0) to (0, 10) about the
    // pivot is +90°, and the way back -90°.
    return before.angleTo(now) * (before.crossProduct(now).dotProduct(up) < 0 ? -1 : 1);
}
