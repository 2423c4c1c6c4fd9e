/*
 * Keeps four corners in world coordinates and in zigzag order, and reorders them only where an
 * outline is needed, for drawing and snapping. The normal is not stored but worked out from the
 * corners on each call. DXF holds the corners in the coordinates of an extrusion's plane, so
 * reading turns them to the world at the end and writing turns them back by the computed normal.
 */
#include "cad/database/entities/solid.h"

#include "cad/database/entities/common.h"

RX_DEFINE_HOST_CLASS(AcDbSolid, AcDbEntity, L"SOLID");

namespace {

// Swaps the last two corners. The zigzag (0,0), (1,0), (0,1), (1,1) becomes (0,0), (1,0), (1,1),
// (0,1), a square; taken in the stored order its edges would cross.
std::array<AcGePoint3d, 4> Outline(const std::array<AcGePoint3d, 4>& zigzag) {
    return {zigzag[0], zigzag[1], zigzag[3], zigzag[2]};
}

}  // namespace

AcDbSolid::AcDbSolid(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const AcGePoint3d& d)
    : points_{a, b, c, d} {}

Acad::ErrorStatus AcDbSolid::getPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index > 3) return Acad::eInvalidIndex;
    point = points_[index];
    return Acad::eOk;
}

AcGeVector3d AcDbSolid::normal() const {
    // Three of the corners may be in line or repeated; the widest triangle at the first is the one to trust.
    AcGeVector3d widest;
    // With the third corner repeated as the fourth, the pair 2, 3 gives no area and the pairs 1, 2
    // and 1, 3 give the same one; the strict comparison then keeps the first.
    for (const auto& [i, j] : {std::pair{1, 2}, {1, 3}, {2, 3}}) {
        const AcGeVector3d area = (points_[i] - points_[0]).crossProduct(points_[j] - points_[0]);
        if (area.lengthSqrd() > widest.lengthSqrd()) widest = area;
    }
    // An area of (0, 0, -2) is turned to (0, 0, 2), so the direction in which the corners run does
    // not decide the side. With a z of zero the sign stays as the corners gave it.
    return UsableNormal(widest.z < 0 ? -widest : widest);
}

bool AcDbSolid::subWorldDraw(AcGiWorldDraw* draw) const {
    // Needs its name: a temporary would end before the polygon is drawn.
    const ScopedFill fill(draw->subEntityTraits());
    draw->geometry().polygon(4, Outline(points_).data());
    return true;
}

Acad::ErrorStatus AcDbSolid::subGetGeomExtents(AcDbExtents& extents) const {
    return ExtentsOfCorners(points_, extents);
}

Acad::ErrorStatus AcDbSolid::subTransformBy(const AcGeMatrix3d& matrix) {
    assertWriteEnabled();
    for (AcGePoint3d& point : points_) point.transformBy(matrix);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                               const AcGeMatrix3d&, AcGePoint3dArray& points, AcDbIntArray&) const {
    AppendOutlineSnaps(Outline(points_), mode, points);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSolid::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    // The order here must stay that of dwgOutFields, since nothing in the data tells one corner
    // from another.
    for (AcGePoint3d& point : points_) filer->readPoint3d(&point);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    for (const AcGePoint3d& point : points_) filer->writePoint3d(point);
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    // The marker is that of a trace, not this class's name, and the writer uses the same one.
    if (!filer->atSubclassData(L"AcDbTrace")) return Acad::eBadDxfSequence;
    AcGeVector3d extrusion = AcGeVector3d::kZAxis;
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == 210) {
            extrusion = item.vector();
        } else if (!ReadCornerGroup(item, points_)) {
            filer->passOverItem();
        }
    }
    // Until here the corners are as the file gave them, in plane coordinates. The turn waits for
    // the end of the loop because group 210 may follow the corners.
    subTransformBy(AcGeMatrix3d::planeToWorld(extrusion));
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbSolid::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbTrace");
    // The extrusion written is the computed one, whatever was read, and the corners are restated
    // for its plane so that the two agree.
    const AcGeMatrix3d toPlane = AcGeMatrix3d::worldToPlane(normal());
    // Codes 10 to 13 take the corners in the stored zigzag, without Outline.
    for (int i = 0; i < 4; ++i) filer->writePoint3d(10 + i, toPlane * points_[i]);
    return filer->writeVector3d(210, normal());
}
