// The tee in plan, by kind and by how it lies: the full plan where the main run and the branch lie level, else the
// main run with the branch seen end-on, or the main run seen end-on. Edges come first, then the lines within them.
#include <numbers>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/line.h"
#include "core/lines.h"
#include "core/vectors.h"
#include "electrical/common/corners.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/tee/tee.h"
#include "electrical/tee/tee_shape.h"

using namespace tray;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

// Builds the tee's outline, inner lines, polyline and faces from one chain of line and arc
// elements. BuildOutline picks a drawing routine by kind and by the plane of the main run and
// branch; the routine appends the edges first and returns their number. That number divides the
// chain: GetCurvesInSide copies what follows it, and MakePolyCurve passes it on to the polyline.
// MakePolyCurveFaces instead picks corners by element index. A change to the order or number of
// elements in a routine must therefore be carried through to its count and to those indices.
constexpr double kHalfTurn = std::numbers::pi;
constexpr double kQuarterTurn = std::numbers::pi / 2;

/// Lines appended to a chain, in a frame about the tee's middle.
class Builder {
public:
    // With w left at zero the frame has two axes and z has no effect. Elements go straight into
    // the caller's chain, which is held by reference.
    Builder(TComplexCurve& curve, const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v,
            const AcGeVector3d& w = {})
        : curve_(curve), origin_(origin), u_(u), v_(v), w_(w) {}

    AcGePoint3d P(double x, double y, double z = 0) const { return origin_ + u_ * x + v_ * y + w_ * z; }

    void Line(const AcGePoint3d& from, const AcGePoint3d& to) { curve_.append(LineElement(from, to)); }
    void Arc(const AcGePoint3d& from, const AcGePoint3d& middle, const AcGePoint3d& to) {
        curve_.append(ArcElement(from, middle, to));
    }
    // A list of n points gives n - 1 lines, which is how the edge counts returned below come
    // about; a closed outline has to repeat its first point. The list must not be empty, since the
    // loop looks at the point after the first before it tests anything.
    void Path(std::initializer_list<AcGePoint3d> points) {
        for (auto it = points.begin(); it + 1 != points.end(); ++it) Line(*it, *(it + 1));
    }
    /// A closed rectangle from (x0, y0) through (x1, y0), (x1, y1) and (x0, y1).
    void Rectangle(double x0, double y0, double x1, double y1) {
        // These four lines run head to tail, so the corners can later be read as the first line's
        // start and the ends of the first three.
        Path({P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y0)});
    }
    /// Lines at each x from y0 to y1.
    void Crosses(std::initializer_list<double> xs, double y0, double y1) {
        for (const double x : xs) Line(P(x, y0), P(x, y1));
    }

private:
    TComplexCurve& curve_;
    AcGePoint3d origin_;
    AcGeVector3d u_, v_, w_;
};

/// The two points at which a round corner meets its sides: half the shorter side from the corner, along each.
struct Fillet {
    // Callers name the sides in the order in which the outline passes them: it arrives at onFirst,
    // follows the arc and leaves from onSecond.
    AcGePoint3d onFirst, onSecond;
};

Fillet FilletAt(const AcGePoint3d& corner, const AcGePoint3d& first, const AcGePoint3d& second) {
    // Equal distances from the corner let one arc touch both sides. Sides of 300 and 150 both give
    // up 75, so at least half of each remains straight.
    const double leg = std::min(corner.distanceTo(first), corner.distanceTo(second));
    return {corner + Direction(corner, first) * (leg / 2), corner + Direction(corner, second) * (leg / 2)};
}

// Distances in the plan's frame about the middle: k is how far the chamfers start in from the main
// run's ends, lb where the branch ends, e where the chamfers meet the branch's sides, and s where
// the sides start when the corners are square.
struct PlanSizes {
    double w0 = 0, w1 = 0, wb = 0;
    double k = 0, lb = 0, e = 0, s = 0;
};

/// The widths at port 0's end, port 1's end and of the branch, and where the chamfers and the branch end lie.
PlanSizes HorizontalSizes(const TeeFrame& f, const TDbXDataMap& map) {
    const double L1 = f.l1, L2 = f.l2, B = f.width;
    PlanSizes z;
    if (map.Get(kReducing, 0) == 0) {
        // With L1 = 800, L2 = 500 and B = 200 this gives k = 150, lb = 400, e = 250 and s = 100.
        // The chamfer then runs from (250, 100) to (100, 250), at 45 degrees.
        z = {B, B, B, (L1 - B) / 4, L2 - B / 2, (L1 + B) / 4, B / 2};
        return z;
    }
    const double main = map.Get(kMainWidth, 0.0), branch = map.Get(kBranchWidth, 0.0);
    const double other = map.Get(kArmWidth[2], 0.0);
    if (map.Get(kDataVersion, 0) == 1) {
        // The third arm width belongs to port 0's end in this function. A value missing or near 0
        // means that the main run keeps one width throughout.
        z.w0 = std::abs(other) > 0.0001 ? other : main;
        z.w1 = main;
        z.wb = branch;
        z.k = (L1 - std::max({main, branch, z.w0})) / 4;
        // h is half the mean of the two end widths and takes the place of B / 2. Ends of 200 and
        // 300 give h = 125, so the branch ends at L2 - 125 and s is 300 - 125 = 175.
        const double h = (z.w0 + z.w1) / 4;
        z.lb = L2 - h;
        z.e = h + z.k;
        z.s = z.w1 - h;
    } else {
        z.w0 = other != 0 ? other : main;
        z.w1 = main;
        z.wb = branch;
        // A branch wider than the main run sets the chamfer from its own width. With L1 = 900, B =
        // 200, main = 200 and branch = 300, k is 150 and e is 300 + 150 - 100 = 350.
        z.k = branch > main ? (L1 - branch) / 4 : (L1 - B) / 4;
        z.lb = L2 - B / 2;
        z.e = std::max(branch, main) + z.k - B / 2;
        z.s = main - B / 2;
    }
    return z;
}

/// The sizes of a branch at a skew angle: the widths at both ends, of the branch, and the branch end.
PlanSizes SkewSizes(const TeeFrame& f, const TDbXDataMap& map) {
    const double B = f.width, L2 = f.l2;
    // k, e and s stay 0, because HorizontalSkew finds its corners by intersection and has no
    // chamfers.
    PlanSizes z{B, B, B, 0, L2 - B / 2, 0, 0};
    if (map.Get(kReducing, 0) == 0) return z;
    const double main = map.Get(kMainWidth, 0.0), other = map.Get(kArmWidth[2], 0.0);
    z.wb = map.Get(kBranchWidth, 0.0);
    z.w0 = main;
    z.w1 = main;
    if (map.Get(kDataVersion, 0) == 1) {
        z.w1 = std::abs(other) > 0.0001 ? other : main;
        // The quarter of the summed end widths is half their mean; when both ends are equal it is
        // simply half the main width.
        z.lb = L2 - (z.w1 + main) / 4;
    }
    return z;
}

// Draws a branch at a slant: the near edges of the main run are cut with the branch's sides to
// give the two inside corners. The chain starts at port 1's far corner and goes to port 0 first,
// the opposite way round to HorizontalPlan, but the elements keep the same roles by index, which
// HorizontalPlanFaces relies on.
int HorizontalSkew(const TeeFrame& f, const TDbXDataMap& map, TComplexCurve& curve) {
    const PlanSizes z = SkewSizes(f, map);
    const AcGePoint3d& M = f.mid;
    const AcGeVector3d& a = f.a;
    const AcGeVector3d& b = f.b;
    const AcGeVector3d axis = -f.Plane();
    const AcGeVector3d across = Rotated(-a, kQuarterTurn, axis).normal();     // towards the branch
    const AcGeVector3d branchSide = Rotated(b, kQuarterTurn, axis).normal();  // on the side of +a
    const double L1 = f.l1;
    // Each near corner uses the width of its own end, so the two near edges may lie at different
    // distances from the middle.
    const AcGePoint3d end1Near = M + across * (z.w1 / 2) + a * (L1 / 2);
    const AcGePoint3d end0Near = M + across * (z.w0 / 2) - a * (L1 / 2);
    const AcGePoint3d branchPlus = M + branchSide * (z.wb / 2) + b * z.lb;
    const AcGePoint3d branchMinus = M - branchSide * (z.wb / 2) + b * z.lb;
    const auto plusCorner = IntersectLines(end1Near, branchPlus, -a, -b);
    const auto minusCorner = IntersectLines(end0Near, branchMinus, a, -b);
    // Checked before anything is appended, so a failure leaves the chain as it was.
    if (!plusCorner || !minusCorner) return 0;

    Builder o(curve, M, a, b);
    const AcGePoint3d start = M - across * (z.w1 / 2) + a * (L1 / 2);
    const AcGePoint3d end0Far = M - across * (z.w0 / 2) - a * (L1 / 2);
    // Only round corners change this outline; every other corner setting gives the plain
    // eight-sided one.
    if (!IsRound(CornerOf(map))) {
        o.Path({start, end0Far, end0Near, *minusCorner, branchMinus, branchPlus, *plusCorner, end1Near, start});
        return 8;
    }
    // The angle between the sides at the minus corner, where the outline turns from -a to b; the
    // plus corner has the rest of the half turn. For a branch 60 degrees from a these are 120 and
    // 60 degrees.
    const double angle = (-a).angleTo(b);
    const Fillet minus = FilletAt(*minusCorner, end0Near, branchMinus);
    const Fillet plus = FilletAt(*plusCorner, branchPlus, end1Near);
    o.Path({start, end0Far, end0Near, minus.onFirst});
    o.Arc(minus.onFirst, ArcCornerPoint(minus.onFirst, minus.onSecond, *minusCorner, angle), minus.onSecond);
    o.Path({minus.onSecond, branchMinus, branchPlus, plus.onFirst});
    o.Arc(plus.onFirst, ArcCornerPoint(plus.onFirst, plus.onSecond, *plusCorner, kHalfTurn - angle), plus.onSecond);
    o.Path({plus.onSecond, end1Near, start});
    // Eight lines and two arcs, each arc counting as one edge.
    return 10;
}

int HorizontalPlan(const TeeFrame& f, const TDbXDataMap& map, TComplexCurve& curve) {
    const AcGeVector3d& a = f.a;
    const AcGeVector3d& b = f.b;
    constexpr double kSkewTolerance = 0.001;
    // Directions within the tolerance of parallel or square are drawn as exactly that, so a branch
    // off by a rounding error still gets the regular outline.
    if (!a.isParallelTo(b, AcGeTol(kSkewTolerance)) && !a.isPerpendicularTo(b, AcGeTol(kSkewTolerance))) {
        return HorizontalSkew(f, map, curve);
    }
    const PlanSizes z = HorizontalSizes(f, map);
    const double L1 = f.l1;
    Builder o(curve, f.mid, a, b);
    // The points run round the outline from port 0's far corner: p0 to p1 is the back, p2 to p3
    // and p8 to p9 are the near edges, p3 to p4 and p7 to p8 the chamfers, and p5 to p6 the
    // branch's end.
    const AcGePoint3d p0 = o.P(-L1 / 2, -z.w0 / 2), p1 = o.P(L1 / 2, -z.w1 / 2), p2 = o.P(L1 / 2, z.w1 / 2),
                      p3 = o.P(L1 / 2 - z.k, z.w1 / 2), p4 = o.P(z.wb / 2, z.e), p5 = o.P(z.wb / 2, z.lb),
                      p6 = o.P(-z.wb / 2, z.lb), p7 = o.P(-z.wb / 2, z.e), p8 = o.P(-(L1 / 2 - z.k), z.w0 / 2),
                      p9 = o.P(-L1 / 2, z.w0 / 2);
    const Corner corner = CornerOf(map);
    if (corner == Corner::kSquare) {
        // Square corners need one point on each side where the chamfer has two, hence eight edges
        // instead of ten.
        o.Path({p0, p1, p2, o.P(z.wb / 2, z.s), p5, p6, o.P(-z.wb / 2, z.s), p9, p0});
        return 8;
    }
    if (!IsRound(corner)) {
        o.Path({p0, p1, p2, p3, p4, p5, p6, p7, p8, p9, p0});
        return 10;
    }
    if (map.Get(kReducing, 0) == 0) {
        o.Path({p0, p1, p2, p3});
        // Without reduction p3 and p4 are equally far from the middle, their coordinates being
        // each other's swapped: (250, 100) and (100, 250) in the example above. The same holds for
        // p7 and p8.
        o.Arc(p3, ArcMidPoint(p4, p3, f.mid), p4);
        o.Path({p4, p5, p6, p7});
        o.Arc(p7, ArcMidPoint(p7, p8, f.mid), p8);
        o.Path({p8, p9, p0});
        return 10;
    }
    // A reducing tee rounds the inside corners where its sides would meet.
    const AcGePoint3d plusCorner = o.P(z.wb / 2, z.w1 / 2), minusCorner = o.P(-z.wb / 2, z.w0 / 2);
    // The leg is measured to the main run's end and to the branch's end, so a short stub on either
    // side limits the rounding. Each corner takes the width of its own end of the main run.
    const Fillet plus = FilletAt(plusCorner, p2, p5);
    const Fillet minus = FilletAt(minusCorner, p6, p9);
    const double angle = a.angleTo(b);
    o.Path({p0, p1, p2, plus.onFirst});
    o.Arc(plus.onFirst, ArcCornerPoint(plus.onFirst, plus.onSecond, plusCorner, angle), plus.onSecond);
    o.Path({plus.onSecond, p5, p6, minus.onFirst});
    o.Arc(minus.onFirst, ArcCornerPoint(minus.onFirst, minus.onSecond, minusCorner, kHalfTurn - angle), minus.onSecond);
    o.Path({minus.onSecond, p9, p0});
    // The same element order as the other round outline, with arcs at indices 3 and 7, so the face
    // code handles both alike.
    return 10;
}

/// Kind 1 seen along its main run: the main run's section, run on into the branch.
int HorizontalMainEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L2 = f.l2;
    Builder o(curve, f.mid, f.b, f.na);
    // Six points make five lines, of which four are edges: the fifth, at B / 2, already belongs to
    // the inner lines. The edges leave the top of the main run open between -B / 2 and B / 2.
    o.Path({o.P(-B / 2, H), o.P(-B / 2, 0), o.P(L2 - B / 2, 0), o.P(L2 - B / 2, H), o.P(B / 2, H), o.P(B / 2, 0)});
    // L2 / 2 lies midway between the main run's side at B / 2 and the branch's end at L2 - B / 2.
    o.Line(o.P(L2 / 2, H), o.P(L2 / 2, 0));
    return 4;
}

/// Kind 1 seen along its branch: the main run's side.
int HorizontalBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1;
    Builder o(curve, f.mid, f.a, f.Plane());
    o.Rectangle(-L1 / 2, -H / 2, L1 / 2, H / 2);
    // The inner pair marks the branch's sides and the outer pair the starts of the chamfers. With
    // L1 = 800 and B = 200 they stand at -250, -100, 100 and 250.
    o.Crosses({-(L1 + B) / 4, -B / 2, B / 2, (L1 + B) / 4}, -H / 2, H / 2);
    return 4;
}

/// Kind 2 with its main run upright: the main run end-on and the branch going off level.
int UpMainEnd(const TeeFrame& f, TComplexCurve& curve) {
    // m is halfway along the branch, which runs from 0 to L2 - H here; the main run's body takes
    // -H to 0.
    const double B = f.width, H = f.height, L2 = f.l2, m = (L2 - H) / 2;
    Builder o(curve, f.mid, f.b, f.Plane());
    // Eight points give seven edges. The side at -H is left open, so this chain does not close.
    o.Path({o.P(-H, -B / 2), o.P(0, -B / 2), o.P(m, -B / 2), o.P(L2 - H, -B / 2), o.P(L2 - H, B / 2), o.P(m, B / 2),
            o.P(0, B / 2), o.P(-H, B / 2)});
    o.Line(o.P(0, -B / 2), o.P(0, B / 2));
    o.Line(o.P(m, -B / 2), o.P(m, B / 2));
    return 7;
}

/// Kind 3 with its main run upright.
int DownMainEnd(const TeeFrame& f, TComplexCurve& curve) {
    // The body takes 0 to H and the branch H to L2, with m midway between them: 300 for H = 100
    // and L2 = 500.
    const double B = f.width, H = f.height, L2 = f.l2, m = (H + L2) / 2;
    Builder o(curve, f.mid, f.b, f.Plane());
    o.Path({o.P(0, -B / 2), o.P(H, -B / 2), o.P(m, -B / 2), o.P(L2, -B / 2), o.P(L2, B / 2), o.P(m, B / 2),
            o.P(H, B / 2), o.P(0, B / 2), o.P(0, -B / 2)});
    // The lines inside the outline follow the eight edges. The last one, at 0, lies on the closing
    // edge.
    o.Crosses({H, m, 0}, -B / 2, B / 2);
    return 8;
}

/// Kinds 2 and 3 with the main run level: the branch rises or falls out of the middle.
int VerticalBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1;
    Builder o(curve, f.mid, f.a, f.Plane());
    o.Rectangle(-L1 / 2, B / 2, L1 / 2, -B / 2);
    // The opening is H wide along the main run in this view, so H stands where B does in
    // HorizontalBranchEnd.
    o.Crosses({-(L1 + H) / 4, -H / 2, H / 2, (L1 + H) / 4}, B / 2, -B / 2);
    return 4;
}

/// Kinds 5 and 8 lying level: the branch leaves the main run's far wall.
int DownFace(const TeeFrame& f, TComplexCurve& curve) {
    // q is where the flare leaves the main run and m where it reaches the branch's width. With L1
    // = 800, B = 200, H = 100 and L2 = 500 the flare narrows from 250 at height 100 to 100 at
    // height 300.
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (H + L2) / 2;
    Builder o(curve, f.mid, f.a, f.b);
    // Starts at the branch's end, not at the main run as UpFace does, so the two outlines need
    // different indices for the same faces.
    o.Path({o.P(-B / 2, L2), o.P(B / 2, L2), o.P(B / 2, m), o.P(q, H), o.P(L1 / 2, H), o.P(L1 / 2, 0), o.P(-L1 / 2, 0),
            o.P(-L1 / 2, H), o.P(-q, H), o.P(-B / 2, m), o.P(-B / 2, L2)});
    // These two lines close off the flare from the branch and from the main run, and come after
    // the ten edges.
    o.Line(o.P(-B / 2, m), o.P(B / 2, m));
    o.Line(o.P(-q, H), o.P(q, H));
    return 10;
}

/// Kinds 4 and 9 lying level.
int UpFace(const TeeFrame& f, TComplexCurve& curve) {
    // The main run's body lies below the middle, from -H to 0, so the branch ends at L2 - H and
    // the flare at half of that.
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, q = (L1 + B) / 4, m = (L2 - H) / 2;
    Builder o(curve, f.mid, f.a, f.b);
    o.Path({o.P(-L1 / 2, -H), o.P(L1 / 2, -H), o.P(L1 / 2, 0), o.P(q, 0), o.P(B / 2, m), o.P(B / 2, L2 - H),
            o.P(-B / 2, L2 - H), o.P(-B / 2, m), o.P(-q, 0), o.P(-L1 / 2, 0), o.P(-L1 / 2, -H)});
    o.Line(o.P(-q, 0), o.P(q, 0));
    o.Line(o.P(-B / 2, m), o.P(B / 2, m));
    return 10;
}

// Draws the main run's face with the branch set against its lower edge. The rectangle gives the
// four edges and all the rest is inner lines. H - B / 2 is the height H measured up from the edge
// at -B / 2; with B = 200 and H = 100 the branch reaches from -100 to 0.
int SideDownBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1, q = (L1 + B) / 4;
    Builder o(curve, f.mid, f.a, f.nb);
    o.Rectangle(-L1 / 2, -B / 2, L1 / 2, B / 2);
    o.Crosses({-q, -B / 2, B / 2, q}, -B / 2, H - B / 2);
    o.Line(o.P(-L1 / 2, H - B / 2), o.P(-B / 2, H - B / 2));
    o.Line(o.P(B / 2, H - B / 2), o.P(L1 / 2, H - B / 2));
    return 4;
}

// Differs from SideDownBranchEnd in the outer lines, which run the full width, and in the slanting
// lines that join them to the branch's top corners. The order of the lines matters:
// MakePolyCurveFaces reads the upright ones by index.
int SideUpBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1, q = (L1 + B) / 4, top = H - B / 2;
    Builder o(curve, f.mid, f.a, f.nb);
    o.Rectangle(-L1 / 2, -B / 2, L1 / 2, B / 2);
    o.Line(o.P(-q, -B / 2), o.P(-q, B / 2));
    o.Line(o.P(-B / 2, -B / 2), o.P(-B / 2, top));
    o.Line(o.P(B / 2, -B / 2), o.P(B / 2, top));
    o.Line(o.P(q, -B / 2), o.P(q, B / 2));
    o.Line(o.P(-q, B / 2), o.P(-B / 2, top));
    o.Line(o.P(B / 2, top), o.P(q, B / 2));
    o.Line(o.P(-B / 2, top), o.P(B / 2, top));
    return 4;
}

// Places the branch's footprint, B by H, centrally on the main run's face and joins its corners to
// the cross lines at q. The footprint's four lines take indices 4 to 7, directly after the
// rectangle, where the face code looks for them.
int SideMiddleBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1, q = (L1 + B) / 4;
    Builder o(curve, f.mid, f.a, f.nb);
    o.Rectangle(-L1 / 2, B / 2, L1 / 2, -B / 2);
    o.Path({o.P(-B / 2, H / 2), o.P(B / 2, H / 2), o.P(B / 2, -H / 2), o.P(-B / 2, -H / 2), o.P(-B / 2, H / 2)});
    o.Line(o.P(-B / 2, H / 2), o.P(-q, B / 2));
    o.Line(o.P(-B / 2, -H / 2), o.P(-q, -B / 2));
    o.Line(o.P(B / 2, -H / 2), o.P(q, -B / 2));
    o.Line(o.P(B / 2, H / 2), o.P(q, B / 2));
    o.Crosses({-q, q}, B / 2, -B / 2);
    return 4;
}

/// Kind 7 lying level: the outline of a side elbow that turns down, on the tee's own sizes. Port 1's end is H wide and
/// the cut starts halfway along the level leg, so that the outline never crosses itself.
int CornerDownPlan(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2;
    const AcGePoint3d& M = f.mid;
    const AcGeVector3d& a = f.a;
    const AcGeVector3d& b = f.b;
    const AcGePoint3d v0 = M + b * L2 - a * (B / 2), v1 = v0 + a * B;
    const AcGePoint3d v5 = M + a * (L1 - B / 2), v6 = v5 - a * L1, v7 = v6 + b * H;
    // v3 falls at L1 / 2 along a, midway between the branch's side at B / 2 and the end at L1 - B
    // / 2. With L1 = 600, B = 200 and H = 100 it is (300, 100).
    const AcGePoint3d v4 = v5 + b * H, v3 = v4 - a * ((L1 - B) / 2);
    Builder o(curve, M, a, b);
    // The two points taken back from v1 and v0 lie halfway between the branch's end and the level
    // leg. Ten points make nine edges, and the line from v7 to v3 is the one inner line.
    o.Path({v0, v1, v1 - b * ((L2 - H) / 2), v3, v4, v5, v6, v7, v0 - b * ((L2 - H) / 2), v0});
    o.Line(v7, v3);
    return 9;
}

int CornerDownBranchEnd(const TeeFrame& f, TComplexCurve& curve) {
    const double B = f.width, H = f.height, L1 = f.l1, L2 = f.l2, d = L1 - B / 2 - (L2 - H) / 2;
    // Needs the frame's third axis, because its points do not all lie in one plane of a and b2.
    // Eight points make the seven edges, followed by three inner lines.
    Builder o(curve, f.mid, f.a, f.b2, f.nb);
    o.Path({o.P(-B / 2, 0, -B / 2), o.P(L1 - B / 2, 0, -B / 2), o.P(L1 - B / 2, 0, B / 2), o.P(L1 / 2, 0, B / 2),
            o.P(B / 2, d, 0), o.P(B / 2, L1 - B / 2, 0), o.P(-B / 2, L1 - B / 2, 0), o.P(-B / 2, 0, -B / 2)});
    o.Line(o.P(L1 - B / 2, 0, H - B / 2), o.P(B / 2, H, -B / 2));
    o.Line(o.P(L1 / 2, H, -B / 2), o.P(L1 / 2, 0, -B / 2));
    o.Line(o.P(B / 2, H, -B / 2), o.P(B / 2, 0, -B / 2));
    return 7;
}

}  // namespace

namespace {

/// Builds the kind's outline as it lies; `storesPorts` tells whether that view shows where the ports are.
int BuildOutline(const TeeFrame& f, const TDbXDataMap& map, TComplexCurve& outline, bool& storesPorts) {
    const AcGeVector3d normal = f.Plane();
    // The length is tested first because a main run and branch without a common plane give a zero
    // normal, which has no direction to compare. Such a tee counts as not level.
    const bool level = !normal.isZeroLength() && normal.isParallelTo(AcGeVector3d::kZAxis);
    // The default suits the side and corner kinds; the level kind and the two upright ones set
    // their own value below.
    storesPorts = !level;
    switch (f.kind) {
        case TeeKind::kHorizontal:
            storesPorts = level;
            if (level) return HorizontalPlan(f, map, outline);
            // Off the level this kind is drawn only when its plane faces along X or Y, and only if
            // the main opening is known. Otherwise the chain stays empty.
            if (!map.Has(kMainOpening) || normal.isZeroLength()) return 0;
            if (normal.isParallelTo(AcGeVector3d::kXAxis)) return HorizontalMainEnd(f, outline);
            if (normal.isParallelTo(AcGeVector3d::kYAxis)) return HorizontalBranchEnd(f, outline);
            return 0;
        case TeeKind::kUp:
        case TeeKind::kDown:
            // Only the view with a level main run turns this on again, and that view also needs
            // the cover key.
            storesPorts = false;
            if (f.a.isParallelTo(AcGeVector3d::kZAxis)) {
                return f.kind == TeeKind::kUp ? UpMainEnd(f, outline) : DownMainEnd(f, outline);
            }
            if (f.a.isPerpendicularTo(AcGeVector3d::kZAxis) && map.Has(kCover)) {
                storesPorts = true;
                return VerticalBranchEnd(f, outline);
            }
            return 0;
        case TeeKind::kSideMiddleUp: return level ? UpFace(f, outline) : SideMiddleBranchEnd(f, outline);
        case TeeKind::kSideUp:
            if (level) return UpFace(f, outline);
            // Without the cover key this view draws nothing, whereas the other side kinds do not
            // ask for it.
            return map.Has(kCover) ? SideUpBranchEnd(f, outline) : 0;
        case TeeKind::kSideDown: return level ? DownFace(f, outline) : SideDownBranchEnd(f, outline);
        case TeeKind::kSideMiddleDown: return level ? DownFace(f, outline) : SideMiddleBranchEnd(f, outline);
        case TeeKind::kCornerDown: return level ? CornerDownPlan(f, outline) : CornerDownBranchEnd(f, outline);
        case TeeKind::kUpperCorner: break;
    }
    return 0;
}

}  // namespace

// Gives the ports in the order in which they are stored. The corner kind swaps its second and
// third, and the level kind puts the branch's port at lb, where HorizontalPlan ends the branch, so
// that a reducing width moves both together.
std::array<AcGePoint3d, 3> tee::ConnectPoints(const TeeFrame& f, const TDbXDataMap& map) {
    const auto p = f.Ports();
    if (f.kind == TeeKind::kCornerDown) return {p[0], p[2], p[1]};
    if (f.kind == TeeKind::kHorizontal) return {p[0], p[1], f.mid + f.b * HorizontalSizes(f, map).lb};
    return p;
}

// Returns the number of edges, with the inner lines left after them in the chain. Although const,
// it writes to the tee's map, and so do the functions below that call it.
int TEImpCabTee::MakeOutline(TComplexCurve& outline) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return 0;
    bool storesPorts = false;
    const int edgeCount = BuildOutline(*frame, Map(), outline, storesPorts);
    // Every build records the ports for the tee's description, as its neighbours' modules expect of a drawn tee.
    if (storesPorts && !outline.isEmpty()) StoreConnectPoints(tee::ConnectPoints(*frame, Map()), Map());
    return edgeCount;
}

namespace {

/// How the tee is seen: by the normal of the plane of its main run and branch.
enum class View { kZ, kX, kY, kNone };

// The sign of the normal does not matter, as isParallelTo accepts both senses. A main run and
// branch in line, or a plane oblique to the axes, gives kNone.
View ViewOf(const AcGeVector3d& a, const AcGeVector3d& b) {
    const AcGeVector3d n = a.crossProduct(b);
    if (n.isZeroLength()) return View::kNone;
    if (n.isParallelTo(AcGeVector3d::kZAxis)) return View::kZ;
    if (n.isParallelTo(AcGeVector3d::kXAxis)) return View::kX;
    if (n.isParallelTo(AcGeVector3d::kYAxis)) return View::kY;
    return View::kNone;
}

/// Which lines within an outline a view shows.
enum class Lining { kNone, kEntry, kDownFace };

// What a view adds inside the outline: an optional centre line, the source of the inner lines, and
// the keys that must all be present before any of it is drawn. An empty key list makes no demand.
struct InnerView {
    std::optional<std::array<AcGePoint3d, 2>> centerLine;
    Lining lining = Lining::kEntry;
    std::vector<Key> keys;
};

}  // namespace

// Picks a recipe by kind and view, then carries it out in one place below. The centre line goes in
// first and the lines taken from the outline after it.
int TEImpCabTee::GetCurvesInSide(TComplexCurve& innerLines) const {
    const auto kind = tee::KindOf(Map());
    if (kind && *kind != TeeKind::kUpperCorner && HasKeys(Map(), {kMainBranch, kMinorBranch})) {
        const AcGeVector3d a = UnitVector(Map(), kMainBranch), b = UnitVector(Map(), kMinorBranch);
        const AcGeVector3d nb = UnitVector(Map(), kMinorOpening);
        const AcGePoint3d M = Map().Get(keys::kMid, AcGePoint3d());
        const double L1 = Map().Get(kLength1, 0.0), L2 = Map().Get(kLength2, 0.0), B = Map().Get(kWidth, 0.0),
                     H = Map().Get(kHeight, 0.0);
        // Mm and Mp are the main run's ends at ports 0 and 1. S is the middle moved by half the
        // height against the branch's opening, for views in which the branch is seen from the
        // side.
        const AcGePoint3d Mm = M - a * (L1 / 2), Mp = M + a * (L1 / 2), S = M - nb * (H / 2);
        using Line = std::array<AcGePoint3d, 2>;
        const View view = ViewOf(a, b);
        std::optional<InnerView> inner;
        switch (*kind) {
            case TeeKind::kHorizontal:
                if (view == View::kZ) {
                    // The level plan has no lines beyond its edges, so only centre lines are added
                    // and no recipe is set. The branch's line stops half a main width short of L2,
                    // with B standing in when no main width is stored.
                    if (HasCenterLine(Map()) && HasKeys(Map(), {keys::kMid, kLength1, kLength2})) {
                        const double w = Map().Get(kMainWidth, B);
                        innerLines.append(LineElement(Mm, Mp, CenterLineStyle(Map())));
                        innerLines.append(LineElement(M, M + b * (L2 - w / 2), CenterLineStyle(Map())));
                    }
                } else if (view == View::kX) {
                    inner = InnerView{std::nullopt, Lining::kEntry, {}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mm, Mp}, Lining::kEntry, {keys::kMid, kLength1}};
                }
                break;
            case TeeKind::kUp:
            case TeeKind::kDown: {
                // Matches where the outlines end: UpMainEnd stops at L2 - H, since the body takes
                // H on the other side of the middle, and DownMainEnd at L2.
                const double reach = *kind == TeeKind::kUp ? L2 - H : L2;
                if (view == View::kZ) {
                    inner = InnerView{
                        Line{S + b * reach, S}, Lining::kEntry, {keys::kMid, kMinorOpening, kLength2, kHeight}};
                } else if (view == View::kX) {
                    inner = InnerView{Line{M + b * reach, M}, Lining::kEntry, {keys::kMid, kLength2, kHeight}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mp, Mm}, Lining::kEntry, {keys::kMid, kLength1, kHeight}};
                }
                break;
            }
            case TeeKind::kSideMiddleUp:
                if (view == View::kZ) {
                    inner = InnerView{Line{M, M + b * (L2 - H)}, Lining::kEntry, {keys::kMid, kLength2, kHeight}};
                } else if (view == View::kX) {
                    inner = InnerView{
                        Line{S, S + b * (L2 - H)}, Lining::kEntry, {keys::kMid, kMinorOpening, kLength2, kHeight}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mm, Mp}, Lining::kEntry, {keys::kMid, kLength1, kHeight}};
                }
                break;
            case TeeKind::kSideDown:
                if (view == View::kZ) {
                    inner = InnerView{Line{M, M + b * L2}, Lining::kDownFace, {keys::kMid, kLength2}};
                } else if (view == View::kX) {
                    inner = InnerView{std::nullopt, Lining::kEntry, {}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mp, Mm}, Lining::kEntry, {keys::kMid, kLength1}};
                }
                break;
            case TeeKind::kCornerDown:
                if (view == View::kZ) {
                    inner = InnerView{Line{M + a * (L2 - H), M}, Lining::kEntry, {keys::kMid, kHeight, kLength2}};
                } else if (view == View::kX) {
                    inner = InnerView{std::nullopt, Lining::kEntry, {}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{M + a * (L1 - B / 2), M}, Lining::kEntry, {keys::kMid, kWidth, kLength1}};
                }
                break;
            case TeeKind::kSideMiddleDown:
                if (view == View::kZ) {
                    inner = InnerView{Line{M, M + b * L2}, Lining::kDownFace, {keys::kMid, kLength2}};
                } else if (view == View::kX) {
                    // The lines within its level outline, although it draws kind 4's here: in plan they run along
                    // the main run's middle within the branch's footprint and the cross lines.
                    inner = InnerView{
                        Line{S, S + b * L2}, Lining::kDownFace, {keys::kMid, kLength2, kHeight, kMinorOpening}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mm, Mp}, Lining::kEntry, {keys::kMid, kLength1, kHeight}};
                }
                break;
            case TeeKind::kSideUp:
                if (view == View::kZ) {
                    inner = InnerView{Line{M + b * (L2 - H), M}, Lining::kEntry, {keys::kMid, kLength2, kHeight}};
                } else if (view == View::kX) {
                    inner = InnerView{std::nullopt, Lining::kEntry, {}};
                } else if (view == View::kY) {
                    inner = InnerView{Line{Mp, Mm}, Lining::kEntry, {keys::kMid, kLength1}};
                }
                break;
            case TeeKind::kUpperCorner: break;
        }
        // A missing key read above has already become 0, so this test keeps a line from being
        // drawn with a length of nothing.
        if (inner && std::ranges::all_of(inner->keys, [&](Key key) { return Map().Has(key); })) {
            TComplexCurve outline;
            int count = 0;
            if (inner->lining == Lining::kEntry) {
                count = MakeOutline(outline);
            } else if (const auto frame = TeeFrame::Read(Map())) {
                // DownFace is called directly here, not through MakeOutline, so it does not depend
                // on how the tee lies and stores no ports.
                count = DownFace(*frame, outline);
            }
            if (!outline.isEmpty()) {
                // This sits inside the test for an empty outline, so a view that cannot be drawn
                // gets no centre line either.
                if (HasCenterLine(Map()) && inner->centerLine) {
                    innerLines.append(
                        LineElement((*inner->centerLine)[0], (*inner->centerLine)[1], CenterLineStyle(Map())));
                }
                // Starting at count skips the edges. The elements are copied before the marker is
                // set, which leaves the outline itself unchanged.
                for (int i = count; i < outline.length(); ++i) {
                    TDb::TCurveElement element = outline[i];
                    element.marker = kCenterLineMarker;
                    innerLines.append(element);
                }
            }
        }
    }
    // Judged by the whole chain, so lines that the caller had already put there count as a result
    // too.
    if (innerLines.isEmpty()) return 0;
    SetCenterLineWidth(Map(), innerLines);
    return 1;
}

// Takes away at most one edge for each port at which something is joined. Elements after the
// removed one move down, so each port searches from the start, and an edge count taken before the
// call no longer fits the chain.
void TEImpCabTee::RemoveConnectedEndEdges(TComplexCurve& outline) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return;
    const auto arms = frame->ArmDirections();
    // Read side by side with arms: entry k of both must belong to the same port.
    const tray::Ports ports = PlacePorts();
    for (std::size_t k = 0; k < ports.size(); ++k) {
        if (JoinedObjectAt(*this, ports[k].at).isNull()) continue;
        // Where a port lies at a corner, the line across the arm goes, not the side that ends there too.
        int found = -1;
        for (int i = 0; i < outline.length(); ++i) {
            const TDb::TCurveElement& e = outline[i];
            const AcGePoint3d near = AcGeLineSeg3d(e.start, e.second).closestPointTo(ports[k].at);
            if (near.distanceTo(ports[k].at) >= 0.001) continue;
            // The first element touching the port is only a fallback; one square to the arm
            // replaces it and ends the search.
            if (found < 0) found = i;
            if ((e.second - e.start).isPerpendicularTo(arms[k])) {
                found = i;
                break;
            }
        }
        if (found >= 0) outline.removeAt(found);
    }
}

std::unique_ptr<AcDbPolyline> TEImpCabTee::MakePolyCurve() const {
    const auto frame = TeeFrame::Read(Map());
    TComplexCurve outline;
    // When the frame cannot be read the chain is empty and the count 0, which is why the frame is
    // tested again before it is used below.
    const int edgeCount = MakeOutline(outline);
    // The round corners of a level tee become quarter circles, whatever angle its branch makes.
    const bool round = frame && frame->kind == TeeKind::kHorizontal && IsRound(CornerOf(Map())) &&
                       ViewOf(frame->a, frame->b) == View::kZ;
    return PolylineFromCurves(outline, edgeCount, round ? Arcs::kQuarterCircles : Arcs::kChords);
}

namespace {

/// The starts and ends of an outline's elements, by index.
class Corners {
public:
    // Holds the chain by reference: it must be filled before its indices are read and must outlive
    // this object.
    explicit Corners(const TComplexCurve& curve) : curve_(curve) {}
    int Count() const { return curve_.length(); }
    AcGePoint3d s(int i) const { return curve_[i].start; }
    AcGePoint3d t(int i) const { return curve_[i].end; }

private:
    const TComplexCurve& curve_;
};

/// Those of a level kind-1 tee: the main run, the band across the corners and the branch; round corners in strips
/// that fan from the middle.
void HorizontalPlanFaces(const TeeFrame& f, const Corners& c, const TDbXDataMap& map, std::vector<Quad>& faces) {
    if (c.Count() < 8) return;
    if (!IsRound(CornerOf(map))) {
        if (c.Count() == 8) {
            // With square corners or a slanting branch the eight edges give two faces, one over
            // the main run and one over the branch. Element 7 starts at the main run's last near
            // corner.
            faces.push_back({c.s(0), c.t(0), c.s(2), c.s(7)});
            faces.push_back({c.s(3), c.t(3), c.s(5), c.t(5)});
        } else {
            // Ten edges give the main run, the flare between the two chamfers, and the branch, in
            // that order.
            faces.push_back({c.s(0), c.t(0), c.t(1), c.t(8)});
            faces.push_back({c.s(3), c.t(3), c.s(7), c.t(7)});
            faces.push_back({c.s(4), c.t(4), c.s(6), c.t(6)});
        }
        return;
    }
    if (c.Count() < 9) return;
    const AcGePoint3d& M = f.mid;
    // Drops the points where the arcs meet the near edges to the back of the main run. For a
    // square branch of width 200, (250, 100) goes to (250, -100).
    const AcGePoint3d x1 = c.s(8) - f.b * f.width, x2 = c.s(3) - f.b * f.width;
    // The first three faces cover the two ends of the main run and the branch. Round the middle
    // there remain the two arcs' strips and four triangles, one each to the branch, the two ends
    // and the back.
    faces.push_back({c.s(8), c.t(8), c.s(0), x1});
    faces.push_back({x2, c.s(3), c.t(1), c.s(1)});
    faces.push_back({c.s(4), c.t(4), c.s(6), c.t(6)});
    MakeArcStripFaces(c.s(3), c.t(3), M, faces);
    MakeArcStripFaces(c.s(7), c.t(7), M, faces);
    faces.push_back(Triangle(c.s(4), c.s(7), M));
    faces.push_back(Triangle(c.s(8), x1, M));
    faces.push_back(Triangle(c.s(3), x2, M));
    faces.push_back(Triangle(x1, x2, M));
}

}  // namespace

// Covers the outline with quads chosen by kind, view and element index. The minimum counts before
// each group keep the indices within the chain when an outline came out empty. The result tells
// whether faces holds anything, including what it held on entry.
int TEImpCabTee::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return !faces.empty();
    const TeeFrame& f = *frame;
    const View view = ViewOf(f.a, f.b);
    TComplexCurve outline;
    // Seen along X, kind 8 draws the outline of kind 4 and is covered as kind 4 is: its level outline would stand in
    // a vertical plane there.
    const bool downFace = (f.kind == TeeKind::kSideDown || f.kind == TeeKind::kSideMiddleDown) && view == View::kZ;
    if (downFace) {
        DownFace(f, outline);
    } else {
        MakeOutline(outline);
    }
    const Corners c(outline);
    const auto face = [&](std::initializer_list<AcGePoint3d> corners) {
        // Reads exactly four corners, so every call must list four.
        const auto* p = corners.begin();
        faces.push_back({p[0], p[1], p[2], p[3]});
    };
    // Handled ahead of the view, since a slanting branch has a single way of being covered. An
    // outline with fewer than eight elements adds no faces there.
    if (f.kind == TeeKind::kHorizontal && !f.a.isParallelTo(f.b) && !f.a.isPerpendicularTo(f.b)) {
        HorizontalPlanFaces(f, c, Map(), faces);
        return !faces.empty();
    }
    if (view == View::kNone) return !faces.empty();
    const int n = c.Count();
    // Kinds 4 and 8 seen along X: the bands from the main run's sides and from its end at port 1 in to the branch's
    // footprint, each running round its corners, so that no face crosses itself.
    const auto middleBands = [&] {
        // Element 0 is the side at B / 2 and element 6 the footprint's edge at -H / 2, so this
        // band reaches across the footprint to its far edge. The third band does the same from the
        // other side.
        face({c.s(0), c.t(0), c.s(6), c.t(6)});
        face({c.s(1), c.t(1), c.t(5), c.s(5)});
        face({c.s(2), c.t(2), c.s(4), c.t(4)});
    };
    switch (f.kind) {
        case TeeKind::kHorizontal:
            if (view == View::kZ) {
                HorizontalPlanFaces(f, c, Map(), faces);
            } else if (n >= 3) {
                face({c.s(0), c.t(0), c.s(2), c.t(2)});
            }
            break;
        case TeeKind::kUp:
        case TeeKind::kDown:
            // Level, the outline has too few elements for the faces that it would take.
            if (view != View::kZ && n >= 3) face({c.s(0), c.t(0), c.s(2), c.t(2)});
            break;
        case TeeKind::kSideMiddleUp:
        case TeeKind::kSideUp:
            if (view == View::kZ && n >= 9) {
                // From UpFace: the body from -H to 0, then the flare from q to B / 2, then the
                // branch up to L2 - H.
                face({c.s(0), c.t(0), c.t(1), c.t(8)});
                face({c.s(3), c.t(3), c.s(7), c.t(7)});
                face({c.s(4), c.t(4), c.s(6), c.t(6)});
            } else if (view == View::kX && n >= 7) {
                // Each piece runs round its corners in order, so that no face crosses itself.
                if (f.kind == TeeKind::kSideMiddleUp) {
                    middleBands();
                } else {
                    // The pieces lie left of the branch, over it and right of it. Elements 5 and 6
                    // are the branch's two upright lines, so neighbouring pieces share them.
                    face({c.s(0), c.s(5), c.t(5), c.t(4)});
                    face({c.s(5), c.t(5), c.t(6), c.s(6)});
                    face({c.s(1), c.t(1), c.t(6), c.s(6)});
                }
            } else if (view == View::kY && n >= 3) {
                if (f.kind == TeeKind::kSideMiddleUp) {
                    // In a rectangle the end of element 1 is the start of element 2, so this form
                    // and the one with s(2) give the same four corners.
                    face({c.s(0), c.t(0), c.t(1), c.t(2)});
                } else {
                    face({c.s(0), c.t(0), c.s(2), c.t(2)});
                }
            }
            break;
        case TeeKind::kSideDown:
        case TeeKind::kSideMiddleDown:
            if (view == View::kZ && n >= 9) {
                // From DownFace, whose chain starts at the branch's end: first the branch, then
                // the flare, then the main run, the reverse of the order for UpFace.
                face({c.s(0), c.t(0), c.t(1), c.t(8)});
                face({c.s(2), c.t(2), c.s(8), c.t(8)});
                face({c.s(4), c.t(4), c.s(6), c.t(6)});
            } else if (view == View::kX && n >= 7) {
                if (f.kind == TeeKind::kSideDown) {
                    face({c.s(0), c.t(0), c.t(1), c.t(6)});
                    face({c.s(3), c.t(3), c.s(6), c.t(6)});
                } else {
                    middleBands();
                }
            } else if (view == View::kY && n >= 3) {
                face({c.s(0), c.t(0), c.t(1), c.t(2)});
            }
            break;
        case TeeKind::kCornerDown:
            if (view == View::kZ && n >= 9) {
                // From CornerDownPlan: the outer half of the branch, the sloping piece down to the
                // line from v7 to v3, and the level leg, H wide.
                face({c.s(0), c.t(0), c.t(1), c.t(7)});
                face({c.s(2), c.t(2), c.s(7), c.t(7)});
                face({c.s(4), c.t(4), c.s(6), c.t(6)});
            } else if (view == View::kX && n >= 8) {
                face({c.s(0), c.t(0), c.s(7), c.t(7)});
                face({c.s(3), c.t(3), c.t(7), c.t(1)});
            } else if (view == View::kY && n >= 3) {
                face({c.s(0), c.t(0), c.t(1), c.t(2)});
            }
            break;
        case TeeKind::kUpperCorner: break;
    }
    return !faces.empty();
}
