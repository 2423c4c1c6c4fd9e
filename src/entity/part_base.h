#pragma once

#include "entity/bridge.h"
#include "entity/implemented_entity.h"

/// A connectable object whose implementation comes from a sibling module. Without one it only keeps its map. It takes
/// no part in the cover relation, and its edits reach the implementation as they are.
class PIPEBASE_API TDbPartBase : public ImplementedEntity {
public:
    RX_DECLARE_CLASS(TDbPartBase);

    TDbPartBase();
    ~TDbPartBase() override;

    int ReCreateByXDataMap() override;
    TDbImpBase* Imp() const final;
    TDbImpBase* StoredImp() const final;

    AcGeVector3d normal() const override;
    void GetKindName(CString& name) const override;
    void subList() const override;
    /// Whatever the implementation makes of it, the extension counts as done.
    Status extend(double param) override;
    using ImplementedEntity::extend;
    using ImplementedEntity::subGetGripPoints;
    Status subGetGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;

    Status dwgOutFields(AcDbDwgFiler* filer) const override;
    Status dwgInFields(AcDbDwgFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;
    Status dxfInFields(AcDbDxfFiler* filer) override;

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    Statuses Unanswered() const override {
        return {Acad::eInvalidInput, Acad::eInvalidInput, Acad::eNotApplicable, Acad::eOutOfMemory};
    }

private:
    TDbImpPartBase bridge_;
};
