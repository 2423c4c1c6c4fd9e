// GEOS knows straight edges only. Arcs go to it as chords, and the edges that come back are traced to their curves.
#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/intersection.h"
#include "kernel/geos.h"
#include "kernel/globals.h"
#include "kernel/vyx_export.h"

namespace {

/// Ends that miss each other, or a curve, by no more than this are joined.
constexpr double kGap = VyxGeLib::_DIST_SNAP;
constexpr double kChordAngle = Radians(2);

AcGePoint2d Flat(const AcGePoint3d& point) {
    return {point.x, point.y};
}

AcGePoint3d Raised(const AcGePoint2d& point, double z = 0) {
    return {point.x, point.y, z};
}

/// The places where curves end or cross. Those within the gap of each other are one, so that chains meet exactly.
class Junctions {
public:
    AcGePoint3d Add(const AcGePoint3d& point) {
        const auto near = [&](const AcGePoint3d& known) { return known.isEqualTo(point, AcGeTol(kGap)); };
        const auto found = std::ranges::find_if(points_, near);
        return found == points_.end() ? points_.emplace_back(point) : *found;
    }
    const std::vector<AcGePoint3d>& Points() const { return points_; }

private:
    std::vector<AcGePoint3d> points_;
};

struct Network {
    std::vector<GeSegment> curves;
    /// For each curve, its chords.
    std::vector<std::vector<AcGePoint2d>> chains;
    Junctions junctions;
};

/// Arcs are divided at fixed bearings from their centres, so that two on one circle get the same chords.
std::vector<AcGePoint2d> Chords(const GeSegment& curve, const Junctions& junctions) {
    std::vector<std::pair<double, AcGePoint3d>> stops{{curve.From(), curve.Start()}, {curve.To(), curve.End()}};
    for (const AcGePoint3d& junction : junctions.Points()) {
        if (junction == curve.Start() || junction == curve.End()) continue;
        if (const auto param = curve.ParamOf(junction, kGap)) stops.emplace_back(*param, junction);
    }
    const std::size_t junctionCount = stops.size();
    for (int i = 0; !curve.IsStraight() && i < StepCount(kTwoPi, kChordAngle); ++i) {
        const AcGePoint3d point =
            curve.Origin() + AcGeVector3d(std::cos(i * kChordAngle), std::sin(i * kChordAngle), 0) * curve.Radius();
        const auto crowds = [&](const auto& stop) { return stop.second.distanceTo(point) <= 10 * kGap; };
        const auto param = curve.ParamOf(point, kGap);
        if (param && std::none_of(stops.begin(), stops.begin() + junctionCount, crowds)) {
            stops.emplace_back(*param, point);
        }
    }
    std::ranges::sort(stops, {}, [](const auto& stop) { return stop.first; });

    std::vector<AcGePoint2d> chain;
    for (const auto& stop : stops) chain.push_back(Flat(stop.second));
    return chain;
}

Network Connect(const TDPtrList<QXGeCurveSegment>& segments) {
    Network network;
    auto& [curves, chains, junctions] = network;
    for (const QXGeCurveSegment* segment : segments) {
        const AcGePoint3d start = junctions.Add(Raised(Flat(segment->StartPoint())));
        const AcGePoint3d end = junctions.Add(Raised(Flat(segment->EndPoint())));
        const double bulge = segment->IsArc() ? segment->Bulge() : 0;
        if (start.distanceTo(end) > kGap) curves.push_back(GeSegment::Bulged(start, end, bulge, AcGeVector3d::kZAxis));
    }
    // Where two lines cross GEOS finds for itself.
    for (const GeSegment& arc : curves) {
        if (arc.IsStraight()) continue;
        for (const GeSegment& other : curves) {
            for (const Crossing& crossing : Intersect(arc, other)) junctions.Add(arc.PointAt(crossing.onFirst));
        }
    }
    for (const GeSegment& curve : curves) chains.push_back(Chords(curve, junctions));
    return network;
}

/// The curve that has the chord nearest to a point.
const GeSegment* CurveAt(const Network& network, const AcGePoint2d& point) {
    const GeSegment* nearest = nullptr;
    double least = HUGE_VAL;
    // The first of several coincident curves wins throughout, so that their common stretch stays in one piece.
    for (std::size_t c = 0; c < network.curves.size() && least > 10 * geos_plane::kGrid; ++c) {
        const auto& chain = network.chains[c];
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const AcGeVector2d chord = chain[i] - chain[i - 1];
            const double along = std::clamp((point - chain[i - 1]).dotProduct(chord) / chord.dotProduct(chord), 0., 1.);
            const double distance = point.distanceTo(chain[i - 1] + chord * along);
            if (distance < least) {
                least = distance;
                nearest = &network.curves[c];
            }
        }
    }
    return nearest;
}

/// Joins the consecutive edges of each curve into one segment again.
QXGePoly2D Restore(const geos_plane::Ring& ring, const Network& network, double z) {
    struct Run {
        AcGePoint2d start;
        const GeSegment* curve;
        double sweep = 0;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const AcGePoint2d& from = ring[i];
        const AcGePoint2d& to = ring[(i + 1) % ring.size()];
        const GeSegment* curve = CurveAt(network, from + (to - from) / 2);
        if (runs.empty() || runs.back().curve != curve) runs.push_back({from, curve});
        if (!curve || curve->IsStraight()) continue;
        const AcGeVector2d a = from - Flat(curve->Origin());
        const AcGeVector2d b = to - Flat(curve->Origin());
        runs.back().sweep += std::atan2(a.crossProduct(b), a.dotProduct(b));
    }
    if (runs.size() > 1 && runs.front().curve == runs.back().curve) {
        runs.back().sweep += runs.front().sweep;
        runs.erase(runs.begin());
    }

    QXGePoly2D boundary;
    for (const Run& run : runs) boundary.AppendNode(Raised(run.start, z), std::tan(run.sweep / 4));
    boundary.SetClosed();
    return boundary;
}

}  // namespace

bool VyxExport2::GetExternalBoundaryFromCurves(const TDPtrList<QXGeCurveSegment>& curves, QXGePoly2D& boundary) {
    const TTempGeTol tolerance(g_fZero);
    const Network network = Connect(curves);
    const std::vector<geos_plane::Ring> rings = geos_plane::OuterRings(geos_plane::EnclosedBy(network.chains));
    if (rings.empty()) return false;
    const auto largest = std::ranges::max_element(rings, {}, geos_plane::SignedArea);
    boundary = Restore(*largest, network, curves.GetAt(0)->StartPoint().z);
    return true;
}
