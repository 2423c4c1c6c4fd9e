/*
 * Builds the walls, end caps and boxes of a duct from its `DuctShape` alone. `DuctWalls` turns
 * away shapes it cannot build, then extrudes the section along the chord of a straight duct or
 * revolves it along the arc of a bent one. For a round duct the width is the diameter, and its
 * height is not read.
 */
#include "hvac/duct/duct_body.h"

#include "cad/database/extents.h"
#include "core/shell.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

Mesh StraightWalls(const DuctShape& duct, double step) {
    const AcGeVector3d axis = duct.Chord().normal();
    if (duct.IsRectangular()) {
        return Mesh::Extruded(ClosedProfile(duct.SectionAt(duct.start, LeftOf(axis, duct.normal))), duct.Chord());
    }
    // For axis X, normal Z and width 400 this is (0,200,0): its direction is where the circle
    // starts, its length the radius.
    const AcGeVector3d toLeft = duct.normal.crossProduct(axis) * (duct.width / 2);
    return Mesh::Extruded(ClosedCircle(duct.start, toLeft, axis, StepCount(kTwoPi, step)), duct.Chord());
}

Mesh BentWalls(const DuctShape& duct, double step) {
    if (duct.IsRectangular()) {
        const auto [outerLow, innerLow, innerHigh, outerHigh] = duct.SectionAt(duct.start, duct.Radial(duct.start));
        // The corners run the opposite way round from `SectionAt`, starting from the same one.
        // Their order decides which way the facets face.
        return Mesh::Revolved(ClosedProfile({outerLow, outerHigh, innerHigh, innerLow}), duct.Bend(step));
    }
    const int facets = 1 + StepCount(kTwoPi, step);
    const AcGeVector3d toBottom = duct.normal * (-duct.width / 2);
    // The arc is stepped by the same angle as the circle: a step count of 12 gives 13 facets, and
    // both turn by 360 / 13, about 27.7 degrees.
    return Mesh::Revolved(ClosedCircle(duct.start, toBottom, -duct.Outward(kDuctStart), facets),
                          duct.Bend(kTwoPi / facets));
}

}  // namespace

Mesh DuctWalls(const DuctShape& duct, double step) {
    if (!duct.HasKnownType() || duct.IsTooTight() || !(duct.IsRectangular() || duct.IsRound())) return {};
    return duct.IsBent() ? BentWalls(duct, step) : StraightWalls(duct, step);
}

void AppendEndCaps(const DuctShape& duct, TXShell& shell) {
    // A section that is neither rectangular nor round gets no caps, just as `DuctWalls` gives it
    // no walls.
    for (const DuctEnd which : kDuctEnds) {
        if (duct.IsRectangular()) {
            MakeRectEndCap(duct.At(which), duct.width, duct.height, duct.normal, duct.Outward(which), shell);
        } else if (duct.IsRound()) {
            MakeRoundEndCap(duct.At(which), duct.width, duct.normal, duct.Outward(which), shell);
        }
    }
}

AcDbExtents DuctBodyBox(const DuctShape& duct) {
    const AcGeVector3d halfWidth = LeftOf(duct.Chord(), duct.normal) * (duct.width / 2);
    const AcGeVector3d halfHeight = duct.normal * ((duct.IsRound() ? duct.width : duct.height) / 2);
    AcDbExtents box;
    box.addPoint(duct.Middle());
    for (const DuctEnd which : kDuctEnds) {
        for (const AcGePoint3d& corner : RectangleAbout(duct.At(which), halfWidth, halfHeight)) box.addPoint(corner);
    }
    return box;
}

void GetDuctExtents(const DuctShape& duct, AcGePoint3d& low, AcGePoint3d& high) {
    const bool rises = duct.UpperEnd() == kDuctEnd;
    const double depth = duct.IsRectangular() ? duct.height : duct.width;
    // The UCS axis is used instead of the duct's normal, so a normal that points down does not
    // swap bottom and top. A level duct at height 3000, 400 high, reaches from 2800 to 3200.
    const AcGeVector3d toTop = duct.normal.isParallelTo(GetUcsZAxis()) ? GetUcsZAxis() * (depth / 2) : AcGeVector3d();
    low = (rises ? duct.start : duct.end) - toTop;
    high = (rises ? duct.end : duct.start) + toTop;
}
