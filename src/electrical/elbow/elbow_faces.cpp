#include "electrical/elbow/elbow_faces.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "core/vectors.h"
#include "electrical/common/corners.h"
#include "electrical/common/outlines.h"

using namespace tray;

namespace elbow {
namespace {

constexpr int kStripQuads = 10;

bool IsSharp(const ElbowShape& s) {
    return std::trunc(s.a.angleTo(-s.b)) < 1;
}

/// The quadrilaterals between the outer arc from g1 to g2 and the inner one that runs from `innerStart` back to
/// `innerEnd`, in ten equal steps of their chords.
void AppendArcBand(const AcGePoint3d& g1, const AcGePoint3d& g2, const AcGePoint3d& innerStart,
                   const AcGePoint3d& innerEnd, std::vector<Quad>& faces) {
    const AcGePoint3d outerMiddle = MidPoint(g1, g2);
    const double sweep = (g1 - innerEnd).angleTo(g2 - innerStart);
    const double tangent = std::tan(sweep / 2);
    if (tangent <= 0) return;
    const AcGePoint3d center =
        outerMiddle + Direction(outerMiddle, MidPoint(innerStart, innerEnd)) * (g1.distanceTo(g2) / 2 / tangent);
    const double outer = g1.distanceTo(center), inner = innerStart.distanceTo(center);
    const auto on = [&](const AcGePoint3d& from, const AcGePoint3d& to, double radius, int step) {
        return center + Direction(center, Interpolate(from, to, static_cast<double>(step) / kStripQuads)) * radius;
    };
    for (int j = 0; j < kStripQuads; ++j) {
        faces.push_back({on(g1, g2, outer, j), on(g1, g2, outer, j + 1), on(innerEnd, innerStart, inner, j + 1),
                         on(innerEnd, innerStart, inner, j)});
    }
}

}  // namespace

std::unique_ptr<AcDbPolyline> OutlinePolyline(const ElbowShape& s, const Outline& outline) {
    const TComplexCurve& curve = outline.curve;
    if (curve.length() < 3) return nullptr;
    const LegPlane plane = PlanPlane(s);
    const bool upright = plane != LegPlane::kXY;
    if ((s.family == Family::kUp90 || s.family == Family::kUp135) && upright && curve.length() > 4) {
        // The band of the level leg, from its port to the line where the other leg leaves it.
        TComplexCurve band;
        for (const AcGePoint3d& corner : {curve[4].start, curve[0].end, curve[1].end, curve[4].end}) {
            band.append(LineElement(corner, corner));
        }
        return PolylineFromCurves(band, 4);
    }
    if (s.family == Family::kFlat90 && !IsSharp(s)) {
        // The corner style decides in every plane: without one of 0 to 3 there is no polyline, also standing upright.
        if (s.corner < 0 || s.corner > 3) return nullptr;
        if (plane == LegPlane::kXY && (s.corner == 1 || s.corner == 3)) {
            // Each arc bulges by its own sweep: a reducing elbow's arcs, drawn through three points, are no quarter
            // circles, and objects passing under the elbow are cut where they cross this polyline.
            return PolylineFromCurves(outline.contour.value_or(curve), outline.edges, Arcs::kExact);
        }
    }
    return PolylineFromCurves(curve, outline.edges);
}

std::vector<Quad> OutlineFaces(const ElbowShape& s, const Outline& outline) {
    const TComplexCurve& curve = outline.curve;
    const int count = curve.length();
    const auto st = [&](int i) { return curve[i].start; };
    const auto en = [&](int i) { return curve[i].end; };
    std::vector<Quad> faces;
    if (count == 0) return faces;
    if (s.family == Family::kFlat90 && IsSharp(s)) {
        if (count == 6) faces = {{st(0), st(1), st(4), st(5)}, {st(1), st(2), st(3), st(4)}};
        // Each triangle closes on its first corner.
        if (count == 4) faces = {{st(0), st(1), st(3), st(0)}, {st(1), st(2), st(3), st(1)}};
        return faces;
    }
    const LegPlane plane = PlanPlane(s);
    if (plane == LegPlane::kOblique) return faces;
    const bool flat = plane == LegPlane::kXY;
    // The band of the level leg, where the legs stand upright.
    const Quad band = {st(0), en(0), en(std::min(1, count - 1)), en(std::min(2, count - 1))};
    const auto need = [&](int elements) { return count >= elements; };
    switch (s.family) {
        case Family::kFlat90:
            if (!flat) return {band};
            if (!need(6)) return faces;
            switch (s.corner) {
                case 0:
                    // The triangle at the cut closes on the outer corner.
                    return {{st(0), en(0), st(5), en(5)}, {st(1), st(4), en(4), st(1)}, {st(1), en(1), st(3), en(3)}};
                case 1:
                    faces = {{st(0), en(0), st(5), en(5)}, {st(1), en(1), st(3), en(3)}};
                    MakeArcFanFaces(st(4), en(4), en(0), faces);
                    return faces;
                case 2:
                    if (!need(7)) return faces;
                    return {{st(0), en(0), st(6), en(6)}, {st(1), en(1), st(5), en(5)}, {st(2), en(2), st(4), en(4)}};
                case 3: {
                    if (!need(7)) return faces;
                    faces = {{st(0), en(0), st(6), en(6)}, {st(2), en(2), st(4), en(4)}};
                    // The strip runs between the arcs as the walk round the contour meets them: the outer one
                    // second, the inner one sixth and backwards.
                    const TComplexCurve& walk = outline.contour ? *outline.contour : curve;
                    AppendArcBand(walk[1].start, walk[1].end, walk[5].start, walk[5].end, faces);
                    return faces;
                }
                default: return faces;
            }
        case Family::kFlat135:
            if (!flat) return {band};
            if (!need(5)) return faces;
            return {{st(0), en(0), st(4), en(4)}, {st(1), en(1), st(3), en(3)}};
        case Family::kUp90:
            if (!flat) return need(5) ? std::vector<Quad>{{st(4), en(0), en(1), en(4)}} : faces;
            if (!need(8)) return faces;
            return {{st(0), en(0), en(1), en(7)}, {st(2), en(2), st(6), en(6)}, {st(3), en(3), st(5), en(5)}};
        case Family::kUp135:
            if (!flat) return need(5) ? std::vector<Quad>{{st(4), en(4), en(1), en(0)}} : faces;
            if (!need(5)) return faces;
            return {{st(0), en(0), st(4), en(4)}, {st(1), en(1), st(3), en(3)}};
        case Family::kDown90:
            if (!flat) return {band};
            // Its wall lying flat: the two legs and the cut between them.
            if (!need(7)) return faces;
            return {{st(0), st(1), st(5), st(6)}, {st(1), st(2), st(3), st(4)}, Triangle(st(1), st(4), st(5))};
        case Family::kDown135:
            if (!flat) return {band};
            if (!need(6)) return faces;
            return {{st(0), en(0), en(1), st(5)}, {st(2), st(5), st(4), st(3)}};
        case Family::kSideDown:
            // Upright, the same band in either world plane.
            if (!flat) return {band};
            if (!need(8)) return faces;
            return {{st(0), en(0), en(1), en(7)}, {st(2), en(2), st(7), en(7)}, {st(4), en(4), st(6), en(6)}};
        case Family::kSideUp:
            if (plane == LegPlane::kZX) return {band};
            if (flat) {
                if (!need(9)) return faces;
                return {{st(0), en(0), en(7), en(5)}, {st(7), en(7), en(8), st(8)}, {st(8), en(8), st(2), en(2)}};
            }
            if (!need(8)) return faces;
            return {{st(0), en(0), st(6), en(6)}, {st(6), en(6), st(7), en(7)}, {st(7), en(7), st(2), en(2)}};
        case Family::kDownOutward:
            if (!flat) return {band};
            if (!need(9)) return faces;
            return {{st(0), en(0), en(1), en(8)}, {st(2), en(2), st(8), en(8)}, {st(3), en(3), st(6), en(6)}};
        case Family::kNone: break;
    }
    return faces;
}

}  // namespace elbow
