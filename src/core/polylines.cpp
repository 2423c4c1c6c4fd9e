#include "core/polylines.h"

#include <algorithm>
#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/polar.h"
#include "core/arcs.h"
#include "core/tolerance.h"
#include "core/vectors.h"
#include "kernel/globals.h"
#include "kernel/ptr_list.h"
#include "kernel/shapes.h"

namespace {

using Vertices = std::vector<PolylineVertex>;

/// Ends of two polylines nearer than this join: a thousandth of a millimetre, the module's point tolerance.
constexpr double kJoinReach = 0.001;
/// A bulge below this is rounding noise: the segment draws a line.
constexpr double kStraightBulge = 1e-10;
/// The closing segment has a coarser test of its own: below this bulge it is taken for a line, whose second point
/// is its end rather than a point a fifth back along an arc that hardly bends.
constexpr double kStraightClosingBulge = 1e-6;
/// How far back from its end parameter the closing arc's second point lies: a fifth of the arc.
constexpr double kClosingArcStepBack = 0.2;

int VertexCount(const AcDbPolyline& polyline) {
    return static_cast<int>(polyline.numVerts());
}

Vertices VerticesOf(const AcDbPolyline& polyline) {
    Vertices vertices;
    // With room for the first again, which a closed polyline's path ends on.
    vertices.reserve(static_cast<std::size_t>(VertexCount(polyline)) + 1);
    for (int i = 0; i < VertexCount(polyline); ++i) {
        double bulge = 0;
        polyline.getBulgeAt(i, bulge);
        vertices.emplace_back(VertexOf(polyline, i), bulge);
    }
    return vertices;
}

/// The vertices, with the first once more at the end when the polyline is closed.
Vertices PathOf(const AcDbPolyline& polyline) {
    Vertices path = VerticesOf(polyline);
    if (polyline.isClosed() && !path.empty()) path.emplace_back(path.front().point);
    return path;
}

/// The same path from its other end.
Vertices Reversed(const Vertices& path) {
    Vertices reversed;
    for (std::size_t i = path.size(); i-- > 0;) reversed.emplace_back(path[i].point, i > 0 ? -path[i - 1].bulge : 0);
    return reversed;
}

/// Only the polyline's normal counts: the vertices take its elevation.
void InsertVertices(std::span<const PolylineVertex> vertices, int index, AcDbPolyline& polyline) {
    const ObjectAxes axes(polyline.normal());
    for (const PolylineVertex& vertex : vertices) {
        const AcGePoint3d inPlane = axes.FromWorld(vertex.point);
        polyline.addVertexAt(index++, {inPlane.x, inPlane.y}, vertex.bulge);
    }
}

bool Meet(const AcGePoint3d& a, const AcGePoint3d& b) {
    return a.distanceTo(b) < kJoinReach;
}

}  // namespace

std::unique_ptr<AcDbPolyline> MakePolyline(std::span<const PolylineVertex> vertices, const PolylinePlane& plane,
                                           Closure closure) {
    // Room for every vertex at once, rather than grown as they are added.
    auto polyline = std::make_unique<AcDbPolyline>(static_cast<int>(vertices.size()));
    AppendVertices(vertices, plane, *polyline);
    polyline->setClosed(closure == Closure::kClosed);
    return polyline;
}

std::unique_ptr<AcDbPolyline> MakePolyline(std::initializer_list<PolylineVertex> vertices, const PolylinePlane& plane,
                                           Closure closure) {
    return MakePolyline(std::span(vertices), plane, closure);
}

std::unique_ptr<AcDbPolyline> MakePolyline(std::span<const AcGePoint3d> points, const PolylinePlane& plane,
                                           Closure closure) {
    return MakePolyline(Vertices(points.begin(), points.end()), plane, closure);
}

void AppendVertices(std::span<const PolylineVertex> vertices, const PolylinePlane& plane, AcDbPolyline& polyline) {
    const AcGeVector3d normal = ObjectAxes(plane.normal).z;
    polyline.setNormal(normal);
    polyline.setElevation(plane.point.asVector().dotProduct(normal));
    InsertVertices(vertices, VertexCount(polyline), polyline);
}

AcGePoint3d VertexOf(const AcDbPolyline& polyline, int index) {
    AcGePoint3d point;
    polyline.getPointAt(index, point);
    return point;
}

PolylinePlane PlaneThroughCorner(std::span<const AcGePoint3d> points, const AcGeVector3d& up,
                                 const AcGePoint3d& fallback) {
    if (points.size() < 3) return {fallback, up};
    const AcGePoint3d& middle = points[1];
    if ((points[0] - middle).crossProduct(points[2] - middle).isZeroLength()) return {fallback, up};
    // Through a point of the object, so that the outline moves with it wherever it stands, also where the corners'
    // own plane leans against `up`.
    return {middle, up};
}

double GetPlaneElevation(const AcGePlane& plane) {
    return plane.pointOnPlane().asVector().dotProduct(plane.normal());
}

namespace {

/// The second point of a closed polyline's closing arc: a fifth of a parameter back from its end, where the arc
/// has already turned most of its way. A point of the arc like any other, but the one that readers of the chain get.
AcGePoint3d ClosingArcPoint(const AcDbPolyline& polyline) {
    double end = 0;
    polyline.getEndParam(end);
    AcGePoint3d point;
    polyline.getPointAtParam(end - kClosingArcStepBack, point);
    return point;
}

}  // namespace

void AppendPolyline(const AcDbPolyline& polyline, TComplexCurve& chain, const ElementStyle& style) {
    const Vertices path = PathOf(polyline);
    if (path.size() > 1) chain.reserveMore(static_cast<int>(path.size() - 1));
    for (std::size_t i = 1; i < path.size(); ++i) {
        const auto& [from, bulge] = path[i - 1];
        const AcGePoint3d& to = path[i].point;
        if (polyline.isClosed() && i + 1 == path.size()) {
            // The closing element is kept only where its first two points lie apart.
            const bool arc = std::abs(bulge) >= kStraightClosingBulge;
            const AcGePoint3d second = arc ? ClosingArcPoint(polyline) : to;
            if (from.isEqualTo(second, g_globalTol)) break;
            chain.append(arc ? ArcElement(from, second, to, style) : LineElement(from, to, style));
            continue;
        }
        if (std::abs(bulge) < kStraightBulge) {
            chain.append(LineElement(from, to, style));
            continue;
        }
        chain.append(ArcElement(from, BulgeMidPoint(from, to, bulge, polyline.normal()), to, style));
    }
}

void GetPolylineOutlinePoints(const AcDbPolyline& polyline, AcGePoint3dArray& points) {
    const Vertices vertices = VerticesOf(polyline);
    if (vertices.empty() || std::abs(vertices.front().bulge - 1) > g_fZero) {
        for (const PolylineVertex& vertex : vertices) points.append(vertex.point);
        return;
    }
    const Vertices path = PathOf(polyline);
    points.append(path.front().point);
    for (std::size_t i = 1; i < path.size(); ++i) {
        points.append(BulgeMidPoint(path[i - 1].point, path[i].point, path[i - 1].bulge, polyline.normal()));
        points.append(path[i].point);
    }
}

int JoinPolylines(AcDbPolyline& first, const AcDbPolyline& second) {
    const Vertices own = PathOf(first);
    const Vertices path = VerticesOf(second);
    if (own.empty() || path.empty()) return 1;
    const Vertices reversed = Reversed(path);
    const AcGePoint3d ownStart = own.front().point;
    const AcGePoint3d ownEnd = own.back().point;
    const AcGePoint3d start = path.front().point;
    const AcGePoint3d end = PathOf(second).back().point;
    const int count = VertexCount(first);

    if (Meet(ownStart, start)) {
        InsertVertices(std::span(reversed).first(path.size() - 1), 0, first);
    } else if (Meet(ownStart, end)) {
        InsertVertices(std::span(path).first(path.size() - 1), 0, first);
    } else if (Meet(ownEnd, start)) {
        first.setBulgeAt(count - 1, path.front().bulge);
        InsertVertices(std::span(path).subspan(1), count, first);
    } else if (const bool forwards = Meet(ownEnd, WithZ(start, ownStart.z));
               forwards || Meet(ownEnd, WithZ(end, ownEnd.z))) {
        // End to end, or at another height. The joint then stands twice.
        first.setBulgeAt(count - 1, 0);
        InsertVertices(forwards ? path : reversed, count, first);
    }
    return 1;
}

void PolylineToSegments(const AcDbPolyline& polyline, TDPtrList<QXGeCurveSegment>& segments) {
    // The kernel's bulges are seen from above, whichever way the polyline faces.
    const double sense = polyline.normal().z < 0 ? -1 : 1;
    const Vertices path = PathOf(polyline);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const auto& [from, bulge] = path[i - 1];
        segments.Emplace(from, path[i].point, std::abs(bulge) <= g_fZero ? 0 : sense * bulge);
    }
}
