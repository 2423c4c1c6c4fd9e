// A full circle. It starts on the X axis of its normal's object coordinates.
#pragma once

#include "cad/database/curves/circular_curve.h"

class AcDbCircle : public CircularCurve {
public:
    RX_DECLARE_CLASS(AcDbCircle);

    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : CircularCurve(center, normal, radius) {}

    GeSegment SegmentAt(int index) const override;
    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    /// The centre, which is also the stretch point and moves the circle, and the four quadrants, which size it.
    Acad::ErrorStatus subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes,
                                       AcDbIntArray& geomIds) const override;
    Acad::ErrorStatus subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Acad::ErrorStatus subGetStretchPoints(AcGePoint3dArray& points) const override;
};
