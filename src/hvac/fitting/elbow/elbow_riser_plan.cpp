// The plan of risers and of round elbows in sloped planes.
#include <algorithm>
#include <tuple>

#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/fitting/elbow/elbow_plan_pen.h"
#include "hvac/fitting/elbow/elbow_rings.h"

namespace elbow {

namespace {

/// The arcs that mark a round duct turning down, at these fractions of the larger half width.
constexpr double kRoundDownMarks[] = {1 / 8.5, 1 / 3.1, 1 / 1.62, 1.0};
/// The lines that mark a rectangular riser turning down, in hundredths of the larger width.
constexpr int kRectDownMarks[] = {7, 17, 32, 47, 68};
/// A leg whose end corner lies this far from the bend point starts a leg of its own.
constexpr double kOwnEndCorner = 0.001;

}  // namespace

// Round sections have a builder of their own. A rectangular one whose end corner stands apart from
// the bend point is drawn from both corners; otherwise one footprint serves, and style 3 passes
// false for the arc rule.
int RiserPlan::DrawVerticalArc() {
    const int section = params_.SectionCode(2);
    if (section == 1) return DrawVerticalRound();
    if (section != 0) return 0;
    if (params_.corner.distanceTo(params_.endCorner) >= kOwnEndCorner) return DrawRiserByEndCorner();
    return DrawRiser(style_.family == ElbowFamily::kArc);
}

int RiserPlan::DrawRiser(bool arcStyle, std::optional<double> startHeight, std::optional<double> endHeight) {
    const double startHalf = params_.StartWidth(300.0) / 2;
    const double endHalf = params_.endWidth.value_or(100.0) / 2;
    const double startHalfHeight = startHeight.value_or(params_.startHeight.value_or(100.0)) / 2;
    const double endHalfHeight = endHeight.value_or(params_.EndHeightOrStart(100.0)) / 2;
    // Decides which port belongs to the level leg; the heights are then assigned by role instead
    // of by start and end.
    const bool startIsLevel = (params_.start - params_.corner).isPerpendicularTo(AcGeVector3d::kZAxis);
    const double levelHalf = startIsLevel ? startHalfHeight : endHalfHeight;
    const double riserHalf = startIsLevel ? endHalfHeight : startHalfHeight;
    // With a level height of 100 and a riser height of 200, the half heights are 50 and 100: an
    // arc style uses 100, the others 75.
    const double across = arcStyle ? riserHalf : (levelHalf + riserHalf) / 2;
    const RiserFootprint riser =
        RiserFootprint::Make(params_, startHalf, endHalf, startHalfHeight, endHalfHeight, across);
    if (!inside_) {
        Line(riser.levelUp, riser.farUp, edge_);
        Line(riser.levelDown, riser.farDown, edge_);
        Line(riser.farDown, riser.farUp, edge_);
        Line(riser.levelUp, riser.levelDown, end_);
        return 1;
    }
    // The marks take the centre line's marker only if that line is drawn.
    ElementStyle marks = end_;
    if (WantsCenterLine()) {
        Line(riser.level, riser.riser, verticalCenter_);
        marks.marker = kCenterLineMarker;
    }
    if (params_.downMarks && FallsStraightDown()) {
        // The widths are read without the defaults used above, so a missing one counts as 0. A
        // width of 300 puts the first mark 21 from the far side and the last 204.
        const double width = std::max(params_.startWidth.value_or(0.0), params_.endWidth.value_or(0.0));
        // Each side has its own direction because the two sides of the footprint need not be
        // parallel.
        const AcGeVector3d up = (riser.levelUp - riser.farUp).normal();
        const AcGeVector3d down = (riser.levelDown - riser.farDown).normal();
        for (const int hundredths : kRectDownMarks) {
            const double reach = width * hundredths / 100;
            Line(riser.farUp + up * reach, riser.farDown + down * reach, marks);
        }
    }
    return 1;
}

bool RiserPlan::FallsStraightDown() const {
    // Legs point away from the corner, so a leg along the negative UCS z axis is one that drops
    // from the bend.
    const AcGeVector3d down = -GetUcsZAxis();
    return params_.StartLeg().isCodirectionalTo(down) || params_.EndLeg().isCodirectionalTo(down);
}

// Used when the end leg starts from its own corner. The rising port is projected to the level
// port's height, and a rectangle is laid round that foot: the riser's width along the level leg,
// its height across it. Missing sizes count as 0 here.
int RiserPlan::DrawRiserByEndCorner() {
    const AcGeVector3d startLeg = params_.StartLeg();
    const AcGeVector3d up = GetUcsZAxis();
    const bool startIsLevel = startLeg.isPerpendicularTo(up);
    const double startHalfHeight = params_.startHeight.value_or(0.0) / 2;
    const double endHalfHeight = params_.endHeight.value_or(0.0) / 2;
    const AcGePoint3d foot = startIsLevel ? ProjectedOnPlane(params_.end, params_.start, up)
                                          : ProjectedOnPlane(params_.start, params_.end, up);
    const AcGePoint3d level = startIsLevel ? params_.start : params_.end;
    const double halfWidth = (startIsLevel ? params_.endWidth : params_.startWidth).value_or(0.0) / 2;
    const AcGeVector3d along =
        startIsLevel ? (params_.corner - params_.start).normal() : (params_.endCorner - params_.end).normal();
    const double footHalf = startIsLevel ? endHalfHeight : startHalfHeight;
    const double levelHalf = startIsLevel ? startHalfHeight : endHalfHeight;
    const AcGeVector3d normal = startLeg.crossProduct(params_.end - params_.endCorner).normal();
    const AcGePoint3d c1 = foot + normal * footHalf + along * halfWidth;
    const AcGePoint3d c2 = foot + normal * footHalf - along * halfWidth;
    const AcGePoint3d c3 = foot - normal * footHalf + along * halfWidth;
    const AcGePoint3d c4 = foot - normal * footHalf - along * halfWidth;
    if (!inside_) {
        // Runs from the far side along one flank, across the level port and back along the other.
        // The remaining far side closes the shape in the end-line style.
        Path({c1, c2, level + normal * levelHalf, level - normal * levelHalf, c4, c3}, edge_);
        Line(c3, c1, end_);
    } else if (WantsCenterLine()) {
        Line(foot, level, verticalCenter_);
    }
    return 1;
}

int RiserPlan::DrawVerticalRound() {
    const double startWidth = params_.StartWidth(300.0);
    const double endWidth = params_.endWidth.value_or(params_.StartWidth(300.0));
    const AcGeVector3d startLeg = params_.StartLeg();
    const AcGeVector3d endLeg = params_.EndLeg();
    const AcGeVector3d normal = startLeg.crossProduct(endLeg).normal();
    const AcGeVector3d up = GetUcsZAxis();
    const double startHalf = startWidth / 2, endHalf = endWidth / 2;
    if (!inside_) {
        // A side parallel to the view axis has no direction in plan, so a vertical leg borrows the
        // reverse of the other leg.
        const AcGeVector3d startSide =
            (params_.corner - params_.start).isParallelTo(up) ? -endLeg : params_.start - params_.corner;
        DrawSection(params_.start, startWidth, params_.start - params_.corner, startSide);
        const AcGeVector3d endSide =
            (params_.corner - params_.end).isParallelTo(up) ? -startLeg : params_.end - params_.corner;
        DrawSection(params_.end, endWidth, params_.end - params_.corner, endSide);
        // The flanks join the ports directly, half a width off the axis at each end, so unequal
        // widths give a taper.
        Line(params_.start + normal * startHalf, params_.end + normal * endHalf, ownerEdge_);
        Line(params_.start - normal * startHalf, params_.end - normal * endHalf, ownerEdge_);
        return 1;
    }
    ElementStyle rest = ownerEdge_;
    if (WantsCenterLine()) {
        Line(params_.start, WithZ(params_.end, params_.start.z), verticalCenter_);
        rest.marker = kCenterLineMarker;
    }
    // A leg within 45° of straight up shows its upper port over the rest of the bend. That section
    // is drawn here as well, with the marker cleared, and the down marks below are not reached.
    if (startLeg.angleTo(up) < kPi / 4 || endLeg.angleTo(up) < kPi / 4) {
        rest.marker = 0;
        for (const auto& [port, width, leg] :
             {std::tuple(params_.start, startWidth, startLeg), std::tuple(params_.end, endWidth, endLeg)}) {
            // Ports at or below the corner are left out.
            if (port.z <= params_.corner.z) continue;
            const AcGeVector3d axis = params_.corner - port;
            // For a vertical axis the side must come from elsewhere, and the leg crossed with the
            // bend normal is level.
            DrawSection(port, width, axis, axis.isParallelTo(up) ? leg.crossProduct(normal) : axis, rest);
        }
        return 1;
    }
    const AcGeVector3d down = -up;
    if (params_.downMarks && (startLeg.isCodirectionalTo(down) || endLeg.isCodirectionalTo(down))) {
        const bool startFalls = startLeg.isCodirectionalTo(down);
        const AcGePoint3d& falling = startFalls ? params_.start : params_.end;
        const AcGePoint3d& other = startFalls ? params_.end : params_.start;
        const double fallingHalf = startFalls ? startHalf : endHalf;
        const double otherHalf = startFalls ? endHalf : startHalf;
        const AcGeVector3d fallingLeg = startFalls ? startLeg : endLeg;
        const AcGeVector3d otherLeg = startFalls ? endLeg : startLeg;
        // Three points, one on each flank and one between them, slide the same distance from the
        // falling port towards the other, and an arc joins them. With a larger half width of 150
        // the distances are about 17.6, 48.4, 92.6 and 150.
        const double reach = std::max(startHalf, endHalf);
        const AcGePoint3d kUp = falling + normal * fallingHalf, kDown = falling - normal * fallingHalf;
        const AcGePoint3d jUp = other + normal * otherHalf, jDown = other - normal * otherHalf;
        const AcGePoint3d kBack = falling - fallingLeg * fallingHalf, jBack = other - otherLeg * otherHalf;
        const AcGeVector3d dir1 = (jUp - kUp).normal(), dir2 = (jBack - kBack).normal(),
                           dir3 = (jDown - kDown).normal();
        ElementStyle marks = end_;
        marks.marker = rest.marker;
        for (const double share : kRoundDownMarks) {
            const double d = reach * share;
            Arc(kUp + dir1 * d, kBack + dir2 * d, kDown + dir3 * d, marks);
        }
    }
    return 1;
}

int RiserPlan::DrawSlopedRound(bool segmented) {
    // The arc styles have tested the section before calling; the segmented style relies on this
    // line.
    if (segmented && params_.SectionCode() != 1) return 0;
    const auto silhouette = MakeSlopedRoundSilhouette(params_);
    if (!silhouette) return 0;
    const AcGeVector3d up = GetUcsZAxis();
    const AcGePoint3d level = params_.corner;
    // The arc styles lay the silhouette into the UCS plane through the corner; the segmented style keeps it at the
    // corner's height.
    const auto flat = [&](std::vector<AcGePoint3d> points) {
        if (segmented) return points;
        for (AcGePoint3d& p : points) p = ProjectedOnPlane(p, level, up);
        return points;
    };
    const std::vector<AcGePoint3d> outer = flat(silhouette->outer);
    const std::vector<AcGePoint3d> inner = flat(silhouette->inner);
    if (!inside_) {
        Path(outer, edge_);
        Path(inner, edge_);
        for (const auto& [port, width, leg] :
             {std::tuple(params_.start, params_.StartWidth(300.0), params_.StartLeg()),
              std::tuple(params_.end, params_.endWidth.value_or(100.0), params_.EndLeg())}) {
            // Turns the axis so that it does not point upwards: a leg to a lower port already runs
            // down, and one to a higher port is reversed.
            const AcGeVector3d axis = port.z <= params_.corner.z ? leg : -leg;
            DrawSection(port, width, axis, axis, end_);
        }
        return segmented ? 1 : Drawn();
    }
    // In the segmented style the single-line setting alone does not bring a centre line.
    const bool centerLine = segmented ? params_.centerLine : WantsCenterLine();
    if (centerLine) {
        std::vector<AcGePoint3d> middle;
        // Pairs the edges by index, which works because both hold one point for each ring, even
        // where a loop was cut away.
        for (size_t i = 0; i < outer.size(); ++i) middle.push_back(Midpoint(outer[i], inner[i]));
        if (segmented && middle.size() >= 2) {
            // The ends are pinned to the real ports, at their own heights, while the points
            // between stay at the corner's height.
            middle.front() = params_.start;
            middle.back() = params_.end;
        }
        ElementStyle style = center_;
        if (segmented) style.width = verticalCenter_.width;
        Path(middle, style);
    }
    return segmented ? 1 : Drawn();
}

}  // namespace elbow
