// The tee as a ladder: rails and rungs, each a closed prism. The level tee's near rail opens into the branch, with
// mitred joints and a rung across the mouth; the upright kinds are two plain ladders that meet without cutting.
#include "electrical/tee/tee_ladder.h"
#include "core/lines.h"
#include "core/vectors.h"
#include "electrical/common/solids.h"
#include "electrical/common/tray_keys.h"
#include "kernel/draw_stream.h"

using namespace tray;
using tray::tee::TeeFrame;

namespace {

// Draws the tee as extruded bars, sent one by one to the stream that DrawLadder receives. The
// level kind goes to DrawHorizontal, which passes a branch neither parallel nor square to the main
// run on to DrawHorizontalOblique. For the other kinds DrawLadder looks up a row and runs its
// steps in turn through UprightLadder; a kind without a row draws nothing. Quads are passed as two
// edges that run the same way, so the third corner lies across from the first and the fourth
// across from the second; keep that order when adding a piece.
constexpr double kRail = kRailWidth;
// A rung's extent along the run that it crosses. DrawHorizontalOblique writes half of it as a
// plain 25, so the two change together.
constexpr double kRung = 50;
constexpr double kBar = kRungThickness;

/// Where two bounded segments cross.
std::optional<AcGePoint3d> CrossSegments(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0,
                                         const AcGePoint3d& b1) {
    // IntersectLines takes both points first and then both directions. The hit still has to be
    // tested against the ends of each segment.
    const auto point = IntersectLines(a0, b0, a1 - a0, b1 - b0);
    if (!point) return std::nullopt;
    const auto within = [&](const AcGePoint3d& p, const AcGePoint3d& q) {
        const AcGeVector3d d = q - p;
        // Here t runs from 0 at p to 1 at q, so the tolerance is a fraction of the segment's
        // length. On a segment of no length t is not a number, both comparisons fail and no
        // crossing is reported.
        const double t = (*point - p).dotProduct(d) / d.lengthSqrd();
        return t >= -1e-9 && t <= 1 + 1e-9;
    };
    if (!within(a0, a1) || !within(b0, b1)) return std::nullopt;
    return point;
}

// Drops a perpendicular onto the line through p and q. Nothing clamps the foot, so it may lie
// beyond either point.
AcGePoint3d FootOn(const AcGePoint3d& point, const AcGePoint3d& p, const AcGePoint3d& q) {
    const AcGeVector3d d = (q - p).normal();
    return p + d * (point - p).dotProduct(d);
}

struct Widths {
    double main, branch;
};

Widths WidthsOf(const TeeFrame& f, const TDbXDataMap& map) {
    // Without reduction both runs take the frame's width. A reducing tee reads each width from the
    // map, where a missing key counts as 0.
    if (map.Get(kReducing, 0) == 0) return {f.width, f.width};
    return {map.Get(kMainWidth, 0.0), map.Get(kBranchWidth, 0.0)};
}

void DrawHorizontalOblique(const TeeFrame& f, const Widths& w, QXGiExplodeDrawBase& stream) {
    const AcGePoint3d& M = f.mid;
    const AcGeVector3d &a = f.a, &b = f.b;
    const AcGeVector3d up = f.na;
    const double L1 = f.l1, H = f.height, W = w.main, Wb = w.branch;
    const AcGeVector3d t = a.crossProduct(b);
    // Turning a towards b by a right angle gives n, which points to the branch's side; the same
    // turn applied to b gives m, which leans back to the -a side. With a along x and b at 60
    // degrees, n is (0, 1) and m about (-0.87, 0.5). Parallel a and b would leave no axis to turn
    // about.
    const AcGeVector3d n = Rotated(a, kHalfPi, t), m = Rotated(b, kHalfPi, t);
    const AcGePoint3d S = M - a * (L1 / 2) + n * (W / 2), T = M + a * (L1 / 2) + n * (W / 2);
    const AcGePoint3d E = M + b * (f.l2 - f.width / 2), Es = E + m * (Wb / 2), Ee = E - m * (Wb / 2);
    // The branch's two side lines are cut with the main run's near edge to find the mouth, Js on
    // the side of S and Je on the side of T. Without both there is no opening to fit the rails to,
    // and nothing is drawn.
    const auto js = IntersectLines(Es, S, b, a), je = IntersectLines(Ee, S, b, a);
    if (!js || !je) return;
    const AcGePoint3d Js = *js, Je = *je;

    // The mouth's rung ends on the slanting sides of the branch, so its outer edge is found by
    // cutting those sides with a line kRung beyond the near edge.
    const auto ke = IntersectLines(Je + n * kRung, Je, a, Ee - Je);
    const auto ks = IntersectLines(Je + n * kRung, Js, a, Es - Js);
    if (ke && ks) DrawExtrudedQuad({Js, Je, *ks, *ke}, up * kBar, stream);
    for (int k = 0; k < 4; ++k) {
        // The four centres run evenly from -(L1 - W) / 2 to (L1 - W) / 2. With L1 = 800 and W =
        // 200 they are -300, -100, 100 and 300.
        const AcGePoint3d g = M + a * (-(L1 - W) / 2 + k * (L1 - W) / 3);
        DrawExtrudedQuad(
            {g - a * 25 + n * (W / 2), g - a * 25 - n * (W / 2), g + a * 25 + n * (W / 2), g + a * 25 - n * (W / 2)},
            up * kBar, stream);
    }
    // The branch's rung lies at the middle of its shorter side.
    if (Je.distanceTo(Ee) <= Es.distanceTo(Js)) {
        // Taking the foot on the opposite side makes the rung cross the branch squarely, although
        // the two sides start at different distances along it.
        const AcGePoint3d P = MidPoint(Je, Ee), Q = FootOn(P, Es, Js);
        DrawExtrudedQuad({P, Q, P + b * kRung, Q + b * kRung}, up * kBar, stream);
    } else {
        const AcGePoint3d P = MidPoint(Es, Js), Q = FootOn(P, Je, Ee);
        // Q leads here so that the quad starts on the Je side, as in the other case, and keeps the
        // same winding.
        DrawExtrudedQuad({Q, P, Q + b * kRung, P + b * kRung}, up * kBar, stream);
    }
    // A is where the outer faces of the near rail and the branch rail meet. Both prisms end on the
    // line from Js to A, which gives a mitre without gap or overlap; if there is no such point,
    // both rails are left out.
    const auto A = IntersectLines(Js + n * kRail, Js + m * kRail, S - Js, Es - Js);
    if (A) {
        DrawExtrudedQuad({Js, S, *A, S + n * kRail}, up * H, stream);
        DrawExtrudedQuad({Js, Es, *A, Es + m * kRail}, up * H, stream);
    }
    const auto C = IntersectLines(T + n * kRail, Je - m * kRail, Je - T, Ee - Je);
    if (C) {
        DrawExtrudedQuad({Je, T, *C, T + n * kRail}, up * H, stream);
        DrawExtrudedQuad({Je, Ee, *C, Ee - m * kRail}, up * H, stream);
    }
    const AcGePoint3d back0 = M - a * (L1 / 2) - n * (W / 2), back1 = M + a * (L1 / 2) - n * (W / 2);
    DrawExtrudedQuad({back0, back1, back0 + up * H, back1 + up * H}, -n * kRail, stream);
}

void DrawHorizontal(const TeeFrame& f, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const Widths w = WidthsOf(f, map);
    const AcGeVector3d &a = f.a, &b = f.b;
    if (!a.isParallelTo(b) && !a.isPerpendicularTo(b)) return DrawHorizontalOblique(f, w, stream);
    const AcGeVector3d up = f.na;
    const double L1 = f.l1, H = f.height, W = w.main, Wb = w.branch, e = f.l2 - f.width / 2;
    // Height at which the chamfers reach the branch. With L1 = 800 and all widths 200, c = 150 +
    // 200 - 100 = 250, so a chamfer runs from p3 (250, 100) to p4 (100, 250).
    const double c = (L1 - W) / 4 + W - f.width / 2;
    const auto P = [&](double x, double y) { return f.mid + a * x + b * y; };
    const AcGePoint3d p0 = P(-L1 / 2, -W / 2), p1 = P(L1 / 2, -W / 2), p2 = P(L1 / 2, W / 2),
                      p3 = P((L1 + W) / 4, W / 2), p4 = P(Wb / 2, c), p5 = P(Wb / 2, e), p6 = P(-Wb / 2, e),
                      p7 = P(-Wb / 2, c), p8 = P(-(L1 + W) / 4, W / 2), p9 = P(-L1 / 2, W / 2);
    // Across the mouth, where the chamfers are long enough to hold it.
    const auto k0 = CrossSegments(p8 + b * kRung, p3 + b * kRung, p8, p7);
    const auto k1 = CrossSegments(p8 + b * kRung, p3 + b * kRung, p3, p4);
    // A chamfer that rises less than kRung is not crossed within its length, and the rung is
    // dropped. In the example the crossings lie at height 150, at -200 and 200.
    if (k0 && k1) DrawExtrudedQuad({p8, p3, *k0, *k1}, up * kBar, stream);
    // Spaces four rungs from p8 so that the last ends at p3: (500 - 50) / 3 = 150 puts their
    // starts at -250, -100, 50 and 200. Truncation can leave the last one short of p3 by less than
    // 3.
    const double step = std::trunc(((L1 + W) / 2 - kRung) / 3);
    for (int k = 0; k < 4; ++k) {
        const AcGePoint3d at = p8 + a * (k * step);
        DrawExtrudedQuad({at, at - b * W, at + a * kRung, at + a * kRung - b * W}, up * kBar, stream);
    }
    DrawExtrudedQuad({p7, p4, p7 + b * kRung, p4 + b * kRung}, up * kBar, stream);
    // The rails outside the outline, mitred where they meet.
    const AcGeVector3d u0 = Direction(f.mid, FootOn(f.mid, p8, p7));
    // The foot of the middle on the chamfer gives its outward direction u0. The outer faces of
    // neighbouring rails are cut with the chamfer's outer face at a1 and a2, and the three prisms
    // share those edges, so they are drawn together or not at all.
    const auto a1 = IntersectLines(p9 + b * kRail, p8 + u0 * kRail, p8 - p9, p7 - p8);
    const auto a2 = IntersectLines(p7 - a * kRail, p8 + u0 * kRail, p6 - p7, p7 - p8);
    if (!u0.isZeroLength() && a1 && a2) {
        DrawExtrudedQuad({p9, p8, p9 + b * kRail, *a1}, up * H, stream);
        DrawExtrudedQuad({p8, p7, *a1, *a2}, up * H, stream);
        DrawExtrudedQuad({p7, p6, *a2, p6 - a * kRail}, up * H, stream);
    }
    const AcGeVector3d u1 = Direction(f.mid, FootOn(f.mid, p3, p4));
    const auto c1 = IntersectLines(p3 + b * kRail, p3 + u1 * kRail, p2 - p3, p4 - p3);
    const auto c2 = IntersectLines(p4 + a * kRail, p3 + u1 * kRail, p5 - p4, p4 - p3);
    if (!u1.isZeroLength() && c1 && c2) {
        DrawExtrudedQuad({p3, p2, *c1, p2 + b * kRail}, up * H, stream);
        DrawExtrudedQuad({p3, p4, *c1, *c2}, up * H, stream);
        DrawExtrudedQuad({p4, p5, *c2, p5 + a * kRail}, up * H, stream);
    }
    DrawExtrudedQuad({p0, p1, p0 + up * H, p1 + up * H}, -b * kRail, stream);
}

/// The pieces of the upright kinds' two ladders: u the main run's height, v its width, p the branch's width, the branch
/// from r0 to r1 along b and from d0 to d1 along the branch's opening.
class UprightLadder {
public:
    // The frame and the stream are kept by reference and must outlive this object.
    UprightLadder(const TeeFrame& f, const tee::UprightRow& row, QXGiExplodeDrawBase& stream)
        : f_(f),
          u_(tee::VectorOf(f, row.bodyRise)),
          v_(tee::VectorOf(f, row.mainAcross)),
          p_(tee::VectorOf(f, row.branchAcross)),
          r0_(row.rises ? 0 : f.height),
          r1_(tee::BranchEnd(f, row)),
          d0_(tee::BranchDepth(f, row)[0]),
          d1_(tee::BranchDepth(f, row)[1]),
          stream_(stream) {}

    void MainRail(double side) {
        const AcGePoint3d at = f_.mid + v_ * (side * f_.width / 2);
        const AcGePoint3d q0 = at - f_.a * (f_.l1 / 2), q1 = at + f_.a * (f_.l1 / 2);
        DrawExtrudedQuad({q0, q1, q0 + u_ * f_.height, q1 + u_ * f_.height}, v_ * (side * kRail), stream_);
    }
    void MainRung(double a1, double a2, bool top = false) {
        const AcGeVector3d lift = top ? u_ * f_.height : AcGeVector3d();
        const AcGeVector3d half = v_ * (f_.width / 2);
        const AcGePoint3d s = f_.mid + f_.a * a1 + lift, e = f_.mid + f_.a * a2 + lift;
        // A top bar is extruded downwards from the full height, so that it stays within the rails.
        DrawExtrudedQuad({s - half, e - half, s + half, e + half}, u_ * (top ? -kBar : kBar), stream_);
    }
    void MainRungAbout(double centre) { MainRung(centre - kRung / 2, centre + kRung / 2); }
    void BranchRail(double side) {
        const AcGePoint3d at = f_.mid + p_ * (side * f_.width / 2);
        const auto P = [&](double r, double d) { return at + f_.b * r + f_.nb * d; };
        DrawExtrudedQuad({P(r0_, d0_), P(r1_, d0_), P(r0_, d1_), P(r1_, d1_)}, p_ * (side * kRail), stream_);
    }
    void BranchRung(double from, double to, bool nearFace) {
        const double d = nearFace ? d0_ : d1_;
        const AcGeVector3d half = p_ * (f_.width / 2);
        const AcGePoint3d s = f_.mid + f_.b * from + f_.nb * d, e = f_.mid + f_.b * to + f_.nb * d;
        // The rung on the d0 face thickens along nb and the one on the d1 face against it.
        DrawExtrudedQuad({s - half, e - half, s + half, e + half}, f_.nb * (nearFace ? kBar : -kBar), stream_);
    }

private:
    const TeeFrame& f_;
    AcGeVector3d u_, v_, p_;
    double r0_, r1_, d0_, d1_;
    QXGiExplodeDrawBase& stream_;
};

}  // namespace

namespace tray::tee {

void DrawLadder(const TeeFrame& f, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    if (f.kind == TeeKind::kHorizontal) return DrawHorizontal(f, map, stream);
    const UprightRow* row = UprightRowOf(f.kind);
    if (!row) return;
    const double B = f.width, L1 = f.l1;
    // The branch's rungs lie by its middle section, towards the port of a branch that leaves the main run downwards
    // and towards the main run of one that rises.
    const double middle = BranchEnd(f, *row) + FlareOffset(f, *row);
    // The rung ends at the middle section on a rising branch and starts there otherwise. For a
    // section at 300 that is 250 to 300, or 300 to 350.
    const double r1 = row->rises ? middle - kRung : middle, r2 = r1 + kRung;
    UprightLadder l(f, *row, stream);
    const auto beside = [&](double x, bool top) { l.MainRung(-x - kRung, -x, top), l.MainRung(x, x + kRung, top); };
    // The row's order is the order of drawing; some steps differ from others only in which piece
    // comes first. In the first pair of rungs, L1 = 800 and f.height = 100 give x = 225 and bars
    // from 225 to 275 on both sides.
    for (const LadderStep step : row->ladder) {
        switch (step) {
            case LadderStep::kMainRails: l.MainRail(1), l.MainRail(-1); break;
            case LadderStep::kMainRailsMinusFirst: l.MainRail(-1), l.MainRail(1); break;
            case LadderStep::kBranchRails: l.BranchRail(-1), l.BranchRail(1); break;
            case LadderStep::kBranchRungsFarFirst: l.BranchRung(r1, r2, false), l.BranchRung(r1, r2, true); break;
            case LadderStep::kBranchRungsNearFirst: l.BranchRung(r1, r2, true), l.BranchRung(r1, r2, false); break;
            case LadderStep::kBranchRungNear: l.BranchRung(r1, r2, true); break;
            case LadderStep::kRungsBesideOpening: beside((L1 + f.height) / 4, false); break;
            case LadderStep::kRungsBesideBranch: beside(B / 2, false); break;
            case LadderStep::kRungsWithinOpening:
                l.MainRung(-(L1 + B) / 4, -(L1 + B) / 4 + kRung), l.MainRung((L1 + B) / 4 - kRung, (L1 + B) / 4);
                break;
            // The main run's length L1 is the distance between its ends, MajBr being a unit vector.
            case LadderStep::kRungsAtQuarters:
                l.MainRungAbout(-L1 / 4), l.MainRungAbout(0), l.MainRungAbout(L1 / 4);
                break;
            case LadderStep::kRungAtMiddle: l.MainRungAbout(0); break;
            case LadderStep::kTopBarsBesideBranch: beside(B / 2, true); break;
        }
    }
}

}  // namespace tray::tee
