/*
 * Names the grips of a piece of equipment, carries it through transforms and measures its box from
 * its body faces.
 */
#include "electrical/equipment/equipment.h"

#include "electrical/common/solids.h"
#include "entity/generic_body.h"
#include "entity/sections.h"
#include "kernel/xdata_map.h"

TDb::Position TEImpEquipment::ExplainGripIndex(int index) const {
    constexpr int kOwnGrips = 3;
    if (index == 0) return TDb::kMoveGrip;
    // Indices 1 to 3 become port grips 0 to 2, while -1 or 4 falls through to the start grip.
    if (index >= 1 && index <= kOwnGrips) return TDb::Nth(TDb::kEquipmentPortGrip, index - 1);
    return TDb::kStartGrip;
}

Acad::ErrorStatus TEImpEquipment::TransformBy(const AcGeMatrix3d& transform) {
    CarryPlacement(transform);
    CarryShapesOutsidePlacement(Map(), transform);
    return Acad::eOk;
}

int TEImpEquipment::GetBodyBox(AcDbExtents& box) const {
    return tray::GetFacesBox(BodyFaces(*this), box);
}
