// A face of four corners in space. A triangle repeats a corner.
#pragma once

#include <array>

#include "cad/database/entity.h"

class AcDbFace : public AcDbEntity {
public:
    RX_DECLARE_CLASS(AcDbFace);

    AcDbFace() = default;
    AcDbFace(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d)
        : vertices_{a, b, c, d} {}
    AcDbFace(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c) : AcDbFace(a, b, c, c) {}

    /// eInvalidIndex outside 0 to 3.
    Acad::ErrorStatus getVertexAt(int index, AcGePoint3d& vertex) const;
    const std::array<AcGePoint3d, 4>& vertices() const { return vertices_; }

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
    std::array<AcGePoint3d, 4> vertices_;
    /// One bit for each edge. Only other programs' files hide any; the bits are kept for them.
    int hiddenEdges_ = 0;
};
