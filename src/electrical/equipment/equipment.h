// The implementation of electrical equipment (kind 8): the generic equipment, drawn from the curves and "Body" shapes
// of its map, without ports of its own. It never joins trays or anything else.
#pragma once

#include "entity/imp_spec_equipment.h"

class TEImpEquipment : public TImpSpecEquipment {
public:
    int GetInterfaceCount() const override { return 0; }
    int GetInterface(int /*index*/, TInterface& /*port*/) const override { return 0; }
    int GetInterface(const AcGePoint3d& /*at*/, TInterface& /*port*/) const override { return 0; }
    int HasInterface(const AcGePoint3d& /*at*/, const AcGeVector3d& /*direction*/) const override { return 0; }

    void GetKindName(CString& name) const override { name = L"VYX_EEQUIPMENT"; }
    /// The first grip moves the whole object, the next three are the equipment's own; any other counts as the start.
    TDb::Position ExplainGripIndex(int index) const override;
    /// Carries the placement, and with it the body.
    Status TransformBy(const AcGeMatrix3d& transform) override;
    /// The box of the body's faces, which the geometric extents are.
    int GetBodyBox(AcDbExtents& box) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode /*mode*/, const AcGePoint3d& /*pick*/, const AcGePoint3d& /*last*/,
                             AcGePoint3dArray& /*points*/) const override {
        return Acad::eOk;
    }
};
