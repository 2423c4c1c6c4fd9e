/*
 * Builds an elbow's plan outline as a curve: first the contour, then the lines across it, with
 * edges marking where the contour ends. PlanOutline settles the plane, checks the keys that the
 * view needs and hands a Builder to the family's routine, which fills the curve and, in some
 * views, the ports and arc points. Flat right-angled elbows go through FlatOutline, which the
 * inner lines call directly as well. Nothing reaches the map until StoreOutlinePoints writes it.
 * The inner lines pick elements by index, so the order of points in a ring is part of the
 * contract.
 */
#include "electrical/elbow/elbow_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/lines.h"
#include "core/vectors.h"
#include "electrical/common/corners.h"
#include "electrical/common/description.h"
#include "kernel/xdata_map.h"

using namespace tray;

namespace elbow {
namespace {

using keys::kMid;

/// The round corners of a reducing elbow meet its walls this far from the ports.
constexpr double kReducingArcInset = 50.0;

/// An unbounded meeting of two lines; the first point when they do not meet, so that nothing is ever NaN.
AcGePoint3d Meet(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q, const AcGeVector3d& v) {
    return IntersectLines(p, q, u, v).value_or(p);
}

// The order of calls matters. Ring, Path or Edges lays the contour and sets edges; Cross then adds
// lines that edges does not count; Arc swaps a chord already laid for an arc and leaves the count
// alone. ContourArc needs Contour first, because it writes into the optional that Contour creates.
struct Builder {
    const ElbowShape& s;
    Outline out;

    void Ring(std::initializer_list<AcGePoint3d> points) {
        AppendRing(points, {}, out.curve);
        out.edges = static_cast<int>(points.size());
    }
    /// An open contour of the given points.
    void Path(std::initializer_list<AcGePoint3d> points) {
        AppendPath(points, {}, out.curve);
        // Four points make three edges; counting four would take the first line across for part of
        // the contour.
        out.edges = static_cast<int>(points.size()) - 1;
    }
    /// Edges in the order given, each from its first point to its second, whether or not they chain.
    void Edges(std::initializer_list<std::pair<AcGePoint3d, AcGePoint3d>> lines) {
        for (const auto& [from, to] : lines) out.curve.append(LineElement(from, to));
        out.edges = static_cast<int>(lines.size());
    }
    void Cross(const AcGePoint3d& from, const AcGePoint3d& to) { out.curve.append(LineElement(from, to)); }
    void Arc(int at, const AcGePoint3d& from, const AcGePoint3d& through, const AcGePoint3d& to) {
        out.curve.setAt(at, ArcElement(from, through, to));
    }
    /// The walk round the contour, where the outline lists its edges otherwise.
    void Contour(std::initializer_list<AcGePoint3d> points) { AppendRing(points, {}, out.contour.emplace()); }
    void ContourArc(int at, const AcGePoint3d& from, const AcGePoint3d& through, const AcGePoint3d& to) {
        out.contour->setAt(at, ArcElement(from, through, to));
    }
    // Views that do not call this leave ports empty, and StoreOutlinePoints then does not touch
    // the connection points in the map.
    void StorePorts() { out.ports = PortPoints(s); }
};

// Both a and -b point towards "Mid" in a right-angled elbow, so this is the angle between its
// legs, in radians.
double CornerAngle(const ElbowShape& s) {
    return s.a.angleTo(-s.b);
}

// A flat right-angled elbow. Port 1 lies behind "Mid" along a, port 2 ahead along b; L runs from a port to the outer
// wall of the other leg.

void Flat90Square(Builder& o) {
    const ElbowShape& s = o.s;
    // Half the inner wall: with L 500 and B 200 that wall is 300 long, and the corner's cut or arc
    // starts 150 from the port.
    const double B = s.width, L = s.length, h = (L - B) / 2;
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    const AcGeVector3d ra = s.SideOfA(), rb = s.SideOfB();
    const AcGePoint3d o1 = p1 + ra * (B / 2), i1 = p1 - ra * (B / 2);
    const AcGePoint3d o2 = p2 + rb * (B / 2), i2 = p2 - rb * (B / 2);
    const AcGePoint3d c = Meet(o1, s.a, o2, -s.b);
    const AcGePoint3d h1 = i1 + s.a * h, h2 = i2 - s.b * h;
    const double angle = CornerAngle(s);
    // Codes 2 and 3 put points 1 and 2 on the outer wall and 5 and 6 on the inner one, the layout
    // that the centre line and the boards read by index. Any other code than these five leaves the
    // curve empty, though the ports are already set.
    switch (s.corner) {
        case 0: o.Ring({o1, c, o2, i2, h2, h1, i1}); break;
        case 1:
            o.Ring({o1, c, o2, i2, h2, h1, i1});
            // Element 4 is the chord from h2 to h1, so the arc has to run the same way for the
            // ring to stay joined.
            o.Arc(4, h2, ArcCornerPoint(h2, h1, c, angle), h1);
            break;
        case 2: {
            // The extra kTan22 * B keeps the slanting stretch as wide as the legs of a
            // right-angled elbow. With L 500 and B 200 the outer cut starts 150 + 82.8 = 232.8
            // from the port, and the two cuts lie 200 apart.
            const AcGePoint3d f1 = o1 + s.a * (h + kTan22 * B), f2 = o2 - s.b * (h + kTan22 * B);
            o.Ring({o1, f1, f2, o2, i2, h2, h1, i1});
            break;
        }
        case 3: {
            const AcGePoint3d g1 = o1 + Direction(o1, c) * h, g2 = o2 + Direction(o2, c) * h;
            o.Ring({o1, g1, g2, o2, i2, h2, h1, i1});
            o.Arc(1, g1, ArcCornerPoint(g1, g2, c, angle), g2);
            o.Arc(5, h2, ArcCornerPoint(h2, h1, c, angle), h1);
            break;
        }
        // The inner corner stays sharp, L - B from the port: 300 for L 500 and B 200.
        case 4: o.Ring({o1, c, o2, i2, i2 - s.b * (L - B), i1}); break;
        default: break;
    }
}

// Round corners are listed twice: in curve with the corner pieces running from the first leg to
// the second, and in contour as a closed walk. Straight corners need just the ring and leave
// contour empty, which is what stops the arc step at the end.
void Flat90Reducing(Builder& o) {
    const ElbowShape& s = o.s;
    const double wa = s.mainWidth, wb = s.branchWidth, L = s.length, w = std::max(wa, wb);
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    // Each leg is drawn as wide as the other's port is set back, so that L still ends at the other's outer wall.
    const AcGeVector3d ra = s.SideOfA(), rb = s.SideOfB();
    const AcGePoint3d o1 = p1 + ra * (wb / 2), i1 = p1 - ra * (wb / 2);
    const AcGePoint3d o2 = p2 + rb * (wa / 2), i2 = p2 - rb * (wa / 2);
    const AcGePoint3d c = Meet(o1, s.a, o2, -s.b);
    const double inset = kReducingArcInset;
    const AcGePoint3d t1 = i1 + s.a * inset, t2 = i2 - s.b * inset;
    const AcGePoint3d u1 = o1 + s.a * inset, u2 = o2 - s.b * inset;
    // The round corners are first laid as chords from the first leg to the second, in the places where their arcs
    // will stand; the walk round the contour takes each where it meets it.
    switch (s.corner) {
        case 0: o.Ring({o1, c, o2, i2, i2 - s.b * ((L - w) / 2), i1 + s.a * ((L - w) / 4), i1}); break;
        case 1:
            // The chord from t1 to t2 has index 4 in both lists, but the walk passes it from t2 to
            // t1, so the two arcs set later differ in direction.
            o.Edges({{o1, c}, {c, o2}, {o2, i2}, {i2, t2}, {t1, t2}, {t1, i1}, {i1, o1}});
            o.Contour({o1, c, o2, i2, t2, t1, i1});
            break;
        case 2: {
            // The wider leg sets the cut. With widths 300 and 200 and L 700 it starts (700 - 300)
            // / 2 + 124.3 = 324.3 from the port.
            const double cut = (L - w) / 2 + kTan22 * w;
            o.Ring(
                {o1, o1 + s.a * cut, o2 - s.b * cut, o2, i2, i2 - s.b * ((L - w) / 2), i1 + s.a * ((L - w) / 2), i1});
            break;
        }
        case 3:
            // Here index 1 holds the inner chord and 5 the outer one, while in the walk below 1 is
            // the outer and 5 the inner. The arc calls further down and the indexes used for the
            // boards depend on this order.
            o.Edges({{o1, u1}, {t1, t2}, {u2, o2}, {o2, i2}, {i2, t2}, {u1, u2}, {t1, i1}, {i1, o1}});
            o.Contour({o1, u1, u2, o2, i2, t2, t1, i1});
            break;
        case 4: o.Ring({o1, c, o2, i2, i2 - s.b * (L - wa), i1}); break;
        default: return;
    }
    if (!o.out.contour) return;
    // The arcs are centred where the normals to the leg axes, 50 from each port, cross; parallel legs keep the chords.
    const auto z = IntersectLines(p2 - s.b * inset, p1 + s.a * inset, -rb, ra);
    if (!z) return;
    // The arcs' middle points lie on the line from the centre towards "Mid", half the mean width
    // to either side of the radius. Widths 300 and 200 give 125, so a radius of 400 puts the inner
    // middle at 275 and the outer at 525. The arcs' ends stay on the walls.
    const double radius = (p2 - s.b * inset).distanceTo(*z);
    const AcGeVector3d toMid = Direction(*z, s.mid);
    const double halfMean = (wa + wb) / 4;
    const AcGePoint3d inner = *z + toMid * (radius - halfMean), outer = *z + toMid * (radius + halfMean);
    if (s.corner == 1) {
        o.Arc(4, t1, inner, t2);
        o.ContourArc(4, t2, inner, t1);
    } else {
        // These two points are set for corner 3 alone. The centre line and the boards use them,
        // and turn to the ones stored in the map when they are absent.
        o.out.centerArcPoint = *z + toMid * radius;
        o.out.cornerArcPoint = outer;
        o.Arc(1, t1, inner, t2);
        o.Arc(5, u1, outer, u2);
        o.ContourArc(1, u1, outer, u2);
        o.ContourArc(5, t2, inner, t1);
    }
}

// Shows the elbow from the side as a box L long and H high: along the second leg in YZ, along the
// first otherwise. No ports are set in this view.
void Flat90Upright(Builder& o, LegPlane plane) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length;
    if (plane == LegPlane::kYZ) {
        const AcGePoint3d wall = s.mid + s.b * (L - B / 2) + s.a * (B / 2);
        const AcGePoint3d v3 = wall + s.n * H, v0 = v3 - s.b * L, v1 = v0 - s.n * H;
        o.Ring({v0, v1, wall, v3});
        // With L 500 and B 200, one line stands 200 from the corner's end, at the other leg's
        // inner wall, and one 150 from the port, where a cut corner would start. The other branch
        // places its pair alike.
        const AcGePoint3d v4 = v0 + s.b * B, v6 = v3 - s.b * ((L - B) / 2);
        o.Cross(v4, v4 - s.n * H);
        o.Cross(v6, v6 - s.n * H);
    } else {
        const AcGePoint3d wall = s.mid - s.a * (L - B / 2) - s.b * (B / 2);
        const AcGePoint3d v0 = wall + s.n * H, v1 = v0 + s.a * L;
        o.Ring({v0, v1, wall + s.a * L, wall});
        const AcGePoint3d v4 = v0 + s.a * ((L - B) / 2), v6 = v1 - s.a * B;
        o.Cross(v4, v4 - s.n * H);
        o.Cross(v6, v6 - s.n * H);
    }
}

// A flat 135° elbow: a and b both run from "Mid" out to the ports; L is the length of each leg's inner wall.

void Flat135(Builder& o, const TDbXDataMap& map) {
    const ElbowShape& s = o.s;
    const AcGeVector3d ra = s.SideOfA(), rb = s.SideOfB();
    if (s.reducing) {
        // Without both widths the curve and the ports stay empty.
        if (!HasKeys(map, {kMainWidth, kBranchWidth})) return;
        const double wa = s.mainWidth, wb = s.branchWidth;
        // Both ports are set back by the main width, so they are worked out here and not taken
        // from PortPoints.
        const AcGePoint3d p1 = s.mid + s.a * (s.length + kTan22 * wa / 2);
        const AcGePoint3d p2 = s.mid + s.b * (s.length + kTan22 * wa / 2);
        o.out.ports = {p1, p2};
        const AcGePoint3d q0 = p1 - ra * (wa / 2), q5 = p1 + ra * (wa / 2);
        const AcGePoint3d q2 = p2 + rb * (wb / 2), q3 = p2 - rb * (wb / 2);
        // With unequal widths the wall corners do not lie on the bisector, so each is found by
        // crossing the two wall lines. Walls that do not meet put the corner at the second leg's
        // port.
        o.Ring({q0, Meet(q2, s.b, q0, -s.a), q2, q3, Meet(q3, s.b, q5, -s.a), q5});
        return;
    }
    const double B = s.width;
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    const AcGeVector3d bisector = (s.a + s.b).normal();
    // Distance from "Mid" to either wall corner along the bisector: a tray 200 wide gives 100 /
    // 0.924 = 108.2.
    const double mitre = (B / 2) / std::cos(kPi / 8);
    o.Ring({p1 - ra * (B / 2), s.mid + bisector * mitre, p2 + rb * (B / 2), p2 - rb * (B / 2), s.mid - bisector * mitre,
            p1 + ra * (B / 2)});
}

void Flat135Upright(Builder& o, LegPlane plane) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length, t = kTan22, c = kSin45;
    const AcGePoint3d& M = s.mid;
    if (plane == LegPlane::kYZ) {
        const AcGeVector3d d = -s.SideOfA();
        // The first leg shows its full width and the slanting one is foreshortened: with B 200 and
        // L 300 the box is 200 + 212.1 = 412.1 long. The second line across stands 0.707 * (82.8 +
        // 300) = 270.7 from v0, since the leg's outer wall is longer than the inner by kTan22 * B.
        const AcGePoint3d v0 = M - d * (B / 2) + s.n * H, v1 = M - d * (B / 2), v2 = M + d * (B / 2 + c * L);
        o.Ring({v0, v1, v2, v2 + s.n * H});
        o.Cross(M + d * (B / 2) + s.n * H, M + d * (B / 2));
        o.Cross(v0 + d * (c * (t * B + L)), v1 + d * (c * (t * B + L)));
    } else {
        const AcGePoint3d p1 = M + s.a * (t * B / 2 + L);
        // Length of the level leg's outer wall plus that of the slanting one, foreshortened. With
        // B 200 and L 300 it comes to 382.8 * 1.707 = 653.6, and the lines across stand 300, 382.8
        // and 512.1 from the port: the inner corner, the outer corner and the end of the slanting
        // inner wall.
        const double g = (t * B + L) * (1 + c);
        const AcGePoint3d v0 = p1 + s.n * H, v1 = v0 - s.a * g;
        o.Ring({v0, v1, p1 - s.a * g, p1});
        for (const double back : {L, t * B + L, (1 + c) * L}) o.Cross(v0 - s.a * back, p1 - s.a * back);
    }
}

// The families whose second leg turns out of the first one's floor. Upright legs show the level leg's band; legs in
// the drawing's plane show the tray on its side, H wide.

void Up90(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length;
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    if (!flat) {
        const AcGeVector3d N = s.LegNormal();
        const AcGePoint3d v1 = p1 - N * (B / 2), v2 = p1 + N * (B / 2);
        // The side at the far end is left out, so this contour is open and has three edges.
        o.Path({v1 + s.a * L, v1, v2, v2 + s.a * L});
        o.Cross(v1 + s.a * (L / 2), v2 + s.a * (L / 2));
        o.Cross(v1 + s.a * (L - H), v2 + s.a * (L - H));
        return;
    }
    // Taking p1 as the origin, a as x and b as y, L 400 and H 100 give the outer corner v1 at
    // (400, -100) and the top v4 at (400, 300). The inner wall comes down to (300, 100), is cut
    // across to (200, 0) and returns to p1.
    const AcGePoint3d v0 = p1 - s.b * H, v1 = v0 + s.a * L, v3 = v1 + s.b * (L / 2), v4 = v1 + s.b * L;
    o.Ring({v0, v1, v1 + s.b * H, v3, v4, v4 - s.a * H, v3 - s.a * H, p1 + s.a * (L / 2), p1});
}

void Up135(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length, t = kTan22;
    const AcGePoint3d& M = s.mid;
    if (!flat) {
        o.StorePorts();
        const AcGeVector3d N = s.LegNormal();
        const AcGePoint3d p1 = M - s.a * L;
        // How far the sloping leg reaches past "Mid" in this view. With H 100 and L 300 it is 41.4
        // + 241.4 = 282.8, so the open contour is 582.8 long.
        const double j = t * H + (t * H + L) * kSin45;
        const AcGePoint3d v1 = p1 - N * (B / 2), v2 = p1 + N * (B / 2);
        o.Path({v1 + s.a * (L + j), v1, v2, v2 + s.a * (L + j)});
        o.Cross(v1 + s.a * L, v2 + s.a * L);
        o.Cross(v1 + s.a * ((1 + kSin45) * L), v2 + s.a * ((1 + kSin45) * L));
        return;
    }
    // "Mid" is the inner corner here: the walls through it are L long and those on the side of n
    // are longer by kTan22 * H, so L 300 and H 100 give 341.4. The line across joins the two
    // corners. Ports are set in the other view alone.
    const AcGePoint3d v0 = M - s.a * L + s.n * H, v1 = v0 + s.a * (t * H + L), v2 = v1 + s.b * (t * H + L);
    o.Ring({v0, v1, v2, M + s.b * L, M, M - s.a * L});
    o.Cross(v1, M);
}

void Down90(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length;
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    if (!flat) {
        // The second leg does not show from this side, so the view is the first leg's rectangle, L
        // by B, starting at "Mid".
        const AcGePoint3d v0 = s.mid + s.LegNormal() * (B / 2), v1 = v0 + s.a * L, v2 = v1 - s.LegNormal() * B;
        o.Ring({v0, v1, v2, v2 - s.a * L});
        return;
    }
    // On its side the tray shows its wall: the outer corner at "Mid", each leg H wide, the inner corner cut between
    // the legs' halves, as the wall of the body is.
    const AcGePoint3d top1 = p1 + s.b * H, top2 = p2 + s.a * H;
    // The cut joins the points L / 2 back from each port's end: with L 400, it starts 200 from one
    // and ends 200 from the other.
    o.Ring({p2, s.mid, p1, top1, top1 - s.a * (L / 2), top2 - s.b * (L / 2), top2});
}

void Down135(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length, t = kTan22;
    const AcGePoint3d& M = s.mid;
    if (!flat) {
        const auto [p1, p2] = PortPoints(s);
        o.StorePorts();
        const AcGeVector3d N = s.LegNormal();
        // The sloping leg's reach behind "Mid", foreshortened: 241.4 for H 100 and L 300. The line
        // across at "Mid" parts it from the level leg.
        const double j = kSin45 * (t * H + L);
        o.Ring({M - N * (B / 2) - s.a * j, p1 - N * (B / 2), p1 + N * (B / 2), M + N * (B / 2) - s.a * j});
        o.Cross(M - N * (B / 2), M + N * (B / 2));
        return;
    }
    // "Mid" is the outer corner here, the reverse of Up135: its walls are L + kTan22 * H long, and
    // the inner ones, which meet at v5, are L long. No ports are set in this view.
    const AcGePoint3d v0 = M + s.a * (t * H + L) + s.n * H, v5 = v0 - s.a * L;
    o.Ring({v0, M + s.a * (t * H + L), M, M + s.b * (t * H + L), v5 + s.b * L, v5});
    o.Cross(M, v5);
}

// The side elbows: port 1 lies ahead of "Mid" along a, and L1 and L2 are the legs' lengths.

void SideDown(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L1 = s.length1, L2 = s.length2;
    const AcGePoint3d& M = s.mid;
    if (!flat) {
        const auto [p1, p2] = PortPoints(s);
        o.StorePorts();
        // With L1 500 and B 200, g is 150. The line drawn H in from the wall is 300 long, and the
        // two short strokes join it to the wall at 150 and 300 from the port.
        const double g = (L1 - B) / 2;
        const AcGePoint3d v1 = p1 - s.m * (B / 2), v2 = p1 + s.m * (B / 2);
        o.Ring({v1 - s.a * L1, v1, v2, v2 - s.a * L1});
        const AcGeVector3d up = s.m * H;
        o.Cross(v1 + up, v1 - s.a * (2 * g) + up);
        o.Cross(v1 - s.a * g + up, v1 - s.a * g);
        o.Cross(v1 - s.a * (2 * g) + up, v1 - s.a * (2 * g));
        return;
    }
    // Taking "Mid" as the origin, a as x and b as y, B 200, H 100, L1 500 and L2 400 give a riser
    // from x -100 to 100 with its top at y 400. The cut runs from (100, 250) to v3 at (250, 100),
    // and port 1's end stands at x 400.
    const AcGePoint3d v0 = M + s.b * L2 - s.a * (B / 2), v1 = v0 + s.a * B;
    const AcGePoint3d v5 = M + s.a * (L1 - B / 2), v6 = v5 - s.a * L1, v7 = v6 + s.b * H;
    // Port 1's end is H wide and the cut starts halfway along the level leg, as in the body, so that the outline
    // never crosses itself.
    const AcGePoint3d v4 = v5 + s.b * H, v3 = v4 - s.a * ((L1 - B) / 2);
    o.Ring({v0, v1, v1 - s.b * ((L2 - H) / 2), v3, v4, v5, v6, v7, v0 - s.b * ((L2 - H) / 2)});
    // Carries the level leg's upper wall on from the cut to the far side, under the riser.
    o.Cross(v7, v3);
}

void SideUp(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L1 = s.length1, L2 = s.length2;
    const AcGePoint3d p1 = s.mid + s.a * (L1 - B / 2);
    if (!flat) {
        o.StorePorts();
        const AcGePoint3d v0 = p1 - s.m * (B / 2), v1 = v0 - s.a * L1, v2 = v1 + s.m * B;
        o.Ring({v0, v1, v2, p1 + s.m * (B / 2)});
        // The lines across mark where the corner cut starts, halfway along the L1 - B that the
        // riser leaves free, and then the riser's side wall, B wide and H deep, with v7 as the
        // point where they join.
        const AcGePoint3d v4 = v0 - s.a * ((L1 - B) / 2), v5 = v4 + s.m * B, v6 = v1 + s.a * B;
        const AcGePoint3d v7 = v6 + s.m * H, v8 = v1 + s.m * H;
        o.Cross(v4, v5);
        o.Cross(v6, v7);
        o.Cross(v7, v8);
        o.Cross(v5, v7);
        return;
    }
    const AcGePoint3d back = p1 - s.a * L1;
    const AcGePoint3d v1 = back - s.b * H, v2 = v1 + s.b * L2, v3 = v2 + s.a * B;
    // The cut starts a third of L1 from port 1 and ends halfway up the part of the riser above the
    // level leg. With L1 600, L2 400 and H 100 that is 200 from the port and 150 above the leg's
    // upper wall.
    const AcGePoint3d v4 = back + s.a * B + s.b * ((L2 - H) / 2), v5 = p1 - s.a * (L1 / 3);
    o.Ring({p1 - s.b * H, v1, v2, v3, v4, v5, p1});
    // The first line carries the level leg's upper wall through to the back, and the second
    // crosses the riser at the height where the cut ends.
    o.Cross(v5, back);
    o.Cross(v4, back + s.b * ((L2 - H) / 2));
}

void DownOutward(Builder& o, bool flat) {
    const ElbowShape& s = o.s;
    const double B = s.width, H = s.height, L = s.length;
    const auto [p1, p2] = PortPoints(s);
    o.StorePorts();
    if (!flat) {
        const AcGeVector3d N = s.LegNormal();
        const AcGePoint3d v0 = p1 - N * (B / 2), v1 = v0 + s.a * L, v2 = p1 + N * (B / 2) + s.a * L;
        o.Ring({v0, v1, v2, p1 + N * (B / 2)});
        // Stands H short of the far end, where the leg that turns down begins.
        o.Cross(v1 - s.a * H, v2 - s.a * H);
        return;
    }
    const AcGePoint3d v1 = p2 + s.a * H, v2 = v1 - s.b * (L / 2), v3 = p1 + s.a * L + s.b * H, v4 = p1 + s.a * L;
    const AcGePoint3d v7 = p1 + s.b * H, v8 = v7 + s.a * (L / 2);
    // The point at L / 2 between v4 and p1 lies on a straight wall: it makes no bend but adds an
    // edge, so the ring has ten. Dropping it would shift every later index.
    o.Ring({p2, v1, v2, v3, v4, p1 + s.a * (L / 2), p1, v7, v8, p2 - s.b * (L / 2)});
    o.Cross(v8, v2);
    o.Cross(v7, v4);
}

/// The keys without which a family draws nothing; "Cover" among them, though only its presence counts.
std::vector<Key> RequiredKeys(Family family, bool flat) {
    using keys::kMainBranch;
    // The list depends on the view because the two views measure different things: kDown135 on its
    // side needs no width, for instance, while its other view does.
    switch (family) {
        case Family::kFlat90:
        case Family::kFlat135: return {kMainBranch, kMinorBranch, kMid, kLength, kWidth};
        case Family::kUp90:
            return flat ? std::vector<Key>{kMainBranch, kMinorBranch, kMid, kLength, kHeight}
                        : std::vector<Key>{kMainBranch, kMinorBranch, kMid, kLength, kWidth, kHeight};
        case Family::kUp135:
            return flat ? std::vector<Key>{kMainBranch, kMainOpening, kMinorBranch, kMid, kLength, kWidth, kHeight}
                        : std::vector<Key>{kMainBranch, kMinorBranch, kMid, kLength, kWidth, kHeight};
        case Family::kDown135:
            return flat ? std::vector<Key>{kMainBranch, kMinorBranch, kMainOpening, kMid, kLength, kHeight}
                        : std::vector<Key>{kMainBranch, kCover, kMinorBranch, kMid, kLength, kWidth, kHeight};
        case Family::kDown90: return {kMainBranch, kMinorBranch, kCover, kMid, kLength, kWidth};
        case Family::kSideDown:
        case Family::kSideUp:
            return flat ? std::vector<Key>{kMainBranch, kMinorBranch, kMid, kLength1, kLength2, kWidth, kHeight}
                        : std::vector<Key>{kMainBranch, kMinorOpening, kMid, kLength1, kWidth, kHeight};
        case Family::kDownOutward: return {kMainBranch, kMinorBranch, kCover, kMid, kLength, kWidth, kHeight};
        case Family::kNone: break;
    }
    return {};
}

}  // namespace

// Draws a corner whose legs close at less than one radian, without bevel or arc. It checks its own
// keys, height included although no length here uses it, and sets no ports.
Outline SharpOutline(const ElbowShape& s, const TDbXDataMap& map) {
    Builder o{s, {}};
    if (!HasKeys(map, {keys::kMainBranch, kMinorBranch, kMid, kLength, kWidth, kHeight})) return {};
    const double B = s.width, L = s.length;
    const double w1 = s.reducing && s.branchWidth > s.mainWidth ? s.branchWidth / 2 : B / 2;
    const AcGePoint3d p1 = s.mid - s.a * (L - B / 2), p2 = s.mid + s.b * (L - B / 2);
    const AcGeVector3d ra = s.SideOfA(), rb = s.SideOfB();
    const AcGePoint3d o1 = p1 + ra * w1, i1 = p1 - ra * w1, o2 = p2 + rb * (B / 2), i2 = p2 - rb * (B / 2);
    // c is the outer corner, k the inner one, and x the point where the lines of the two port ends
    // cross. Comparing distances from c tells whether the inner corner would fall beyond the
    // ports; if so, four points take the place of six.
    const AcGePoint3d c = Meet(o1, s.a, o2, -s.b), k = Meet(i1, s.a, i2, -s.b), x = Meet(o1, -ra, o2, -rb);
    // Legs too short for an inner corner end where their port ends cross.
    if (k.distanceTo(c) > x.distanceTo(c)) {
        o.Ring({o1, c, o2, x});
    } else {
        o.Ring({o1, c, o2, i2, k, i1});
    }
    return o.out;
}

// Apart from the sharp case it checks no keys, so callers have to make sure that the length, width
// and "Mid" are there; PlanOutline and the inner lines both do.
Outline FlatOutline(const ElbowShape& s, const TDbXDataMap& map) {
    if (std::trunc(CornerAngle(s)) < 1) return SharpOutline(s, map);
    Builder o{s, {}};
    if (s.reducing) {
        Flat90Reducing(o);
    } else {
        Flat90Square(o);
    }
    return o.out;
}

LegPlane PlanPlane(const ElbowShape& s) {
    const LegPlane plane = s.Plane();
    // An oblique plane that still stands upright, such as that of an elbow turned 30° about the
    // vertical, is treated as a world plane: ZX when the first leg is level, YZ when it is not.
    // Tilted planes stay oblique.
    if (plane != LegPlane::kOblique || !s.LegNormal().isPerpendicularTo(AcGeVector3d::kZAxis)) return plane;
    return s.a.isPerpendicularTo(AcGeVector3d::kZAxis) ? LegPlane::kZX : LegPlane::kYZ;
}

Outline PlanOutline(const ElbowShape& s, const TDbXDataMap& map) {
    const LegPlane plane = PlanPlane(s);
    const bool flat = plane == LegPlane::kXY;
    const std::vector<Key> required = RequiredKeys(s.family, flat);
    const bool complete = std::ranges::all_of(required, [&](Key key) { return map.Has(key); });
    // kNone has to be tested by itself, because its list of keys is empty and an empty list counts
    // as complete.
    if (s.family == Family::kNone || !complete) return {};
    Builder o{s, {}};
    switch (s.family) {
        case Family::kFlat90:
            // Oblique legs are refused for the flat families only; the others fall to their view
            // for legs outside the XY plane.
            if (plane == LegPlane::kOblique) return {};
            if (!flat) {
                if (!HasKeys(map, {kMainOpening, kCover, kHeight})) return {};
                Flat90Upright(o, plane);
            } else {
                return FlatOutline(s, map);
            }
            break;
        case Family::kFlat135:
            if (plane == LegPlane::kOblique || !HasKeys(map, {kMainOpening})) return {};
            if (flat) {
                Flat135(o, map);
            } else if (HasKeys(map, {kHeight})) {
                // Without a height the upright view leaves the outline empty, which callers take
                // as nothing to draw.
                Flat135Upright(o, plane);
            }
            break;
        case Family::kUp90: Up90(o, flat); break;
        case Family::kUp135: Up135(o, flat); break;
        case Family::kDown90: Down90(o, flat); break;
        case Family::kDown135: Down135(o, flat); break;
        case Family::kSideDown: SideDown(o, flat); break;
        case Family::kSideUp: SideUp(o, flat); break;
        case Family::kDownOutward: DownOutward(o, flat); break;
        case Family::kNone: break;
    }
    return o.out;
}

void StoreOutlinePoints(const Outline& outline, TDbXDataMap& map) {
    // Points that the outline lacks are skipped, not cleared, so earlier values stay in the map,
    // where the inner lines may still read the arc points.
    if (outline.ports) StoreConnectPoints(*outline.ports, map);
    if (outline.centerArcPoint) map.SetAt(kCenterArcPoint, *outline.centerArcPoint);
    if (outline.cornerArcPoint) map.SetAt(kCornerArcPoint, *outline.cornerArcPoint);
}

}  // namespace elbow
