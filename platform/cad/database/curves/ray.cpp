/*
 * Presents a ray as a single unbounded segment made from `base_` and `direction_`, from which
 * `SegmentedCurve` derives its general answers. Changes to the segment come back through
 * `SetSegment`, which uses the public setters.
 */
#include "cad/database/curves/ray.h"

#include "cad/database/filer.h"
#include "cad/graphics/world_draw.h"

RX_DEFINE_HOST_CLASS(AcDbRay, AcDbCurve, L"RAY");

Acad::ErrorStatus AcDbRay::setBasePoint(const AcGePoint3d& point) {
    assertWriteEnabled();
    base_ = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::setUnitDir(const AcGeVector3d& direction) {
    assertWriteEnabled();
    // Kept at unit length, since `SegmentAt`, drawing and filing use the vector as it stands.
    direction_ = direction.normal();
    return Acad::eOk;
}

GeSegment AcDbRay::SegmentAt(int) const {
    return GeSegment::Ray(base_, direction_);
}

bool AcDbRay::SetSegment(int, const GeSegment& segment) {
    setBasePoint(segment.Start());
    // A transform may have scaled the segment's direction; the setter brings it back to unit
    // length.
    setUnitDir(segment.U());
    return true;
}

bool AcDbRay::subWorldDraw(AcGiWorldDraw* draw) const {
    // The second point merely shows the direction, one unit along from the base.
    draw->geometry().ray(base_, base_ + direction_);
    return true;
}

Acad::ErrorStatus AcDbRay::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    points.append(base_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::dwgInFields(AcDbDwgFiler* filer) {
    if (const auto status = SegmentedCurve::dwgInFields(filer); status != Acad::eOk) return status;
    filer->readPoint3d(&base_);
    return filer->readVector3d(&direction_);
}

Acad::ErrorStatus AcDbRay::dwgOutFields(AcDbDwgFiler* filer) const {
    SegmentedCurve::dwgOutFields(filer);
    filer->writePoint3d(base_);
    return filer->writeVector3d(direction_);
}

Acad::ErrorStatus AcDbRay::dxfInFields(AcDbDxfFiler* filer) {
    if (const auto status = SegmentedCurve::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbRay")) return filer->setFilerStatus(Acad::eBadDxfSequence);
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == 10) {
            base_ = item.point;
        } else if (item.code == 11) {
            // The file's vector may have another length: (0, 3, 4) is stored as (0, 0.6, 0.8).
            direction_ = item.vector().normal();
        } else {
            // The ray leaves out what it has no field for, thickness and normal among them.
            filer->passOverItem();
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbRay::dxfOutFields(AcDbDxfFiler* filer) const {
    SegmentedCurve::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbRay");
    filer->writePoint3d(10, base_);
    return filer->writeVector3d(11, direction_);
}
