#pragma once

#include "entity/equipment_base.h"
#include "entity/leaf_entity.h"

/// Any piece of HVAC equipment: also valves, air outlets, fans, air-handling units, dust hoods and VRV parts.
class PIPEBASE_API TDbHvacEquipment : public LeafEntity<TDbHvacEquipment, TDbEquipmentBase> {
public:
    RX_DECLARE_CLASS(TDbHvacEquipment);

    /// While it is drawn for a drag, when the implementations draw less.
    int IsDragging() const { return dragging_; }

    using TDbEquipmentBase::SetInterfaceRelation;
    /// Notes the joint in the connection record as well.
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

    bool subWorldDraw(AcGiWorldDraw* draw) const override;
    void subViewportDraw(AcGiViewportDraw* draw) const override;
    Status dxfInFields(AcDbDxfFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;

protected:
    Status DrawIn3d(QXGiExplodeDrawBase& stream) const override;

private:
    mutable bool dragging_ = false;
};
