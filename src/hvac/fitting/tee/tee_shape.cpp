#include "hvac/fitting/tee/tee_shape.h"

#include <algorithm>
#include <cmath>

#include "cad/geometry/line.h"
#include "core/tolerance.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace tee_keys;

namespace {

/// A unit vector shorter than this has no direction: it is the cross product of parallel directions.
constexpr double kNoDirection = 1e-6;
/// How near the port axes must come to meet, and how far the branch may stand beside the main run.
constexpr double kAxisReach = 0.0011;

const keys::Key kPoints[] = {kStartPoint, kEndPoint, kBranchPoint};
const keys::Key kOut[] = {kStartDirection, kEndDirection, kBranchDirection};
const keys::Key kWidths[] = {kStartWidth, kEndWidth, kBranchWidth};

double SignedDistance(const AcGePoint3d& point, const AcGePoint3d& onPlane, const AcGeVector3d& unitNormal) {
    return (point - onPlane).dotProduct(unitNormal);
}

bool LiesOnSegment(const AcGePoint3d& point, const AcGePoint3d& from, const AcGePoint3d& to) {
    constexpr double kReach = 0.001;
    return AcGeLineSeg3d(from, to).distanceTo(point) < kReach;
}

/// Where the segment from `a` to `b`, laid into the circle's plane, crosses the circle; the nearer `a` first.
std::vector<AcGePoint3d> CrossCircle(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& center,
                                     double radius, const AcGeVector3d& normal) {
    const AcGePoint3d from = ProjectedOnPlane(a, center, normal);
    const AcGeVector3d along = ProjectedOnPlane(b, center, normal) - from;
    const AcGeVector3d toFrom = from - center;
    const double qa = along.dotProduct(along);
    if (qa < kNoDirection) return {};
    const double qb = 2 * along.dotProduct(toFrom);
    const double qc = toFrom.dotProduct(toFrom) - radius * radius;
    const double discriminant = qb * qb - 4 * qa * qc;
    if (discriminant < 0) return {};
    std::vector<AcGePoint3d> crossings;
    const double root = std::sqrt(discriminant);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (t >= 0 && t <= 1 && (crossings.empty() || root > 0)) crossings.push_back(from + along * t);
    }
    return crossings;
}

/// Where two circles of one plane meet; nothing when they do not.
std::vector<AcGePoint3d> MeetCircles(const AcGePoint3d& c0, double r0, const AcGePoint3d& c1, double r1,
                                     const AcGeVector3d& normal) {
    const AcGeVector3d between = ProjectedOnPlane(c1, c0, normal) - c0;
    const double d = between.length();
    // Circles that touch within the tolerance meet at their touching point, twice.
    const double reach = AcGeContext::gTol.equalPoint();
    if (d < kNoDirection || d > r0 + r1 + reach || d < std::abs(r0 - r1) - reach) return {};
    const double along = (d * d + r0 * r0 - r1 * r1) / (2 * d);
    const double across = std::sqrt(std::max(0.0, r0 * r0 - along * along));
    const AcGeVector3d unit = between / d;
    const AcGeVector3d side = normal.crossProduct(unit).normal();
    const AcGePoint3d foot = c0 + unit * along;
    return {foot + side * across, foot - side * across};
}

const AcGePoint3d& Nearer(const std::vector<AcGePoint3d>& points, const AcGePoint3d& to) {
    return *std::min_element(points.begin(), points.end(),
                             [&](const auto& a, const auto& b) { return a.distanceTo(to) < b.distanceTo(to); });
}

/// The corners every style names, A and B of each port, and the same moved in by the collar.
struct Corners {
    AcGePoint3d a0, b0, a1, b1, a2, b2;
    AcGePoint3d a0in, b0in, a1in, b1in, a2in, b2in;

    explicit Corners(const TeeShape& tee) {
        const auto& s = tee.Port(kStartPort);
        const auto& e = tee.Port(kEndPort);
        const auto& b = tee.Port(kBranchPort);
        a0 = s.CornerA(), b0 = s.CornerB(), a1 = e.CornerA(), b1 = e.CornerB(), a2 = b.CornerA(), b2 = b.CornerB();
        a0in = s.Inward(a0, tee.collar), b0in = s.Inward(b0, tee.collar);
        a1in = e.Inward(a1, tee.collar), b1in = e.Inward(b1, tee.collar);
        a2in = b.Inward(a2, tee.collar), b2in = b.Inward(b2, tee.collar);
    }
};

using Points = std::vector<AcGePoint3d>;

Points NormalPoints(const TeeShape& tee, const Corners& c) {
    const AcGePoint3d k1 = MeetLines(c.b0, tee.Out(kStartPort), c.a2, tee.Out(kBranchPort)).value_or(c.b0);
    const AcGePoint3d k2 = MeetLines(c.b2, tee.Out(kBranchPort), c.a1, tee.Out(kEndPort)).value_or(c.b2);
    return {c.a0, c.b0, k1, c.a2, c.b2, k2, c.a1, c.b1, c.a0};
}

Points MitredPoints(const TeeShape& tee, const Corners& c) {
    const AcGePoint3d k6 = MeetLines(c.b2, tee.Out(kBranchPort), c.a1, tee.Out(kEndPort)).value_or(c.a1);
    return {c.a0, c.b0, c.b0in, c.a2in, c.a2, c.b2, k6, c.a1, c.b1, c.a0};
}

/// The socket's collar and far wall are laid into the plane of the branch's near corner.
Points SocketPoints(const TeeShape& tee, const Corners& c) {
    const AcGeVector3d n = tee.Normal();
    const AcGePoint3d k2 = tee.Port(kStartPort).Inward(ProjectedOnPlane(c.b0, c.a2, n), tee.collar);
    const AcGePoint3d a1q = ProjectedOnPlane(c.a1, c.a2, n);
    const AcGePoint3d k6 = MeetLines(c.b2, tee.Out(kBranchPort), a1q, tee.Out(kEndPort)).value_or(c.a1);
    return {c.a0, c.b0, k2, c.a2in, c.a2, c.b2, k6, c.a1, c.b1, c.a0};
}

std::optional<Points> VPoints(const Corners& c) {
    const auto x = MeetLinesThrough(c.a0in, c.b2in, c.b1in, c.a2in);
    if (!x) return std::nullopt;
    return Points{c.b0, c.b0in, c.a2in, c.a2, c.b2, c.b2in, c.a1in, c.a1, c.b1, c.b1in, *x, c.a0in, c.a0};
}

std::optional<Points> TPoints(const TeeShape& tee, const Corners& c) {
    const double w0 = tee.Port(kStartPort).width, w1 = tee.Port(kEndPort).width, w2 = tee.Port(kBranchPort).width;
    const AcGeVector3d d0 = tee.Out(kStartPort), d1 = tee.Out(kEndPort), d2 = tee.Out(kBranchPort);
    const auto first = FilletCorner(c.b0, c.b0 - d0, w0, c.a2, c.a2 - d2, w2, tee.curvature);
    const auto second = FilletCorner(c.a1, c.a1 - d1, w1, c.b2, c.b2 - d2, w2, tee.curvature);
    if (!first || !second) return std::nullopt;
    return Points{c.a0, c.b0, first->onFirst,   first->middle,  first->onSecond,
                  c.a2, c.b2, second->onSecond, second->middle, second->onFirst,
                  c.a1, c.b1, c.b1in,           c.a0in};
}

/// The centre of the circle through three points of the plane with that normal.
std::optional<AcGePoint3d> CircleCenter(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                                        const AcGeVector3d& normal) {
    const AcGePoint3d ab = MidPoint(a, b), bc = MidPoint(b, c);
    return MeetLines(ab, normal.crossProduct(b - a), bc, normal.crossProduct(c - b));
}

std::optional<Points> RoundedPoints(const TeeShape& tee, const Corners& c, bool inserted) {
    const AcGeVector3d n = tee.Normal();
    const auto& start = tee.Port(kStartPort);
    // The inserted style has its shoe in the plane of the branch's near corner.
    const auto onShoe = [&](const AcGePoint3d& p) { return inserted ? ProjectedOnPlane(p, c.a2, n) : p; };
    // The walls are the lines from the port corners inward, whether or not the ports have collars.
    const AcGePoint3d s = onShoe(c.b0);
    const auto fillet = FilletCorner(s, s - start.direction, start.width, c.a2, c.a2 - tee.Out(kBranchPort),
                                     tee.Port(kBranchPort).width, tee.curvature);
    if (!fillet) return std::nullopt;

    const AcGeVector3d d2 = tee.Out(kBranchPort);
    const AcGePoint3d q = c.b2 - d2 * c.a2.distanceTo(fillet->onSecond);
    const AcGePoint3d axisFrom = onShoe(tee.At(kStartPort)), axisTo = onShoe(tee.At(kEndPort));
    const AcGePoint3d a1 = onShoe(c.a1);
    Points second;
    if (start.width / 2 > AcGeLine3d(axisFrom, axisTo - axisFrom).distanceTo(q)) {
        const auto x = MeetLines(c.b2, d2, a1, tee.Out(kEndPort));
        if (!x) return std::nullopt;
        second = {*x, *x, *x};
    } else {
        const auto center = CircleCenter(fillet->onSecond, fillet->middle, fillet->onFirst, n);
        if (!center) return std::nullopt;
        const double radius = center->distanceTo(q);
        const double reach = std::max(c.a1.distanceTo(fillet->onFirst),
                                      AcGeLine3d(fillet->onFirst, c.a0in - fillet->onFirst).distanceTo(c.a1));
        auto crossing = CrossCircle(c.a1, c.a1 - tee.Out(kEndPort) * (1.2 * reach), *center, radius, n);
        if (crossing.empty()) {
            const AcGeVector3d inward = (tee.At(kEndPort) - JunctionPoint(tee)).normal();
            crossing = CrossCircle(a1, a1 - inward * (1.2 * reach), *center, radius, n);
            if (crossing.size() != 1) return std::nullopt;
        }
        const AcGePoint3d y = crossing.front();
        second = {q, *center + (MidPoint(q, y) - *center).normal() * radius, y};
    }
    return Points{c.a0, c.b0, fillet->onFirst, fillet->middle, fillet->onSecond,
                  c.a2, c.b2, second[0],       second[1],      second[2],
                  c.a1, c.b1, c.a0in};
}

/// A Y tee whose main walls run parallel to the branch has no corners to round.
std::optional<Points> YPoints(const TeeShape& tee, const Corners& c) {
    const double h0 = tee.Port(kStartPort).width / 2, h1 = tee.Port(kEndPort).width / 2;
    const double h2 = tee.Port(kBranchPort).width / 2;
    const double r0 = tee.curvature * (h2 > h0 ? h0 : h2);
    const double r1 = tee.curvature * (h2 > h1 ? h1 : h2);
    const AcGeVector3d d0 = tee.Out(kStartPort), d1 = tee.Out(kEndPort), d2 = tee.Out(kBranchPort);
    // The walls run from the port corners along the ports, whether or not the ports have collars.
    const auto x0 = MeetLines(c.b0, d0, c.a2, d2);
    const auto x1 = MeetLines(c.b2, d2, c.a1, d1);
    const double t0 = std::tan(d2.angleTo(d0) / 2), t1 = std::tan(d2.angleTo(d1) / 2);
    if (!x0 || !x1 || t0 < kNoDirection || t1 < kNoDirection) return std::nullopt;

    const double e0 = std::hypot(r0, r0 / t0), e1 = std::hypot(r1, r1 / t1);
    const AcGeVector3d bisector0 = (d2 + d0).normal(), bisector1 = (d1 + d2).normal();
    const AcGePoint3d o0 = *x0 + bisector0 * e0, o1 = *x1 + bisector1 * e1;
    const double outer0 = r0 + 2 * h0, outer1 = r1 + 2 * h1;

    Points outer = {c.b1in, c.b1in + d0 * 0.1, c.a0in};
    if (const auto y = MeetCircles(o0, outer0, o1, outer1, tee.Normal()); !y.empty()) {
        const AcGePoint3d meeting = Nearer(y, c.a0);
        outer = {o1 + ((meeting - o1) + (c.b1in - o1)).normal() * outer1, meeting,
                 o0 + ((meeting - o0) + (c.a0in - o0)).normal() * outer0};
    }
    return Points{c.a0,
                  c.b0,
                  c.b0in,
                  *x0 + bisector0 * (e0 - r0),
                  *x0 + d2 * (r0 / t0),
                  c.a2,
                  c.b2,
                  *x1 + d2 * (r1 / t1),
                  *x1 + bisector1 * (e1 - r1),
                  c.a1in,
                  c.a1,
                  c.b1,
                  c.b1in,
                  outer[0],
                  outer[1],
                  outer[2],
                  c.a0in};
}

}  // namespace

TeeShape TeeShape::Read(const TDbXDataMap& map) {
    TeeShape tee;
    tee.style = map.Get(kStyle, 1);
    tee.section = map.Get(keys::kSection, 0);
    tee.collar = map.Get(kSeam, 0.0);
    tee.curvature = map.Get(kCurvature, 1.5);
    tee.mainHeight = map.Get(keys::kHeight, 0.0);
    tee.junction.normal = TeeNormal(map);
    const double heights[TeeShape::kPorts] = {tee.mainHeight, map.Get(kEndHeight, tee.mainHeight),
                                              map.Get(kBranchHeight, tee.mainHeight)};
    tee.junction.ports.reserve(TeeShape::kPorts);
    for (std::size_t port = 0; port < TeeShape::kPorts; ++port) {
        tee.storedOut[port] = map.Get(kOut[port], AcGeVector3d());
        tee.junction.ports.push_back(tee.junction.MakePort(map.Get(kPoints[port], AcGePoint3d()), tee.storedOut[port],
                                                           map.Get(kWidths[port], 0.0), heights[port]));
    }
    return tee;
}

AcGeVector3d TeeNormal(const TDbXDataMap& map) {
    const AcGePoint3d p0 = map.Get(kStartPoint, AcGePoint3d()), p2 = map.Get(kEndPoint, AcGePoint3d());
    const AcGePoint3d p3 = map.Get(kBranchPoint, AcGePoint3d());
    const AcGeVector3d d0 = map.Get(kStartDirection, AcGeVector3d()).normal();
    const AcGeVector3d d2 = map.Get(kBranchDirection, AcGeVector3d()).normal();
    const bool rectangularV = map.Get(kStyle, 1) == static_cast<int>(TeeStyle::kV) && map.Get(keys::kSection, 0) == 0;
    if (rectangularV) return (p0 - p2).crossProduct(d2).normal();
    const AcGeVector3d n = d0.crossProduct(d2);
    return n.length() >= kNoDirection ? n.normal() : (p0 - p2).crossProduct(p3 - p2).normal();
}

bool DoPortAxesMeet(const TDbXDataMap& map) {
    const AcGePoint3d p0 = map.Get(kStartPoint, AcGePoint3d()), p2 = map.Get(kEndPoint, AcGePoint3d());
    const AcGePoint3d p3 = map.Get(kBranchPoint, AcGePoint3d());
    const AcGeVector3d v0 = map.Get(kStartDirection, AcGeVector3d()), v2 = map.Get(kBranchDirection, AcGeVector3d());
    const double h0 = map.Get(keys::kHeight, 0.0), h1 = map.Get(kEndHeight, 0.0), h2 = map.Get(kBranchHeight, 0.0);
    const int style = map.Get(kStyle, 1);

    const AcGeLine3d startAxis(p0 - v0 * 500, p0 + v0 * 500), branchAxis(p3 - v2 * 500, p3 + v2 * 500);
    const AcGeVector3d across = v0.crossProduct(v2);
    AcGePoint3d onStart, onBranch;
    startAxis.projIntersectWith(branchAxis, across, onStart, onBranch);
    const double d = onStart.distanceTo(onBranch);
    const AcGeVector3d unitAcross = across.normal();
    const double s0 = std::abs(SignedDistance(p0, p0, unitAcross) - SignedDistance(p2, p0, unitAcross));
    const double s2 = std::abs(SignedDistance(p3, p0, unitAcross) - SignedDistance(p2, p0, unitAcross));
    const auto within = [](double offset, double a, double b) { return offset <= std::abs(a - b) / 2 + kAxisReach; };

    if (d < kAxisReach) {
        AcGePoint3d meeting;
        // Loose: a branch set by hand meets the main run within a unit.
        if (!startAxis.intersectWith(branchAxis, meeting, MakeTolerance(1.0, 0.1))) return false;
        if (LiesOnSegment(meeting, p0, p0 + v0) || LiesOnSegment(meeting, p3, p3 + v2)) return false;
        return within(d, h0, h2) && within(s0, h0, h1) && within(s2, h2, h1);
    }
    // Only a socket of a rectangular tee may stand beside the main axis, by half the difference in height.
    const bool socket = style == static_cast<int>(TeeStyle::kSocket) ||
                        style == static_cast<int>(TeeStyle::kSocketInserted) ||
                        style == static_cast<int>(TeeStyle::kRoundedInserted);
    if (map.Get(keys::kSection, 0) != 0 || !socket) return false;
    if (h2 - kAxisReach > h0 || h2 > h1 + kAxisReach) return false;
    return within(d, h0, h2) && within(s0, h0, h1) && within(s2, h2, h1);
}

TeeShape Flattened(const TeeShape& tee) {
    TeeShape flat = tee;
    for (const TeePort port : {kEndPort, kBranchPort}) {
        JunctionPort& moved = flat.junction.ports[port];
        moved.at = ProjectedOnPlane(moved.at, tee.At(kStartPort), tee.Normal());
    }
    return flat;
}

AcGePoint3d JunctionPoint(const TeeShape& tee) {
    const TeeShape flat = Flattened(tee);
    const AcGePoint3d& end = flat.At(kEndPort);
    const AcGePoint3d& branch = flat.At(kBranchPort);
    if (auto j = MeetLines(tee.At(kStartPort), tee.Out(kStartPort), branch, tee.Out(kBranchPort))) return *j;
    if (auto j = MeetLines(end, tee.Out(kEndPort), branch, tee.Out(kBranchPort))) return *j;
    return MidPoint(tee.At(kStartPort), end);
}

std::optional<std::vector<AcGePoint3d>> KeyPoints(const TDbXDataMap& map, bool noProject) {
    return KeyPoints(TeeShape::Read(map), map, noProject);
}

std::optional<std::vector<AcGePoint3d>> KeyPoints(const TeeShape& tee, const TDbXDataMap& map, bool noProject) {
    return KeyPointsOf(noProject || DoPortAxesMeet(map) ? tee : Flattened(tee));
}

std::optional<std::vector<AcGePoint3d>> KeyPointsOf(const TeeShape& tee) {
    const Corners corners(tee);
    switch (tee.Style()) {
        case TeeStyle::kMitred: return MitredPoints(tee, corners);
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: return SocketPoints(tee, corners);
        case TeeStyle::kV: return VPoints(corners);
        case TeeStyle::kT: return TPoints(tee, corners);
        case TeeStyle::kRounded: return RoundedPoints(tee, corners, false);
        case TeeStyle::kRoundedInserted: return RoundedPoints(tee, corners, true);
        case TeeStyle::kY: return YPoints(tee, corners);
        case TeeStyle::kNormal: break;
    }
    return NormalPoints(tee, corners);
}

std::vector<double> KeyPointHeights(const TeeShape& tee, std::size_t count) {
    // Where each port's height starts in the list: start, branch, end, and the start again.
    struct Runs {
        std::size_t branch, end, startAgain;
    };
    Runs runs{2, 6, 8};
    switch (tee.Style()) {
        case TeeStyle::kMitred:
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: runs = {2, 7, 9}; break;
        case TeeStyle::kRounded:
        case TeeStyle::kRoundedInserted: runs = {4, 10, 12}; break;
        case TeeStyle::kY: runs = {4, 8, 14}; break;
        case TeeStyle::kV: runs = {3, 5, 10}; break;
        case TeeStyle::kT: runs = {4, 8, 13}; break;
        case TeeStyle::kNormal: break;
    }
    std::vector<double> heights(count);
    for (std::size_t k = 0; k < count; ++k) {
        const bool onStart = k < runs.branch || k >= runs.startAgain;
        heights[k] = onStart ? tee.mainHeight : tee.Port(k < runs.end ? kBranchPort : kEndPort).height;
    }
    return heights;
}

std::optional<Fillet> FilletCorner(const AcGePoint3d& p1, const AcGePoint3d& p2, double w1, const AcGePoint3d& p4,
                                   const AcGePoint3d& p5, double w2, double k) {
    const auto corner = MeetLinesThrough(p1, p2, p4, p5);
    if (!corner) return std::nullopt;
    const double radius = (k - 0.5) * std::min(w1, w2);
    const AcGeVector3d u1 = (p1 - *corner).normal(), u2 = (p4 - *corner).normal();
    const AcGeVector3d bisector = (u1 + u2).normal();
    const double sine = std::sin(bisector.angleTo(u1));
    if (bisector.isZeroLength() || sine < kNoDirection) return std::nullopt;
    const AcGePoint3d center = *corner + bisector * (radius / sine);
    return Fillet{AcGeLine3d(p1, p2 - p1).closestPointTo(center), center - bisector * radius,
                  AcGeLine3d(p4, p5 - p4).closestPointTo(center)};
}
