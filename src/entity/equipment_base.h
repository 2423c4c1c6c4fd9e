#pragma once

#include "entity/bridge.h"
#include "entity/class_hooks.h"
#include "entity/network_entity.h"

/// A piece of equipment, HVAC or electrical: also valves, air outlets, hangers and supports.
class PIPEBASE_API TDbEquipmentBase : public NetworkEntity {
public:
    RX_DECLARE_CLASS(TDbEquipmentBase);
    DECLARE_CLASS_HOOKS();

    TDbEquipmentBase();
    ~TDbEquipmentBase() override;

    int ReCreateByXDataMap() override;
    TDbImpBase* Imp() const final;
    TDbImpBase* StoredImp() const final;

    /// The placement of a generic body and its ports. Storing it answers status 6 all the same, which callers expect.
    virtual Status SetTransform(const AcGeMatrix3d& placement);
    virtual AcGeMatrix3d GetTransform() const;
    /// A transform as it is given, without the rule for moves in plan.
    Status TransformBy(const AcGeMatrix3d& transform) override;
    AcGeVector3d normal() const override;
    Status setNormal(const AcGeVector3d& normal) override;

    void GetKindName(CString& name) const override;
    Status GetGripText(int index, CString& text) const override;
    void SetSubText(long index, const CString& text) override;
    /// A token length, so that the host does not take equipment for a curve of none.
    Status getDistAtParam(double param, double& distance) const override;

    Status dwgOutFields(AcDbDwgFiler* filer) const override;
    Status dwgInFields(AcDbDwgFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;
    Status dxfInFields(AcDbDxfFiler* filer) override;

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    Statuses Unanswered() const override {
        return {Acad::eNotImplementedYet, Acad::eOk, Acad::eNotImplementedYet, Acad::eOk};
    }
    int GripLimit() const override { return 50; }

private:
    TDbImpEquipment bridge_;
};
