#include "entity/imp_base.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/database.h"
#include "connection/working_record.h"
#include "core/keys.h"
#include "core/outline_edge.h"

using Status = TDbImpBase::Status;

namespace {

/// Whether the working drawing's record has the owner's port joined to `partner`; an entry found is left in `port`.
bool RecordJoins(AcDbObjectId owner, AcDbObjectId partner, const AcGePoint3d& at, const AcGeVector3d& direction,
                 TInterface& port) {
    const WorkingRecord record(AcDb::kForRead);
    return record && record->Find(at, direction, owner, port) && port.GetConnectObject() == partner;
}

}  // namespace

TDbImpBase::~TDbImpBase() = default;

void TDbImpBase::Bind(TDbXDataMap& map, TDbInterfacesObj& owner) {
    map_ = &map;
    owner_ = &owner;
}

AcDbObjectId TDbImpBase::ThisId() const {
    // A copy that went on to join a drawing still has its original's id in the map, so its own comes first.
    return OwnerId().isNull() ? Map().Get(keys::kThisId, AcDbObjectId()) : OwnerId();
}

bool TDbImpBase::IsInModelSpace() const {
    const AcDbDatabase* database = owner_->database();
    return database && owner_->blockId() == database->modelSpaceId();
}

AcGeVector3d TDbImpBase::GetNormal() const {
    return Map().Get(keys::kNormal, AcGeVector3d::kZAxis).normal();
}

void TDbImpBase::SetNormal(const AcGeVector3d& normal) const {
    Map().SetAt(keys::kNormal, normal);
}

AcGeVector3d TDbImpBase::normal() const {
    return Map().Get(keys::kNormal, AcGeVector3d::kZAxis);
}

AcDbObjectId TDbImpBase::FindConnectObject(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const WorkingRecord record(AcDb::kForRead);
    TInterface port;
    return record && record->PairFind(at, direction, OwnerId(), port) ? port.GetConnectObject() : AcDbObjectId();
}

int TDbImpBase::IsConnectedTo(AcDbObjectId partner, const AcGePoint3d& at, const AcGeVector3d& direction,
                              TInterface& port) const {
    return !PortsAskedFree::Holds(OwnerId()) && RecordJoins(OwnerId(), partner, at, direction, port);
}

int TDbImpBase::IsJoinedUnder(keys::Key key, const AcGePoint3d& at, const AcGeVector3d& direction,
                              TInterface& port) const {
    if (PortsAskedFree::Holds(OwnerId())) return 0;
    const auto partner = Map().Find<AcDbObjectId>(key);
    return partner && RecordJoins(OwnerId(), *partner, at, direction, port);
}

int TDbImpBase::UpdateIntfRecordTransform(const AcGeMatrix3d& transform, const AcGePoint3d* port) const {
    return OwnerId().isNull() ? 0 : ::UpdateIntfRecordTransform(*this, OwnerId(), transform, port);
}

int TDbImpBase::UpdateIntfRecordMove(const AcGePoint3d& from, const AcGePoint3d& to) const {
    return OwnerId().isNull() ? 0 : ::UpdateIntfRecordMove(OwnerId(), from, to);
}

int TDbImpBase::HasInterfaceAt(const AcGePoint3d& at) const {
    TInterface port;
    return GetInterface(at, port);
}

// clang-format off
int TDbImpBase::GetInterfaceCount() const { return 0; }
int TDbImpBase::GetInterface(int, TInterface&) const { return 0; }
int TDbImpBase::GetInterface(const AcGePoint3d&, TInterface&) const { return 0; }
int TDbImpBase::HasInterface(const AcGePoint3d&, const AcGeVector3d&) const { return 0; }
int TDbImpBase::SetInterfaceRelation(const AcGePoint3d&, AcDbObjectId) { return 0; }
int TDbImpBase::SetInterfaceRelation(const AcGePoint3d&, AcDbObjectId, AcDbObjectId) { return 0; }
int TDbImpBase::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId) { return 0; }
std::wstring TDbImpBase::PartnerKey(int index) const { return keys::PartnerKeyOf(index); }
int TDbImpBase::NotifyInterfaceToModify(const TInterfaceModifyMsg&, TInterfaceModifyMsgs&) { return 0; }

int TDbImpBase::MakeCurves(TComplexCurve&) const { return 0; }
int TDbImpBase::GetCurvesInSide(TComplexCurve&) const { return 0; }
std::unique_ptr<AcDbPolyline> TDbImpBase::MakePolyCurve() const { return nullptr; }
int TDbImpBase::MakePolyCurveFaces(std::vector<Quad>&) const { return 0; }
std::unique_ptr<CoverArea> TDbImpBase::MakeCoverArea() const { return nullptr; }
Status TDbImpBase::ExplodeOrDraw3d(QXGiExplodeDrawBase&) const { return Acad::eNotImplementedYet; }

Status TDbImpBase::DrawOutline2d(QXGiExplodeDrawBase& stream) const {
    return DrawOutlineEdge(stream, Map().Get(keys::kEdgeWeight, 0));
}

Status TDbImpBase::DrawOutlineEdge(QXGiExplodeDrawBase& stream, int edgeWeight) const {
    TComplexCurve outline;
    MakeCurves(outline);
    const TDbInterfacesObj& owner = Owner();
    TDbExtentsEdge(std::move(outline))
        .ExplodeOrDraw2d(stream, owner.layerId(), owner.DashLayer(), owner.CenterLayer(), nullptr, edgeWeight, 0, 1.0);
    return Acad::eOk;
}
int TDbImpBase::GetXBaseShell(TXShell&) const { return 0; }
int TDbImpBase::GetBodyBox(AcDbExtents&) const { return 0; }
Status TDbImpBase::GetExtents(TADSGePoint3d&, TADSGePoint3d&) const { return Acad::eNotImplementedYet; }
bool TDbImpBase::GetSection(const AcDbFace&, const AcGeVector3d&, TObjSectionRecords&, TSectionFills&) const { return false; }
Status TDbImpBase::GetClipBoundary(QXGePoly2D&) const { return Acad::eNotImplementedYet; }
bool TDbImpBase::IsMeClip() const { return false; }
bool TDbImpBase::IsClipMe(const TEntityBase*) const { return false; }

Status TDbImpBase::subTransformBy(const AcGeMatrix3d&) { return Acad::eOk; }
Status TDbImpBase::subGetGripPoints(AcGePoint3dArray&) const { return Acad::eNotImplementedYet; }
TDb::Position TDbImpBase::ExplainGripIndex(int) const { return TDb::kStartGrip; }
Status TDbImpBase::subMoveGripPointsAt(const AcDbIntArray&, const AcGeVector3d&) { return Acad::eOk; }
Status TDbImpBase::subGetStretchPoints(AcGePoint3dArray&) const { return Acad::eOk; }
Status TDbImpBase::subMoveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d&) { return Acad::eNotImplementedYet; }
Status TDbImpBase::subGetOsnapPoints(AcDb::OsnapMode, const AcGePoint3d&, const AcGePoint3d&, AcGePoint3dArray&) const { return Acad::eNotImplementedYet; }
void TDbImpBase::subErase(bool) {}
int TDbImpBase::IsValid(TDbXDataMap*) { return 0; }
std::int64_t TDbImpBase::UserCall(long, void*) { return 0; }

void TDbImpBase::GetKindName(CString& name) const { Map().GetAt(keys::kKindName, name); }
void TDbImpBase::GetTips(CMapStringToString&) const {}
int TDbImpBase::OPMInfo(const wchar_t*, TDb::OPMInfo*) { return 0; }
void TDbImpBase::subList() const {}
CString TDbImpBase::GetXml(const AcGeMatrix3d&) const { return {}; }
Status TDbImpBase::subGetClassID(CLSID*) const { return Acad::eNotImplementedYet; }

std::unique_ptr<AcDbCurve> TDbImpBase::MakeQueryCurve() const { return nullptr; }
Status TDbImpBase::extend(bool, const AcGePoint3d&) { return CurveAnswer(std::nullopt); }
Status TDbImpBase::extend(double) { return CurveAnswer(std::nullopt); }
// clang-format on

void TDbImpBase::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    if (outline) MakeCurves(*outline);
    GetCurvesInSide(innerLines);
}

Status TDbImpBase::CurveAnswer(std::optional<Status> fromCurve) const {
    return fromCurve.value_or(Acad::eNotImplementedYet);
}

template <class Query>
Status TDbImpBase::AskCurve(Query query) const {
    const std::unique_ptr<AcDbCurve> curve = MakeQueryCurve();
    return CurveAnswer(curve ? std::optional(query(*curve)) : std::nullopt);
}

Status TDbImpBase::subGetGeomExtents(AcDbExtents& extents) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getGeomExtents(extents); });
}

Status TDbImpBase::getStartPoint(AcGePoint3d& point) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getStartPoint(point); });
}

Status TDbImpBase::getEndPoint(AcGePoint3d& point) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getEndPoint(point); });
}

Status TDbImpBase::getStartParam(double& param) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getStartParam(param); });
}

Status TDbImpBase::getEndParam(double& param) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getEndParam(param); });
}

Status TDbImpBase::getPointAtParam(double param, AcGePoint3d& point) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getPointAtParam(param, point); });
}

Status TDbImpBase::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getParamAtPoint(point, param); });
}

Status TDbImpBase::getDistAtParam(double param, double& distance) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getDistAtParam(param, distance); });
}

Status TDbImpBase::getParamAtDist(double distance, double& param) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getParamAtDist(distance, param); });
}

Status TDbImpBase::getDistAtPoint(const AcGePoint3d& point, double& distance) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getDistAtPoint(point, distance); });
}

Status TDbImpBase::getPointAtDist(double distance, AcGePoint3d& point) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getPointAtDist(distance, point); });
}

Status TDbImpBase::getFirstDeriv(double param, AcGeVector3d& derivative) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getFirstDeriv(param, derivative); });
}

Status TDbImpBase::getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& derivative) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getFirstDeriv(point, derivative); });
}

Status TDbImpBase::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getClosestPointTo(given, closest, extend); });
}

Status TDbImpBase::getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction, AcGePoint3d& closest,
                                     bool extend) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getClosestPointTo(given, direction, closest, extend); });
}

Status TDbImpBase::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getOffsetCurves(distance, curves); });
}

Status TDbImpBase::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getSplitCurves(params, pieces); });
}

Status TDbImpBase::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const {
    return AskCurve([&](const AcDbCurve& curve) { return curve.getSplitCurves(points, pieces); });
}

Status TDbImpBase::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                    AcGePoint3dArray& points) const {
    return AskCurve([&](const AcDbCurve& curve) { return Intersect(curve, other, type, projection, points); });
}

int AreInterfacesAxisAligned(const TDbImpBase& imp, const AcGeVector3d& direction) {
    const TInterfaces ports = imp.Ports();
    return std::all_of(ports.begin(), ports.end(), [&](const TInterface& port) {
        return port.GetOutDir().isPerpendicularTo(direction) || port.GetOutDir().isParallelTo(direction);
    });
}

int ForgetPartner(AcDbObjectId partner, TDbXDataMap& map) {
    int found = 0;
    for (const keys::Key key : keys::kPartner) {
        if (map.Find<AcDbObjectId>(key) != partner) continue;
        map.SetAt(key, AcDbObjectId());
        found = 1;
    }
    return found;
}

Acad::ErrorStatus Intersect(const AcDbEntity& first, const AcDbEntity* second, AcDb::Intersect type,
                            const AcGePlane* projection, AcGePoint3dArray& points) {
    return projection ? first.intersectWith(second, type, *projection, points)
                      : first.intersectWith(second, type, points);
}
