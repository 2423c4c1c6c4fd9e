// The faces that fill a tee's plan outline: each style lays its own over its key points, the collars and the ducts
// as quadrilaterals and the rounded corners as strips between their arcs.
#include <algorithm>
#include <array>

#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/fitting/tee/tee_plan.h"

namespace {

using Points = std::vector<AcGePoint3d>;

/// The angle step of the faces' arcs; a stored step too small to use is none.
double FaceStep() {
    const double stored = ContextValue(context::kMinDiffAng, kPi / 12);
    return stored < 1e-6 ? kPi / 12 : stored;
}

/// The arc through three points cut into whole steps: the points between its pieces, from `from`'s side. None for an
/// arc of less than two steps, or three points on a line.
Points ArcInterior(const AcGePoint3d& from, const AcGePoint3d& through, const AcGePoint3d& to, double step,
                   const AcGeVector3d& normal) {
    const AcGeCircArc3d arc(from, through, to);
    if (!arc.isValid()) return {};
    const double sweep = arc.endAng() - arc.startAng();
    const int count = StepCount(sweep, step);
    if (count < 2) return {};
    const bool clockwise = (through - from).crossProduct(to - from).dotProduct(normal) < 0;
    const double turn = (clockwise ? -sweep : sweep) / count;
    const AcGePoint3d center = arc.center();
    Points inner;
    AcGeVector3d radius = from - center;
    for (int n = 1; n < count; ++n) {
        radius = Rotated(radius, turn, normal);
        inner.push_back(center + radius);
    }
    return inner;
}

/// The run from `from` over the arc's inner points to `to`.
Points Run(const AcGePoint3d& from, Points inner, const AcGePoint3d& to) {
    inner.insert(inner.begin(), from);
    inner.push_back(to);
    return inner;
}

Points Reversed(Points points) {
    std::reverse(points.begin(), points.end());
    return points;
}

/// Quadrilaterals between two runs that start side by side; where one is longer its rest fans to `tipOfFirst` (the
/// first run's last point) or `tipOfSecond`.
void AppendStrip(const Points& first, const Points& second, std::vector<Quad>& faces) {
    const std::size_t m1 = first.size() - 2, m2 = second.size() - 2;
    for (std::size_t j = 0; j <= std::min(m1, m2); ++j) {
        faces.push_back({first[j], first[j + 1], second[j + 1], second[j]});
    }
    for (std::size_t j = m1 + 1; j <= m2; ++j) faces.push_back(Triangle(second[j], second[j + 1], first.back()));
    for (std::size_t j = m2 + 1; j <= m1; ++j) faces.push_back(Triangle(first[j], first[j + 1], second.back()));
}

std::vector<Quad> Pick(const Points& k, std::initializer_list<std::array<int, 4>> faces) {
    std::vector<Quad> picked;
    for (const auto& [a, b, c, d] : faces) picked.push_back({k[a], k[b], k[c], k[d]});
    return picked;
}

Points Leveled(Points k, const AcGePoint3d& through) {
    for (AcGePoint3d& point : k) point = ProjectedOnPlane(point, through, GetUcsZAxis());
    return k;
}

/// Two rounded corners, K2–K3–K4 from the start wall and K7–K8–K9 to the end wall: the strip between them.
void AppendCornerStrip(const Points& k, const AcGeVector3d& normal, std::vector<Quad>& faces) {
    const double step = FaceStep();
    AppendStrip(Run(k[2], ArcInterior(k[2], k[3], k[4], step, normal), k[4]),
                Run(k[9], Reversed(ArcInterior(k[7], k[8], k[9], step, normal)), k[7]), faces);
}

std::vector<Quad> YFaces(const Points& k, const AcGeVector3d& normal) {
    const double step = FaceStep();
    const Points firstInner = Run(k[2], ArcInterior(k[2], k[3], k[4], step, normal), k[4]);
    const Points startOuter = Run(k[16], Reversed(ArcInterior(k[14], k[15], k[16], step, normal)), k[14]);
    const Points endOuter = Run(k[12], ArcInterior(k[12], k[13], k[14], step, normal), k[14]);
    const Points secondInner = Run(k[9], Reversed(ArcInterior(k[7], k[8], k[9], step, normal)), k[7]);
    std::vector<Quad> faces = Pick(k, {{0, 1, 2, 16}});
    AppendStrip(firstInner, startOuter, faces);
    faces.push_back({k[11], k[12], k[9], k[10]});
    AppendStrip(endOuter, secondInner, faces);
    faces.push_back({k[4], k[5], k[6], k[7]});
    faces.push_back(Triangle(k[4], k[7], k[14]));
    return faces;
}

std::vector<Quad> RectangularFaces(const TeeShape& tee, const TDbXDataMap& map) {
    const auto found = KeyPoints(map);
    if (!found) return {};
    Points k = *found;
    switch (tee.Style()) {
        case TeeStyle::kNormal:
            if (k.size() != 9) return {};
            return Pick(k, {{0, 1, 2, 8}, {2, 3, 4, 5}, {5, 6, 7, 8}, {2, 5, 8, 8}});
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: k = Leveled(k, tee.At(kStartPort)); [[fallthrough]];
        case TeeStyle::kMitred:
            if (k.size() != 10) return {};
            return Pick(k, {{0, 1, 2, 9}, {2, 6, 9, 9}, {6, 7, 8, 9}, {2, 3, 6, 6}, {3, 4, 5, 6}});
        case TeeStyle::kRounded:
        case TeeStyle::kRoundedInserted: {
            if (k.size() != 13) return {};
            k = Leveled(k, tee.At(kStartPort));
            std::vector<Quad> faces = Pick(k, {{0, 1, 2, 12}, {2, 9, 12, 12}, {9, 10, 11, 12}, {4, 5, 6, 7}});
            AppendCornerStrip(k, tee.Normal(), faces);
            return faces;
        }
        case TeeStyle::kT: {
            if (k.size() != 14) return {};
            std::vector<Quad> faces = Pick(k, {{0, 1, 2, 13}, {2, 9, 12, 13}, {9, 10, 11, 12}, {4, 5, 6, 7}});
            AppendCornerStrip(k, tee.Normal(), faces);
            return faces;
        }
        case TeeStyle::kV:
            if (k.size() != 13) return {};
            return Pick(k, {{0, 1, 11, 12}, {1, 2, 10, 11}, {2, 5, 10, 10}, {2, 3, 4, 5}, {5, 6, 9, 10}, {6, 7, 8, 9}});
        case TeeStyle::kY: return k.size() == 17 ? YFaces(k, tee.Normal()) : std::vector<Quad>{};
    }
    return {};
}

std::vector<Quad> RoundFaces(const TeeShape& tee, const TDbXDataMap& map) {
    if (tee.Is(TeeStyle::kY)) {
        const auto k = KeyPoints(map);
        return k && k->size() == 17 ? YFaces(*k, tee.Normal()) : std::vector<Quad>{};
    }
    if (tee.Is(TeeStyle::kV)) {
        const auto k = RoundVKeyPoints(map);
        if (!k) return {};
        return Pick(*k, {{0, 1, 16, 8}, {16, 17, 8, 16}, {16, 2, 5, 17}, {2, 3, 4, 5}, {7, 8, 17, 6}});
    }
    if (tee.Is(TeeStyle::kMitred)) {
        const auto k = MitredRoundKeyPoints(map);
        if (!k) return {};
        return Pick(*k, {{0, 2, 11, 9}, {15, 6, 8, 17}, {11, 15, 17, 18}, {11, 12, 14, 9}, {12, 3, 5, 14}});
    }
    // The main run's band and the branch's, up to where its walls meet the main run.
    const auto k = RoundKeyPoints(map);
    if (!k) return {};
    return Pick(*k, {{0, 2, 3, 5}, {9, 6, 8, 10}});
}

}  // namespace

namespace tee {

std::vector<Quad> PlanFaces(const TeeShape& tee, const TDbXDataMap& map) {
    if (!tee.HasStyle()) return {};
    return tee.IsRound() ? RoundFaces(tee, map) : RectangularFaces(tee, map);
}

}  // namespace tee
