// Building lightweight polylines from 3D points, joining them, and reading them back as chains, points and segments.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>

#include "cad/geometry/point.h"
#include "core/curve_chain.h"

class AcDbPolyline;
class AcGePlane;
class QXGeCurveSegment;
template <class T>
class TDPtrList;

/// A vertex, with the bulge of the segment that leaves it.
struct PolylineVertex {
    PolylineVertex(const AcGePoint3d& at, double bulgeToNext = 0.0) : point(at), bulge(bulgeToNext) {}

    AcGePoint3d point;
    double bulge;
};

enum class Closure { kOpen, kClosed };

/// The plane in which a polyline lies. Vertices are projected onto it.
struct PolylinePlane {
    AcGePoint3d point;
    AcGeVector3d normal;
};

/// `MakePolyline({a, {b, bulge}, c, d}, {a, normal}, Closure::kClosed)`
std::unique_ptr<AcDbPolyline> MakePolyline(std::span<const PolylineVertex> vertices, const PolylinePlane& plane,
                                           Closure closure);
std::unique_ptr<AcDbPolyline> MakePolyline(std::initializer_list<PolylineVertex> vertices, const PolylinePlane& plane,
                                           Closure closure);
std::unique_ptr<AcDbPolyline> MakePolyline(std::span<const AcGePoint3d> points, const PolylinePlane& plane,
                                           Closure closure);

/// The plane of normal `up` through the second of the points, the origin of the plane through the first three. Points
/// that span no plane give the plane through `fallback`.
PolylinePlane PlaneThroughCorner(std::span<const AcGePoint3d> points, const AcGeVector3d& up,
                                 const AcGePoint3d& fallback);

/// Appends the vertices to `polyline` and lays it in the plane.
void AppendVertices(std::span<const PolylineVertex> vertices, const PolylinePlane& plane, AcDbPolyline& polyline);

/// A vertex in world coordinates.
AcGePoint3d VertexOf(const AcDbPolyline& polyline, int index);

/// The signed distance of a plane from the world origin, along its normal.
double GetPlaneElevation(const AcGePlane& plane);

/// Appends an element for each segment. A closing segment of no length is left out.
void AppendPolyline(const AcDbPolyline& polyline, TComplexCurve& chain, const ElementStyle& style = {});

/// Appends the vertices, and for a circle made of half circles the middle of each half between them.
void GetPolylineOutlinePoints(const AcDbPolyline& polyline, AcGePoint3dArray& points);

/// Adds `second` to whichever end of `first` it meets, reversed where need be. Both lie in parallel planes with the
/// same normal. Polylines that do not meet are left apart. Always answers 1.
int JoinPolylines(AcDbPolyline& first, const AcDbPolyline& second);

/// Appends a new line or arc segment for each of the polyline's.
void PolylineToSegments(const AcDbPolyline& polyline, TDPtrList<QXGeCurveSegment>& segments);
