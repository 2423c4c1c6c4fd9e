// The tee in 3D: sheet metal of a trough or tray. So far only the level tee has a body.
#include "core/lines.h"
#include "core/vectors.h"
#include "electrical/common/solids.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

constexpr Key kStartWidth = L"B3";

/// The walls stand on the floor's edges; the ports' edges have none.
void DrawWalls(std::span<const AcGePoint3d> floor, std::span<const std::pair<int, int>> edges, const AcGeVector3d& rise,
               QXGiExplodeDrawBase& stream) {
    for (const auto& [from, to] : edges) {
        DrawQuad({floor[from], floor[from] + rise, floor[to], floor[to] + rise}, stream);
    }
}

/// A level tee: one floor, walls on every edge but the three ports', and a cover when "Cover" is 1.
void DrawSolidHorizontal(const TeeFrame& f, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const bool reducing = map.Get(kReducing, 0) != 0;
    const double B = f.width, L1 = f.l1;
    const double main = reducing ? map.Get(kMainWidth, 0.0) : B;
    const double branch = reducing ? map.Get(kBranchWidth, 0.0) : B;
    const double start = map.Get(kStartWidth, 0.0);
    const double atStart = start != main && start != 0 ? start : main;
    const double e = f.l2 - B / 2;
    const AcGeVector3d rise = f.na * f.height;
    const bool covered = map.Get(kCover, 0) == 1;
    const AcGePoint3d& M = f.mid;
    const AcGeVector3d& a = f.a;
    const AcGeVector3d& b = f.b;

    std::vector<AcGePoint3d> floor;
    std::vector<std::pair<int, int>> walls;
    if (!a.isParallelTo(b) && !a.isPerpendicularTo(b)) {
        // A branch at a skew angle meets the main run at sharp corners.
        const AcGeVector3d axis = (-a).crossProduct(b);
        const AcGeVector3d across = Rotated(-a, kHalfPi, axis), side = Rotated(b, kHalfPi, axis);
        const AcGePoint3d q2 = M - a * (L1 / 2) + across * (main / 2), q7 = M + a * (L1 / 2) + across * (main / 2);
        const AcGePoint3d q4 = M + b * e - side * (branch / 2), q5 = M + b * e + side * (branch / 2);
        const auto q6 = IntersectLines(q7, q5, -a, -b);
        const auto q3 = IntersectLines(q2, q4, a, -b);
        if (!q6 || !q3) return;
        floor = {
            M + a * (L1 / 2) - across * (main / 2), M - a * (L1 / 2) - across * (main / 2), q2, *q3, q4, q5, *q6, q7};
        walls = {{0, 1}, {7, 6}, {6, 5}, {4, 3}, {3, 2}};
    } else {
        const double c = (L1 + main) / 4, j = L1 / 4 + 3 * main / 4 - B / 2;
        const auto P = [&](double s, double u) { return M + a * s + b * u; };
        floor = {P(-L1 / 2, -atStart / 2), P(L1 / 2, -main / 2),   P(L1 / 2, main / 2), P(c, main / 2),
                 P(branch / 2, j),         P(branch / 2, e),       P(-branch / 2, e),   P(-branch / 2, j),
                 P(-c, main / 2),          P(-L1 / 2, atStart / 2)};
        walls = {{0, 1}, {9, 8}, {3, 2}, {3, 4}, {8, 7}, {7, 6}, {4, 5}};
    }
    DrawPlate(floor, stream);
    DrawWalls(floor, walls, rise, stream);
    if (covered) DrawPlate(Shifted(floor, rise), stream);
}

}  // namespace

Acad::ErrorStatus TEImpCabTee::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    if (!IsSolid(StyleOf(Map()))) return Acad::eOk;
    const auto frame = TeeFrame::Read(Map());
    if (!frame || !HasKeys(Map(), {kMainOpening, kCover})) return Acad::eOk;
    if (frame->kind != TeeKind::kHorizontal) return Acad::eOk;
    stream.SetColor(Owner().colorIndex());
    DrawSolidHorizontal(*frame, Map(), stream);
    return Acad::eOk;
}
