#include "cad/geometry/intersection.h"

#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/wave.h"

namespace {

using Params = AtMostFour<double>;

Crossings LineWithLine(const GeSegment& first, const GeSegment& second, const AcGeTol& tol) {
    const AcGeVector3d& a = first.U();
    const AcGeVector3d& b = second.U();
    const AcGeVector3d across = a.crossProduct(b);
    const bool parallel = a.isEqualTo(a.dotProduct(b) < 0 ? -b : b, tol);
    if (parallel || across.lengthSqrd() == 0) return {};

    // The nearest approach of the whole lines, drawn back into the two ranges, so that an end which stops just short
    // of the other line still touches it, however shallow the angle.
    const double approach = (second.Origin() - first.Origin()).crossProduct(b).dotProduct(across) / across.lengthSqrd();
    double onFirst = std::clamp(approach, first.From(), first.To());
    const double onSecond = second.ClosestParam(first.PointAt(onFirst));
    if (onSecond == second.From() || onSecond == second.To()) onFirst = first.ClosestParam(second.PointAt(onSecond));

    Crossings crossings;
    if (first.PointAt(onFirst).isEqualTo(second.PointAt(onSecond), tol)) crossings.Add({onFirst, onSecond});
    return crossings;
}

/// A round segment seen edge-on runs to and fro along one line.
bool IsEdgeOn(const GeSegment& arc) {
    return arc.U().crossProduct(arc.V()).length() <= 1e-9 * (arc.U().lengthSqrd() + arc.V().lengthSqrd());
}

AcGeVector3d EdgeOnDirection(const GeSegment& arc) {
    return (arc.U().lengthSqrd() > arc.V().lengthSqrd() ? arc.U() : arc.V()).normal();
}

// The functions named "Meeting" answer parameters of the whole ellipse of `arc`. They may name too many: the caller
// checks each against both segments.

Params MeetingPlane(const GeSegment& arc, const AcGePoint3d& origin, const AcGeVector3d& unitNormal, double slack) {
    return SinusoidRoots((arc.Origin() - origin).dotProduct(unitNormal), arc.U().dotProduct(unitNormal),
                         arc.V().dotProduct(unitNormal), slack);
}

Params MeetingLine(const GeSegment& arc, const AcGePoint3d& origin, const AcGeVector3d& direction, double slack) {
    if (IsEdgeOn(arc)) return MeetingPlane(arc, origin, EdgeOnDirection(arc).orthoProject(direction).normal(), slack);

    // A line steeper than this against the arc's plane pierces it at one well-defined point.
    constexpr double kSteep = 1e-3;
    const AcGeVector3d normal = arc.Normal();
    const double climb = direction.dotProduct(normal);
    if (std::abs(climb) < kSteep) return MeetingPlane(arc, origin, direction.crossProduct(normal).normal(), slack);
    Params params;
    params.Add(arc.Extended().ClosestParam(origin + direction * ((arc.Origin() - origin).dotProduct(normal) / climb)));
    return params;
}

Params MeetingCoplanarCircle(const GeSegment& arc, const GeSegment& circle, double slack) {
    const AcGeVector3d offset = arc.Origin() - circle.Origin();
    const Wave distance = Wave::SquaredLength(offset, arc.U(), arc.V());
    // Near the circle, a squared distance changes by twice the radius for each unit of length.
    return SinusoidRoots(distance.level - circle.U().lengthSqrd(), distance.cos1, distance.sin1,
                         2 * circle.Radius() * slack);
}

Params MeetingCoplanarEllipse(const GeSegment& arc, const GeSegment& ellipse, double slack) {
    // Measured in its own u and v, the other ellipse is the unit circle.
    const AcGeVector3d n = ellipse.U().crossProduct(ellipse.V());
    const auto local = [&](const AcGeVector3d& v) {
        return AcGeVector3d(v.crossProduct(ellipse.V()).dotProduct(n), ellipse.U().crossProduct(v).dotProduct(n), 0) /
               n.lengthSqrd();
    };
    Wave outside = Wave::SquaredLength(local(arc.Origin() - ellipse.Origin()), local(arc.U()), local(arc.V()));
    outside.level -= 1;

    // The arc either touches the ellipse at a turning point of that wave, or may cross it between two of them.
    const Params turns = outside.Derivative().SignChanges();
    const GeSegment whole = ellipse.Extended();
    AtMostFour<bool> touches;
    for (const double turn : turns) touches.Add(whole.ParamOf(arc.PointAt(turn), slack).has_value());
    if (std::find(touches.begin(), touches.end(), false) == touches.end()) return {};  // One and the same ellipse.

    Params params;
    for (int i = 0; i < turns.size(); ++i) {
        const int next = (i + 1) % turns.size();
        if (touches[i]) {
            params.Add(turns[i]);
        } else if (!touches[next] && (outside(turns[i]) < 0) != (outside(turns[next]) < 0)) {
            params.Add(Bisect(outside, turns[i], turns[next] + (next == 0 ? kTwoPi : 0)));
        }
    }
    return params;
}

Params Meeting(const GeSegment& arc, const GeSegment& other, double slack) {
    if (other.IsStraight()) return MeetingLine(arc, other.Origin(), other.U(), slack);
    if (IsEdgeOn(other)) return MeetingLine(arc, other.Origin(), EdgeOnDirection(other), slack);
    const AcGeVector3d normal = other.Normal();
    if (std::hypot(arc.U().dotProduct(normal), arc.V().dotProduct(normal)) > slack) {
        return MeetingPlane(arc, other.Origin(), normal, slack);
    }
    if (arc.IsCircular() && other.IsCircular()) return MeetingCoplanarCircle(arc, other, slack);
    return MeetingCoplanarEllipse(arc, other, slack);
}

Crossings ArcWithAny(const GeSegment& arc, const GeSegment& other, double slack) {
    Crossings crossings;
    for (const double param : Meeting(arc, other, slack)) {
        const auto onArc = arc.Within(param, slack);
        if (!onArc) continue;
        if (const auto onOther = other.ParamOf(arc.PointAt(*onArc), slack)) crossings.Add({*onArc, *onOther});
    }
    return crossings;
}

/// A line looks shorter when seen at a slant; a round segment keeps its parameters.
double ParamBehind(double param, const GeSegment& seen, const GeSegment& segment) {
    if (!segment.IsStraight()) return param;
    return std::clamp(param / segment.U().dotProduct(seen.U()), segment.From(), segment.To());
}

}  // namespace

Crossings Intersect(const GeSegment& first, const GeSegment& second, const AcGeTol& tol) {
    if (first.IsPoint() || second.IsPoint()) return {};
    if (!first.IsStraight()) return ArcWithAny(first, second, tol.equalPoint());
    if (second.IsStraight()) return LineWithLine(first, second, tol);

    const Crossings found = ArcWithAny(second, first, tol.equalPoint());
    const bool backwards = found.size() == 2 && found[0].onSecond > found[1].onSecond;
    Crossings alongLine;
    for (int i = 0; i < found.size(); ++i) {
        const Crossing& crossing = found[backwards ? 1 - i : i];
        alongLine.Add({crossing.onSecond, crossing.onFirst});
    }
    return alongLine;
}

Crossings IntersectSeenAlong(const GeSegment& first, const GeSegment& second, const AcGeVector3d& direction,
                             const AcGeTol& tol) {
    const GeSegment firstSeen = first.Flattened(direction);
    const GeSegment secondSeen = second.Flattened(direction);
    Crossings crossings;
    for (const Crossing& seen : Intersect(firstSeen, secondSeen, tol)) {
        crossings.Add({ParamBehind(seen.onFirst, firstSeen, first), ParamBehind(seen.onSecond, secondSeen, second)});
    }
    return crossings;
}
