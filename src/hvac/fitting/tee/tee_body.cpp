#include "hvac/fitting/tee/tee_body.h"

#include <map>
#include <span>
#include <tuple>

#include "cad/geometry/angles.h"
#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "hvac/common/contour.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/tubes.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

/// A height below this is none, and the main run's is taken.
constexpr double kNoHeight = 1e-6;

void DrawGenericBody(const PortPrism& prism, QXGiExplodeDrawBase& stream) {
    const auto& p = prism.top;
    const auto& q = prism.bottom;
    const Quad faces[] = {
        {p[0], p[1], p[4], p[5]},  // the main run's top
        {q[0], q[1], q[4], q[5]},  // its bottom
        {p[0], q[0], q[5], p[5]},  // the wall away from the branch
        {p[1], q[1], q[2], p[2]},  // from the start to the branch
        {p[3], q[3], q[4], p[4]},  // from the branch to the end
        {p[1], p[2], p[3], p[4]},  // top and bottom towards the branch
        {q[1], q[2], q[3], q[4]},
    };
    for (const Quad& face : faces) DrawQuad(stream, face);
}

/// `count` + 1 points evenly round a whole turn, then the first again, turning one way or the other about the axis.
/// They start on the normal's side of the centre.
std::vector<AcGePoint3d> EvenRing(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                                  const AcGeVector3d& normal, int count, double turn) {
    std::vector<AcGePoint3d> ring;
    const AcGePoint3d first = center + normal * radius;
    const int points = count + 1;
    for (int k = 0; k < points; ++k) ring.push_back(Rotated(first, turn * kTwoPi * k / points, axis, center));
    ring.push_back(first);
    return ring;
}

/// The key points raised and lowered by half their port's height.
struct Layers {
    std::vector<AcGePoint3d> upper, lower;
};
Layers Raise(const TeeShape& tee, const std::vector<AcGePoint3d>& k) {
    const std::vector<double> heights = KeyPointHeights(tee, k.size());
    Layers layers;
    for (std::size_t i = 0; i < k.size(); ++i) {
        layers.upper.push_back(k[i] + tee.Normal() * (heights[i] / 2));
        layers.lower.push_back(k[i] - tee.Normal() * (heights[i] / 2));
    }
    return layers;
}

/// The inner points of the arc through key points i − 1, i and i + 1, from the first's side.
std::vector<AcGePoint3d> ArcAt(const std::vector<AcGePoint3d>& p, int i) {
    const AcGeCircArc3d arc(p[i - 1], p[i], p[i + 1]);
    if (!arc.isValid()) return {};
    const double sweep = arc.endAng() - arc.startAng();
    const int count = StepCount(sweep, GetMinDiffAng());
    std::vector<AcGePoint3d> inner;
    for (int n = 1; n < count; ++n) inner.push_back(arc.evalPoint(arc.startAng() + sweep * n / count));
    return inner;
}

/// Picks the key points by index; -1 and -2 stand for the inner points of the arcs at `arcs[0]` and `arcs[1]`.
std::vector<AcGePoint3d> Pick(const std::vector<AcGePoint3d>& p, std::initializer_list<int> indices,
                              std::initializer_list<int> arcs = {}) {
    std::vector<AcGePoint3d> picked;
    for (const int index : indices) {
        if (index >= 0) {
            picked.push_back(p[index]);
        } else {
            const auto inner = ArcAt(p, arcs.begin()[-index - 1]);
            picked.insert(picked.end(), inner.begin(), inner.end());
        }
    }
    return picked;
}

/// Faces of `counts` vertices each over the points in order; a negative count makes a hole in the face before.
void DrawFaces(QXGiExplodeDrawBase& stream, const std::vector<AcGePoint3d>& points, std::initializer_list<int> counts) {
    std::vector<int> list;
    int next = 0;
    for (const int count : counts) {
        list.push_back(count);
        for (int k = 0; k < std::abs(count); ++k) list.push_back(next++);
    }
    stream.DrawShell(points, list);
}

/// A point of a chain of key points: the key point itself, or the inner points of the arc that it is the middle of,
/// from the arc's start or from its end.
struct Link {
    int index;
    enum Use { kPoint, kArc, kArcBackwards } use = kPoint;
};

/// What a body draws, in turn: a cap over all its key points, arcs expanded, or a wall along a chain of them.
struct BodyStep {
    enum Kind { kUpperCap, kLowerCap, kWall } kind;
    std::span<const Link> chain = {};
};

/// A style's body over its key points: how many there are, the arcs whose middles give way to their inner points,
/// and its caps and walls in the order they are drawn.
struct BodyRow {
    std::size_t count;
    std::span<const int> arcs;
    std::span<const BodyStep> steps;
};

constexpr Link A(int index) {
    return {index, Link::kArc};
}
constexpr Link Back(int index) {
    return {index, Link::kArcBackwards};
}

namespace rows {
using S = BodyStep;
constexpr Link kNormalBack[] = {{0}, {8}, {7}}, kNormalStart[] = {{1}, {2}, {3}}, kNormalEnd[] = {{4}, {5}, {6}};
constexpr S kNormal[] = {
    {S::kUpperCap}, {S::kLowerCap}, {S::kWall, kNormalBack}, {S::kWall, kNormalStart}, {S::kWall, kNormalEnd}};
constexpr Link kMitredBack[] = {{0}, {9}, {8}}, kMitredStart[] = {{1}, {2}, {3}, {4}}, kMitredEnd[] = {{5}, {6}, {7}};
constexpr S kMitred[] = {
    {S::kWall, kMitredBack}, {S::kUpperCap}, {S::kLowerCap}, {S::kWall, kMitredStart}, {S::kWall, kMitredEnd}};
constexpr Link kVBack[] = {{12}, {11}, {10}, {9}, {8}}, kVStart[] = {{0}, {1}, {2}, {3}},
               kVEnd[] = {{4}, {5}, {6}, {7}};
constexpr S kV[] = {{S::kUpperCap}, {S::kLowerCap}, {S::kWall, kVBack}, {S::kWall, kVStart}, {S::kWall, kVEnd}};
constexpr int kRoundedArcs[] = {8, 3};
constexpr Link kRoundedBack[] = {{0}, {11}}, kRoundedStart[] = {{1}, {2}, A(3), {4}, {5}},
               kRoundedEnd[] = {{6}, {7}, A(8), {9}, {10}};
constexpr S kRounded[] = {
    {S::kUpperCap}, {S::kLowerCap}, {S::kWall, kRoundedBack}, {S::kWall, kRoundedStart}, {S::kWall, kRoundedEnd}};
constexpr int kYArcs[] = {15, 13, 8, 3};
constexpr Link kYBack[] = {{0}, {16}, Back(15), {14}, Back(13), {12}, {11}};
constexpr S kY[] = {
    {S::kUpperCap}, {S::kLowerCap}, {S::kWall, kYBack}, {S::kWall, kRoundedStart}, {S::kWall, kRoundedEnd}};
}  // namespace rows

/// The body rows of the styles whose caps run over the whole outline; the socket styles have boxes of their own.
std::optional<BodyRow> BodyRowOf(const TeeShape& tee) {
    switch (tee.Style()) {
        case TeeStyle::kNormal: return BodyRow{9, {}, rows::kNormal};
        case TeeStyle::kMitred: return BodyRow{10, {}, rows::kMitred};
        case TeeStyle::kV: return BodyRow{13, {}, rows::kV};
        case TeeStyle::kRounded: return BodyRow{13, rows::kRoundedArcs, rows::kRounded};
        // The T's caps take in its last two points as well.
        case TeeStyle::kT: return BodyRow{14, rows::kRoundedArcs, rows::kRounded};
        case TeeStyle::kY: return BodyRow{17, rows::kYArcs, rows::kY};
        default: return std::nullopt;
    }
}

/// One layer of key points with the row's arcs expanded: each arc's inner points by the index of its middle.
struct ExpandedLayer {
    const std::vector<AcGePoint3d>& points;
    std::map<int, std::vector<AcGePoint3d>> arcs;

    ExpandedLayer(const std::vector<AcGePoint3d>& layer, std::span<const int> arcIndices) : points(layer) {
        for (const int index : arcIndices) arcs[index] = ArcAt(layer, index);
    }
    /// The cap's outline: every key point, or the inner points that replace it.
    std::vector<AcGePoint3d> Outline() const {
        std::vector<AcGePoint3d> outline;
        for (int i = 0; i < std::ssize(points); ++i) Append({i, arcs.contains(i) ? Link::kArc : Link::kPoint}, outline);
        return outline;
    }
    std::vector<AcGePoint3d> Chain(std::span<const Link> chain) const {
        std::vector<AcGePoint3d> picked;
        for (const Link& link : chain) Append(link, picked);
        return picked;
    }
    void Append(const Link& link, std::vector<AcGePoint3d>& out) const {
        if (link.use == Link::kPoint) return out.push_back(points[link.index]);
        const std::vector<AcGePoint3d>& inner = arcs.at(link.index);
        if (link.use == Link::kArc)
            out.insert(out.end(), inner.begin(), inner.end());
        else
            out.insert(out.end(), inner.rbegin(), inner.rend());
    }
};

/// A body whose caps run over the whole outline and whose walls follow the outline between the ports. Nothing where
/// the key points are not the row's, or where an arc takes another number of points above than below.
void DrawRowBody(const TeeShape& tee, const std::vector<AcGePoint3d>& k, const BodyRow& row,
                 QXGiExplodeDrawBase& stream) {
    if (k.size() != row.count) return;
    const Layers layers = Raise(tee, k);
    const ExpandedLayer upper(layers.upper, row.arcs), lower(layers.lower, row.arcs);
    for (const int index : row.arcs) {
        if (upper.arcs.at(index).size() != lower.arcs.at(index).size()) return;
    }
    for (const BodyStep& step : row.steps) {
        switch (step.kind) {
            case BodyStep::kUpperCap: DrawCap(stream, upper.Outline()); break;
            case BodyStep::kLowerCap: DrawCap(stream, lower.Outline()); break;
            case BodyStep::kWall: DrawWall(stream, upper.Chain(step.chain), lower.Chain(step.chain)); break;
        }
    }
}

/// A socket's main run is a closed box, whose wall towards the branch has the branch's opening as a hole; the neck
/// has caps and walls of its own. The inserted rounded style is the same with a rounded shoe.
void DrawSocketBody(const TeeShape& tee, const std::vector<AcGePoint3d>& k, QXGiExplodeDrawBase& stream) {
    const Layers layers = Raise(tee, k);
    const auto& u = layers.upper;
    const auto& l = layers.lower;
    const bool rounded = tee.Is(TeeStyle::kRoundedInserted);
    if (k.size() != (rounded ? 13u : 10u)) return;
    for (const auto* face : {&u, &l}) {
        const auto& p = *face;
        if (rounded) {
            const auto shoe = Pick(p, {2, -1, 4, 5, 6, 7, -2, 9}, {3, 8});
            auto points = Pick(p, {0, 1, 10, 11});
            points.insert(points.end(), shoe.begin(), shoe.end());
            DrawFaces(stream, points, {4, static_cast<int>(shoe.size())});
        } else {
            DrawFaces(stream, Pick(p, {0, 1, 7, 8, 9, 2, 3, 4, 5, 6}), {5, 5});
        }
    }
    const int far = rounded ? 10 : 7, near = rounded ? 9 : 6;
    DrawFaces(stream, {u[1], u[far], l[far], l[1], u[2], u[near], l[near], l[2]}, {4, -4});
    const auto wall = [&](std::initializer_list<int> indices, std::initializer_list<int> arcs = {}) {
        DrawWall(stream, Pick(u, indices, arcs), Pick(l, indices, arcs));
    };
    if (rounded) {
        wall({0, 11});
        wall({2, -1, 4, 5}, {3});
        wall({6, 7, -1, 9}, {8});
    } else {
        wall({0, 9, 8});
        wall({2, 3, 4});
        wall({5, 6});
    }
}

void DrawRoundBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto k = RoundKeyPoints(map);
    if (!k) return;
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    const AcGeVector3d& n = tee.Normal();
    const auto& s = tee.Port(kStartPort);
    const auto& e = tee.Port(kEndPort);
    const auto& b = tee.Port(kBranchPort);
    const AcGeVector3d mainAxis = tee.storedOut[kStartPort];
    DrawTube({Ring(s.at, s.width / 2, mainAxis, n, step, count), Ring(e.at, e.width / 2, mainAxis, n, step, count)},
             stream);
    const double depth = std::max((*k)[6].distanceTo((*k)[9]), (*k)[8].distanceTo((*k)[10]));
    const AcGeVector3d branchAxis = tee.storedOut[kBranchPort];
    const AcGePoint3d inner = (*k)[7] - branchAxis * depth;
    DrawTube(
        {Ring(b.at, b.width / 2, branchAxis, n, step, count), Ring(inner, b.width / 2, branchAxis, n, step, count)},
        stream);
}

/// The main run in three pieces, and the branch cut to meet it along the mitre.
void DrawMitredRoundBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto found = MitredRoundKeyPoints(map);
    if (!found) return;
    const auto& k = *found;
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    const AcGeVector3d& n = tee.Normal();
    const double r0 = tee.Port(kStartPort).width / 2, r1 = tee.Port(kEndPort).width / 2;
    const double r2 = tee.Port(kBranchPort).width / 2;
    const auto ring = [&](int at, double radius, const AcGeVector3d& axis) {
        return Ring(k[at], radius, axis, n, step, count);
    };
    const AcGeVector3d main = (k[10] - k[13]).normal(), mitre = (k[16] - k[19]).normal();
    DrawTube({ring(10, r0, main), ring(13, r1, main)}, stream);
    DrawTube({ring(1, r0, tee.storedOut[kStartPort]), ring(10, r0, tee.storedOut[kStartPort])}, stream);
    DrawTube({ring(4, r1, tee.storedOut[kEndPort]), ring(13, r1, tee.storedOut[kEndPort])}, stream);
    DrawTube({ring(7, r2, tee.storedOut[kBranchPort]), ring(16, r2, tee.storedOut[kBranchPort])}, stream);
    DrawTube({ring(16, r2, mitre), ring(19, k[19].distanceTo(k[11]), mitre)}, stream);
}

/// Two legs, each from its main port through its collar and a widening neck into the branch port.
void DrawRoundVBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto found = RoundVKeyPoints(map);
    if (!found) return;
    const auto& k = *found;
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    const AcGeVector3d& n = tee.Normal();
    const double collar = map.Get(kSeam, kRoundVCollar);
    const AcGeVector3d in = -tee.Out(kBranchPort);
    const double branch = tee.Port(kBranchPort).width / 2;
    for (const auto& [port, neck, rim] : {std::tuple{kStartPort, 14, 2}, std::tuple{kEndPort, 15, 5}}) {
        const JunctionPort& p = tee.Port(port);
        DrawTube({Ring(p.at, p.width / 2, p.direction, n, step, count, true),
                  Ring(p.Inward(p.at, collar), p.width / 2, p.direction, n, step, count, true),
                  Ring(k[neck], k[neck].distanceTo(k[rim]), p.direction, n, step, count, true),
                  Ring(tee.At(kBranchPort), branch, in, n, step, count, true)},
                 stream);
    }
}

/// A leg of a round Y: from its main port along the collar, then bent round into the branch as it widens.
struct YLeg {
    TeePort port;
    AcGePoint3d collarEnd;
    AcGePoint3d bendEnd;
    /// Whether the ring's points run the other way round, and the bend's turn about the normal.
    double ringTurn;
    double bendTurn;
    /// Bend rings for each step of "MinDiffAng", and how many more.
    int ringsPerStep;
    int extraRings;
};

std::optional<std::vector<std::vector<AcGePoint3d>>> YLegRings(const TeeShape& tee, const YLeg& leg,
                                                               const AcGePoint3d& collarInner,
                                                               const AcGePoint3d& bendStart) {
    const double step = GetMinDiffAng();
    const int count = StepCount(kTwoPi, step);
    const AcGeVector3d& n = tee.Normal();
    const JunctionPort& port = tee.Port(leg.port);
    const JunctionPort& branch = tee.Port(kBranchPort);
    const AcGeVector3d across = Rotated(branch.direction, kHalfPi, n);
    const auto pivot = MeetLines(collarInner, bendStart - collarInner, leg.bendEnd, across);
    if (!pivot) return std::nullopt;
    const double r0 = port.width / 2, r2 = branch.width / 2;
    std::vector<std::vector<AcGePoint3d>> rings = {EvenRing(port.at, r0, port.direction, n, count, leg.ringTurn),
                                                   EvenRing(leg.collarEnd, r0, port.direction, n, count, leg.ringTurn)};
    const double sweep = (leg.collarEnd - *pivot).angleTo(leg.bendEnd - *pivot);
    const int bends = leg.ringsPerStep * StepCount(sweep, step) + leg.extraRings;
    AcGePoint3d center = leg.collarEnd;
    double radius = r0;
    for (int i = 0; i < bends; ++i) {
        center = Rotated(center, leg.bendTurn * sweep / bends, n, *pivot);
        radius += (r2 - r0) / bends;
        rings.push_back(EvenRing(center, radius, Rotated(center - *pivot, kHalfPi, n).normal(), n, count, 1));
    }
    rings.push_back(EvenRing(branch.at, r2, branch.direction, n, count, -leg.ringTurn));
    return rings;
}

void DrawRoundYBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    const auto found = KeyPoints(map);
    if (!found || found->size() != 17) return;
    const auto& k = *found;
    const AcGeVector3d across = Rotated(tee.Out(kBranchPort), kHalfPi, tee.Normal());
    const double r2 = tee.Port(kBranchPort).width / 2;
    // The start side bends in twice as many rings as the end side.
    const YLeg start{kStartPort, MidPoint(k[2], k[16]), k[4] + across * r2, 1, -1, 2, 2};
    const YLeg end{kEndPort, MidPoint(k[9], k[12]), k[7] - across * r2, -1, 1, 1, 1};
    const auto startRings = YLegRings(tee, start, k[16], k[2]);
    const auto endRings = YLegRings(tee, end, k[12], k[9]);
    if (!startRings || !endRings) return;
    DrawTube(*startRings, stream);
    DrawTube(*endRings, stream);
}

}  // namespace

namespace tee {

PortPrism SectionPrismPoints(const TeeShape& tee, const TDbXDataMap& map) {
    double heights[3];
    if (!tee.IsRectangular()) {
        for (int port = 0; port < 3; ++port) heights[port] = tee.junction.ports[port].width;
    } else {
        const double end = map.Get(kEndHeight, 0.0);
        heights[kStartPort] = tee.mainHeight;
        heights[kBranchPort] = map.Get(tee_keys::kBranchHeight, 0.0);
        heights[kEndPort] = end > kNoHeight ? end : tee.mainHeight;
    }
    PortPrism prism;
    for (const TeePort port : {kStartPort, kBranchPort, kEndPort})
        prism.Add(tee.Port(port), tee.Normal(), heights[port]);
    return prism;
}

std::vector<QXGePoly2D> SectionPrismPolygons(const TeeShape& tee, const TDbXDataMap& map) {
    const PortPrism prism = SectionPrismPoints(tee, map);
    // Where a line through `from` along `along` crosses the other, seen along the normal: the point on the first.
    const auto cross = [&](const AcGePoint3d& from, const AcGeVector3d& along, const AcGePoint3d& to,
                           const AcGeVector3d& other) -> std::optional<AcGePoint3d> {
        AcGePoint3d onFirst, onSecond;
        if (along.isZeroLength() || other.isZeroLength()) return std::nullopt;
        if (!AcGeLine3d(from, along).projIntersectWith(AcGeLine3d(to, other), tee.Normal(), onFirst, onSecond)) {
            return std::nullopt;
        }
        return onFirst;
    };
    std::vector<std::vector<AcGePoint3d>> faces;
    for (const auto* face : {&prism.top, &prism.bottom}) {
        const auto& c = *face;
        const auto startSide = cross(c[1], tee.Out(kEndPort), c[2], tee.Out(kBranchPort));
        const auto endSide = cross(c[4], tee.Out(kStartPort), c[3], tee.Out(kBranchPort));
        if (!startSide || !endSide) return {};
        faces.push_back({c[0], c[1], *startSide, c[2], c[3], *endSide, c[4], c[5]});
    }
    const auto& top = faces[0];
    const auto& bottom = faces[1];
    const std::vector<AcGePoint3d> outlines[] = {
        top,
        bottom,
        {top[0], top[7], bottom[7], bottom[0]},
        {top[1], top[2], top[3], bottom[3], bottom[2], bottom[1]},
        {top[6], top[5], top[4], bottom[4], bottom[5], bottom[6]},
    };
    std::vector<QXGePoly2D> polygons;
    for (const auto& outline : outlines) {
        QXGePoly2D& polygon = polygons.emplace_back();
        for (const AcGePoint3d& node : outline) polygon.AppendNode(node);
        polygon.SetClosed();
    }
    return polygons;
}

void DrawBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    if (!tee.HasStyle()) return;
    if (tee.IsRectangular()) {
        if (!DoPortAxesMeet(map)) return DrawGenericBody(SectionPrismPoints(tee, map), stream);
        // The body stands where the ports are, as they are.
        const auto k = KeyPoints(map, true);
        if (!k) return;
        const bool socket =
            tee.Is(TeeStyle::kSocket) || tee.Is(TeeStyle::kSocketInserted) || tee.Is(TeeStyle::kRoundedInserted);
        if (socket) return DrawSocketBody(tee, *k, stream);
        if (const auto row = BodyRowOf(tee)) DrawRowBody(tee, *k, *row, stream);
        return;
    }
    if (!tee.IsRound()) return;
    switch (tee.Style()) {
        case TeeStyle::kNormal:
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: DrawRoundBody(tee, map, stream); break;
        case TeeStyle::kMitred: DrawMitredRoundBody(tee, map, stream); break;
        case TeeStyle::kV: DrawRoundVBody(tee, map, stream); break;
        case TeeStyle::kY: DrawRoundYBody(tee, map, stream); break;
        default: break;
    }
}

}  // namespace tee
