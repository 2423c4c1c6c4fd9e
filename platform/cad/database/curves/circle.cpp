#include "cad/database/curves/circle.h"

#include "cad/geometry/angles.h"
#include "cad/graphics/world_draw.h"

RX_DEFINE_HOST_CLASS(AcDbCircle, AcDbCurve, L"CIRCLE");

namespace {

constexpr int kCenterGrip = 0;
constexpr int kQuadrants = 4;

AcGePoint3d QuadrantGrip(const GeSegment& circle, int grip) {
    return circle.PointAt((grip - 1) * kHalfPi);
}

}  // namespace

GeSegment AcDbCircle::SegmentAt(int) const {
    return Between(0, kTwoPi);
}

bool AcDbCircle::subWorldDraw(AcGiWorldDraw* draw) const {
    draw->geometry().circle(center(), radius(), normal_);
    return true;
}

Acad::ErrorStatus AcDbCircle::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    points.append(center());
    for (int grip = 1; grip <= kQuadrants; ++grip) points.append(QuadrantGrip(SegmentAt(0), grip));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    if (indices.contains(kCenterGrip)) return setCenter(center() + offset);
    if (indices[0] < 1 || indices[0] > kQuadrants) return Acad::eInvalidIndex;
    return setRadius((QuadrantGrip(SegmentAt(0), indices[0]) + offset - center()).orthoProject(normal_).length());
}

Acad::ErrorStatus AcDbCircle::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(center());
    return Acad::eOk;
}
