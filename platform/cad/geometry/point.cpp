/*
 * Works out the vector and point operations that need more than a line: unit directions, rotation,
 * mirroring, projection and direction tests. Axes and normals given as vectors first pass through
 * normal(), which returns a unit vector or exactly zero, so later steps can either test for zero
 * or let it drop out of their products. Coordinates within a plane go through ObjectAxes, whose
 * axes in turn come from perpVector. Points reuse the vector operations on their offset from a
 * centre or from the plane's origin.
 */
#include "cad/geometry/point.h"

#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/polar.h"

namespace {

/// Exact at multiples of a quarter turn, so that square corners stay square and on their grid.
AcGeVector2d CosineAndSine(double angle) {
    // The double nearest π/2 has a cosine of about 6e-17, not 0; without this cut a quarter turn
    // would tilt slightly.
    constexpr double kNoise = 1e-15;
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    return {std::abs(cosine) < kNoise ? 0 : cosine, std::abs(sine) < kNoise ? 0 : sine};
}

// Expects results of normal(), which are exactly zero when there is no direction, so the test
// needs no tolerance.
bool HaveDirections(const AcGeVector3d& unitA, const AcGeVector3d& unitB) {
    return unitA.lengthSqrd() > 0 && unitB.lengthSqrd() > 0;
}

}  // namespace

double LengthPastSquares(double x, double y, double z) {
    const double largest = std::max({std::abs(x), std::abs(y), std::abs(z)});
    // Tested apart from the maximum, because comparisons with a NaN are false and std::max can
    // lose it.
    if (std::isnan(x) || std::isnan(y) || std::isnan(z)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(largest) || largest == 0) return largest;
    // Scaled by the largest part, no square exceeds 1: (3e200, 4e200, 0) becomes (0.75, 1, 0),
    // whose length 1.25 times 4e200 gives 5e200. Zero and infinity have returned by now, as they
    // would divide to NaN.
    const double a = x / largest, b = y / largest, c = z / largest;
    return largest * std::sqrt(a * a + b * b + c * c);
}

AcGeVector2d AcGeVector2d::normal() const {
    const double size = length();
    // Longer than any double, yet of finite parts: a quarter of it, exactly, is not.
    if (std::isinf(size) && std::isfinite(x) && std::isfinite(y)) return (*this / 4).normal();
    return size > kNegligibleLength ? *this / size : AcGeVector2d();
}

AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
    const auto [cosine, sine] = CosineAndSine(angle);
    return *this = *this * cosine + perpVector() * sine;
}

double AcGeVector2d::angle() const {
    return length() > kNegligibleLength ? NormalizeAngle(std::atan2(y, x)) : 0;
}

AcGeVector3d AcGeVector3d::perpVector() const {
    constexpr double kNearPole = 1.0 / 64;
    const AcGeVector3d unit = normal();
    const bool nearPole = std::abs(unit.x) < kNearPole && std::abs(unit.y) < kNearPole;
    // Crossing with Z would vanish for a normal near Z, so Y takes over there: the normal (0, 0,
    // 1) gives X, and (1, 0, 0) gives Y. The result jumps at the 1/64 limit, so changing that
    // limit turns the plane coordinates of normals near it.
    return (nearPole ? kYAxis : kZAxis).crossProduct(unit).normal();
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& planeNormal) const {
    const AcGeVector3d unit = planeNormal.normal();
    return *this - unit * dotProduct(unit);
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlane& plane) const {
    const AcGeVector3d local = ObjectAxes(plane.normal()).FromWorld(*this);
    return {local.x, local.y};
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis) {
    const AcGeVector3d unit = axis.normal();
    // With a zero axis the formula below would shrink the vector by the cosine instead of leaving
    // it alone.
    if (unit.lengthSqrd() == 0) return *this;
    const auto [cosine, sine] = CosineAndSine(angle);
    const AcGeVector3d along = unit * dotProduct(unit);
    // Only the part across the axis turns; the part along it is kept as it is.
    return *this = along + (*this - along) * cosine + unit.crossProduct(*this) * sine;
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& planeNormal) {
    const AcGeVector3d unit = planeNormal.normal();
    return *this -= unit * (2 * dotProduct(unit));
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& matrix) {
    return *this = matrix * *this;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
    const AcGeVector3d a = normal();
    const AcGeVector3d b = v.normal();
    // Unlike an arc cosine, atan2 stays accurate near 0 and π and cannot be handed a cosine
    // rounded past 1.
    return HaveDirections(a, b) ? std::atan2(a.crossProduct(b).length(), a.dotProduct(b)) : 0;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const {
    const double angle = angleTo(v);
    // The margin keeps rounding between nearly parallel vectors from turning an angle of 0 into
    // almost a full turn. From X to Y with reference -Z the product is -1, so π/2 becomes 3π/2.
    const bool clockwise = normal().crossProduct(v.normal()).dotProduct(reference.normal()) < -kNegligibleAngle;
    return clockwise ? kTwoPi - angle : angle;
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    const AcGeVector3d a = normal();
    const AcGeVector3d b = v.normal();
    return HaveDirections(a, b) && a.isEqualTo(b, tol);
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    return isCodirectionalTo(dotProduct(v) < 0 ? -v : v, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
    const AcGeVector3d a = normal();
    const AcGeVector3d b = v.normal();
    // The tolerance bounds the cosine between the directions, not an angle or a length.
    return HaveDirections(a, b) && std::abs(a.dotProduct(b)) <= tol.equalVector();
}

AcGePoint3d::AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& point)
    : AcGePoint3d(plane.pointOnPlane() + ObjectAxes(plane.normal()).ToWorld(AcGeVector3d(point.x, point.y, 0))) {}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const {
    return *this - plane.normal() * plane.signedDistanceTo(*this);
}

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& direction) const {
    const AcGeVector3d unit = direction.normal();
    const double approach = unit.dotProduct(plane.normal());
    if (std::abs(approach) <= kNegligibleAngle) return *this;
    // The distance is measured along the normal, and dividing by the cosine turns it into distance
    // along the line. From (0, 0, 2) along (1, 0, -1) to the plane z = 0 this reaches (2, 0, 0).
    return *this - unit * (plane.signedDistanceTo(*this) / approach);
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& plane) const {
    return AcGePoint2d::kOrigin + (*this - plane.pointOnPlane()).convert2d(plane);
}

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    return *this = center + (*this - center).rotateBy(angle, axis);
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
    return *this -= plane.normal() * (2 * plane.signedDistanceTo(*this));
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& matrix) {
    return *this = matrix * *this;
}
