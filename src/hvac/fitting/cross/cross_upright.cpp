#include "hvac/fitting/cross/cross_upright.h"

#include <array>

#include "hvac/common/orientation.h"
#include "hvac/fitting/cross/cross_plan.h"
#include "hvac/fitting/cross/cross_round_upright.h"
#include "kernel/xdata_map.h"

namespace {

constexpr EdgeKind W = EdgeKind::kWall;
constexpr EdgeKind O = EdgeKind::kOpening;

/// The styles that an upright cross shows as a band: the rectangular normal and mitred styles, and the rounded and
/// right-angle styles of any section.
enum class BandKind { kNormal, kRightAngle, kRounded, kRoundedInserted };

std::optional<BandKind> BandKindOf(const CrossShape& cross) {
    // The right-angle and rounded styles draw every section as a rectangular one.
    if (cross.Is(CrossStyle::kRightAngle) || cross.Is(CrossStyle::kCrossing)) return BandKind::kRightAngle;
    if (cross.Is(CrossStyle::kRounded)) return BandKind::kRounded;
    if (cross.Is(CrossStyle::kRoundedInserted)) return BandKind::kRoundedInserted;
    if (!cross.IsRectangular()) return std::nullopt;
    if (cross.Is(CrossStyle::kNormal)) return BandKind::kNormal;
    if (cross.Is(CrossStyle::kMitred)) return BandKind::kRounded;
    return std::nullopt;
}

/// The points that the band is seen from: with the main run level its start's corner on branch 1's side, branch 1's
/// two corners and the end's corner there, at the start's level; plumb, branch 1's corner on the start's side, the
/// start's two corners and branch 2's corner there, at branch 1's level, where a rounded cross adds where its start's
/// walls leave for the fillets. The normal style's lines (`curves`: its outline and its inner lines, not its cover)
/// take the branches' corners farther from the start and the start's two corners, at the start's level.
struct Band {
    std::array<AcGePoint3d, 6> q;
    bool plumb = false;
};

std::optional<Band> BandOf(const CrossShape& cross, const TDbXDataMap& map, BandKind kind, bool curves) {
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
    if (kind == BandKind::kNormal && curves) {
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

/// What an upright rectangular socket draws, in both passes: with the main run level the lines across the end, branch
/// 1's two corners and the start, then the main run's sides and branch 1's; plumb the lines across branch 1, the
/// start's corners and branch 2, then the sides between them.
void AppendSocketUprightCurves(const CrossShape& cross, const TDbXDataMap& map, const ElementStyle& edge,
                               TComplexCurve& chain) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGeVector3d& n = cross.Normal();
    const auto half = [&](keys::Key key) { return n * (map.Get(key, 0.0) / 2); };
    const AcGeVector3d main = half(keys::kHeight), one = half(cross_keys::kBranch1Height);
    const AcGeVector3d two = half(cross_keys::kBranch2Height);
    const auto across = [&](const AcGePoint3d& q, const AcGeVector3d& h) {
        chain.append(LineElement(q + h, q - h, edge));
    };
    const auto sides = [&](const AcGePoint3d& a, const AcGePoint3d& b, const AcGeVector3d& h) {
        chain.append(LineElement(a + h, b + h, edge));
        chain.append(LineElement(a - h, b - h, edge));
    };
    if (IsMainDirHorizontal(map)) {
        const auto q = AllAtLevelOf(std::array{e.CornerA(), b1.CornerB(), b1.CornerA(), s.CornerB()}, b1.at);
        across(q[0], main);
        across(q[1], one);
        across(q[2], one);
        across(q[3], main);
        sides(q[0], q[3], main);
        sides(q[1], q[2], one);
        return;
    }
    if (!IsMainDirVertical(map)) return;
    const auto q = AllAtLevelOf(std::array{b1.CornerA(), s.CornerB(), s.CornerA(), b2.CornerB()}, b1.at);
    across(q[0], one);
    across(q[1], main);
    across(q[2], main);
    across(q[3], two);
    sides(q[0], q[1], one);
    sides(q[1], q[2], main);
    sides(q[2], q[3], two);
}

}  // namespace

namespace cross {

bool AppendUprightCurves(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                         TComplexCurve& chain) {
    if (IsLeaningRiser(cross, map)) {
        AppendLeaningRiserCurves(cross, styles.edge, chain);
        return true;
    }
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) {
        AppendMitredUprightCurves(cross, map, styles.edge, chain);
        return true;
    }
    const bool roundNormal = cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.IsSocket());
    const auto square = roundNormal ? RoundUprightOf(cross, map) : std::nullopt;
    if (!inner && square && square->low.size() == 2 && square->high.size() == 2) {
        // The band's sides round the circle where it stands out, then the lines across the far end and the start.
        Contour walls = RoundUprightContour(cross, map);
        for (ContourEdge& edge : walls.edges) {
            if (edge.kind != EdgeKind::kWall) edge.kind = EdgeKind::kPassage;
        }
        AppendContourCurves(walls, styles.edge, styles.end, chain);
        chain.append(LineElement(square->bandEnd[0], square->bandEnd[1], styles.end));
        chain.append(LineElement(square->bandStart[0], square->bandStart[1], styles.end));
        return true;
    }
    if (roundNormal && !square && IsMainDirHorizontal(map)) {
        // Both passes: the band from the start's +n side along it and back, closed across the start, then branch 1's
        // sections and sides.
        const Contour leaning = SlantingRoundUprightContour(cross, map);
        if (leaning.edges.size() != 4) return true;
        const auto q = [&](std::size_t k) { return leaning.edges[k].from; };
        for (const auto& [a, b] : {std::pair{q(0), q(3)}, {q(3), q(2)}, {q(2), q(1)}, {q(0), q(1)}}) {
            chain.append(LineElement(a, b, styles.edge));
        }
        for (const Contour::Seam& seam : leaning.seams) chain.append(LineElement(seam.from, seam.to, styles.edge));
        return true;
    }
    if (cross.IsRectangular() && cross.IsSocket()) {
        AppendSocketUprightCurves(cross, map, styles.edge, chain);
        return true;
    }
    const auto kind = BandKindOf(cross);
    if (!kind) return false;
    const auto band = BandOf(cross, map, *kind, true);
    if (!band) return true;
    const auto& q = band->q;
    const AcGeVector3d h = HalfHeight(cross, map, keys::kHeight);
    const auto line = [&](const AcGePoint3d& a, const AcGePoint3d& b, const ElementStyle& style) {
        chain.append(LineElement(a, b, style));
    };
    // What the end lines name, a layer or a linetype, the lines across a branch's mouth name too.
    ElementStyle centerOnEnds = styles.center;
    centerOnEnds.layer = styles.end.layer;
    centerOnEnds.linetype = styles.end.linetype;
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
    if (cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.IsSocket())) {
        return RoundUprightFaces(cross, map);
    }
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) return MitredUprightFaces(cross, map);
    if (cross.IsRectangular() && cross.IsSocket()) {
        // Level, the main run's rectangle; plumb, branch 1's footprint, the main run's section and branch 2's.
        const Contour socket = SocketUprightContour(cross, map);
        const auto q = [&](std::size_t k) { return socket.edges[k].from; };
        if (socket.edges.size() == 4) return std::vector<Quad>{{q(0), q(1), q(2), q(3)}};
        if (socket.edges.size() != 12) return std::vector<Quad>{};
        return std::vector<Quad>{{q(1), q(2), q(3), q(4)}, {q(0), q(5), q(6), q(11)}, {q(7), q(8), q(9), q(10)}};
    }
    return std::nullopt;
}

Contour UprightContour(const CrossShape& cross, const TDbXDataMap& map) {
    if (cross.IsRound() && cross.Is(CrossStyle::kMitred)) return MitredUprightContour(cross, map);
    if (cross.IsRectangular() && cross.IsSocket()) return SocketUprightContour(cross, map);
    // A round socket cross upright is drawn as the normal one is.
    if (cross.IsRound() && (cross.Is(CrossStyle::kNormal) || cross.IsSocket())) {
        const Contour square = RoundUprightContour(cross, map);
        return square.edges.empty() ? SlantingRoundUprightContour(cross, map) : square;
    }
    return BandContour(cross, map);
}

void AppendUprightInnerLines(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles,
                             TComplexCurve& chain) {
    if (!HasBuilder(cross) || AppendUprightCurves(cross, map, styles, true, chain)) return;
    if (cross.IsRound() && !RoundUprightOf(cross, map) &&
        (cross.Is(CrossStyle::kNormal) || cross.Is(CrossStyle::kSocket))) {
        // With slanting branches both passes draw the same lines.
        AppendContourCurves(SlantingRoundUprightContour(cross, map), styles.edge, styles.edge, chain);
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
            // Both halves from the same point, one by each side of the band.
            const AcGeVector3d across = cross.Normal() * r->radius;
            const AcGePoint3d low[] = {r->centre - side, r->centre - across, r->centre + side};
            const AcGePoint3d high[] = {r->centre - side, r->centre + across, r->centre + side};
            AppendArcs(low, style, chain);
            AppendArcs(high, style, chain);
        }
        return;
    }
}

}  // namespace cross
