/*
 * Stores a face as four corners and a mask of hidden edges, and leaves extents, snaps and the
 * reading of corner groups to the shared helpers. Every corner is used in index order, so a
 * triangle is a face whose fourth corner repeats the third. Both filing pairs carry the corners
 * first and the mask after them.
 */
#include "cad/database/entities/face.h"

#include "cad/database/entities/common.h"

RX_DEFINE_HOST_CLASS(AcDbFace, AcDbEntity, L"3DFACE");

Acad::ErrorStatus AcDbFace::getVertexAt(int index, AcGePoint3d& vertex) const {
    // A bad index leaves the caller's `vertex` as it was.
    if (index < 0 || index > 3) return Acad::eInvalidIndex;
    vertex = vertices_[index];
    return Acad::eOk;
}

bool AcDbFace::subWorldDraw(AcGiWorldDraw* draw) const {
    // The list starts with the number of corners, followed by their indices into `vertices_`.
    static constexpr std::int32_t kOneFace[] = {4, 0, 1, 2, 3};
    draw->geometry().shell(4, vertices_.data(), std::size(kOneFace), kOneFace);
    return true;
}

Acad::ErrorStatus AcDbFace::subGetGeomExtents(AcDbExtents& extents) const {
    return ExtentsOfCorners(vertices_, extents);
}

Acad::ErrorStatus AcDbFace::subTransformBy(const AcGeMatrix3d& matrix) {
    assertWriteEnabled();
    for (AcGePoint3d& vertex : vertices_) vertex.transformBy(matrix);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d&, const AcGePoint3d&,
                                              const AcGeMatrix3d&, AcGePoint3dArray& points, AcDbIntArray&) const {
    // A repeated corner makes an edge of no length, which yields no snap. Modes other than end and
    // middle add no points and still succeed.
    AppendOutlineSnaps(vertices_, mode, points);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbFace::dwgInFields(AcDbDwgFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dwgInFields(filer); status != Acad::eOk) return status;
    for (AcGePoint3d& vertex : vertices_) filer->readPoint3d(&vertex);
    return filer->readInt32(&hiddenEdges_);
}

Acad::ErrorStatus AcDbFace::dwgOutFields(AcDbDwgFiler* filer) const {
    if (const auto status = AcDbEntity::dwgOutFields(filer); status != Acad::eOk) return status;
    for (const AcGePoint3d& vertex : vertices_) filer->writePoint3d(vertex);
    return filer->writeInt32(hiddenEdges_);
}

Acad::ErrorStatus AcDbFace::dxfInFields(AcDbDxfFiler* filer) {
    assertWriteEnabled();
    if (const auto status = AcDbEntity::dxfInFields(filer); status != Acad::eOk) return status;
    if (!filer->atSubclassData(L"AcDbFace")) return Acad::eBadDxfSequence;
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == 70) {
            // Only the low four bits are kept, so 31 becomes 15.
            hiddenEdges_ = static_cast<int>(item.integer & 0xF);
        } else if (!ReadCornerGroup(item, vertices_)) {
            filer->passOverItem();
        }
    }
    return filer->filerStatus();
}

Acad::ErrorStatus AcDbFace::dxfOutFields(AcDbDxfFiler* filer) const {
    if (const auto status = AcDbEntity::dxfOutFields(filer); status != Acad::eOk) return status;
    filer->writeSubclass(L"AcDbFace");
    // All four are written, even for a triangle, so on reading, group 13 replaces the copy made
    // from group 12.
    for (int i = 0; i < 4; ++i) filer->writePoint3d(10 + i, vertices_[i]);
    // A mask of zero is left out; `dxfInFields` leaves the field alone when no group 70 comes.
    if (hiddenEdges_ != 0) filer->writeInt(70, hiddenEdges_);
    return filer->filerStatus();
}
