#include "entity/network_entity.h"

#include "cad/database/curves/polyline.h"
#include "connection/batch.h"
#include "connection/filing.h"
#include "connection/kept_shape.h"
#include "core/polylines.h"
#include "core/ucs.h"
#include "entity/grips.h"
#include "entity/imp_base.h"
#include "kernel/document.h"

using Status = Acad::ErrorStatus;

namespace {

/// A move with no more than this in x and y is meant to change the height.
constexpr double kStraightUpTolerance = 0.0001;

AcGeVector3d LevelInPlanView(const AcGeVector3d& offset) {
    return IsPlanView() ? offset.orthoProject(GetUcsZAxis()) : offset;
}

/// In plan the user picks points on objects at any height, and does not mean their difference to lift what is moved.
AcGeMatrix3d LevelInPlanView(const AcGeMatrix3d& transform) {
    const ZarnPerDocData* document = GetCurDocData();
    const CString command = document ? document->CommandName().MakeUpper() : CString();
    if ((command != L"MOVE" && command != L"COPY" && command != L"PASTECLIP") || !IsPlanView()) return transform;
    const AcGeVector3d shift = transform.translation();
    if (std::abs(shift.x) <= kStraightUpTolerance && std::abs(shift.y) <= kStraightUpTolerance) return transform;
    return transform * AcGeMatrix3d::translation({0, 0, -shift.z});
}

}  // namespace

int NetworkEntity::GetGeomExtentsEdge(TComplexCurve& outline) const {
    if (const std::unique_ptr<AcDbPolyline> polyline{MakePolyCurve()}) AppendPolyline(*polyline, outline);
    return !outline.isEmpty();
}

bool NetworkEntity::GetOutlineWithExtents(TComplexCurve& outline, AcDbExtents& polylineExtents) const {
    PolyCurveWithExtents fresh;
    const PolyCurveWithExtents& made = PolyCurveOf(*this, fresh);
    if (!made.polyline) return false;
    AppendPolyline(*made.polyline, outline);
    if (made.extents) polylineExtents = *made.extents;
    return made.extents.has_value();
}

int NetworkEntity::AddCoverEdge(AcDbObjectId coveredBy, const TComplexCurve& pieces) {
    assertWriteEnabled();
    cover_.edges.Add(TDbExtentsEdge(pieces, coveredBy));
    return 1;
}

int NetworkEntity::RemoveCoverEdge(AcDbObjectId coveredBy) {
    // The cover pass asks this of every object near an edit. Those that lose nothing are not marked as changed.
    const auto matches = [coveredBy](const auto& edge) {
        return coveredBy.isNull() || edge->GetOwnerId() == coveredBy;
    };
    const auto edge = std::find_if(cover_.edges.begin(), cover_.edges.end(), matches);
    if (edge == cover_.edges.end()) return 1;
    assertWriteEnabled();
    if (coveredBy.isNull()) {
        cover_.edges.RemoveAll();
    } else {
        cover_.edges.RemoveAt(static_cast<int>(edge - cover_.edges.begin()));
    }
    return 1;
}

int NetworkEntity::GetCoverEdgeIds(AcDbObjectIdArray& coveredBy) const {
    for (const auto& edge : cover_.edges) coveredBy.append(edge->GetOwnerId());
    return !coveredBy.isEmpty();
}

int NetworkEntity::AddIdsCoverByMe(AcDbObjectId covered) {
    if (cover_.covered.contains(covered)) return 0;
    assertWriteEnabled();
    cover_.covered.append(covered);
    return 1;
}

int NetworkEntity::GetIdsCoverByMe(AcDbObjectIdArray& covered) const {
    covered.append(cover_.covered);
    return 1;
}

Status NetworkEntity::subGetGripPoints(AcDbGripDataPtrArray& grips, double, int, const AcGeVector3d&, int) const {
    if (!Imp()) return Unanswered().query;
    AcGePoint3dArray points;
    const Status status = Imp()->subGetGripPoints(points);
    AppendGrips(*this, points, GripLimit(), grips);
    return status;
}

Status NetworkEntity::subGetGripPoints(AcGePoint3dArray&, AcDbIntArray&, AcDbIntArray&) const {
    return Acad::eInvalidInput;
}

AcGeVector3d NetworkEntity::GripOffset(const AcGeVector3d& offset) const {
    return LevelInPlanView(offset);
}

Status NetworkEntity::subMoveGripPointsAt(const AcDbVoidPtrArray& gripAppData, const AcGeVector3d& offset, int) {
    return NetworkEntity::subMoveGripPointsAt(GripIndices(gripAppData), offset);
}

Status NetworkEntity::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return ImplementedEntity::subMoveGripPointsAt(indices, GripOffset(offset));
}

Status NetworkEntity::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return ImplementedEntity::subMoveStretchPointsAt(indices, LevelInPlanView(offset));
}

Status NetworkEntity::subTransformBy(const AcGeMatrix3d& transform) {
    SetAt(keys::kFreshClone, 0);
    return ImplementedEntity::subTransformBy(LevelInPlanView(transform));
}

bool NetworkEntity::IsPlanOnly() const {
    return GetSpecialtyData()->Get(keys::kDimension, 1) == keys::kPlanOnly;
}

bool NetworkEntity::IsSingleLine() const {
    return GetSpecialtyData()->Get(keys::kSingleLine, 0) != 0;
}

CString NetworkEntity::GetXml(const AcGeMatrix3d& transform) const {
    if (!DescribingImp() || IsPlanOnly()) return {};
    CString xml = DescribingImp()->GetXml(transform);
    if (const int rootEnd = xml.Find(L"</VYX_"); rootEnd >= 0) xml.Insert(rootEnd, TEntityBase::GetXml(transform));
    return xml;
}

Status NetworkEntity::subGetClassID(CLSID* classId) const {
    if (Imp() && classId) Imp()->subGetClassID(classId);
    return Acad::eOk;
}

Status NetworkEntity::subErase(bool erasing) {
    const Status status = ImplementedEntity::subErase(erasing);
    if (status == Acad::eOk && Imp()) Imp()->subErase(erasing);
    return status;
}

Status NetworkEntity::subDeepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap, bool isPrimary) const {
    const Status status = ImplementedEntity::subDeepClone(owner, clone, idMap, isPrimary);
    if (TDbInterfacesObj* copy = status == Acad::eOk ? TDbInterfacesObj::cast(clone) : nullptr) {
        const bool forgotPartners = copy->UserCall(TDbImpBase::kClonedCode, nullptr) != 0;
        copy->GetSpecialtyData()->SetAt(keys::kFreshClone, 1);
        NoteBatchedCopy(objectId(), copy->objectId(), forgotPartners);
    }
    return status;
}

Status NetworkEntity::WriteLevelWithCover(AcDbDwgFiler* filer) const {
    const Status status = WriteMapLevel(ImplementedEntity::dwgOutFields(filer), filer, *this);
    return status == Acad::eOk ? cover_.dwgOutFields(filer) : status;
}

Status NetworkEntity::ReadLevelWithCover(AcDbDwgFiler* filer, const wchar_t* levelClass) {
    const Status status = ReadMapLevel(ImplementedEntity::dwgInFields(filer), filer, levelClass, *this);
    return RebuildAfterReading(status == Acad::eOk ? cover_.dwgInFields(filer) : status);
}

Status NetworkEntity::ReadLevelWithCover(AcDbDwgFiler* filer) {
    return ReadLevelWithCover(filer, nullptr);
}
