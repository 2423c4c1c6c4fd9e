/*
 * Turns an offset's geometry into the curves that show it from above, and into a closed polyline
 * and a set of quads for the area it covers. The three public functions each switch on the shape's
 * View() and work its points out afresh, so nothing is kept between calls. Curves go onto the
 * caller's chain, split into an outline and an inside part. The polyline and the quads of a view
 * follow the same edges, so a change to one has to be matched in the other.
 */
#include "hvac/fitting/offset/offset_plan.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "core/arcs.h"
#include "core/mesh.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"

namespace offset {
namespace {

/// The barb leaves the end of the step at this angle, unless that would take it over a third of the width.
constexpr double kBarbSlope = 0.1308996938995747;

AcGePoint3d Level(const OffsetShape& offset, const AcGePoint3d& point) {
    return AtLevelOf(point, offset.Middle());
}

/// The corners of a riser's band in plan, from its back at port 0 to its far side at port 1.
ExtremePoints BandEnds(const OffsetShape& offset, const Corners& corners) {
    // The direction points from port 1's side back to port 0's, so the first index found is the
    // back at port 0. The layers differ along Normal() alone, which is square to Side(), so an
    // index found in the upper layer fits the lower one too.
    return FindExtremePoints(corners, -offset.Side());
}

// The plan view: the offset's own outline.

int AppendPlanCenterLine(const OffsetShape& offset, const ElementStyle& style, TComplexCurve& chain) {
    if (offset.Is(OffsetStyle::kAngled)) {
        AppendPath({offset.start, offset.StartSeam(), offset.EndSeam(), offset.end}, style, chain);
        return 1;
    }
    const auto axis = offset.GetDoubleArcCentrePoints();
    if (!axis) return 0;
    chain.append(LineElement((*axis)[0], (*axis)[1], style));
    // Points 1 to 5 are two three-point arcs, 1-2-3 and 3-4-5, that share the offset's middle; 0-1
    // and 5-6 are the straight seams.
    AppendArcs(std::span(*axis).subspan(1, 5), style, chain);
    chain.append(LineElement((*axis)[5], (*axis)[6], style));
    return 1;
}

int AppendPlanOutline(const OffsetShape& offset, const LineStyles& lines, TComplexCurve& chain) {
    if (offset.Is(OffsetStyle::kAngled)) {
        const Corners k = offset.GetAngledOutlinePoints(false);
        for (std::size_t i = 0; i < k.size(); ++i) {
            const bool endLine = i == 0 || i == 4;
            chain.append(LineElement(k[i], k[(i + 1) % k.size()], endLine ? lines.end : lines.edge));
        }
        return 1;
    }
    const auto edges = offset.GetDoubleArcSidePoints(false);
    if (!edges) return 0;
    for (const auto* side : {&edges->back, &edges->front}) {
        chain.append(LineElement((*side)[0], (*side)[1], lines.edge));
        AppendArcs(std::span(*side).subspan(1, 5), lines.edge, chain);
        chain.append(LineElement((*side)[5], (*side)[6], lines.edge));
    }
    chain.append(LineElement(edges->back[0], edges->front[0], lines.end));
    chain.append(LineElement(edges->back[6], edges->front[6], lines.end));
    return 1;
}

int AppendPlanView(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain) {
    if (!offset.Is(OffsetStyle::kDoubleArc) && !offset.Is(OffsetStyle::kAngled)) return 0;
    // A single line is the axis in the edge style, and `part` is not looked at: a call for either
    // part appends it.
    if (offset.singleLine) return AppendPlanCenterLine(offset, look.lines.edge, chain);
    if (part == PlanPart::kOutline) return AppendPlanOutline(offset, look.lines, chain);
    // With no centre line wanted nothing is appended, yet the answer stays 1.
    return look.showsCenterLine ? AppendPlanCenterLine(offset, look.lines.center, chain) : 1;
}

// The level duct that rises or drops, seen from above.

/// A step a third of the way across, a quarter of the length in from each end, and for `symbol` 1 a barb at its end.
void AppendStepSymbol(const OffsetShape& offset, const PlanLook& look, const Corners& upper, const Corners& lower,
                      TComplexCurve& chain) {
    if (look.symbol != 1 && look.symbol != 2) return;
    // Looking down, a to e is the length and a to b the width. Corners 1 and 4 are the front ones
    // at the two ports, and the layers lie half the body height to either side, so the width here
    // comes from BodyHeight().
    const AcGePoint3d a = Level(offset, lower[1]);
    const AcGePoint3d b = Level(offset, upper[1]);
    const AcGePoint3d c = Level(offset, upper[4]);
    const AcGePoint3d e = Level(offset, lower[4]);
    const double length = a.distanceTo(e);
    const double width = a.distanceTo(b);
    const AcGeVector3d along = Direction(a, e);
    const AcGeVector3d across = Direction(a, b);
    const AcGeVector3d third = across * (width / 3);
    const AcGeVector3d quarter = along * (length / 4);

    // Unreversed, the step starts on the near side when the duct runs at most square to the UCS X axis.
    const bool nearSide = offset.Chord().angleTo(GetUcsXAxis()) - kHalfPi < 1e-6;
    AcGeVector3d run = along * length;
    // With length 12 and width 3, measured as (along, across) from a, the near-side step starts at
    // (3, 1) and ends at (9, 2); the other one runs from (3, 2) to (9, 1).
    AcGePoint3d first = nearSide ? a + third + quarter : b - third + quarter;
    AcGePoint3d last = nearSide ? c - third - quarter : e + third - quarter;
    // `run` turns round as well, since the path and the barb are both laid off along it. With the
    // same sizes the step now goes from (9, 1) to (3, 2), whatever `nearSide` says.
    if (look.symbolReversed) {
        run = -run;
        first = e + third - quarter;
        last = b - third + quarter;
    }
    // Two pieces along the duct, a sixth of the length each, with a slant between: (3, 1), (5, 1),
    // (7, 2), (9, 2) for length 12 and width 3.
    AppendPath({first, first + run / 6, last - run / 6, last}, look.lines.edge, chain);
    if (look.symbol != 1) return;

    // `facing` tells whether `across` points to the left of the step's run as seen from above,
    // which depends on how the duct lies. The flip then puts the barb left of the run when
    // reversed or on the near side, and right of it otherwise.
    const AcGeVector3d square = Rotated(last - first, kHalfPi, GetUcsZAxis());
    const double facing = across.dotProduct(square);
    const bool flip = look.symbolReversed || nearSide ? facing < 0 : facing > 0;
    // Length 12 and width 3 give min(1, 0.13): the barb goes back 1 along the duct and 0.13
    // sideways. The cap takes over once the length is about thirty times the width.
    const double reach = std::min(width / 3, std::tan(kBarbSlope) * length / 12);
    chain.append(LineElement(last, last - run / 12 + (flip ? -across : across) * reach, look.lines.edge));
}

int AppendGeneralView(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain) {
    const BodyLayers layers = offset.GetAngledBodyPoints(false);
    const auto& [upper, lower] = layers;
    const AcGePoint3d start = Level(offset, offset.start);
    const AcGePoint3d end = Level(offset, offset.end);
    if (offset.singleLine) {
        chain.append(LineElement(start, end, look.lines.edge));
    } else if (part == PlanPart::kInside) {
        if (look.showsCenterLine) chain.append(LineElement(start, end, look.lines.center));
    } else {
        const auto line = [&](const AcGePoint3d& from, const AcGePoint3d& to, const ElementStyle& style) {
            chain.append(LineElement(Level(offset, from), Level(offset, to), style));
        };
        line(upper[1], upper[4], look.lines.edge);
        line(lower[4], lower[1], look.lines.edge);
        line(lower[1], upper[1], look.lines.end);
        line(upper[4], lower[4], look.lines.end);
        AppendStepSymbol(offset, look, upper, lower, chain);
    }
    return 0;
}

// A riser moved sideways, seen from above.

int AppendVerticalRound(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain) {
    const AcGePoint3d start = Level(offset, offset.start);
    const AcGePoint3d end = Level(offset, offset.end);
    if (offset.singleLine) {
        chain.append(LineElement(start, end, look.lines.edge));
        return 1;
    }
    // A round section keeps one diameter, so startWidth serves both ends. Normal() is level here,
    // as the axis is upright, and leads to the points where the side lines touch the circles.
    const double radius = offset.startWidth / 2;
    const AcGeVector3d across = offset.Normal() * radius;
    const AcGeVector3d along = Direction(start, end) * radius;
    // The outline has the far half of each section, the inside the near halves.
    const double side = part == PlanPart::kOutline ? 1 : -1;
    if (part == PlanPart::kOutline) {
        chain.append(LineElement(start + across, end + across, look.lines.edge));
        chain.append(LineElement(start - across, end - across, look.lines.edge));
    }
    // `side` picks the point each arc goes through: at 1 the two arcs bulge away from each other,
    // at -1 towards each other, which completes the circles.
    chain.append(ArcElement(start + across, start - along * side, start - across, look.lines.edge));
    chain.append(ArcElement(end + across, end + along * side, end - across, look.lines.edge));
    if (part == PlanPart::kInside && look.showsCenterLine) chain.append(LineElement(start, end, look.lines.center));
    return 1;
}

int AppendVerticalRect(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain) {
    if (offset.singleLine) {
        chain.append(LineElement(Level(offset, offset.start), Level(offset, offset.end), look.lines.edge));
        return 1;
    }
    const BodyLayers layers = offset.GetAngledBodyPoints(false);
    const auto [near, far] = BandEnds(offset, layers.upper);
    const auto line = [&](const AcGePoint3d& from, const AcGePoint3d& to, const ElementStyle& style) {
        chain.append(LineElement(Level(offset, from), Level(offset, to), style));
    };
    if (part == PlanPart::kOutline) {
        line(layers.lower[near], layers.upper[near], look.lines.edge);
        line(layers.lower[far], layers.upper[far], look.lines.edge);
        line(layers.lower[near], layers.lower[far], look.lines.edge);
        line(layers.upper[near], layers.upper[far], look.lines.edge);
        return 0;
    }
    // A line across at each bend and seam.
    for (int i = 0; i < std::ssize(layers.upper); ++i) {
        // The seams run upright, so a seam corner falls on its port corner in plan. A sideways
        // distance of 300 with width 200 at both ends puts the corners at -100, 100, 200 and 400
        // from port 0's axis: the lines within the band show at 100 and 200, the others fall on
        // its ends.
        if (i != near && i != far) line(layers.lower[i], layers.upper[i], look.lines.edge);
    }
    if (look.showsCenterLine) line(offset.start, offset.end, look.lines.center);
    return 0;
}

// Footprints.

std::unique_ptr<AcDbPolyline> LevelPolyline(std::initializer_list<PolylineVertex> vertices,
                                            const AcGePoint3d& through) {
    return MakePolyline(vertices, {through, GetUcsZAxis()}, Closure::kClosed);
}

std::unique_ptr<AcDbPolyline> DoubleArcPolyline(const OffsetShape& offset) {
    const auto edges = offset.GetDoubleArcSidePoints(offset.singleLine);
    if (!edges) return nullptr;
    const auto& f = edges->back;
    const auto& s = edges->front;
    // Out along the back edge and home along the front one. A bulge belongs to the segment that
    // starts at its vertex, so an arc's middle point is no vertex itself. On the way home the
    // arc's points are given in falling order; rising order would turn the bulge's sign and bend
    // the edge the wrong way.
    return LevelPolyline({f[0],
                          {f[1], GetArcBulge(f[1], f[2], f[3])},
                          {f[3], GetArcBulge(f[3], f[4], f[5])},
                          f[5],
                          f[6],
                          s[6],
                          {s[5], GetArcBulge(s[5], s[4], s[3])},
                          {s[3], GetArcBulge(s[3], s[2], s[1])},
                          s[1],
                          s[0]},
                         f[0]);
}

/// The round riser's two far half sections and the band between them.
struct RoundBand {
    AcGePoint3d startLeft, startBack, startRight;
    AcGePoint3d endLeft, endFront, endRight;
};

RoundBand RoundBandOf(const OffsetShape& offset) {
    const AcGePoint3d start = Level(offset, offset.start);
    const AcGePoint3d end = Level(offset, offset.end);
    const double radius = offset.startWidth / 2;
    const AcGeVector3d across = offset.Normal() * radius;
    const AcGeVector3d along = Direction(start, end) * radius;
    return {start + across, start - along, start - across, end + across, end + along, end - across};
}

Quad LevelQuad(const OffsetShape& offset, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
               const AcGePoint3d& d) {
    return {Level(offset, a), Level(offset, b), Level(offset, c), Level(offset, d)};
}

std::vector<Quad> RoundBandFaces(const OffsetShape& offset) {
    const RoundBand band = RoundBandOf(offset);
    const AcGePoint3d start = Level(offset, offset.start);
    const AcGePoint3d end = Level(offset, offset.end);
    std::vector<Quad> faces = {{band.startLeft, band.startRight, band.endRight, band.endLeft}};
    // StepCount counts the stations between the ends, so there is one more slice than that: 5
    // stations cut the half turn into 6 slices of 30 degrees.
    const int steps = StepCount(kPi, GetMinDiffAng()) + 1;
    const auto fan = [&](const AcGePoint3d& center, const AcGePoint3d& outward, const AcGePoint3d& first) {
        // The axis is outward x normal, and a turn of -90 degrees about it takes the normal to
        // `outward`. So the negative half turn sweeps the outer half and ends at the opposite side
        // point; a positive one would sweep the half that faces the other section.
        const Revolution turn{center, (outward - center).crossProduct(offset.Normal()), -kPi, steps};
        for (int k = 0; k < steps; ++k)
            faces.push_back({center, turn.After(k, first), turn.After(k + 1, first), center});
    };
    fan(start, band.startBack, band.startLeft);
    fan(end, band.endFront, band.endLeft);
    return faces;
}

}  // namespace

int AppendPlan(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain) {
    // A single line is let through without the validity test, so the workers can meet a shape
    // whose arcs cannot be built and have to allow for it.
    if (!offset.singleLine && !offset.IsShapeValid()) return 0;
    switch (offset.View()) {
        case OffsetView::kPlan: return AppendPlanView(offset, look, part, chain);
        case OffsetView::kVertical:
            if (offset.section == SectionShape::kRectangular) return AppendVerticalRect(offset, look, part, chain);
            return offset.IsRound() ? AppendVerticalRound(offset, look, part, chain) : 0;
        case OffsetView::kGeneral: return AppendGeneralView(offset, look, part, chain);
        case OffsetView::kNone: return 0;
    }
    return 0;
}

std::unique_ptr<AcDbPolyline> CoverPolyline(const OffsetShape& offset) {
    const bool hidden = offset.singleLine;
    const AcGePoint3d middle = offset.Middle();
    switch (offset.View()) {
        case OffsetView::kPlan: {
            if (offset.Is(OffsetStyle::kDoubleArc)) return DoubleArcPolyline(offset);
            if (!offset.Is(OffsetStyle::kAngled)) return nullptr;
            const Corners k = offset.GetAngledOutlinePoints(hidden);
            return MakePolyline(k, {k[0], GetUcsZAxis()}, Closure::kClosed);
        }
        case OffsetView::kVertical: {
            if (offset.IsRound()) {
                const RoundBand band = RoundBandOf(offset);
                return LevelPolyline({band.startLeft,
                                      {band.endLeft, GetArcBulge(band.endLeft, band.endFront, band.endRight)},
                                      band.endRight,
                                      {band.startRight, GetArcBulge(band.startRight, band.startBack, band.startLeft)}},
                                     middle);
            }
            if (offset.section != SectionShape::kRectangular) return nullptr;
            const BodyLayers layers = offset.GetAngledBodyPoints(hidden);
            const auto [near, far] = BandEnds(offset, layers.upper);
            return LevelPolyline({layers.upper[near], layers.lower[near], layers.lower[far], layers.upper[far]},
                                 middle);
        }
        case OffsetView::kGeneral: {
            const BodyLayers layers = offset.GetAngledBodyPoints(hidden);
            // Seen from above the front edge is one straight line, so its corners at the two ports
            // are enough; the bends at 2 and 3 fall on it.
            return LevelPolyline({layers.upper[1], layers.upper[4], layers.lower[4], layers.lower[1]}, middle);
        }
        case OffsetView::kNone: return nullptr;
    }
    return nullptr;
}

std::vector<Quad> CoverFaces(const OffsetShape& offset) {
    const bool hidden = offset.singleLine;
    switch (offset.View()) {
        case OffsetView::kPlan: {
            if (offset.Is(OffsetStyle::kAngled)) {
                // The straight run at the start, the slant and the straight run at the end, each from its own corner:
                // the slant from the start's corner on the +u0 side, the end's run from its seam on that side.
                const Corners k = offset.GetAngledOutlinePoints(hidden);
                return {{k[0], k[1], k[2], k[7]}, {k[2], k[3], k[6], k[7]}, {k[3], k[4], k[5], k[6]}};
            }
            if (!offset.Is(OffsetStyle::kDoubleArc)) return {};
            const Stations stations = offset.StationsAlong(hidden);
            // Two stations at the start, the end of each arc and port 1 make 5, plus the inner
            // ones of both arcs. With 2 inner stations an arc there are 9 stations and 8 quads.
            // The test also catches the empty answer for arcs that cannot be built.
            if (stations.size() < 7) return {};
            std::vector<Quad> faces;
            for (std::size_t j = 1; j < stations.size(); ++j) {
                const Station& from = stations[j - 1];
                const Station& to = stations[j];
                faces.push_back({from.back, to.back, to.front, from.front});
            }
            return faces;
        }
        case OffsetView::kVertical: {
            if (offset.IsRound()) return RoundBandFaces(offset);
            if (offset.section != SectionShape::kRectangular) return {};
            const BodyLayers layers = offset.GetAngledBodyPoints(hidden);
            const auto [near, far] = BandEnds(offset, layers.upper);
            return {LevelQuad(offset, layers.upper[near], layers.lower[near], layers.lower[far], layers.upper[far])};
        }
        case OffsetView::kGeneral: {
            const BodyLayers layers = offset.GetAngledBodyPoints(hidden);
            return {LevelQuad(offset, layers.upper[1], layers.upper[4], layers.lower[4], layers.lower[1])};
        }
        case OffsetView::kNone: return {};
    }
    return {};
}

}  // namespace offset
