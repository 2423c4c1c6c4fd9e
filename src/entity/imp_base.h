// The root of the implementations: the objects to which an entity hands its geometry, editing and description.
//
// An implementation keeps no parameter of its own. It reads and writes its owner's map on every call, so it can be
// replaced at any time. It is bound to its owner as soon as it is made and never sees a null map or owner.
//
// Operations with an int result answer 1 for done or found, else 0. The defaults have nothing to offer.
#pragma once

#include <memory>
#include <vector>

#include "connection/interfaces_obj.h"
#include "connection/messages.h"
#include "core/curve_chain.h"
#include "core/keys.h"
#include "core/quad.h"

class PIPEBASE_API TDbImpBase : public PortSource {
public:
    using Status = Acad::ErrorStatus;

    /// What `UserCall` is told on a fresh deep-clone copy.
    static constexpr long kClonedCode = 8192;

    TDbImpBase() = default;
    TDbImpBase(const TDbImpBase&) = delete;
    TDbImpBase& operator=(const TDbImpBase&) = delete;
    virtual ~TDbImpBase();

    void Bind(TDbXDataMap& map, TDbInterfacesObj& owner);

    /// Writable even from a query, since drawing caches values there.
    TDbXDataMap& Map() const { return *map_; }
    TDbInterfacesObj& Owner() const { return *owner_; }
    /// Null while the owner is in no drawing.
    AcDbObjectId OwnerId() const { return owner_->objectId(); }
    /// The object that messages about an edit name: the owner, or for a drag copy the object being dragged.
    AcDbObjectId ThisId() const;
    /// Only there does an object take part in the network.
    bool IsInModelSpace() const;

    /// "Normal" as a unit vector; the world's Z axis when it is absent.
    AcGeVector3d GetNormal() const;
    void SetNormal(const AcGeVector3d& normal) const;
    virtual AcGeVector3d normal() const;

    // Ports and joints.
    int GetInterfaceCount() const override;
    int GetInterface(int index, TInterface& port) const override;
    virtual int GetInterface(const AcGePoint3d& at, TInterface& port) const;
    /// Whether `GetInterface(at, port)` finds a port, without describing it.
    virtual int HasInterfaceAt(const AcGePoint3d& at) const;
    virtual int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const;
    virtual int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner);
    virtual int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId first, AcDbObjectId second);
    virtual int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner);
    /// As the entity's.
    virtual std::wstring PartnerKey(int index) const;
    /// As the entity's, for `GetInterface` by index.
    virtual bool MayAnswerPartner(int /*index*/, AcDbObjectId /*partner*/) const { return true; }
    virtual int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);

    // The owner's entries in the connection record.

    /// The object joined at the port, provided that its own entry names the owner too; else null.
    virtual AcDbObjectId FindConnectObject(const AcGePoint3d& at, const AcGeVector3d& direction) const;
    /// Whether the record has the port joined to `partner` (a null one: free). An entry that is found is left in `port`
    /// either way.
    int IsConnectedTo(AcDbObjectId partner, const AcGePoint3d& at, const AcGeVector3d& direction,
                      TInterface& port) const;
    /// Whether the map names a partner under `key` and the record has the port joined to it, as `IsConnectedTo`.
    /// Neither is read while the ports are asked free (`PortsAskedFree`).
    int IsJoinedUnder(keys::Key key, const AcGePoint3d& at, const AcGeVector3d& direction, TInterface& port) const;
    /// Transforms the entry at `port`, or all of them. Both updates wait for the end of a batch command.
    int UpdateIntfRecordTransform(const AcGeMatrix3d& transform, const AcGePoint3d* port = nullptr) const;
    int UpdateIntfRecordMove(const AcGePoint3d& from, const AcGePoint3d& to) const;

    // Shape.
    virtual int MakeCurves(TComplexCurve& outline) const;
    virtual int GetCurvesInSide(TComplexCurve& innerLines) const;
    /// `MakeCurves`, unless `outline` is null, and then `GetCurvesInSide`.
    virtual void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const;
    virtual std::unique_ptr<AcDbPolyline> MakePolyCurve() const;
    virtual int MakePolyCurveFaces(std::vector<Quad>& faces) const;
    /// The two above from one reading of the shape (see `ReadCoverArea`); null where the family reads it for each.
    virtual std::unique_ptr<CoverArea> MakeCoverArea() const;
    virtual Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const;
    /// The outline of `MakeCurves` alone, drawn as the owner's edge: on its layer, covered pieces on its dash layer
    /// and centre lines on its centre layer. Outline widths show as "EdageWeight" says, unless a class says otherwise.
    virtual Status DrawOutline2d(QXGiExplodeDrawBase& stream) const;
    virtual int GetXBaseShell(TXShell& shell) const;
    virtual int GetBodyBox(AcDbExtents& box) const;
    virtual Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const;
    virtual Status subGetGeomExtents(AcDbExtents& extents) const;
    virtual bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                            TSectionFills& fills) const;
    virtual Status GetClipBoundary(QXGePoly2D& boundary) const;
    virtual bool IsMeClip() const;
    virtual bool IsClipMe(const TEntityBase* other) const;

    // Editing.
    virtual Status subTransformBy(const AcGeMatrix3d& transform);
    virtual Status subGetGripPoints(AcGePoint3dArray& points) const;
    virtual TDb::Position ExplainGripIndex(int index) const;
    virtual Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Status subGetStretchPoints(AcGePoint3dArray& points) const;
    virtual Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset);
    virtual Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                     AcGePoint3dArray& points) const;
    virtual void subErase(bool erasing);
    virtual int IsValid(TDbXDataMap* map);
    virtual std::int64_t UserCall(long code, void* data);

    // Description.
    virtual void GetKindName(CString& name) const;
    virtual void GetTips(CMapStringToString& tips) const;
    virtual int OPMInfo(const wchar_t* key, TDb::OPMInfo* info);
    virtual void subList() const;
    virtual CString GetXml(const AcGeMatrix3d& transform) const;
    virtual Status subGetClassID(CLSID* classId) const;

    // The curve protocol. By default the curve of `MakeQueryCurve` answers.

    /// The plain curve that stands for the object, or null.
    virtual std::unique_ptr<AcDbCurve> MakeQueryCurve() const;
    virtual Status getStartPoint(AcGePoint3d& point) const;
    virtual Status getEndPoint(AcGePoint3d& point) const;
    virtual Status getStartParam(double& param) const;
    virtual Status getEndParam(double& param) const;
    virtual Status getPointAtParam(double param, AcGePoint3d& point) const;
    virtual Status getParamAtPoint(const AcGePoint3d& point, double& param) const;
    virtual Status getDistAtParam(double param, double& distance) const;
    virtual Status getParamAtDist(double distance, double& param) const;
    virtual Status getDistAtPoint(const AcGePoint3d& point, double& distance) const;
    virtual Status getPointAtDist(double distance, AcGePoint3d& point) const;
    virtual Status getFirstDeriv(double param, AcGeVector3d& derivative) const;
    virtual Status getFirstDeriv(const AcGePoint3d& point, AcGeVector3d& derivative) const;
    virtual Status getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest, bool extend) const;
    virtual Status getClosestPointTo(const AcGePoint3d& given, const AcGeVector3d& direction, AcGePoint3d& closest,
                                     bool extend) const;
    virtual Status getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const;
    virtual Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const;
    virtual Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const;
    /// Both curves are projected onto the plane first, when one is given.
    virtual Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                    AcGePoint3dArray& points) const;
    virtual Status extend(bool atStart, const AcGePoint3d& to);
    virtual Status extend(double param);

protected:
    /// What a curve query answers, given what the query curve did; nothing when there was no such curve.
    virtual Status CurveAnswer(std::optional<Status> fromCurve) const;
    /// `DrawOutline2d` with outline widths switched on or off; centre-line widths stay off.
    Status DrawOutlineEdge(QXGiExplodeDrawBase& stream, int edgeWeight) const;

private:
    template <class Query>
    Status AskCurve(Query query) const;

    TDbXDataMap* map_ = nullptr;
    TDbInterfacesObj* owner_ = nullptr;
};

/// A port within this distance of a point lies at it.
inline constexpr double kPortTolerance = 0.001;

inline bool IsAtPort(const AcGePoint3d& point, const AcGePoint3d& port) {
    return point.distanceTo(port) < kPortTolerance;
}

/// Whether every port faces along `direction` or across it.
int AreInterfacesAxisAligned(const TDbImpBase& imp, const AcGeVector3d& direction);

/// Sets every "IdCNT" key that holds `partner` to the null id, and answers whether there was one.
int ForgetPartner(AcDbObjectId partner, TDbXDataMap& map);

/// `first.intersectWith`, in the projection when there is one.
Acad::ErrorStatus Intersect(const AcDbEntity& first, const AcDbEntity* second, AcDb::Intersect type,
                            const AcGePlane* projection, AcGePoint3dArray& points);
