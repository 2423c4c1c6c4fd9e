/*
 * Holds the properties that entities share and the default behaviour that they override. A setter
 * with a condition on its value tests it before asking for write access, so a refused value
 * changes nothing. Layers and linetypes are kept as ids: names are looked up in a drawing on the
 * way in and turned back into names on the way out. The operations that modify ask for write
 * access and hand over to a `sub` method. The filing methods carry the common part, which derived
 * classes run before their own.
 */
#include "cad/database/entity.h"

#include <algorithm>

#include "cad/database/filer.h"
#include "cad/database/id_table.h"
#include "cad/database/names.h"
#include "cad/database/object_store.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/matrix.h"

RX_DEFINE_HOST_CLASS(AcDbEntity, AcDbObject);

namespace {

enum DxfCode {
    kLinetypeName = 6,
    kLayerName = 8,
    kLinetypeScale = 48,
    kInvisibility = 60,
    kInPaperSpace = 67,
    kColorIndex = 62,
    kProxyGraphicsSize = AcDbDxfFiler::kProxyGraphicsSizeCode,
    kProxyGraphicsSize64 = AcDbDxfFiler::kProxyGraphicsSize64Code,
    kLineWeight = 370,
    kTrueColor = 420,
};

// This name stands for a null linetype id, in both the getter and the setter.
constexpr std::wstring_view kByLayer = L"ByLayer";
// Both limits are themselves allowed.
constexpr int kLowestLineWeight = -3;
constexpr int kHighestLineWeight = 211;

// An entity that is in no drawing looks names up in the current one. There may be none of those
// either, so callers test for null.
const AcDbDatabase* DrawingFor(const AcDbEntity& entity) {
    return entity.database() ? entity.database() : acdbCurDwg();
}

/// The record's slot is found once for its class, its erasure and its drawing: every line that a stream draws with a
/// layer is checked here. A record of the class itself, as every layer and linetype is, needs no walk of the classes
/// that it derives from, and an entity without an id, as every one made to be drawn is, lies in no drawing, since no
/// slot is ever given the null id.
template <class Record>
Acad::ErrorStatus CheckRecord(const AcDbEntity& entity, AcDbObjectId id) {
    // Null has a status of its own and is tested first, which lets setLinetype tell "no linetype"
    // from a bad id.
    if (id.isNull()) return Acad::eNullObjectId;
    const ObjectSlot* slot = IdTable::Instance().Find(id);
    if (!slot || !slot->object) return Acad::eWrongObjectType;
    if (slot->object->isA() != Record::desc() && !Record::cast(slot->object)) return Acad::eWrongObjectType;
    if (slot->isErased) return Acad::eWasErased;
    if (entity.objectId().isNull()) return Acad::eOk;
    const AcDbDatabase* drawing = entity.database();
    return !drawing || drawing == &slot->store->Database() ? Acad::eOk : Acad::eWrongDatabase;
}

}  // namespace

// A null id or one no longer live reads as layer "0", so there is always a name to write to DXF.
CString AcDbEntity::layer() const {
    return layerId_.isLive() ? CString(acdbSymbolName(layerId_)) : CString(L"0");
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId layerId, bool) {
    if (const auto status = CheckRecord<AcDbLayerTableRecord>(*this, layerId); status != Acad::eOk) return status;
    assertWriteEnabled();
    layerId_ = layerId;
    return Acad::eOk;
}

// A null name is looked up as an empty one. The qualified call stays with this class's setLayer,
// whatever a derived class declares.
Acad::ErrorStatus AcDbEntity::setLayer(const wchar_t* name, bool doSubents) {
    const AcDbDatabase* drawing = DrawingFor(*this);
    if (!drawing) return Acad::eNoDatabase;
    const AcDbObjectId id = drawing->findLayer(name ? name : L"");
    return id.isNull() ? Acad::eKeyNotFound : AcDbEntity::setLayer(id, doSubents);
}

CString AcDbEntity::linetype() const {
    return linetypeId_.isLive() ? CString(acdbSymbolName(linetypeId_)) : CString(kByLayer);
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId linetypeId, bool) {
    const auto status = CheckRecord<AcDbLinetypeTableRecord>(*this, linetypeId);
    // Of the failed checks only that of the null id is let through, since null is how "by layer"
    // is stored.
    if (status != Acad::eOk && !linetypeId.isNull()) return status;
    assertWriteEnabled();
    // "By layer" has one form, so that callers need test for only that.
    linetypeId_ = IsSameName(acdbSymbolName(linetypeId), kByLayer) ? AcDbObjectId() : linetypeId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(const wchar_t* name, bool doSubents) {
    const AcDbDatabase* drawing = DrawingFor(*this);
    if (!drawing) return Acad::eNoDatabase;
    const AcDbObjectId id = drawing->findLinetype(name ? name : L"");
    return id.isNull() ? Acad::eKeyNotFound : setLinetype(id, doSubents);
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
    // Written as a negation so that NaN is refused as well; a test for `scale <= 0` would let it
    // in.
    if (!(scale > 0)) return Acad::eInvalidInput;
    assertWriteEnabled();
    linetypeScale_ = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
    assertWriteEnabled();
    color_ = color;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(int index, bool doSubents) {
    // Both ends are allowed: by block and by layer are colour indices too, at the edges of the
    // range.
    if (index < AcDb::kColorByBlock || index > AcDb::kColorByLayer) return Acad::eInvalidIndex;
    return setColor(AcCmColor(index), doSubents);
}

Acad::ErrorStatus AcDbEntity::setLineWeight(int hundredthsOfMillimetre, bool) {
    // The test must come before the narrowing to 16 bits, without which 65561 would be stored as
    // 25.
    if (hundredthsOfMillimetre < kLowestLineWeight || hundredthsOfMillimetre > kHighestLineWeight) {
        return Acad::eInvalidInput;
    }
    assertWriteEnabled();
    lineWeight_ = static_cast<std::int16_t>(hundredthsOfMillimetre);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setMaterial(AcDbObjectId materialId, bool) {
    assertWriteEnabled();
    materialId_ = materialId;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility visibility, bool) {
    assertWriteEnabled();
    // Whatever is not kVisible hides the entity.
    isVisible_ = visibility == AcDb::kVisible;
    return Acad::eOk;
}

// The layer and the linetype go through the setters' checks, and their statuses are dropped. A
// source from another drawing thus leaves this entity's own layer and linetype in place while the
// other properties are still copied.
Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* source, bool) {
    if (!source) return Acad::eNullObjectPointer;
    assertWriteEnabled();
    AcDbEntity::setLayer(source->layerId_);
    setLinetype(source->linetypeId_);
    materialId_ = source->materialId_;
    color_ = source->color_;
    lineWeight_ = source->lineWeight_;
    isVisible_ = source->isVisible_;
    linetypeScale_ = source->linetypeScale_;
    return Acad::eOk;
}

void AcDbEntity::recordGraphicsModified(bool modified) {
    // The cover pass writes many objects: the slot is found once for the drawing, the store and the mark.
    ObjectSlot* slot = IdTable::Instance().Find(objectId());
    // An entity that is in no drawing has no slot, and so nothing to mark.
    if (!slot) return;
    if (modified) {
        slot->store->MarkStale(*slot);
    } else {
        slot->store->KeepLooks(*slot);
    }
}

void AcDbEntity::recordExtentsUnchanged() {
    if (ObjectSlot* slot = IdTable::Instance().Find(objectId())) slot->store->KeepExtents(*slot);
}

// Asks for write access before the override runs, so overrides reached through here need not do so
// themselves. The grip and stretch calls below follow the same pattern.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d& matrix) {
    assertWriteEnabled();
    return subTransformBy(matrix);
}

Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::moveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset,
                                               int flags) {
    assertWriteEnabled();
    return subMoveGripPointsAt(gripAppData, offset, flags);
}

Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return subMoveStretchPointsAt(indices, offset);
}

bool AcDbEntity::subWorldDraw(AcGiWorldDraw*) const {
    return true;
}

void AcDbEntity::subViewportDraw(AcGiViewportDraw*) const {}
void AcDbEntity::subList() const {}

Acad::ErrorStatus AcDbEntity::subHighlight() const {
    return Acad::eOk;
}

bool AcDbEntity::cloneMeForDragging() {
    return true;
}

Acad::ErrorStatus AcDbEntity::getPlane(AcGePlane&, AcDb::Planarity&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subGetGeomExtents(AcDbExtents&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subExplode(AcDbVoidPtrArray&) const {
    return Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbEntity::subTransformBy(const AcGeMatrix3d&) {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subGetTransformedCopy(const AcGeMatrix3d& matrix, AcDbEntity*& copy) const {
    // The copy has an owner until it is transformed, so a failure deletes it and hands back null.
    // Only on success does it pass to the caller, who must then delete it or hand it on.
    std::unique_ptr<AcDbEntity> transformed(cast(clone()));
    const Acad::ErrorStatus status = transformed ? transformed->transformBy(matrix) : Acad::eNotApplicable;
    copy = status == Acad::eOk ? transformed.release() : nullptr;
    return status;
}

Acad::ErrorStatus AcDbEntity::subGetOsnapPoints(AcDb::OsnapMode, int, const AcGePoint3d&, const AcGePoint3d&,
                                                const AcGeMatrix3d&, AcGePoint3dArray&, AcDbIntArray&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subGetGripPoints(AcDbGripDataPtrArray&, double, int, const AcGeVector3d&, int) const {
    return Acad::eNotImplementedYet;
}

// Moves the whole entity whichever grips are named: index 2 with an offset of (5, 0, 0) shifts all
// of it by 5. An entity whose grips reshape it has to override this.
Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return indices.isEmpty() ? Acad::eOk : transformBy(AcGeMatrix3d::translation(offset));
}

Acad::ErrorStatus AcDbEntity::subMoveGripPointsAt(const AcDbVoidPtrArray&, const AcGeVector3d&, int) {
    return Acad::eNotImplementedYet;
}

// The stretch points are the grip points, and the other two arrays are dropped. Indices given to
// subMoveStretchPointsAt therefore count in the grip list, which is why that method can pass them
// on unchanged; an override of one calls for a matching override of the other.
Acad::ErrorStatus AcDbEntity::subGetStretchPoints(AcGePoint3dArray& points) const {
    AcDbIntArray osnapModes;
    AcDbIntArray geomIds;
    return subGetGripPoints(points, osnapModes, geomIds);
}

Acad::ErrorStatus AcDbEntity::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&, int, int) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus AcDbEntity::subIntersectWith(const AcDbEntity*, AcDb::Intersect, const AcGePlane&, AcGePoint3dArray&,
                                               int, int) const {
    return Acad::eNotImplementedYet;
}

// The fields carry no tags, so their order and widths must match dwgOutFields exactly. A field
// added to one side only would shift everything after it, the derived class's data included.
Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* filer) {
    AcDbObject::dwgInFields(filer);
    filer->readHardPointerId(&layerId_);
    filer->readHardPointerId(&linetypeId_);
    filer->readHardPointerId(&materialId_);
    std::uint32_t color = 0;
    filer->readUInt32(&color);
    color_ = AcCmColor::FromPacked(color);
    filer->readInt16(&lineWeight_);
    filer->readBool(&isVisible_);
    return filer->readDouble(&linetypeScale_);
}

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbObject::dwgOutFields(filer);
    filer->writeHardPointerId(layerId_);
    filer->writeHardPointerId(linetypeId_);
    filer->writeHardPointerId(materialId_);
    filer->writeUInt32(color_.packed());
    filer->writeInt16(lineWeight_);
    filer->writeBool(isVisible_);
    return filer->writeDouble(linetypeScale_);
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* filer) {
    if (AcDbObject::dxfInFields(filer) != Acad::eOk) return filer->filerStatus();
    if (!filer->atSubclassData(L"AcDbEntity")) return Acad::eBadDxfSequence;
    // Without a drawing there is nowhere to find or make records, so the layer and linetype groups
    // are read and leave the ids as they are.
    AcDbDatabase* drawing = filer->database();
    for (AcDbDxfItem item; filer->readField(item);) {
        // Enough for the groups below that use it, while the proxy graphics' size is taken from
        // the item at full width.
        const auto number = static_cast<std::int32_t>(item.integer);
        switch (item.code) {
            case kLayerName:
                if (drawing) layerId_ = filer->layerNamed(item.text);
                break;
            case kLinetypeName:
                // "By layer" makes no record and leaves the id as it was, null in a new entity.
                if (drawing && !IsSameName(item.text, kByLayer)) linetypeId_ = drawing->ensureLinetype(item.text);
                break;
            case kColorIndex:
                // A file may give both an index and a true colour. The true colour wins in either
                // order: an index after it is ignored here, and one before it is overwritten
                // below.
                if (!color_.isTrueColor()) color_.setColorIndex(number);
                break;
            case kTrueColor:
                // Each cast keeps the low eight bits: 0x336699 gives 0x33, 0x66 and 0x99.
                color_.setRGB(static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 8),
                              static_cast<std::uint8_t>(number));
                break;
            // The setters refuse a value out of range and their status is dropped, so a bad weight
            // or scale leaves the earlier value and reading goes on.
            case kLineWeight: setLineWeight(number); break;
            case kLinetypeScale: setLinetypeScale(item.real); break;
            case kInvisibility: isVisible_ = number == 0; break;
            // The proxy graphics' chunks follow their size, in either width; a save draws them afresh.
            case kProxyGraphicsSize:
            case kProxyGraphicsSize64: filer->passOverBinaryChunks(item.integer); break;
            // The file places the entity by it.
            case kInPaperSpace: break;
            // Chunks without their size are passed over and named; any other group is left to be named as lost.
            default:
                if (item.code >= AcDbDxfFiler::kFirstBinaryChunkCode &&
                    item.code <= AcDbDxfFiler::kLastBinaryChunkCode) {
                    // The first chunk has already been read as this item, so it is put back to be
                    // passed over together with those after it.
                    filer->pushBackItem();
                    filer->passOverBinaryChunks(std::nullopt);
                } else {
                    filer->passOverItem();
                }
                break;
        }
    }
    return filer->filerStatus();
}

// Apart from the layer, a property is written only where it differs from its default, and the
// reader leaves a property alone when its group is absent. A default changed on one side would
// alter entities on their way through a file.
Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* filer) const {
    AcDbObject::dxfOutFields(filer);
    filer->writeSubclass(L"AcDbEntity");
    filer->writeString(kLayerName, layer());
    // A linetype whose id is no longer live is left out, so it comes back as by layer.
    if (linetypeId_.isLive()) filer->writeString(kLinetypeName, linetype());
    if (!color_.isByLayer()) filer->writeInt(kColorIndex, color_.colorIndex());
    if (color_.isTrueColor()) filer->writeInt(kTrueColor, color_.rgb());
    if (lineWeight_ != AcDb::kLineWeightByLayer) filer->writeInt(kLineWeight, lineWeight_);
    if (linetypeScale_ != 1.0) filer->writeDouble(kLinetypeScale, linetypeScale_);
    // Only the hidden state is written; without the group the entity reads as visible.
    if (!isVisible_) filer->writeInt(kInvisibility, 1);
    filer->writeProxyGraphics(*this);
    return filer->filerStatus();
}
