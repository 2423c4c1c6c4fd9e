// The tee in 3D: sheet metal of a trough or tray. The level tee is a floor with walls; the
// upright kinds are the main run's box with an opening, and the branch, straight for half its length and then flaring
// into the opening.
#include "cad/database/entities/face.h"
#include "core/lines.h"
#include "core/shell.h"
#include "core/vectors.h"
#include "electrical/common/solids.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_ladder.h"
#include "electrical/tee/tee_shape.h"
#include "electrical/tee/tee_solid.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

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
    const double start = map.Get(kWidth3, 0.0);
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

/// Kind 7: two legs that meet at Mid, along a and b2, and the branch that rises along b from their outer corner with
/// its floor in the plane of the first leg's outer wall.
void DrawCornerDown(const TeeFrame& f, bool covered, QXGiExplodeDrawBase& stream) {
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, d = L1 - B / 2 - (L2 - H) / 2, m = (L2 + H) / 2,
                 r = L1 - B / 2;
    const auto V = [&](double s, double t, double u, double h, double w, double k) {
        return f.mid + f.a * s + f.b2 * t + f.b * u + f.na * h + f.nb * w + f.nb2 * k;
    };
    DrawQuad(
        {V(r, 0, 0, H, B / 2, 0), V(L1 / 2, 0, 0, H, B / 2, 0), V(r, 0, 0, 0, B / 2, 0), V(L1 / 2, 0, 0, 0, B / 2, 0)},
        stream);
    DrawQuad(
        {V(L1 / 2, 0, 0, H, B / 2, 0), V(B / 2, d, 0, 0, 0, H), V(L1 / 2, 0, 0, 0, B / 2, 0), V(B / 2, d, 0, 0, 0, 0)},
        stream);
    DrawQuad({V(B / 2, d, 0, 0, 0, H), V(B / 2, r, 0, 0, 0, H), V(B / 2, d, 0, 0, 0, 0), V(B / 2, r, 0, 0, 0, 0)},
             stream);
    DrawQuad({V(B / 2, 0, L2, 0, -B / 2, 0), V(B / 2, 0, L2, 0, H - B / 2, 0), V(B / 2, 0, m, 0, -B / 2, 0),
              V(B / 2, 0, m, 0, H - B / 2, 0)},
             stream);
    DrawQuad({V(B / 2, 0, m, 0, -B / 2, 0), V(B / 2, 0, m, 0, H - B / 2, 0), V(L1 / 2, 0, 0, H, -B / 2, 0),
              V(L1 / 2, 0, 0, H, H - B / 2, 0)},
             stream);
    DrawQuad({V(r, 0, 0, H, -B / 2, 0), V(r, 0, 0, H, H - B / 2, 0), V(L1 / 2, 0, 0, H, -B / 2, 0),
              V(L1 / 2, 0, 0, H, H - B / 2, 0)},
             stream);
    DrawQuad(
        {V(r, 0, 0, 0, -B / 2, 0), V(-B / 2, r, 0, 0, -L1, 0), V(r, 0, 0, H, -B / 2, 0), V(-B / 2, r, 0, H, -L1, 0)},
        stream);
    DrawQuad(
        {V(-B / 2, r, 0, 0, 0, H), V(-B / 2, r, 0, H, -L1, 0), V(-B / 2, r, 0, 0, 0, 0), V(-B / 2, r, 0, 0, -L1, 0)},
        stream);
    DrawQuad({V(-B / 2, r, 0, H, -L1, 0), V(-B / 2, r, 0, H, H - L1, 0), V(-B / 2, 0, L2, 0, -B / 2, 0),
              V(-B / 2, r, 0, L2, H - L1, 0)},
             stream);
    DrawPlate(std::array{V(-B / 2, r, 0, H, -L1, 0), V(-B / 2, 0, L2, 0, -B / 2, 0), V(B / 2, 0, L2, 0, -B / 2, 0),
                         V(B / 2, 0, m, 0, -B / 2, 0), V(L1 / 2, 0, 0, H, -B / 2, 0)},
              stream);
    DrawPlate(std::array{V(r, 0, 0, 0, B / 2, 0), V(r, 0, 0, 0, -B / 2, 0), V(-B / 2, r, 0, 0, -L1, 0),
                         V(-B / 2, r, 0, 0, 0, 0), V(B / 2, r, 0, 0, 0, 0), V(B / 2, d, 0, 0, 0, 0),
                         V(L1 / 2, 0, 0, 0, B / 2, 0)},
              stream);
    if (!covered) return;
    DrawPlate(
        std::array{V(-B / 2, r, 0, L2, H - L1, 0), V(B / 2, 0, L2, 0, H - B / 2, 0), V(B / 2, 0, m, 0, H - B / 2, 0),
                   V(L1 / 2, 0, 0, H, H - B / 2, 0), V(-B / 2, r, 0, H, H - L1, 0)},
        stream);
    DrawPlate(std::array{V(r, 0, 0, H, B / 2, 0), V(r, 0, 0, H, -B / 2, 0), V(-B / 2, r, 0, H, -L1, 0),
                         V(-B / 2, r, 0, 0, 0, H), V(B / 2, r, 0, 0, 0, H), V(B / 2, d, 0, 0, 0, H),
                         V(L1 / 2, 0, 0, H, B / 2, 0)},
              stream);
}

}  // namespace

namespace {

/// Draws nothing when a key is absent or the kind has no body.
void DrawSolid(const TDbXDataMap& map, QXGiExplodeDrawBase& stream, std::optional<int> color) {
    const auto frame = TeeFrame::Read(map);
    if (!frame || !HasKeys(map, {kMainOpening, kCover})) return;
    // The corner kind's second leg needs both of its directions.
    if (frame->kind == TeeKind::kCornerDown && !HasKeys(map, {kMinorBranch2, kMinorOpening2})) return;
    const bool covered = map.Get(kCover, 0) == 1;
    // The kind that stands on the main run's side wall takes the colour that the stream has.
    if (color && frame->kind != TeeKind::kSideDown) stream.SetColor(*color);
    if (frame->kind == TeeKind::kHorizontal) return DrawSolidHorizontal(*frame, map, stream);
    if (frame->kind == TeeKind::kCornerDown) return DrawCornerDown(*frame, covered, stream);
    // Nothing for kind 6, which has no row.
    tee::DrawUprightSolid(*frame, map, stream);
}

}  // namespace

Acad::ErrorStatus TEImpCabTee::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    if (IsSolid(StyleOf(Map()))) DrawSolid(Map(), stream, Owner().colorIndex());
    if (StyleOf(Map()) != Style::kLadder) return Acad::eOk;
    const auto frame = TeeFrame::Read(Map());
    // The corner kind has no ladder.
    if (!frame || !Map().Has(kMainOpening) || frame->kind == TeeKind::kCornerDown) return Acad::eOk;
    // The kind that stands on the main run's side wall takes the colour that the stream has.
    if (frame->kind != TeeKind::kSideDown) stream.SetColor(Owner().colorIndex());
    tee::DrawLadder(*frame, Map(), stream);
    return Acad::eOk;
}

int TEImpCabTee::GetSolidBox(AcDbExtents& box) const {
    QXGiExplodeDraw stream;
    DrawSolid(Map(), stream, std::nullopt);
    std::vector<Quad> faces;
    for (const auto& entity : stream.Collected()) {
        if (const AcDbFace* face = AcDbFace::cast(entity.get())) faces.push_back(CornersOf(*face));
    }
    return GetFacesBox(faces, box);
}

std::vector<Quad> TEImpCabTee::SectionFaces() const {
    return BodyFaces(*this);
}

namespace {

using ShellFace = std::array<int, 4>;

/// A hull takes the tee as stored, an absent key as zero: Mid + s·a + u·b + h·na + d·nb + c·(a × b).
struct HullFrame {
    TeeFrame f;
    double L1, L2, L, B, H;

    explicit HullFrame(const TDbXDataMap& map)
        : f(TeeFrame::AsStored(map)), L1(f.l1), L2(f.l2), L(map.Get(kLength, 0.0)), B(f.width), H(f.height) {}

    AcGePoint3d operator()(double s, double u, double h, double d, double c = 0) const { return f.At(s, u, h, d, c); }
};

/// The level tee's hull: a prism over its plan, with a trapezoid between the main run and the branch.
std::vector<AcGePoint3d> HorizontalHull(const HullFrame& V, std::vector<ShellFace>& faces) {
    const double L1 = V.L1, L2 = V.L2, B = V.B, q = (L1 + B) / 4;
    const AcGeVector3d up = V.f.na * V.H;
    const auto P = [&](double s, double u) { return V(s, u, 0, 0); };
    std::vector<AcGePoint3d> v = {P(-L1 / 2, -B / 2),   P(L1 / 2, -B / 2),    P(L1 / 2, B / 2), P(-L1 / 2, B / 2),
                                  P(q, B / 2),          P(B / 2, q),          P(-B / 2, q),     P(-q, B / 2),
                                  P(B / 2, L2 - B / 2), P(-B / 2, L2 - B / 2)};
    for (int i = 0; i < 10; ++i) v.push_back(v[i] + up);
    faces = {{0, 1, 2, 3},   {4, 5, 6, 7},   {5, 8, 9, 6},   {10, 11, 12, 13}, {14, 15, 16, 17}, {15, 18, 19, 16},
             {1, 2, 12, 11}, {8, 9, 19, 18}, {3, 0, 10, 13}, {0, 1, 11, 10},   {2, 4, 14, 12},   {4, 5, 15, 14},
             {5, 8, 18, 15}, {9, 6, 16, 19}, {6, 7, 17, 16}, {7, 3, 13, 17}};
    return v;
}

/// Kind 7's hull: two boxes sized by "L", joined by faces, two of them triangles.
std::vector<AcGePoint3d> CornerDownHull(const HullFrame& V, std::vector<ShellFace>& faces) {
    const double L = V.L, B = V.B, H = V.H;
    faces = {{0, 1, 2, 3},     {0, 1, 4, 5},    {0, 3, 6, 5},     {3, 2, 7, 6},    {1, 2, 7, 4},   {8, 9, 10, 11},
             {12, 13, 14, 15}, {8, 12, 15, 11}, {11, 10, 14, 15}, {9, 13, 14, 10}, {6, 12, 13, 7}, {5, 6, 12, 16},
             {16, 12, 8, 16},  {17, 13, 7, 4},  {17, 9, 13, 17},  {5, 4, 17, 16},  {16, 17, 9, 8}};
    return {V(0, L, 0, H, -B / 2),         V(0, L, 0, H, B / 2),         V(0, L, 0, 0, B / 2),
            V(0, L, 0, 0, -B / 2),         V(0, L, -L / 2, H, B / 2),    V(0, L, -L / 2, H, -B / 2),
            V(0, L, -L / 2, 0, -B / 2),    V(0, L, -L / 2, 0, B / 2),    V(H - L / 2, 0, 0, 0, -B / 2),
            V(H - L / 2, 0, 0, 0, B / 2),  V(H - L, 0, 0, 0, B / 2),     V(H - L, 0, 0, 0, -B / 2),
            V(H - L / 2, 0, H, 0, -B / 2), V(H - L / 2, 0, H, 0, B / 2), V(H - L, 0, H, 0, B / 2),
            V(H - L, 0, H, 0, -B / 2),     V(0, L, -L, H, -B / 2),       V(0, L, -L, H, B / 2)};
}

}  // namespace

int TEImpCabTee::GetXBaseShell(TXShell& shell) const {
    std::vector<ShellFace> faces;
    std::vector<AcGePoint3d> vertices;
    const auto kind = tee::KindOf(Map());
    const HullFrame frame(Map());
    if (kind == TeeKind::kHorizontal) vertices = HorizontalHull(frame, faces);
    if (kind == TeeKind::kCornerDown) vertices = CornerDownHull(frame, faces);
    if (const tee::UprightRow* row = kind ? tee::UprightRowOf(*kind) : nullptr) {
        vertices = tee::UprightVertices(frame.f, *row);
        faces.assign(row->hull.begin(), row->hull.end());
    }
    for (const ShellFace& f : faces)
        shell.AppendFace(Quad{vertices[f[0]], vertices[f[1]], vertices[f[2]], vertices[f[3]]});
    // The shell answers 0 although it holds the faces, as other modules expect of this tee; kind 7's answers 1.
    return kind == TeeKind::kCornerDown ? 1 : 0;
}
