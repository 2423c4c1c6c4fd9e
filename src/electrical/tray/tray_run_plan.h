// What a tray run draws in plan: its outline, the lines within it and its footprint.
//
// A flat run shows its floor, a run whose up direction is level shows its end section, and any other shows its floor
// as it leans. Nothing here looks at the drawing: the edges at joined ports are the run's own business.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/curve_chain.h"
#include "core/quad.h"
#include "electrical/tray/tray_run_shape.h"

class AcDbPolyline;

/// How the lines of a run are drawn, read from its map.
struct RunLook {
    ElementStyle edge;  ///< The outline, the ticks of an arc and, in its own colour, the boards.
    bool hasLineColor = false;
    bool hasCenterLine = false;
    ElementStyle centerLine;
    ElementStyle partition;
    /// The spacing of the ticks across the run, when they are shown.
    std::optional<double> tickSpacing;

    static RunLook Read(const TDbXDataMap& map);
};

/// The outline's edges alone, before any is removed, in no particular width or colour.
TComplexCurve RunOutlineEdges(const TrayRunShape& run);
/// Gives every element the outline's width, and its colour if it has one.
void StyleAsOutline(const RunLook& look, TComplexCurve& chain);
/// The ticks across the run at every multiple of the spacing: for a straight run as plain lines, up to and including
/// its far end; for an arc in the outline's style, short of its far end.
void AppendTicks(const TrayRunShape& run, const RunLook& look, TComplexCurve& chain);

/// The centre line, the boards, the ticks from the floor's corners at the start and, on a sloping straight run, the
/// arrows that point downhill.
TComplexCurve RunInnerLines(const TrayRunShape& run, const RunLook& look);
/// The arrowheads that show which way a straight run falls, in the level plane at zero height.
void MakeSlopeArrows(const TrayRunShape& run, TComplexCurve& chain);

/// The closed outline of the floor, in the plane of the floor; an arc run's curved sides bulge as they do.
std::unique_ptr<AcDbPolyline> RunFootprint(const TrayRunShape& run);
/// The floor between the corners, also for an arc run.
Quad RunFootprintFace(const TrayRunShape& run);

/// A line across the run at one of its ends.
struct EndEdge {
    AcGePoint3d from;
    AcGePoint3d to;
};
/// What a highlight of the run's ends shows: first the edge at its end, then the one at its start. Seen edge-on, where
/// the two ends fall together, the second is the top of the end section.
std::array<EndEdge, 2> RunEndEdges(const TrayRunShape& run);
