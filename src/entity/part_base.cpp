#include "entity/part_base.h"

#include "cad/editor/editor.h"
#include "core/registration.h"
#include "entity/imp_spec_part.h"
#include "entity/pipe_base.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbPartBase, TDbInterfacesObj, EntityClassInfo(L"VYX_DBPARTBASE"));

TDbPartBase::TDbPartBase() = default;
TDbPartBase::~TDbPartBase() = default;

int TDbPartBase::ReCreateByXDataMap() {
    return RecreateThrough(bridge_);
}

TDbImpBase* TDbPartBase::Imp() const {
    return bridge_.get();
}

TDbImpBase* TDbPartBase::StoredImp() const {
    return bridge_.stored();
}

void TDbPartBase::GetKindName(CString& name) const {
    KindNameOr(L"VYX_DBFITTING", name);
}

AcGeVector3d TDbPartBase::normal() const {
    return GetSpecialtyData()->Get(keys::kNormal, AcGeVector3d::kZAxis);
}

void TDbPartBase::subList() const {
    if (Imp()) Imp()->subList();
}

Status TDbPartBase::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    if (!TDbPipeBase::GetActiveViewPortInfo().isParallelTo(AcGeVector3d::kZAxis)) {
        acedUpdateDisplay();
        return Acad::eNotImplementedYet;
    }
    bridge_.get()->ExplodeOrDraw2d(stream);
    return Acad::eOk;
}

Status TDbPartBase::subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray&, AcDbIntArray&) const {
    return Imp() ? Imp()->subGetGripPoints(points) : Unanswered().query;
}

Status TDbPartBase::extend(double param) {
    ImplementedEntity::extend(param);
    return Acad::eOk;
}

Status TDbPartBase::dwgOutFields(AcDbDwgFiler* filer) const {
    return WriteDwgOwnLevel(ImplementedEntity::dwgOutFields(filer), filer);
}

Status TDbPartBase::dwgInFields(AcDbDwgFiler* filer) {
    return ReadDwgOwnLevel(ImplementedEntity::dwgInFields(filer), filer, className());
}

Status TDbPartBase::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfOwnLevel(ImplementedEntity::dxfOutFields(filer), filer, className());
}

Status TDbPartBase::dxfInFields(AcDbDxfFiler* filer) {
    return ReadDxfOwnLevel(ImplementedEntity::dxfInFields(filer), filer, className());
}
