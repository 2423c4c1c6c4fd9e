// The steps that a duct's edits and its answers to neighbours are made of.
#include "cad/database/open.h"
#include "core/arcs.h"
#include "entity/shape_keys.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_grips.h"
#include "hvac/duct/duct_keys.h"
#include "hvac/duct_label_hook.h"
#include "hvac/hvac_duct.h"

namespace {

/// Calls `change` with each label of the duct, as its entity and as its hook, open for write.
template <class Change>
void ForEachLabel(const TDbHvacDuct* duct, Change change) {
    if (!duct) return;
    for (const AcDbObjectId id : AcDbObjectIdArray(duct->reactors())) {
        const TAcDbObjectPtr<AcDbEntity> entity(id, AcDb::kForWrite);
        if (DuctLabelHook* label = AsDuctLabel(entity.get())) change(*entity, *label);
    }
}

/// A mirror image turns the other way. Only an uneven scaling changes how far.
double TransformedBulge(const DuctShape& duct, const AcGeMatrix3d& transform) {
    if (transform.isUniScaledOrtho()) return transform.det() < 0 ? -duct.bulge : duct.bulge;
    const AcGeVector3d normal = transform * duct.normal;
    return GetArcBulge(transform * duct.start, transform * duct.Middle(), transform * duct.end, &normal);
}

}  // namespace

TDbHvacDuct* THImpHvacDuct::OwnerDuct() const {
    return TDbHvacDuct::cast(&Owner());
}

void THImpHvacDuct::SetEnd(DuctEnd which, const AcGePoint3d& point) const {
    Map().SetAt(which == kDuctStart ? keys::kStart : keys::kEnd, point);
}

void THImpHvacDuct::ChangeNormal(const AcGeVector3d& normal) const {
    const DuctShape duct = Shape();
    if (duct.IsBent() && normal.dotProduct(duct.normal) < 0) Map().SetAt(duct_keys::kBulge, -duct.bulge);
    SetNormal(normal);
}

void THImpHvacDuct::Place(const AcGeMatrix3d& transform) const {
    // A bulge stored without a type is carried as an arc's, so that it stays true should the duct become one.
    const DuctShape duct = DuctShape::Read(Map(), DuctType::kArc);
    SetStartPoint(transform * duct.start);
    SetEndPoint(transform * duct.end);
    SetNormal((transform * duct.normal).normal());
    PlaceShape({.directions = {duct_keys::kPortDirection[0], duct_keys::kPortDirection[1]}}, transform, Map());
    if (duct.IsBent()) Map().SetAt(duct_keys::kBulge, TransformedBulge(duct, transform));
}

void THImpHvacDuct::RecordPorts(const DuctShape& before) const {
    const DuctShape after = Shape();
    for (const DuctEnd which : kDuctEnds) Owner().UpdateInterfaceRec(before.At(which), after.PortDirection(which));
    // Entries are found by their position, so one must not step onto the other.
    const DuctEnd first = before.EndAt(after.start) == kDuctEnd ? kDuctEnd : kDuctStart;
    for (const DuctEnd which : {first, Opposite(first)}) Owner().UpdateInterfaceRec(before.At(which), after.At(which));
}

AcDbObjectId THImpHvacDuct::PartnerAt(const DuctShape& recorded, DuctEnd which) const {
    return FindConnectObject(recorded.At(which), recorded.PortDirection(which));
}

void THImpHvacDuct::MoveAirOutlets(const AcGeVector3d& offset) const {
    if (TDbHvacDuct* duct = OwnerDuct()) duct->MoveNextToAirLet(offset);
}

void THImpHvacDuct::UpdateLabels() const {
    if (TDbHvacDuct* duct = OwnerDuct()) duct->UpdateDimData();
}

void THImpHvacDuct::MoveAttachedLabels(const AcGeVector3d& offset) const {
    const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
    ForEachLabel(OwnerDuct(), [&](AcDbEntity& label, DuctLabelHook&) { label.transformBy(translation); });
}

void THImpHvacDuct::TurnAttachedLabels(DuctEnd moved, const AcGeVector3d& offset) const {
    const DuctShape duct = Shape();
    const AcGePoint3d pivot = duct.At(Opposite(moved));
    const double angle = EndDragTurn(pivot, duct.At(moved), offset);
    ForEachLabel(OwnerDuct(), [&](AcDbEntity&, DuctLabelHook& label) { label.TurnWithDuct(pivot, angle); });
}
