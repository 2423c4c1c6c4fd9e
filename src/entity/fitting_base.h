#pragma once

#include "entity/bridge.h"
#include "entity/class_hooks.h"
#include "entity/network_entity.h"

/// An elbow, tee, cross, reducer, offset, flange, break symbol or end cap, of ducts or of trays.
class PIPEBASE_API TDbFittingBase : public NetworkEntity {
public:
    RX_DECLARE_CLASS(TDbFittingBase);
    DECLARE_CLASS_HOOKS();

    TDbFittingBase();
    ~TDbFittingBase() override;

    int ReCreateByXDataMap() override;
    TDbImpBase* Imp() const final;
    TDbImpBase* StoredImp() const final;

    AcGeVector3d normal() const override;
    void GetKindName(CString& name) const override;
    /// Whatever the implementation makes of it, the extension counts as done.
    Status extend(double param) override;
    using ImplementedEntity::extend;

    Status dwgOutFields(AcDbDwgFiler* filer) const override;
    Status dwgInFields(AcDbDwgFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;
    Status dxfInFields(AcDbDxfFiler* filer) override;

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    Statuses Unanswered() const override {
        return {Acad::eInvalidInput, Acad::eInvalidInput, Acad::eNotApplicable, Acad::eOutOfMemory};
    }
    int GripLimit() const override { return 10; }

private:
    TDbImpFitting bridge_;
};
