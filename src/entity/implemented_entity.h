// What the pipe, fitting, equipment and part entities have in common: they know no geometry themselves and hand nearly
// every question to an implementation that is made from their parameter map.
//
// This is a C++ base only. To the host each of the four is a direct child of `TDbInterfacesObj`.
#pragma once

#include <vector>

#include "connection/interfaces_obj.h"

class TDbImpBase;

class PIPEBASE_API ImplementedEntity : public TDbInterfacesObj {
public:
    using Status = Acad::ErrorStatus;

    /// Makes the implementation anew from the map. On 0 the map names no known kind and the old one stays.
    virtual int ReCreateByXDataMap() = 0;
    /// Null for an entity whose map has never named a known kind, or whose map holds a number that no shape can be
    /// made of (`HoldsDrawableNumbers`).
    virtual TDbImpBase* Imp() const = 0;
    /// The same whatever numbers the map holds: the ports and their joints stay, since the connection record keeps
    /// them, and an object that draws nothing has the box of its ports as its extents.
    virtual TDbImpBase* StoredImp() const = 0;
    /// The same while the map's numbers are finite, however large (`HoldsFiniteNumbers`): for the texts that describe
    /// the object.
    TDbImpBase* DescribingImp() const;

    // Ports and joints.
    int GetInterfaceCount() const override;
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterfaceAt(const AcGePoint3d& at) const override;
    /// Where each port lies, as `Ports` gives them: from the implementation's own one reading where it offers that
    /// (a hook of the module's that the installed implementations' table does not carry), else port by port.
    std::vector<AcGePoint3d> PortPositions() const;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId first, AcDbObjectId second) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    std::wstring PartnerKey(int index) const override;
    bool MayAnswerPartner(int index, AcDbObjectId partner) const override;
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    // Shape.
    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    Status subGetGeomExtents(AcDbExtents& extents) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;
    Status GetClipBoundary(QXGePoly2D& boundary) const override;
    bool IsMeClip() const override;
    bool IsClipMe(const TEntityBase* other) const override;

    // Editing.
    Status subTransformBy(const AcGeMatrix3d& transform) override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    std::int64_t UserCall(long code, void* data) override;

    // The curve protocol.
    Status getStartPoint(AcGePoint3d& point) const override;
    Status getEndPoint(AcGePoint3d& point) const override;
    Status getStartParam(double& param) const override;
    Status getEndParam(double& param) const override;
    Status getPointAtParam(double param, AcGePoint3d& point) const override;
    Status getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Status getDistAtParam(double param, double& distance) const override;
    Status getParamAtDist(double distance, double& param) const override;
    Status getDistAtPoint(const AcGePoint3d& point, double& distance) const override;
    Status getPointAtDist(double distance, AcGePoint3d& point) const override;
    Status getFirstDeriv(double param, AcGeVector3d& derivative) const override;
    Status getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& derivative) const override;
    Status getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend = false) const override;
    Status getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction, AcGePoint3d& closest,
                             bool extend = false) const override;
    Status getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
    Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const override;
    Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const override;
    Status extend(bool atStart, const AcGePoint3d& to) override;
    Status extend(double param) override;

    // Drawing. An object without an implementation, or whose map holds a number that no shape can be made of, draws
    // nothing in any view, whatever else its class would add (the marks of its ports among it): every display, plot,
    // explode and the DXF proxy graphics come through these two. Classes draw in `DrawIn2d` and `DrawIn3d`.
    Status ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const final;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const final;

    // Forwarded with a change of form.
    Status setNormal(const AcGeVector3d& normal) override;
    AcDbPolyline* MakePolyCurve() const final;
    int MakePolyCurveFaces(AcDbVoidPtrArray& faces) const final;
    int MakePolyCurveQuads(std::vector<Quad>& quads) const final;
    std::unique_ptr<CoverArea> MakeCoverArea() const final;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, int marker, const AcGePoint3d& pick, const AcGePoint3d& last,
                             const AcGeMatrix3d& view, AcGePoint3dArray& points, AcDbIntArray& geomIds) const override;
    Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, AcGePoint3dArray& points, int thisMarker,
                            int otherMarker) const override;
    Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane& projection,
                            AcGePoint3dArray& points, int thisMarker, int otherMarker) const override;
    using TDbInterfacesObj::GetTips;
    using TDbInterfacesObj::subMoveGripPointsAt;
    void GetTips(CMapStringToString& tips) const override;
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    int IsValid(TDbXDataMap* map) override;
    void subList() const override;

    /// The copy's "Thisid" names the original, which is what a drag copy needs.
    Status copyFrom(const AcRxObject* other) override;

protected:
    /// What the four answer without an implementation, which differs from one to the next.
    struct Statuses {
        Status query;
        Status curve;
        Status transform;
        Status extend;
    };
    virtual Statuses Unanswered() const = 0;

    /// What the entity draws in plan and in 3D, once it has an implementation whose numbers can be drawn. By default
    /// 3D is the implementation's own drawing.
    virtual Status DrawIn2d(QXGiExplodeDrawBase& stream) const = 0;
    virtual Status DrawIn3d(QXGiExplodeDrawBase& stream) const;

    /// What `ReCreateByXDataMap` does with the entity's bridge to its implementation.
    template <class Bridge>
    int RecreateThrough(Bridge& bridge) {
        assertWriteEnabled();
        return bridge.ReCreateByXDataMap(*GetSpecialtyData(), *this);
    }
    /// The implementation's kind name, or `fallback` without one.
    void KindNameOr(const wchar_t* fallback, CString& name) const;

    /// Ends the reading of one of the four's own level by making the implementation.
    Status RebuildAfterReading(Status status);
    /// The four's own level after `base`, which carries the map in the older save versions (see `WriteMapLevel`).
    /// In DXF it is the name of the level's class and the version, as the map itself goes with the kernel's level.
    /// Reading either ends by making the implementation.
    Status WriteDwgOwnLevel(Status base, AcDbDwgFiler* filer) const;
    Status ReadDwgOwnLevel(Status base, AcDbDwgFiler* filer, const wchar_t* levelClass);
    /// The 1.0 form, which names no level's class (see `ReadDwgLevel`).
    Status ReadDwgOwnLevel(Status base, AcDbDwgFiler* filer);
    Status WriteDxfOwnLevel(Status base, AcDbDxfFiler* filer, const wchar_t* levelClass) const;
    Status ReadDxfOwnLevel(Status base, AcDbDxfFiler* filer, const wchar_t* levelClass);
};
