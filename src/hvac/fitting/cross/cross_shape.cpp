#include "hvac/fitting/cross/cross_shape.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "cad/geometry/angles.h"
#include "cad/geometry/line.h"

#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/line_styles.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace cross_keys;

namespace {

/// The width of a port that the map lacks, in every drawing.
constexpr double kDefaultWidth = 300.0;
/// A round collar never quite vanishes, so that its walls keep a direction.
constexpr double kLeastCollar = 0.001;
constexpr double kCollarFloor = 0.01;

const keys::Key kPoints[] = {kStartPoint, kEndPoint, kBranch1Point, kBranch2Point};
const keys::Key kOut[] = {kStartDirection, kEndDirection, kBranch1Direction, kBranch2Direction};
const keys::Key kWidths[] = {kStartWidth, kEndWidth, kBranch1Width, kBranch2Width};

/// The width that a single-line cross draws every port with, where one is set.
std::optional<double> SingleLineWidth(const TDbXDataMap& map) {
    if (!IsSingleLine(map)) return std::nullopt;
    const TDbXDataMap* context = GetGlobalContext();
    const double width = context ? context->Get(context::kHideWidth, 0.0) : 0.0;
    return width > 0 ? std::optional(width) : std::nullopt;
}

}  // namespace

AcGeVector3d CrossNormal(const TDbXDataMap& map) {
    return map.Get(kStartDirection, AcGeVector3d()).crossProduct(map.Get(kBranch1Direction, AcGeVector3d())).normal();
}

CrossShape CrossShape::Read(const TDbXDataMap& map, bool keepWidths) {
    CrossShape cross;
    cross.style = map.Get(kStyle, 1);
    cross.section = map.Get(keys::kSection, 0);
    cross.seam = map.Get(kSeam, 50.0);
    cross.seamStored = map.Has(kSeam);
    // Where the map says nothing, the rounded styles' fillets are as wide as the narrower duct, and the right-angle
    // styles reach half as far again.
    const bool farther = cross.Is(CrossStyle::kRounded) || cross.Is(CrossStyle::kRoundedInserted) ||
                         cross.Is(CrossStyle::kMitred) || cross.Is(CrossStyle::kRightAngle) ||
                         cross.Is(CrossStyle::kCrossing);
    cross.curvature = map.Get(kCurvature, farther ? 1.5 : 1.0);
    cross.mainHeight = map.Get(keys::kHeight, 200.0);
    cross.junction.normal = CrossNormal(map);
    const auto single = keepWidths ? std::nullopt : SingleLineWidth(map);
    cross.junction.ports.reserve(std::size(kCrossPorts));
    for (const CrossPort port : kCrossPorts) {
        cross.storedOut[port] = map.Get(kOut[port], AcGeVector3d());
        cross.storedWidth[port] = map.Get(kWidths[port], 0.0);
        const double width = single.value_or(map.Get(kWidths[port], kDefaultWidth));
        double height = cross.mainHeight;
        if (cross.IsSocket() && port == kCrossBranch1) height = map.Get(kBranch1Height, 0.0);
        if (cross.IsSocket() && port == kCrossBranch2) height = map.Get(kBranch2Height, 0.0);
        if (cross.IsRound()) height = width;
        cross.junction.ports.push_back(
            cross.junction.MakePort(map.Get(kPoints[port], AcGePoint3d()), cross.storedOut[port], width, height));
    }
    return cross;
}

AcGePoint3d LowestPort(const CrossShape& cross) {
    const AcGeVector3d up = GetUcsZAxis();
    AcGePoint3d lowest = cross.At(kCrossStart);
    for (const CrossPort port : kCrossPorts) {
        if ((cross.At(port) - lowest).dotProduct(up) < 0) lowest = cross.At(port);
    }
    return lowest;
}

std::optional<AcGePoint3d> MeetAlong(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q,
                                     const AcGeVector3d& v, const AcGeVector3d& normal) {
    // Both lines are laid into the plane through `p`, and the meeting point stays there.
    const AcGeVector3d n = normal.normal();
    if (n.isZeroLength()) return MeetLines(p, u, q, v);
    return MeetLines(p, ProjectedOnPlane(u, n), ProjectedOnPlane(q, p, n), ProjectedOnPlane(v, n));
}

bool LiesInward(const AcGePoint3d& inner, const AcGePoint3d& mouth, const AcGeVector3d& direction) {
    // Only the side counts: a reducing main run's wall slants, so the two points need not lie on one line.
    return (mouth - inner).dotProduct(direction) > AcGeContext::gTol.equalPoint();
}

std::optional<BranchCorners> CornersBeside(const JunctionPort& from, const JunctionPort& branch, const JunctionPort& to,
                                           const AcGeVector3d& normal) {
    const auto before = MeetAlong(from.CornerB(), from.direction, branch.CornerA(), branch.direction, normal);
    const auto after = MeetAlong(branch.CornerB(), branch.direction, to.CornerA(), to.direction, normal);
    if (!before || !after) return std::nullopt;
    return BranchCorners{*before, *after};
}

namespace {

bool ReachesBeyond(const BranchCorners& c, const JunctionPort& from, const JunctionPort& branch,
                   const JunctionPort& to) {
    return LiesInward(c.before, from.CornerB(), from.direction) &&
           LiesInward(c.before, branch.CornerA(), branch.direction) &&
           LiesInward(c.after, branch.CornerB(), branch.direction) && LiesInward(c.after, to.CornerA(), to.direction);
}

std::optional<AcGePoint3d> AxesMeet(const CrossShape& cross, CrossPort a, CrossPort b) {
    return MeetAlong(cross.At(a), cross.Out(a), cross.At(b), cross.Out(b), cross.Normal());
}

}  // namespace

std::optional<NormalCorners> NormalCornersOf(const CrossShape& cross) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto first = CornersBeside(s, b1, e, cross.Normal());
    const auto second = CornersBeside(e, b2, s, cross.Normal());
    const auto axis1 = AxesMeet(cross, kCrossStart, kCrossBranch1);
    const auto axis2 = AxesMeet(cross, kCrossStart, kCrossBranch2);
    if (!first || !second || !axis1 || !axis2) return std::nullopt;
    const bool valid = ReachesBeyond(*first, s, b1, e) && ReachesBeyond(*second, e, b2, s);
    return NormalCorners{*first, *second, *axis1, *axis2, valid};
}

double CollarDepth(const CrossShape& cross) {
    return cross.seam < kLeastCollar ? kCollarFloor : cross.seam;
}

namespace {

std::optional<RoundBranch> RoundBranchOf(const CrossShape& cross, const JunctionPort& from, const JunctionPort& branch,
                                         const JunctionPort& to) {
    const double collar = CollarDepth(cross);
    const AcGePoint3d wallFrom = from.Inward(from.CornerB(), collar);
    const AcGeVector3d wall = to.Inward(to.CornerA(), collar) - wallFrom;
    const AcGePoint3d innerA = branch.Inward(branch.CornerA(), collar);
    const AcGePoint3d innerB = branch.Inward(branch.CornerB(), collar);
    const auto before = MeetAlong(wallFrom, wall, innerA, branch.direction, cross.Normal());
    const auto after = MeetAlong(wallFrom, wall, innerB, branch.direction, cross.Normal());
    if (!before || !after) return std::nullopt;
    const double reach = (innerA.distanceTo(*before) + innerB.distanceTo(*after)) / 2 + 0.3 * branch.width / 2;
    return RoundBranch{*before, *after, branch.Inward(branch.at, collar) - branch.direction * reach};
}

bool ReachesBeyond(const RoundBranch& c, const JunctionPort& from, const JunctionPort& branch, const JunctionPort& to) {
    return ReachesBeyond(BranchCorners{c.before, c.after}, from, branch, to);
}

}  // namespace

std::optional<RoundCorners> RoundCornersOf(const CrossShape& cross) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto first = RoundBranchOf(cross, s, b1, e);
    const auto second = RoundBranchOf(cross, e, b2, s);
    const auto axis1 = AxesMeet(cross, kCrossStart, kCrossBranch1);
    const auto axis2 = AxesMeet(cross, kCrossStart, kCrossBranch2);
    if (!first || !second || !axis1 || !axis2) return std::nullopt;
    const bool valid = ReachesBeyond(*first, s, b1, e) && ReachesBeyond(*second, e, b2, s);
    return RoundCorners{*first, *second, *axis1, *axis2, valid};
}

bool IsNormalShapeValid(const CrossShape& cross) {
    if (cross.IsRound()) {
        const auto corners = RoundCornersOf(cross);
        return corners && corners->valid;
    }
    if (!cross.IsRectangular()) return false;
    const auto corners = NormalCornersOf(cross);
    return corners && corners->valid;
}

/// Where the line through `p` and `q` crosses the circle about `center` of `radius` in the plane of `normal`.
std::vector<AcGePoint3d> CrossCircle(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& center,
                                     double radius, const AcGeVector3d& normal) {
    const AcGePoint3d from = ProjectedOnPlane(p, center, normal);
    const AcGeVector3d along = (ProjectedOnPlane(q, center, normal) - from).normal();
    if (along.isZeroLength()) return {};
    const AcGePoint3d foot = from + along * (center - from).dotProduct(along);
    const double distance = foot.distanceTo(center);
    if (distance >= radius) return {};
    const double half = std::sqrt(radius * radius - distance * distance);
    return {foot - along * half, foot + along * half};
}

namespace {

/// The turn from the start's outward direction to the branch's, about the normal, at most half a turn.
double TurnBetween(const AcGeVector3d& start, const AcGeVector3d& branch, const AcGeVector3d& normal) {
    const double turn = start.angleTo(branch, normal);
    return turn > kPi ? kTwoPi - turn : turn;
}

/// One branch of the rounded style. `towardBranch` is the side of the start's wall that the branch leaves from:
/// +1 for branch 1 (the start's side B), −1 for branch 2.
std::optional<RoundedBranch> RoundedBranchOf(const CrossShape& cross, const JunctionPort& branch, double towardBranch) {
    const AcGeVector3d& n = cross.Normal();
    const JunctionPort& s = cross.Port(kCrossStart);
    const JunctionPort& e = cross.Port(kCrossEnd);
    const double collar = CollarDepth(cross);
    const bool first = towardBranch > 0;
    // The start's wall and collar point on the branch's side, and the branch's wall facing the start.
    const AcGePoint3d wallMouth = first ? s.CornerB() : s.CornerA();
    AcGePoint3d wallIn = s.Inward(wallMouth, collar);
    const AcGePoint3d branchWall = first ? branch.CornerA() : branch.CornerB();
    const AcGePoint3d branchFar = first ? branch.CornerB() : branch.CornerA();
    // The end's wall on the branch's side.
    const AcGePoint3d endMouth = first ? e.CornerA() : e.CornerB();
    const AcGePoint3d endIn = e.Inward(endMouth, collar);

    const auto corner = MeetAlong(wallMouth, s.direction, branchWall, branch.direction, n);
    if (!corner) return std::nullopt;
    const double radius = (cross.curvature - 0.5) * std::min(s.width, branch.width);
    const double turn = TurnBetween(s.direction, branch.direction, n);
    const double tangent = std::tan(turn / 2);
    if (std::abs(tangent) < 1e-9) return std::nullopt;
    const AcGeVector3d sideOut = s.side * towardBranch;
    const AcGePoint3d centre = *corner + s.direction * (radius / tangent) + sideOut * radius;
    // The fillet's ends, where it touches the two walls, and its middle toward the corner.
    const AcGePoint3d onStart = centre - sideOut * radius;
    if (ClassifyPointOnLine(wallMouth, wallIn, onStart) == LinePlace::kNearerEnd) wallIn = onStart;
    const AcGeVector3d acrossBranch = branch.side * towardBranch;
    const AcGePoint3d onBranch = centre + acrossBranch * radius;
    const AcGePoint3d middle = radius > 0 ? centre + (*corner - centre).normal() * radius : *corner;

    // The outer arc from the branch's far wall, at the fillet's level, to the end's wall.
    const double outerRadius = branch.width + radius;
    AcGePoint3d outerFrom = centre + acrossBranch * outerRadius;
    AcGePoint3d outerTo, outerMiddle;
    const auto plainCorner = MeetAlong(branchFar, branch.direction, endMouth, endIn - endMouth, n);
    const auto crossings = CrossCircle(endMouth, endIn, centre, outerRadius, n);
    if (crossings.size() == 2) {
        outerTo = crossings[0].distanceTo(endIn) <= crossings[1].distanceTo(endIn) ? crossings[0] : crossings[1];
        outerMiddle = centre + ((outerFrom - centre) + (outerTo - centre)).normal() * outerRadius;
    } else {
        if (!plainCorner) return std::nullopt;
        outerFrom = outerTo = outerMiddle = *plainCorner;
    }
    // Where the arc's end-side wall, followed along the end, would not pass outside the end's opening, the walls
    // meet in a plain corner.
    const auto level = MeetAlong(outerFrom, e.direction, e.at, e.side, n);
    if (level && plainCorner && (endMouth - *level).dotProduct(e.side * towardBranch) <= 0) {
        outerFrom = outerTo = outerMiddle = *plainCorner;
    }
    return RoundedBranch{wallIn, {wallIn, middle, onBranch}, {outerFrom, outerMiddle, outerTo}};
}

bool AnyTwoFaceTheSameWay(const CrossShape& cross) {
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            if (cross.junction.ports[a].direction.isCodirectionalTo(cross.junction.ports[b].direction)) return true;
        }
    }
    return false;
}

}  // namespace

namespace {

/// The branch's points laid into the plane of its own port.
RoundedBranch OntoBranch(RoundedBranch branch, const JunctionPort& port, const AcGeVector3d& normal) {
    for (AcGePoint3d* point : {&branch.startWall, &branch.fillet.from, &branch.fillet.middle, &branch.fillet.to,
                               &branch.outer.from, &branch.outer.middle, &branch.outer.to}) {
        *point = ProjectedOnPlane(*point, port.at, normal);
    }
    return branch;
}

}  // namespace

std::optional<RoundedCorners> RoundedCornersOf(const CrossShape& stored) {
    if (AnyTwoFaceTheSameWay(stored)) return std::nullopt;
    // The inserted style's main run passes through at its start's level, and each branch stands at its own: the
    // outline is formed at the start's level and each branch's points are then set back to their branch's.
    const bool inserted = stored.Is(CrossStyle::kRoundedInserted);
    CrossShape cross = stored;
    if (inserted) {
        for (const CrossPort port : {kCrossEnd, kCrossBranch1, kCrossBranch2}) {
            JunctionPort& p = cross.junction.ports[port];
            p.at = ProjectedOnPlane(p.at, cross.At(kCrossStart), cross.Normal());
        }
    }
    auto first = RoundedBranchOf(cross, cross.Port(kCrossBranch1), 1);
    auto second = RoundedBranchOf(cross, cross.Port(kCrossBranch2), -1);
    const auto axis1 = AxesMeet(cross, kCrossStart, kCrossBranch1);
    const auto axis2 = AxesMeet(cross, kCrossStart, kCrossBranch2);
    if (!first || !second || !axis1 || !axis2) return std::nullopt;
    if (inserted) {
        first = OntoBranch(*first, stored.Port(kCrossBranch1), cross.Normal());
        second = OntoBranch(*second, stored.Port(kCrossBranch2), cross.Normal());
    }
    return RoundedCorners{*first, *second, *axis1, *axis2};
}

namespace {

/// The mitre between a branch and the end's collar: from where the start's collar wall and the branch's collar wall
/// cross the line between the two collars' centres, through the branch's far collar corner to the end's collar wall.
std::optional<AcGePoint3d> MitreCorner(const CrossShape& cross, const JunctionPort& branch, bool first) {
    const AcGeVector3d& n = cross.Normal();
    const JunctionPort& s = cross.Port(kCrossStart);
    const JunctionPort& e = cross.Port(kCrossEnd);
    const double collar = cross.seam;
    const AcGePoint3d startIn = s.Inward(s.at, collar);
    const AcGePoint3d startWall = s.Inward(first ? s.CornerB() : s.CornerA(), collar);
    const AcGePoint3d branchIn = branch.Inward(branch.at, collar);
    const AcGePoint3d branchNear = branch.Inward(first ? branch.CornerA() : branch.CornerB(), collar);
    const AcGePoint3d branchFar = branch.Inward(first ? branch.CornerB() : branch.CornerA(), collar);
    const AcGePoint3d endWall = e.Inward(first ? e.CornerA() : e.CornerB(), collar);
    if (const auto m = MeetAlong(startWall, branchNear - startWall, startIn, branchIn - startIn, n)) {
        if (const auto q = MeetAlong(*m, branchFar - *m, endWall, startWall - endWall, n)) return q;
    }
    return MeetAlong(branchFar, (startIn - branchIn).normal(), endWall, (startWall - endWall).normal(), n);
}

}  // namespace

std::optional<MitredCorners> MitredCornersOf(const CrossShape& cross) {
    const auto first = MitreCorner(cross, cross.Port(kCrossBranch1), true);
    const auto second = MitreCorner(cross, cross.Port(kCrossBranch2), false);
    if (!first || !second) return std::nullopt;
    return MitredCorners{*first, *second};
}

std::optional<double> MitredBranchLength(double endWidth, double branchWidth1, double branchWidth2, double extra,
                                         double angle) {
    constexpr double kStep = 50.0;
    const double sine = std::sin(angle);
    if (std::abs(sine) < 1e-9) return std::nullopt;
    const double widest = std::max(branchWidth1, branchWidth2);
    const double reach = std::trunc((std::cos(angle) * widest + endWidth) * 0.5 * 1.4 / sine);
    return std::ceil(reach / kStep) * kStep + extra;
}

namespace {

/// Heights that pair up within this are equal.
constexpr double kSameHeight = 1e-6;
/// How far either side of a port its axis is taken, to test where the axes meet.
constexpr double kAxisReach = 500.0;

AcGeLine3d AxisOf(const AcGePoint3d& at, const AcGeVector3d& out) {
    return AcGeLine3d(at - out * kAxisReach, at + out * kAxisReach);
}

bool Meet(const AcGeLine3d& a, const AcGeLine3d& b) {
    AcGePoint3d meeting;
    return a.intersectWith(b, meeting);
}

bool IsSocketFamily(int style) {
    return style == 2 || style == 7 || style == 8;
}

}  // namespace

bool CrossPortAxesMeet(const TDbXDataMap& map) {
    const int style = map.Get(kStyle, 1);
    const bool rectangularSocket = map.Get(keys::kSection, 0) == 0 && IsSocketFamily(style);
    const double r3 = map.Get(keys::kHeight, 0.0), r8 = map.Get(kEndHeight, 0.0);
    const double r12 = map.Get(kBranch1Height, 0.0), r14 = map.Get(kBranch2Height, 0.0);
    // Outside the socket styles the heights must pair up: the start's with branch 2's, the end's with branch 1's.
    const bool socketFamily = IsSocketFamily(style);
    if (!socketFamily && (std::abs(r8 + r3 - r12 - r14) > kSameHeight || std::abs(r12 + r3 - r8 - r14) > kSameHeight)) {
        return false;
    }
    const auto axis = [&](keys::Key point, keys::Key out) {
        return AxisOf(map.Get(point, AcGePoint3d()), map.Get(out, AcGeVector3d()));
    };
    const AcGeLine3d start = axis(kStartPoint, kStartDirection), end = axis(kEndPoint, kEndDirection);
    const AcGeVector3d n =
        map.Get(kStartDirection, AcGeVector3d()).crossProduct(map.Get(kBranch1Direction, AcGeVector3d()));
    const AcGePoint3d startPlane = map.Get(kStartPoint, AcGePoint3d()), endPlane = map.Get(kEndPoint, AcGePoint3d());
    // A socket's branch may run above or below the main run's axis by half the difference of their heights.
    const auto branchMeets = [&](const AcGeLine3d& branch, double branchHeight) {
        if (Meet(branch, start) && Meet(branch, end)) return true;
        if (!rectangularSocket) return false;
        AcGePoint3d onStart, onBranch;
        if (!start.projIntersectWith(branch, n, onStart, onBranch)) return false;
        if (onStart.distanceTo(onBranch) > std::abs(r3 - branchHeight) / 2) return false;
        const auto dropped = [&](const AcGePoint3d& level) {
            return AcGeLine3d(ProjectedOnPlane(branch.pointOnLine(), level, n.normal()),
                              ProjectedOnPlane(branch.pointOnLine() + branch.direction(), level, n.normal()));
        };
        return Meet(start, dropped(startPlane)) && Meet(end, dropped(endPlane));
    };
    return branchMeets(axis(kBranch1Point, kBranch1Direction), r12) &&
           branchMeets(axis(kBranch2Point, kBranch2Direction), r14);
}
