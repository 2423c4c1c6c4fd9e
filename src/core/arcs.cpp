/*
 * Converts between three points, bulges, arc entities and chain elements, and finds the points
 * that snapping needs. Three-point input goes through AcGeCircArc3d, whose validity test turns
 * collinear points into a zero bulge or a null arc. Both chain searches share one loop, which
 * turns each element into a segment and keeps the closest; they differ in whether segments are
 * extended and in which point they return.
 */
#include "core/arcs.h"

#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/geometry/circular_arc.h"
#include "cad/geometry/polar.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

/// Snapping ignores whatever is farther from the cursor than this.
constexpr double kSnapReach = 10000;

struct Nearest {
    GeSegment segment;
    AcGePoint3d point;
};

// The reach is the first distance to beat, so a point at exactly that distance is not taken, and
// of two equally near segments the earlier one wins.
std::optional<Nearest> NearestSegment(const TComplexCurve& chain, const AcGePoint3d& pick, bool extended) {
    std::optional<Nearest> nearest;
    double best = kSnapReach;
    for (const TDb::TCurveElement& element : chain) {
        auto segment = SegmentOf(element);
        if (!segment) continue;
        if (extended) segment = segment->Extended();
        AcGePoint3d point = segment->ClosestPoint(pick);
        // Taking the pick's height before measuring makes a line compete by its distance in plan,
        // while an arc's difference in height still counts.
        if (segment->IsStraight()) point.z = pick.z;
        if (const double distance = point.distanceTo(pick); distance < best) {
            best = distance;
            nearest = {*segment, point};
        }
    }
    return nearest;
}

}  // namespace

double GetArcBulge(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end,
                   const AcGeVector3d* normal) {
    const AcGeCircArc3d arc(start, onArc, end);
    if (!arc.isValid()) return 0;
    // A half circle from (1, 0) through (0, 1) to (-1, 0) sweeps pi, so its bulge is tan(pi / 4) =
    // 1, and it is negated when seen from below.
    const double bulge = std::tan(arc.sweep() / 4);
    const double facing = arc.normal().dotProduct(normal ? normal->normal() : GetUcsZAxis());
    return facing > AcGeContext::gTol.equalVector() ? bulge : -bulge;
}

AcGePoint3d BulgeMidPoint(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGeVector3d& normal) {
    // Half the chord times the bulge is the arc's rise, and a counter-clockwise arc bows to the
    // right of its chord, hence the minus. From (1, 0) to (-1, 0) with bulge 1, left is (0, -1)
    // and the result (0, 1).
    return MidPoint(start, end) - LeftOf(end - start, normal) * (start.distanceTo(end) / 2 * bulge);
}

std::unique_ptr<AcDbArc> MakeArcBy3Points(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end) {
    const AcGeCircArc3d arc(start, onArc, end);
    if (!arc.isValid()) return nullptr;
    // The entity's angles are measured in the axes that belong to its normal, not in the world's.
    const ObjectAxes axes(arc.normal());
    return std::make_unique<AcDbArc>(arc.center(), arc.normal(), arc.radius(), axes.AngleOf(start - arc.center()),
                                     axes.AngleOf(end - arc.center()));
}

std::unique_ptr<AcDbArc> MakeFlatArcBy3Points(const AcGePoint3d& start, const AcGePoint3d& onArc,
                                              const AcGePoint3d& end) {
    return MakeArcBy3Points(WithZ(start, 0), WithZ(onArc, 0), WithZ(end, 0));
}

std::optional<GeSegment> SegmentOf(const TDb::TCurveElement& element) {
    if (IsLine(element)) return GeSegment::Line(element.start, element.second);
    return GeSegment::Through(element.start, element.second, element.end);
}

std::unique_ptr<AcDbCurve> MakeCurve(const TDb::TCurveElement& element) {
    if (IsLine(element)) return std::make_unique<AcDbLine>(element.start, element.second);
    return MakeArcBy3Points(element.start, element.second, element.end);
}

int IntersectCircles(const AcGeCircArc3d& a, const AcGeCircArc3d& b, AcGePoint3d& left, AcGePoint3d& right) {
    constexpr double kTouching = 1e-6;
    const double distance = a.center().distanceTo(b.center());
    // Positive when the circles lie apart or one lies inside the other, near zero when they touch
    // from outside or inside, and negative when they cross.
    const double gap = std::max(distance - (a.radius() + b.radius()), std::abs(a.radius() - b.radius()) - distance);
    if (gap > kTouching || distance < kTouching) return 0;

    const AcGeVector3d towards = Direction(a.center(), b.center());
    // Distance from a's centre to the common chord. Radii 13 and 15 with centres 14 apart give
    // (169 - 225 + 196) / 28 = 5, and half the chord is then sqrt(169 - 25) = 12.
    const double toChord = (a.radius() * a.radius() - b.radius() * b.radius() + distance * distance) / (2 * distance);
    const double halfChord =
        gap >= -kTouching ? 0 : std::sqrt(std::max(0.0, a.radius() * a.radius() - toChord * toChord));
    const AcGeVector3d across = LeftOf(towards, AcGeVector3d::kZAxis) * halfChord;
    left = a.center() + towards * toChord + across;
    right = a.center() + towards * toChord - across;
    return 1;
}

AcGePoint3d GetCurveMidPoint(const AcDbCurve& curve) {
    double from = 0;
    double to = 0;
    curve.getStartParam(from);
    curve.getEndParam(to);
    AcGePoint3d middle;
    // Halfway in parameter, which is halfway along the length for lines and circular arcs but need
    // not be for other curves.
    curve.getPointAtParam((from + to) / 2, middle);
    return middle;
}

int FindNearestSegment(const TComplexCurve& chain, const AcGePoint3d& point, AcGePoint3d& nearest) {
    const auto found = NearestSegment(chain, point, false);
    if (found) nearest = found->point;
    return found.has_value();
}

int FindNearestSegmentEx(const TComplexCurve& chain, const AcGePoint3d& pick, const AcGePoint3d& from,
                         AcGePoint3d& foot) {
    const auto found = NearestSegment(chain, pick, true);
    // The pick only chooses the segment; the foot is then taken from the other point, on the
    // extended segment, and keeps that segment's own height.
    if (found) foot = found->segment.ClosestPoint(from);
    return found.has_value();
}
