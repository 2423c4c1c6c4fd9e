/*
 * Answers point, direction and crossing queries for a line by passing them to its segment or unit
 * direction, with the caller's tolerance choosing how near counts.
 */
#include "cad/geometry/line.h"

#include "cad/geometry/intersection.h"

bool AcGeLinearEnt3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    return segment_.ParamOf(point, tol.equalPoint()).has_value();
}

bool AcGeLinearEnt3d::isOn(double param, const AcGeTol& tol) const {
    return segment_.Within(param, tol.equalPoint()).has_value();
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const {
    return direction().isParallelTo(other.direction(), tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const {
    return direction().isPerpendicularTo(other.direction(), tol);
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point, const AcGeTol& tol) const {
    // Two straight lines give one crossing at most, so the first is the whole answer. The point is
    // evaluated on this line, which within the tolerance may differ slightly from the other.
    const Crossings crossings = Intersect(segment_, other.segment_, tol);
    if (crossings.empty()) return false;
    point = evalPoint(crossings[0].onFirst);
    return true;
}

bool AcGeLinearEnt3d::projIntersectWith(const AcGeLinearEnt3d& other, const AcGeVector3d& direction,
                                        AcGePoint3d& onThis, AcGePoint3d& onOther, const AcGeTol& tol) const {
    const Crossings crossings = IntersectSeenAlong(segment_, other.segment_, direction, tol);
    if (crossings.empty()) return false;
    // For skew lines the two points differ, so each parameter has to be evaluated on the line it
    // belongs to.
    onThis = evalPoint(crossings[0].onFirst);
    onOther = other.evalPoint(crossings[0].onSecond);
    return true;
}
