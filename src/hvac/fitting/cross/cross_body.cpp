#include "hvac/fitting/cross/cross_body.h"

#include <optional>

#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "hvac/common/contour.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/tubes.h"
#include "hvac/fitting/cross/cross_plan.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace cross_keys;

namespace {

constexpr CrossPort kRound[] = {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2};

/// A tube about `axis` from a ring of `radius` at `from` to one of `farRadius` at `to`.
void DrawTube(const AcGePoint3d& from, double radius, const AcGePoint3d& to, double farRadius, const AcGeVector3d& axis,
              const AcGeVector3d& normal, QXGiExplodeDrawBase& stream) {
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    ::DrawTube({Ring(from, radius, axis, normal, step, count), Ring(to, farRadius, axis, normal, step, count)}, stream);
}

/// A tube from the port, of its diameter, to `to`, where it has the diameter `farWidth`.
void DrawTube(const JunctionPort& port, const AcGePoint3d& to, double farWidth, const AcGeVector3d& axis,
              const AcGeVector3d& normal, QXGiExplodeDrawBase& stream) {
    DrawTube(port.at, port.width / 2, to, farWidth / 2, axis, normal, stream);
}

/// The main run in three pieces, each branch's collar, and each branch cut to meet the main run along its mitre.
void DrawMitredRoundBody(const CrossShape& cross, QXGiExplodeDrawBase& stream) {
    const auto corners = MitredCornersOf(cross);
    if (!corners) return;
    const AcGeVector3d& n = cross.Normal();
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d startIn = s.Inward(s.at, collar), endIn = e.Inward(e.at, collar);
    DrawTube(startIn, s.width / 2, endIn, e.width / 2, (startIn - endIn).normal(), n, stream);
    DrawTube(s.at, s.width / 2, startIn, s.width / 2, cross.storedOut[kCrossStart], n, stream);
    DrawTube(e.at, e.width / 2, endIn, e.width / 2, cross.storedOut[kCrossEnd], n, stream);
    // A branch narrows from its collar to a ring through the start's collar corner and across from it.
    const auto mitre = [&](const JunctionPort& b, const AcGePoint3d& startWall, const AcGePoint3d& branchNear,
                           const AcGePoint3d& branchFar, const AcGePoint3d& mitreCorner, const AcGeVector3d& axis) {
        const AcGePoint3d inner = b.Inward(b.at, collar);
        const AcGePoint3d across = branchFar + (mitreCorner - branchFar).normal() * startWall.distanceTo(branchNear);
        const AcGePoint3d middle = MidPoint(across, startWall);
        DrawTube(inner, b.width / 2, middle, startWall.distanceTo(middle), axis, n, stream);
        DrawTube(b.at, b.width / 2, inner, b.width / 2, axis, n, stream);
    };
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& point) { return p.Inward(point, collar); };
    mitre(b2, in(s, s.CornerA()), in(b2, b2.CornerB()), in(b2, b2.CornerA()), corners->mitre2,
          cross.storedOut[kCrossBranch2]);
    mitre(b1, in(s, s.CornerB()), in(b1, b1.CornerA()), in(b1, b1.CornerB()), corners->mitre1,
          cross.storedOut[kCrossBranch1]);
}

/// The main run straight through, and each branch up to where its axis meets the start's.
void DrawRoundBody(const CrossShape& cross, QXGiExplodeDrawBase& stream) {
    const auto corners = RoundCornersOf(cross);
    if (!corners) return;
    const AcGeVector3d& n = cross.Normal();
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    DrawTube(cross.Port(kCrossStart), cross.At(kCrossEnd), cross.Port(kCrossEnd).width, cross.storedOut[kCrossStart], n,
             stream);
    DrawTube(b1, corners->startBranch1, b1.width, cross.storedOut[kCrossBranch1], n, stream);
    DrawTube(b2, corners->startBranch2, b2.width, cross.storedOut[kCrossBranch2], n, stream);
}

/// A tube of rectangular sections, one for each station: the pair of points across it and its height.
struct Station {
    AcGePoint3d a, b;
    double height;
};
void DrawStations(std::span<const Station> stations, const AcGeVector3d& up, QXGiExplodeDrawBase& stream) {
    std::vector<AcGePoint3d> rows;
    for (const Station& s : stations) {
        const AcGeVector3d half = up * (s.height / 2);
        rows.insert(rows.end(), {s.a + half, s.b + half, s.b - half, s.a - half, s.a + half});
    }
    stream.DrawMesh(static_cast<int>(stations.size()), 5, rows);
}
void DrawStations(std::initializer_list<Station> stations, const AcGeVector3d& up, QXGiExplodeDrawBase& stream) {
    DrawStations(std::span(stations.begin(), stations.size()), up, stream);
}

/// The rectangular normal style: the main run a tube through the corners beside the branches, and each branch a
/// tube from its port to those corners.
void DrawNormalBody(const CrossShape& cross, QXGiExplodeDrawBase& stream) {
    const auto c = NormalCornersOf(cross);
    if (!c) return;
    const AcGeVector3d& n = cross.Normal();
    const double h = cross.mainHeight;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    DrawStations({{s.CornerB(), s.CornerA(), h},
                  {c->branch1.before, c->branch2.after, h},
                  {c->branch1.after, c->branch2.before, h},
                  {e.CornerA(), e.CornerB(), h}},
                 n, stream);
    DrawStations({{b1.CornerA(), b1.CornerB(), h}, {c->branch1.before, c->branch1.after, h}}, n, stream);
    DrawStations({{b2.CornerA(), b2.CornerB(), h}, {c->branch2.before, c->branch2.after, h}}, n, stream);
}

using Chain = std::vector<AcGePoint3d>;

Chain Joined(std::initializer_list<Chain> pieces) {
    Chain chain;
    for (const Chain& piece : pieces) chain.insert(chain.end(), piece.begin(), piece.end());
    return chain;
}

/// A slab over the polygon that the chains make one after the other, raised and lowered by `half`: its two caps,
/// then a wall along each chain. Between two chains it stays open.
void DrawSlab(std::span<const Chain> chains, const AcGeVector3d& half, QXGiExplodeDrawBase& stream) {
    const auto raised = [&](const Chain& points, double sign) {
        Chain out;
        for (const AcGePoint3d& point : points) out.push_back(point + half * sign);
        return out;
    };
    Chain outline;
    for (const Chain& chain : chains) outline.insert(outline.end(), chain.begin(), chain.end());
    DrawCap(stream, raised(outline, 1));
    DrawCap(stream, raised(outline, -1));
    for (const Chain& chain : chains) {
        stream.DrawMesh(2, static_cast<int>(chain.size()), Joined({raised(chain, 1), raised(chain, -1)}));
    }
}

/// The points of the arc through `from`, `middle` and `to` after each whole angle step from `from`, as far as the arc
/// reaches: `to` itself only where the sweep is a whole number of steps. None for an arc shrunk to a point.
std::vector<AcGePoint3d> ArcRun(const RoundedArc& arc, double step) {
    const AcGeCircArc3d circle(arc.from, arc.middle, arc.to);
    if (!circle.isValid()) return {};
    const AcGePoint3d centre = circle.center();
    double sweep = (centre - arc.from).angleTo(centre - arc.to, circle.normal());
    if (sweep > kPi) sweep = kTwoPi - sweep;
    const int count = StepCount(sweep, step);
    std::vector<AcGePoint3d> run;
    for (int k = 1; k <= count; ++k) run.push_back(Rotated(arc.from, step * k, circle.normal(), centre));
    return run;
}

/// The rectangular rounded style, and the mitred one with its fillets straight: one slab of the main run's height
/// over the outline, with a wall along each of the four runs between the port openings.
void DrawRoundedSlab(const CrossShape& cross, QXGiExplodeDrawBase& stream) {
    const auto c = RoundedCornersOf(cross);
    if (!c) return;
    const double step = GetMinDiffAng();
    const double collar = CollarDepth(cross);
    const bool straight = cross.Is(CrossStyle::kMitred);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const RoundedBranch &one = c->branch1, &two = c->branch2;
    const auto fillet = [&](const RoundedArc& arc) { return straight ? Chain{} : ArcRun(arc, step); };
    const Chain chains[] = {
        Joined({{s.CornerB(), one.fillet.from}, fillet(one.fillet), {one.fillet.to, b1.CornerA()}}),
        Joined({{b1.CornerB(), one.outer.from},
                ArcRun(one.outer, step),
                {one.outer.to, e.Inward(e.CornerA(), collar), e.CornerA()}}),
        Joined({{e.CornerB(), e.Inward(e.CornerB(), collar), two.outer.to},
                ArcRun({two.outer.to, two.outer.middle, two.outer.from}, step),
                {two.outer.from, b2.CornerA()}}),
        Joined({{b2.CornerB(), two.fillet.to},
                fillet({two.fillet.to, two.fillet.middle, two.fillet.from}),
                {two.fillet.from, s.CornerA()}}),
    };
    DrawSlab(chains, cross.Normal() * (cross.mainHeight / 2), stream);
}

/// The right-angle and crossing styles, of either section: the main run a tube through the start's collar, the
/// branches' inner corners and the end's collar, and each branch a tube from its port to its inner corners.
void DrawCrossingBody(const CrossShape& cross, QXGiExplodeDrawBase& stream) {
    const auto corners = cross::RightAngleCorners(cross);
    if (!corners) return;
    const AcGeVector3d& n = cross.Normal();
    const double h = cross.mainHeight;
    const double collar = CollarDepth(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    const auto& [branch1End, branch2End] = *corners;
    std::vector<Station> main = {{s.CornerB(), s.CornerA(), h},
                                 {in(s, s.CornerB()), in(s, s.CornerA()), h},
                                 {in(b1, b1.CornerA()), in(b2, b2.CornerB()), h},
                                 {branch1End, branch2End, h},
                                 {e.CornerA(), e.CornerB(), h}};
    // The crossing's main run reaches the end's collar before its mouth.
    if (cross.Is(CrossStyle::kCrossing)) main.insert(main.end() - 1, {in(e, e.CornerA()), in(e, e.CornerB()), h});
    DrawStations(main, n, stream);
    DrawStations({{b2.CornerA(), b2.CornerB(), h}, {branch2End, in(b2, b2.CornerB()), h}}, n, stream);
    DrawStations({{b1.CornerB(), b1.CornerA(), h}, {branch1End, in(b1, b1.CornerA()), h}}, n, stream);
}

/// The heights of a cross whose branches stand at their own levels: the main run's, 200 where the map has none; the
/// end's, the main run's where it has none; and each branch's, `branchDefault` where it has none.
struct Heights {
    double main, end, branch1, branch2;
};
Heights LevelHeights(const TDbXDataMap& map, double branchDefault) {
    const double main = map.Get(keys::kHeight, 200.0);
    return {main, map.Get(kEndHeight, main), map.Get(kBranch1Height, branchDefault),
            map.Get(kBranch2Height, branchDefault)};
}

/// A rectangular socket: the main run a tube straight through, its end half at the end's height, and each branch a
/// tube from its port to the main run's wall, at its own height and level.
void DrawSocketBody(const CrossShape& cross, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto c = NormalCornersOf(cross);
    if (!c) return;
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto [main, end, one, two] = LevelHeights(map, 0.0);
    // A point 50 in from its port, and a point laid into a port's plane.
    const auto in = [](const AcGePoint3d& p, const AcGeVector3d& out) { return p - out * 50.0; };
    const auto onto = [&](const AcGePoint3d& p, const JunctionPort& port) { return ProjectedOnPlane(p, port.at, n); };
    const AcGeVector3d &v0 = cross.storedOut[kCrossStart], &v3 = cross.storedOut[kCrossBranch1];
    const AcGeVector3d& v4 = cross.storedOut[kCrossBranch2];
    DrawStations({{s.CornerB(), s.CornerA(), main},
                  {in(s.CornerB(), v0), in(s.CornerA(), v0), main},
                  {onto(c->branch1.after, e), onto(c->branch2.before, e), end},
                  {onto(e.CornerA(), e), onto(e.CornerB(), e), end}},
                 n, stream);
    DrawStations({{b1.CornerB(), b1.CornerA(), one},
                  {in(b1.CornerB(), v3), in(b1.CornerA(), v3), one},
                  {c->branch1.after, onto(in(s.CornerB(), v0), b1), one}},
                 n, stream);
    DrawStations({{b2.CornerB(), b2.CornerA(), two},
                  {in(b2.CornerB(), v4), in(b2.CornerA(), v4), two},
                  {onto(in(s.CornerA(), v0), b2), onto(c->branch2.before, b2), two}},
                 n, stream);
}

/// The inserted rounded style: the main run a tube straight through, and each branch a shoe at its own height and
/// level that stands open toward it.
void DrawInsertedRoundedBody(const CrossShape& cross, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto c = RoundedCornersOf(cross);
    if (!c) return;
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto [main, end, one, two] = LevelHeights(map, 200.0);
    const auto onto = [&](const AcGePoint3d& p, const JunctionPort& port) { return ProjectedOnPlane(p, port.at, n); };
    const RoundedBranch &r1 = c->branch1, &r2 = c->branch2;
    const double step = GetMinDiffAng();
    // Each shoe stands at its branch's level, where the outline has set its points back, open toward the main run.
    const Chain shoe1[] = {Joined({{r1.fillet.from}, ArcRun(r1.fillet, step), {r1.fillet.to, b1.CornerA()}}),
                           Joined({{b1.CornerB(), r1.outer.from}, ArcRun(r1.outer, step), {r1.outer.to}})};
    const Chain shoe2[] = {Joined({{r2.outer.to},
                                   ArcRun({r2.outer.to, r2.outer.middle, r2.outer.from}, step),
                                   {r2.outer.from, b2.CornerA()}}),
                           Joined({{b2.CornerB(), r2.fillet.to},
                                   ArcRun({r2.fillet.to, r2.fillet.middle, r2.fillet.from}, step),
                                   {r2.fillet.from}})};
    DrawSlab(shoe1, n * (one / 2), stream);
    DrawSlab(shoe2, n * (two / 2), stream);
    DrawStations({{s.CornerB(), s.CornerA(), main},
                  {onto(r1.startWall, s), onto(r2.startWall, s), main},
                  {onto(r1.outer.to, e), onto(r2.outer.to, e), end},
                  {onto(e.CornerA(), e), onto(e.CornerB(), e), end}},
                 n, stream);
}

void DrawGenericBody(const PortPrism& prism, QXGiExplodeDrawBase& stream) {
    const auto& t = prism.top;
    const auto& b = prism.bottom;
    if (t.size() < 8 || b.size() < 8) return;
    const Quad faces[] = {
        {t[0], t[1], t[4], t[5]}, {b[0], b[1], b[4], b[5]},  // the main run's top and bottom
        {t[1], b[1], b[2], t[2]}, {t[3], b[3], b[4], t[4]},  // the walls beside branch 1
        {t[1], t[2], t[3], t[4]}, {b[1], b[2], b[3], b[4]},  // under branch 1
        {t[5], b[5], b[6], t[6]}, {t[7], b[7], b[0], t[0]},  // the walls beside branch 2
        {t[5], t[6], t[7], t[0]}, {b[5], b[6], b[7], b[0]},  // under branch 2
    };
    for (const Quad& face : faces) DrawQuad(stream, face);
}

}  // namespace

namespace cross {

PortPrism SectionPrismPoints(const CrossShape& cross, const TDbXDataMap& map) {
    const double start = map.Get(keys::kHeight, 0.0);
    const double heights[] = {start, map.Get(kEndHeight, start), map.Get(kBranch1Height, 0.0),
                              map.Get(kBranch2Height, 0.0)};
    PortPrism prism;
    for (const CrossPort index : kRound) {
        JunctionPort port = cross.Port(index);
        port.width = cross.storedWidth[index];
        prism.Add(port, cross.Normal(), cross.IsRectangular() ? heights[index] : port.width);
    }
    return prism;
}

std::vector<QXGePoly2D> SectionPrismPolygons(const CrossShape& cross, const TDbXDataMap& map) {
    const PortPrism prism = SectionPrismPoints(cross, map);
    // The inner corner between two ports: where the wall of one, followed inward, meets the other's.
    const auto meet = [&](const AcGePoint3d& from, CrossPort along, const AcGePoint3d& to,
                          CrossPort other) -> std::optional<AcGePoint3d> {
        return MeetAlong(from, -cross.Out(along), to, -cross.Out(other), cross.Normal());
    };
    std::vector<std::vector<AcGePoint3d>> rims;
    for (const auto* rim : {&prism.top, &prism.bottom}) {
        const auto& c = *rim;
        const auto b1 = meet(c[1], kCrossStart, c[2], kCrossBranch1);
        const auto e1 = meet(c[4], kCrossEnd, c[3], kCrossBranch1);
        const auto e2 = meet(c[5], kCrossEnd, c[6], kCrossBranch2);
        const auto s2 = meet(c[0], kCrossStart, c[7], kCrossBranch2);
        if (!b1 || !e1 || !e2 || !s2) return {};
        rims.push_back({c[0], c[1], *b1, c[2], c[3], *e1, c[4], c[5], *e2, c[6], c[7], *s2});
    }
    const auto& t = rims[0];
    const auto& b = rims[1];
    const std::vector<AcGePoint3d> outlines[] = {
        t,
        b,
        {t[1], t[2], t[3], b[3], b[2], b[1]},
        {t[6], t[5], t[4], b[4], b[5], b[6]},
        {t[0], t[11], t[10], b[10], b[11], b[0]},
        {t[7], t[8], t[9], b[9], b[8], b[7]},
    };
    std::vector<QXGePoly2D> polygons;
    for (const auto& outline : outlines) {
        QXGePoly2D& polygon = polygons.emplace_back();
        for (const AcGePoint3d& node : outline) polygon.AppendNode(node);
        polygon.SetClosed();
    }
    return polygons;
}

void DrawBody(const CrossShape& cross, const TDbXDataMap& map, bool axesMeet, QXGiExplodeDrawBase& stream) {
    if (cross.IsRectangular() && !axesMeet) return DrawGenericBody(SectionPrismPoints(cross, map), stream);
    switch (cross.Style()) {
        case CrossStyle::kNormal:
            if (cross.IsRectangular()) return DrawNormalBody(cross, stream);
            if (cross.IsRound()) return DrawRoundBody(cross, stream);
            return;
        case CrossStyle::kSocket:
        case CrossStyle::kSocketInserted:
            if (cross.IsRectangular()) return DrawSocketBody(cross, map, stream);
            if (cross.IsRound()) return DrawRoundBody(cross, stream);
            return;
        case CrossStyle::kMitred:
            if (cross.IsRound()) return DrawMitredRoundBody(cross, stream);
            if (cross.IsRectangular()) return DrawRoundedSlab(cross, stream);
            return;
        case CrossStyle::kRounded: return DrawRoundedSlab(cross, stream);
        case CrossStyle::kRoundedInserted: return DrawInsertedRoundedBody(cross, map, stream);
        case CrossStyle::kRightAngle:
        case CrossStyle::kCrossing: return DrawCrossingBody(cross, stream);
    }
}

}  // namespace cross
