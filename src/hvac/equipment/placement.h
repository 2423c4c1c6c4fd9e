// Where a piece of equipment stands: an origin, three unit axes and the sizes along them. Its corners, box and shell
// all follow from this one value, so a transform that carries the value carries them all. Its blocks are placed
// otherwise, in plan (block_drawing.h).
#pragma once

#include <array>
#include <optional>

#include "cad/geometry/matrix.h"
#include "core/quad.h"

class AcDbExtents;
class TImpSpecEquipment;
class TXShell;

struct Placement {
    AcGePoint3d origin;
    /// Unit vectors: along the length, across it, and up. `y` is `z` × `x`, so the frame is right-handed.
    AcGeVector3d x = AcGeVector3d::kXAxis;
    AcGeVector3d y = AcGeVector3d::kYAxis;
    AcGeVector3d z = AcGeVector3d::kZAxis;
    double length = 0;
    double width = 0;
    double height = 0;

    /// `along` is made square to `up`. A zero or parallel `along` takes the world X axis, else `up`'s own
    /// perpendicular; a zero `up` takes the world Z axis.
    static Placement Make(const AcGePoint3d& origin, const AcGeVector3d& along, const AcGeVector3d& up, double length,
                          double width, double height);

    /// The point at these distances along the three axes.
    AcGePoint3d At(double u, double v, double w) const { return origin + x * u + y * v + z * w; }
    /// The rectangle of length × width at height `w` about the origin: (+x +y), (+x −y), (−x −y), (−x +y).
    Quad Rectangle(double w) const { return RectangleAbout(At(0, 0, w), x * (length / 2), y * (width / 2)); }
    /// Bottom at 0 and top at the height, or centred on the origin.
    std::array<AcGePoint3d, 8> Box(bool centred) const;
    /// The six faces of the box.
    void AppendShell(bool centred, TXShell& shell) const;
    /// Replaces the extents by the box's.
    void Extents(bool centred, AcDbExtents& extents) const;
};

/// The face that equipment stands on, as the plan shows it: `length` along `along` and `width` across it in the UCS
/// plane, about `origin`. Its first two corners lie at the back, to the left and then to the right.
Quad UcsFootprintFace(const AcGePoint3d& origin, const AcGeVector3d& along, double length, double width);
/// That face about the equipment's "Pt0" along its "Vt5". Where its normal lies along the UCS X axis it is `edgeOn`
/// long, and where it lies along the UCS Y axis `edgeOn` wide.
Quad UcsFootprintFace(const TImpSpecEquipment& equipment, double length, double width, double edgeOn);
