/*
 * Works out how a flange looks in plan: its outer and inner lines, and the cover as a polyline or
 * as faces. The four public functions each branch on the view first, then on section, style and
 * single-line display. A level flange is built from its band or footprint, a riser from its upper
 * face, and a flange seen from the side is flattened to the level of its middle. CoverPolyline and
 * CoverFaces describe the same area in two forms, so a change to one case usually needs its twin
 * changed too.
 */
#include "hvac/fitting/flange/flange_plan.h"

#include <algorithm>

#include "cad/database/curves/polyline.h"
#include "core/mesh.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "hvac/common/orientation.h"

namespace flange {
namespace {

/// The flange seen along its own height, so wide to either side.
struct Band {
    AcGePoint3d startLeft;
    AcGePoint3d startRight;
    AcGePoint3d endRight;
    AcGePoint3d endLeft;
};

Band BandOf(const FlangeShape& flange, double halfWidth) {
    // Half the thickness, pointing towards the start. For a flange 50 thick, the corners lie 25 to
    // either side of the middle.
    const AcGeVector3d back = flange.Backward() / 2;
    const AcGePoint3d left = flange.Middle() + flange.left * halfWidth;
    const AcGePoint3d right = flange.Middle() - flange.left * halfWidth;
    return {left + back, right + back, right - back, left - back};
}

void AppendAxis(const FlangeShape& flange, TComplexCurve& chain) {
    chain.append(LineElement(flange.start, flange.end));
}

void AppendStyleLines(const FlangeShape& flange, TComplexCurve& chain) {
    const bool oneLine = flange.style == FlangeStyle::kOneLine;
    // Tested before IsDrawn, so this combination shows its axis even without a section. The
    // two-line styles need a section for theirs.
    if (oneLine && flange.singleLine) return AppendAxis(flange, chain);
    if (!flange.IsDrawn() || !(oneLine || flange.HasTwoLines())) return;
    if (flange.singleLine) return AppendAxis(flange, chain);
    if (oneLine) {
        const AcGeVector3d toLeft = flange.left * flange.OuterHalfWidth();
        chain.append(LineElement(flange.Middle() - toLeft, flange.Middle() + toLeft));
        return;
    }
    const Band band = BandOf(flange, flange.OuterHalfWidth());
    chain.append(LineElement(band.startLeft, band.startRight));
    chain.append(LineElement(band.endLeft, band.endRight));
    if (flange.style == FlangeStyle::kOpenTwoLines) return;
    // Both closed styles get these side lines. The third line of the three-line style is added in
    // plan by AppendInnerLines.
    chain.append(LineElement(band.startLeft, band.endLeft));
    chain.append(LineElement(band.startRight, band.endRight));
}

/// What a level flange covers. A one-line flange covers just that line.
std::optional<Quad> LevelFootprint(const FlangeShape& flange) {
    // In single-line display the cover takes its width from the setting instead of the duct, and
    // has none where the setting is absent.
    const double hiddenHalfWidth = ContextValue(context::kHideWidth, 0.0) / 2;
    if (flange.style == FlangeStyle::kOneLine && flange.singleLine) {
        const AcGeVector3d toLeft = flange.left * hiddenHalfWidth;
        return Quad{flange.start + toLeft, flange.end + toLeft, flange.end - toLeft, flange.start - toLeft};
    }
    if (flange.style == FlangeStyle::kOneLine) {
        // A section that is neither rectangular, round nor missing has no usable width here, so
        // the skirt alone gives the reach.
        const bool hasWidth = flange.CountsAsRectangular() || flange.IsRound();
        const AcGeVector3d toLeft = flange.left * (hasWidth ? flange.OuterHalfWidth() : flange.skirt);
        const AcGePoint3d middle = flange.Middle();
        // The corners coincide in pairs, which leaves a quad with no area lying on the drawn line.
        return Quad{middle + toLeft, middle - toLeft, middle - toLeft, middle + toLeft};
    }
    // A two-line flange in single-line display is covered even without a section; in double-line
    // display it needs one.
    if (!flange.HasTwoLines() || !(flange.singleLine || flange.IsDrawn())) return std::nullopt;
    const Band band = BandOf(flange, flange.singleLine ? hiddenHalfWidth : flange.OuterHalfWidth());
    return Quad{band.startLeft, band.startRight, band.endRight, band.endLeft};
}

/// The upper face of a flange on a riser.
struct EndFace {
    AcGePoint3d center;
    AcGeVector3d halfWidth;
    AcGeVector3d halfHeight;

    // The end is taken only if it is strictly higher, otherwise the start. The width direction
    // comes from the height and the UCS Z axis rather than from `left`, which turns round with the
    // direction of the run.
    explicit EndFace(const FlangeShape& flange)
        : center(flange.end.z > flange.start.z ? flange.end : flange.start),
          halfWidth(LeftOf(flange.up, GetUcsZAxis()) * flange.OuterHalfWidth()),
          halfHeight(flange.up * flange.OuterHalfHeight()) {}

    Quad Rectangle() const { return RectangleAbout(center, halfWidth, halfHeight); }
};

void AppendEndFace(const FlangeShape& flange, TComplexCurve& chain) {
    const EndFace face(flange);
    if (flange.IsRound()) {
        // Two arcs between the same end points, one through the top and one through the bottom,
        // make the full circle. Single-line display does not change this, whereas a rectangular
        // riser then shows its axis.
        for (const AcGeVector3d& toArc : {face.halfHeight, -face.halfHeight}) {
            chain.append(ArcElement(face.center + face.halfWidth, face.center + toArc, face.center - face.halfWidth));
        }
    } else if (flange.IsRectangular()) {
        flange.singleLine ? AppendAxis(flange, chain) : AppendRing(face.Rectangle(), {}, chain);
    }
}

std::unique_ptr<AcDbPolyline> EndPolyline(const FlangeShape& flange) {
    if (flange.singleLine || !flange.IsDrawn()) return nullptr;
    const EndFace face(flange);
    const PolylinePlane plane{face.center, GetUcsZAxis()};
    if (flange.IsRectangular()) return MakePolyline(face.Rectangle(), plane, Closure::kClosed);
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle, and two
    // such vertices close into a full one.
    return MakePolyline({{face.center + face.halfWidth, 1.0}, {face.center - face.halfWidth, 1.0}}, plane,
                        Closure::kClosed);
}

std::vector<Quad> EndFaces(const FlangeShape& flange) {
    if (flange.singleLine || !flange.IsDrawn()) return {};
    const EndFace face(flange);
    if (flange.IsRectangular()) return {face.Rectangle()};
    const auto rim = ClosedCircle(face.center, -face.halfHeight, GetUcsZAxis(), FlangeShape::RoundSteps());
    std::vector<Quad> faces;
    // Each piece is a triangle written as a quad, with the centre as first and last corner. A rim
    // of n + 1 points gives n pieces.
    for (std::size_t k = 1; k < rim.size(); ++k) faces.push_back({face.center, rim[k - 1], rim[k], face.center});
    return faces;
}

// A flange that is seen from the side is flattened onto the level of its middle. A round one has no skirt there.

Quad FlattenedStartFace(const FlangeShape& flange) {
    const AcGeVector3d left = flange.up.crossProduct(flange.axis).normal();
    Quad corners = RectangleAbout(flange.start, left * flange.OuterHalfWidth(), flange.up * flange.OuterHalfHeight());
    // Corners keep their place in plan and change only their height, so the upright face becomes
    // the area it takes up when seen from above.
    for (AcGePoint3d& corner : corners) corner = AtLevelOf(corner, flange.Middle());
    return corners;
}

/// Only then do the faces of a round flange show as ellipses.
bool IsSloped(const FlangeShape& flange) {
    // A zero axis has no direction to compare, so it is ruled out first. A level round flange is
    // ruled out as well: its faces are seen edge on.
    const AcGeVector3d ucsZ = GetUcsZAxis();
    return !flange.axis.isZeroLength() && !flange.axis.isParallelTo(ucsZ) && !flange.axis.isPerpendicularTo(ucsZ);
}

bool Descends(const FlangeShape& flange) {
    return flange.axis.dotProduct(GetUcsZAxis()) < 0;
}

/// The half of a face's ellipse that `towards` points to. It starts on the right of a rising flange's end, and on the
/// left of a descending one's.
AcGePoint3dArray HalfEllipse(const FlangeShape& flange, const AcGePoint3d& face, const AcGeVector3d& axis,
                             const AcGeVector3d& towards) {
    AcGePoint3dArray points;
    MakeRoundSectionPoints(points, AtLevelOf(face, flange.Middle()), flange.width, axis, GetUcsZAxis(), towards);
    return points;
}

/// Round the outer halves of both faces, and along the inner half of the upper one.
std::unique_ptr<AcDbPolyline> SlopedRoundPolyline(const FlangeShape& flange) {
    const PolylinePlane level{flange.Middle(), GetUcsZAxis()};
    const AcGeVector3d& axis = flange.axis;
    if (flange.style == FlangeStyle::kOneLine) {
        // With one line there is no thickness to show, so a single whole ellipse at the middle
        // stands for both faces.
        auto ellipse = std::make_unique<AcDbPolyline>();
        MakeRoundSectionPolyline(level.point, flange.width, axis, level.normal, *ellipse);
        return ellipse;
    }
    if (!flange.HasTwoLines()) return nullptr;

    // Each half bulges away from the flange: backwards at the start, forwards at the end.
    const AcGePoint3dArray atStart = HalfEllipse(flange, flange.start, -axis, -axis);
    const AcGePoint3dArray atEnd = HalfEllipse(flange, flange.end, axis, axis);
    std::vector<AcGePoint3d> points(atEnd.begin(), atEnd.end());
    // The start half is walked in reverse so that the outline runs on round the flange instead of
    // crossing it. Returning to the first point of the end half then closes the second side.
    for (int k = atStart.length() - 1; k >= 0; --k) points.push_back(atStart[k]);
    points.push_back(atEnd.first());
    // The inner rim is joined on next and belongs to the upper face. On a rising flange that is
    // the end face, where the outline already stops. On a descending one it is the start face, so
    // the line goes back along the side to reach it.
    if (Descends(flange)) points.push_back(atStart.first());

    const AcGePoint3dArray upperRim =
        Descends(flange) ? HalfEllipse(flange, flange.start, axis, axis) : HalfEllipse(flange, flange.end, axis, -axis);
    auto outline = MakePolyline(points, level, Closure::kOpen);
    JoinPolylines(*outline, *MakePolyline(upperRim, level, Closure::kOpen));
    return outline;
}

/// A fan over the outer half of each face, and the strip between them.
std::vector<Quad> SlopedRoundFaces(const FlangeShape& flange) {
    const AcGePoint3d middle = flange.Middle();
    const bool oneLine = flange.style == FlangeStyle::kOneLine;
    // With one line both centres fall on the middle, and the two half fans make up one whole
    // ellipse.
    const AcGePoint3d start = oneLine ? middle : AtLevelOf(flange.start, middle);
    const AcGePoint3d end = oneLine ? middle : AtLevelOf(flange.end, middle);
    const AcGeVector3d toRight = flange.axis.crossProduct(GetUcsZAxis()).normal() * (flange.width / 2);
    // Turning about the upward direction makes the positive sweep bulge forwards in plan whether
    // the flange rises or descends. About the plain axis, the halves of a descending flange would
    // bulge inwards.
    const AcGeVector3d upward = Descends(flange) ? -flange.axis : flange.axis;
    const int steps = 1 + StepCount(kPi, GetMinDiffAng());

    const auto wedge = [&](const AcGePoint3d& center, double sweep, int step) {
        const Revolution turn{center, upward, sweep, steps};
        // The point is turned in the tilted plane of the face and flattened afterwards, which is
        // what makes the circle an ellipse.
        const auto onRim = [&](int k) { return AtLevelOf(turn.After(k, center + toRight), middle); };
        return Quad{center, onRim(step), onRim(step - 1), center};
    };
    std::vector<Quad> faces;
    for (int step = 1; step <= steps; ++step) {
        // Both fans begin at the right and sweep half a turn in opposite ways, so their ends meet
        // the corners of the strip.
        faces.insert(faces.end(), {wedge(start, -kPi, step), wedge(end, kPi, step)});
    }
    if (!oneLine) faces.push_back({start + toRight, end + toRight, end - toRight, start - toRight});
    return faces;
}

}  // namespace

void AppendOutline(const FlangeShape& flange, TComplexCurve& chain) {
    if (flange.view == FlangeView::kEndOn) {
        AppendEndFace(flange, chain);
    } else if (flange.view == FlangeView::kPlan || flange.CountsAsRectangular()) {
        AppendStyleLines(flange, chain);
    }
}

void AppendInnerLines(const FlangeShape& flange, TComplexCurve& chain) {
    // Single-line display draws only the inner curves, and a flange on a riser keeps its face there.
    if (flange.view == FlangeView::kEndOn && flange.singleLine) AppendEndFace(flange, chain);
    // From the side the same lines serve as outline and as inner lines, so they are there in
    // single-line display too.
    if (flange.view == FlangeView::kSide) AppendOutline(flange, chain);
    if (flange.view != FlangeView::kPlan) return;
    if (flange.singleLine) {
        AppendAxis(flange, chain);
    } else if (flange.style == FlangeStyle::kClosedThreeLines && flange.IsDrawn()) {
        const AcGeVector3d toLeft = flange.left * flange.OuterHalfWidth();
        chain.append(LineElement(flange.Middle() + toLeft, flange.Middle() - toLeft));
    }
}

std::unique_ptr<AcDbPolyline> CoverPolyline(const FlangeShape& flange) {
    if (flange.view == FlangeView::kEndOn) return EndPolyline(flange);
    if (flange.view == FlangeView::kPlan) {
        const auto footprint = LevelFootprint(flange);
        // No footprint means a null result, which callers have to expect. The same holds for the
        // round case at the end when the flange is not sloped.
        return footprint ? MakePolyline(*footprint, {footprint->front(), flange.up}, Closure::kClosed) : nullptr;
    }
    if (flange.IsRectangular()) {
        return MakePolyline(FlattenedStartFace(flange), {flange.Middle(), GetUcsZAxis()}, Closure::kOpen);
    }
    return flange.IsRound() && IsSloped(flange) ? SlopedRoundPolyline(flange) : nullptr;
}

std::vector<Quad> CoverFaces(const FlangeShape& flange) {
    if (flange.view == FlangeView::kEndOn) return EndFaces(flange);
    if (flange.view == FlangeView::kPlan) {
        auto footprint = LevelFootprint(flange);
        if (!footprint) return {};
        // The band lists its corners the other way round from the single-line strip, and reversing
        // it gives both the same winding. The polyline above keeps the band's own order.
        if (flange.HasTwoLines() && !flange.singleLine) std::reverse(footprint->begin(), footprint->end());
        return {*footprint};
    }
    if (flange.IsRectangular()) return {FlattenedStartFace(flange)};
    return flange.IsRound() && IsSloped(flange) ? SlopedRoundFaces(flange) : std::vector<Quad>();
}

}  // namespace flange
