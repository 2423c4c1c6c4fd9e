/*
 * Extends the general equipment entity with a record of its joints, a drag flag for drawing and
 * DXF groups that describe the equipment. The flag is set just for the length of a draw call, so
 * that code called from it can ask IsDragging. The DXF groups are copies of map values: they are
 * written after the base class's data and skipped again on reading.
 */
#include "hvac/hvac_equipment.h"

#include "cad/graphics/world_draw.h"
#include "connection/working_record.h"
#include "core/edition.h"
#include "core/keys.h"
#include "core/registration.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbHvacEquipment, TDbEquipmentBase, EntityClassInfo(L"VYX_DBHEQUIPMENT", ProxyNotice::kCapitalised));

namespace {

// What the HVAC edition's selection filters look for in DXF data.
constexpr keys::Key kName = L"S4";
constexpr keys::Key kModel = L"S5";
constexpr keys::Key kVrvSeries = L"S10";
// Zero or no value counts as an indoor unit when the DXF text is written.
constexpr keys::Key kVrvIsOutdoor = L"I4";

}  // namespace

int TDbHvacEquipment::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    if (!TDbEquipmentBase::SetInterfaceRelation(at, partner)) return 0;
    if (objectId().isNull()) return 1;
    const WorkingRecord record(AcDb::kForWrite);
    // Zero comes back here only if a record exists, refuses the update and the object has
    // interfaces. The base class has already accepted the joint by then, and it is not undone.
    return !record || record->Update(objectId(), at, partner) || !GetInterfacePtr();
}

bool TDbHvacEquipment::subWorldDraw(AcGiWorldDraw* draw) const {
    dragging_ = draw->isDragging();
    const bool complete = TDbEquipmentBase::subWorldDraw(draw);
    dragging_ = false;
    return complete;
}

void TDbHvacEquipment::subViewportDraw(AcGiViewportDraw* draw) const {
    dragging_ = draw->isDragging();
    TDbEquipmentBase::subViewportDraw(draw);
    dragging_ = false;
}

Status TDbHvacEquipment::DrawIn3d(QXGiExplodeDrawBase& stream) const {
    return IsPlanOnly() ? Acad::eNotImplementedYet : TDbEquipmentBase::DrawIn3d(stream);
}

Status TDbHvacEquipment::dxfInFields(AcDbDxfFiler* filer) {
    const Status status = LeafEntity::dxfInFields(filer);
    if (status != Acad::eOk) return status;
    // The kind, name and model, written for readers without the module; the map holds them. Any other group is named
    // as lost.
    for (AcDbDxfItem item; filer->readField(item);) {
        // These are the codes that dxfOutFields writes; a new group there must be admitted here
        // too, or it is reported as lost.
        if (item.code != 270 && (item.code < 300 || item.code > 303)) filer->passOverItem();
    }
    return filer->filerStatus();
}

Status TDbHvacEquipment::dxfOutFields(AcDbDxfFiler* filer) const {
    const Status status = LeafEntity::dxfOutFields(filer);
    if (status != Acad::eOk || !IsHvacEdition()) return status;
    const TDbXDataMap& map = *GetSpecialtyData();
    const int kind = map.Get(keys::kKind, 0);
    filer->writeInt(270, kind);
    filer->writeString(300, map.Get(kName, CString()));
    filer->writeString(301, map.Get(kModel, CString()));
    if (kind == TDb::kVrvUnit) {
        filer->writeString(302, map.Get(kVrvSeries, CString()));
        filer->writeString(303, map.Get(kVrvIsOutdoor, 0) == 0 ? L"室内机" : L"室外机");
    }
    return filer->filerStatus();
}
