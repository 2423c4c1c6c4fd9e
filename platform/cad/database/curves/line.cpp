#include "cad/database/curves/line.h"

#include "cad/database/filer.h"
#include "cad/graphics/world_draw.h"

RX_DEFINE_HOST_CLASS(AcDbLine, AcDbCurve, L"LINE");

namespace {

enum Grip { kStartGrip, kEndGrip, kMiddleGrip };

}  // namespace

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    start_ = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    end_ = point;
    return Acad::eOk;
}

GeSegment AcDbLine::SegmentAt(int) const {
    return GeSegment::Line(start_, end_);
}

bool AcDbLine::SetSegment(int, const GeSegment& segment) {
    setStartPoint(segment.Start());
    setEndPoint(segment.End());
    return true;
}

bool AcDbLine::subWorldDraw(AcGiWorldDraw* draw) const {
    const AcGePoint3d ends[] = {start_, end_};
    draw->geometry().polyline(2, ends);
    return true;
}

Acad::ErrorStatus AcDbLine::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    subGetStretchPoints(points);
    points.append(Midpoint(start_, end_));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    const bool whole = indices.contains(kMiddleGrip);
    if (whole || indices.contains(kStartGrip)) setStartPoint(start_ + offset);
    if (whole || indices.contains(kEndGrip)) setEndPoint(end_ + offset);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(start_);
    points.append(end_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readPoint3d(&start_);
    return filer->readPoint3d(&end_);
}

Acad::ErrorStatus AcDbLine::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writePoint3d(start_);
    return filer->writePoint3d(end_);
}

Acad::ErrorStatus AcDbLine::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbLine")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    for (AcDbDxfItem item; filer->readField(item);) {
        switch (item.code) {
            case 10: start_ = item.point; break;
            case 11: end_ = item.point; break;
            default: ReadExtrusion(filer, item);
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbLine::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbLine");
    filer->writePoint3d(10, start_);
    filer->writePoint3d(11, end_);
    WriteExtrusion(filer);
    return filer->filerStatus();
}
