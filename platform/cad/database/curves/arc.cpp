#include "cad/database/curves/arc.h"

#include "cad/database/filer.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/polar.h"
#include "cad/graphics/world_draw.h"

RX_DEFINE_HOST_CLASS(AcDbArc, AcDbCurve, L"ARC");

namespace {

enum Grip { kStartGrip, kEndGrip, kMiddleGrip, kCenterGrip };

}  // namespace

double AcDbArc::startAngle() const {
    return NormalizeAngle(start_);
}
double AcDbArc::endAngle() const {
    return NormalizeAngle(end_);
}
double AcDbArc::totalAngle() const {
    return SweepBetween(start_, end_);
}

Acad::ErrorStatus AcDbArc::setStartAngle(double angle) {
    assertWriteEnabled();
    start_ = angle;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::setEndAngle(double angle) {
    assertWriteEnabled();
    end_ = angle;
    return Acad::eOk;
}

GeSegment AcDbArc::SegmentAt(int) const {
    return Between(startAngle(), startAngle() + totalAngle());
}

bool AcDbArc::SetSegment(int index, const GeSegment& segment) {
    if (!CircularCurve::SetSegment(index, segment)) return false;
    start_ = NormalizeAngle(ObjectAxes(normal_).AngleOf(segment.U()) + segment.From());
    end_ = start_ + segment.Span();
    return true;
}

bool AcDbArc::subWorldDraw(AcGiWorldDraw* draw) const {
    draw->geometry().circularArc(center(), radius(), normal_, ObjectAxes(normal_).Direction(start_), totalAngle());
    return true;
}

Acad::ErrorStatus AcDbArc::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    subGetStretchPoints(points);
    points.append(SegmentAt(0).Middle());
    points.append(center());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.contains(kCenterGrip) || (indices.contains(kStartGrip) && indices.contains(kEndGrip))) {
        return setCenter(center() + offset);
    }
    const GeSegment arc = SegmentAt(0);
    const auto moved = [&](Grip grip, const AcGePoint3d& point) {
        return indices.contains(grip) ? point + offset.orthoProject(normal_) : point;
    };
    const AcGePoint3d start = moved(kStartGrip, arc.Start());
    const AcGePoint3d middle = moved(kMiddleGrip, arc.Middle());
    const AcGePoint3d end = moved(kEndGrip, arc.End());
    auto reshaped = GeSegment::Through(start, middle, end);
    if (!reshaped) return Acad::eDegenerateGeometry;
    if (reshaped->Normal().dotProduct(normal_) < 0) reshaped = GeSegment::Through(end, middle, start);
    return reshaped && SetSegment(0, *reshaped) ? Acad::eOk : Acad::eDegenerateGeometry;
}

Acad::ErrorStatus AcDbArc::subGetStretchPoints(AcGePoint3dArray& points) const {
    const GeSegment arc = SegmentAt(0);
    points.append(arc.Start());
    points.append(arc.End());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = CircularCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readDouble(&start_);
    return filer->readDouble(&end_);
}

Acad::ErrorStatus AcDbArc::dwgOutFields(AcDbDwgFiler* filer) const {
    CircularCurve::dwgOutFields(filer);
    filer->writeDouble(start_);
    return filer->writeDouble(end_);
}

Acad::ErrorStatus AcDbArc::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = CircularCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbArc")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == 50) {
            start_ = Radians(item.real);
        } else if (item.code == 51) {
            end_ = Radians(item.real);
        } else {
            filer->passOverItem();
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbArc::dxfOutFields(AcDbDxfFiler* filer) const {
    CircularCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbArc");
    filer->writeDouble(50, Degrees(startAngle()));
    return filer->writeDouble(51, Degrees(isClosed() ? startAngle() + kTwoPi : endAngle()));
}
