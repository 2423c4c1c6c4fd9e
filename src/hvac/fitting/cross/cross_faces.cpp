// The faces that cover a rounded cross in plan: the start's collar, the main run between the branches, each branch's
// collar, the main run toward the end, and for each branch a strip of five faces between its fillet and its outer arc.
#include "hvac/fitting/cross/cross_faces.h"

#include <array>
#include <optional>

#include "cad/geometry/circular_arc.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/fitting/cross/cross_plan.h"

namespace {

constexpr int kStripFaces = 4;
using Samples = std::array<AcGePoint3d, kStripFaces>;

/// The arc from `arc.from` over its middle to `arc.to` cut into four equal steps: the points after each step, the
/// last at `arc.to`. An arc shrunk to its corner gives that corner four times.
Samples ArcSamples(const RoundedArc& arc, const AcGeVector3d& normal) {
    Samples samples;
    samples.fill(arc.from);
    const AcGeCircArc3d circle(arc.from, arc.middle, arc.to);
    if (arc.from.isEqualTo(arc.to) || !circle.isValid()) return samples;
    const double sweep = circle.endAng() - circle.startAng();
    const bool clockwise = (arc.middle - arc.from).crossProduct(arc.to - arc.from).dotProduct(normal) < 0;
    const double step = (clockwise ? -sweep : sweep) / kStripFaces;
    for (int k = 0; k < kStripFaces; ++k) samples[k] = Rotated(arc.from, step * (k + 1), normal, circle.center());
    samples.back() = arc.to;
    return samples;
}

/// A straight fillet in four equal steps.
Samples LineSamples(const RoundedArc& arc) {
    Samples samples;
    for (int k = 0; k < kStripFaces; ++k) samples[k] = arc.from + (arc.to - arc.from) * ((k + 1.0) / kStripFaces);
    return samples;
}

/// Which of the arcs' ends on the branch's walls the face that closes a strip takes first.
enum class StripClose { kOuterFirst, kFilletFirst };

/// The strip between a branch's fillet and its outer arc, both walked from the main run toward the branch: from where
/// they leave the main run over their samples, and closed by the face from the last samples to the arcs' ends on the
/// branch's walls. That face has no area where the samples end on those ends, as they do, and is kept all the same;
/// branch 1's takes the outer arc's end first, branch 2's the fillet's.
void AppendStrip(const RoundedBranch& branch, const Samples& inner, const Samples& far, StripClose close,
                 std::vector<Quad>& faces) {
    faces.push_back({branch.fillet.from, branch.outer.to, far[0], inner[0]});
    for (int k = 1; k < kStripFaces; ++k) faces.push_back({inner[k - 1], far[k - 1], far[k], inner[k]});
    const bool outerFirst = close == StripClose::kOuterFirst;
    faces.push_back({inner.back(), far.back(), outerFirst ? branch.outer.from : branch.fillet.to,
                     outerFirst ? branch.fillet.to : branch.outer.from});
}

}  // namespace

namespace cross {

std::vector<Quad> RoundedPlanFaces(const CrossShape& cross) {
    const auto corners = RoundedCornersOf(cross);
    if (!corners) return {};
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const RoundedBranch& one = corners->branch1;
    const RoundedBranch& two = corners->branch2;
    // A rectangular mitred cross is the rounded one with its fillets straight.
    const bool straight = cross.Is(CrossStyle::kMitred);
    const Samples fillet1 = straight ? LineSamples(one.fillet) : ArcSamples(one.fillet, n);
    const Samples fillet2 = straight ? LineSamples(two.fillet) : ArcSamples(two.fillet, n);
    // The outer arcs walked back from the main run's wall toward the branch.
    const Samples outer1 = ArcSamples({one.outer.to, one.outer.middle, one.outer.from}, n);
    const Samples outer2 = ArcSamples({two.outer.to, two.outer.middle, two.outer.from}, n);

    std::vector<Quad> faces{{s.CornerB(), s.CornerA(), two.fillet.from, one.fillet.from},
                            {one.fillet.from, two.fillet.from, two.outer.to, one.outer.to}};
    AppendStrip(one, fillet1, outer1, StripClose::kOuterFirst, faces);
    faces.push_back({b1.CornerB(), b1.CornerA(), one.fillet.to, one.outer.from});
    faces.push_back({one.outer.to, two.outer.to, e.CornerB(), e.CornerA()});
    AppendStrip(two, fillet2, outer2, StripClose::kFilletFirst, faces);
    faces.push_back({b2.CornerA(), b2.CornerB(), two.fillet.to, two.outer.from});

    const AcGePoint3d level = LowestPort(cross);
    for (Quad& face : faces) {
        for (AcGePoint3d& corner : face) corner = ProjectedOnPlane(corner, level, GetUcsZAxis());
    }
    return faces;
}

std::vector<Quad> NormalPlanFaces(const CrossShape& cross) {
    const auto corners = NormalCornersOf(cross);
    if (!corners) return {};
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const BranchCorners& one = corners->branch1;
    const BranchCorners& two = corners->branch2;
    return {
        {s.CornerB(), one.before, two.after, s.CornerA()}, {b1.CornerA(), b1.CornerB(), one.after, one.before},
        {e.CornerA(), e.CornerB(), two.before, one.after}, {two.before, b2.CornerA(), b2.CornerB(), two.after},
        {one.before, one.after, two.before, two.after},
    };
}

std::vector<Quad> RoundPlanFaces(const CrossShape& cross) {
    const auto corners = RoundCornersOf(cross);
    if (!corners) return {};
    const double collar = CollarDepth(cross);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    std::vector<Quad> faces;
    for (CrossPort index : {kCrossStart, kCrossBranch1, kCrossEnd, kCrossBranch2}) {
        const JunctionPort& p = cross.Port(index);
        faces.push_back({p.CornerB(), in(p, p.CornerB()), in(p, p.CornerA()), p.CornerA()});
    }
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const RoundBranch& one = corners->branch1;
    const RoundBranch& two = corners->branch2;
    faces.push_back({in(s, s.CornerB()), in(s, s.CornerA()), two.after, one.before});
    faces.push_back({in(b1, b1.CornerA()), in(b1, b1.CornerB()), one.after, one.before});
    faces.push_back({one.after, in(e, e.CornerA()), in(e, e.CornerB()), two.before});
    faces.push_back({in(b2, b2.CornerB()), two.after, two.before, in(b2, b2.CornerA())});
    faces.push_back({one.before, one.after, two.before, two.after});
    return faces;
}

std::vector<Quad> SocketPlanFaces(const CrossShape& cross) {
    const auto corners = NormalCornersOf(cross);
    if (!corners) return {};
    const double collar = cross.seam;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d& endSide1 = corners->branch1.after;
    const AcGePoint3d& endSide2 = corners->branch2.before;
    const AcGePoint3d startB = s.Inward(s.CornerB(), collar), startA = s.Inward(s.CornerA(), collar);
    const AcGePoint3d branch1A = b1.Inward(b1.CornerA(), collar), branch1B = b1.Inward(b1.CornerB(), collar);
    const AcGePoint3d branch2A = b2.Inward(b2.CornerA(), collar), branch2B = b2.Inward(b2.CornerB(), collar);
    std::vector<Quad> faces{
        {s.CornerB(), startB, startA, s.CornerA()},       {startB, endSide1, endSide2, startA},
        {endSide1, e.CornerA(), e.CornerB(), endSide2},   {b1.CornerA(), b1.CornerB(), branch1B, branch1A},
        {branch1A, branch1B, endSide1, startB},           {startA, endSide2, branch2A, branch2B},
        {branch2B, branch2A, b2.CornerA(), b2.CornerB()},
    };
    // A branch standing above or below the main run covers level with the start.
    for (Quad& face : faces) {
        for (AcGePoint3d& corner : face) corner = ProjectedOnPlane(corner, s.at, GetUcsZAxis());
    }
    return faces;
}

std::vector<Quad> RightAnglePlanFaces(const CrossShape& cross) {
    const auto corners = RightAngleCorners(cross);
    if (!corners) return {};
    const auto& [branch1End, branch2End] = *corners;
    const double collar = CollarDepth(cross);
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& corner) { return p.Inward(corner, collar); };
    return {
        {s.CornerB(), s.CornerA(), in(s, s.CornerA()), in(s, s.CornerB())},
        {in(s, s.CornerB()), in(s, s.CornerA()), in(b2, b2.CornerB()), in(b1, b1.CornerA())},
        {in(b2, b2.CornerB()), in(b1, b1.CornerA()), branch1End, branch2End},
        {branch2End, branch1End, in(e, e.CornerA()), in(e, e.CornerB())},
        {in(e, e.CornerB()), in(e, e.CornerA()), e.CornerA(), e.CornerB()},
        {b1.CornerB(), b1.CornerA(), in(b1, b1.CornerA()), branch1End},
        {b2.CornerA(), b2.CornerB(), in(b2, b2.CornerB()), branch2End},
    };
}

std::vector<Quad> RoundSocketPlanFaces(const CrossShape& cross) {
    const auto corners = RoundSocketCornersOf(cross);
    if (!corners) return {};
    const auto& [s1, s2, e1, e2, a1, c1, a2, c2] = *corners;
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    return {
        {s.CornerB(), s.CornerA(), s2, s1},   {e1, e2, s2, s1},
        {e.CornerB(), e.CornerA(), e1, e2},   {b1.CornerB(), b1.CornerA(), a1, c1},
        {b2.CornerB(), b2.CornerA(), c2, a2},
    };
}

std::vector<Quad> MitredPlanFaces(const CrossShape& cross) {
    const auto corners = MitredCornersOf(cross);
    if (!corners) return {};
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto in = [&](const JunctionPort& p, const AcGePoint3d& point) { return p.Inward(point, cross.seam); };
    return {
        {s.CornerB(), s.CornerA(), in(s, s.CornerA()), in(s, s.CornerB())},
        {in(s, s.CornerB()), in(s, s.CornerA()), in(e, e.CornerB()), in(e, e.CornerA())},
        {in(e, e.CornerB()), in(e, e.CornerA()), e.CornerA(), e.CornerB()},
        {b1.CornerB(), b1.CornerA(), in(b1, b1.CornerA()), in(b1, b1.CornerB())},
        {in(b1, b1.CornerB()), in(b1, b1.CornerA()), in(s, s.CornerB()), corners->mitre1},
        {b2.CornerB(), b2.CornerA(), in(b2, b2.CornerA()), in(b2, b2.CornerB())},
        {in(b2, b2.CornerB()), in(b2, b2.CornerA()), corners->mitre2, in(s, s.CornerA())},
    };
}

std::optional<std::vector<Quad>> PlanFaces(const CrossShape& cross) {
    switch (cross.Style()) {
        case CrossStyle::kNormal:
            if (cross.IsRound()) return RoundPlanFaces(cross);
            return cross.IsRectangular() ? NormalPlanFaces(cross) : std::vector<Quad>{};
        case CrossStyle::kSocket:
        case CrossStyle::kSocketInserted:
            if (cross.IsRound()) return RoundSocketPlanFaces(cross);
            return cross.IsRectangular() ? SocketPlanFaces(cross) : std::vector<Quad>{};
        case CrossStyle::kMitred:
            if (cross.IsRound()) return MitredPlanFaces(cross);
            return cross.IsRectangular() ? RoundedPlanFaces(cross) : std::vector<Quad>{};
        case CrossStyle::kRounded:
        case CrossStyle::kRoundedInserted: return RoundedPlanFaces(cross);
        case CrossStyle::kRightAngle:
        case CrossStyle::kCrossing: return RightAnglePlanFaces(cross);
    }
    return std::nullopt;
}

}  // namespace cross
