/*
 * Gives the duct entity its geometry queries, drawing, splitting, copying and DXF data, and passes
 * its changes on to what surrounds it. Shape questions go to the implementation object that
 * DuctImp finds, and have a fallback for when it is not a duct's. Joined objects are told of a
 * move or a new size by message, while labels, unjoined outlets and the covers of touching objects
 * are updated directly. Exploding shares a flag in the global context with DrawIn2d, which leaves
 * out the snap markers while it is set.
 */
#include "hvac/hvac_duct.h"

#include "cad/database/curves/arc.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/editor/selection.h"
#include "core/edition.h"
#include "core/polylines.h"
#include "core/registration.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "entity/edit_messages.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_keys.h"
#include "hvac/duct_label_hook.h"
#include "hvac/free_outlets.h"
#include "hvac/snap_markers.h"
#include "kernel/document.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbHvacDuct, TDbPipeBase, EntityClassInfo(L"VYX_DBHVACDUCT", ProxyNotice::kCapitalised));

namespace {

/// A gap below this is given on paper, not in the drawing.
constexpr double kLeastGapInDrawingUnits = 10;

}  // namespace

TDbHvacDuct::TDbHvacDuct() {
    StartWith(std::make_unique<THImpHvacDuct>(), L"VYX_DBHVACDUCT");
}

const THImpHvacDuct* TDbHvacDuct::DuctImp() const {
    return dynamic_cast<const THImpHvacDuct*>(RunImp());
}

int TDbHvacDuct::IsArcDuct() const {
    return DuctImp() && DuctImp()->Shape().type == DuctType::kArc;
}

AcGePoint3d TDbHvacDuct::GetCirCenter() const {
    const DuctShape duct = DuctImp() ? DuctImp()->Shape() : DuctShape();
    return duct.IsBent() ? duct.Center() : AcGePoint3d::kOrigin;
}

// Without a duct implementation both directions are left as the caller passed them, so set them
// beforehand if they are read regardless of the result.
AcGePoint3d TDbHvacDuct::GetDirect(AcGeVector3d& atStart, AcGeVector3d& atEnd) const {
    if (!DuctImp()) return AcGePoint3d::kOrigin;
    const DuctShape duct = DuctImp()->Shape();
    atStart = duct.PortDirection(kDuctStart);
    atEnd = duct.PortDirection(kDuctEnd);
    return duct.Middle();
}

int TDbHvacDuct::InitArc(AcDbArc& arc) const {
    return DuctImp() && DuctImp()->InitArc(arc);
}

int TDbHvacDuct::IsVertical() const {
    return (EndPoint() - StartPoint()).isParallelTo(GetUcsZAxis());
}

void TDbHvacDuct::WriteMoveTransMsg(const AcGeVector3d& offset) const {
    WriteMovedMessage(objectId(), Midpoint(StartPoint(), EndPoint()), TDb::kMoveGrip, offset);
}

void TDbHvacDuct::WriteSizeChangeMsg(double width, double height, const AcGeVector3d& offset) const {
    TInterfaceModifyMsg message;
    message.SetMsgValidate(1);
    message.SetMsgOperateOn(objectId());
    message.SetMoveGripOffset(offset);
    // The width runs along axis cross normal, the height along the normal. For an axis along +X
    // and a normal of +Z the width direction is -Y.
    message.SetSizeDir((EndPoint() - StartPoint()).crossProduct(normal()).normal(), normal());
    message.SetSize(width, height);
    WriteMessage(message);
}

void TDbHvacDuct::UpdateDimData() const {
    // The loop walks a copy of the reactor list, so a label that changes the duct's reactors while
    // it updates cannot upset the iteration. Reactors that are not duct labels are passed over.
    for (const AcDbObjectId id : AcDbObjectIdArray(reactors())) {
        const TAcDbObjectPtr<AcDbEntity> entity(id, AcDb::kForWrite);
        if (DuctLabelHook* label = AsDuctLabel(entity.get())) label->UpdateDataMap(*this);
    }
}

// The search starts from the duct's present position, so call this before the duct itself is
// moved; afterwards it would look around the new place and miss the outlets left at the old one.
// The ids are all gathered before the first outlet moves.
void TDbHvacDuct::MoveNextToAirLet(const AcGeVector3d& offset) const {
    for (const AcDbObjectId id : FindFreeAirletsOnDuct(*this)) {
        const TAcDbObjectPtr<AcDbEntity> outlet(id, AcDb::kForWrite);
        if (outlet) outlet->transformBy(AcGeMatrix3d::translation(offset));
    }
}

AcGePoint3dArray TDbHvacDuct::OutlineVertices() const {
    AcGePoint3dArray vertices;
    if (const std::unique_ptr<AcDbPolyline> outline{MakePolyCurve()}) {
        for (int i = 0; i < static_cast<int>(outline->numVerts()); ++i) vertices.append(VertexOf(*outline, i));
    }
    return vertices;
}

void TDbHvacDuct::UpdateRalatCover() const {
    AcGePoint3dArray polygon = OutlineVertices();
    // The selection call takes its polygon in UCS coordinates, while the outline is in world
    // coordinates.
    for (AcGePoint3d& vertex : polygon) vertex = WcsToUcs(vertex);
    AcDbObjectIdArray touched;
    acedSSGet(L"CP", polygon, {{0, L"VYX_DBHVACDUCT,VYX_DBHFITTING,VYX_DBHEQUIPMENT"}}, touched);
    for (const AcDbObjectId id : touched) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) object->UpdateCoverDisplay();
    }
}

void TDbHvacDuct::NoteJointsAgain() const {
    if (const THImpHvacDuct* duct = DuctImp()) duct->NoteJoints();
}

double TDbHvacDuct::CoverGap() const {
    const double gap = DrawingSetting(context::kHideExtent, 0.0);
    // At a plot scale of 100 a setting of 2 gives 200, while 10 or more is used as it stands. A
    // setting within g_fZero of zero is returned unscaled, and a negative one is scaled like any
    // other small value.
    return gap < kLeastGapInDrawingUnits && std::abs(gap) > g_fZero ? gap * DocGetPScale() : gap;
}

Status TDbHvacDuct::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    if (!IsExploding() && g_nSaveZarnVer >= GetFirstVersion()) {
        // If the duct's normal lies in the plan plane, the corners of the outline are marked;
        // otherwise the two ends of the axis are.
        const bool standsOnEdge = normal().isPerpendicularTo(GetUcsZAxis());
        DrawSnapMarkers(standsOnEdge ? OutlineVertices() : AcGePoint3dArray{StartPoint(), EndPoint()}, layerId(),
                        stream);
    }
    return TDbPipeBase::DrawIn2d(stream);
}

Status TDbHvacDuct::DrawIn3d(QXGiExplodeDrawBase& stream) const {
    return IsPlanOnly() ? Acad::eNotImplementedYet : TDbPipeBase::DrawIn3d(stream);
}

Status TDbHvacDuct::subExplode(AcDbVoidPtrArray& entities) const {
    return ExplodeWithoutMarkers(*this, entities);
}

void TDbHvacDuct::FitToAxis(TDbPipeBase& run, const AcDbCurve& axis) const {
    TDbPipeBase::FitToAxis(run, axis);
    const AcDbArc* arc = AcDbArc::cast(&axis);
    if (!arc) return;
    TDbXDataMap& map = *run.GetSpecialtyData();
    // The bulge is the tangent of a quarter of the arc's angle, so a quarter circle gives
    // tan(22.5°), about 0.414. A straight axis has returned above with what the base class did.
    map.SetAt(duct_keys::kBulge, std::tan(arc->totalAngle() / 4));
    map.SetAt(duct_keys::kType, DuctType::kArc);
    // The stored end directions were those of the whole duct.
    for (const keys::Key key : duct_keys::kPortDirection) map.Remove(key);
}

Status TDbHvacDuct::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const {
    const Status status = TDbPipeBase::getSplitCurves(params, pieces);
    // The covers are redone whatever status the split returned, and around the outline of this
    // whole duct rather than those of the pieces.
    UpdateRalatCover();
    return status;
}

Status TDbHvacDuct::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const {
    const Status status = TDbPipeBase::getSplitCurves(points, pieces);
    UpdateRalatCover();
    return status;
}

Status TDbHvacDuct::copyFrom(const AcRxObject* other) {
    // The ends have to be read before the base class copies, which overwrites them. They are put
    // back only if they differ: a duct whose ends coincide has no axis worth keeping and takes the
    // copied one.
    const AcGePoint3d start = StartPoint();
    const AcGePoint3d end = EndPoint();
    const Status status = TDbPipeBase::copyFrom(other);
    // BREAK gives each piece the properties of the whole duct, which must not undo the breaking.
    const ZarnPerDocData* document = GetCurDocData();
    if (cast(other) && document && document->CommandName() == L"BREAK" && start != end) {
        SetStartPoint(start);
        SetEndPoint(end);
    }
    return status;
}

// Lets go of a watched object once it is erased; a call for its restoration is ignored. The duct
// must be raised from its notify state before its reactors can be changed, and the downgrade has
// to follow with the same wasWritable value.
void TDbHvacDuct::erased(const AcDbObject* watched, bool erasing) {
    bool wasWritable = false;
    if (!erasing || !watched || upgradeFromNotify(wasWritable) != Acad::eOk) return;
    removePersistentReactor(watched->objectId());
    downgradeToNotify(wasWritable);
}

Status TDbHvacDuct::dxfInFields(AcDbDxfFiler* filer) {
    const Status status = LeafEntity::dxfInFields(filer);
    if (status != Acad::eOk) return status;
    // The section, written for readers without the module; the map holds it. Any other group is named as lost, also
    // one after it, which no reader takes.
    AcDbDxfItem item;
    while (filer->readField(item) && item.code != 270) filer->passOverItem();
    return filer->filerStatus();
}

Status TDbHvacDuct::dxfOutFields(AcDbDxfFiler* filer) const {
    const Status status = LeafEntity::dxfOutFields(filer);
    // Group 270 is written in the HVAC edition alone, so dxfInFields must also cope with its
    // absence: it then reads on until the filer has no more fields.
    return status == Acad::eOk && IsHvacEdition() ? filer->writeInt(270, GetSpecialtyData()->Get(keys::kSection, 0))
                                                  : status;
}
