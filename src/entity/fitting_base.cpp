/*
 * Fitting entity built around a bridge to its implementation, like equipment, but its 2D drawing
 * goes straight to the shared covered plan. Its DWG data takes the layout with the cover for every
 * filer, undo or not.
 */
#include "entity/fitting_base.h"

#include "core/registration.h"
#include "entity/imp_spec_fitting.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbFittingBase, TDbInterfacesObj, EntityClassInfo(L"VYX_DBFITTINGBASE"));
DEFINE_CLASS_HOOKS(TDbFittingBase);

TDbFittingBase::TDbFittingBase() = default;
TDbFittingBase::~TDbFittingBase() = default;

int TDbFittingBase::ReCreateByXDataMap() {
    return RecreateThrough(bridge_);
}

TDbImpBase* TDbFittingBase::Imp() const {
    return bridge_.get();
}

TDbImpBase* TDbFittingBase::StoredImp() const {
    return bridge_.stored();
}

void TDbFittingBase::GetKindName(CString& name) const {
    KindNameOr(L"VYX_DBFITTING", name);
}

// Without an implementation the normal is worked out from the stored data, where equipment falls
// back to world Z.
AcGeVector3d TDbFittingBase::normal() const {
    return Imp() ? Imp()->normal() : TImpSpecFitting::FittingNormal(*GetSpecialtyData());
}

Status TDbFittingBase::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    // Asks whether the electrical service is registered in the running host, not whether this
    // fitting belongs to a tray; inner widths are requested while it is absent.
    const bool hasTrays = acrxServiceDictionary()->at(kElectricalServiceName) != nullptr;
    DrawCoveredPlan(*this, Cover().edges, {.singleLine = IsSingleLine(), .innerWidth = !hasTrays}, stream);
    return Acad::eOk;
}

Status TDbFittingBase::extend(double param) {
    ImplementedEntity::extend(param);
    return Acad::eOk;
}

Status TDbFittingBase::dwgOutFields(AcDbDwgFiler* filer) const {
    return WriteLevelWithCover(filer);
}

Status TDbFittingBase::dwgInFields(AcDbDwgFiler* filer) {
    return ReadLevelWithCover(filer, className());
}

Status TDbFittingBase::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfOwnLevel(NetworkEntity::dxfOutFields(filer), filer, className());
}

Status TDbFittingBase::dxfInFields(AcDbDxfFiler* filer) {
    return ReadDxfOwnLevel(NetworkEntity::dxfInFields(filer), filer, className());
}
