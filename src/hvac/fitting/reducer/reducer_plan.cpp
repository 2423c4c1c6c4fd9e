#include "hvac/fitting/reducer/reducer_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "kernel/globals.h"

namespace reducer {
namespace {

// The single-line symbol: the axis, broken in the middle by a taper of a fixed size, whatever the duct's.
constexpr double kSymbolGap = 120;
constexpr double kSymbolCrossOvershoot = 10;
constexpr double kSymbolWideHalf = 50;
constexpr double kSymbolNarrowHalf = 20;

/// An upright round end's rim: one step of so many to the whole turn.
constexpr int kEndViewRoundSteps = 24;

/// The main direction, flattened onto the UCS XY plane.
AcGeVector3d PlanDirection(const ReducerShape& shape) {
    return ProjectedOnPlane(shape.axis, GetUcsZAxis());
}

/// Across the plan of the axis, as a unit vector.
AcGeVector3d PlanAcross(const ReducerShape& shape) {
    return LeftOf(PlanDirection(shape), GetUcsZAxis());
}

/// Which way the symbol's two slanting lines run.
enum class SlantsFrom { kA, kB };

/// The symbol from `a` to `b`: the axis with a gap in its middle, and in the gap a taper whose half widths at the two
/// sides are `halfA` and `halfB`. `along` is the unit direction from `b` towards `a`; the middle of the gap lies
/// `length` / 2 from `b` along it.
void AppendTaperSymbol(const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& along, double length,
                       double halfA, double halfB, TComplexCurve& chain, SlantsFrom slants = SlantsFrom::kA) {
    AcGePoint3d sideA = a;
    AcGePoint3d sideB = b;
    if (length > kSymbolGap) {
        const AcGePoint3d middle = b + along * (length / 2);
        sideA = middle + along * (kSymbolGap / 2);
        sideB = middle - along * (kSymbolGap / 2);
        chain.append(LineElement(a, sideA));
        chain.append(LineElement(b, sideB));
    }
    const AcGeVector3d across = Rotated(along, kHalfPi, GetUcsZAxis());
    const auto cross = [&](const AcGePoint3d& at, double half) {
        chain.append(
            LineElement(at + across * (half + kSymbolCrossOvershoot), at - across * (half + kSymbolCrossOvershoot)));
    };
    cross(sideA, halfA);
    cross(sideB, halfB);
    for (const double side : {1.0, -1.0}) {
        const AcGePoint3d atA = sideA + across * (side * halfA);
        const AcGePoint3d atB = sideB + across * (side * halfB);
        chain.append(slants == SlantsFrom::kA ? LineElement(atA, atB) : LineElement(atB, atA));
    }
}

/// The symbol between two sections of one kind: wide at the larger end.
void AppendSameSectionSymbol(const ReducerShape& shape, double startSize, double endSize, bool inPlan,
                             TComplexCurve& chain) {
    const bool widerStart = startSize > endSize;
    const double halfA = widerStart ? kSymbolWideHalf : kSymbolNarrowHalf;
    const double halfB = widerStart ? kSymbolNarrowHalf : kSymbolWideHalf;
    const AcGeVector3d between = shape.start.center - shape.end.center;
    // An oblique reducer's symbol is laid out along its plan, its middle still half the true length from the end.
    const AcGeVector3d along = inPlan ? ProjectedOnPlane(between, GetUcsZAxis()) : between;
    AppendTaperSymbol(shape.start.center, shape.end.center, along.normal(), between.length(), halfA, halfB, chain);
}

/// The three pieces of a centre line with the end extensions.
void AppendCenterLine(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& out,
                      const ElementStyle& style, TComplexCurve& chain) {
    AppendPath({from, from - out * kEndExtension, to + out * kEndExtension, to}, style, chain);
}

/// The two sides with their extensions, then the lines across the two ends. `out` points out of the reducer at `a`.
void AppendSides(const AcGePoint3d& a, double halfA, const AcGePoint3d& b, double halfB, const AcGeVector3d& out,
                 const AcGeVector3d& across, const LineStyles& styles, TComplexCurve& chain) {
    const AcGePoint3d aLeft = a + across * halfA;
    const AcGePoint3d aRight = a - across * halfA;
    const AcGePoint3d bLeft = b + across * halfB;
    const AcGePoint3d bRight = b - across * halfB;
    const AcGeVector3d extension = out * kEndExtension;
    chain.append(LineElement(aLeft, aLeft - extension, styles.edge));
    chain.append(LineElement(aRight, aRight - extension, styles.edge));
    chain.append(LineElement(aLeft - extension, bLeft + extension, styles.edge));
    chain.append(LineElement(aRight - extension, bRight + extension, styles.edge));
    chain.append(LineElement(bLeft + extension, bLeft, styles.edge));
    chain.append(LineElement(bRight + extension, bRight, styles.edge));
    chain.append(LineElement(aRight, aLeft, styles.end));
    chain.append(LineElement(bLeft, bRight, styles.end));
}

/// Whether the normal leaves the UCS Z axis, so that a rectangular end shows its height across the plan.
bool IsTurnedFromPlan(const ReducerShape& shape) {
    return !shape.normal.isParallelTo(GetUcsZAxis());
}

/// How wide an end is drawn across the plan, `showsHeight` deciding for a rectangular end.
double PlanSize(const ReducerEnd& end, bool showsHeight) {
    return end.IsRectangular() && showsHeight ? end.height : end.width;
}

void AppendSameSection(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain) {
    // The start's section decides for both ends.
    const bool heights = shape.start.IsRectangular() && IsTurnedFromPlan(shape);
    const double startSize = PlanSize(shape.start, heights);
    const double endSize = PlanSize(shape.end, heights);
    if (shape.singleLine) return AppendSameSectionSymbol(shape, startSize, endSize, false, chain);
    const AcGeVector3d out = PlanDirection(shape);
    if (inside) {
        if (shape.centerLine) AppendCenterLine(shape.start.center, shape.end.center, out, styles.center, chain);
        return;
    }
    AppendSides(shape.start.center, startSize / 2, shape.end.center, endSize / 2, out, PlanAcross(shape), styles,
                chain);
}

/// A transition from a round end to a rectangular one, by roles rather than by start and end.
struct Transition {
    const ReducerEnd& round;
    const ReducerEnd& rectangle;
    /// Out of the reducer at the round end.
    AcGeVector3d out;

    explicit Transition(const ReducerShape& shape)
        : round(shape.start.IsRound() ? shape.start : shape.end),
          rectangle(shape.start.IsRound() ? shape.end : shape.start),
          out(shape.start.IsRound() ? shape.axis : -shape.axis) {}
};

void AppendTransition(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain) {
    const Transition transition(shape);
    const AcGePoint3d& round = transition.round.center;
    const AcGePoint3d& rectangle = transition.rectangle.center;
    if (shape.singleLine) {
        const AcGeVector3d along = round - rectangle;
        return AppendTaperSymbol(round, rectangle, along.normal(), along.length(), 0, kSymbolWideHalf, chain,
                                 SlantsFrom::kB);
    }
    // Only a normal square to the UCS Z axis shows the rectangle's height; a leaning one still shows its width.
    const double rectangleSize = PlanSize(transition.rectangle, shape.normal.isPerpendicularTo(GetUcsZAxis()));
    const AcGeVector3d& out = transition.out;
    // The sides are set off across the axis about the normal, so a normal that points down puts them the other way
    // round. For a transition on its side that direction stands upright and the outline would fold onto its axis in
    // plan; it then runs across the plan instead.
    AcGeVector3d across = LeftOf(out, shape.normal);
    if (across.isParallelTo(GetUcsZAxis())) across = LeftOf(ProjectedOnPlane(out, GetUcsZAxis()), GetUcsZAxis());
    if (!inside) {
        return AppendSides(round, transition.round.width / 2, rectangle, rectangleSize / 2, out, across, styles, chain);
    }
    const AcGePoint3d roundInner = round - out * kEndExtension;
    for (const double side : {1.0, -1.0}) {
        chain.append(LineElement(roundInner, rectangle + across * (side * rectangleSize / 2) + out * kEndExtension));
    }
    if (shape.centerLine) AppendCenterLine(round, rectangle, out, styles.center, chain);
}

/// The half of a round end's rim that `cut` points to, as seen from above, as points.
std::vector<AcGePoint3d> RimPoints(const ReducerEnd& end, const AcGeVector3d& axis, const AcGeVector3d& cut) {
    AcGePoint3dArray points;
    MakeRoundSectionPoints(points, end.center, end.width, axis, GetUcsZAxis(), cut);
    return {points.begin(), points.end()};
}

void AppendRim(const std::vector<AcGePoint3d>& rim, const ElementStyle& style, TComplexCurve& chain) {
    if (rim.size() >= 2) AppendPath(rim, style, chain);
}

/// Two round ends on a sloping axis: the far half of each rim, and the two sides, which touch the rims.
void AppendObliqueRound(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain) {
    const ReducerEnd& start = shape.start;
    const ReducerEnd& end = shape.end;
    if (shape.singleLine) return AppendSameSectionSymbol(shape, start.width, end.width, true, chain);
    const AcGeVector3d axis = shape.axis;
    if (inside) {
        if (shape.centerLine) chain.append(LineElement(start.center, end.center, styles.center));
        // The rim of the upper end shows whole.
        const bool endIsUpper = start.center.z <= end.center.z;
        AppendRim(endIsUpper ? RimPoints(end, -axis, axis) : RimPoints(start, -axis, -axis), styles.end, chain);
        return;
    }
    const AcGeVector3d across = axis.crossProduct(shape.normal).normal();
    AcGePoint3d startRight = start.center - across * (start.width / 2);
    AcGePoint3d startLeft = start.center + across * (start.width / 2);
    AcGePoint3d endLeft = end.center + across * (end.width / 2);
    AcGePoint3d endRight = end.center - across * (end.width / 2);

    const std::vector<AcGePoint3d> endRim = RimPoints(end, -axis, -axis);
    AppendRim(endRim, styles.end, chain);
    if (endRim.size() >= 2) std::tie(endLeft, endRight) = std::pair(endRim.front(), endRim.back());
    const std::vector<AcGePoint3d> startRim = RimPoints(start, axis, axis);
    AppendRim(startRim, styles.end, chain);
    if (startRim.size() >= 2) std::tie(startRight, startLeft) = std::pair(startRim.front(), startRim.back());

    const AcGePoint3d level = MidPoint(start.center, end.center);
    for (AcGePoint3d* corner : {&startRight, &startLeft, &endLeft, &endRight}) *corner = WithZ(*corner, level.z);
    // Pair the corners by side, so that the two sides do not cross.
    const AcGePoint3d aside = WithZ(start.center - shape.axis.crossProduct(shape.normal) * 10000, level.z);
    if (startRight.distanceTo(aside) < startLeft.distanceTo(aside)) std::swap(startRight, startLeft);
    if (endRight.distanceTo(aside) < endLeft.distanceTo(aside)) std::swap(endRight, endLeft);
    chain.append(LineElement(startRight, endRight, styles.edge));
    chain.append(LineElement(startLeft, endLeft, styles.edge));
}

// End views, of an upright reducer.

/// Eight points round a circle and the first again, for a rim drawn as four arcs.
std::array<AcGePoint3d, 9> Octagon(const AcGePoint3d& center, double diameter, const AcGeVector3d& toFirst,
                                   const AcGeVector3d& axis) {
    std::array<AcGePoint3d, 9> points;
    for (int k = 0; k < 8; ++k) points[k] = Rotated(center + toFirst * (diameter / 2), k * kPi / 4, axis, center);
    points[8] = points[0];
    return points;
}

void AppendOctagonArcs(const std::array<AcGePoint3d, 9>& octagon, int quarter, const ElementStyle& style,
                       TComplexCurve& chain) {
    chain.append(ArcElement(octagon[2 * quarter], octagon[2 * quarter + 1], octagon[2 * quarter + 2], style));
}

bool AppendEndViewRectangles(const ReducerShape& shape, const LineStyles& styles, TComplexCurve& chain) {
    const auto start = EndViewSection(shape, shape.start);
    const auto end = EndViewSection(shape, shape.end);
    if (start.size() != 6 || end.size() != 6) return false;
    for (const auto* rim : {&start, &end}) AppendPath(std::span(*rim).subspan(1), styles.end, chain);
    for (int k = 1; k <= 4; ++k) chain.append(LineElement(start[k], end[k], styles.edge));
    return true;
}

void AppendEndViewTransition(const ReducerShape& shape, const LineStyles& styles, TComplexCurve& chain) {
    const Transition transition(shape);
    const AcGeVector3d across = shape.Across();
    const auto circle = Octagon(transition.round.center, transition.round.width, across, shape.axis);
    const ReducerEnd& box = transition.rectangle;
    const AcGePoint3d corner = box.center + across * (box.width / 2) - shape.normal * (box.height / 2);
    const std::array rectangle = {corner, corner + shape.normal * box.height,
                                  corner + shape.normal * box.height - across * box.width, corner - across * box.width,
                                  corner};
    for (int k = 0; k < 4; ++k) {
        chain.append(LineElement(circle[2 * k], rectangle[k], styles.edge));
        chain.append(LineElement(circle[2 * k], rectangle[k + 1], styles.edge));
    }
    for (int k = 0; k < 4; ++k) {
        AppendOctagonArcs(circle, k, styles.end, chain);
        chain.append(LineElement(rectangle[k], rectangle[k + 1], styles.end));
    }
}

void AppendEndViewRound(const ReducerShape& shape, const LineStyles& styles, TComplexCurve& chain) {
    const AcGeVector3d across = shape.Across();
    const auto start = Octagon(shape.start.center, shape.start.width, across, shape.axis);
    const auto end = Octagon(shape.end.center, shape.end.width, across, shape.axis);
    for (int k = 0; k < 4; ++k) {
        AppendOctagonArcs(start, k, styles.end, chain);
        AppendOctagonArcs(end, k, styles.end, chain);
    }
}

bool AppendEndView(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain) {
    if (shape.start.IsRectangular() && shape.end.IsRectangular()) return AppendEndViewRectangles(shape, styles, chain);
    if (shape.IsTransition()) {
        AppendEndViewTransition(shape, styles, chain);
    } else if (!inside || shape.singleLine) {
        // Single-line display draws only the inner curves, and the circles are all there is to see.
        AppendEndViewRound(shape, styles, chain);
    }
    return true;
}

// Cover outlines.

/// Across the main direction about the UCS Z axis: across the plan, but for a sloping axis as steep as it.
AcGeVector3d CoverAcross(const ReducerShape& shape) {
    return LeftOf(shape.axis, GetUcsZAxis());
}

/// The sizes that the cover outline shows: each rectangular end its height where the normal leaves the UCS Z axis.
std::pair<double, double> CoverSizes(const ReducerShape& shape) {
    const bool heights = IsTurnedFromPlan(shape);
    return {PlanSize(shape.start, heights), PlanSize(shape.end, heights)};
}

/// The single-line band along the axis, on the level of the start.
Quad PlanBand(const ReducerShape& shape, double bandWidth) {
    const AcGePoint3d start = shape.start.center;
    const AcGePoint3d end = AtLevelOf(shape.end.center, start);
    const AcGeVector3d half = CoverAcross(shape) * (bandWidth / 2);
    return {start - half, start + half, end + half, end - half};
}

std::unique_ptr<AcDbPolyline> PlanPolyline(const ReducerShape& shape, double bandWidth) {
    if (shape.singleLine) {
        const Quad band = PlanBand(shape, bandWidth);
        return MakePolyline(band, {band[0], GetUcsZAxis()}, Closure::kClosed);
    }
    const auto [startSize, endSize] = CoverSizes(shape);
    const AcGeVector3d across = CoverAcross(shape);
    const AcGeVector3d extension = shape.axis * kEndExtension;
    const AcGePoint3d startLeft = shape.start.center + across * (startSize / 2);
    const AcGePoint3d startRight = shape.start.center - across * (startSize / 2);
    const AcGePoint3d endLeft = shape.end.center + across * (endSize / 2);
    const AcGePoint3d endRight = shape.end.center - across * (endSize / 2);
    const std::array points = {startRight, startLeft, startLeft - extension, endLeft + extension,
                               endLeft,    endRight,  endRight + extension,  startRight - extension};
    return MakePolyline(points, {startRight, GetUcsZAxis()}, Closure::kClosed);
}

double EndMeasure(const ReducerEnd& end) {
    return end.width * (end.IsRectangular() ? end.height : end.width);
}

std::unique_ptr<AcDbPolyline> EndViewPolyline(const ReducerShape& shape) {
    const bool endIsLarger = EndMeasure(shape.end) - EndMeasure(shape.start) > g_fZero;
    const ReducerEnd& larger = endIsLarger ? shape.end : shape.start;
    const std::vector<AcGePoint3d> section = EndViewSection(shape, larger);
    if (section.size() <= 5) return nullptr;
    const std::span rim = std::span(section).subspan(1, larger.IsRectangular() ? 4 : section.size() - 2);
    return MakePolyline(rim, {larger.center, GetUcsZAxis()}, Closure::kClosed);
}

/// Where `points` runs from `near` onwards; reversed when its other end lies nearer.
std::vector<AcGePoint3d> FromNear(std::vector<AcGePoint3d> points, const AcGePoint3d& near) {
    if (points.size() >= 2 && near.distanceTo(points.back()) < near.distanceTo(points.front())) {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

std::unique_ptr<AcDbPolyline> ObliqueRoundPolyline(const ReducerShape& shape) {
    const AcGeVector3d across = shape.axis.crossProduct(shape.normal).normal();
    const AcGePoint3d startLeft = shape.start.center + across * (shape.start.width / 2);
    const AcGePoint3d startRight = shape.start.center - across * (shape.start.width / 2);
    const AcGePoint3d endLeft = shape.end.center + across * (shape.end.width / 2);
    const AcGePoint3d endRight = shape.end.center - across * (shape.end.width / 2);
    const AcGeVector3d along = shape.end.center - shape.start.center;

    // The far half of each rim joins the sides where they meet it.
    std::vector<AcGePoint3d> points = {startLeft, endLeft};
    const auto endRim = FromNear(RimPoints(shape.end, along, along), endLeft);
    points.insert(points.end(), endRim.begin(), endRim.end());
    points.insert(points.end(), {endRight, startRight});
    const auto startRim = FromNear(RimPoints(shape.start, -along, -along), startRight);
    points.insert(points.end(), startRim.begin(), startRim.end());
    return MakePolyline(points, {MidPoint(shape.start.center, shape.end.center), GetUcsZAxis()}, Closure::kClosed);
}

std::vector<Quad> PlanFaces(const ReducerShape& shape, double bandWidth) {
    const AcGePoint3d start = shape.start.center;
    const AcGePoint3d end = AtLevelOf(shape.end.center, start);
    const AcGeVector3d across = CoverAcross(shape);
    if (shape.singleLine) return {PlanBand(shape, bandWidth)};
    const auto [startSize, endSize] = CoverSizes(shape);
    const AcGeVector3d extension = shape.axis * kEndExtension;
    const AcGePoint3d startLeft = start + across * (startSize / 2);
    const AcGePoint3d startRight = start - across * (startSize / 2);
    const AcGePoint3d endLeft = end + across * (endSize / 2);
    const AcGePoint3d endRight = end - across * (endSize / 2);
    std::vector<Quad> faces;
    if (kEndExtension > 1e-6) faces.push_back({startRight, startLeft, startLeft - extension, startRight - extension});
    faces.push_back({startRight - extension, startLeft - extension, endLeft + extension, endRight + extension});
    if (kEndExtension > 1e-6) faces.push_back({endRight + extension, endLeft + extension, endLeft, endRight});
    return faces;
}

std::vector<Quad> EndViewFaces(const ReducerShape& shape) {
    std::vector<Quad> faces;
    for (const ReducerEnd* end : {&shape.start, &shape.end}) {
        const std::vector<AcGePoint3d> section = EndViewSection(shape, *end);
        if (end->IsRectangular()) {
            if (section.size() >= 5) faces.push_back({section[1], section[2], section[3], section[4]});
            continue;
        }
        // A fan from the centre, whose first face is the centre alone.
        for (std::size_t j = 0; j + 1 < section.size(); ++j) {
            faces.push_back({section[0], section[j], section[j + 1], section[0]});
        }
    }
    return faces;
}

std::vector<Quad> ObliqueRoundFaces(const ReducerShape& shape) {
    const AcGePoint3d level = MidPoint(shape.start.center, shape.end.center);
    const auto flat = [&](const AcGePoint3d& point) { return AtLevelOf(point, level); };
    const AcGeVector3d across = shape.axis.crossProduct(shape.normal).normal();
    const AcGePoint3d& start = shape.start.center;
    const AcGePoint3d& end = shape.end.center;
    std::vector<Quad> faces = {
        {flat(start - across * (shape.start.width / 2)), flat(start + across * (shape.start.width / 2)),
         flat(end + across * (shape.end.width / 2)), flat(end - across * (shape.end.width / 2))}};
    const int steps = 1 + StepCount(kPi, GetMinDiffAng() / 2);
    AcGeVector3d turn = Direction(start, end);
    if (start.z > end.z) turn.negate();
    // Each end shows the half of its rim that lies beyond the other. The two fans are laid step by step, the start's
    // face and then the end's.
    const auto rim = [&](const AcGePoint3d& center, double diameter, double sense) {
        std::vector<AcGePoint3d> points;
        for (int k = 0; k <= steps; ++k) {
            points.push_back(Rotated(center - across * (diameter / 2), sense * k * kPi / steps, turn, center));
        }
        return points;
    };
    const std::vector<AcGePoint3d> startRim = rim(start, shape.start.width, -1);
    const std::vector<AcGePoint3d> endRim = rim(end, shape.end.width, 1);
    for (int k = 1; k <= steps; ++k) {
        faces.push_back({flat(start), flat(startRim[k]), flat(startRim[k - 1]), flat(start)});
        faces.push_back({flat(end), flat(endRim[k]), flat(endRim[k - 1]), flat(end)});
    }
    return faces;
}

}  // namespace

bool AppendPlanCurves(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain) {
    if (!shape.HasGeometry()) return false;
    if (shape.view == ReducerView::kUpright) return AppendEndView(shape, inside, styles, chain);
    if (shape.IsTransition()) {
        AppendTransition(shape, inside, styles, chain);
    } else if (shape.view == ReducerView::kOblique && shape.start.IsRound()) {
        AppendObliqueRound(shape, inside, styles, chain);
    } else {
        AppendSameSection(shape, inside, styles, chain);
    }
    return true;
}

std::unique_ptr<AcDbPolyline> CoverPolyline(const ReducerShape& shape, double bandWidth) {
    if (!shape.HasGeometry()) return nullptr;
    if (shape.view == ReducerView::kUpright) return EndViewPolyline(shape);
    if (shape.view == ReducerView::kOblique && shape.start.IsRound() && shape.end.IsRound()) {
        return ObliqueRoundPolyline(shape);
    }
    return PlanPolyline(shape, bandWidth);
}

std::optional<std::vector<Quad>> CoverFaces(const ReducerShape& shape, double bandWidth) {
    if (!shape.HasGeometry()) return std::nullopt;
    if (shape.view == ReducerView::kUpright) return EndViewFaces(shape);
    if (shape.view == ReducerView::kOblique && shape.start.IsRound() && shape.end.IsRound()) {
        return ObliqueRoundFaces(shape);
    }
    return PlanFaces(shape, bandWidth);
}

std::vector<AcGePoint3d> EndViewSection(const ReducerShape& shape, const ReducerEnd& end) {
    if (shape.view != ReducerView::kUpright) return {};
    const AcGeVector3d axis = shape.storedAxis;
    const AcGeVector3d across = shape.normal.crossProduct(axis).normal();
    const AcGeVector3d up = Rotated(across, kHalfPi, axis);
    std::vector<AcGePoint3d> points = {end.center};
    if (end.IsRectangular()) {
        const Quad corners = RectangleAbout(end.center, across * (end.width / 2), up * (end.height / 2));
        for (const int k : {0, 3, 2, 1, 0}) points.push_back(corners[k]);
    } else if (end.IsRound()) {
        const AcGePoint3d first = end.center + across * (end.width / 2);
        for (int k = 0; k <= kEndViewRoundSteps; ++k) {
            points.push_back(Rotated(first, k * kTwoPi / kEndViewRoundSteps, axis, end.center));
        }
    }
    return points;
}

}  // namespace reducer
