/*
 * Builds the hidden band round a curve in two forms: a closed boundary of lines and arcs, and a
 * list of four-cornered faces. Both start from the same Band, which reduces the curve to its ends,
 * its middle and the half width from the drawing's settings, and both give nothing when no band
 * can be made. The boundary keeps true arcs and the curve's full length, while the faces are
 * levelled first and split an arc into steps.
 */
#include "core/clip_band.h"

#include <optional>

#include "cad/database/curve.h"
#include "cad/geometry/circular_arc.h"
#include "core/arcs.h"
#include "core/settings.h"
#include "core/vectors.h"

namespace {

/// How far the face of a straight band stops short of each end, so that it hides nothing that only touches the end.
constexpr double kEndClearance = 0.1;

struct Band {
    AcGePoint3d start;
    AcGePoint3d middle;
    AcGePoint3d end;
    double halfWidth = 0;

    // Straight means that the middle lies on the line through the ends, whatever the curve's type.
    bool IsStraight() const { return (end - start).isParallelTo(middle - start); }

    static std::optional<Band> Around(const AcDbCurve& curve) {
        Band band;
        curve.getStartPoint(band.start);
        curve.getEndPoint(band.end);
        band.middle = GetCurveMidPoint(curve);
        band.halfWidth = DrawingSetting(context::kPipeHideWidth, 0.0);
        // The threshold also rules out a negative width. Distinct ends in plan are needed because
        // the chord gives the band its direction, so a full circle gets no band.
        if (IsEqual2d(band.start, band.end) || band.halfWidth <= 1e-6) return std::nullopt;
        return band;
    }
};

Quad StraightFace(const Band& band) {
    const AcGeVector3d along = Direction(band.start, band.end);
    const AcGeVector3d left = LeftOf(along, AcGeVector3d::kZAxis) * band.halfWidth;
    // From (0, 0) to (100, 0) with half width 10, the face runs from x = 0.1 to x = 99.9 and from
    // y = -10 to y = 10.
    const AcGePoint3d start = band.start + along * kEndClearance;
    const AcGePoint3d end = band.end - along * kEndClearance;
    return {start + left, end + left, end - left, start - left};
}

/// From the end back to the start, in steps that are counted from the middle.
std::vector<Quad> ArcFaces(const Band& band) {
    const AcGeCircArc3d arc(band.start, band.middle, band.end);
    const AcGePoint3d center = arc.center();
    const double step = GetMinDiffAng();
    const int stepsPerHalf = StepCount((arc.endAng() - arc.startAng()) / 2, step);

    std::vector<AcGeVector3d> rays = {Direction(center, band.end)};
    // Positive k turns towards the end, since the arc runs counter-clockwise about its own normal.
    // With 3 steps per half there are 7 rays here and 9 with the two ends, which makes 8 faces.
    for (int k = stepsPerHalf; k >= -stepsPerHalf; --k) {
        rays.push_back(Rotated(Direction(center, band.middle), k * step, arc.normal()));
    }
    rays.push_back(Direction(center, band.start));

    const double outer = arc.radius() + band.halfWidth;
    const double inner = arc.radius() - band.halfWidth;
    std::vector<Quad> faces;
    for (std::size_t j = 1; j < rays.size(); ++j) {
        faces.push_back({center + rays[j - 1] * outer, center + rays[j] * outer, center + rays[j] * inner,
                         center + rays[j - 1] * inner});
    }
    return faces;
}

}  // namespace

void MakeCurveClipBoundary(const AcDbCurve& curve, TComplexCurve& boundary) {
    const auto band = Band::Around(curve);
    if (!band) return;
    const auto& [start, middle, end, halfWidth] = *band;
    if (band->IsStraight()) {
        const AcGeVector3d left = LeftOf(end - start, AcGeVector3d::kZAxis) * halfWidth;
        AppendRing({start + left, end + left, end - left, start - left}, {}, boundary);
        return;
    }
    const AcGePoint3d center = AcGeCircArc3d(start, middle, end).center();
    const auto outer = [&](const AcGePoint3d& point) { return point + Direction(center, point) * band->halfWidth; };
    const auto inner = [&](const AcGePoint3d& point) { return point - Direction(center, point) * band->halfWidth; };
    // Out along the outer arc, across the end, back along the inner arc and across the start: each
    // element begins where the one before it ends, so the ring closes.
    boundary.append(ArcElement(outer(start), outer(middle), outer(end)));
    boundary.append(LineElement(outer(end), inner(end)));
    boundary.append(ArcElement(inner(end), inner(middle), inner(start)));
    boundary.append(LineElement(inner(start), outer(start)));
}

std::vector<Quad> MakeCurveClipFaces(const AcDbCurve& curve) {
    const auto band = Band::Around(curve);
    if (!band) return {};
    const double z = MidPoint(band->start, band->end).z;
    // Ends at heights 2800 and 3000 give faces at 2900. Straightness is judged after levelling, so
    // a curve that bends only in height gets the single straight face.
    const Band level = {WithZ(band->start, z), WithZ(band->middle, z), WithZ(band->end, z), band->halfWidth};
    return level.IsStraight() ? std::vector{StraightFace(level)} : ArcFaces(level);
}
