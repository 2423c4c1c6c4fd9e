#include "cad/database/curves/circular_curve.h"

#include "cad/database/filer.h"
#include "cad/geometry/polar.h"

Acad::ErrorStatus CircularCurve::setCenter(const AcGePoint3d& center) {
    assertWriteEnabled();
    center_ = center;
    return Acad::eOk;
}

Acad::ErrorStatus CircularCurve::setRadius(double radius) {
    if (!(radius > 0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    radius_ = radius;
    return Acad::eOk;
}

GeSegment CircularCurve::Between(double from, double to) const {
    const ObjectAxes axes(normal_);
    return GeSegment::Arc(center_, axes.x * radius_, axes.y * radius_, from, to);
}

bool CircularCurve::SetSegment(int, const GeSegment& segment) {
    if (!segment.IsCircular()) return false;
    setCenter(segment.Origin());
    setNormal(segment.Normal());
    radius_ = segment.Radius();
    return true;
}

Acad::ErrorStatus CircularCurve::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readPoint3d(&center_);
    return filer->readDouble(&radius_);
}

Acad::ErrorStatus CircularCurve::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writePoint3d(center_);
    return filer->writeDouble(radius_);
}

Acad::ErrorStatus CircularCurve::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbCircle")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    AcGePoint3d objectCenter;
    for (AcDbDxfItem item; filer->readField(item);) {
        switch (item.code) {
            case 10: objectCenter = item.point; break;
            case 40: radius_ = std::abs(item.real); break;
            default: ReadExtrusion(filer, item);
        }
    }
    center_ = acdbEcs2Wcs(objectCenter, normal_);
    return filer->filerStatus();
}

Acad::ErrorStatus CircularCurve::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbCircle");
    filer->writePoint3d(10, acdbWcs2Ecs(center_, normal_));
    filer->writeDouble(40, radius_);
    WriteExtrusion(filer);
    return filer->filerStatus();
}
