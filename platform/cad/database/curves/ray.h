// A straight line that has a start and no end, and so neither an end parameter nor extents.
#pragma once

#include "cad/database/curves/segmented_curve.h"

class AcDbRay : public SegmentedCurve {
public:
    RX_DECLARE_CLASS(AcDbRay);

    AcDbRay() = default;
    AcDbRay(const AcGePoint3d& base, const AcGeVector3d& direction) : base_(base), direction_(direction.normal()) {}

    AcGePoint3d basePoint() const { return base_; }
    AcGeVector3d unitDir() const { return direction_; }
    Acad::ErrorStatus setBasePoint(const AcGePoint3d& point);
    Acad::ErrorStatus setUnitDir(const AcGeVector3d& direction);

    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// The base point, which moves the ray.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool SetSegment(int index, const GeSegment& segment) override;

    AcGePoint3d base_;
    AcGeVector3d direction_ = AcGeVector3d::kXAxis;
};
