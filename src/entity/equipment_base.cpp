/*
 * Equipment entity that keeps its placement in the specialty data and hands normals, grip texts
 * and labels to an implementation reached through the bridge. Those methods test for the
 * implementation first and have a fixed outcome without one. Plan drawing gives the implementation
 * the first chance and otherwise uses the shared covered plan. DWG data has two layouts, chosen by
 * filer type.
 */
#include "entity/equipment_base.h"

#include "cad/database/filer.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "core/registration.h"
#include "entity/imp_spec_equipment.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbEquipmentBase, TDbInterfacesObj, EntityClassInfo(L"VYX_DBEQUIPMENTBASE"));
DEFINE_CLASS_HOOKS(TDbEquipmentBase);

TDbEquipmentBase::TDbEquipmentBase() = default;
TDbEquipmentBase::~TDbEquipmentBase() = default;

int TDbEquipmentBase::ReCreateByXDataMap() {
    return RecreateThrough(bridge_);
}

TDbImpBase* TDbEquipmentBase::Imp() const {
    return bridge_.get();
}

TDbImpBase* TDbEquipmentBase::StoredImp() const {
    return bridge_.stored();
}

void TDbEquipmentBase::GetKindName(CString& name) const {
    KindNameOr(L"VYX_DBEQUIPMENT", name);
}

// Stored under the key that GetTransform reads and that DrawGenericBody applies to boxes and
// rectangular frustums.
Status TDbEquipmentBase::SetTransform(const AcGeMatrix3d& placement) {
    SetAt(keys::kPlacement, placement);
    return Acad::eOutOfMemory;
}

// With nothing stored the identity comes back, so positions stay as given.
AcGeMatrix3d TDbEquipmentBase::GetTransform() const {
    return GetSpecialtyData()->Get(keys::kPlacement, AcGeMatrix3d());
}

Status TDbEquipmentBase::TransformBy(const AcGeMatrix3d& transform) {
    // The implementation alone: this form carries an entity that is outside the drawing, with no neighbours to tell.
    return ImplementedEntity::subTransformBy(transform);  // NOLINT(bugprone-parent-virtual-call)
}

AcGeVector3d TDbEquipmentBase::normal() const {
    return Imp() ? Imp()->normal() : AcGeVector3d::kZAxis;
}

Status TDbEquipmentBase::setNormal(const AcGeVector3d& normal) {
    assertWriteEnabled();
    return bridge_.get() ? bridge_.get()->setNormal(normal) : Acad::eNotImplementedYet;
}

// Without an implementation the text stays untouched and the status is still eOk, so callers empty
// it beforehand, as the grip tool tip does.
Status TDbEquipmentBase::GetGripText(int index, CString& text) const {
    if (bridge_.get()) bridge_.get()->GetGripText(index, text);
    return Acad::eOk;
}

void TDbEquipmentBase::SetSubText(long index, const CString& text) {
    assertWriteEnabled();
    if (bridge_.get()) bridge_.get()->SetSubText(index, text);
}

Status TDbEquipmentBase::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    const TImpSpecEquipment* imp = bridge_.get();
    if (!imp) return Acad::eOk;
    // A layer that cannot be opened does not stop the drawing; one that is off does.
    if (const TAcDbObjectPtr<AcDbLayerTableRecord> layer{layerId()}; layer && layer->isOff()) return Acad::eOk;
    // The shared plan is drawn when the implementation answers false; the label follows in both
    // cases.
    if (!imp->ExplodeOrDraw2d(stream)) DrawCoveredPlan(*this, Cover().edges, {.innerWidth = true}, stream);
    imp->DrawLabel2d(stream);
    return Acad::eOk;
}

Status TDbEquipmentBase::getDistAtParam(double, double& distance) const {
    distance = 0.1;
    return Acad::eOk;
}

// Files and copies leave out the covers of equipment, for the cover relation to rebuild. Undo runs no such pass.

Status TDbEquipmentBase::dwgOutFields(AcDbDwgFiler* filer) const {
    if (filer->filerType() == AcDb::kUndoFiler) return WriteLevelWithCover(filer);
    return WriteDwgOwnLevel(NetworkEntity::dwgOutFields(filer), filer);
}

Status TDbEquipmentBase::dwgInFields(AcDbDwgFiler* filer) {
    // Must branch on the same filer type as dwgOutFields, or undo data would be read in the other
    // layout.
    if (filer->filerType() == AcDb::kUndoFiler) return ReadLevelWithCover(filer, className());
    return ReadDwgOwnLevel(NetworkEntity::dwgInFields(filer), filer, className());
}

Status TDbEquipmentBase::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfOwnLevel(NetworkEntity::dxfOutFields(filer), filer, className());
}

Status TDbEquipmentBase::dxfInFields(AcDbDxfFiler* filer) {
    return ReadDxfOwnLevel(NetworkEntity::dxfInFields(filer), filer, className());
}
