// A circular arc. It runs counter-clockwise about its normal, and its angles are measured from the X axis of the
// normal's object coordinates. Equal angles give no length; angles a whole turn apart give a whole turn.
#pragma once

#include "cad/database/curves/circular_curve.h"

class AcDbArc : public CircularCurve {
public:
    RX_DECLARE_CLASS(AcDbArc);

    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle)
        : CircularCurve(center, normal, radius), start_(startAngle), end_(endAngle) {}
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
        : AcDbArc(center, AcGeVector3d::kZAxis, radius, startAngle, endAngle) {}

    /// Both in [0, 2π). The end parameter is the start angle plus the total angle, and may exceed 2π.
    double startAngle() const;
    double endAngle() const;
    double totalAngle() const;
    double length() const { return totalAngle() * radius(); }
    Acad::ErrorStatus setStartAngle(double angle);
    Acad::ErrorStatus setEndAngle(double angle);

    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// The two ends, which are also the stretch points, the middle, and the centre, which moves the arc.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

private:
    bool SetSegment(int index, const GeSegment& segment) override;

    double start_ = 0;
    double end_ = 0;
};
