/*
 * Builds the cross sections of a round elbow and, from them, its silhouette in plan.
 * `MakeCenterArc` fits the centre line's arc between the two legs, and `MakeRoundRings` sweeps
 * closed rings along it, each starting at a point of the outer wall. `MakeSlopedRoundSilhouette`
 * takes the two plan ends of each ring and cuts loops out of the inner edge. Both edges keep one
 * point per ring, so equal indices belong to the same section. Legs that give no arc make the
 * public functions return an empty optional.
 */
#include "hvac/fitting/elbow/elbow_rings.h"

#include <algorithm>
#include <cmath>

#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "core/settings.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace elbow {

namespace {

/// A ring of more points than this would only slow the drawing of a bend that turns by a hair.
constexpr int kMaxRingPoints = 144;
// In radians. Within it the end lies square to the start, and the ellipse's second half axis is
// simply the end radius.
constexpr double kRightAngleSlack = 1e-6;

/// The centre line's arc, between stubs measured on the start leg.
struct CenterArc {
    AcGePoint3d startStub, endStub, center;
    AcGeVector3d normal;
    double radius = 0;
    double sweep = 0;
};

// The same set-back is used on both legs, which makes one circle tangent to both. With the start
// 500 from the corner and a stub of 100, the set-back is 400, and a right-angle bend gets a radius
// of 400.
std::optional<CenterArc> MakeCenterArc(const ElbowParams& params, double startDiameter, double endDiameter) {
    const double stub = StubLength(params, startDiameter, endDiameter);
    const double setBack = params.start.distanceTo(params.corner) - stub;
    CenterArc arc;
    arc.startStub = params.corner + params.StartLeg() * setBack;
    arc.endStub = params.corner + params.EndLeg() * setBack;
    arc.normal = params.Normal().normal();
    // The centre is where the perpendiculars at both stubs meet. Parallel legs have no such point,
    // so the result is empty.
    const auto center = IntersectLines(arc.startStub, Rotated(params.StartLeg(), kHalfPi, arc.normal), arc.endStub,
                                       Rotated(params.EndLeg(), kHalfPi, arc.normal));
    if (!center || arc.normal.isZeroLength()) return std::nullopt;
    arc.center = *center;
    arc.radius = arc.startStub.distanceTo(arc.center);
    arc.sweep = (arc.startStub - arc.center).angleTo(arc.endStub - arc.center);
    return arc;
}

// Holds `points` + 1 entries because the first is repeated to close the ring.
std::vector<AcGePoint3d> Ring(const AcGePoint3d& first, const AcGePoint3d& onAxis, const AcGeVector3d& axis, int points,
                              double step) {
    std::vector<AcGePoint3d> ring;
    for (int i = 0; i < points; ++i) ring.push_back(Rotated(first, step * i, axis, onAxis));
    ring.push_back(first);
    return ring;
}

/// The point of the outer wall at `angle` from the start radial: on the ellipse through both ends' outer points,
/// or, where no such ellipse stands square to the start radial, on a spiral between them.
class OuterWall {
public:
    OuterWall(const CenterArc& arc, double startRadius, double endRadius)
        : arc_(arc), startRadius_(startRadius), endRadius_(endRadius) {
        toStart_ = (arc.startStub - arc.center).normal();
        across_ = Rotated(toStart_, -kHalfPi, arc.normal);
        const double s = std::abs(std::sin(arc.sweep));
        const double k = std::abs(std::cos(arc.sweep));
        // The ellipse has the start radius as one half axis and must pass through the end radius
        // at the sweep, which gives the other. Radii 500 and 400 with a 60° sweep give q2 = 210000
        // and a second half axis of about 378. When q2 is not positive, as with 300 and 700 at
        // 60°, no ellipse exists and `At` uses the spiral.
        const double q2 = startRadius * startRadius - k * k * endRadius * endRadius;
        if (std::abs(arc.sweep - kHalfPi) <= kRightAngleSlack) {
            acrossRadius_ = endRadius;
        } else if (q2 > 0 && s > 0) {
            acrossRadius_ = s * endRadius * startRadius / std::sqrt(q2);
        }
    }

    AcGePoint3d At(double angle) const {
        if (acrossRadius_) {
            return arc_.center + toStart_ * (startRadius_ * std::cos(angle)) +
                   across_ * (*acrossRadius_ * std::sin(angle));
        }
        // The radius changes linearly along the spiral: halfway between 300 and 700 it is 500. The
        // test avoids dividing by a zero sweep.
        const double share = arc_.sweep > 0 ? angle / arc_.sweep : 0;
        return arc_.center +
               Rotated(toStart_, -angle, arc_.normal) * (startRadius_ + (endRadius_ - startRadius_) * share);
    }

private:
    // A reference, so the arc must outlive this object.
    const CenterArc& arc_;
    double startRadius_, endRadius_;
    AcGeVector3d toStart_, across_;
    std::optional<double> acrossRadius_;
};

/// The two ends of a ring seen from above, the one farther from the bend's centre first.
std::pair<AcGePoint3d, AcGePoint3d> PlanEnds(const std::vector<AcGePoint3d>& ring, const AcGePoint3d& bendCenter) {
    const AcGeVector3d up = GetUcsZAxis();
    const AcGeCircArc3d circle(ring[0], ring[1], ring[2]);
    const AcGePoint3d center = circle.isValid() ? circle.center() : ring[0];
    // The ring's level diameter shows its full width from above. A ring lying flat has no
    // preferred diameter, so the one in line with the bend's centre is taken.
    AcGeVector3d across = circle.normal().crossProduct(up);
    const AcGePoint3d bendFoot = ProjectedOnPlane(bendCenter, center, up);
    if (across.isZeroLength()) across = center - bendFoot;
    across = across.normal() * circle.radius();
    AcGePoint3d a = center + across, b = center - across;
    if (ProjectedOnPlane(a, center, up).distanceTo(bendFoot) < ProjectedOnPlane(b, center, up).distanceTo(bendFoot)) {
        std::swap(a, b);
    }
    return {a, b};
}

/// Where the inner edge of a sharp bend crosses itself, the loop is cut away.
void RemoveLoops(std::vector<AcGePoint3d>& points) {
    const int count = static_cast<int>(points.size());
    for (int i = 1; i < count; ++i) {
        for (int j = i; j + 1 < count; ++j) {
            AcGePoint3d crossing;
            // Neighbouring segments always meet at their shared point, so a crossing at
            // `points[j]` is not a loop.
            if (!AcGeLineSeg3d(points[i - 1], points[i])
                     .intersectWith(AcGeLineSeg3d(points[j], points[j + 1]), crossing) ||
                crossing.isEqualTo(points[j], g_globalTol)) {
                continue;
            }
            // The loop's points are overwritten, not erased, to keep the count equal to the outer
            // edge's. If the segment from 2 to 3 crosses the one from 6 to 7, points 3 to 6 all
            // become the crossing.
            std::fill(points.begin() + i, points.begin() + j + 1, crossing);
        }
    }
}

}  // namespace

std::optional<int> RoundPieces(const ElbowParams& params, double startDiameter, double endDiameter, double step) {
    const auto arc = MakeCenterArc(params, startDiameter, endDiameter);
    if (!arc) return std::nullopt;
    return std::max(1, StepCount(arc->sweep, step));
}

std::optional<RoundRings> MakeRoundRings(const ElbowParams& params, double startDiameter, double endDiameter,
                                         int pieces) {
    const auto arc = MakeCenterArc(params, startDiameter, endDiameter);
    if (!arc) return std::nullopt;
    pieces = std::clamp(pieces, 1, kMaxStepCount);
    const double step = arc->sweep / pieces;
    int points = StepCount(kTwoPi, step, kMaxRingPoints);
    // The rings normally use the bend's own step: 80° in 5 pieces gives 16°, hence 22 points and a
    // wider closing gap of 24°. At the cap, or below three points, the points are spread evenly
    // instead.
    const double ringStep = points < kMaxRingPoints && points >= 3 ? step : kTwoPi / std::max(points, 3);
    points = std::max(points, 3);

    const AcGeVector3d toStart = (arc->startStub - arc->center).normal();
    const AcGeVector3d toEnd = (arc->endStub - arc->center).normal();
    const OuterWall wall(*arc, arc->radius + startDiameter / 2, arc->radius + endDiameter / 2);

    RoundRings result;
    auto& rings = result.rings;
    rings.push_back(
        Ring(params.start + toStart * (startDiameter / 2), params.start, params.StartLeg(), points, ringStep));
    // The stations stop one step before the arc's end, which is added below with the end port.
    // Together with the start port this makes `pieces` + 3 rings.
    for (int j = 0; j < pieces; ++j) {
        const AcGeVector3d radial = Rotated(toStart, -step * j, arc->normal);
        const AcGePoint3d onCenter = arc->center + radial * arc->radius;
        // This axis points against the direction of travel, as do the start leg and the reversed
        // end leg, so all rings wind the same way.
        rings.push_back(Ring(wall.At(step * j), onCenter, arc->normal.crossProduct(radial), points, ringStep));
    }
    for (const AcGePoint3d& at : {arc->endStub, params.end}) {
        rings.push_back(Ring(at + toEnd * (endDiameter / 2), at, -params.EndLeg(), points, ringStep));
    }
    return result;
}

std::optional<Silhouette> MakeSlopedRoundSilhouette(const ElbowParams& params) {
    const double startDiameter = params.StartWidth(150.0);
    const double endDiameter = params.EndWidthOrStart(150.0);
    auto pieces = RoundPieces(params, startDiameter, endDiameter, GetMinDiffAng() / 2);
    if (!pieces) return std::nullopt;
    // "I5" of 0 or 1 still gives a bend of two pieces.
    if (params.StyleCode() == 3 && params.pieces) pieces = params.Pieces(0);
    const auto rings = MakeRoundRings(params, startDiameter, endDiameter, *pieces);
    const auto arc = MakeCenterArc(params, startDiameter, endDiameter);
    if (!rings || !arc) return std::nullopt;

    Silhouette silhouette;
    for (const auto& ring : rings->rings) {
        const auto [outer, inner] = PlanEnds(ring, arc->center);
        silhouette.outer.push_back(WithZ(outer, params.corner.z));
        silhouette.inner.push_back(WithZ(inner, params.corner.z));
    }
    RemoveLoops(silhouette.inner);
    return silhouette;
}

}  // namespace elbow
