#include "hvac/fitting/cross/cross_round_upright.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/geometry/angles.h"
#include "core/round_section.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/cross/cross_plan.h"
#include "kernel/xdata_map.h"

namespace cross {
namespace {

constexpr EdgeKind W = EdgeKind::kWall;
constexpr EdgeKind O = EdgeKind::kOpening;

}  // namespace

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

namespace {

/// A face of three corners repeats its first.
Quad Fan(const AcGePoint3d& centre, const AcGePoint3d& a, const AcGePoint3d& b) {
    return {centre, a, b, centre};
}

/// A round mitred riser seen from above at its start's level: the main run's circle, each branch's outer half (a line
/// where it is seen edge-on), its collar, and where the collar's walls run on to the circle.
struct MitredRiser {
    AcGePoint3d centre;        ///< the start's, on the circle's axis
    AcGePoint3d one, two;      ///< the branches' ports
    AcGePoint3d oneIn, twoIn;  ///< their collars' inner ends
    double r5 = 0, r11 = 0, r13 = 0;
    SectionView view1 = SectionView::kEdgeOn, view2 = SectionView::kEdgeOn;
    AcGePoint3dArray half1, half2;  ///< the outer halves' outline points
    /// Where each branch's collar wall on the −n and the +n side runs on to the circle; none where it misses.
    std::optional<AcGePoint3d> joins1[2], joins2[2];
};

std::optional<MitredRiser> MitredRiserOf(const CrossShape& cross, const TDbXDataMap& map) {
    if (!IsMainDirVertical(map)) return std::nullopt;
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto flat = [&](const AcGePoint3d& point) { return AtLevelOf(point, s.at); };
    MitredRiser r;
    r.centre = flat(s.at);
    r.one = flat(b1.at), r.two = flat(b2.at);
    r.oneIn = flat(b1.Inward(b1.at, cross.seam)), r.twoIn = flat(b2.Inward(b2.at, cross.seam));
    r.r5 = s.width / 2, r.r11 = b1.width / 2, r.r13 = b2.width / 2;
    // Each branch's half away from the other.
    const AcGeVector3d apart = flat(b1.CornerA()) - flat(b2.CornerB());
    const AcGeVector3d view = GetUcsZAxis();
    r.view1 = MakeRoundSectionPoints(r.half1, r.one, b1.width, cross.storedOut[kCrossBranch1], view, apart);
    r.view2 = MakeRoundSectionPoints(r.half2, r.two, b2.width, cross.storedOut[kCrossBranch2], view, -apart);
    // Straight to the circle's edge where the branch is as wide, else to where the wall first meets the circle.
    const auto join = [&](const AcGePoint3d& corner, double radius, double sign) -> std::optional<AcGePoint3d> {
        const AcGePoint3d edge = r.centre + n * (sign * r.r5);
        if (r.r5 <= radius) return edge;
        const auto points = CrossCircle(corner, edge, r.centre, r.r5, cross.storedOut[kCrossStart]);
        if (points.size() != 2) return std::nullopt;
        return points[0].distanceTo(corner) < points[1].distanceTo(corner) ? points[0] : points[1];
    };
    for (const int side : {0, 1}) {
        const double sign = side == 0 ? -1.0 : 1.0;
        r.joins1[side] = join(r.oneIn + n * (sign * r.r11), r.r11, sign);
        r.joins2[side] = join(r.twoIn + n * (sign * r.r13), r.r13, sign);
    }
    return r;
}

/// The point that a seen section's arc passes through: its middle face-on, its fourth outline point oblique.
std::optional<AcGePoint3d> SectionBulge(SectionView view, const AcGePoint3dArray& half) {
    if (view == SectionView::kFaceOn && half.length() >= 3) return half[1];
    if (view == SectionView::kOblique && half.length() >= 4) return half[3];
    return std::nullopt;
}

}  // namespace

Contour MitredUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    const AcGeVector3d& n = cross.Normal();
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const AcGePoint3d& level = s.at;
    const auto flat = [&](const AcGePoint3d& point) { return AtLevelOf(point, level); };
    const double r5 = s.width / 2, r7 = e.width / 2, r11 = b1.width / 2;
    if (IsMainDirHorizontal(map)) {
        const AcGePoint3d start = flat(s.CornerB()), end = flat(e.CornerA());
        const AcGePoint3d startIn = flat(s.Inward(s.CornerB(), collar)), endIn = flat(e.Inward(e.CornerA(), collar));
        Contour contour{{Edge(start - n * r5, O, 0), Edge(start + n * r5, W, 0), Edge(startIn + n * r5, W, 0),
                         Edge(endIn + n * r7, W, 0), Edge(end + n * r7, O, 0), Edge(end - n * r7, W, 0),
                         Edge(endIn - n * r7, W, 0), Edge(startIn - n * r5, W, 0)},
                        {}};
        const AcGePoint3d branch = flat(b1.at);
        contour.seams = {{startIn - n * r5, std::nullopt, branch - n * r11},
                         {startIn + n * r5, std::nullopt, branch + n * r11}};
        // Branch 1 seen end-on: its halves toward the end and toward the start, or a line where it is edge-on.
        const AcGeVector3d toEnd = end - start;
        for (const AcGeVector3d& way : {toEnd, -toEnd}) {
            AcGePoint3dArray half;
            const SectionView view =
                MakeRoundSectionPoints(half, branch, b1.width, cross.storedOut[kCrossBranch1], GetUcsZAxis(), way);
            if (view == SectionView::kEdgeOn) {
                contour.seams.push_back({branch - n * r11, std::nullopt, branch + n * r11});
                break;
            }
            contour.seams.push_back({branch - n * r11, SectionBulge(view, half), branch + n * r11});
        }
        return contour;
    }
    const auto r = MitredRiserOf(cross, map);
    if (!r) return {};
    Contour contour;
    const auto add = [&](const AcGePoint3d& point, std::optional<AcGePoint3d> through = std::nullopt) {
        contour.edges.push_back({point, through, W, 0});
    };
    // Each side: the first branch's collar, its join, the arc of the circle between the joins, the second's. A join
    // that misses the circle stands at the circle's edge.
    const auto side = [&](int index, bool forward) {
        const double sign = index == 0 ? -1.0 : 1.0;
        const AcGePoint3d edge = r->centre + n * (sign * r->r5);
        const AcGePoint3d c1 = r->oneIn + n * (sign * r->r11), c2 = r->twoIn + n * (sign * r->r13);
        const AcGePoint3d a = r->joins1[index].value_or(edge), b = r->joins2[index].value_or(edge);
        std::vector<std::pair<AcGePoint3d, std::optional<AcGePoint3d>>> run = {{c1, std::nullopt}};
        if (!(r->r5 <= r->r11 && r->r5 <= r->r13)) {
            const AcGePoint3d middle = r->centre + (MidPoint(a, b) - r->centre).normal() * r->r5;
            run.push_back({a, middle});
            run.push_back({b, std::nullopt});
        }
        run.push_back({c2, std::nullopt});
        if (!forward) {
            // The same run backwards: each arc now starts at the other end.
            std::reverse(run.begin(), run.end());
            for (std::size_t k = 0; k + 1 < run.size(); ++k) std::swap(run[k].second, run[k + 1].second);
        }
        for (const auto& [point, through] : run) add(point, through);
    };
    add(r->one - n * r->r11, SectionBulge(r->view1, r->half1));
    add(r->one + n * r->r11);
    side(1, true);
    add(r->two + n * r->r13, SectionBulge(r->view2, r->half2));
    add(r->two - n * r->r13);
    side(0, false);
    return contour;
}

void AppendMitredUprightCurves(const CrossShape& cross, const TDbXDataMap& map, const ElementStyle& edge,
                               TComplexCurve& chain) {
    const AcGeVector3d& n = cross.Normal();
    const auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b) { chain.append(LineElement(a, b, edge)); };
    if (IsMainDirHorizontal(map)) {
        // Seen from the side: the main run's ends, its sides with the collars, the seams and branch 1 end-on.
        const Contour side = MitredUprightContour(cross, map);
        const auto p = [&](std::size_t k) { return side.edges[k].from; };
        line(p(0), p(1));
        line(p(5), p(4));
        line(p(0), p(7));
        line(p(6), p(7));
        line(p(5), p(6));
        line(p(1), p(2));
        line(p(3), p(2));
        line(p(3), p(4));
        for (const Contour::Seam& seam : side.seams) {
            chain.append(seam.through ? ArcElement(seam.from, *seam.through, seam.to, edge)
                                      : LineElement(seam.from, seam.to, edge));
        }
        return;
    }
    const auto r = MitredRiserOf(cross, map);
    if (!r) return;
    const auto section = [&](SectionView view, const AcGePoint3dArray& half, const AcGePoint3d& centre, double radius) {
        if (view == SectionView::kEdgeOn) return line(centre - n * radius, centre + n * radius);
        for (int k = 0; k + 1 < half.length(); ++k) line(half[k], half[k + 1]);
    };
    const auto& s = cross.Port(kCrossStart);
    section(r->view1, r->half1, r->one, r->r11);
    line(r->one - n * r->r11, r->oneIn - n * r->r11);
    line(r->one + n * r->r11, r->oneIn + n * r->r11);
    // The main run's circle: the half toward branch 1, then the half toward branch 2.
    const AcGePoint3d low = r->centre - n * r->r5, high = r->centre + n * r->r5;
    chain.append(ArcElement(low, AtLevelOf(s.CornerB(), s.at), high, edge));
    chain.append(ArcElement(low, AtLevelOf(s.CornerA(), s.at), high, edge));
    section(r->view2, r->half2, r->two, r->r13);
    line(r->two - n * r->r13, r->twoIn - n * r->r13);
    line(r->two + n * r->r13, r->twoIn + n * r->r13);
    for (const int index : {0, 1}) {
        const double sign = index == 0 ? -1.0 : 1.0;
        if (r->joins1[index]) line(r->oneIn + n * (sign * r->r11), *r->joins1[index]);
    }
    for (const int index : {0, 1}) {
        const double sign = index == 0 ? -1.0 : 1.0;
        if (r->joins2[index]) line(r->twoIn + n * (sign * r->r13), *r->joins2[index]);
    }
}

std::vector<Quad> MitredUprightFaces(const CrossShape& cross, const TDbXDataMap& map) {
    const AcGeVector3d& n = cross.Normal();
    if (IsMainDirHorizontal(map)) {
        const Contour side = MitredUprightContour(cross, map);
        const auto l = [&](std::size_t k) { return side.edges[k].from; };
        // L0, L1 at the start, L2, L3 at the end, L4, L5 and L6, L7 at the collars' inner ends.
        const AcGePoint3d L0 = l(0), L1 = l(1), L2 = l(5), L3 = l(4), L4 = l(7), L5 = l(2), L6 = l(6), L7 = l(3);
        return {{L0, L1, L5, L4}, {L6, L7, L5, L4}, {L6, L7, L3, L2}};
    }
    const auto r = MitredRiserOf(cross, map);
    if (!r) return {};
    std::vector<Quad> faces;
    const auto fan = [&](SectionView view, const AcGePoint3dArray& half, const AcGePoint3d& centre) {
        if (view == SectionView::kEdgeOn) return;
        for (int k = 0; k + 1 < half.length(); ++k) faces.push_back(Fan(centre, half[k], half[k + 1]));
    };
    fan(r->view1, r->half1, r->one);
    const AcGePoint3d low = r->centre - n * r->r5, high = r->centre + n * r->r5;
    faces.push_back({r->oneIn - n * r->r11, low, high, r->oneIn + n * r->r11});
    faces.push_back({r->twoIn - n * r->r13, low, high, r->twoIn + n * r->r13});
    faces.push_back({r->oneIn - n * r->r11, r->one - n * r->r11, r->one + n * r->r11, r->oneIn + n * r->r11});
    faces.push_back({r->twoIn - n * r->r13, r->two - n * r->r13, r->two + n * r->r13, r->twoIn + n * r->r13});
    fan(r->view2, r->half2, r->two);
    return faces;
}

namespace {

/// A round riser whose branches lean, seen from above: each branch's outer half, and where its sides, followed along
/// the branches' direction in plan, first meet the start's circle.
struct LeaningRiser {
    AcGePoint3d one, two;           ///< the branches' centres at the start's level
    AcGePoint3dArray half1, half2;  ///< from F0 to F1, and from G0 to G1
    AcGePoint3d i1, i2, i3, i4;     ///< where F0, F1, G1 and G0 reach the circle
};

std::optional<LeaningRiser> LeaningRiserOf(const CrossShape& cross) {
    const auto& s = cross.Port(kCrossStart);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    LeaningRiser r;
    r.one = AtLevelOf(b1.at, s.at);
    r.two = AtLevelOf(b2.at, s.at);
    AcGeVector3d apart = r.one - r.two;
    apart.z = 0;
    if (apart.isZeroLength()) return std::nullopt;
    const AcGeVector3d view = GetUcsZAxis();
    if (MakeRoundSectionPoints(r.half1, r.one, b1.width, cross.storedOut[kCrossBranch1], view, apart) !=
            SectionView::kOblique ||
        MakeRoundSectionPoints(r.half2, r.two, b2.width, cross.storedOut[kCrossBranch2], view, -apart) !=
            SectionView::kOblique ||
        r.half1.length() < 2 || r.half2.length() < 2) {
        return std::nullopt;
    }
    const double radius = s.width / 2;
    const auto toCircle = [&](const AcGePoint3d& from) -> std::optional<AcGePoint3d> {
        const auto points = CrossCircle(from, from + apart, s.at, radius, cross.storedOut[kCrossStart]);
        if (points.size() != 2) return std::nullopt;
        return points[0].distanceTo(from) < points[1].distanceTo(from) ? points[0] : points[1];
    };
    const auto i1 = toCircle(r.half1.first()), i2 = toCircle(r.half1.last());
    const auto i3 = toCircle(r.half2.last()), i4 = toCircle(r.half2.first());
    if (!i1 || !i2 || !i3 || !i4) return std::nullopt;
    r.i1 = *i1, r.i2 = *i2, r.i3 = *i3, r.i4 = *i4;
    return r;
}

/// The start's section of a riser, a whole circle in two arcs from its +n point to its −n point.
std::array<Contour::Seam, 2> RiserCircle(const CrossShape& cross) {
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const double radius = s.width / 2;
    const AcGeVector3d across = Rotated(n, kHalfPi, cross.storedOut[kCrossStart]).normal() * radius;
    return {Contour::Seam{s.at + n * radius, s.at + across, s.at - n * radius},
            Contour::Seam{s.at + n * radius, s.at - across, s.at - n * radius}};
}

/// The outline that covers a leaning riser: each branch's half, its sides, and the circle's arcs between them.
Contour SlantingRoundRiserContour(const CrossShape& cross) {
    const auto r = LeaningRiserOf(cross);
    if (!r) return {};
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const double radius = s.width / 2;
    Contour contour;
    for (const AcGePoint3d& point : r->half1) contour.edges.push_back(Edge(point, W, 0));
    contour.edges.push_back({r->i2, s.at - n * radius, W, 0});
    contour.edges.push_back(Edge(r->i4, W, 0));
    for (const AcGePoint3d& point : r->half2) contour.edges.push_back(Edge(point, W, 0));
    contour.edges.push_back({r->i3, s.at + n * radius, W, 0});
    contour.edges.push_back(Edge(r->i1, W, 0));
    const auto circle = RiserCircle(cross);
    contour.seams.assign(circle.begin(), circle.end());
    return contour;
}

}  // namespace

void AppendLeaningRiserCurves(const CrossShape& cross, const ElementStyle& edge, TComplexCurve& chain) {
    const auto r = LeaningRiserOf(cross);
    if (!r) return;
    for (const Contour::Seam& arc : RiserCircle(cross)) chain.append(ArcElement(arc.from, *arc.through, arc.to, edge));
    for (const AcGePoint3dArray* half : {&r->half1, &r->half2}) {
        for (int k = 0; k + 1 < half->length(); ++k) chain.append(LineElement((*half)[k], (*half)[k + 1], edge));
    }
    chain.append(LineElement(r->half1.first(), r->i1, edge));
    chain.append(LineElement(r->half1.last(), r->i2, edge));
    chain.append(LineElement(r->half2.last(), r->i3, edge));
    chain.append(LineElement(r->half2.first(), r->i4, edge));
}

namespace {

/// Triangles from `centre` that step from `from` toward `to` about `axis` by the drawing's angle step, `steps` + 1
/// of them counting the last, which closes on `to`.
void AppendFan(const AcGePoint3d& centre, const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& axis,
               int steps, std::vector<Quad>& faces) {
    const double step = GetMinDiffAng();
    const double sense = (from - centre).crossProduct(to - centre).dotProduct(axis) < 0 ? -1.0 : 1.0;
    AcGePoint3d at = from;
    for (int k = 0; k < steps; ++k) {
        const AcGePoint3d next = Rotated(at, sense * step, axis, centre);
        faces.push_back(Fan(centre, at, next));
        at = next;
    }
    faces.push_back(Fan(centre, at, to));
}

/// The turn at `centre` from `a` to `b`, at most half a turn, in whole angle steps.
int StepsBetween(const AcGePoint3d& centre, const AcGePoint3d& a, const AcGePoint3d& b) {
    const double turn = (a - centre).angleTo(b - centre);
    return static_cast<int>(std::floor(std::min(turn, kPi) / GetMinDiffAng()));
}

}  // namespace

Contour SlantingRoundUprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    if (IsMainDirVertical(map)) return SlantingRoundRiserContour(cross);
    if (!IsMainDirHorizontal(map)) return {};
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const AcGePoint3d& level = s.at;
    const AcGePoint3d end = AtLevelOf(e.at, level);
    const auto meeting = MeetAlong(s.at, s.direction, b1.at, b1.direction, n);
    if (!meeting) return {};
    // The band that covers it, from the start's +n side round to the end's.
    Contour contour{{Edge(s.at + n * (s.width / 2), W, 0), Edge(s.at - n * (s.width / 2), W, 0),
                     Edge(end - n * (e.width / 2), W, 0), Edge(end + n * (e.width / 2), W, 0)},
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

bool IsLeaningRiser(const CrossShape& cross, const TDbXDataMap& map) {
    return cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.IsSocket()) && !RoundUprightOf(cross, map) &&
           IsMainDirVertical(map);
}

std::vector<Quad> RoundUprightFaces(const CrossShape& cross, const TDbXDataMap& map) {
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    if (const auto r = RoundUprightOf(cross, map)) {
        const AcGePoint3d& q2 = r->centre;
        const AcGePoint3d &q3 = r->bandStart[0], &q4 = r->bandEnd[0], &q5 = r->bandEnd[1], &q6 = r->bandStart[1];
        if (r->low.size() != 2 || r->high.size() != 2) return {{q3, q4, q5, q6}};
        const AcGePoint3d &q11 = r->low[0], &q12 = r->low[1], &q13 = r->high[0], &q14 = r->high[1];
        std::vector<Quad> faces{{q3, q11, q14, q6}, Fan(q2, q11, q14), Fan(q2, q12, q13), {q4, q12, q13, q5}};
        // The circle beyond the band's sides, in fans that step from where it leaves each side.
        const AcGeVector3d& axis = cross.storedOut[IsMainDirHorizontal(map) ? kCrossBranch1 : kCrossStart];
        const int steps = StepsBetween(q2, q12, q11) + 1;
        AppendFan(q2, q11, q12, axis, steps, faces);
        AppendFan(q2, q13, q14, axis, steps, faces);
        return faces;
    }
    if (IsMainDirHorizontal(map)) {
        const AcGePoint3d end = AtLevelOf(cross.At(kCrossEnd), s.at);
        const double hs = s.width / 2, he = cross.Port(kCrossEnd).width / 2;
        return {{s.at + n * hs, s.at - n * hs, end - n * he, end + n * he}};
    }
    const auto r = LeaningRiserOf(cross);
    if (!r) return {};
    std::vector<Quad> faces;
    for (const auto& [centre, half] : {std::pair{r->one, &r->half1}, std::pair{r->two, &r->half2}}) {
        for (int k = 0; k + 1 < half->length(); ++k) faces.push_back(Fan(centre, (*half)[k], (*half)[k + 1]));
    }
    faces.push_back({r->half1.first(), r->i1, r->i2, r->half1.last()});
    faces.push_back({r->half2.last(), r->i3, r->i4, r->half2.first()});
    faces.push_back(Fan(s.at, r->i1, r->i2));
    faces.push_back(Fan(s.at, r->i3, r->i4));
    // The circle between the sides, in fans that step from I2 and from I3.
    const int steps = StepsBetween(s.at, r->i1, r->i3);
    AppendFan(s.at, r->i2, r->i4, cross.storedOut[kCrossStart], steps, faces);
    AppendFan(s.at, r->i3, r->i1, cross.storedOut[kCrossStart], steps, faces);
    return faces;
}

}  // namespace cross
