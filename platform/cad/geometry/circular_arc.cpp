/*
 * Builds each 3D arc as a segment parameterized by angle, which then answers sampling, point tests
 * and line crossings; the 2D arc keeps only its turning sense.
 */
#include "cad/geometry/circular_arc.h"

#include "cad/geometry/intersection.h"
#include "cad/geometry/line.h"

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
    const AcGeVector3d u = refVec.orthoProject(normal).normal() * radius;
    // An end below the start moves up by whole turns: 350° to 10° becomes 350° to 370°.
    if (endAngle < startAngle) endAngle = startAngle + NormalizeAngle(endAngle - startAngle);
    segment_ = GeSegment::Arc(center, u, normal.normal().crossProduct(u), startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& through, const AcGePoint3d& end)
    : segment_(GeSegment::Through(start, through, end).value_or(GeSegment::Line(start, start))) {}

bool AcGeCircArc3d::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    return segment_.ParamOf(point, tol.equalPoint()).has_value();
}

void AcGeCircArc3d::getSamplePoints(int count, AcGePoint3dArray& points) const {
    points.setLogicalLength(0);
    // The end point is appended separately, so a count of 1 never divides by zero.
    for (int i = 0; i < count - 1; ++i) points.append(evalPoint(startAng() + sweep() * i / (count - 1)));
    if (count > 0) points.append(endPoint());
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& count, AcGePoint3d& first, AcGePoint3d& second,
                                  const AcGeTol& tol) const {
    // The line goes first because Intersect then orders two crossings along it.
    const Crossings crossings = Intersect(line.segment(), segment_, tol);
    count = crossings.size();
    if (count > 0) first = evalPoint(crossings[0].onSecond);
    if (count > 1) second = evalPoint(crossings[1].onSecond);
    return count > 0;
}

// The cross product of the unit chords is the sine of the turn: (0,0), (1,1), (2,0) gives -1,
// clockwise.
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& through, const AcGePoint2d& end)
    : clockwise_((through - start).normal().crossProduct((end - through).normal()) < -kNegligibleAngle) {}
