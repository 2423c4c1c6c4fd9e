// The upright tees' trough and tray bodies.
#include "electrical/tee/tee_solid.h"

#include "electrical/common/solids.h"
#include "electrical/common/tray_keys.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

/// Points of an upright tee, each Mid + s·a + u·b + h·na + w·nb + c·(a × b).
struct UprightFrame {
    const TeeFrame& f;
    AcGePoint3d operator()(double s, double u, double h, double w, double c = 0) const { return f.At(s, u, h, w, c); }
    /// The frame of kinds 5, 8 and 9, which have no height along na.
    AcGePoint3d Side(double s, double u, double w) const { return (*this)(s, u, 0, w); }
};

void DrawRows(std::initializer_list<std::initializer_list<AcGePoint3d>> rows, QXGiExplodeDrawBase& stream) {
    std::vector<AcGePoint3d> vertices;
    for (const auto& row : rows) vertices.insert(vertices.end(), row.begin(), row.end());
    stream.DrawMesh(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), vertices);
}

void DrawUp(const TeeFrame& f, const TDbXDataMap& map, bool covered, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + H) / 4, m = (L2 - H) / 2, e = L2 - H;
    const double wb = map.Get(kReducing, 0) != 0 ? map.Get(kBranchWidth, 0.0) : B;
    const std::array main = {V(-L1 / 2, 0, H, 0, -B / 2), V(L1 / 2, 0, H, 0, -B / 2), V(-L1 / 2, 0, 0, 0, -B / 2),
                             V(L1 / 2, 0, 0, 0, -B / 2),  V(-L1 / 2, 0, 0, 0, B / 2), V(L1 / 2, 0, 0, 0, B / 2),
                             V(-L1 / 2, 0, H, 0, B / 2),  V(L1 / 2, 0, H, 0, B / 2),  V(-q, 0, 0, 0, -B / 2),
                             V(-q, 0, 0, 0, B / 2),       V(q, 0, 0, 0, -B / 2),      V(q, 0, 0, 0, B / 2)};
    // Both walls, then the floor with the opening.
    stream.DrawShell(main, std::array{4, 0, 1, 3, 2, 4, 6, 7, 5, 4, 4, 2, 3, 5, 4, -4, 8, 9, 11, 10});
    DrawRows({{V(0, e, 0, H / 2, -wb / 2), V(0, m, 0, H / 2, -wb / 2), V(-q, 0, 0, 0, -B / 2)},
              {V(0, e, 0, -H / 2, -wb / 2), V(0, m, 0, -H / 2, -wb / 2), V(q, 0, 0, 0, -B / 2)},
              {V(0, e, 0, -H / 2, wb / 2), V(0, m, 0, -H / 2, wb / 2), V(q, 0, 0, 0, B / 2)},
              {V(0, e, 0, H / 2, wb / 2), V(0, m, 0, H / 2, wb / 2), V(-q, 0, 0, 0, B / 2)}},
             stream);
    DrawQuad({V(-q, 0, 0, 0, -B / 2), V(-q, 0, 0, 0, B / 2), V(0, m, 0, H / 2, -wb / 2), V(0, m, 0, H / 2, wb / 2)},
             stream);
    if (!covered) return;
    DrawQuad({main[0], main[1], main[6], main[7]}, stream);
    DrawQuad(
        {V(0, m, 0, H / 2, -wb / 2), V(0, m, 0, H / 2, wb / 2), V(0, e, 0, H / 2, -wb / 2), V(0, e, 0, H / 2, wb / 2)},
        stream);
}

void DrawDown(const TeeFrame& f, bool covered, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + H) / 4, m = (L2 + H) / 2;
    DrawRows({{V(-L1 / 2, 0, H, 0, -B / 2), V(L1 / 2, 0, H, 0, -B / 2)},
              {V(-L1 / 2, 0, 0, 0, -B / 2), V(L1 / 2, 0, 0, 0, -B / 2)},
              {V(-L1 / 2, 0, 0, 0, B / 2), V(L1 / 2, 0, 0, 0, B / 2)},
              {V(-L1 / 2, 0, H, 0, B / 2), V(L1 / 2, 0, H, 0, B / 2)}},
             stream);
    DrawRows({{V(0, L2, 0, H / 2, -B / 2), V(0, m, 0, H / 2, -B / 2), V(-q, 0, H, 0, -B / 2)},
              {V(0, L2, 0, -H / 2, -B / 2), V(0, m, 0, -H / 2, -B / 2), V(q, 0, H, 0, -B / 2)},
              {V(0, L2, 0, -H / 2, B / 2), V(0, m, 0, -H / 2, B / 2), V(q, 0, H, 0, B / 2)},
              {V(0, L2, 0, H / 2, B / 2), V(0, m, 0, H / 2, B / 2), V(-q, 0, H, 0, B / 2)}},
             stream);
    DrawQuad({V(0, m, 0, H / 2, -B / 2), V(-q, 0, H, 0, -B / 2), V(0, m, 0, H / 2, B / 2), V(-q, 0, H, 0, B / 2)},
             stream);
    if (!covered) return;
    DrawQuad(
        {V(0, L2, 0, H / 2, -B / 2), V(0, m, 0, H / 2, -B / 2), V(0, L2, 0, H / 2, B / 2), V(0, m, 0, H / 2, B / 2)},
        stream);
    // The main cover in two pieces beside the branch.
    DrawQuad({V(-q, 0, H, 0, -B / 2), V(-L1 / 2, 0, H, 0, -B / 2), V(-q, 0, H, 0, B / 2), V(-L1 / 2, 0, H, 0, B / 2)},
             stream);
    DrawQuad({V(q, 0, H, 0, -B / 2), V(q, 0, H, 0, B / 2), V(L1 / 2, 0, H, 0, -B / 2), V(L1 / 2, 0, H, 0, B / 2)},
             stream);
}

void DrawSideMiddleUp(const TeeFrame& f, bool covered, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (L2 - H) / 2, e = L2 - H;
    std::vector<AcGePoint3d> main = {V(-L1 / 2, 0, H, -B / 2), V(L1 / 2, 0, H, -B / 2), V(-L1 / 2, 0, 0, -B / 2),
                                     V(L1 / 2, 0, 0, -B / 2),  V(-L1 / 2, 0, 0, B / 2), V(L1 / 2, 0, 0, B / 2),
                                     V(-L1 / 2, 0, H, B / 2),  V(L1 / 2, 0, H, B / 2),  V(-q, 0, 0, -B / 2),
                                     V(-q, 0, 0, B / 2),       V(q, 0, 0, B / 2),       V(q, 0, 0, -B / 2)};
    std::vector<int> faces = {4, 0, 1, 3, 2, 4, 2, 3, 5, 4, -4, 8, 9, 10, 11, 4, 4, 5, 7, 6};
    if (covered) {
        main.push_back(main[0]);
        main.push_back(main[1]);
        faces.insert(faces.end(), {4, 0, 1, 7, 6});
    }
    stream.DrawShell(main, faces);
    // A closed tube: the last row repeats the first.
    const std::initializer_list<AcGePoint3d> first = {V(-q, 0, 0, -B / 2), V(-B / 2, m, 0, -H / 2),
                                                      V(-B / 2, e, 0, -H / 2)};
    DrawRows({first,
              {V(-q, 0, 0, B / 2), V(-B / 2, m, 0, H / 2), V(-B / 2, e, 0, H / 2)},
              {V(q, 0, 0, B / 2), V(B / 2, m, 0, H / 2), V(B / 2, e, 0, H / 2)},
              {V(q, 0, 0, -B / 2), V(B / 2, m, 0, -H / 2), V(B / 2, e, 0, -H / 2)},
              first},
             stream);
}

void DrawSideDown(const TeeFrame& f, bool covered, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (L2 + H) / 2, t = H - B / 2;
    const auto P = [&](double s, double u, double w) { return V.Side(s, u, w); };
    // The branch's floor continues the main run's wall; the main run; its cover; the branch's cover. The cover rows
    // keep the columns' order, so that no face is twisted.
    std::vector<std::array<AcGePoint3d, 2>> rows = {
        {P(-B / 2, L2, -B / 2), P(B / 2, L2, -B / 2)}, {P(-B / 2, m, -B / 2), P(B / 2, m, -B / 2)},
        {P(-q, H, -B / 2), P(q, H, -B / 2)},           {P(-L1 / 2, H, -B / 2), P(L1 / 2, H, -B / 2)},
        {P(-L1 / 2, 0, -B / 2), P(L1 / 2, 0, -B / 2)}, {P(-L1 / 2, 0, B / 2), P(L1 / 2, 0, B / 2)},
        {P(-L1 / 2, H, B / 2), P(L1 / 2, H, B / 2)}};
    if (covered) {
        rows.insert(rows.end(), {{P(-L1 / 2, H, t), P(L1 / 2, H, t)},
                                 {P(-q, H, t), P(q, H, t)},
                                 {P(-B / 2, m, t), P(B / 2, m, t)},
                                 {P(-B / 2, L2, t), P(B / 2, L2, t)}});
    }
    std::vector<AcGePoint3d> vertices;
    for (const auto& row : rows) vertices.insert(vertices.end(), row.begin(), row.end());
    stream.DrawMesh(static_cast<int>(rows.size()), 2, vertices);
    for (const double sense : {1.0, -1.0}) {
        DrawRows({{P(-sense * B / 2, L2, -B / 2), P(-sense * B / 2, m, -B / 2), P(-sense * q, H, -B / 2),
                   P(-sense * L1 / 2, H, -B / 2)},
                  {P(-sense * B / 2, L2, t), P(-sense * B / 2, m, t), P(-sense * q, H, t), P(-sense * L1 / 2, H, t)}},
                 stream);
    }
}

void DrawSideMiddleDown(const TeeFrame& f, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (L2 + H) / 2;
    const auto P = [&](double s, double u, double w) { return V.Side(s, u, w); };
    const std::initializer_list<AcGePoint3d> first = {P(-B / 2, L2, -H / 2), P(-B / 2, m, -H / 2), P(-q, H, -B / 2)};
    DrawRows({first,
              {P(B / 2, L2, -H / 2), P(B / 2, m, -H / 2), P(q, H, -B / 2)},
              {P(B / 2, L2, H / 2), P(B / 2, m, H / 2), P(q, H, B / 2)},
              {P(-B / 2, L2, H / 2), P(-B / 2, m, H / 2), P(-q, H, B / 2)},
              first},
             stream);
    const std::array main = {P(-L1 / 2, H, B / 2),  P(L1 / 2, H, B / 2),  P(-L1 / 2, H, -B / 2), P(L1 / 2, H, -B / 2),
                             P(-L1 / 2, 0, -B / 2), P(L1 / 2, 0, -B / 2), P(-L1 / 2, 0, B / 2),  P(L1 / 2, 0, B / 2),
                             P(-q, H, -B / 2),      P(q, H, -B / 2),      P(q, H, B / 2),        P(-q, H, B / 2)};
    // Both walls, the floor, and the top with the opening; the top is always there.
    stream.DrawShell(main, std::array{4, 0, 1, 7, 6, 4, 2, 3, 5, 4, 4, 6, 7, 5, 4, 4, 0, 1, 3, 2, -4, 8, 9, 10, 11});
}

void DrawSideUp(const TeeFrame& f, bool covered, QXGiExplodeDrawBase& stream) {
    const UprightFrame V{f};
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (L2 - H) / 2, e = L2 - H,
                 t = H - B / 2;
    const auto P = [&](double s, double u, double w) { return V.Side(s, u, w); };
    DrawRows({{P(-q, 0, B / 2), P(-B / 2, m, t), P(-B / 2, e, t)},
              {P(-q, 0, -B / 2), P(-B / 2, m, -B / 2), P(-B / 2, e, -B / 2)},
              {P(q, 0, -B / 2), P(B / 2, m, -B / 2), P(B / 2, e, -B / 2)},
              {P(q, 0, B / 2), P(B / 2, m, t), P(B / 2, e, t)}},
             stream);
    const std::array main = {P(-L1 / 2, -H, B / 2), P(L1 / 2, -H, B / 2), P(-L1 / 2, 0, B / 2),   P(L1 / 2, 0, B / 2),
                             P(-L1 / 2, 0, -B / 2), P(L1 / 2, 0, -B / 2), P(-L1 / 2, -H, -B / 2), P(L1 / 2, -H, -B / 2),
                             P(-q, 0, B / 2),       P(q, 0, B / 2),       P(q, 0, -B / 2),        P(-q, 0, -B / 2)};
    stream.DrawShell(main, std::array{4, 0, 1, 3, 2, 4, 2, 3, 5, 4, -4, 8, 9, 10, 11, 4, 6, 7, 5, 4});
    DrawQuad({P(-q, 0, B / 2), P(-B / 2, m, t), P(q, 0, B / 2), P(B / 2, m, t)}, stream);
    if (!covered) return;
    DrawQuad({main[0], main[1], main[6], main[7]}, stream);
    DrawQuad({P(-B / 2, m, t), P(-B / 2, e, t), P(B / 2, m, t), P(B / 2, e, t)}, stream);
}

}  // namespace

namespace tray::tee {

void DrawUprightSolid(const TeeFrame& f, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const bool covered = map.Get(kCover, 0) == 1;
    switch (f.kind) {
        case TeeKind::kUp: DrawUp(f, map, covered, stream); break;
        case TeeKind::kDown: DrawDown(f, covered, stream); break;
        case TeeKind::kSideMiddleUp: DrawSideMiddleUp(f, covered, stream); break;
        case TeeKind::kSideDown: DrawSideDown(f, covered, stream); break;
        case TeeKind::kSideMiddleDown: DrawSideMiddleDown(f, stream); break;
        case TeeKind::kSideUp: DrawSideUp(f, covered, stream); break;
        default: break;
    }
}

}  // namespace tray::tee
