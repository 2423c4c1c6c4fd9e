// What the geometry tests share: matchers for points, and curves made in one line.
#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"

inline void PrintTo(const AcGePoint3d& p, std::ostream* out) {
    *out << '(' << p.x << ", " << p.y << ", " << p.z << ')';
}
inline void PrintTo(const AcGeVector3d& v, std::ostream* out) {
    PrintTo(AsPoint(v), out);
}

// Points and vectors compare within the global tolerance.
using P = AcGePoint3d;
using V = AcGeVector3d;
using Points = std::vector<AcGePoint3d>;
using Curves = std::vector<std::unique_ptr<AcDbCurve>>;

inline constexpr V kX = V::kXAxis;
inline constexpr V kY = V::kYAxis;
inline constexpr V kZ = V::kZAxis;

/// The bulge of a quarter circle.
inline const double kQuarter = std::tan(kPi / 8);

// The bulge shapes the segment that leaves this corner for the next: 0 is straight, otherwise it
// is the tangent of a quarter of the arc's angle, so 90 degrees gives tan(22.5°), about 0.414.
struct Corner {
    double x = 0;
    double y = 0;
    double bulge = 0;
};

inline AcDbPolyline Open(const std::vector<Corner>& corners) {
    AcDbPolyline polyline;
    for (const Corner& corner : corners) polyline.addVertexAt(polyline.numVerts(), {corner.x, corner.y}, corner.bulge);
    return polyline;
}

// Closing adds a segment from the last corner to the first, so here the last corner's bulge counts
// too.
inline AcDbPolyline Closed(const std::vector<Corner>& corners) {
    AcDbPolyline polyline = Open(corners);
    polyline.setClosed(true);
    return polyline;
}

// Takes ownership of the raw pointers, so call it once for an array. Each entity must be a curve:
// the cast gives null for another kind, and the entry then owns nothing.
inline Curves Own(const AcDbVoidPtrArray& entities) {
    Curves curves;
    for (void* entity : entities) curves.emplace_back(AcDbCurve::cast(static_cast<AcDbEntity*>(entity)));
    return curves;
}

inline Points Grips(const AcDbEntity& entity) {
    AcGePoint3dArray points;
    AcDbIntArray unused;
    entity.getGripPoints(points, unused, unused);
    return points.items();
}

inline double Area(const AcDbCurve& curve) {
    // The status is dropped; a call that leaves the argument alone shows as -1, which is no real
    // area.
    double area = -1;
    curve.getArea(area);
    return area;
}

inline double Length(const AcDbCurve& curve) {
    double end = 0;
    double length = -1;
    curve.getEndParam(end);
    curve.getDistAtParam(end, length);
    return length;
}

/// The start, the point halfway along, and the end.
inline Points Course(const AcDbCurve& curve) {
    Points points(3);
    curve.getStartPoint(points[0]);
    // Halfway is by distance, not parameter: on straight segments of 1 and 3 it lies 1 into the
    // second.
    curve.getPointAtDist(Length(curve) / 2, points[1]);
    curve.getEndPoint(points[2]);
    return points;
}
