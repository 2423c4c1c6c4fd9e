// An unbounded plane: an origin and a unit normal.
//
// However it was made, its own X and Y axes are those of DXF's arbitrary-axis rule, so that `convert2d` agrees with a
// polyline of the same normal. A plane made from collinear points or a zero normal is invalid: its normal is zero,
// nothing meets it or is parallel or perpendicular to it, and projecting onto it moves nothing.
#pragma once

#include "cad/geometry/point.h"

class AcGeLinearEnt3d;

class AcGePlane {
public:
    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    constexpr AcGePlane() = default;
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) : origin_(origin), normal_(normal.normal()) {}
    /// The normal is u × v.
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);
    /// The middle point is the origin; the normal is (onU − origin) × (onV − origin).
    AcGePlane(const AcGePoint3d& onU, const AcGePoint3d& origin, const AcGePoint3d& onV)
        : AcGePlane(origin, onU - origin, onV - origin) {}

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal) { return *this = {origin, normal}; }
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v) {
        return *this = {origin, u, v};
    }
    AcGePlane& set(const AcGePoint3d& onU, const AcGePoint3d& origin, const AcGePoint3d& onV) {
        return *this = {onU, origin, onV};
    }

    constexpr bool isValid() const { return normal_.lengthSqrd() > 0; }
    constexpr AcGePoint3d pointOnPlane() const { return origin_; }
    constexpr AcGeVector3d normal() const { return normal_; }

    /// Positive on the side that the normal points to.
    constexpr double signedDistanceTo(const AcGePoint3d& point) const { return (point - origin_).dotProduct(normal_); }
    double distanceTo(const AcGePoint3d& point) const { return std::abs(signedDistanceTo(point)); }
    bool isOn(const AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

    bool isParallelTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGePlane& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    /// False, leaving `point` alone, when the line is parallel to the plane or ends short of it.
    bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePlane& transformBy(const AcGeMatrix3d& matrix);

private:
    constexpr explicit AcGePlane(const AcGeVector3d& unitNormal) : normal_(unitNormal) {}

    AcGePoint3d origin_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};

inline constexpr AcGePlane AcGePlane::kXYPlane{AcGeVector3d::kZAxis};
inline constexpr AcGePlane AcGePlane::kYZPlane{AcGeVector3d::kXAxis};
inline constexpr AcGePlane AcGePlane::kZXPlane{AcGeVector3d::kYAxis};
