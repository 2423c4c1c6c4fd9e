// A placed block: its entities scaled, turned about the normal and moved so that the block's origin lies at the
// position. A block that contains itself, however deeply, shows nothing at the place where it recurs.
#pragma once

#include "cad/database/entity.h"
#include "cad/geometry/matrix.h"

class AcDbBlockReference : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbBlockReference);

    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId block) : block_(block), position_(position) {}

    AcDbObjectId blockTableRecord() const { return block_; }
    /// In world coordinates.
    AcGePoint3d position() const { return position_; }
    void setPosition(const AcGePoint3d& position);
    /// A negative factor mirrors. A factor of zero is refused with eInvalidInput.
    AcGeScale3d scaleFactors() const { return scale_; }
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
    /// In the object coordinates of the normal, in [0, 2π).
    double rotation() const { return rotation_; }
    void setRotation(double rotation);
    AcGeVector3d normal() const { return normal_; }
    void setNormal(const AcGeVector3d& normal);

    /// From the block's coordinates to the world's.
    AcGeMatrix3d blockTransform() const;
    /// eCannotScaleNonUniformly for a matrix that shears, which no reference can express.
    Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& matrix);

    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick,
                                        const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                        AcDbIntArray& geometryIds) const override;
    /// Gives transformed copies of the block's entities, in order. Under unequal scales circles and arcs
    /// become ellipses, and a nested reference that would be sheared is exploded in turn.
    Acad::ErrorStatus subExplode(AcDbVoidPtrArray& pieces) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    AcDbObjectId block_;
    AcGePoint3d position_;
    AcGeScale3d scale_;
    double rotation_ = 0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};
