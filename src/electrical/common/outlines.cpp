/*
 * Styles the lines of an outline from the map, finds what is joined at a port, and turns an
 * outline into a closed polyline. The functions that take a count stop at the outline's length, so
 * a larger count just means every element. A polyline needs its plane first: `PlaneNormal` finds
 * it from the corners, and `BulgeOf` then measures exact arcs against that same normal.
 */
#include "electrical/common/outlines.h"

#include "cad/database/curves/polyline.h"
#include "cad/geometry/line.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/vectors.h"
#include "electrical/common/tray_keys.h"
#include "entity/imp_base.h"

namespace tray {
namespace {

constexpr double kQuarterCircleBulge = 0.41421356237309503;  // tan(π/8)

// The first point that differs from points[0] is the corner, and the first later one off that line
// gives the turn. For (0,0), (10,0), (10,5), `back` is (-10,0) and `ahead` is (0,5), so the normal
// is -Z. Without two distinct points it is +Z.
AcGeVector3d PlaneNormal(std::span<const AcGePoint3d> points) {
    const auto second = std::ranges::find_if(points, [&](const AcGePoint3d& point) { return point != points[0]; });
    if (second == points.end()) return AcGeVector3d::kZAxis;
    const AcGeVector3d back = points[0] - *second;
    for (auto third = second + 1; third != points.end(); ++third) {
        const AcGeVector3d ahead = *third - *second;
        if (!ahead.isZeroLength() && !ahead.isParallelTo(back)) return back.crossProduct(ahead).normal();
    }
    // All on one line: the most nearly level plane that holds it.
    return back.crossProduct(back.perpVector()).normal();
}

// A bulge is the tangent of a quarter of the arc's angle, and 0 is a straight side. Its sign
// depends on the side it is seen from, hence the normal.
double BulgeOf(const TDb::TCurveElement& element, Arcs arcs, const AcGeVector3d& normal) {
    if (arcs == Arcs::kChords || IsLine(element)) return 0;
    return arcs == Arcs::kExact ? GetArcBulge(element.start, element.second, element.end, &normal)
                                : kQuarterCircleBulge;
}

}  // namespace

void SetEdgeWidth(const TDbXDataMap& map, int count, TComplexCurve& outline) {
    const double width = map.Get(keys::kEdgeWidth, 0.0);
    for (int i = 0; i < std::min(count, outline.length()); ++i) outline.atByRef(i).width = width;
}

void SetEdgeColor(const TDbXDataMap& map, int count, TComplexCurve& outline) {
    const auto color = map.Find<int>(kLineColor);
    // Without the key the loop never runs, and the elements keep the colours they have.
    for (int i = 0; color && i < std::min(count, outline.length()); ++i) outline.atByRef(i).color = *color;
}

bool HasCenterLine(const TDbXDataMap& map) {
    return map.Get(kHasCenterLine, 0) != 0;
}

ElementStyle CenterLineStyle(const TDbXDataMap& map) {
    return {.marker = kCenterLineMarker, .width = map.Get(keys::kCenterLineWidth, 0.0)};
}

void SetCenterLineWidth(const TDbXDataMap& map, TComplexCurve& lines) {
    const double width = map.Get(keys::kCenterLineWidth, 0.0);
    if (width <= 0) return;
    for (TDb::TCurveElement& line : lines) line.width = width;
}

bool HidesJointLines(const TDbXDataMap& map) {
    // A missing key does not compare equal to 0, so the lines are hidden only where the map stores
    // a 0.
    return map.Find<int>(kShowJointLines) == 0;
}

AcDbObjectId JoinedObjectAt(const TDbImpBase& object, const AcGePoint3d& port) {
    TInterface joint;
    return object.GetInterface(port, joint) ? joint.GetConnectObject() : AcDbObjectId();
}

bool RemoveEdgeAt(const AcGePoint3d& port, TComplexCurve& outline) {
    for (int i = 0; i < outline.length(); ++i) {
        if (!IsAtPort(AcGeLineSeg3d(outline[i].start, outline[i].second).closestPointTo(port), port)) continue;
        outline.removeAt(i);
        // Stopping at the first hit takes at most one element per port, and avoids walking on over
        // shifted indices.
        return true;
    }
    return false;
}

std::vector<AcGePoint3d> StartPoints(const TComplexCurve& outline, int count) {
    std::vector<AcGePoint3d> points;
    for (int i = 0; i < std::min(count, outline.length()); ++i) points.push_back(outline[i].start);
    return points;
}

std::unique_ptr<AcDbPolyline> PolylineFromCurves(const TComplexCurve& outline, int count, Arcs arcs) {
    if (outline.length() < 3 || count < 1) return nullptr;
    // The plane comes from every start, not just the first `count`, so a count of 2 still gets the
    // plane of the whole outline.
    const AcGeVector3d normal = PlaneNormal(StartPoints(outline, outline.length()));
    std::vector<PolylineVertex> vertices;
    for (int i = 0; i < std::min(count, outline.length()); ++i) {
        vertices.emplace_back(outline[i].start, BulgeOf(outline[i], arcs, normal));
    }
    return MakePolyline(vertices, {outline.first().start, normal}, Closure::kClosed);
}

}  // namespace tray
