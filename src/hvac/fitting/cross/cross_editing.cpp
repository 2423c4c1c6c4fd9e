// Whether the cross's ports fit together, and how it follows the neighbours that moved or resized the ducts joined
// to it.
#include <algorithm>
#include <array>
#include <cmath>

#include "cad/geometry/angles.h"
#include "cad/geometry/line.h"
#include "core/tolerance.h"
#include "core/vectors.h"
#include "hvac/common/port_change.h"
#include "hvac/fitting/cross/cross.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace cross_keys;

namespace {

const keys::Key kWidthKeys[] = {kStartWidth, kEndWidth, kBranch1Width, kBranch2Width};

bool IsOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

/// What a port's new place is measured from: the corners beside it and where its axis meets its neighbours'.
struct PortReach {
    const JunctionPort& port;
    AcGePoint3d axis1, axis2;      ///< where its axis meets the first and the second neighbour's
    AcGePoint3d corner1, corner2;  ///< the outline's corners on those sides
};

/// The corner that lies farther out along the port, and where it stands on the port's axis. A tie takes the second.
struct OuterCorner {
    AcGePoint3d axis;
    AcGePoint3d foot;
    bool first = false;
};
std::optional<OuterCorner> OuterCornerOf(const PortReach& r, const AcGeVector3d& normal) {
    const AcGePoint3d far = r.port.at + r.port.direction * 10000.0;
    const bool first = far.distanceTo(r.corner2) > far.distanceTo(r.corner1);
    const AcGePoint3d& corner = first ? r.corner1 : r.corner2;
    const AcGePoint3d& axis = first ? r.axis1 : r.axis2;
    const auto foot = MeetAlong(corner, r.port.side, axis, r.port.direction, normal);
    if (!foot) return std::nullopt;
    return OuterCorner{axis, *foot, first};
}

/// How a port is placed from where the axes meet.
enum class Placing { kPlain, kSocket, kRoundSocket };

Placing PlacingOf(const CrossShape& cross) {
    if (!cross.IsSocket()) return Placing::kPlain;
    return cross.IsRound() ? Placing::kRoundSocket : Placing::kSocket;
}

/// A port `wanted` along its axis from where the axes meet, but never closer than a collar and 50 beyond the
/// corner that reaches farthest out. A socket's port stands just beyond its branch instead.
std::optional<AcGePoint3d> PlaceFromAxis(const CrossShape& cross, const PortReach& r, double wanted, Placing placing) {
    const auto outer = OuterCornerOf(r, cross.Normal());
    if (!outer) return std::nullopt;
    const AcGeVector3d& out = r.port.direction;
    const double reach = outer->foot.distanceTo(outer->axis);
    const double seam = cross.seam;
    const bool socket = placing != Placing::kPlain;
    if (wanted > reach + seam + 50) {
        if (!socket) return outer->axis + out * wanted;
        if (placing == Placing::kRoundSocket) return outer->foot + out * 50.0;
        const double branch = cross.storedWidth[outer->first ? kCrossBranch1 : kCrossBranch2];
        return outer->axis + out * (branch / 2 + seam + 100);
    }
    return outer->foot + out * (seam + (socket ? 100 : 50));
}

/// The ports of the normal and socket styles, placed by their outline; nothing where its corners cannot be formed.
std::optional<std::array<AcGePoint3d, 4>> PlaceNormalPorts(const CrossShape& cross) {
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGeVector3d& n = cross.Normal();
    const auto endBranch1 = MeetAlong(e.at, e.direction, b1.at, b1.direction, n);
    const auto endBranch2 = MeetAlong(e.at, e.direction, b2.at, b2.direction, n);
    if (!endBranch1 || !endBranch2) return std::nullopt;
    const double wanted = std::max(b1.width, b2.width) * cross.curvature;
    if (cross.IsRound()) {
        const auto c = RoundCornersOf(cross);
        if (!c) return std::nullopt;
        const auto start =
            PlaceFromAxis(cross, {s, c->startBranch1, c->startBranch2, c->branch1.before, c->branch2.after}, wanted,
                          PlacingOf(cross));
        const auto end = PlaceFromAxis(cross, {e, *endBranch1, *endBranch2, c->branch1.after, c->branch2.before},
                                       wanted, PlacingOf(cross));
        const auto one = PlaceFromAxis(cross, {b1, c->startBranch1, *endBranch1, c->branch1.before, c->branch1.after},
                                       wanted, PlacingOf(cross));
        const auto two = PlaceFromAxis(cross, {b2, c->startBranch2, *endBranch2, c->branch2.after, c->branch2.before},
                                       wanted, PlacingOf(cross));
        if (!start || !end || !one || !two) return std::nullopt;
        return std::array{*start, *end, *one, *two};
    }
    const auto c = NormalCornersOf(cross);
    if (!c) return std::nullopt;
    const auto start = PlaceFromAxis(cross, {s, c->startBranch1, c->startBranch2, c->branch1.before, c->branch2.after},
                                     wanted, PlacingOf(cross));
    if (!start) return std::nullopt;
    if (!cross.IsSocket()) {
        const auto end = PlaceFromAxis(cross, {e, *endBranch2, *endBranch1, c->branch2.before, c->branch1.after},
                                       wanted, PlacingOf(cross));
        if (!end) return std::nullopt;
        // Each branch stands as far out as the wider half of the main run and its own half width.
        const double main = std::max(s.width, e.width) / 2;
        return std::array{*start, *end, c->startBranch1 + b1.direction * (main + b1.width / 2),
                          c->startBranch2 + b2.direction * (main + b2.width / 2)};
    }
    // A socket's end stands a collar and 50 beyond the outer corner; each branch a collar and 150 beyond the corner
    // that reaches farther out, back at its own level.
    const auto outer = OuterCornerOf({e, *endBranch2, *endBranch1, c->branch2.before, c->branch1.after}, n);
    if (!outer) return std::nullopt;
    const AcGePoint3d end = ProjectedOnPlane(outer->foot + e.direction * (cross.seam + 50), e.at, n);
    const double rise = cross.seam + 150;
    const auto branch = [&](const JunctionPort& b, const AcGePoint3d& toEnd, const AcGePoint3d& toStart, double sign) {
        const AcGePoint3d far = b.at + b.direction * 10000.0;
        const AcGePoint3d placed = far.distanceTo(toEnd) <= far.distanceTo(toStart)
                                       ? toEnd + b.direction * rise - b.side * (sign * b.width / 2)
                                       : toStart + b.direction * rise + b.side * (sign * b.width / 2);
        return ProjectedOnPlane(placed, b.at, n);
    };
    return std::array{*start, end, branch(b1, c->branch1.after, c->branch1.before, 1),
                      branch(b2, c->branch2.before, c->branch2.after, -1)};
}

/// The ports of the rounded styles: each main port and branch a doubled fillet and a collar beyond the corner that
/// reaches farther out along it, the end a collar and 50 beyond its corner.
std::optional<std::array<AcGePoint3d, 4>> PlaceRoundedPorts(const CrossShape& cross) {
    const auto c = NormalCornersOf(cross);
    if (!c) return std::nullopt;
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const AcGePoint3d &k1 = c->branch1.before, &k2 = c->branch2.after, &k3 = c->branch2.before, &k4 = c->branch1.after;
    const double f = cross.curvature - 0.5;
    const auto fillet = [&](const JunctionPort& a, const JunctionPort& b) {
        const double turn = a.direction.angleTo(b.direction);
        const double tangent = std::tan(turn / 2);
        const double width = std::min(a.width, b.width);
        return (std::abs(tangent) < 1e-9 ? 0.0 : 2 * f * width / tangent) + cross.seam;
    };
    // The corner beside `port` that lies farther out along it: the second of a tie.
    const auto second = [](const JunctionPort& port, const AcGePoint3d& firstCorner, const AcGePoint3d& secondCorner) {
        const AcGePoint3d far = port.at + port.direction * 10000.0;
        return far.distanceTo(secondCorner) <= far.distanceTo(firstCorner);
    };
    const auto place = [&](const JunctionPort& port, const AcGePoint3d& corner, double reach, double side) {
        return ProjectedOnPlane(corner + port.direction * reach + port.side * (side * port.width / 2), port.at, n);
    };
    const AcGePoint3d start = second(s, k1, k2) ? place(s, k2, fillet(s, b2), 1) : place(s, k1, fillet(s, b1), -1);
    const AcGePoint3d end = second(e, k4, k3) ? place(e, k3, cross.seam + 50, -1) : place(e, k4, cross.seam + 50, 1);
    const AcGePoint3d one = second(b1, k1, k4) ? place(b1, k4, fillet(b1, e), -1) : place(b1, k1, fillet(b1, s), 1);
    const AcGePoint3d two = second(b2, k2, k3) ? place(b2, k3, fillet(b2, e), 1) : place(b2, k2, fillet(b2, s), -1);
    return std::array{start, end, one, two};
}

/// The ports of the right-angle styles: the start placed as a socket's, the end a collar and 50 beyond its corner
/// (the crossing as a socket's start), each branch a collar and 150 beyond the corner farther out.
std::optional<std::array<AcGePoint3d, 4>> PlaceRightAnglePorts(const CrossShape& cross) {
    const auto c = NormalCornersOf(cross);
    if (!c) return std::nullopt;
    const AcGeVector3d& n = cross.Normal();
    const auto& s = cross.Port(kCrossStart);
    const auto& e = cross.Port(kCrossEnd);
    const auto& b1 = cross.Port(kCrossBranch1);
    const auto& b2 = cross.Port(kCrossBranch2);
    const auto endBranch1 = MeetAlong(e.at, e.direction, b1.at, b1.direction, n);
    const auto endBranch2 = MeetAlong(e.at, e.direction, b2.at, b2.direction, n);
    if (!endBranch1 || !endBranch2) return std::nullopt;
    const double wanted = std::max(s.width, e.width) * cross.curvature;
    const PortReach startReach{s, c->startBranch1, c->startBranch2, c->branch1.before, c->branch2.after};
    const PortReach endReach{e, *endBranch1, *endBranch2, c->branch1.after, c->branch2.before};
    const auto start = PlaceFromAxis(cross, startReach, wanted, Placing::kSocket);
    std::optional<AcGePoint3d> end;
    if (cross.Is(CrossStyle::kCrossing)) {
        end = PlaceFromAxis(cross, endReach, wanted, Placing::kSocket);
    } else if (const auto outer = OuterCornerOf(endReach, n)) {
        end = outer->foot + e.direction * (cross.seam + 50);
    }
    if (!start || !end) return std::nullopt;
    const double rise = cross.seam + 150;
    const auto branch = [&](const JunctionPort& b, const AcGePoint3d& toEnd, const AcGePoint3d& toStart, double sign) {
        const AcGePoint3d far = b.at + b.direction * 10000.0;
        return far.distanceTo(toEnd) <= far.distanceTo(toStart)
                   ? toEnd + b.direction * rise - b.side * (sign * b.width / 2)
                   : toStart + b.direction * rise + b.side * (sign * b.width / 2);
    };
    return std::array{*start, *end, branch(b1, c->branch1.after, c->branch1.before, 1),
                      branch(b2, c->branch2.before, c->branch2.after, -1)};
}

/// How far from the start a mitred cross's branches must turn off, at `angle` from the main run, for the near wall
/// of the wider branch to meet the main run's wall no nearer the start than the start's collar.
double MitredPivotReach(const CrossShape& cross, double angle) {
    const double branch = std::max(cross.Port(kCrossBranch1).width, cross.Port(kCrossBranch2).width) / 2;
    const double main = cross.Port(kCrossStart).width / 2;
    return cross.seam + branch / std::sin(angle) - main / std::tan(angle);
}

using PlacedPorts = std::optional<std::array<AcGePoint3d, 4>>;

/// Stores the placed ports, where they could be placed.
void WritePorts(const PlacedPorts& ports, TDbXDataMap& map) {
    if (!ports) return;
    const keys::Key keys[] = {kStartPoint, kEndPoint, kBranch1Point, kBranch2Point};
    for (int port = 0; port < 4; ++port) map.SetAt(keys[port], (*ports)[port]);
}

}  // namespace

int THImpHvacCross::IsValid(TDbXDataMap* other) {
    const CrossShape cross = Shape();
    // The normal and socket styles are judged on their ports as they stand, then placed by their outline.
    if (IsOneOf(cross.style, {1, 2, 7})) {
        // These styles build nothing for a flat-oval cross, so they place nothing either.
        if (!cross.IsRectangular() && !cross.IsRound()) return 0;
        const int valid = IsNormalShapeValid(cross);
        if (other) WritePorts(PlaceNormalPorts(cross), *other);
        return valid;
    }
    switch (cross.style) {
        case 5:
        case 6: {
            // The right-angle styles are sound where every port reaches beyond the corners beside it, whatever
            // the section: they draw every cross as a rectangular one.
            CrossShape rectangular = cross;
            rectangular.section = static_cast<int>(SectionShape::kRectangular);
            if (other) WritePorts(PlaceRightAnglePorts(cross), *other);
            return IsNormalShapeValid(rectangular);
        }
        case 3: {
            // The mitred cross places its ports by rule: the end a fixed reach along the main run, each branch that
            // reach turned about a point near the start, to its own side of the main run. It never reports itself
            // valid.
            const AcGeVector3d& main = cross.Out(kCrossEnd);
            double angle = cross.storedOut[kCrossBranch1].angleTo(cross.storedOut[kCrossStart]);
            if (angle > kHalfPi) angle = kPi - angle;
            const auto reach = MitredBranchLength(Map().Get(kEndWidth, 0.0), Map().Get(kBranch1Width, 0.0),
                                                  Map().Get(kBranch2Width, 0.0), 50.0, angle);
            if (!other || !reach || cross.Normal().isZeroLength()) return 0;
            const AcGePoint3d& start = cross.At(kCrossStart);
            // The pivot stands 50 from the start, or farther where a branch's near wall would otherwise meet the
            // main run's wall inside the start's collar or behind the start; the end moves out with it.
            const double pivotReach = std::max(50.0, MitredPivotReach(cross, angle));
            const AcGePoint3d pivot = start + main * pivotReach;
            const AcGePoint3d end = pivot + main * *reach;
            // Turned about the cross's own normal, the way that takes the main run to branch 1's side.
            WritePorts(std::array{start, end, Rotated(end, -angle, cross.Normal(), pivot),
                                  Rotated(end, angle, cross.Normal(), pivot)},
                       *other);
            return 0;
        }
        case 4:
        case 8: {
            // A rounded cross fails only where two ports face the same way.
            if (!RoundedCornersOf(cross)) return 0;
            if (other) WritePorts(PlaceRoundedPorts(cross), *other);
            return 1;
        }
        default: return 0;
    }
}

int THImpHvacCross::DoPortAxesMeet() const {
    return CrossPortAxesMeet(Map()) ? 1 : 0;
}

int THImpHvacCross::FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (!CanMoveAsWhole(message)) return 0;
    return DuctFitting::FollowMoveMsg(message, answers);
}

int THImpHvacCross::CanMoveAsWhole(const TInterfaceModifyMsg& message) const {
    const CrossShape cross = Shape();
    const AcGeVector3d& v0 = cross.storedOut[kCrossStart];
    const AcGeVector3d& v1 = cross.storedOut[kCrossEnd];
    const AcGeVector3d& v3 = cross.storedOut[kCrossBranch1];
    const AcGeVector3d& v4 = cross.storedOut[kCrossBranch2];
    if (cross.IsRound() && IsOneOf(cross.style, {2, 3}) && v0.isParallelTo(v1)) {
        const AcGeVector3d offset = message.GetMoveGripOffset();
        if (offset.isParallelTo(v0) || offset.isPerpendicularTo(v0)) return 1;
    }
    return v0.isParallelTo(v1) && v3.isParallelTo(v4) && v0.isPerpendicularTo(v3);
}

int THImpHvacCross::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    const CrossShape cross = Shape();
    if (cross.IsRound() && IsOneOf(cross.style, {2, 3})) return 0;
    if (!IsAddressee(message)) return 0;
    const PortChange change(*this, message);
    const auto port = change.Addressed();
    if (port && (cross.IsRectangular() || cross.IsRound())) {
        const PortSize size = SizeFromMessage(message, Section(), normal());
        Map().SetAt(kWidthKeys[*port], size.width);
        if (cross.IsRectangular()) {
            // Only the socket styles give their branches heights of their own.
            const bool own = IsOneOf(cross.style, {2, 7, 8});
            const keys::Key heights[] = {keys::kHeight, kEndHeight, own ? kBranch1Height : keys::kHeight,
                                         own ? kBranch2Height : keys::kHeight};
            Map().SetAt(heights[*port], size.height);
        }
    }
    if (port) Map().SetAt(Layout().portPoints[*port], change.Before(*port).at + change.Offset());
    // The style places its ports anew for the new size.
    IsValid(&Map());
    change.MovePartners();
    change.RecordMoves();
    return port.has_value();
}
