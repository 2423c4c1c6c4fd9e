// How block-based equipment is moved, transformed, resized and dragged by its grips.
#include "core/settings.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/block/block_equipment.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

// The body's snaps are added first and stay in the list whatever the second call returns. That
// call names TImpSpecEquipment, so it skips any version in StoredPortEquipment.
Status THImpHvacEquipment::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                             AcGePoint3dArray& points) const {
    AppendBodySnaps(mode, AcDb::kOsModeMid, points);
    return TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
}

// Only the first index is acted on; further ones are ignored.
Status THImpHvacEquipment::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const int index = indices[0];
    switch (ExplainGripIndex(index)) {
        case TDb::kStartGrip: Map().SetAt(kLabelPoint, EquipmentLabelPoint(Map()) + offset); break;
        case TDb::kMoveGrip:
            // The label stays where it was.
            Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
            // The ports keep their own points in the map, so they must be moved by the same
            // offset, before the move is announced.
            CarryPorts(AcGeMatrix3d::translation(offset));
            AnnounceMove(TDb::kMoveGrip, offset);
            break;
        // Draw grips are handed on one lower, so grip 1 becomes 0.
        case TDb::kDrawGrip: return DragDrawGrip(index - 1, offset, TDb::kEquipment);
        default: break;
    }
    return Acad::eOk;
}

Status THImpHvacEquipment::TransformBy(const AcGeMatrix3d& transform) {
    if (CarryPlacement(transform, true)) {
        // Mirrored, the block is drawn mirrored across its width.
        AcGeVector3d factors = Map().Get(kBlockScale, AcGeVector3d());
        // Factors (1, 1, 1) become (1, -1, 1), and a second mirroring restores them.
        factors.y = -factors.y;
        // Without a stored factor nothing is written, so no zero vector gets into the map.
        if (Map().Has(kBlockScale)) Map().SetAt(kBlockScale, factors);
    }
    if (!OwnerId().isNull()) AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}
