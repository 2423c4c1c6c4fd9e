// What the circle and the arc share: a centre, in world coordinates, and a radius.
#pragma once

#include "cad/database/curves/segmented_curve.h"

class CircularCurve : public SegmentedCurve {
public:
    AcGePoint3d center() const { return center_; }
    double radius() const { return radius_; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    /// Refuses a radius that is not positive.
    Acad::ErrorStatus setRadius(double radius);

    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    CircularCurve() = default;
    CircularCurve(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : SegmentedCurve(normal), center_(center), radius_(radius) {}

    /// The angles are measured from the X axis of the normal's object coordinates.
    GeSegment Between(double from, double to) const;
    bool SetSegment(int index, const GeSegment& segment) override;

private:
    AcGePoint3d center_;
    double radius_ = 0;
};
