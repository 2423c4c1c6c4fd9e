#include "entity/pipe_base.h"

#include "cad/editor/system_variables.h"
#include "cad/geometry/plane.h"
#include "connection/joints.h"
#include "core/registration.h"
#include "core/settings.h"
#include "entity/imp_pipe_base.h"

using Status = Acad::ErrorStatus;

RX_DEFINE_CLASS(TDbPipeBase, TDbInterfacesObj, EntityClassInfo(L"VYX_PIPEBASE", ProxyNotice::kWithoutComma));
DEFINE_CLASS_HOOKS(TDbPipeBase);

TDbPipeBase::TDbPipeBase() {
    GetSpecialtyData()->SetAt(keys::kKindName, L"VYX_PIPEBASE");
}

TDbPipeBase::~TDbPipeBase() = default;

void TDbPipeBase::StartWith(std::unique_ptr<TDbImpPipeBase> imp, const wchar_t* kindName) {
    imp->Bind(*GetSpecialtyData(), *this);
    bridge_.Replace(std::move(imp), *GetSpecialtyData());
    GetSpecialtyData()->SetAt(keys::kKindName, kindName);
}

int TDbPipeBase::ReCreateByXDataMap() {
    return RecreateThrough(bridge_);
}

TDbImpBase* TDbPipeBase::Imp() const {
    return RunImp();
}

TDbImpBase* TDbPipeBase::StoredImp() const {
    return bridge_.stored();
}

AcGePoint3d TDbPipeBase::StartPoint() const {
    return GetSpecialtyData()->Get(keys::kStart, AcGePoint3d());
}

AcGePoint3d TDbPipeBase::EndPoint() const {
    return GetSpecialtyData()->Get(keys::kEnd, AcGePoint3d());
}

void TDbPipeBase::SetStartPoint(const AcGePoint3d& point) {
    SetAt(keys::kStart, point);
    UpdateCoverDisplay();
    recordGraphicsModified();
}

void TDbPipeBase::SetEndPoint(const AcGePoint3d& point) {
    SetAt(keys::kEnd, point);
    UpdateCoverDisplay();
    recordGraphicsModified();
}

AcGeVector3d TDbPipeBase::normal() const {
    return GetSpecialtyData()->Get(keys::kNormal, AcGeVector3d::kZAxis).normal();
}

void TDbPipeBase::UpdateNormal(const AcGePoint3d& from, const AcGePoint3d& to) {
    assertWriteEnabled();
    if (RunImp()) RunImp()->UpdateNormal(from, to);
}

Status TDbPipeBase::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    const AcGePoint3d start = StartPoint();
    const AcGePoint3d end = EndPoint();
    const AcGePlane throughOrigin(end, AcGePoint3d::kOrigin, start);
    const bool isLevel = (end - start).isPerpendicularTo(AcGeVector3d::kZAxis);
    plane = isLevel || !throughOrigin.isValid() ? AcGePlane(Midpoint(start, end), normal()) : throughOrigin;
    planarity = AcDb::kPlanar;
    return Acad::eOk;
}

void TDbPipeBase::GetKindName(CString& name) const {
    GetSpecialtyData()->GetAt(keys::kKindName, name);
}

double TDbPipeBase::CoverGap() const {
    return ContextValue(context::kCableHideExtent, 0.0);
}

Status TDbPipeBase::DrawIn2d(QXGiExplodeDrawBase& stream) const {
    CoverStyle style{.singleLine = IsSingleLine()};
    if (!style.singleLine && Cover().edges.GetCount() > 0) {
        style.gap = CoverGap();
        style.noGapUnderPipes = DrawingSetting(context::kPipeDuctBreak, 0) != 0;
    }
    DrawCoveredPlan(*this, Cover().edges, style, stream);
    return Acad::eOk;
}

int TDbPipeBase::GetCoverEdgeIds(AcDbObjectIdArray& coveredBy) const {
    NetworkEntity::GetCoverEdgeIds(coveredBy);
    for (const AcDbObjectId* id : CoveringIds()) coveredBy.append(*id);
    return !coveredBy.isEmpty();
}

int TDbPipeBase::GetIdsCoverByMe(AcDbObjectIdArray& covered) const {
    NetworkEntity::GetIdsCoverByMe(covered);
    for (const AcDbObjectId* id : CoveredIds()) covered.append(*id);
    return 1;
}

void TDbPipeBase::CopyPropertiesTo(const AcDbObjectIdArray& targets, unsigned flags) {
    if (RunImp()) RunImp()->CopyPropertiesTo(targets, flags);
}

void TDbPipeBase::CopyPropertiesFrom(AcDbEntity* source, unsigned flags) {
    assertWriteEnabled();
    NetworkEntity::CopyPropertiesFrom(source, flags);
    if (RunImp()) RunImp()->CopyPropertiesFrom(source, flags);
}

AcGeVector3d TDbPipeBase::GripOffset(const AcGeVector3d& offset) const {
    const AcGeVector3d level = NetworkEntity::GripOffset(offset);
    const AcGeVector3d up = normal();
    return up.isPerpendicularTo(AcGeVector3d::kZAxis) ? level : level.orthoProject(up);
}

Status TDbPipeBase::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    NetworkEntity::getParamAtPoint(point, param);
    return Acad::eOk;
}

void TDbPipeBase::FitToAxis(TDbPipeBase& run, const AcDbCurve& axis) const {
    AcGePoint3d start;
    AcGePoint3d end;
    axis.getStartPoint(start);
    axis.getEndPoint(end);
    run.SetStartPoint(start);
    run.SetEndPoint(end);
}

void TDbPipeBase::AppendRuns(const AcDbVoidPtrArray& axes, Layers layers, AcDbVoidPtrArray& runs) const {
    for (void* item : axes) {
        const std::unique_ptr<AcDbEntity> entity(static_cast<AcDbEntity*>(item));
        const AcDbCurve* axis = AcDbCurve::cast(entity.get());
        if (!axis) continue;
        std::unique_ptr<TDbPipeBase> run(cast(isA()->create()));
        run->GetSpecialtyData()->CopyFrom(*GetSpecialtyData());
        run->ReCreateByXDataMap();
        FitToAxis(*run, *axis);
        run->GetSpecialtyData()->SetAt(keys::kThisId, 0);
        if (layers == Layers::kOwn) {
            run->setLayer(layerId());
            run->SetDashLayer(DashLayer());
            run->SetCenterLayer(CenterLayer());
        }
        runs.append(static_cast<AcDbEntity*>(run.release()));
    }
}

Status TDbPipeBase::getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const {
    AcDbVoidPtrArray axes;
    const Status status = NetworkEntity::getSplitCurves(params, axes);
    AppendRuns(axes, Layers::kOwn, pieces);
    return status;
}

Status TDbPipeBase::getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const {
    AcDbVoidPtrArray axes;
    const Status status = NetworkEntity::getSplitCurves(points, axes);
    AppendRuns(axes, Layers::kOwn, pieces);
    return status;
}

Status TDbPipeBase::getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const {
    AcDbVoidPtrArray axes;
    const Status status = NetworkEntity::getOffsetCurves(distance, axes);
    AppendRuns(axes, Layers::kDefault, curves);
    return status;
}

Status TDbPipeBase::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                    AcDbVoidPtrArray& curves) const {
    AcDbVoidPtrArray axes;
    const Status status = RunImp() ? RunImp()->getOffsetCurvesGivenPlaneNormal(normal, distance, axes) : Acad::eOk;
    AppendRuns(axes, Layers::kDefault, curves);
    return status;
}

Status TDbPipeBase::subHandOverTo(AcDbObject* newObject) {
    if (const TDbPipeBase* successor = cast(newObject)) HandEntriesOver(*this, *successor);
    return NetworkEntity::subHandOverTo(newObject);
}

Status TDbPipeBase::dwgOutFields(AcDbDwgFiler* filer) const {
    return WriteLevelWithCover(filer);
}

Status TDbPipeBase::dwgInFields(AcDbDwgFiler* filer) {
    return ReadLevelWithCover(filer, className());
}

Status TDbPipeBase::dxfOutFields(AcDbDxfFiler* filer) const {
    return WriteDxfOwnLevel(NetworkEntity::dxfOutFields(filer), filer, className());
}

Status TDbPipeBase::dxfInFields(AcDbDxfFiler* filer) {
    return ReadDxfOwnLevel(NetworkEntity::dxfInFields(filer), filer, className());
}

AcGeVector3d TDbPipeBase::GetActiveViewPortInfo() {
    return SystemVariable(L"VIEWDIR", AcGeVector3d::kZAxis).normal();
}
