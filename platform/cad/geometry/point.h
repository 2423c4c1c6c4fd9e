// Points and vectors, in space and in the plane.
//
// A zero vector is ordinary input: it normalises to zero, rotates nothing as an axis, is neither parallel nor
// perpendicular to anything and never gives NaN. Axes and normals need not be unit vectors.
//
// Mind the mutating members (`normalize`, `negate`, `rotateBy`, `transformBy`, `mirror`): they change the object and
// return it. `==` compares within the global tolerance.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "cad/geometry/tolerance.h"
#include "system/arrays.h"

class AcGeMatrix3d;
class AcGePlane;

/// Past about 1e154 a vector's squares no longer fit in a double; its length is then measured scaled, as `hypot`
/// does. Below that the plain square root stands, so ordinary lengths keep every bit.
inline constexpr double kLargestSquare = std::numeric_limits<double>::max();
/// The length of a vector whose squares overflow (or are no number): infinite only when a component is.
double LengthPastSquares(double x, double y, double z);

class AcGeVector2d {
public:
    double x = 0;
    double y = 0;

    static const AcGeVector2d kXAxis;
    static const AcGeVector2d kYAxis;

    constexpr AcGeVector2d() = default;
    constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}
    constexpr AcGeVector2d& set(double xx, double yy) { return *this = {xx, yy}; }

    constexpr AcGeVector2d operator-() const { return {-x, -y}; }
    constexpr AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr AcGeVector2d operator/(double divisor) const { return {x / divisor, y / divisor}; }
    friend constexpr AcGeVector2d operator*(double factor, const AcGeVector2d& v) { return v * factor; }

    constexpr double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
    /// Positive when `v` points to the left of this vector.
    constexpr double crossProduct(const AcGeVector2d& v) const { return x * v.y - y * v.x; }
    /// This vector turned a quarter turn to the left.
    constexpr AcGeVector2d perpVector() const { return {-y, x}; }
    double length() const {
        const double squared = dotProduct(*this);
        return squared <= kLargestSquare ? std::sqrt(squared) : LengthPastSquares(x, y, 0);
    }
    AcGeVector2d normal() const;
    AcGeVector2d& normalize() { return *this = normal(); }
    AcGeVector2d& rotateBy(double angle);
    /// From the X axis, in [0, 2π).
    double angle() const;
};

inline constexpr AcGeVector2d AcGeVector2d::kXAxis{1, 0};
inline constexpr AcGeVector2d AcGeVector2d::kYAxis{0, 1};

class AcGePoint2d {
public:
    double x = 0;
    double y = 0;

    static const AcGePoint2d kOrigin;

    constexpr AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}
    constexpr AcGePoint2d& set(double xx, double yy) { return *this = {xx, yy}; }

    constexpr AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    constexpr AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    constexpr AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    constexpr AcGePoint2d& operator+=(const AcGeVector2d& v) { return *this = *this + v; }
    constexpr AcGePoint2d& operator-=(const AcGeVector2d& v) { return *this = *this - v; }
    constexpr AcGeVector2d asVector() const { return {x, y}; }

    double distanceTo(const AcGePoint2d& p) const { return (*this - p).length(); }
    bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
        return distanceTo(p) <= tol.equalPoint();
    }
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
};

inline constexpr AcGePoint2d AcGePoint2d::kOrigin{};

class AcGeVector3d {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    /// The zero vector.
    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    constexpr AcGeVector3d() = default;
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    constexpr AcGeVector3d& set(double xx, double yy, double zz) { return *this = {xx, yy, zz}; }
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    constexpr AcGeVector3d operator-() const { return {-x, -y, -z}; }
    constexpr AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr AcGeVector3d operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr AcGeVector3d operator*(double factor, const AcGeVector3d& v) { return v * factor; }
    constexpr AcGeVector3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    constexpr AcGeVector3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    constexpr AcGeVector3d& operator*=(double factor) { return *this = *this * factor; }
    constexpr AcGeVector3d& operator/=(double divisor) { return *this = *this / divisor; }
    constexpr AcGeVector3d& negate() { return *this = -*this; }

    constexpr double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr AcGeVector3d crossProduct(const AcGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    constexpr double lengthSqrd() const { return dotProduct(*this); }
    double length() const {
        const double squared = lengthSqrd();
        return squared <= kLargestSquare ? std::sqrt(squared) : LengthPastSquares(x, y, z);
    }

    /// The unit vector of this direction; zero when there is none.
    AcGeVector3d normal() const {
        const double size = length();
        // Longer than any double, yet of finite parts: a quarter of it, exactly, is not.
        if (std::isinf(size) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) return (*this / 4).normal();
        return size > kNegligibleLength ? *this / size : AcGeVector3d();
    }
    AcGeVector3d& normalize() { return *this = normal(); }
    /// The unit X axis that DXF's arbitrary-axis rule gives a plane with this normal.
    AcGeVector3d perpVector() const;
    /// What remains when the component along `planeNormal` is taken away.
    AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
    AcGeVector2d convert2d(const AcGePlane& plane) const;

    /// Counter-clockwise seen from the tip of `axis`.
    AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
    AcGeVector3d& mirror(const AcGeVector3d& planeNormal);
    AcGeVector3d& transformBy(const AcGeMatrix3d& matrix);

    /// In [0, π]; 0 when either vector is zero.
    double angleTo(const AcGeVector3d& v) const;
    /// In [0, 2π): the angle above, or the rest of the turn when it runs clockwise seen from `reference`.
    double angleTo(const AcGeVector3d& v, const AcGeVector3d& reference) const;

    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const { return length() <= tol.equalVector(); }
    bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const {
        return (*this - v).isZeroLength(tol);
    }
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }

    /// The direction tests compare unit vectors a and b: |a − b|, the lesser of |a − b| and |a + b|, and |a · b|.
    bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
};

inline constexpr AcGeVector3d AcGeVector3d::kIdentity{};
inline constexpr AcGeVector3d AcGeVector3d::kXAxis{1, 0, 0};
inline constexpr AcGeVector3d AcGeVector3d::kYAxis{0, 1, 0};
inline constexpr AcGeVector3d AcGeVector3d::kZAxis{0, 0, 1};

class AcGePoint3d {
public:
    double x = 0;
    double y = 0;
    double z = 0;

    static const AcGePoint3d kOrigin;

    constexpr AcGePoint3d() = default;
    constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    /// The point that has these coordinates in `plane`; the inverse of `convert2d`.
    AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& point);
    constexpr AcGePoint3d& set(double xx, double yy, double zz) { return *this = {xx, yy, zz}; }
    constexpr double operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }
    constexpr double& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }

    constexpr AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    constexpr AcGePoint3d& operator+=(const AcGeVector3d& v) { return *this = *this + v; }
    constexpr AcGePoint3d& operator-=(const AcGeVector3d& v) { return *this = *this - v; }
    constexpr AcGeVector3d asVector() const { return {x, y, z}; }

    double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
    bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
        return (*this - p).lengthSqrd() <= tol.equalPoint() * tol.equalPoint();
    }
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }

    /// The foot of the perpendicular on `plane`.
    AcGePoint3d orthoProject(const AcGePlane& plane) const;
    /// Where the line through this point along `direction` meets `plane`; the point itself when it never does.
    AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& direction) const;
    /// The coordinates of the foot on `plane`, from the plane's origin along its arbitrary axes.
    AcGePoint2d convert2d(const AcGePlane& plane) const;

    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = kOrigin);
    AcGePoint3d& mirror(const AcGePlane& plane);
    AcGePoint3d& transformBy(const AcGeMatrix3d& matrix);
};

inline constexpr AcGePoint3d AcGePoint3d::kOrigin{};

constexpr AcGePoint3d AsPoint(const AcGeVector3d& v) {
    return {v.x, v.y, v.z};
}

constexpr AcGePoint3d Midpoint(const AcGePoint3d& a, const AcGePoint3d& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

/// Whether two numbers are the same to the bit: the sign of a zero counts, and a NaN is the same as itself.
constexpr bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

constexpr bool SameBits(const AcGePoint3d& a, const AcGePoint3d& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

/// `a` at 0 and `b` at 1.
constexpr AcGePoint3d Interpolate(const AcGePoint3d& a, const AcGePoint3d& b, double fraction) {
    return fraction == 1 ? b : a + (b - a) * fraction;
}

using AcGePoint2dArray = AcArray<AcGePoint2d>;
using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcGeVector3dArray = AcArray<AcGeVector3d>;
using AcGeDoubleArray = AcArray<double>;
