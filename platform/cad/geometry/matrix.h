// Affine transformations of space. They act on column vectors: `a * b` applies b first, and the translation is the
// last column. There is no perspective; the last row is carried along and otherwise ignored.
#pragma once

#include "cad/geometry/point.h"

/// A scale factor for each axis.
class AcGeScale3d {
public:
    double sx = 1;
    double sy = 1;
    double sz = 1;

    constexpr AcGeScale3d() = default;
    constexpr explicit AcGeScale3d(double factor) : sx(factor), sy(factor), sz(factor) {}
    constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    constexpr double operator[](int i) const { return i == 0 ? sx : i == 1 ? sy : sz; }
    constexpr double& operator[](int i) { return i == 0 ? sx : i == 1 ? sy : sz; }
};

class AcGeMatrix3d {
public:
    /// By row, then column.
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const AcGeMatrix3d kIdentity;

    static AcGeMatrix3d translation(const AcGeVector3d& offset);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                                 const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(const AcGeScale3d& factors, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d mirroring(const AcGePlane& plane);
    /// Flattens space onto `plane` along `direction`.
    static AcGeMatrix3d projection(const AcGePlane& plane, const AcGeVector3d& direction);
    /// Between the world and the object coordinates of `normal` (DXF's arbitrary-axis rule); zero stands for Z.
    static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
    static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
    /// The same, about the plane's own origin.
    static AcGeMatrix3d planeToWorld(const AcGePlane& plane);
    static AcGeMatrix3d worldToPlane(const AcGePlane& plane);

    AcGeMatrix3d& setToIdentity() { return *this = AcGeMatrix3d(); }
    AcGeMatrix3d& setToTranslation(const AcGeVector3d& offset) { return *this = translation(offset); }
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
                                const AcGePoint3d& center = AcGePoint3d::kOrigin) {
        return *this = rotation(angle, axis, center);
    }
    AcGeMatrix3d& setToScaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin) {
        return *this = scaling(factor, center);
    }
    /// Makes this the matrix that takes the world's origin and axes to the given ones.
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis,
                                 const AcGeVector3d& zAxis);
    /// Replaces the translation and keeps the rest.
    AcGeMatrix3d& setTranslation(const AcGeVector3d& offset);
    constexpr AcGeVector3d translation() const { return column(3); }
    /// The image of the X, Y or Z axis.
    constexpr AcGeVector3d column(int i) const { return {entry[0][i], entry[1][i], entry[2][i]}; }

    constexpr double operator()(int row, int col) const { return entry[row][col]; }
    constexpr double& operator()(int row, int col) { return entry[row][col]; }

    AcGeMatrix3d operator*(const AcGeMatrix3d& first) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& first) { return *this = *this * first; }
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& second) { return *this = second * *this; }
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& first) { return *this = *this * first; }
    constexpr AcGeVector3d operator*(const AcGeVector3d& v) const {
        return column(0) * v.x + column(1) * v.y + column(2) * v.z;
    }
    constexpr AcGePoint3d operator*(const AcGePoint3d& p) const { return AsPoint(*this * p.asVector() + column(3)); }

    /// The identity when the matrix is singular.
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d& invert() { return *this = inverse(); }
    /// Negative for a mirror.
    double det() const;
    /// The greatest stretch of an axis: positive also for a mirror, and exactly 1 for a rigid motion.
    double scale() const;

    bool isSingular() const;
    /// Whether shapes are kept: a rigid motion, a mirror, an even scaling or a product of them.
    bool isUniScaledOrtho() const;
    bool isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& other) const { return isEqualTo(other); }
};

inline constexpr AcGeMatrix3d AcGeMatrix3d::kIdentity{};

/// Entry for entry, to the bit.
constexpr bool SameBits(const AcGeMatrix3d& a, const AcGeMatrix3d& b) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (!SameBits(a.entry[row][column], b.entry[row][column])) return false;
        }
    }
    return true;
}
