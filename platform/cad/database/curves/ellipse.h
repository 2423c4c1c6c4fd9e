// An ellipse or a part of one: centre + major·cos t + minor·sin t, counter-clockwise about the normal.
#pragma once

#include "cad/database/curves/segmented_curve.h"
#include "cad/geometry/angles.h"

class AcDbEllipse : public SegmentedCurve {
public:
    RX_DECLARE_CLASS(AcDbEllipse);

    AcDbEllipse() = default;
    /// The length of `majorAxis` is the major radius. A ratio above 1 is borne: the parameter still starts there.
    AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                double radiusRatio, double startParam = 0, double endParam = kTwoPi);

    AcGePoint3d center() const { return center_; }
    AcGeVector3d majorAxis() const { return major_; }
    AcGeVector3d minorAxis() const { return normal_.crossProduct(major_) * ratio_; }
    double radiusRatio() const { return ratio_; }

    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// The centre, which moves the ellipse.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool SetSegment(int index, const GeSegment& segment) override;

    AcGePoint3d center_;
    AcGeVector3d major_ = AcGeVector3d::kXAxis;
    double ratio_ = 1;
    double start_ = 0;
    double end_ = kTwoPi;
};
