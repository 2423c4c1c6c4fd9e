/*
 * Derives an offset's points, directions and checks from two ports and a handful of sizes. Read
 * fills the shape, and the const methods compute from it without storing results. Normal() and
 * Side() set the frame that the rest hangs on: the centre points give the axis, the side points
 * move it out to the two edges, and StationsAlong pairs those edges across the duct. IsShapeValid
 * relies on the same edges for a double arc, so a change to how they are built also shifts what
 * counts as valid.
 */
#include "hvac/fitting/offset/offset_shape.h"

#include <algorithm>
#include <cmath>

#include "cad/geometry/circular_arc.h"
#include "core/lines.h"
#include "core/mesh.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/line_styles.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

/// Nearer than this, two ports would be one.
constexpr double kLeastChord = 0.001;
/// The chord has to leave the axis by at least this angle, and not turn more than 0.1 rad short of square to it.
constexpr double kLeastSlant = 0.001;
// This lets the sideways distance reach nearly ten times the axial one: 9 to 1 gives 1.4601 rad
// and passes, 10 to 1 gives 1.4711 and fails.
constexpr double kMostSlant = 1.4707963267948965;
/// A seam allowance has to leave more than this of the length for the bend.
constexpr double kLeastBendLength = 0.1;
/// Below this the bend angle is too flat to reach any lateral offset.
constexpr double kLeastTangent = 1e-9;

/// A line of seven side points from the axis points: straight, two arcs, straight.
struct ArcSide {
    AcGeVector3d atStart;  ///< from the axis at port 0 and its seam
    AcGeVector3d firstMiddle;
    AcGeVector3d middle;
    AcGeVector3d secondMiddle;
    AcGeVector3d atEnd;
};

std::array<AcGePoint3d, 7> Displaced(const std::array<AcGePoint3d, 7>& axis, const ArcSide& side, double sign) {
    return {axis[0] + side.atStart * sign, axis[1] + side.atStart * sign,      axis[2] + side.firstMiddle * sign,
            axis[3] + side.middle * sign,  axis[4] + side.secondMiddle * sign, axis[5] + side.atEnd * sign,
            axis[6] + side.atEnd * sign};
}

/// The three-point arc's points after each of `steps` equal turns, the first and the last left out.
void AppendArcStations(const AcGeCircArc3d& back, const AcGeCircArc3d& front, Stations& stations) {
    const double step = GetMinDiffAng();
    const auto sweep = [](const AcGeCircArc3d& arc) { return arc.isValid() ? arc.sweep() : 0.0; };
    // The larger count serves both edges, so that their stations pair up even where the two arcs
    // call for different numbers of steps.
    const int inner = std::max(StepCount(sweep(back), step), StepCount(sweep(front), step));
    const Revolution backTurn{back.center(), back.normal(), sweep(back), inner + 1};
    const Revolution frontTurn{front.center(), front.normal(), sweep(front), inner + 1};
    for (int k = 1; k <= inner; ++k) {
        stations.push_back({backTurn.After(k, back.startPoint()), frontTurn.After(k, front.startPoint())});
    }
}

}  // namespace

OffsetShape OffsetShape::Read(const TDbXDataMap& map) {
    // The directions are made unit vectors because the seam is laid off along them: with a length
    // of 2, a seam of 50 would move the point by 100.
    return {.start = map.Get(kStartPoint, AcGePoint3d()),
            .end = map.Get(kEndPoint, AcGePoint3d()),
            .startOut = map.Get(kStartDirection, AcGeVector3d()).normal(),
            .endOut = map.Get(kEndDirection, AcGeVector3d()).normal(),
            .style = map.Get(kStyle, 1),
            .section = map.Get(keys::kSection, SectionShape::kRectangular),
            .startWidth = map.Get(kStartWidth, 0.0),
            .endWidth = map.Get(kEndWidth, 0.0),
            .height = map.Get(keys::kHeight, 0.0),
            .seam = map.Get(kSeam, 0.0),
            .angle = map.Get(offset_keys::kAngle, 0.0),
            .singleLine = IsSingleLine(map),
            .hideWidth = ContextValue(context::kHideWidth, 0.0)};
}

AcGePoint3d OffsetShape::Middle() const {
    return MidPoint(start, end);
}

AcGeVector3d OffsetShape::Normal() const {
    // With port 0 at the origin facing (-1, 0, 0) and port 1 at (10, 3, 0) facing (1, 0, 0), this
    // is (0, 0, -1) and Side() comes out as (0, 1, 0). The normal follows the chord, so an offset
    // to the other side flips it and Side() still points towards port 1.
    return Chord().crossProduct(endOut).normal();
}

AcGeVector3d OffsetShape::Side() const {
    return Rotated(startOut, kHalfPi, Normal()).normal();
}

AcGeVector3d OffsetShape::Lateral() const {
    return ProjectedOnPlane(Chord(), startOut);
}

OffsetView OffsetShape::View() const {
    const AcGeVector3d ucsZ = GetUcsZAxis();
    if (Chord().isPerpendicularTo(ucsZ)) return OffsetView::kPlan;
    if (startOut.isParallelTo(ucsZ)) return OffsetView::kVertical;
    // A riser has no level part of its direction to compare, so it has to be caught above. For a
    // duct along X, a chord of (10, 0, 3) passes, while (10, 2, 3), which also swings sideways,
    // gives kNone.
    if (ProjectedOnPlane(Chord(), ucsZ).isParallelTo(ProjectedOnPlane(startOut, ucsZ))) return OffsetView::kGeneral;
    return OffsetView::kNone;
}

bool OffsetShape::IsShapeValid() const {
    if (View() == OffsetView::kNone || start.distanceTo(end) < kLeastChord) return false;
    if (!startOut.isParallelTo(endOut) || startOut.isCodirectionalTo(endOut)) return false;
    const double slant = Chord().angleTo(endOut);
    if (slant < kLeastSlant || slant > kMostSlant) return false;
    if (!Is(OffsetStyle::kDoubleArc)) return true;
    // An arc tighter than half the duct turns its inner edge back on itself.
    const auto edges = GetDoubleArcSidePoints(false);
    // The inner edge is the front one on the first arc and the back one on the second. Its points
    // have to get farther from port 0 along the arc; where half the width exceeds the radius, the
    // arc's middle point comes out behind its start.
    return edges && edges->back[3].distanceTo(start) <= edges->back[4].distanceTo(start) &&
           edges->front[1].distanceTo(start) <= edges->front[2].distanceTo(start);
}

std::optional<std::array<AcGePoint3d, 7>> OffsetShape::GetDoubleArcCentrePoints() const {
    const AcGeVector3d normal = Normal();
    const AcGePoint3d seam0 = StartSeam();
    const AcGePoint3d seam1 = EndSeam();
    const AcGePoint3d middle = Middle();
    const AcGeVector3d across = LeftOf(seam1 - seam0, normal);

    // Each arc's centre lies square to the axis at its seam, and on the bisector of the chord from there to the middle.
    const auto arcMiddle = [&](const AcGePoint3d& seam, const AcGeVector3d& side,
                               const AcGeVector3d& out) -> std::optional<AcGePoint3d> {
        const AcGePoint3d halfway = MidPoint(seam, middle);
        // With port 0's seam at (0, 0) facing (-1, 0) and the middle at (5, 1.5), the centre is
        // (0, 9.08), the radius 9.08 and the arc's middle (2.61, 0.38). With no sideways distance
        // the two lines are parallel and there is no centre.
        const auto center = IntersectLines(seam, halfway, side, across);
        if (!center) return std::nullopt;
        AcGeVector3d toMiddle = halfway - *center;
        // The arc runs into the fitting, so its middle must not lie on the port's side of the
        // centre.
        if (toMiddle.dotProduct(out) > 0) toMiddle = -toMiddle;
        return *center + toMiddle.normal() * seam.distanceTo(*center);
    };
    const auto first = arcMiddle(seam0, Side(), startOut);
    const auto second = arcMiddle(seam1, Rotated(endOut, kHalfPi, normal).normal(), endOut);
    if (!first || !second) return std::nullopt;
    return std::array{start, seam0, *first, middle, *second, seam1, end};
}

std::optional<ArcEdges> OffsetShape::GetDoubleArcSidePoints(bool hidden) const {
    const auto axis = GetDoubleArcCentrePoints();
    if (!axis) return std::nullopt;
    const AcGeCircArc3d first((*axis)[1], (*axis)[2], (*axis)[3]);
    const AcGeCircArc3d second((*axis)[3], (*axis)[4], (*axis)[5]);
    if (!first.isValid() || !second.isValid()) return std::nullopt;

    const double startHalf = (hidden ? hideWidth : startWidth) / 2;
    const double endHalf = (hidden ? hideWidth : EndWidth()) / 2;
    // The width changes over the first arc alone: for 400 at the start and 300 at the end the half
    // widths are 200 up to the seam, 175 at the arc's middle and 150 from the offset's middle on.
    const double middleHalf = (startHalf + endHalf) / 2;
    const AcGeVector3d side = Side();
    const AcGeVector3d endSide = Rotated(endOut, kHalfPi, Normal()).normal();

    // The radial directions of both arcs, turned towards the front edge.
    AcGeVector3d firstRadial = Direction(first.center(), (*axis)[2]);
    AcGeVector3d middleRadial = Direction(first.center(), (*axis)[3]);
    if (firstRadial.dotProduct(side) < 0) {
        firstRadial = -firstRadial;
        middleRadial = -middleRadial;
    }
    AcGeVector3d secondRadial = Direction(second.center(), (*axis)[4]);
    if (secondRadial.dotProduct(endSide) < 0) secondRadial = -secondRadial;

    // endSide points opposite to Side(), as the ports face opposite ways, so the second arc and
    // port 1 need the minus to reach the front edge.
    const ArcSide toFront = {side * startHalf, firstRadial * middleHalf, middleRadial * endHalf,
                             -secondRadial * endHalf, -endSide * endHalf};
    return ArcEdges{Displaced(*axis, toFront, -1), Displaced(*axis, toFront, 1)};
}

Corners OffsetShape::GetAngledOutlinePoints(bool hidden) const {
    const double startFull = hidden ? hideWidth : startWidth;
    const double endFull = hidden ? hideWidth : EndWidth();
    const AcGeVector3d side = Side();
    const AcGeVector3d endSide = Rotated(endOut, kHalfPi, Normal()).normal();
    const AcGePoint3d startBack = start - side * (startFull / 2);
    const AcGePoint3d startFront = startBack + side * startFull;
    const AcGePoint3d endFront = end - endSide * (endFull / 2);
    const AcGePoint3d endBack = endFront + endSide * endFull;
    return {startBack, startFront, startFront - startOut * seam, endFront - endOut * seam,
            endFront,  endBack,    endBack - endOut * seam,      startBack - startOut * seam};
}

BodyLayers OffsetShape::GetAngledBodyPoints(bool hidden) const {
    const Corners corners = GetAngledOutlinePoints(hidden);
    const AcGeVector3d up = Normal() * (BodyHeight() / 2);
    BodyLayers layers;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        layers.upper[i] = corners[i] + up;
        layers.lower[i] = corners[i] - up;
    }
    return layers;
}

Stations OffsetShape::StationsAlong(bool hidden) const {
    if (Is(OffsetStyle::kAngled)) {
        const Corners k = GetAngledOutlinePoints(hidden);
        return {{k[0], k[1]}, {k[7], k[2]}, {k[6], k[3]}, {k[5], k[4]}};
    }
    const auto edges = GetDoubleArcSidePoints(hidden);
    if (!edges) return {};
    const auto& [back, front] = *edges;
    Stations stations = {{back[0], front[0]}, {back[1], front[1]}};
    for (const int arcStart : {1, 3}) {
        AppendArcStations({back[arcStart], back[arcStart + 1], back[arcStart + 2]},
                          {front[arcStart], front[arcStart + 1], front[arcStart + 2]}, stations);
        stations.push_back({back[arcStart + 2], front[arcStart + 2]});
    }
    stations.push_back({back[6], front[6]});
    return stations;
}

std::optional<AcGePoint3d> OffsetShape::CalcEndPointByAngle() const {
    double run = 0;
    if (Is(OffsetStyle::kDoubleArc) || Is(OffsetStyle::kAngled)) {
        // Each arc turns by the angle, so together they cover the lateral offset at half of it.
        const double tangent = std::tan(Is(OffsetStyle::kDoubleArc) ? angle / 2 : angle);
        // The comparison is negated so that a NaN angle fails it too.
        if (!(std::abs(tangent) >= kLeastTangent) || !std::isfinite(tangent)) return std::nullopt;
        // For a double arc, 300 sideways at 90 degrees gives tan 45° = 1 and a run of 300; with
        // seams of 50, port 1 ends up 400 along the axis.
        run = Lateral().length() / tangent;
    }
    const AcGePoint3d point = start + Lateral() - startOut * (run + 2 * seam);
    return std::isfinite(point.x + point.y + point.z) ? std::optional(point) : std::nullopt;
}

std::optional<double> OffsetShape::AngleByLength(double axialLength, double lateral) const {
    const double bend = axialLength - 2 * seam;
    if (!(bend > kLeastBendLength) || !std::isfinite(lateral)) return std::nullopt;
    // This undoes CalcEndPointByAngle: 400 along the axis with seams of 50, and 300 sideways,
    // gives atan(1), which is 45 degrees for a slanted run and 90 for each arc of a double one.
    const double slope = std::atan(lateral / bend);
    return Is(OffsetStyle::kDoubleArc) ? 2 * slope : slope;
}
