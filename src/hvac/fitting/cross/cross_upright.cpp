#include "hvac/fitting/cross/cross_upright.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/geometry/angles.h"
#include "core/round_section.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/cross/cross_plan.h"
#include "kernel/xdata_map.h"

namespace {

constexpr EdgeKind W = EdgeKind::kWall;
constexpr EdgeKind O = EdgeKind::kOpening;

ContourEdge Edge(const AcGePoint3d& from, EdgeKind kind, double height) {
    return {from, std::nullopt, kind, height};
}

/// The styles that an upright cross shows as a band: the rectangular normal, rounded and mitred styles, and the
/// right-angle styles of either section.
enum class BandKind { kNormal, kRightAngle, kRounded, kRoundedInserted };

std::optional<BandKind> BandKindOf(const CrossShape& cross) {
    if (cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing)) return BandKind::kRightAngle;
    if (!cross.IsRectangular()) return std::nullopt;
    switch (cross.Style()) {
        case CrossStyle::kNormal: return BandKind::kNormal;
        case CrossStyle::kRounded:
        case CrossStyle::kMitred: return BandKind::kRounded;
        case CrossStyle::kRoundedInserted: return BandKind::kRoundedInserted;
        default: return std::nullopt;
    }
}

/// The points that the band is seen from: with the main run level its start's corner on branch 1's side, branch 1's
/// two corners and the end's corner there, at the start's level; plumb, branch 1's corner on the start's side, the
/// start's two corners and branch 2's corner there, at branch 1's level, where a rounded cross adds where its start's
/// walls leave for the fillets. The normal style's outline takes the branches' corners farther from the start, at the
/// start's level.
struct Band {
    std::array<AcGePoint3d, 6> q;
    bool plumb = false;
};

std::optional<Band> BandOf(const CrossShape& cross, const TDbXDataMap& map, BandKind kind, bool outline) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const bool rounded = kind == BandKind::kRounded || kind == BandKind::kRoundedInserted;
    const auto corners = rounded ? RoundedCornersOf(cross) : std::nullopt;
    if (rounded && !corners) return std::nullopt;
    if (IsMainDirHorizontal(map)) {
        const auto q = AllAtLevelOf(std::array{s.CornerB(), b1.CornerA(), b1.CornerB(), e.CornerA()}, s.at);
        return Band{{q[0], q[1], q[2], q[3], q[0], q[3]}, false};
    }
    if (!IsMainDirVertical(map)) return std::nullopt;
    if (kind == BandKind::kNormal && outline) {
        const auto farther = [&](const AcGePoint3d& a, const AcGePoint3d& b) {
            return AtLevelOf(b.distanceTo(s.at) > a.distanceTo(s.at) ? b : a, s.at);
        };
        const AcGePoint3d q0 = farther(b1.CornerA(), b1.CornerB()), q3 = farther(b2.CornerB(), b2.CornerA());
        return Band{{q0, AtLevelOf(s.CornerB(), s.at), AtLevelOf(s.CornerA(), s.at), q3, q0, q3}, true};
    }
    const AcGePoint3d from1 = corners ? corners->branch1.startWall : s.CornerB();
    const AcGePoint3d from2 = corners ? corners->branch2.startWall : s.CornerA();
    const auto q = AllAtLevelOf(std::array{b1.CornerA(), s.CornerB(), s.CornerA(), b2.CornerB(), from1, from2}, b1.at);
    return Band{q, true};
}

/// Half of a height given by `key`, 300 where the map has none, along the cross's normal.
AcGeVector3d HalfHeight(const CrossShape& cross, const TDbXDataMap& map, keys::Key key) {
    constexpr double kUprightHeight = 300.0;
    return cross.Normal() * (map.Get(key, kUprightHeight) / 2);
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
/// The same with the main run plumb: the start's circle, each branch's outer half seen from above, and the branches'
/// sides running from those halves to the circle.
Contour SlantingRoundRiserContour(const CrossShape& cross) {
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d& level = s.at;
    const AcGePoint3d one = AtLevelOf(b1.at, level), two = AtLevelOf(b2.at, level);
    AcGeVector3d apart = one - two;
    apart.z = 0;
    if (apart.isZeroLength()) return {};
    const AcGeVector3d view = GetUcsZAxis();
    AcGePoint3dArray half1, half2;
    if (MakeRoundSectionPoints(half1, one, b1.width, cross.storedOut[kCrossBranch1], view, apart) !=
            SectionView::kOblique ||
        MakeRoundSectionPoints(half2, two, b2.width, cross.storedOut[kCrossBranch2], view, -apart) !=
            SectionView::kOblique ||
        half1.length() < 2 || half2.length() < 2) {
        return {};
    }
    const double radius = s.width / 2;
    // Where a side, followed along the branches' direction in plan, first meets the start's circle.
    const auto toCircle = [&](const AcGePoint3d& from) -> std::optional<AcGePoint3d> {
        const auto points = CrossCircle(from, from + apart, s.at, radius, cross.storedOut[kCrossStart]);
        if (points.size() != 2) return std::nullopt;
        return points[0].distanceTo(from) < points[1].distanceTo(from) ? points[0] : points[1];
    };
    const auto i1 = toCircle(half1.first()), i2 = toCircle(half1.last());
    const auto i3 = toCircle(half2.last()), i4 = toCircle(half2.first());
    if (!i1 || !i2 || !i3 || !i4) return {};
    Contour contour;
    for (const AcGePoint3d& point : half1) contour.edges.push_back(Edge(point, W, 0));
    contour.edges.push_back({*i2, s.at - n * radius, W, 0});
    contour.edges.push_back(Edge(*i4, W, 0));
    for (const AcGePoint3d& point : half2) contour.edges.push_back(Edge(point, W, 0));
    contour.edges.push_back({*i3, s.at + n * radius, W, 0});
    contour.edges.push_back(Edge(*i1, W, 0));
    // The start's section, a whole circle.
    const AcGeVector3d across = Rotated(n, kHalfPi, cross.storedOut[kCrossStart]).normal() * radius;
    contour.seams = {{s.at + n * radius, s.at + across, s.at - n * radius},
                     {s.at + n * radius, s.at - across, s.at - n * radius}};
    return contour;
}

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

}  // namespace

namespace cross {

bool AppendBandCurves(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                      TComplexCurve& chain) {
    const auto kind = BandKindOf(cross);
    if (!kind) return false;
    const auto band = BandOf(cross, map, *kind, !inner);
    if (!band) return true;
    const auto& q = band->q;
    const AcGeVector3d h = HalfHeight(cross, map, keys::kHeight);
    const auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b, const ElementStyle& style) {
        chain.append(LineElement(a, b, style));
    };
    ElementStyle centerOnEnds = styles.center;
    centerOnEnds.layer = styles.end.layer;
    // The band's two sides and the lines across its ends.
    const auto outline = [&](const AcGeVector3d& half) {
        line(q[0] + half, q[3] + half, styles.edge);
        line(q[0] - half, q[3] - half, styles.edge);
        line(q[0] + half, q[0] - half, styles.end);
        line(q[3] + half, q[3] - half, styles.end);
    };
    switch (*kind) {
        case BandKind::kNormal:
            if (!inner) return outline(h), true;
            if (ShowsCenterLine(map) || IsSingleLine(map)) {
                line(q[1] + h, q[1] - h, styles.center);
                line(q[2] + h, q[2] - h, styles.center);
            }
            return true;
        case BandKind::kRightAngle:
            // The mouth that meets the band shows as a rectangle, whatever the centre line.
            if (!inner) return outline(h), true;
            line(q[1] + h, q[1] - h, centerOnEnds);
            line(q[2] + h, q[2] - h, centerOnEnds);
            line(q[1] + h, q[2] + h, centerOnEnds);
            line(q[1] - h, q[2] - h, centerOnEnds);
            return true;
        case BandKind::kRounded:
            if (!band->plumb) {
                if (!inner) return outline(h), true;
                line(q[1] + h, q[1] - h, centerOnEnds);
                line(q[2] + h, q[2] - h, centerOnEnds);
                line(q[1] + h, q[2] + h, centerOnEnds);
                line(q[1] - h, q[2] - h, centerOnEnds);
                return true;
            }
            // Plumb, the outline is the lines across the branches' mouths and the start's section; the band's sides
            // are inner lines.
            if (!inner) {
                for (const int k : {0, 3, 1, 2}) line(q[k] + h, q[k] - h, styles.end);
                return true;
            }
            line(q[0] + h, q[3] + h, {});
            line(q[3] - h, q[0] - h, {});
            line(q[1] + h, q[2] + h, centerOnEnds);
            line(q[1] - h, q[2] - h, centerOnEnds);
            return true;
        case BandKind::kRoundedInserted: {
            const AcGeVector3d h1 = HalfHeight(cross, map, cross_keys::kBranch1Height);
            const AcGeVector3d h2 = HalfHeight(cross, map, cross_keys::kBranch2Height);
            if (band->plumb) {
                // Both passes: the shoes' sides to where the start's walls leave for them, and the main run's
                // section, then the lines across the shoes' mouths.
                line(q[0] + h1, q[4] + h1, styles.edge);
                line(q[0] - h1, q[4] - h1, styles.edge);
                line(q[1] + h, q[2] + h, styles.edge);
                line(q[1] - h, q[2] - h, styles.edge);
                line(q[1] + h, q[1] - h, styles.edge);
                line(q[2] - h, q[2] + h, styles.edge);
                line(q[3] + h2, q[5] + h2, styles.edge);
                line(q[3] - h2, q[5] - h2, styles.edge);
                line(q[0] + h1, q[0] - h1, styles.end);
                line(q[3] + h2, q[3] - h2, styles.end);
                return true;
            }
            if (!inner) {
                line(q[0] + h, q[3] + h, styles.edge);
                line(q[0] - h, q[3] - h, styles.edge);
                line(q[0] - h, q[0] + h, styles.end);
                line(q[3] + h, q[3] - h, styles.end);
            }
            // Branch 1's mouth across the band, in both passes; its top and bottom where it is lower than the main.
            line(q[2] + h1, q[2] - h1, centerOnEnds);
            line(q[1] + h1, q[1] - h1, centerOnEnds);
            if (h1.length() < h.length()) {
                line(q[2] + h1, q[1] + h1, centerOnEnds);
                line(q[1] - h1, q[2] - h1, centerOnEnds);
            }
            return true;
        }
    }
    return true;
}

Contour BandContour(const CrossShape& cross, const TDbXDataMap& map) {
    const auto kind = BandKindOf(cross);
    if (!kind) return {};
    const auto band = BandOf(cross, map, *kind, false);
    if (!band) return {};
    const AcGeVector3d h = HalfHeight(cross, map, keys::kHeight);
    const auto& q = band->q;
    return {{Edge(q[0] + h, O, 0), Edge(q[0] - h, W, 0), Edge(q[3] - h, O, 0), Edge(q[3] + h, W, 0)}, {}};
}

std::optional<std::vector<Quad>> UprightFaces(const CrossShape& cross, const TDbXDataMap& map) {
    if (!HasBuilder(cross)) return std::nullopt;
    if (BandKindOf(cross)) {
        const Contour band = BandContour(cross, map);
        if (band.edges.size() != 4) return std::vector<Quad>{};
        return std::vector<Quad>{{band.edges[0].from, band.edges[1].from, band.edges[2].from, band.edges[3].from}};
    }
    return std::nullopt;
}

Contour UprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) return MitredUprightContour(cross, map);
    if (cross.IsRectangular() && cross.IsSocket()) return SocketUprightContour(cross, map);
    // A round socket cross upright is drawn as the normal one is.
    if (cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket))) {
        const Contour square = RoundUprightContour(cross, map);
        return square.edges.empty() ? SlantingRoundUprightContour(cross, map) : square;
    }
    return BandContour(cross, map);
}

void AppendUprightInnerLines(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles,
                             TComplexCurve& chain) {
    if (!HasBuilder(cross) || AppendBandCurves(cross, map, styles, true, chain)) return;
    if (cross.IsRectangular() && cross.IsSocket()) {
        // An upright socket's inner lines are its outline again, and so are a round mitred cross's.
        AppendContourCurves(SocketUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (cross.IsRound() && !RoundUprightOf(cross, map) &&
        (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket))) {
        // With slanting branches both passes draw the same lines.
        AppendContourCurves(SlantingRoundUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) {
        AppendContourCurves(MitredUprightContour(cross, map), styles.edge, styles.edge, chain);
        return;
    }
    if (!(ShowsCenterLine(map) || IsSingleLine(map))) return;
    ElementStyle style = IsSingleLine(map) ? styles.edge : styles.center;
    if (cross.IsRound()) {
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
}

}  // namespace cross
