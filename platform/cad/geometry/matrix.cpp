/*
 * Builds affine matrices and takes them apart again. Most builders work out where the three axes
 * go and write those images as columns through `setCoordSystem`; a map about a point other than
 * the origin gets its translation from `About`. Inversion and the tests read the same columns
 * back.
 */
#include "cad/geometry/matrix.h"

#include <algorithm>

#include "cad/geometry/angles.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/polar.h"

namespace {

/// How far a long product of rotations may drift from a rigid motion and still count as one.
constexpr double kDrift = 1e-9;

/// The matrix of the linear map `image`, applied about `fixed`.
template <class Image>
AcGeMatrix3d About(const AcGePoint3d& fixed, Image image) {
    // The translation is what keeps `fixed` in place. Scaling by 2 about (1, 0, 0) gives the
    // origin (1, 0, 0) − (2, 0, 0) = (−1, 0, 0), and the point (1, 0, 0) then maps to 2 − 1 = 1.
    return AcGeMatrix3d().setCoordSystem(fixed - image(fixed.asVector()), image(AcGeVector3d::kXAxis),
                                         image(AcGeVector3d::kYAxis), image(AcGeVector3d::kZAxis));
}

AcGeMatrix3d FromRows(const AcGeVector3d& x, const AcGeVector3d& y, const AcGeVector3d& z) {
    // `setCoordSystem` takes columns, so the rows are transposed on the way in.
    return AcGeMatrix3d().setCoordSystem({}, {x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z});
}

}  // namespace

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& offset) {
    return AcGeMatrix3d().setTranslation(offset);
}

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    return About(center, [&](AcGeVector3d v) { return v.rotateBy(angle, axis); });
}

AcGeMatrix3d AcGeMatrix3d::scaling(double factor, const AcGePoint3d& center) {
    return scaling(AcGeScale3d(factor), center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& factors, const AcGePoint3d& center) {
    return About(center,
                 [&](AcGeVector3d v) { return AcGeVector3d(v.x * factors.sx, v.y * factors.sy, v.z * factors.sz); });
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) {
    return About(plane.pointOnPlane(), [&](AcGeVector3d v) { return v.mirror(plane.normal()); });
}

AcGeMatrix3d AcGeMatrix3d::projection(const AcGePlane& plane, const AcGeVector3d& direction) {
    // `About` needs a linear map, one that leaves zero alone. Projecting onto the plane itself
    // would add its offset to the image of each axis.
    const AcGePlane throughOrigin(AcGePoint3d::kOrigin, plane.normal());
    return About(plane.pointOnPlane(),
                 [&](AcGeVector3d v) { return AsPoint(v).project(throughOrigin, direction).asVector(); });
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
    const ObjectAxes axes(normal);
    return AcGeMatrix3d().setCoordSystem(AcGePoint3d::kOrigin, axes.x, axes.y, axes.z);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
    const ObjectAxes axes(normal);
    // The axes are perpendicular unit vectors, so the transpose of `planeToWorld` is its inverse.
    return FromRows(axes.x, axes.y, axes.z);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) {
    return planeToWorld(plane.normal()).setTranslation(plane.pointOnPlane().asVector());
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) {
    // The right-hand factor acts first: the plane's origin moves to zero before the axes turn.
    // With origin (0, 0, 5) and normal Z, (1, 2, 5) becomes (1, 2, 0).
    return worldToPlane(plane.normal()) * translation(-plane.pointOnPlane().asVector());
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
    // Also resets the last row, which the loop below doesn't write and products carry along.
    setToIdentity();
    for (int row = 0; row < 3; ++row) {
        entry[row][0] = xAxis[row];
        entry[row][1] = yAxis[row];
        entry[row][2] = zAxis[row];
    }
    return setTranslation(origin.asVector());
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& offset) {
    for (int row = 0; row < 3; ++row) entry[row][3] = offset[row];
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& first) const {
    AcGeMatrix3d product;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int i = 0; i < 4; ++i) sum += entry[row][i] * first.entry[i][col];
            product.entry[row][col] = sum;
        }
    }
    return product;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
    if (isSingular()) return kIdentity;
    const double volume = det();
    // Each row is perpendicular to two columns and gives 1 with the third. For a scaling by 2, 4
    // and 5 the determinant is 40 and row 0 is (20, 0, 0) / 40 = (0.5, 0, 0).
    const auto row = [&](int i) { return column((i + 1) % 3).crossProduct(column((i + 2) % 3)) / volume; };
    return FromRows(row(0), row(1), row(2)) * translation(-translation());
}

double AcGeMatrix3d::det() const {
    return column(0).dotProduct(column(1).crossProduct(column(2)));
}

double AcGeMatrix3d::scale() const {
    const double greatest = std::max({column(0).length(), column(1).length(), column(2).length()});
    return std::abs(greatest - 1) <= kDrift ? 1 : greatest;
}

bool AcGeMatrix3d::isSingular() const {
    // Measured against the column lengths, so a small even scaling isn't taken for a flattening:
    // at 0.001 both the determinant and the product of lengths are 1e-9. A zero column makes both
    // sides 0 and counts as singular.
    return std::abs(det()) <= kNegligibleAngle * column(0).length() * column(1).length() * column(2).length();
}

bool AcGeMatrix3d::isUniScaledOrtho() const {
    const double square = column(0).lengthSqrd();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(column(i).lengthSqrd() - square) > kDrift * square) return false;
        if (std::abs(column(i).dotProduct(column((i + 1) % 3))) > kDrift * square) return false;
    }
    // A zero matrix passes every comparison above and is turned away here.
    return square > 0;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& other, const AcGeTol& tol) const {
    for (int i = 0; i < 3; ++i) {
        if (!column(i).isEqualTo(other.column(i), tol)) return false;
    }
    // The translation is compared as a point, the axes as vectors; the last row isn't compared.
    return AsPoint(translation()).isEqualTo(AsPoint(other.translation()), tol);
}
