// A rectangular tee seen from the side (standing upright with a level main run) and end-on (a riser tee): its key
// points raised and lowered by half their height and laid into the UCS plan.
#include <algorithm>
#include <array>
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/orientation.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/xdata_map.h"

namespace {

using Points = std::vector<AcGePoint3d>;

/// The branch counts as pointing up as far as 1.8° below level.
constexpr double kUpwardBranch = 0.51 * kPi;
/// A cross line that ends this near the outline's ends is the outline's own.
constexpr double kOnEnd = 0.01;

struct Raised {
    Points upper;
    Points lower;
    /// The three port points, in the view plane.
    Points ports;
};

bool IsSocketStyle(const TeeShape& tee) {
    return tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted) || tee.Is(TeeStyle::kRoundedInserted);
}

/// The key points at their heights, laid into the UCS plan through `level`. The side view's faces drop the arcs'
/// middles, which lie between their ends.
std::optional<Raised> RaiseKeyPoints(const TeeShape& tee, const TDbXDataMap& map, const AcGePoint3d& level) {
    if (!tee.IsRectangular() || !tee.HasStyle()) return std::nullopt;
    const auto k = KeyPoints(map);
    if (!k || k->size() < 2) return std::nullopt;
    const std::vector<double> heights = KeyPointHeights(tee, k->size());
    const AcGeVector3d z = GetUcsZAxis();
    Raised raised;
    for (std::size_t i = 0; i < k->size(); ++i) {
        const AcGeVector3d half = tee.Normal() * (heights[i] / 2);
        raised.upper.push_back(ProjectedOnPlane((*k)[i] + half, level, z));
        raised.lower.push_back(ProjectedOnPlane((*k)[i] - half, level, z));
    }
    for (const TeePort port : {kStartPort, kEndPort, kBranchPort}) {
        raised.ports.push_back(ProjectedOnPlane(tee.At(port), level, z));
    }
    return raised;
}

/// The raised points without the middles of the style's arcs, which lie between their ends. The side view's faces
/// of a socket also drop its neck.
Raised WithoutArcMiddles(const TeeShape& tee, Raised raised, bool dropNeck) {
    std::vector<int> removed;
    if (tee.Is(TeeStyle::kY)) removed = {15, 13, 8, 3};
    if (tee.Is(TeeStyle::kRounded) || tee.Is(TeeStyle::kT) || tee.Is(TeeStyle::kRoundedInserted)) removed = {8, 3};
    if (dropNeck && (tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted))) removed = {6, 5, 4, 3, 2};
    for (const int index : removed) {
        if (index >= std::ssize(raised.upper)) continue;
        raised.upper.erase(raised.upper.begin() + index);
        raised.lower.erase(raised.lower.begin() + index);
    }
    return raised;
}

AcGeVector3d PortToPort(const TeeShape& tee) {
    return tee.At(kEndPort) - tee.At(kStartPort);
}

/// Along `mainRun` from the side and out along the branch end-on, laid into the UCS plan.
AcGeVector3d AlongView(const TeeShape& tee, TeeView view, const AcGeVector3d& mainRun) {
    const AcGeVector3d along = view == TeeView::kSide ? mainRun : tee.Out(kBranchPort);
    return ProjectedOnPlane(along, GetUcsZAxis()).normal();
}

/// The view's own direction along which its outline is longest: the main run from the side, the branch end-on.
/// From the side it follows the start port's direction, but for an upright V, which stands on its start port and
/// has its main run from port to port.
AcGeVector3d ViewDirection(const TeeShape& tee, TeeView view) {
    return AlongView(tee, view, tee.Is(TeeStyle::kV) ? PortToPort(tee) : tee.Out(kStartPort));
}

ExtremePoints Extremes(const Points& points, const AcGeVector3d& direction) {
    return FindExtremePoints(points, direction);
}

/// The direction whose farthest point comes first in the view's band, its cover outline and its axis: from the main
/// run's start port to its end port from the side, out along the branch end-on. Taken from the tee itself, so that
/// the order stays the same wherever the tee stands; for a tee laid out from its start port (or, end-on, from its
/// riser) away from the drawing's origin this is the point farthest from that origin.
AcGeVector3d FarthestFirst(const TeeShape& tee, TeeView view) {
    return AlongView(tee, view, PortToPort(tee));
}

const AcGePoint3d& Level(const TeeShape& tee, TeeView view) {
    return tee.At(view == TeeView::kSide ? kStartPort : kBranchPort);
}

/// The band of the main run from the side, or the riser's rectangle from end on: the two extremes of the view.
Quad ViewRectangle(const Raised& raised, const ExtremePoints& ends) {
    return {raised.lower[ends.along], raised.upper[ends.along], raised.upper[ends.against], raised.lower[ends.against]};
}

void AppendCenterLine(const Raised& raised, const TeeShape& tee, TeeView view, const ElementStyle& style,
                      TComplexCurve& chain) {
    const ExtremePoints ends = Extremes(raised.ports, FarthestFirst(tee, view));
    chain.append(LineElement(raised.ports[ends.along], raised.ports[ends.against], style));
}

/// A line of the side view's band where the branch stands on it: across the band at a key point, or along its upper
/// or its lower edge from one key point to another.
struct SideLine {
    enum Kind { kAcross, kUpper, kLower } kind;
    int from;
    int to = 0;
};

/// Each style's lines where the branch stands on the band, in the order they are drawn.
std::span<const SideLine> SideLines(const TeeShape& tee) {
    using L = SideLine;
    static constexpr L kMitred[] = {{L::kAcross, 2}, {L::kAcross, 4}, {L::kAcross, 5}};
    static constexpr L kNormal[] = {{L::kAcross, 3}, {L::kAcross, 4}};
    static constexpr L kV[] = {{L::kAcross, 3}, {L::kAcross, 4}, {L::kAcross, 9}, {L::kAcross, 10}, {L::kAcross, 11}};
    static constexpr L kRounded[] = {{L::kAcross, 2}, {L::kAcross, 5}, {L::kAcross, 6}, {L::kAcross, 9}};
    // A socket's neck and a shoe show their walls along both edges: the upper edge's first, then the lower's.
    static constexpr L kSocket[] = {{L::kAcross, 2},   {L::kAcross, 4},   {L::kAcross, 5},  {L::kUpper, 2, 3},
                                    {L::kUpper, 3, 5}, {L::kLower, 2, 3}, {L::kLower, 3, 5}};
    static constexpr L kShoe[] = {{L::kAcross, 2},   {L::kAcross, 5},   {L::kAcross, 6},   {L::kAcross, 9},
                                  {L::kUpper, 2, 5}, {L::kUpper, 5, 6}, {L::kUpper, 6, 9}, {L::kLower, 2, 5},
                                  {L::kLower, 5, 6}, {L::kLower, 6, 9}};
    switch (tee.Style()) {
        case TeeStyle::kMitred: return kMitred;
        case TeeStyle::kNormal: return kNormal;
        case TeeStyle::kV: return kV;
        case TeeStyle::kRounded:
        case TeeStyle::kY:
        case TeeStyle::kT: return kRounded;
        case TeeStyle::kRoundedInserted: return kShoe;
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: return kSocket;
    }
    return {};
}

int AppendSideCurves(const TeeShape& tee, const Raised& raised, const LineStyles& styles, bool inner,
                     const TDbXDataMap& map, TComplexCurve& chain) {
    const Points& u = raised.upper;
    const Points& d = raised.lower;
    if (!inner) {
        const ExtremePoints ends = Extremes(u, ViewDirection(tee, TeeView::kSide));
        chain.append(LineElement(u[ends.along], u[ends.against], styles.edge));
        chain.append(LineElement(d[ends.along], d[ends.against], styles.edge));
        if (!tee.Is(TeeStyle::kSocketInserted) && !tee.Is(TeeStyle::kRoundedInserted)) {
            chain.append(LineElement(u[ends.along], d[ends.along], styles.end));
            chain.append(LineElement(u[ends.against], d[ends.against], styles.end));
        }
        return 1;
    }
    if (tee.Out(kBranchPort).angleTo(GetUcsZAxis()) < kUpwardBranch) {
        for (const SideLine& line : SideLines(tee)) {
            if (std::max(line.from, line.to) >= std::ssize(u)) continue;
            switch (line.kind) {
                case SideLine::kAcross: chain.append(LineElement(u[line.from], d[line.from], styles.edge)); break;
                case SideLine::kUpper: chain.append(LineElement(u[line.from], u[line.to], styles.edge)); break;
                case SideLine::kLower: chain.append(LineElement(d[line.from], d[line.to], styles.edge)); break;
            }
        }
    }
    if (ShowsCenterLine(map)) AppendCenterLine(raised, tee, TeeView::kSide, styles.center, chain);
    return 1;
}

int AppendEndCurves(const TeeShape& tee, const Raised& full, const LineStyles& styles, bool inner,
                    const TDbXDataMap& map, TComplexCurve& chain) {
    const Raised raised = WithoutArcMiddles(tee, full, false);
    const Points& u = raised.upper;
    const Points& d = raised.lower;
    const ExtremePoints ends = Extremes(u, ViewDirection(tee, TeeView::kEnd));
    const int a = ends.along, b = ends.against;
    if (!inner) {
        chain.append(LineElement(u[a], u[b], styles.edge));
        chain.append(LineElement(d[b], d[a], styles.edge));
        // The end nearer the branch port is the port's opening.
        const AcGePoint3d& branch = raised.ports[kBranchPort];
        const bool bIsFar = MidPoint(d[b], u[b]).distanceTo(branch) > MidPoint(u[a], d[a]).distanceTo(branch);
        chain.append(LineElement(bIsFar ? u[b] : d[a], bIsFar ? d[b] : u[a], styles.edge));
        chain.append(LineElement(bIsFar ? d[a] : u[b], bIsFar ? u[a] : d[b], styles.end));
        return 1;
    }
    for (int k = 0; k < std::ssize(u); ++k) {
        if (k == a || k == b || u[k].distanceTo(u[a]) < kOnEnd || u[k].distanceTo(u[b]) < kOnEnd) continue;
        chain.append(LineElement(u[k], d[k], styles.edge));
    }
    if (ShowsCenterLine(map)) AppendCenterLine(raised, tee, TeeView::kEnd, styles.center, chain);
    return 1;
}

/// The views that have a builder: a rectangular tee from the side and end-on.
std::optional<Raised> ViewPoints(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (view == TeeView::kSide || view == TeeView::kEnd) return RaiseKeyPoints(tee, map, Level(tee, view));
    return std::nullopt;
}

/// A socket riser end-on: the main run's rectangle with the neck standing out of its side towards the branch.
struct SocketEnd {
    /// The corners of the main run's side and the neck, by the index of their key points.
    int side = 1;
    int otherSide = 7;
    int far = 8;
    /// The extremes of the view, and whether the branch's end of the outline is `a`.
    int a = 0;
    int b = 0;
    bool branchAtA = true;
    /// Which side of the main run the neck leaves: 1 the start's, 2 the end's, 0 neither.
    int neckSide = 0;
};

/// The reference copy lays the neck into the upright plane of the main run's start side, so that the extremes are
/// the main run's. The end nearer the key point `reference` (the branch's wall at the neck) is the branch's.
SocketEnd ReadSocketEnd(const TeeShape& tee, const Raised& raised, int reference = 3) {
    SocketEnd end;
    const bool rounded = tee.Is(TeeStyle::kRoundedInserted);
    end.otherSide = rounded ? 8 : 7;
    if (std::ssize(raised.upper) <= std::max(reference, end.otherSide)) return end;
    Points copy = raised.upper;
    if (!rounded && copy.size() > 6) {
        const AcGeVector3d z = GetUcsZAxis();
        const AcGeVector3d across = (copy[1] - copy[0]).crossProduct(z).normal();
        for (int k = 2; k <= 6; ++k) copy[k] = ProjectedOnPlane(copy[k], copy[1], across);
    }
    const ExtremePoints ends = Extremes(copy, ViewDirection(tee, TeeView::kEnd));
    end.a = ends.along;
    end.b = ends.against;
    end.far = (end.a == 0 || end.b == 0) ? 0 : (rounded ? 9 : 8);
    const int r = reference;
    const bool useB = copy[end.b].distanceTo(copy[r]) < copy[end.a].distanceTo(copy[r]);
    end.branchAtA = !useB;
    const AcGePoint3d& m = copy[useB ? end.b : end.a];
    const double toSide = m.distanceTo(copy[end.side]);
    const double toOther = m.distanceTo(copy[end.otherSide]);
    end.neckSide = toSide > toOther ? 1 : toOther > toSide ? 2 : 0;
    return end;
}

int AppendSocketEndCurves(const TeeShape& tee, const Raised& full, const LineStyles& styles, bool inner,
                          const TDbXDataMap& map, TComplexCurve& chain) {
    const Raised raised = WithoutArcMiddles(tee, full, false);
    const Points& u = raised.upper;
    const Points& d = raised.lower;
    const SocketEnd end = ReadSocketEnd(tee, raised);
    const int s = end.side, e = end.otherSide, x = end.far;
    if (std::max({s, e, x, end.a, end.b, 4}) >= std::ssize(u)) return 0;
    const auto line = [&](const Points& p, int from, int to, const ElementStyle& style) {
        chain.append(LineElement(p[from], p[to], style));
    };
    if (!inner) {
        const bool towardsEnd = end.neckSide == 1;
        const int near = towardsEnd ? e : s, beside = towardsEnd ? e - 1 : 2;
        for (const Points* p : {&u, &d}) line(*p, x, near, styles.edge);
        for (const Points* p : {&u, &d}) {
            line(*p, near, beside, styles.edge);
            line(*p, beside, 4, styles.edge);
        }
        const int open = end.branchAtA ? end.a : end.b, shut = end.branchAtA ? end.b : end.a;
        chain.append(LineElement(u[shut], d[shut], styles.edge));
        chain.append(LineElement(d[open], u[open], styles.end));
        return 1;
    }
    for (int k = 0; k < std::ssize(u); ++k) {
        if (k == end.a || k == end.b) continue;
        // The side that the neck leaves is drawn by the neck's lines.
        if ((k == s && end.neckSide != 1) || (k == e && end.neckSide != 2)) continue;
        if (u[k].distanceTo(u[end.a]) < kOnEnd || u[k].distanceTo(u[end.b]) < kOnEnd) continue;
        chain.append(LineElement(u[k], d[k], styles.edge));
    }
    if (end.neckSide != 0) {
        line(u, 2, e - 1, styles.edge);
        line(d, 2, e - 1, styles.edge);
    }
    if (ShowsCenterLine(map)) AppendCenterLine(raised, tee, TeeView::kEnd, styles.center, chain);
    return 1;
}

/// The outline of a socket riser end-on, as the corners of the main run's side and the neck; nothing for a socket
/// whose key points are short.
std::optional<std::array<AcGePoint3d, 8>> SocketEndOutline(const TeeShape& tee, const Raised& raised) {
    const bool rounded = tee.Is(TeeStyle::kRoundedInserted);
    // The rounded shoe keeps its arcs' middles here, which puts its neck's wall one index on.
    SocketEnd end = ReadSocketEnd(tee, raised, rounded ? 4 : 3);
    const int otherSide = rounded ? 10 : 7, far = (end.a == 0 || end.b == 0) ? 0 : (rounded ? 11 : 8);
    const int neck = rounded ? 5 : 4;
    const bool towardsEnd = raised.upper[end.branchAtA ? end.a : end.b].distanceTo(raised.upper[1]) >
                            raised.upper[end.branchAtA ? end.a : end.b].distanceTo(raised.upper[otherSide]);
    const int p = towardsEnd ? otherSide : 1, q = towardsEnd ? otherSide - 1 : 2;
    if (std::max({far, p, q, neck}) >= std::ssize(raised.upper)) return std::nullopt;
    const Points& u = raised.upper;
    const Points& d = raised.lower;
    return std::array{u[far], u[p], u[q], u[neck], d[neck], d[q], d[p], d[far]};
}

}  // namespace

namespace tee {

int AppendViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                     TComplexCurve& chain) {
    if (IsMitredRoundView(tee, view)) return AppendMitredRoundViewCurves(tee, view, map, styles, inner, chain);
    if (tee.IsRound()) {
        if (const auto own = AppendRoundViewCurves(tee, view, map, styles, inner, chain)) return *own;
        const Contour contour = RoundViewContour(tee, view, map);
        if (contour.edges.empty()) return 0;
        // Seen from the side or end-on, a round normal or socket tee gives both requests its outline.
        const bool outlineBoth = view != TeeView::kOblique && !tee.Is(TeeStyle::kV);
        if (!inner || outlineBoth) AppendContourCurves(contour, styles.edge, styles.end, chain);
        if (inner) AppendRoundViewInnerLines(tee, view, map, styles, chain);
        return 1;
    }
    const auto raised = ViewPoints(tee, view, map);
    if (!raised) return 0;
    if (IsSingleLine(map)) {
        AppendCenterLine(*raised, tee, view, styles.edge, chain);
        return 1;
    }
    if (view == TeeView::kSide) return AppendSideCurves(tee, *raised, styles, inner, map, chain);
    if (IsSocketStyle(tee)) return AppendSocketEndCurves(tee, *raised, styles, inner, map, chain);
    return AppendEndCurves(tee, *raised, styles, inner, map, chain);
}

std::unique_ptr<AcDbPolyline> ViewPolyline(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (IsMitredRoundView(tee, view)) return MitredRoundViewPolyline(tee, view, map);
    if (tee.IsRound()) {
        if (auto own = RoundViewPolyline(tee, view, map)) return std::move(*own);
        const Contour contour = RoundViewContour(tee, view, map);
        if (contour.edges.empty()) return nullptr;
        return ContourPolyline(contour, {contour.edges.front().from, GetUcsZAxis()});
    }
    const auto raised = ViewPoints(tee, view, map);
    if (!raised) return nullptr;
    const PolylinePlane plane{Level(tee, view), GetUcsZAxis()};
    if (view == TeeView::kEnd && IsSocketStyle(tee)) {
        const auto outline = SocketEndOutline(tee, *raised);
        return outline ? MakePolyline(*outline, plane, Closure::kClosed) : nullptr;
    }
    const Raised seen = view == TeeView::kSide ? WithoutArcMiddles(tee, *raised, true) : *raised;
    return MakePolyline(ViewRectangle(seen, Extremes(seen.upper, FarthestFirst(tee, view))), plane, Closure::kClosed);
}

std::vector<Quad> ViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map) {
    if (IsMitredRoundView(tee, view)) return MitredRoundViewFaces(tee, view, map);
    if (tee.IsRound()) {
        if (auto own = RoundViewFaces(tee, view, map)) return *own;
        return ContourFaces(RoundViewContour(tee, view, map), GetUcsZAxis(), GetMinDiffAng());
    }
    const auto raised = ViewPoints(tee, view, map);
    if (!raised) return {};
    if (view == TeeView::kEnd && (tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted))) {
        // The main run's side and the neck.
        const auto outline = SocketEndOutline(tee, *raised);
        if (!outline) return {};
        const auto& o = *outline;
        return {Quad{o[0], o[1], o[6], o[7]}, Quad{o[2], o[3], o[4], o[5]}};
    }
    const Raised seen = view == TeeView::kSide ? WithoutArcMiddles(tee, *raised, true) : *raised;
    return {ViewRectangle(seen, Extremes(seen.upper, FarthestFirst(tee, view)))};
}

}  // namespace tee
