#include "hvac/fitting/tee/tee_body.h"

#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "hvac/common/contour.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/fitting/tee/tee_plan.h"
#include "kernel/draw_stream.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;

namespace {

/// A height below this is none, and the main run's is taken.
constexpr double kNoHeight = 1e-6;

void DrawGenericBody(const tee::PortPrism& prism, QXGiExplodeDrawBase& stream) {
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

/// The point `radius` along the normal from the centre, taken round the axis: `count` + 1 points, closed for a step
/// that divides a whole turn.
std::vector<AcGePoint3d> Ring(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                              const AcGeVector3d& normal, double step, int count) {
    std::vector<AcGePoint3d> ring;
    const AcGePoint3d top = center + normal * radius;
    for (int k = 1; k <= count + 1; ++k) ring.push_back(Rotated(top, step * k, axis, center));
    return ring;
}

void DrawTube(std::span<const AcGePoint3d> first, std::span<const AcGePoint3d> second, QXGiExplodeDrawBase& stream) {
    std::vector<AcGePoint3d> rows(first.begin(), first.end());
    rows.insert(rows.end(), second.begin(), second.end());
    stream.DrawMesh(2, static_cast<int>(first.size()), rows);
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
    DrawTube(Ring(s.at, s.width / 2, mainAxis, n, step, count), Ring(e.at, e.width / 2, mainAxis, n, step, count),
             stream);
    const double depth = std::max((*k)[6].distanceTo((*k)[9]), (*k)[8].distanceTo((*k)[10]));
    const AcGeVector3d branchAxis = tee.storedOut[kBranchPort];
    const AcGePoint3d inner = (*k)[7] - branchAxis * depth;
    DrawTube(Ring(b.at, b.width / 2, branchAxis, n, step, count), Ring(inner, b.width / 2, branchAxis, n, step, count),
             stream);
}

}  // namespace

namespace tee {

PortPrism SectionPrismPoints(const TeeShape& tee, const TDbXDataMap& map) {
    double heights[3];
    if (tee.IsRound()) {
        for (int port = 0; port < 3; ++port) heights[port] = tee.junction.ports[port].width;
    } else {
        const double end = map.Get(kEndHeight, 0.0);
        heights[kStartPort] = tee.mainHeight;
        heights[kBranchPort] = map.Get(tee_keys::kBranchHeight, 0.0);
        heights[kEndPort] = end > kNoHeight ? end : tee.mainHeight;
    }
    PortPrism prism;
    for (const TeePort port : {kStartPort, kBranchPort, kEndPort}) {
        const JunctionPort& p = tee.Port(port);
        const AcGeVector3d half = tee.Normal() * (heights[port] / 2);
        for (const AcGePoint3d& corner : {p.CornerA(), p.CornerB()}) {
            prism.top.push_back(corner + half);
            prism.bottom.push_back(corner - half);
        }
    }
    return prism;
}

void DrawBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    if (tee.IsRectangular()) {
        if (!DoPortAxesMeet(map)) return DrawGenericBody(SectionPrismPoints(tee, map), stream);
        // The body stands where the ports are, as they are.
        if (const auto k = KeyPoints(map, true)) {
            DrawContourBody(StyleContour(tee, *k), tee.Normal(), GetMinDiffAng(), stream);
        }
        return;
    }
    if (!tee.IsRound()) return;
    switch (tee.Style()) {
        case TeeStyle::kNormal:
        case TeeStyle::kSocket:
        case TeeStyle::kSocketInserted: DrawRoundBody(tee, map, stream); break;
        default: break;
    }
}

}  // namespace tee
