#include "hvac/fitting/cross/cross_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/geometry/angles.h"
#include "core/round_section.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/orientation.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

constexpr EdgeKind W = EdgeKind::kWall;

/// How far a round socket's main ports reach into the cross where the map does not say.
double RoundSocketCollar(const CrossShape& cross) {
    constexpr double kRoundSocketCollar = 25.0;
    return cross.seamStored ? cross.seam : kRoundSocketCollar;
}
constexpr EdgeKind O = EdgeKind::kOpening;

ContourEdge Edge(const AcGePoint3d& from, EdgeKind kind, double height) {
    return {from, std::nullopt, kind, height};
}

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
    // Edges of no length, where an arc has shrunk to its corner or a wall to nothing, are left out.
    std::vector<ContourEdge> kept;
    for (std::size_t k = 0; k < contour.edges.size(); ++k) {
        if (contour.edges[k].through || !contour.edges[k].from.isEqualTo(contour.EndOf(k))) {
            kept.push_back(contour.edges[k]);
        }
    }
    contour.edges = std::move(kept);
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
    if (!a1 || !c1 || !a2 || !c2) return {};
    const auto bulge = [](const JunctionPort& b, const AcGePoint3d& a, const AcGePoint3d& c, const AcGePoint3d& nearA,
                          const AcGePoint3d& nearC) {
        return b.at - b.direction * ((nearA.distanceTo(a) + nearC.distanceTo(c)) / 2 + 0.3 * b.width);
    };
    Contour contour{{Edge(s.CornerA(), O, 0), Edge(s.CornerB(), W, 0), Edge(s1, W, 0), Edge(*a1, W, 0),
                     Edge(b1.CornerA(), O, 0), Edge(b1.CornerB(), W, 0), Edge(*c1, W, 0), Edge(e1, W, 0),
                     Edge(e.CornerA(), O, 0), Edge(e.CornerB(), W, 0), Edge(e2, W, 0), Edge(*c2, W, 0),
                     Edge(b2.CornerA(), O, 0), Edge(b2.CornerB(), W, 0), Edge(*a2, W, 0), Edge(s2, W, 0)},
                    {}};
    contour.seams = {{*a1, bulge(b1, *a1, *c1, b1.CornerA(), b1.CornerB()), *c1},
                     {*a2, bulge(b2, *a2, *c2, b2.CornerB(), b2.CornerA()), *c2}};
    return contour;
}

/// The right-angle and crossing styles: a collar at each port, and straight joints between neighbouring collars. The
/// right-angle style runs the end-side walls of its branches on to the end's walls, meeting them square.
Contour RightAngleContour(const CrossShape& cross) {
    const double collar = CollarDepth(cross);
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    AcGePoint3d branch1End = in(b1, b1.CornerB()), branch2End = in(b2, b2.CornerA());
    if (cross.Is(CrossStyle::kRightAngle)) {
        const auto square1 = MeetAlong(b1.CornerB(), b1.direction, e.CornerA(), e.direction, n);
        const auto square2 = MeetAlong(e.CornerB(), e.direction, b2.CornerA(), b2.direction, n);
        if (!square1 || !square2) return {};
        branch1End = *square1;
        branch2End = *square2;
    }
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

/// The cross's plane in its own orientation.
Contour StyleContour(const CrossShape& cross) {
    switch (cross.Style()) {
        case CrossStyle::kNormal:
            if (cross.IsRectangular()) return RectangularContour(cross);
            if (cross.IsRound()) return RoundContour(cross);
            return {};
        case CrossStyle::kMitred:
            if (cross.IsRound()) return MitredContour(cross);
            [[fallthrough]];
        case CrossStyle::kRounded:
        case CrossStyle::kRoundedInserted: return cross.IsRectangular() ? RoundedContour(cross) : Contour{};
        case CrossStyle::kRightAngle:
        case CrossStyle::kCrossing: return RightAngleContour(cross);
        case CrossStyle::kSocket:
        case CrossStyle::kSocketInserted:
            if (cross.IsRectangular()) return SocketContour(cross);
            if (cross.IsRound() && cross.Is(CrossStyle::kSocket)) return RoundSocketContour(cross);
            return {};
        default: return {};
    }
}

/// The four points that an upright rectangular cross is seen as, at the level of its start: the band's ends and
/// where the other ports meet it.
std::optional<std::array<AcGePoint3d, 4>> UprightBase(const CrossShape& cross, const TDbXDataMap& map) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d& level = s.at;
    if (IsMainDirHorizontal(map)) {
        return AllAtLevelOf(std::array{s.CornerB(), b1.CornerA(), b1.CornerB(), e.CornerA()}, level);
    }
    if (IsMainDirVertical(map)) {
        const auto farther = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
            return AtLevelOf(b.distanceTo(s.at) > a.distanceTo(s.at) ? b : a, level);
        };
        return std::array{farther(b1.CornerA(), b1.CornerB()), AtLevelOf(s.CornerB(), level),
                          AtLevelOf(s.CornerA(), level), farther(b2.CornerB(), b2.CornerA())};
    }
    return std::nullopt;
}

/// The right-angle styles draw every section as a rectangular one.
bool DrawsAsRectangular(const CrossShape& cross) {
    return cross.IsRectangular() || cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing);
}

/// A round cross standing upright with its branches square to the main run, seen from above: the main run's band,
/// and the other pair of ports as the circle of their section where it stands out of the band.
struct RoundUpright {
    AcGePoint3d bandStart[2], bandEnd[2];  ///< the band's corners at the start and the far end: −n, +n
    AcGePoint3d centre;
    double radius = 0;
    AcGeVector3d along;                  ///< the band's direction in plan
    std::vector<AcGePoint3d> low, high;  ///< where the circle crosses the band's −n and +n sides
};

std::optional<RoundUpright> RoundUprightOf(const CrossShape& cross, const TDbXDataMap& map) {
    constexpr double kSquare = 0.001;
    if (std::abs(cross.storedOut[kCrossStart].angleTo(cross.storedOut[kCrossBranch1]) - kHalfPi) >= kSquare) {
        return std::nullopt;
    }
    const bool level = IsMainDirHorizontal(map);
    if (!level && !IsMainDirVertical(map)) return std::nullopt;
    // Level, the band is the main run and the circle a branch; plumb, the band joins the branches and the circle is
    // the main run.
    const JunctionPort& first = cross.Port(level ? kCrossStart : kCrossBranch1);
    const JunctionPort& second = cross.Port(level ? kCrossEnd : kCrossBranch2);
    const JunctionPort& round = cross.Port(level ? kCrossBranch1 : kCrossStart);
    const AcGeVector3d& n = cross.Normal();
    RoundUpright r;
    const AcGePoint3d far = AtLevelOf(second.at, first.at);
    r.centre = AtLevelOf(round.at, first.at);
    r.radius = round.width / 2;
    r.along = (far - first.at).normal();
    r.bandStart[0] = first.at - n * (first.width / 2);
    r.bandStart[1] = first.at + n * (first.width / 2);
    r.bandEnd[0] = far - n * (second.width / 2);
    r.bandEnd[1] = far + n * (second.width / 2);
    const AcGeVector3d& axis = cross.storedOut[level ? kCrossBranch1 : kCrossStart];
    const auto nearerFirst = [](std::vector<AcGePoint3d> points, const AcGePoint3d& to) {
        if (points.size() == 2 && points[1].distanceTo(to) <= points[0].distanceTo(to)) std::swap(points[0], points[1]);
        return points;
    };
    r.low = nearerFirst(CrossCircle(r.bandStart[0], r.bandEnd[0], r.centre, r.radius, axis), r.bandStart[0]);
    r.high = nearerFirst(CrossCircle(r.bandEnd[1], r.bandStart[1], r.centre, r.radius, axis), r.bandEnd[1]);
    return r;
}

Contour RoundUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    const auto r = RoundUprightOf(cross, map);
    if (!r) return {};
    const AcGeVector3d& n = cross.Normal();
    const AcGePoint3d outLow = r->centre - n * r->radius, outHigh = r->centre + n * r->radius;
    if (r->low.size() == 2 && r->high.size() == 2) {
        return {{Edge(r->bandStart[0], W, 0), ContourEdge{r->low[0], outLow, W, 0}, Edge(r->low[1], W, 0),
                 Edge(r->bandEnd[0], O, 0), Edge(r->bandEnd[1], W, 0), ContourEdge{r->high[0], outHigh, W, 0},
                 Edge(r->high[1], W, 0), Edge(r->bandStart[1], O, 0)},
                {}};
    }
    return {{Edge(r->bandStart[0], W, 0), Edge(r->bandEnd[0], O, 0), Edge(r->bandEnd[1], W, 0),
             Edge(r->bandStart[1], O, 0)},
            {}};
}

/// A rectangular socket cross standing upright, seen from above at its first branch's level: with the main run level
/// the main run's band and the first branch's footprint on it; plumb, the branches' footprints either side of the
/// main run's section.
Contour SocketUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGeVector3d& n = cross.Normal();
    const AcGePoint3d& level = b1.at;
    const auto half = [&](keys::Key key) { return n * (map.Get(key, 0.0) / 2); };
    const AcGeVector3d main = half(keys::kHeight), one = half(cross_keys::kBranch1Height);
    const AcGeVector3d two = half(cross_keys::kBranch2Height);
    if (IsMainDirHorizontal(map)) {
        const auto q = AllAtLevelOf(std::array{e.CornerA(), b1.CornerB(), b1.CornerA(), s.CornerB()}, level);
        Contour contour{
            {Edge(q[3] - main, W, 0), Edge(q[0] - main, W, 0), Edge(q[0] + main, W, 0), Edge(q[3] + main, W, 0)}, {}};
        contour.seams = {{q[1] + one, std::nullopt, q[1] - one},
                         {q[2] + one, std::nullopt, q[2] - one},
                         {q[1] + one, std::nullopt, q[2] + one},
                         {q[1] - one, std::nullopt, q[2] - one}};
        return contour;
    }
    if (!IsMainDirVertical(map)) return {};
    const auto q = AllAtLevelOf(std::array{b1.CornerA(), s.CornerB(), s.CornerA(), b2.CornerB()}, level);
    const std::array<AcGePoint3d, 12> p = {q[1] - main, q[1] - one, q[0] - one, q[0] + one, q[1] + one, q[1] + main,
                                           q[2] + main, q[2] + two, q[3] + two, q[3] - two, q[2] - two, q[2] - main};
    Contour contour;
    for (const AcGePoint3d& point : p) contour.edges.push_back(Edge(point, W, 0));
    contour.seams = {{p[1], std::nullopt, p[4]}, {p[7], std::nullopt, p[10]}};
    return contour;
}

/// A round mitred cross standing upright, seen from above at its start's level. With the main run level: the main
/// run's band with its collars, the seams to the first branch, and that branch's circle end-on (the second lies
/// behind it). Plumb: the main run's circle, the branches' sections edge-on and their collars, and where their walls
/// run on to the circle.
Contour MitredUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    const AcGeVector3d& n = cross.Normal();
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d& level = s.at;
    const auto flat = [&](const AcGePoint3d& point) { return AtLevelOf(point, level); };
    const double r5 = s.width / 2, r7 = e.width / 2, r11 = b1.width / 2, r13 = b2.width / 2;
    if (IsMainDirHorizontal(map)) {
        const AcGePoint3d start = flat(s.CornerB()), end = flat(e.CornerA());
        const AcGePoint3d startIn = flat(s.Inward(s.CornerB(), collar)), endIn = flat(e.Inward(e.CornerA(), collar));
        Contour contour{{Edge(start - n * r5, O, 0), Edge(start + n * r5, W, 0), Edge(startIn + n * r5, W, 0),
                         Edge(endIn + n * r7, W, 0), Edge(end + n * r7, O, 0), Edge(end - n * r7, W, 0),
                         Edge(endIn - n * r7, W, 0), Edge(startIn - n * r5, W, 0)},
                        {}};
        const AcGePoint3d branch = flat(b1.at);
        const AcGeVector3d across = (end - start).normal() * r11;
        contour.seams = {{startIn - n * r5, std::nullopt, branch - n * r11},
                         {startIn + n * r5, std::nullopt, branch + n * r11},
                         {branch - n * r11, branch - across, branch + n * r11},
                         {branch - n * r11, branch + across, branch + n * r11}};
        return contour;
    }
    if (!IsMainDirVertical(map)) return {};
    const AcGePoint3d centre = flat(s.at);
    // Where a branch's collar wall on side `sign` runs on to the main run's circle: straight to the circle's edge
    // where the branch is as wide, else to where it first meets the circle.
    const auto join = [&](const AcGePoint3d& corner, double radius, double sign) -> std::optional<AcGePoint3d> {
        const AcGePoint3d edge = centre + n * (sign * r5);
        if (r5 <= radius) return edge;
        const auto points = CrossCircle(corner, edge, centre, r5, cross.storedOut[kCrossStart]);
        if (points.size() != 2) return std::nullopt;
        return points[0].distanceTo(corner) < points[1].distanceTo(corner) ? points[0] : points[1];
    };
    const AcGePoint3d one = flat(b1.at), two = flat(b2.at);
    const AcGePoint3d oneIn = flat(b1.Inward(b1.at, collar)), twoIn = flat(b2.Inward(b2.at, collar));
    Contour contour;
    const auto add = [&](const AcGePoint3d& point, std::optional<AcGePoint3d> through = std::nullopt) {
        contour.edges.push_back({point, through, W, 0});
    };
    // Each side: the first branch's collar, its join, the arc of the circle between the joins, the second's.
    const auto side = [&](double sign, bool forward) {
        const AcGePoint3d c1 = oneIn + n * (sign * r11), c2 = twoIn + n * (sign * r13);
        const auto a = join(c1, r11, sign), b = join(c2, r13, sign);
        std::vector<std::pair<AcGePoint3d, std::optional<AcGePoint3d>>> run = {{c1, std::nullopt}};
        if (a && b && !(r5 <= r11 && r5 <= r13)) {
            const AcGePoint3d middle = centre + (MidPoint(*a, *b) - centre).normal() * r5;
            run.push_back({*a, middle});
            run.push_back({*b, std::nullopt});
        }
        run.push_back({c2, std::nullopt});
        if (!forward) {
            // The same run backwards: each arc now starts at the other end.
            std::reverse(run.begin(), run.end());
            for (std::size_t k = 0; k + 1 < run.size(); ++k) std::swap(run[k].second, run[k + 1].second);
        }
        for (const auto& [point, through] : run) add(point, through);
    };
    add(one - n * r11);
    add(one + n * r11);
    side(1, true);
    add(two + n * r13);
    add(two - n * r13);
    side(-1, false);
    const AcGePoint3d top = centre + n * r5, bottom = centre - n * r5;
    contour.seams = {{bottom, flat(s.CornerB()), top}, {bottom, flat(s.CornerA()), top}};
    return contour;
}

/// A round cross standing upright with its main run level and its branches slanting, seen from above: the main run's
/// band, branch 1's port as its section seen from above, the same section where its axis meets the start's, and the
/// branch's sides between them.
Contour SlantingRoundUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    if (!IsMainDirHorizontal(map)) return {};
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const AcGePoint3d& level = s.at;
    const AcGePoint3d end = AtLevelOf(e.at, level);
    const auto meeting = MeetAlong(s.at, s.direction, b1.at, b1.direction, n);
    if (!meeting) return {};
    Contour contour{{Edge(s.at + n * (s.width / 2), W, 0), Edge(end + n * (e.width / 2), W, 0),
                     Edge(end - n * (e.width / 2), W, 0), Edge(s.at - n * (s.width / 2), W, 0)},
                    {}};
    const AcGeVector3d view = GetUcsZAxis();
    const AcGeVector3d& axis = cross.storedOut[kCrossBranch1];
    const AcGeVector3d& main = cross.storedOut[kCrossStart];
    // A half of the section's outline seen from above, its points joined by lines; only an oblique view has them.
    const auto half = [&](const AcGePoint3d& centre, const AcGeVector3d& side) -> std::optional<AcGePoint3dArray> {
        AcGePoint3dArray points;
        if (MakeRoundSectionPoints(points, centre, b1.width, axis, view, side) != SectionView::kOblique) {
            return std::nullopt;
        }
        for (int k = 0; k + 1 < points.length(); ++k) contour.seams.push_back({points[k], std::nullopt, points[k + 1]});
        return points;
    };
    const AcGePoint3d port = AtLevelOf(b1.at, level);
    half(port, main);
    const auto far = half(port, -main);
    const auto inner = half(AtLevelOf(*meeting, level), main);
    if (far && inner && !far->isEmpty() && !inner->isEmpty()) {
        contour.seams.push_back({far->first(), std::nullopt, inner->last()});
        contour.seams.push_back({far->last(), std::nullopt, inner->first()});
    }
    return contour;
}

Contour UprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) return MitredUprightContour(cross, map);
    if (cross.IsRectangular() && cross.IsSocket()) return SocketUprightContour(cross, map);
    // A round socket cross upright is drawn as the normal one is.
    if (cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket))) {
        const Contour square = RoundUprightContour(cross, map);
        return square.edges.empty() ? SlantingRoundUprightContour(cross, map) : square;
    }
    if (!DrawsAsRectangular(cross)) return {};
    const auto base = UprightBase(cross, map);
    if (!base) return {};
    const AcGeVector3d half = cross.Normal() * (cross.mainHeight / 2);
    const auto& q = *base;
    return {{Edge(q[0] + half, O, 0), Edge(q[0] - half, W, 0), Edge(q[3] - half, O, 0), Edge(q[3] + half, W, 0)}, {}};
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

bool IsDrawnAsNormal(const CrossShape& cross) {
    if (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket)) return true;
    // The right-angle styles draw a round cross as a rectangular one.
    if (cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing)) return true;
    if (cross.Is(CrossStyle::kMitred)) return cross.IsRectangular() || cross.IsRound();
    return cross.IsRectangular() && (cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                                     cross.Is(CrossStyle::kSocketInserted));
}

Contour PlanContour(const CrossShape& cross, CrossView view, const TDbXDataMap& map) {
    if (!IsDrawnAsNormal(cross)) return {};
    switch (view) {
        case CrossView::kPlan: return StyleContour(cross);
        case CrossView::kUpright: return UprightContour(cross, map);
        case CrossView::kNone: break;
    }
    return {};
}

Contour BodyContour(const CrossShape& cross) {
    return StyleContour(cross);
}

void AppendInnerLines(const CrossShape& cross, CrossView view, const TDbXDataMap& map, const LineStyles& styles,
                      TComplexCurve& chain) {
    if (!IsDrawnAsNormal(cross)) return;
    // Upright, the styles with collars always show the mouth that meets the band as a rectangle.
    const bool mouth = !cross.Is(CrossStyle::kNormal) && !cross.IsSocket();
    if (view == CrossView::kUpright && cross.IsRectangular() && cross.IsSocket()) {
        // An upright socket's inner lines are its outline again, and so are a round mitred cross's.
        AppendContourCurves(SocketUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (view == CrossView::kUpright && cross.IsRound() && !RoundUprightOf(cross, map) &&
        (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket))) {
        // With slanting branches both passes draw the same lines.
        AppendContourCurves(SlantingRoundUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (view == CrossView::kUpright && cross.IsRound() && cross.Is(CrossStyle::kMitred)) {
        AppendContourCurves(MitredUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (view == CrossView::kUpright && mouth) {
        const auto base = UprightBase(cross, map);
        if (!base || !DrawsAsRectangular(cross)) return;
        const AcGeVector3d half = cross.Normal() * (cross.mainHeight / 2);
        const AcGePoint3d &q1 = (*base)[1], &q2 = (*base)[2];
        ElementStyle style = styles.center;
        style.layer = styles.end.layer;
        AppendRing({q1 + half, q2 + half, q2 - half, q1 - half}, style, chain);
        return;
    }
    if (!(ShowsCenterLine(map) || IsSingleLine(map))) return;
    ElementStyle style = IsSingleLine(map) ? styles.edge : styles.center;
    if (view == CrossView::kUpright && cross.IsRound()) {
        // The parts of the circle that lie inside the band; all of it where it stands inside.
        const auto r = RoundUprightOf(cross, map);
        if (!r) return;
        style.width = styles.center.width;
        const AcGeVector3d side = r->along * r->radius;
        if (r->low.size() == 2 && r->high.size() == 2) {
            const AcGePoint3d nearStart[] = {r->low[0], r->centre - side, r->high[1]};
            const AcGePoint3d nearEnd[] = {r->low[1], r->centre + side, r->high[0]};
            AppendArcs(nearStart, style, chain);
            AppendArcs(nearEnd, style, chain);
        } else {
            const AcGeVector3d across = cross.Normal() * r->radius;
            const AcGePoint3d circle[] = {r->centre - side, r->centre - across, r->centre + side, r->centre + across,
                                          r->centre - side};
            AppendArcs(circle, style, chain);
        }
        return;
    }
    if (view == CrossView::kUpright) {
        const auto base = UprightBase(cross, map);
        if (!base || !cross.IsRectangular()) return;
        const AcGeVector3d half = cross.Normal() * (cross.mainHeight / 2);
        style.width = styles.center.width;
        for (const AcGePoint3d& q : {(*base)[1], (*base)[2]}) AppendPath({q + half, q - half}, style, chain);
        return;
    }
    if (view != CrossView::kPlan) return;
    style.marker = kCenterLineMarker;
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) {
        // Each collar's axis, and lines from the start collar's middle to the others'.
        const AcGePoint3d startIn = cross.Port(kCrossStart).Inward(cross.At(kCrossStart), cross.seam);
        for (const CrossPort index : kCrossPorts) {
            const JunctionPort& port = cross.Port(index);
            AppendPath({port.at, port.Inward(port.at, cross.seam)}, style, chain);
        }
        for (const CrossPort index : {kCrossBranch1, kCrossEnd, kCrossBranch2}) {
            const JunctionPort& port = cross.Port(index);
            AppendPath({startIn, port.Inward(port.at, cross.seam)}, style, chain);
        }
        return;
    }
    if (cross.IsRound() && cross.Is(CrossStyle::kSocket)) {
        // The branches' centre lines run to the middle of the start's collar.
        const double collar = RoundSocketCollar(cross);
        const AcGePoint3d startCollar = cross.At(kCrossStart) + cross.Out(kCrossEnd) * collar;
        const AcGePoint3d endCollar = cross.At(kCrossEnd) + cross.Out(kCrossStart) * collar;
        AppendPath({cross.At(kCrossStart), startCollar, endCollar, cross.At(kCrossEnd)}, style, chain);
        AppendPath({cross.At(kCrossBranch1), startCollar}, style, chain);
        AppendPath({cross.At(kCrossBranch2), startCollar}, style, chain);
        return;
    }
    const AcGePoint3d centre = Centre(cross);
    const double collar = cross.IsRound() ? CollarDepth(cross) : cross.seam;
    std::vector<AcGePoint3d> insets;
    for (const CrossPort index : kCrossPorts) {
        const JunctionPort& port = cross.Port(index);
        insets.push_back(port.Inward(port.at, collar));
        AppendPath({port.at, insets.back()}, style, chain);
    }
    for (const AcGePoint3d& inset : insets) AppendPath({inset, centre}, style, chain);
}

}  // namespace cross
