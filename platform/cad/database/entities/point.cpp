/*
 * Keeps one point in world coordinates and hands it to drawing, extents, snapping, transforming
 * and filing. Each of the four filing methods runs the base entity's part first and returns its
 * failure, so the point is read or written only after the common properties. The DWG pair goes by
 * order alone, while the DXF pair goes by a subclass marker and group codes.
 */
#include "cad/database/entities/point.h"

#include "cad/database/entities/common.h"

RX_DEFINE_HOST_CLASS(AcDbPoint, AcDbEntity, L"POINT");

namespace {

constexpr int kPosition = 10;

}  // namespace

void AcDbPoint::setPosition(const AcGePoint3d& position) {
    assertWriteEnabled();
    position_ = position;
}

bool AcDbPoint::subWorldDraw(AcGiWorldDraw* draw) const {
    draw->geometry().polyline(1, &position_);
    return true;
}

Acad::ErrorStatus AcDbPoint::subGetGeomExtents(AcDbExtents& extents) const {
    // Both corners are the same point, so the box has no size in any direction.
    return extents.set(position_, position_);
}

Acad::ErrorStatus AcDbPoint::subTransformBy(const AcGeMatrix3d& matrix) {
    // Goes through setPosition for its write check, so a direct call of this method is covered
    // too.
    setPosition(matrix * position_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& points, AcDbIntArray&) const {
    // Modes other than these two add nothing and still succeed, so a caller has to look at the
    // array and not at the status.
    if (mode == AcDb::kOsModeNode || mode == AcDb::kOsModeNear) points.append(position_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    return filer->readPoint3d(&position_);
}

Acad::ErrorStatus AcDbPoint::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    return filer->writePoint3d(position_);
}

Acad::ErrorStatus AcDbPoint::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbPoint")) return Acad::eBadDxfSequence;
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == kPosition) {
            position_ = item.point;
        } else if (item.code != dxf::kPointXAxisAngle) {
            filer->passOverItem();
        }
    }
    // The loop ends without saying why, so the filer's own status is the result.
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbPoint::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbPoint");
    return filer->writePoint3d(kPosition, position_);
}
