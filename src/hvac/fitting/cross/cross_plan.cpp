#include "hvac/fitting/cross/cross_plan.h"
#include "hvac/fitting/cross/cross_upright.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "cad/geometry/angles.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/orientation.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

constexpr EdgeKind W = EdgeKind::kWall;

constexpr EdgeKind O = EdgeKind::kOpening;

/// The rectangular normal style: each port's opening, and its walls straight to the corners beside the branches.
Contour RectangularContour(const CrossShape& cross) {
    const auto corners = NormalCornersOf(cross);
    if (!corners) return {};
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    return {
        {Edge(s.CornerA(), O, s.height), Edge(s.CornerB(), W, s.height), Edge(corners->branch1.before, W, s.height),
         Edge(b1.CornerA(), O, b1.height), Edge(b1.CornerB(), W, b1.height), Edge(corners->branch1.after, W, e.height),
         Edge(e.CornerA(), O, e.height), Edge(e.CornerB(), W, e.height), Edge(corners->branch2.before, W, e.height),
         Edge(b2.CornerA(), O, b2.height), Edge(b2.CornerB(), W, b2.height), Edge(corners->branch2.after, W, s.height)},
        {}};
}

/// The round normal style: collars at the ports, the main run's walls, and an arc where each branch meets it.
Contour RoundContour(const CrossShape& cross) {
    const auto corners = RoundCornersOf(cross);
    if (!corners) return {};
    const double collar = CollarDepth(cross);
    Contour contour;
    // A port's opening, its collar to the far side, and the wall that follows it.
    const auto port = [&](CrossPort index, const AcGePoint3d& wallEnd) {
        const JunctionPort& p = cross.Port(index);
        contour.edges.push_back(Edge(p.CornerA(), O, p.width));
        contour.edges.push_back(Edge(p.CornerB(), W, p.width));
        contour.edges.push_back(Edge(p.Inward(p.CornerB(), collar), W, p.width));
        contour.edges.push_back(Edge(wallEnd, W, p.width));
    };
    const auto collarIn = [&](CrossPort index) {
        const JunctionPort& p = cross.Port(index);
        contour.edges.push_back(Edge(p.Inward(p.CornerA(), collar), W, p.width));
    };
    port(kCrossStart, corners->branch1.before);
    collarIn(kCrossBranch1);
    port(kCrossBranch1, corners->branch1.after);
    collarIn(kCrossEnd);
    port(kCrossEnd, corners->branch2.before);
    collarIn(kCrossBranch2);
    port(kCrossBranch2, corners->branch2.after);
    collarIn(kCrossStart);
    contour.seams = {{corners->branch1.before, corners->branch1.bulge, corners->branch1.after},
                     {corners->branch2.after, corners->branch2.bulge, corners->branch2.before}};
    return contour;
}

/// The rounded styles: the ports' collars, a fillet into each branch and a wide arc out of it. The inserted style's
/// main run passes through its ports, its walls drawn across the branches.
Contour RoundedContour(const CrossShape& cross) {
    const auto corners = RoundedCornersOf(cross);
    if (!corners) return {};
    const bool inserted = cross.Is(CrossStyle::kRoundedInserted);
    const EdgeKind mainEnds = inserted ? EdgeKind::kPassage : O;
    const double collar = CollarDepth(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const RoundedBranch& one = corners->branch1;
    const RoundedBranch& two = corners->branch2;
    const double h = cross.mainHeight;
    // An arc that has shrunk to its corner is a point on the outline.
    const auto arc = [&](const AcGePoint3d& from, const AcGePoint3d& middle, const AcGePoint3d& to) {
        const bool point = from.isEqualTo(to) || from.isEqualTo(middle);
        return ContourEdge{from, point ? std::nullopt : std::optional(middle), W, h};
    };
    // A rectangular mitred cross is the rounded one with its fillets straight.
    const bool straight = cross.Is(CrossStyle::kMitred);
    const auto fillet = [&](const AcGePoint3d& from, const AcGePoint3d& middle, const AcGePoint3d& to) {
        return straight ? Edge(from, W, h) : arc(from, middle, to);
    };
    const RoundedArc& f1 = one.fillet;
    const RoundedArc& o1 = one.outer;
    const RoundedArc& f2 = two.fillet;
    const RoundedArc& o2 = two.outer;
    Contour contour{
        {Edge(s.CornerA(), mainEnds, h), Edge(s.CornerB(), W, h), fillet(f1.from, f1.middle, f1.to), Edge(f1.to, W, h),
         Edge(b1.CornerA(), O, h), Edge(b1.CornerB(), W, h), arc(o1.from, o1.middle, o1.to), Edge(o1.to, W, h),
         Edge(e.Inward(e.CornerA(), collar), W, h), Edge(e.CornerA(), mainEnds, h), Edge(e.CornerB(), W, h),
         Edge(e.Inward(e.CornerB(), collar), W, h), arc(o2.to, o2.middle, o2.from), Edge(o2.from, W, h),
         Edge(b2.CornerA(), O, h), Edge(b2.CornerB(), W, h), fillet(f2.to, f2.middle, f2.from), Edge(f2.from, W, h)},
        {}};
    // An outer arc that has shrunk to its corner stays in its place as an edge of no length, so that the outline
    // and the polyline keep their elements and vertices in one order whatever the sizes.
    if (inserted)
        contour.seams = {{one.startWall, std::nullopt, one.outer.to}, {two.startWall, std::nullopt, two.outer.to}};
    return contour;
}

/// The rectangular socket styles: the main run passes straight through, and each branch's side that faces the start
/// turns at its collar and runs slanting to the start's collar. The inserted style leaves the main ports open.
Contour SocketContour(const CrossShape& cross) {
    const auto corners = NormalCornersOf(cross);
    if (!corners) return {};
    const EdgeKind mainEnds = cross.Is(CrossStyle::kSocketInserted) ? EdgeKind::kPassage : O;
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const double h = cross.mainHeight;
    const AcGePoint3d startB = s.Inward(s.CornerB(), collar), startA = s.Inward(s.CornerA(), collar);
    const AcGePoint3d& endSide1 = corners->branch1.after;
    const AcGePoint3d& endSide2 = corners->branch2.before;
    Contour contour{
        {Edge(s.CornerA(), mainEnds, h), Edge(s.CornerB(), W, h), Edge(startB, W, h),
         Edge(b1.Inward(b1.CornerA(), collar), W, b1.height), Edge(b1.CornerA(), O, b1.height),
         Edge(b1.CornerB(), W, b1.height), Edge(endSide1, W, h), Edge(e.CornerA(), mainEnds, h),
         Edge(e.CornerB(), W, h), Edge(endSide2, W, h), Edge(b2.CornerA(), O, b2.height),
         Edge(b2.CornerB(), W, b2.height), Edge(b2.Inward(b2.CornerB(), collar), W, b2.height), Edge(startA, W, h)},
        {}};
    contour.seams = {{startB, std::nullopt, endSide1}, {endSide2, std::nullopt, startA}};
    return contour;
}

/// The round socket style: a collar into the main run at each of its ports, and each branch meeting it in an arc.
Contour RoundSocketContour(const CrossShape& cross) {
    const auto corners = cross::RoundSocketCornersOf(cross);
    if (!corners) return {};
    const auto& [s1, s2, e1, e2, a1, c1, a2, c2] = *corners;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto bulge = [](const JunctionPort& b, const AcGePoint3d& a, const AcGePoint3d& c, const AcGePoint3d& nearA,
                          const AcGePoint3d& nearC) {
        return b.at - b.direction * ((nearA.distanceTo(a) + nearC.distanceTo(c)) / 2 + 0.3 * b.width);
    };
    Contour contour{{Edge(s.CornerA(), O, 0), Edge(s.CornerB(), W, 0), Edge(s1, W, 0), Edge(a1, W, 0),
                     Edge(b1.CornerA(), O, 0), Edge(b1.CornerB(), W, 0), Edge(c1, W, 0), Edge(e1, W, 0),
                     Edge(e.CornerA(), O, 0), Edge(e.CornerB(), W, 0), Edge(e2, W, 0), Edge(c2, W, 0),
                     Edge(b2.CornerA(), O, 0), Edge(b2.CornerB(), W, 0), Edge(a2, W, 0), Edge(s2, W, 0)},
                    {}};
    contour.seams = {{a1, bulge(b1, a1, c1, b1.CornerA(), b1.CornerB()), c1},
                     {a2, bulge(b2, a2, c2, b2.CornerB(), b2.CornerA()), c2}};
    return contour;
}

/// The right-angle and crossing styles: a collar at each port, and straight joints between neighbouring collars. The
/// right-angle style runs the end-side walls of its branches on to the end's walls, meeting them square.
Contour RightAngleContour(const CrossShape& cross) {
    const double collar = CollarDepth(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    const auto corners = cross::RightAngleCorners(cross);
    if (!corners) return {};
    const auto& [branch1End, branch2End] = *corners;
    const double h = cross.mainHeight;
    return {{Edge(s.CornerA(), O, h), Edge(s.CornerB(), W, h), Edge(in(s, s.CornerB()), W, h),
             Edge(in(b1, b1.CornerA()), W, h), Edge(b1.CornerA(), O, h), Edge(b1.CornerB(), W, h),
             Edge(branch1End, W, h), Edge(in(e, e.CornerA()), W, h), Edge(e.CornerA(), O, h), Edge(e.CornerB(), W, h),
             Edge(in(e, e.CornerB()), W, h), Edge(branch2End, W, h), Edge(b2.CornerA(), O, h), Edge(b2.CornerB(), W, h),
             Edge(in(b2, b2.CornerB()), W, h), Edge(in(s, s.CornerA()), W, h)},
            {}};
}

/// The round mitred style: a collar at each port, the start's side of each branch straight across, and a mitre from
/// the start collar's middle to where each branch's end side meets the end's collar.
Contour MitredContour(const CrossShape& cross) {
    const auto corners = MitredCornersOf(cross);
    if (!corners) return {};
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& point) { return p.Inward(point, collar); };
    Contour contour{{Edge(s.CornerA(), O, 0), Edge(s.CornerB(), W, 0), Edge(in(s, s.CornerB()), W, 0),
                     Edge(in(b1, b1.CornerA()), W, 0), Edge(b1.CornerA(), O, 0), Edge(b1.CornerB(), W, 0),
                     Edge(in(b1, b1.CornerB()), W, 0), Edge(corners->mitre1, W, 0), Edge(in(e, e.CornerA()), W, 0),
                     Edge(e.CornerA(), O, 0), Edge(e.CornerB(), W, 0), Edge(in(e, e.CornerB()), W, 0),
                     Edge(corners->mitre2, W, 0), Edge(in(b2, b2.CornerA()), W, 0), Edge(b2.CornerA(), O, 0),
                     Edge(b2.CornerB(), W, 0), Edge(in(b2, b2.CornerB()), W, 0), Edge(in(s, s.CornerA()), W, 0)},
                    {}};
    const AcGePoint3d startIn = in(s, s.at);
    contour.seams = {{s.at, std::nullopt, startIn},
                     {startIn, std::nullopt, corners->mitre1},
                     {startIn, std::nullopt, corners->mitre2}};
    return contour;
}

/// The cross's outline in its own plane, from the start's opening round.
Contour OwnContour(const CrossShape& cross) {
    switch (cross.Style()) {
        case CrossStyle::kNormal:
            if (cross.IsRectangular()) return RectangularContour(cross);
            if (cross.IsRound()) return RoundContour(cross);
            return {};
        case CrossStyle::kMitred:
            if (cross.IsRound()) return MitredContour(cross);
            return cross.IsRectangular() ? RoundedContour(cross) : Contour{};
        case CrossStyle::kRounded:
        case CrossStyle::kRoundedInserted: return RoundedContour(cross);
        case CrossStyle::kRightAngle:
        case CrossStyle::kCrossing: return RightAngleContour(cross);
        case CrossStyle::kSocket:
        case CrossStyle::kSocketInserted:
            if (cross.IsRectangular()) return SocketContour(cross);
            // The round socket passes through its main ports whether inserted or not.
            if (cross.IsRound()) return RoundSocketContour(cross);
            return {};
        default: return {};
    }
}

/// The outline from the start's corner on branch 1's side, where its walls begin; the round socket's from the other
/// corner, where its polyline begins.
Contour StyleContour(const CrossShape& cross) {
    Contour contour = OwnContour(cross);
    const bool roundSocket = cross.IsRound() && cross.IsSocket();
    if (!roundSocket && contour.edges.size() > 1) {
        std::rotate(contour.edges.begin(), contour.edges.begin() + 1, contour.edges.end());
    }
    return contour;
}

/// Where the centre lines meet: where the start axis meets the branch axis nearer the start port; the second branch
/// on a tie.
AcGePoint3d Centre(const CrossShape& cross) {
    const AcGePoint3d& s = cross.At(kCrossStart);
    std::optional<AcGePoint3d> first, second;
    const bool rounded = cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                         (cross.Is(CrossStyle::kMitred) && cross.IsRectangular());
    if (rounded) {
        if (const auto c = RoundedCornersOf(cross)) first = c->startBranch1, second = c->startBranch2;
    } else if (cross.IsRound()) {
        if (const auto c = RoundCornersOf(cross)) first = c->startBranch1, second = c->startBranch2;
    } else if (const auto c = NormalCornersOf(cross)) {
        first = c->startBranch1, second = c->startBranch2;
    }
    if (!first) return MidPoint(s, cross.At(kCrossEnd));
    // The right-angle styles take branch 2's only where it is strictly nearer; the others take branch 1's only so.
    if (cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing)) {
        return second->distanceTo(s) < first->distanceTo(s) ? *second : *first;
    }
    return first->distanceTo(s) < second->distanceTo(s) ? *first : *second;
}

}  // namespace

CrossView ClassifyView(const CrossShape& cross, const TDbXDataMap& map) {
    if (cross.Normal().isZeroLength()) return CrossView::kNone;
    if (IsPlaneHorizontal(map)) return CrossView::kPlan;
    if (cross.Normal().isPerpendicularTo(GetUcsZAxis())) return CrossView::kUpright;
    return CrossView::kNone;
}

namespace cross {

double RoundSocketCollar(const CrossShape& cross) {
    constexpr double kRoundSocketCollar = 25.0;
    return cross.seamStored ? cross.seam : kRoundSocketCollar;
}

std::optional<RoundSocketCorners> RoundSocketCornersOf(const CrossShape& cross) {
    const double collar = RoundSocketCollar(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGeVector3d& n = cross.Normal();
    // The main ports' collars, each moved along the other port's direction.
    const AcGePoint3d s1 = s.CornerB() + e.direction * collar, s2 = s.CornerA() + e.direction * collar;
    const AcGePoint3d e1 = e.CornerA() + s.direction * collar, e2 = e.CornerB() + s.direction * collar;
    const AcGeVector3d wall1 = (s1 - e1).normal(), wall2 = (s2 - e2).normal();
    const auto a1 = MeetAlong(s1, wall1, b1.CornerA(), b1.direction, n);
    const auto c1 = MeetAlong(e1, wall1, b1.CornerB(), b1.direction, n);
    const auto a2 = MeetAlong(s2, wall2, b2.CornerB(), b2.direction, n);
    const auto c2 = MeetAlong(e2, wall2, b2.CornerA(), b2.direction, n);
    if (!a1 || !c1 || !a2 || !c2) return std::nullopt;
    return RoundSocketCorners{s1, s2, e1, e2, *a1, *c1, *a2, *c2};
}

std::optional<std::pair<AcGePoint3d, AcGePoint3d>> RightAngleCorners(const CrossShape& cross) {
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    if (cross.Is(CrossStyle::kCrossing)) {
        const double collar = CollarDepth(cross);
        return std::pair{b1.Inward(b1.CornerB(), collar), b2.Inward(b2.CornerA(), collar)};
    }
    const AcGeVector3d& n = cross.Normal();
    const auto square1 = MeetAlong(b1.CornerB(), b1.direction, e.CornerA(), e.direction, n);
    const auto square2 = MeetAlong(e.CornerB(), e.direction, b2.CornerA(), b2.direction, n);
    if (!square1 || !square2) return std::nullopt;
    return std::pair{*square1, *square2};
}

/// The round normal style: the collars, the main run's walls to the branches and the branches' walls to it, the arc
/// where each branch meets it, then the lines across the ports.
void AppendRoundPlanCurves(const CrossShape& cross, const LineStyles& styles, TComplexCurve& chain) {
    const auto c = RoundCornersOf(cross);
    if (!c) return;
    const double collar = CollarDepth(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    const auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b, const ElementStyle& style) {
        chain.append(LineElement(a, b, style));
    };
    for (const CrossPort index : {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2}) {
        const JunctionPort& p = cross.Port(index);
        line(p.CornerB(), in(p, p.CornerB()), styles.edge);
        line(p.CornerA(), in(p, p.CornerA()), styles.edge);
    }
    const RoundBranch &one = c->branch1, &two = c->branch2;
    line(in(s, s.CornerB()), one.before, styles.edge);
    line(one.before, in(b1, b1.CornerA()), styles.edge);
    line(in(b1, b1.CornerB()), one.after, styles.edge);
    line(one.after, in(e, e.CornerA()), styles.edge);
    line(in(e, e.CornerB()), two.before, styles.edge);
    line(two.before, in(b2, b2.CornerA()), styles.edge);
    line(in(b2, b2.CornerB()), two.after, styles.edge);
    line(two.after, in(s, s.CornerA()), styles.edge);
    chain.append(ArcElement(one.before, one.bulge, one.after, styles.edge));
    chain.append(ArcElement(two.after, two.bulge, two.before, styles.edge));
    for (const CrossPort index : {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2}) {
        const JunctionPort& p = cross.Port(index);
        line(p.CornerB(), p.CornerA(), styles.end);
    }
}

/// The rectangular socket styles: each branch's walls with the start's collar and its slanting joint, the main run's
/// walls, then the lines across the branches and, unless inserted, across the main run's ports.
void AppendSocketPlanCurves(const CrossShape& cross, const LineStyles& styles, TComplexCurve& chain) {
    const auto c = NormalCornersOf(cross);
    if (!c) return;
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    const AcGePoint3d startB = in(s, s.CornerB()), startA = in(s, s.CornerA());
    const AcGePoint3d& endSide1 = c->branch1.after;
    const AcGePoint3d& endSide2 = c->branch2.before;
    const std::pair<AcGePoint3d, AcGePoint3d> walls[] = {
        {s.CornerB(), startB},
        {startB, in(b1, b1.CornerA())},
        {in(b1, b1.CornerA()), b1.CornerA()},
        {startB, endSide1},
        {b1.CornerB(), endSide1},
        {endSide1, e.CornerA()},
        {e.CornerB(), endSide2},
        {endSide2, b2.CornerA()},
        {b2.CornerB(), in(b2, b2.CornerB())},
        {in(b2, b2.CornerB()), startA},
        {startA, s.CornerA()},
        {endSide2, startA},
    };
    for (const auto& [from, to] : walls) chain.append(LineElement(from, to, styles.edge));
    for (const CrossPort index : {kCrossBranch1, kCrossBranch2, kCrossEnd, kCrossStart}) {
        const bool mainPort = index == kCrossStart || index == kCrossEnd;
        if (mainPort && cross.Is(CrossStyle::kSocketInserted)) continue;
        const JunctionPort& p = cross.Port(index);
        chain.append(LineElement(p.CornerA(), p.CornerB(), styles.end));
    }
}

void AppendPlanCurves(const CrossShape& cross, const Contour& contour, const LineStyles& styles, TComplexCurve& chain) {
    if (contour.edges.empty()) return;
    const bool rounded = cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                         (cross.Is(CrossStyle::kMitred) && cross.IsRectangular());
    const bool mitred = cross.Is(CrossStyle::kMitred) && cross.IsRound();
    if (cross.Is(CrossStyle::kNormal) && cross.IsRound()) return AppendRoundPlanCurves(cross, styles, chain);
    if (cross.IsSocket() && cross.IsRectangular()) return AppendSocketPlanCurves(cross, styles, chain);
    if (cross.IsSocket() && cross.IsRound()) {
        // The walls and the branches' arcs, then the lines across the end, branch 1, the start and branch 2.
        Contour walls = contour;
        for (ContourEdge& edge : walls.edges) {
            if (edge.kind != EdgeKind::kWall) edge.kind = EdgeKind::kPassage;
        }
        AppendContourCurves(walls, styles.edge, styles.end, chain);
        for (const CrossPort index : {kCrossEnd, kCrossBranch1, kCrossStart, kCrossBranch2}) {
            const JunctionPort& p = cross.Port(index);
            chain.append(LineElement(p.CornerA(), p.CornerB(), styles.end));
        }
        return;
    }
    if (cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing)) {
        // Branch 2's collar wall on the start's side comes after the start's collar.
        Contour walls = contour;
        const auto collar = std::find_if(walls.edges.begin(), walls.edges.end(), [&](const ContourEdge& edge) {
            return edge.kind == EdgeKind::kWall && edge.from.isEqualTo(cross.Port(kCrossBranch2).CornerB());
        });
        if (collar != walls.edges.end()) {
            const std::size_t k = static_cast<std::size_t>(collar - walls.edges.begin());
            const AcGePoint3d to = walls.EndOf(k);
            collar->kind = EdgeKind::kPassage;
            walls.seams.push_back({collar->from, std::nullopt, to});
        }
        // Walls, the deferred wall as a seam, then the end lines; the passage left draws nothing.
        return AppendContourCurves(walls, styles.edge, styles.end, chain);
    }
    if (!rounded && !mitred) return AppendContourCurves(contour, styles.edge, styles.end, chain);
    // The walls alone first.
    Contour walls = contour;
    walls.seams.clear();
    for (ContourEdge& edge : walls.edges) {
        if (edge.kind != EdgeKind::kWall) edge.kind = EdgeKind::kPassage;
    }
    AppendContourCurves(walls, styles.edge, styles.end, chain);
    const auto seams = [&] {
        for (const Contour::Seam& seam : contour.seams) {
            chain.append(seam.through ? ArcElement(seam.from, *seam.through, seam.to, styles.edge)
                                      : LineElement(seam.from, seam.to, styles.edge));
        }
    };
    const auto across = [&](CrossPort index, bool reversed) {
        const JunctionPort& p = cross.Port(index);
        chain.append(reversed ? LineElement(p.CornerB(), p.CornerA(), styles.end)
                              : LineElement(p.CornerA(), p.CornerB(), styles.end));
    };
    if (mitred) {
        // The mitre seams, then the lines across branch 1, the start, the end and branch 2.
        seams();
        for (const CrossPort index : {kCrossBranch1, kCrossStart, kCrossEnd, kCrossBranch2}) across(index, false);
        return;
    }
    // The branches' lines across, then the main run's, or the inserted style's walls across the branches.
    across(kCrossBranch1, false);
    across(kCrossBranch2, false);
    if (cross.Is(CrossStyle::kRoundedInserted)) return seams();
    across(kCrossStart, false);
    across(kCrossEnd, true);
}

AcGePoint3d PolylineLevel(const CrossShape& cross, CrossView view, const TDbXDataMap& map) {
    const bool rounded = cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                         (cross.Is(CrossStyle::kMitred) && cross.IsRectangular());
    if (view == CrossView::kPlan) return rounded ? LowestPort(cross) : cross.At(kCrossStart);
    if (view != CrossView::kUpright) return cross.At(kCrossStart);
    if (cross.IsRectangular() && cross.IsSocket()) return cross.At(kCrossBranch1);
    // A round mitred riser and a round riser whose branches lean lie at the start's level, seen from above.
    constexpr double kSquare = 0.001;
    const bool square =
        std::abs(cross.storedOut[kCrossStart].angleTo(cross.storedOut[kCrossBranch1]) - kHalfPi) < kSquare;
    const bool leaning = (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket)) && !square;
    const bool fromStart = cross.IsRound() && (cross.Is(CrossStyle::kMitred) || leaning);
    if (IsMainDirVertical(map) && !fromStart) return cross.At(kCrossBranch1);
    return cross.At(kCrossStart);
}

bool HasBuilder(const CrossShape& cross) {
    return cross.style >= static_cast<int>(CrossStyle::kNormal) &&
           cross.style <= static_cast<int>(CrossStyle::kRoundedInserted);
}

Contour PlanContour(const CrossShape& cross, CrossView view, const TDbXDataMap& map) {
    if (!HasBuilder(cross)) return {};
    switch (view) {
        case CrossView::kPlan: return StyleContour(cross);
        case CrossView::kUpright: return UprightContour(cross, map);
        case CrossView::kNone: break;
    }
    return {};
}

void AppendInnerLines(const CrossShape& cross, CrossView view, const TDbXDataMap& map, const LineStyles& styles,
                      TComplexCurve& chain) {
    if (!HasBuilder(cross)) return;
    if (view == CrossView::kUpright) return AppendUprightInnerLines(cross, map, styles, chain);
    if (view != CrossView::kPlan || !(ShowsCenterLine(map) || IsSingleLine(map))) return;
    ElementStyle style = IsSingleLine(map) ? styles.edge : styles.center;
    style.marker = kCenterLineMarker;
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) {
        // Each collar's axis, the start's drawn out from its middle, then branch 1's, branch 2's and the end's; then
        // lines from the start collar's middle to the others'.
        const AcGePoint3d startIn = cross.Port(kCrossStart).Inward(cross.At(kCrossStart), cross.seam);
        AppendPath({startIn, cross.At(kCrossStart)}, style, chain);
        for (const CrossPort index : {kCrossBranch1, kCrossBranch2, kCrossEnd}) {
            const JunctionPort& port = cross.Port(index);
            AppendPath({port.at, port.Inward(port.at, cross.seam)}, style, chain);
        }
        for (const CrossPort index : {kCrossBranch1, kCrossEnd, kCrossBranch2}) {
            const JunctionPort& port = cross.Port(index);
            AppendPath({startIn, port.Inward(port.at, cross.seam)}, style, chain);
        }
        return;
    }
    if (cross.IsRound() && cross.IsSocket()) {
        // The branches' centre lines run to the middle of the start's collar.
        const double collar = cross::RoundSocketCollar(cross);
        const AcGePoint3d startCollar = cross.At(kCrossStart) + cross.Out(kCrossEnd) * collar;
        const AcGePoint3d endCollar = cross.At(kCrossEnd) + cross.Out(kCrossStart) * collar;
        AppendPath({cross.At(kCrossStart), startCollar, endCollar}, style, chain);
        AppendPath({cross.At(kCrossEnd), endCollar}, style, chain);
        AppendPath({cross.At(kCrossBranch1), startCollar}, style, chain);
        AppendPath({cross.At(kCrossBranch2), startCollar}, style, chain);
        return;
    }
    const AcGePoint3d centre = Centre(cross);
    // The styles with collars at every port run each centre line on from its collar to the centre, port by port
    // round the cross; the normal and socket styles draw the collars' lines first.
    const bool collars = cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                         cross.Is(CrossStyle::kMitred) || cross.Is(CrossStyle::kRightAngle) ||
                         cross.Is(CrossStyle::kCrossing);
    const double collar = cross.IsRound() || collars ? CollarDepth(cross) : cross.seam;
    if (collars) {
        for (const CrossPort index : {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2}) {
            const JunctionPort& port = cross.Port(index);
            AppendPath({port.at, port.Inward(port.at, collar), centre}, style, chain);
        }
        return;
    }
    std::vector<AcGePoint3d> insets;
    // The round normal style goes round the cross, start, branch 1, end, branch 2; the others take the main run first.
    constexpr CrossPort kRoundOrder[] = {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2};
    for (const CrossPort index : cross.IsRound() ? std::span<const CrossPort>(kRoundOrder) : kCrossPorts) {
        const JunctionPort& port = cross.Port(index);
        insets.push_back(port.Inward(port.at, collar));
        AppendPath({port.at, insets.back()}, style, chain);
    }
    for (const AcGePoint3d& inset : insets) AppendPath({inset, centre}, style, chain);
}

}  // namespace cross
