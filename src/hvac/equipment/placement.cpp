/*
 * Builds the frame that a piece of equipment stands in and derives its box, shell and extents from
 * it. `Make` settles the up axis first, and the other two axes follow from it. The footprint face
 * goes another way: it is laid out in the UCS plane straight from an origin and a direction,
 * without a frame.
 */
#include "hvac/equipment/placement.h"

#include <cmath>

#include "core/shell.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/imp_spec_equipment.h"
#include "kernel/globals.h"

Placement Placement::Make(const AcGePoint3d& origin, const AcGeVector3d& along, const AcGeVector3d& up, double length,
                          double width, double height) {
    Placement placement{origin};
    placement.z = up.isZeroLength() ? AcGeVector3d::kZAxis : up.normal();
    // With up Z, an `along` of (3, 0, 4) becomes (3, 0, 0). An `along` of (0, 0, 5) leaves nothing
    // and falls back to X; if up is itself X, that leaves nothing too.
    AcGeVector3d x = ProjectedOnPlane(along, placement.z);
    if (x.isZeroLength()) x = ProjectedOnPlane(AcGeVector3d::kXAxis, placement.z);
    if (x.isZeroLength()) x = placement.z.perpVector();
    placement.x = x.normal();
    placement.y = placement.z.crossProduct(placement.x).normal();
    placement.length = length;
    placement.width = width;
    placement.height = height;
    return placement;
}

std::array<AcGePoint3d, 8> Placement::Box(bool centred) const {
    const double bottom = centred ? -height / 2 : 0;
    const Quad low = Rectangle(bottom);
    const Quad high = Rectangle(bottom + height);
    return {low[0], low[1], low[2], low[3], high[0], high[1], high[2], high[3]};
}

void Placement::AppendShell(bool centred, TXShell& shell) const {
    const double bottom = centred ? -height / 2 : 0;
    // The box is swept along x between the middles of its end faces. Uncentred, with length 2000
    // and height 500, it runs from (-1000, 0, 250) to (1000, 0, 250).
    MakeRectFrustumShell(At(-length / 2, 0, bottom + height / 2), At(length / 2, 0, bottom + height / 2), z, width,
                         height, width, height, shell, &y, &y);
}

void Placement::Extents(bool centred, AcDbExtents& extents) const {
    const auto corners = Box(centred);
    GetPointsExtents(corners, extents);
}

Quad UcsFootprintFace(const AcGePoint3d& origin, const AcGeVector3d& along, double length, double width) {
    const AcGeVector3d forward = along.normal();
    const AcGeVector3d side = GetUcsZAxis().crossProduct(forward).normal();
    // The negative half length puts the first two corners at the back.
    return RectangleAbout(origin, forward * (-length / 2), side * (width / 2));
}

Quad UcsFootprintFace(const TImpSpecEquipment& equipment, double length, double width, double edgeOn) {
    if (equipment.IsNormalAlongUcsX()) {
        length = edgeOn;
    } else if (equipment.IsNormalAlongUcsY()) {
        width = edgeOn;
    }
    const TDbXDataMap& map = equipment.Map();
    return UcsFootprintFace(map.Get(keys::kOrigin, AcGePoint3d()), map.Get(keys::kLengthDirection, AcGeVector3d()),
                            length, width);
}
