/*
 * Measures and lays off directions in the XY plane, and builds the axes that belong to a normal.
 */
#include "cad/geometry/polar.h"

double acutAngle(const AcGePoint3d& from, const AcGePoint3d& to) {
    return AcGeVector2d(to.x - from.x, to.y - from.y).angle();
}

AcGePoint3d acutPolar(const AcGePoint3d& from, double angle, double distance) {
    return from + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * distance;
}

ObjectAxes::ObjectAxes(const AcGeVector3d& normal) {
    const bool isWorld = normal.x == 0 && normal.y == 0 && normal.z > 0;
    // The members already default to the world axes, so returning here keeps those exact, with no
    // rounding.
    if (isWorld || normal.length() <= kNegligibleLength) return;
    z = normal.normal();
    x = z.perpVector();
    y = z.crossProduct(x);
}

double ObjectAxes::AngleOf(const AcGeVector3d& direction) const {
    return AcGeVector2d(direction.dotProduct(x), direction.dotProduct(y)).angle();
}
