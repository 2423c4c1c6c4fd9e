/*
 * Forwards nearly every question to the implementation behind the entity, and picks by subject
 * what the map's numbers must satisfy first. Port lookups and stored joints go to `StoredImp`,
 * which asks nothing of them, describing texts to `DescribingImp`, and shape, curve and edit
 * questions mainly to `Imp`, which wants them drawable. Where that gives null, the answer is a
 * neutral value or a status, often one that the derived class names in `Unanswered`. Reading ends
 * by making the implementation from the map.
 */
#include "entity/implemented_entity.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "connection/filing.h"
#include "core/drawable_numbers.h"
#include "entity/imp_base.h"
#include "entity/port_positions.h"

using Status = Acad::ErrorStatus;

namespace {

// One NaN or infinite coordinate is enough to fail: (1, 2, NaN) is not finite.
bool IsFinite(const AcGePoint3d& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

TDbImpBase* ImplementedEntity::DescribingImp() const {
    return HoldsFiniteNumbers(*GetSpecialtyDataReadOnly()) ? StoredImp() : nullptr;
}

int ImplementedEntity::GetInterfaceCount() const {
    return StoredImp() ? StoredImp()->GetInterfaceCount() : 0;
}

int ImplementedEntity::GetInterface(int index, TInterface& port) const {
    return StoredImp() ? StoredImp()->GetInterface(index, port) : 0;
}

int ImplementedEntity::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    return StoredImp() ? StoredImp()->GetInterface(at, port) : 0;
}

int ImplementedEntity::HasInterfaceAt(const AcGePoint3d& at) const {
    return StoredImp() ? StoredImp()->HasInterfaceAt(at) : 0;
}

std::vector<AcGePoint3d> ImplementedEntity::PortPositions() const {
    const TDbImpBase* imp = StoredImp();
    // Has to come first: the cast of a null pointer gives null, and the loop below would then call
    // `Ports` on it.
    if (!imp) return {};
    if (const auto* source = dynamic_cast<const PortPositionSource*>(imp)) return source->PortPositions();
    std::vector<AcGePoint3d> positions;
    for (const TInterface& port : imp->Ports()) positions.push_back(port.GetPosition());
    return positions;
}

int ImplementedEntity::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    return StoredImp() ? StoredImp()->HasInterface(at, direction) : 0;
}

int ImplementedEntity::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    // Comes before the test for an implementation: the entity has to be open for writing, and its
    // state is recorded for undo before the joint changes.
    assertWriteEnabled();
    return StoredImp() ? StoredImp()->SetInterfaceRelation(at, partner) : 0;
}

int ImplementedEntity::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId first, AcDbObjectId second) {
    assertWriteEnabled();
    return StoredImp() ? StoredImp()->SetInterfaceRelation(at, first, second) : 0;
}

int ImplementedEntity::RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    assertWriteEnabled();
    return StoredImp() ? StoredImp()->RemoveInterfaceRelation(at, partner) : 0;
}

std::wstring ImplementedEntity::PartnerKey(int index) const {
    // The qualified call reaches the base's own key. An unqualified one would come back here and
    // never end.
    return StoredImp() ? StoredImp()->PartnerKey(index) : TDbInterfacesObj::PartnerKey(index);
}

bool ImplementedEntity::MayAnswerPartner(int index, AcDbObjectId partner) const {
    return !StoredImp() || StoredImp()->MayAnswerPartner(index, partner);
}

int ImplementedEntity::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    assertWriteEnabled();
    // Unlike setting or removing a joint, answering a message goes through `Imp`, so an entity
    // with undrawable numbers keeps its joints but answers 0 here and adds nothing to `answers`.
    return Imp() ? Imp()->NotifyInterfaceToModify(message, answers) : 0;
}

int ImplementedEntity::MakeCurves(TComplexCurve& outline) const {
    return Imp() ? Imp()->MakeCurves(outline) : 0;
}

int ImplementedEntity::GetCurvesInSide(TComplexCurve& innerLines) const {
    return Imp() ? Imp()->GetCurvesInSide(innerLines) : 0;
}

void ImplementedEntity::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    // Drawing notes values in the map: whether ends are joined (ints, which the check passes over), a round mitred
    // tee's collar of 0.1, a tray elbow's points on the lines it draws. Each is worked out from numbers that passed the
    // check and leaves them drawable, so the check that the outline passed serves the inner lines as well.
    if (const TDbImpBase* imp = Imp()) imp->MakePlanCurves(outline, innerLines);
}

int ImplementedEntity::GetXBaseShell(TXShell& shell) const {
    return Imp() ? Imp()->GetXBaseShell(shell) : 0;
}

int ImplementedEntity::GetBodyBox(AcDbExtents& box) const {
    return Imp() ? Imp()->GetBodyBox(box) : 0;
}

Status ImplementedEntity::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    if (!StoredImp()) return Acad::eNotImplementedYet;
    // These come from the stored shape, whatever its numbers, and a sibling may have left one that is not finite.
    TADSGePoint3d lowAnswer = low, highAnswer = high;
    // The answers start as copies of the caller's corners, so the test below has the caller's
    // values to read if the implementation writes none.
    const Status status = StoredImp()->GetExtents(lowAnswer, highAnswer);
    // The corners stand or fall together: one bad coordinate in `highAnswer` keeps `low` as it was
    // too, whatever `status` says.
    if (!IsFinite(lowAnswer) || !IsFinite(highAnswer)) return Acad::eNotImplementedYet;
    low = lowAnswer;
    high = highAnswer;
    return status;
}

Status ImplementedEntity::subGetGeomExtents(AcDbExtents& extents) const {
    if (const TDbImpBase* imp = Imp()) return imp->subGetGeomExtents(extents);
    // Drawing nothing, the object is found where its ports are, so long as they stand at finite points.
    AcDbExtents ports;
    // Ports come through `StoredImp`, so they can be there although `Imp` was null. Ports at
    // (0,0,0), (10,0,0) and (10,5,0) give the box from (0,0,0) to (10,5,0).
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        // `port` is made anew in each round, so nothing of one port is left for the next. A port
        // that is not finite is passed over, and a single finite one suffices, for a box without
        // size.
        if (TInterface port; GetInterface(index, port) && IsFinite(port.GetPosition())) {
            ports.addPoint(port.GetPosition());
        }
    }
    // A box that took no point is not valid, and the caller's `extents` are then left as they
    // were.
    if (!ports.isValid()) return Unanswered().query;
    extents = ports;
    return Acad::eOk;
}

bool ImplementedEntity::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                   TSectionFills& fills) const {
    return Imp() && Imp()->GetSection(cut, view, records, fills);
}

Status ImplementedEntity::GetClipBoundary(QXGePoly2D& boundary) const {
    return Imp() ? Imp()->GetClipBoundary(boundary) : Acad::eNotImplementedYet;
}

bool ImplementedEntity::IsMeClip() const {
    return Imp() && Imp()->IsMeClip();
}

bool ImplementedEntity::IsClipMe(const TEntityBase* other) const {
    return Imp() && Imp()->IsClipMe(other);
}

Status ImplementedEntity::subTransformBy(const AcGeMatrix3d& transform) {
    assertWriteEnabled();
    return Imp() ? Imp()->subTransformBy(transform) : Unanswered().transform;
}

TDb::Position ImplementedEntity::ExplainGripIndex(int index) const {
    return Imp() ? Imp()->ExplainGripIndex(index) : TDb::kStartGrip;
}

Status ImplementedEntity::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return Imp() ? Imp()->subMoveGripPointsAt(indices, offset) : Unanswered().query;
}

Status ImplementedEntity::subGetStretchPoints(AcGePoint3dArray& points) const {
    return Imp() ? Imp()->subGetStretchPoints(points) : Unanswered().curve;
}

Status ImplementedEntity::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    assertWriteEnabled();
    return Imp() ? Imp()->subMoveStretchPointsAt(indices, offset) : Unanswered().curve;
}

std::int64_t ImplementedEntity::UserCall(long code, void* data) {
    // What `code` means is left to the implementation, so write access is required for every code,
    // even one that only reads.
    assertWriteEnabled();
    return Imp() ? Imp()->UserCall(code, data) : 0;
}

// From here to `getSplitCurves` the curve questions are const, and without a usable implementation
// they answer the `curve` status and leave the output arguments untouched.
Status ImplementedEntity::getStartPoint(AcGePoint3d& point) const {
    return Imp() ? Imp()->getStartPoint(point) : Unanswered().curve;
}

Status ImplementedEntity::getEndPoint(AcGePoint3d& point) const {
    return Imp() ? Imp()->getEndPoint(point) : Unanswered().curve;
}

Status ImplementedEntity::getStartParam(double& param) const {
    return Imp() ? Imp()->getStartParam(param) : Unanswered().curve;
}

Status ImplementedEntity::getEndParam(double& param) const {
    return Imp() ? Imp()->getEndParam(param) : Unanswered().curve;
}

Status ImplementedEntity::getPointAtParam(double param, AcGePoint3d& point) const {
    return Imp() ? Imp()->getPointAtParam(param, point) : Unanswered().curve;
}

Status ImplementedEntity::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    return Imp() ? Imp()->getParamAtPoint(point, param) : Unanswered().curve;
}

Status ImplementedEntity::getDistAtParam(double param, double& distance) const {
    return Imp() ? Imp()->getDistAtParam(param, distance) : Unanswered().curve;
}

Status ImplementedEntity::getParamAtDist(double distance, double& param) const {
    return Imp() ? Imp()->getParamAtDist(distance, param) : Unanswered().curve;
}

Status ImplementedEntity::getDistAtPoint(const AcGePoint3d& point, double& distance) const {
    return Imp() ? Imp()->getDistAtPoint(point, distance) : Unanswered().curve;
}

Status ImplementedEntity::getPointAtDist(double distance, AcGePoint3d& point) const {
    return Imp() ? Imp()->getPointAtDist(distance, point) : Unanswered().curve;
}

Status ImplementedEntity::getFirstDeriv(double param, AcGeVector3d& derivative) const {
    return Imp() ? Imp()->getFirstDeriv(param, derivative) : Unanswered().curve;
}

Status ImplementedEntity::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& derivative) const {
    return Imp() ? Imp()->getFirstDeriv(point, derivative) : Unanswered().curve;
}

Status ImplementedEntity::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const {
    return Imp() ? Imp()->getClosestPointTo(given, closest, extend) : Unanswered().curve;
}

Status ImplementedEntity::getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction,
                                            AcGePoint3d& closest, bool extend) const {
    return Imp() ? Imp()->getClosestPointTo(given, direction, closest, extend) : Unanswered().curve;
}

Status ImplementedEntity::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
    return Imp() ? Imp()->getOffsetCurves(distance, curves) : Unanswered().curve;
}

Status ImplementedEntity::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const {
    return Imp() ? Imp()->getSplitCurves(params, pieces) : Unanswered().curve;
}

Status ImplementedEntity::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const {
    return Imp() ? Imp()->getSplitCurves(points, pieces) : Unanswered().curve;
}

Status ImplementedEntity::extend(bool atStart, const AcGePoint3d& to) {
    assertWriteEnabled();
    return Imp() ? Imp()->extend(atStart, to) : Unanswered().extend;
}

Status ImplementedEntity::extend(double param) {
    assertWriteEnabled();
    // Without an implementation this answers eOk, where extending to a point asks `Unanswered`, so
    // eOk is no proof here that anything was extended.
    return Imp() ? Imp()->extend(param) : Acad::eOk;
}

Status ImplementedEntity::setNormal(const AcGeVector3d& normal) {
    // The normal is stored as given, not brought to unit length here, and no implementation is
    // needed for it.
    SetAt(keys::kNormal, normal);
    return Acad::eOk;
}

AcDbPolyline* ImplementedEntity::MakePolyCurve() const {
    // `release` gives up ownership: the caller gets a raw polyline to delete or to add to a
    // database.
    return Imp() ? Imp()->MakePolyCurve().release() : nullptr;
}

int ImplementedEntity::MakePolyCurveFaces(AcDbVoidPtrArray& faces) const {
    std::vector<Quad> quads;
    const int done = MakePolyCurveQuads(quads);
    // Runs whatever `done` says, so quads made before a 0 are still handed on. Without an
    // implementation `quads` is empty.
    AppendFaces(quads, faces);
    return done;
}

int ImplementedEntity::MakePolyCurveQuads(std::vector<Quad>& quads) const {
    return Imp() ? Imp()->MakePolyCurveFaces(quads) : 0;
}

std::unique_ptr<CoverArea> ImplementedEntity::MakeCoverArea() const {
    if (const TDbImpBase* imp = Imp()) {
        if (std::unique_ptr<CoverArea> area = imp->MakeCoverArea()) return area;
    }
    return TDbInterfacesObj::MakeCoverArea();
}

Status ImplementedEntity::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    // This test is what lets `DrawIn2d` and `DrawIn3d` use `Imp()` without testing it again.
    // Drawing nothing counts as success.
    return Imp() ? DrawIn2d(stream) : Acad::eOk;
}

Status ImplementedEntity::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    return Imp() ? DrawIn3d(stream) : Acad::eOk;
}

Status ImplementedEntity::DrawIn3d(QXGiExplodeDrawBase& stream) const {
    // `Imp()` is not tested, so this must be reached through `ExplodeOrDraw3d`. The
    // implementation's status is dropped, and the answer is eOk in any case.
    Imp()->ExplodeOrDraw3d(stream);
    return Acad::eOk;
}

Status ImplementedEntity::subGetOsnapPoints(AcDb::OsnapMode mode, int, const AcGePoint3d& pick, const AcGePoint3d& last,
                                            const AcGeMatrix3d&, AcGePoint3dArray& points, AcDbIntArray&) const {
    // The marker, the view matrix and the geometry ids end here: the implementation gets none of
    // them, and no id is added to go with the points.
    return Imp() ? Imp()->subGetOsnapPoints(mode, pick, last, points) : Unanswered().query;
}

Status ImplementedEntity::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points, int,
                                           int) const {
    // A null plane stands for an intersection without projection, so both overloads share one
    // method of the implementation.
    return Imp() ? Imp()->subIntersectWith(other, type, nullptr, points) : Unanswered().query;
}

Status ImplementedEntity::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projection,
                                           AcGePoint3dArray& points, int, int) const {
    return Imp() ? Imp()->subIntersectWith(other, type, &projection, points) : Unanswered().query;
}

void ImplementedEntity::GetTips(CMapStringToString& tips) const {
    if (DescribingImp()) DescribingImp()->GetTips(tips);
}

int ImplementedEntity::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    // Asking for a property must also work on an entity open for reading, where
    // `assertWriteEnabled` would fail, so it is called only if the entity is already open for
    // writing.
    if (isWriteEnabled()) assertWriteEnabled();
    return Imp() ? Imp()->OPMInfo(key, info) : 0;
}

int ImplementedEntity::IsValid(TDbXDataMap* map) {
    // A fitting corrects its ports as it checks them, and that has to be undone with the command.
    if (isWriteEnabled()) assertWriteEnabled();
    // `map` is tested here apart from the entity's own map, which `Imp` tests. A null `map` skips
    // this step and goes on to the implementation.
    if (map && !HoldsDrawableNumbers(*map)) return 0;
    return Imp() ? Imp()->IsValid(map) : 0;
}

void ImplementedEntity::subList() const {
    TDbInterfacesObj::subList();
    if (DescribingImp()) DescribingImp()->subList();
}

Status ImplementedEntity::copyFrom(const AcRxObject* other) {
    // The base copies by filing, which takes along the map and the covers and makes the implementation.
    const Status status = TDbInterfacesObj::copyFrom(other);
    const AcDbObject* original = AcDbObject::cast(other);
    if (status == Acad::eOk && original && AcDbEntity::cloneMeForDragging()) {
        // Has to follow the base's copy, which brings the original's map along and would overwrite
        // the entry.
        GetSpecialtyData()->SetAt(keys::kThisId, original->objectId());
    }
    return status;
}

void ImplementedEntity::KindNameOr(const wchar_t* fallback, CString& name) const {
    // Set first, so that it stays if there is no implementation or if `GetKindName` leaves `name`
    // alone.
    name = fallback;
    if (StoredImp()) StoredImp()->GetKindName(name);
}

Status ImplementedEntity::RebuildAfterReading(Status status) {
    // After a failed read the map may be incomplete, so nothing is made from it. The result of
    // `ReCreateByXDataMap` is not looked at: a map that names no known kind still reads as eOk.
    if (status == Acad::eOk) ReCreateByXDataMap();
    return status;
}

Status ImplementedEntity::WriteDwgOwnLevel(Status base, AcDbDwgFiler* filer) const {
    return WriteMapLevel(base, filer, *this);
}

Status ImplementedEntity::ReadDwgOwnLevel(Status base, AcDbDwgFiler* filer, const wchar_t* levelClass) {
    // The level is read first, as the argument of the outer call, so the implementation is made
    // from the map just read. A null `levelClass` stands for the 1.0 form.
    return RebuildAfterReading(ReadMapLevel(base, filer, levelClass, *this));
}

Status ImplementedEntity::ReadDwgOwnLevel(Status base, AcDbDwgFiler* filer) {
    return ReadDwgOwnLevel(base, filer, nullptr);
}

Status ImplementedEntity::WriteDxfOwnLevel(Status base, AcDbDxfFiler* filer, const wchar_t* levelClass) const {
    return WriteDxfLevel(base, filer, levelClass, kMapLevelVersion);
}

Status ImplementedEntity::ReadDxfOwnLevel(Status base, AcDbDxfFiler* filer, const wchar_t* levelClass) {
    // This level carries no map itself, so the rebuild relies on the kernel's level having been
    // read before it. The version is the constant that `WriteDxfOwnLevel` writes, so the two
    // change together.
    return RebuildAfterReading(ReadDxfLevel(base, filer, levelClass, kMapLevelVersion));
}
