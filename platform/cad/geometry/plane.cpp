/*
 * Builds planes and relates them to points, lines and other planes, with a zero normal marking an
 * invalid plane throughout.
 */
#include "cad/geometry/plane.h"

#include "cad/geometry/line.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/polar.h"

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v) : origin_(origin) {
    // The sine of the angle that rounding alone can open between three points of a line, far from the origin.
    constexpr double kCollinear = 1e-9;
    // With unit inputs the length is the sine of the angle between them, whatever their own
    // lengths.
    const AcGeVector3d across = u.normal().crossProduct(v.normal());
    normal_ = across.length() > kCollinear ? across.normal() : AcGeVector3d();
}

bool AcGePlane::isOn(const AcGePoint3d& point, const AcGeTol& tol) const {
    // With a zero normal every distance is 0, so validity has to be tested first.
    return isValid() && distanceTo(point) <= tol.equalPoint();
}

bool AcGePlane::isParallelTo(const AcGePlane& other, const AcGeTol& tol) const {
    return normal_.isParallelTo(other.normal_, tol);
}

bool AcGePlane::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    // A line runs along the plane when it is square to the normal, hence the swapped test.
    return normal_.isPerpendicularTo(line.direction(), tol);
}

bool AcGePlane::isPerpendicularTo(const AcGePlane& other, const AcGeTol& tol) const {
    return normal_.isPerpendicularTo(other.normal_, tol);
}

bool AcGePlane::isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return normal_.isParallelTo(line.direction(), tol);
}

bool AcGePlane::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point, const AcGeTol& tol) const {
    const double approach = normal_.dotProduct(line.direction());
    if (std::abs(approach) <= tol.equalVector()) return false;
    // From (0, 0, 10) heading down to the XY plane, `approach` is −1 and the parameter is −10 / −1
    // = 10.
    const auto param = line.segment().Within(-signedDistanceTo(line.pointOnLine()) / approach, tol.equalPoint());
    if (param) point = line.evalPoint(*param);
    return param.has_value();
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& matrix) {
    if (!isValid()) return *this;
    // The normal is rebuilt from two transformed in-plane axes, because an uneven scaling wouldn't
    // keep a transformed normal perpendicular.
    const ObjectAxes axes(normal_);
    return set(matrix * origin_, matrix * axes.x, matrix * axes.y);
}
