// Value-style forms of the platform's mutating point and vector operations, and small tests of position and direction.
// Directions, axes and normals need not be unit vectors. Comparisons use the platform's global tolerance unless they
// name their own.
#pragma once

#include <span>

#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"

class AcDbExtents;

/// A copy of a point or vector after the transform.
template <class T>
T Transformed(T value, const AcGeMatrix3d& matrix) {
    return value.transformBy(matrix);
}

inline AcGeVector3d Rotated(AcGeVector3d vector, double angle, const AcGeVector3d& axis) {
    return vector.rotateBy(angle, axis);
}

inline AcGePoint3d Rotated(const AcGePoint3d& point, double angle, const AcGeVector3d& axis,
                           const AcGePoint3d& center) {
    return center + Rotated(point - center, angle, axis);
}

/// `direction` after a quarter turn counter-clockwise about `up`, as a unit vector.
inline AcGeVector3d LeftOf(const AcGeVector3d& direction, const AcGeVector3d& up) {
    return Rotated(direction, kHalfPi, up).normal();
}

/// `vector` as a unit vector, or as it is where it is zero within the global tolerance.
inline AcGeVector3d UnitUnlessZero(const AcGeVector3d& vector) {
    return vector.isZeroLength() ? vector : vector.normal();
}

/// The unit vector from one point towards another; zero when they coincide.
inline AcGeVector3d Direction(const AcGePoint3d& from, const AcGePoint3d& to) {
    return (to - from).normal();
}

inline AcGePoint3d MidPoint(const AcGePoint3d& a, const AcGePoint3d& b) {
    return Midpoint(a, b);
}

inline AcGePoint3d WithZ(const AcGePoint3d& point, double z) {
    return {point.x, point.y, z};
}

/// The part of `vector` that runs along `direction`.
inline AcGeVector3d ComponentAlong(const AcGeVector3d& vector, const AcGeVector3d& direction) {
    const AcGeVector3d unit = direction.normal();
    return unit * vector.dotProduct(unit);
}

/// The part of `vector` that lies in the plane with that normal.
inline AcGeVector3d ProjectedOnPlane(const AcGeVector3d& vector, const AcGeVector3d& normal) {
    return vector.orthoProject(normal);
}

inline AcGePoint3d ProjectedOnPlane(const AcGePoint3d& point, const AcGePoint3d& onPlane, const AcGeVector3d& normal) {
    return point - ComponentAlong(point - onPlane, normal);
}

inline AcGePoint3d ProjectedOnLine(const AcGePoint3d& point, const AcGePoint3d& onLine, const AcGeVector3d& direction) {
    return onLine + ComponentAlong(point - onLine, direction);
}

/// Whether two points coincide in plan, within 1e-6 in x and in y.
bool IsEqual2d(const AcGePoint3d& a, const AcGePoint3d& b);

/// Whether `direction` points from `tail` to `head`.
bool IsCodirectionalPts(const AcGePoint3d& head, const AcGePoint3d& tail, const AcGeVector3d& direction);

enum class SegmentPlace { kOffLine, kBeforeStart, kAtStart, kInside, kAtEnd, kBeyondEnd };

SegmentPlace ClassifyPointOnSegment(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point);

enum class LinePlace { kOnSegment, kNearerStart, kNearerEnd };

/// A point is on the segment when the detour through it is below 0.001.
LinePlace ClassifyPointOnLine(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point);

/// The quarter, 1 to 4, in which `to − from` lies, counted about `normal` from `reference`.
int GetVectorQuadrant(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& reference,
                      const AcGeVector3d& normal);

/// Sets `extents` to the box of the points. No points leave it as it is.
void GetPointsExtents(std::span<const AcGePoint3d> points, AcDbExtents& extents);
