// A straight line between two points. Its normal only says which side an offset goes to.
#pragma once

#include "cad/database/curves/segmented_curve.h"

class AcDbLine : public SegmentedCurve {
public:
    RX_DECLARE_CLASS(AcDbLine);

    AcDbLine() = default;
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : start_(start), end_(end) {}

    AcGePoint3d startPoint() const { return start_; }
    AcGePoint3d endPoint() const { return end_; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);

    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// The two ends, which are also the stretch points, and the middle, which moves the line.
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

    AcGePoint3d start_;
    AcGePoint3d end_;
};
