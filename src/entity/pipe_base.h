#pragma once

#include "entity/bridge.h"
#include "entity/class_hooks.h"
#include "entity/network_entity.h"

/// A run from a start point to an end point: the base of the duct and the tray run.
class PIPEBASE_API TDbPipeBase : public NetworkEntity {
public:
    RX_DECLARE_CLASS(TDbPipeBase);
    DECLARE_CLASS_HOOKS();

    TDbPipeBase();
    ~TDbPipeBase() override;

    int ReCreateByXDataMap() override;
    TDbImpBase* Imp() const final;
    TDbImpBase* StoredImp() const final;

    virtual AcGePoint3d StartPoint() const;
    virtual AcGePoint3d EndPoint() const;
    /// These have the covers redone, and leave the connection record to the caller.
    virtual void SetStartPoint(const AcGePoint3d& point);
    virtual void SetEndPoint(const AcGePoint3d& point);
    AcGeVector3d normal() const override;
    void UpdateNormal(const AcGePoint3d& from, const AcGePoint3d& to) override;
    Status getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void GetKindName(CString& name) const override;

    /// These add what the kernel keeps about the entities of other modules.
    int GetCoverEdgeIds(AcDbObjectIdArray& coveredBy) const override;
    int GetIdsCoverByMe(AcDbObjectIdArray& covered) const override;

    using NetworkEntity::CopyPropertiesTo;
    void CopyPropertiesTo(const AcDbObjectIdArray& targets, unsigned flags) override;
    void CopyPropertiesFrom(AcDbEntity* source, unsigned flags) override;

    /// Always eOk.
    Status getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    /// The pieces and offsets are runs like this one.
    Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const override;
    Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const override;
    Status getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
    Status getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                           AcDbVoidPtrArray& curves) const override;

    Status subHandOverTo(AcDbObject* newObject) override;
    Status dwgOutFields(AcDbDwgFiler* filer) const override;
    Status dwgInFields(AcDbDwgFiler* filer) override;
    Status dxfOutFields(AcDbDxfFiler* filer) const override;
    Status dxfInFields(AcDbDxfFiler* filer) override;

    /// The direction towards the eye, as a unit vector.
    static AcGeVector3d GetActiveViewPortInfo();

protected:
    Status DrawIn2d(QXGiExplodeDrawBase& stream) const override;
    TDbImpPipeBase* RunImp() const { return bridge_.get(); }
    /// For a concrete class, whose objects have an implementation before their map names one.
    void StartWith(std::unique_ptr<TDbImpPipeBase> imp, const wchar_t* kindName);

    /// How far the outline stays open beside an object that covers it.
    virtual double CoverGap() const;
    /// Fits a new run, which has this one's map, to a piece or offset of this one's axis.
    virtual void FitToAxis(TDbPipeBase& run, const AcDbCurve& axis) const;

    Statuses Unanswered() const override { return {Acad::eOk, Acad::eOk, Acad::eOk, Acad::eOk}; }
    int GripLimit() const override { return 12; }
    /// A grip also stays in the plane of the run, unless that stands upright.
    AcGeVector3d GripOffset(const AcGeVector3d& offset) const override;

private:
    enum class Layers { kOwn, kDefault };
    /// Turns each of the axes, which it deletes, into a run.
    void AppendRuns(const AcDbVoidPtrArray& axes, Layers layers, AcDbVoidPtrArray& runs) const;

    TDbImpPipe bridge_;
};
