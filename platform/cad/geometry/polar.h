// Directions in the XY plane, and the object coordinates of a normal.
#pragma once

#include "cad/geometry/point.h"

/// The direction from one point to the other in the XY plane, in [0, 2π); 0 when they coincide in plan.
double acutAngle(const AcGePoint3d& from, const AcGePoint3d& to);

/// The point at `distance` from `from` in the direction `angle` of the XY plane, at the same height.
AcGePoint3d acutPolar(const AcGePoint3d& from, double angle, double distance);

/// The axes that DXF's arbitrary-axis rule gives a normal. They share the world's origin, so points and displacements
/// convert alike. A zero normal stands for the world's Z axis.
struct ObjectAxes {
    AcGeVector3d x = AcGeVector3d::kXAxis;
    AcGeVector3d y = AcGeVector3d::kYAxis;
    AcGeVector3d z = AcGeVector3d::kZAxis;

    explicit ObjectAxes(const AcGeVector3d& normal);

    AcGeVector3d ToWorld(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGePoint3d ToWorld(const AcGePoint3d& p) const { return AsPoint(ToWorld(p.asVector())); }
    AcGeVector3d FromWorld(const AcGeVector3d& v) const { return {v.dotProduct(x), v.dotProduct(y), v.dotProduct(z)}; }
    AcGePoint3d FromWorld(const AcGePoint3d& p) const { return AsPoint(FromWorld(p.asVector())); }

    /// The angle of a world direction from the X axis, in [0, 2π), and the unit direction of such an angle.
    double AngleOf(const AcGeVector3d& direction) const;
    AcGeVector3d Direction(double angle) const { return x * std::cos(angle) + y * std::sin(angle); }
};

/// For a point or a vector.
template <class T>
T acdbWcs2Ecs(const T& world, const AcGeVector3d& normal) {
    return ObjectAxes(normal).FromWorld(world);
}

template <class T>
T acdbEcs2Wcs(const T& object, const AcGeVector3d& normal) {
    return ObjectAxes(normal).ToWorld(object);
}
