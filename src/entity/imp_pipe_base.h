#pragma once

#include "entity/imp_base.h"

/// The base of the duct and the tray run. By default a run is the straight line from "Start" to "End", with a port at
/// each end. It is an arc only to its ports, when "TCable" says that it passes through "Mid".
class TDbImpPipeBase : public TDbImpBase {
public:
    AcGePoint3d StartPoint() const { return Map().Get(keys::kStart, AcGePoint3d()); }
    AcGePoint3d EndPoint() const { return Map().Get(keys::kEnd, AcGePoint3d()); }
    void SetStartPoint(const AcGePoint3d& point) const { Map().SetAt(keys::kStart, point); }
    void SetEndPoint(const AcGePoint3d& point) const { Map().SetAt(keys::kEnd, point); }
    /// The partner that the map keeps for end `index`, 0 or 1: the one that `GetInterface` gives that end's port.
    AcDbObjectId PartnerAtEnd(int index) const { return Map().Get(keys::kPartner[index], AcDbObjectId()); }
    /// 0 for a point at the start, else 1 for one at the end, else nothing.
    std::optional<int> PortIndexAt(const AcGePoint3d& point) const;

    AcGeVector3d normal() const override { return GetNormal(); }
    virtual void UpdateNormal(const AcGePoint3d& /*from*/, const AcGePoint3d& /*to*/) {}

    int GetInterfaceCount() const override { return 2; }
    int GetInterface(int index, TInterface& port) const override;
    /// Answers 1 only where the record agrees with one of the map's partners.
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TDbImpBase::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// A run trusts its own entry and does not ask for the partner's.
    AcDbObjectId FindConnectObject(const AcGePoint3d& at, const AcGeVector3d& direction) const override;

    virtual void CopyPropertiesFrom(AcDbEntity* /*source*/, unsigned /*flags*/) {}
    virtual void CopyPropertiesTo(const AcDbObjectIdArray& /*targets*/, unsigned /*flags*/) {}

    Status subGetGeomExtents(AcDbExtents& extents) const override;
    /// The grips; of exactly six, the first three.
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    std::unique_ptr<AcDbCurve> MakeQueryCurve() const override;
    /// These four also take points and parameters on the line beyond the run's ends.
    Status getPointAtParam(double param, AcGePoint3d& point) const override;
    Status getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Status getDistAtParam(double param, double& distance) const override;
    Status getDistAtPoint(const AcGePoint3d& point, double& distance) const override;
    virtual Status getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                   AcDbVoidPtrArray& curves) const;
    /// With the axis, and for a plain line, arc, circle or polyline with the outline's straight edges as well.
    Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                            AcGePoint3dArray& points) const override;
    Status extend(bool atStart, const AcGePoint3d& to) override;
    Status extend(double param) override;

protected:
    /// Puts an end somewhere else, together with its entry in the record, and has the covers redone.
    void PlaceEnd(int index, const AcGePoint3d& to) const;

private:
    bool IsArcRun() const { return Map().Get(keys::kRunShape, 0) == keys::kArcRun; }
    AcGeVector3d OutDirection(int index) const;
    /// The distance from the start of a point on the infinite line through the ends.
    Status DistanceAlongAxis(const AcGePoint3d& point, double& distance) const;
};
