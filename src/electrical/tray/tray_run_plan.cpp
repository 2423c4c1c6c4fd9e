/*
 * Turns a run's shape into plan linework and a floor outline. The shape's view and whether it is
 * an arc choose how the edges are built, while RunLook carries the widths, colours and tick
 * spacing read once from the map. Outline edges are made unstyled and StyleAsOutline dresses them
 * afterwards; centre line and boards get their own styles as they are made. The order in which the
 * outline's edges are appended is a contract, because RunEndEdges picks the edges across the ends
 * by index.
 */
#include "electrical/tray/tray_run_plan.h"

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/vectors.h"
#include "electrical/common/outlines.h"
#include "electrical/common/partitions.h"
#include "electrical/tray/tray_run_keys.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace {

/// A spacing below this would never end.
constexpr double kLeastTickSpacing = 0.001;
/// A straight run's tick may fall on its far end, an arc's may not come this near it.
constexpr double kTickAtEnd = 1e-10;
constexpr double kTickBeforeEnd = 1e-6;
/// Ends less far apart in height than this make a level run.
constexpr double kLeastFall = 0.001;

// Slope arrows.
constexpr double kArrowSpacing = 500;
// Depth is how far the barbs trail behind the tip, measured along the run.
constexpr double kArrowDepth = 100;
constexpr double kLoneArrowDepth = 200;
constexpr double kLeastArrowedRun = 400;

/// The end section that a run whose up direction is level shows: the floor's ends, then the tops of the walls.
struct EndSection {
    // The corners go round the section in this order, and EndSectionOf fills them by position.
    AcGePoint3d floorLeft, floorRight, topRight, topLeft;
};

// With the up direction level, a vector square to both it and the vertical is level too and spans
// the width. The section stands at the run's end point, not at its start.
EndSection EndSectionOf(const TrayRunShape& run) {
    const AcGeVector3d across = LeftOf(run.up, AcGeVector3d::kZAxis) * (run.width / 2);
    const AcGePoint3d left = run.end + across;
    const AcGePoint3d right = run.end - across;
    return {left, right, right + run.Rise(), left + run.Rise()};
}

// In each view element 0 is one edge across the run and element 2 the opposite one: the end and
// start edges of the floor, or the floor and top of the section. RunEndEdges relies on this, so a
// new edge may only go after them.
void AppendStraightEdges(const TrayRunShape& run, TComplexCurve& edges) {
    // The names bind by position, so they must follow the order in which FloorCorners declares its
    // members.
    const auto [startLeft, startRight, endLeft, endRight] = run.Corners();
    switch (run.View()) {
        case RunView::kFlat: AppendRing({endLeft, endRight, startRight, startLeft}, {}, edges); break;
        case RunView::kEdgeOn: {
            const EndSection section = EndSectionOf(run);
            AppendPath({section.floorLeft, section.floorRight, section.topRight, section.topLeft}, {}, edges);
            edges.append(LineElement(section.floorLeft, section.topLeft));
            break;
        }
        case RunView::kTilted:
            AppendPath({endLeft, endRight, startRight, startLeft}, {}, edges);
            edges.append(LineElement(endLeft, startLeft));
            break;
    }
}

// Outside the edge-on view the edges form a closed loop: outer side from start to end, across the
// end, inner side back from end to start, across the start. RunEndEdges depends on the two sides
// being elements 0 and 2 and on their opposite directions.
void AppendArcEdges(const TrayRunShape& run, TComplexCurve& edges) {
    if (run.View() == RunView::kEdgeOn) {
        const EndSection section = EndSectionOf(run);
        edges.append(LineElement(section.floorLeft, section.floorRight));
        edges.append(LineElement(section.floorLeft, section.topLeft));
        edges.append(LineElement(section.floorRight, section.topRight));
        if (run.covered) edges.append(LineElement(section.topLeft, section.topRight));
        return;
    }
    const auto outer = [&](const AcGePoint3d& p) { return p + run.Radial(p) * (run.width / 2); };
    const auto inner = [&](const AcGePoint3d& p) { return p - run.Radial(p) * (run.width / 2); };
    edges.append(ArcElement(outer(run.start), outer(run.mid), outer(run.end)));
    edges.append(LineElement(outer(run.end), inner(run.end)));
    edges.append(ArcElement(inner(run.end), inner(run.mid), inner(run.start)));
    edges.append(LineElement(inner(run.start), outer(run.start)));
}

/// Ticks from `left` to `right`, each moved along the run by a multiple of the spacing.
void MakeSegmentTicks(const TrayRunShape& run, const RunLook& look, const AcGePoint3d& left, const AcGePoint3d& right,
                      TComplexCurve& chain) {
    // The length is tested before the division, so a run without length gets no ticks. The tiny
    // addition keeps a tick that falls on the far end when rounding leaves the length a hair
    // short: 1000 at a spacing of 250 gives ticks at 250, 500, 750 and 1000.
    const double length = run.Length();
    if (!look.tickSpacing || length <= 0) return;
    const AcGeVector3d along = run.Chord() / length;
    const int count = StepCount(length + kTickAtEnd, *look.tickSpacing);
    for (int k = 1; k <= count; ++k) {
        const AcGeVector3d shift = along * (k * *look.tickSpacing);
        chain.append(LineElement(left + shift, right + shift));
    }
}

// Here the far end gets no tick: with a length of 1000 and a spacing of 250, the fourth step
// leaves 0, which is not above the margin, so the ticks stop at 750. The step limit bounds the
// loop when the spacing is tiny against the length. Unlike a straight run's ticks, these carry the
// edge style from the start.
void MakeArcSegmentTicks(const TrayRunShape& run, const RunLook& look, TComplexCurve& chain) {
    if (!look.tickSpacing) return;
    const double length = run.Length();
    for (int k = 1; k <= kMaxStepCount && length - k * *look.tickSpacing > kTickBeforeEnd; ++k) {
        const AcGePoint3d at = run.PointAtLength(k * *look.tickSpacing);
        const AcGeVector3d half = run.Radial(at) * (run.width / 2);
        chain.append(LineElement(at + half, at - half, look.edge));
    }
}

// `back` leads from the tip to the level of the barbs, and `spread` from there to one barb, so the
// head opens to twice `spread`.
void AppendArrowhead(const AcGePoint3d& tip, const AcGeVector3d& back, const AcGeVector3d& spread,
                     TComplexCurve& chain) {
    chain.append(LineElement(tip + back + spread, tip));
    chain.append(LineElement(tip, tip + back - spread));
}

// An arc's board passes through three points at the same offset, so it follows the run's curve.
// For a straight run seen edge-on the board is drawn as its height, since its length does not
// show.
void AppendPartitions(const TrayRunShape& run, const RunLook& look, TComplexCurve& chain) {
    for (const double offset : run.boardOffsets) {
        if (run.IsArc()) {
            chain.append(ArcElement(run.BoardPoint(run.start, offset), run.BoardPoint(run.mid, offset),
                                    run.BoardPoint(run.end, offset), look.partition));
            continue;
        }
        const AcGePoint3d from = run.BoardPoint(run.start, offset);
        const AcGePoint3d to = run.View() == RunView::kEdgeOn ? from + run.Rise() : run.BoardPoint(run.end, offset);
        chain.append(LineElement(from, to, look.partition));
    }
}

}  // namespace

// Ticks need the switch on, a spacing in the map and one of at least 0.001; otherwise tickSpacing
// stays empty, which both tick makers take as none. A missing colour is stored as 0, so
// hasLineColor must be asked before the colour is used.
RunLook RunLook::Read(const TDbXDataMap& map) {
    RunLook look;
    const auto color = map.Find<int>(kLineColor);
    look.edge = {.width = map.Get(keys::kEdgeWidth, 0.0), .color = static_cast<std::uint32_t>(color.value_or(0))};
    look.hasLineColor = color.has_value();
    look.hasCenterLine = HasCenterLine(map);
    look.centerLine = CenterLineStyle(map);
    look.partition = PartitionLineStyle(map);
    const auto spacing = map.Find<double>(run_keys::kTickSpacing);
    if (map.Get(run_keys::kShowTicks, 0) != 0 && spacing && *spacing >= kLeastTickSpacing) look.tickSpacing = spacing;
    return look;
}

TComplexCurve RunOutlineEdges(const TrayRunShape& run) {
    TComplexCurve edges;
    run.IsArc() ? AppendArcEdges(run, edges) : AppendStraightEdges(run, edges);
    return edges;
}

// This overwrites the width of every element in the chain, with 0 where the map has none, so lines
// with a style of their own must not be in it yet.
void StyleAsOutline(const RunLook& look, TComplexCurve& chain) {
    for (TDb::TCurveElement& element : chain) {
        element.width = look.edge.width;
        if (look.hasLineColor) element.color = look.edge.color;
    }
}

void AppendTicks(const TrayRunShape& run, const RunLook& look, TComplexCurve& chain) {
    if (run.IsArc()) return MakeArcSegmentTicks(run, look, chain);
    // Seen edge-on, the outline's ticks start from the top of the end section that it shows.
    if (run.View() == RunView::kEdgeOn) {
        const EndSection section = EndSectionOf(run);
        return MakeSegmentTicks(run, look, section.topLeft, section.topRight, chain);
    }
    const TrayRunShape::FloorCorners corners = run.Corners();
    MakeSegmentTicks(run, look, corners.startLeft, corners.startRight, chain);
}

// An arc run returns before the ticks and arrows, so its ticks come only from AppendTicks.
TComplexCurve RunInnerLines(const TrayRunShape& run, const RunLook& look) {
    TComplexCurve lines;
    if (look.hasCenterLine) {
        lines.append(run.IsArc() ? ArcElement(run.start, run.mid, run.end, look.centerLine)
                                 : LineElement(run.start, run.end, look.centerLine));
    }
    AppendPartitions(run, look, lines);
    if (run.IsArc()) return lines;
    const TrayRunShape::FloorCorners corners = run.Corners();
    MakeSegmentTicks(run, look, corners.startLeft, corners.startRight, lines);
    if (std::abs(run.start.z - run.end.z) > kLeastFall) MakeSlopeArrows(run, lines);
    return lines;
}

// Expects ends that differ in height, as RunInnerLines checks; for equal heights the start counts
// as the higher.
void MakeSlopeArrows(const TrayRunShape& run, TComplexCurve& chain) {
    // The arrows lie in the plan at zero height, whatever the heights of the run's ends.
    const bool startIsHigher = run.start.z >= run.end.z;
    const AcGePoint3d low = WithZ(startIsHigher ? run.end : run.start, 0);
    const AcGePoint3d top = WithZ(startIsHigher ? run.start : run.end, 0);
    // Both points are at zero height, so this is the length in plan. It is zero for a vertical
    // run, which has no downhill direction to draw.
    const double length = top.distanceTo(low);
    if (length <= 0) return;
    const AcGeVector3d downhill = (low - top) / length;
    const AcGeVector3d side = run.Side() * (run.width / 8);

    // Taking one spacing off first keeps the last arrow at least 500 from the low end: a run of
    // 1800 gets tips at 500 and 1000 from the top, and none at 1500. With barbs 3/8 of the width
    // to either side, these heads span three quarters of it.
    const int count = StepCount(length - kArrowSpacing, kArrowSpacing);
    for (int k = 1; k <= count; ++k) {
        AppendArrowhead(top + downhill * (k * kArrowSpacing), -downhill * kArrowDepth, side * 3, chain);
    }
    // A run too short for spaced arrows, say 900, gets one in the middle, a quarter of the width
    // across. At the least length of 400 its tip is at 200 and its barbs reach back just to the
    // high end.
    if (count == 0 && length >= kLeastArrowedRun) {
        AppendArrowhead(MidPoint(top, low), -downhill * kLoneArrowDepth, side, chain);
    }
}

// A polyline's bulge belongs to the segment that leaves its vertex. The inner side's bulge
// therefore sits on endInner and the outer side's on startOuter, whose segment closes the ring,
// while the edges across the ends have 0. The up direction goes into both the bulges and the
// plane, so that their signs agree. The caller owns the result.
std::unique_ptr<AcDbPolyline> RunFootprint(const TrayRunShape& run) {
    if (!run.IsArc()) {
        const TrayRunShape::FloorCorners corners = run.Corners();
        return MakePolyline({corners.endLeft, corners.endRight, corners.startRight, corners.startLeft},
                            {corners.endLeft, run.up}, Closure::kClosed);
    }
    const auto side = [&](const AcGePoint3d& p, double sign) { return p + run.Radial(p) * (sign * run.width / 2); };
    const AcGePoint3d endOuter = side(run.end, 1), endInner = side(run.end, -1);
    const AcGePoint3d startInner = side(run.start, -1), startOuter = side(run.start, 1);
    return MakePolyline({{endOuter, 0},
                         {endInner, GetArcBulge(endInner, side(run.mid, -1), startInner, &run.up)},
                         {startInner, 0},
                         {startOuter, GetArcBulge(startOuter, side(run.mid, 1), endOuter, &run.up)}},
                        {endOuter, run.up}, Closure::kClosed);
}

// The corners go round the floor, so the sides do not cross, but in the opposite sense to the
// straight footprint's.
Quad RunFootprintFace(const TrayRunShape& run) {
    const TrayRunShape::FloorCorners corners = run.Corners();
    return {corners.endLeft, corners.startLeft, corners.startRight, corners.endRight};
}

// For an arc in plan, element 0 is the outer side from start to end and element 2 the inner side
// from end to start, so the third's start and the first's end both lie at the run's end.
std::array<EndEdge, 2> RunEndEdges(const TrayRunShape& run) {
    const TComplexCurve edges = RunOutlineEdges(run);
    const TDb::TCurveElement& first = edges[0];
    const TDb::TCurveElement& third = edges[2];
    // The sides of an arc run from end to end, and the edges across its ends join theirs.
    if (run.IsArc()) return {{{third.start, first.end}, {first.start, third.end}}};
    // A line's far point is read from `second`, where an arc's is in `end`.
    return {{{first.start, first.second}, {third.start, third.second}}};
}
