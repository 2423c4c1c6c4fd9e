/*
 * Draws duct fittings with snap markers at their ports and sends word to the joined objects when a
 * fitting moves. subExplode sets the flag that makes DrawIn2d leave the markers out, so they do
 * not end up among the exploded pieces.
 */
#include "hvac/hvac_fitting.h"

#include "core/registration.h"
#include "entity/edit_messages.h"
#include "hvac/common/duct_fitting.h"
#include "hvac/snap_markers.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbHvacFitting, TDbFittingBase, EntityClassInfo(L"VYX_DBHFITTING", ProxyNotice::kCapitalised));

void TDbHvacFitting::WriteMoveTransMsg(const AcGeVector3d& offset) const {
    WriteMovedMessage(objectId(), AcGePoint3d::kOrigin, TDb::kStartGrip, offset);
}

Status TDbHvacFitting::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    if (!IsExploding()) {
        // An implementation that is not a DuctFitting yields null here, and the entity's own port
        // positions are marked instead.
        const DuctFitting* const fitting = DuctFitting::Of(StoredImp());
        DrawSnapMarkers(fitting ? fitting->PortPositions() : PortPositions(), layerId(), stream);
    }
    return TDbFittingBase::DrawIn2d(stream);
}

Status TDbHvacFitting::DrawIn3d(QXGiExplodeDrawBase& stream) const {
    return IsPlanOnly() ? Acad::eNotImplementedYet : TDbFittingBase::DrawIn3d(stream);
}

Status TDbHvacFitting::subExplode(AcDbVoidPtrArray& entities) const {
    return ExplodeWithoutMarkers(*this, entities);
}
