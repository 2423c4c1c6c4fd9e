// A filled plane figure of four corners. As in DXF the corners zigzag: the outline runs 0, 1, 3, 2.
#pragma once

#include <array>

#include "cad/database/entity.h"

class AcDbSolid : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbSolid);

    AcDbSolid() = default;
    /// The corners are in world coordinates, and the normal is that of their plane.
    AcDbSolid(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d);
    AcDbSolid(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) : AcDbSolid(a, b, c, c) {}

    /// eInvalidIndex outside 0 to 3.
    Acad::ErrorStatus getPointAt(int index, AcGePoint3d& point) const;
    const std::array<AcGePoint3d, 4>& points() const { return points_; }
    AcGeVector3d normal() const;

    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& matrix) override;
    Acad::ErrorStatus subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick,
                                        const AcGePoint3d& last, const AcGeMatrix3d& view, AcGePoint3dArray& points,
                                        AcDbIntArray& geometryIds) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    std::array<AcGePoint3d, 4> points_;
};
