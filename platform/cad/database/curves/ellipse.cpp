#include "cad/database/curves/ellipse.h"

#include "cad/database/filer.h"
#include "cad/geometry/polar.h"
#include "cad/graphics/world_draw.h"

RX_DEFINE_HOST_CLASS(AcDbEllipse, AcDbCurve, L"ELLIPSE");

AcDbEllipse::AcDbEllipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                         double radiusRatio, double startParam, double endParam)
    : SegmentedCurve(normal),
      center_(center),
      major_(majorAxis.orthoProject(normal_)),
      ratio_(radiusRatio),
      start_(startParam),
      end_(endParam) {}

GeSegment AcDbEllipse::SegmentAt(int) const {
    const double from = NormalizeAngle(start_);
    return GeSegment::Arc(center_, major_, minorAxis(), from, from + SweepBetween(start_, end_));
}

bool AcDbEllipse::SetSegment(int, const GeSegment& segment) {
    const GeSegment principal = segment.OnPrincipalAxes();
    if (setNormal(principal.Normal()) != Acad::eOk) return false;
    center_ = principal.Origin();
    major_ = principal.U();
    ratio_ = principal.V().length() / major_.length();
    start_ = principal.From();
    end_ = principal.To();
    return true;
}

bool AcDbEllipse::subWorldDraw(AcGiWorldDraw* draw) const {
    const GeSegment arc = SegmentAt(0).OnPrincipalAxes();
    draw->geometry().ellipticalArc(center_, normal_, arc.U().length(), arc.V().length(), arc.From(), arc.To(),
                                   ObjectAxes(normal_).AngleOf(arc.U()));
    return true;
}

Acad::ErrorStatus AcDbEllipse::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    points.append(center_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEllipse::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readPoint3d(&center_);
    filer->readVector3d(&major_);
    for (double* value : {&ratio_, &start_, &end_}) filer->readDouble(value);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writePoint3d(center_);
    filer->writeVector3d(major_);
    for (const double value : {ratio_, start_, end_}) filer->writeDouble(value);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbEllipse")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    for (AcDbDxfItem item; filer->readField(item);) {
        switch (item.code) {
            case 10: center_ = item.point; break;
            case 11: major_ = item.vector(); break;
            case 40: ratio_ = std::abs(item.real); break;
            case 41: start_ = item.real; break;
            case 42: end_ = item.real; break;
            default: ReadExtrusion(filer, item);
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbEllipse::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbEllipse");
    // DXF allows no ratio above 1.
    const GeSegment arc = ratio_ > 1 ? SegmentAt(0).OnPrincipalAxes() : SegmentAt(0);
    filer->writePoint3d(10, center_);
    filer->writeVector3d(11, arc.U());
    WriteExtrusion(filer);
    filer->writeDouble(40, ratio_ > 1 ? 1 / ratio_ : ratio_);
    filer->writeDouble(41, arc.From());
    return filer->writeDouble(42, arc.To());
}
