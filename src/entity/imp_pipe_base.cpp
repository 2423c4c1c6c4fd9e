#include "entity/imp_pipe_base.h"

#include <array>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/geometry/circular_arc.h"
#include "connection/kept_ports.h"
#include "connection/kept_shape.h"
#include "connection/working_record.h"
#include "core/vectors.h"

using Status = TDbImpBase::Status;

namespace {

/// Where a run's two ports lie, which way they face and whom the map names there: all that a port answers by default.
struct RunEnds {
    std::array<AcGePoint3d, 2> at;
    std::array<AcGeVector3d, 2> out;
    std::array<AcDbObjectId, 2> partner;
};

/// Lets the key of a run's other end name the partner only while that end is joined to it too. A run copied away from
/// its original's partner goes on naming it there; joined to it later at the other end, it would name it at both, and
/// a drawing opened without its record could not tell which end holds the joint. Where the record has no entry for
/// that end, or both ends lie together, the key stays.
void ForgetPartnerAtOtherEnd(TDbXDataMap& map, AcDbObjectId owner, keys::Key key, const AcGePoint3d& otherEnd,
                             const AcGePoint3d& at, AcDbObjectId partner) {
    if (partner.isNull() || owner.isNull() || map.Find<AcDbObjectId>(key) != partner || IsAtPort(at, otherEnd)) return;
    const WorkingRecord record(AcDb::kForRead, owner.database());
    TInterface entry;
    if (record && record->Find(owner, otherEnd, entry) && entry.GetConnectObject() != partner) {
        map.SetAt(key, AcDbObjectId());
    }
}

}  // namespace

std::optional<int> TDbImpPipeBase::PortIndexAt(const AcGePoint3d& point) const {
    if (IsAtPort(point, StartPoint())) return 0;
    if (IsAtPort(point, EndPoint())) return 1;
    return std::nullopt;
}

AcGeVector3d TDbImpPipeBase::OutDirection(int index) const {
    const AcGePoint3d start = StartPoint();
    const AcGePoint3d end = EndPoint();
    AcGeVector3d forward = end - start;
    if (IsArcRun()) {
        const AcGeCircArc3d arc(start, Map().Get(keys::kMid, AcGePoint3d()), end);
        if (arc.isValid()) forward = arc.normal().crossProduct((index == 0 ? start : end) - arc.center());
    }
    return index == 0 ? -forward : forward;
}

int TDbImpPipeBase::GetInterface(int index, TInterface& port) const {
    if (index != 0 && index != 1) return 0;
    const auto ends = KeptReading(Owner(), Map(), [this] {
        RunEnds read;
        for (const int end : {0, 1}) {
            read.at[end] = end == 0 ? StartPoint() : EndPoint();
            read.out[end] = OutDirection(end);
            read.partner[end] = PartnerAtEnd(end);
        }
        return read;
    });
    port.SetPosition(ends->at[index]);
    port.SetOutDir(ends->out[index]);
    port.SetConnectObject(ends->partner[index]);
    port.SetOwnerId(OwnerId());
    return 1;
}

int TDbImpPipeBase::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const auto index = PortIndexAt(at);
    if (!index) return 0;
    const auto atStart = Map().Find<AcDbObjectId>(keys::kPartner[0]);
    const auto atEnd = Map().Find<AcDbObjectId>(keys::kPartner[1]);
    if (!atStart && !atEnd) {
        TDbImpPipeBase::GetInterface(*index, port);
        return 0;
    }
    const AcGeVector3d direction = OutDirection(IsArcRun() ? *index : 1);
    return (atStart && IsConnectedTo(*atStart, at, direction, port)) ||
           (atEnd && IsConnectedTo(*atEnd, at, direction, port));
}

int TDbImpPipeBase::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const auto index = PortIndexAt(at);
    return index && direction.isParallelTo(OutDirection(*index));
}

int TDbImpPipeBase::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const auto index = PortIndexAt(at);
    if (!index) return 0;
    Map().SetAt(keys::kPartner[*index], partner);
    const int other = 1 - *index;
    ForgetPartnerAtOtherEnd(Map(), OwnerId(), keys::kPartner[other], other == 0 ? StartPoint() : EndPoint(), at,
                            partner);
    return 1;
}

int TDbImpPipeBase::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    return ForgetPartner(partner, Map());
}

AcDbObjectId TDbImpPipeBase::FindConnectObject(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const WorkingRecord record(AcDb::kForRead);
    TInterface port;
    return record && record->Find(at, direction, OwnerId(), port) ? port.GetConnectObject() : AcDbObjectId();
}

Status TDbImpPipeBase::subGetGeomExtents(AcDbExtents& extents) const {
    // The owner's polyline is this implementation's, which a pass over many objects keeps with its extents.
    PolyCurveWithExtents fresh;
    if (const PolyCurveWithExtents& made = PolyCurveOf(Owner(), fresh); made.extents) extents = *made.extents;
    return Acad::eOk;
}

Status TDbImpPipeBase::subGetStretchPoints(AcGePoint3dArray& points) const {
    AcGePoint3dArray grips;
    subGetGripPoints(grips);
    if (grips.length() == 6) grips.setLogicalLength(3);
    points.append(grips);
    return Acad::eOk;
}

Status TDbImpPipeBase::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    return subMoveGripPointsAt(indices, offset);
}

Status TDbImpPipeBase::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                         AcGePoint3dArray& points) const {
    AcDbIntArray geometryIds;
    return AcDbLine(StartPoint(), EndPoint()).getOsnapPoints(mode, 0, pick, last, {}, points, geometryIds);
}

std::unique_ptr<AcDbCurve> TDbImpPipeBase::MakeQueryCurve() const {
    return std::make_unique<AcDbLine>(StartPoint(), EndPoint());
}

Status TDbImpPipeBase::DistanceAlongAxis(const AcGePoint3d& point, double& distance) const {
    const AcGeVector3d axis = Direction(StartPoint(), EndPoint());
    if (ProjectedOnLine(point, StartPoint(), axis) != point) return Acad::eInvalidInput;
    distance = (point - StartPoint()).dotProduct(axis);
    return Acad::eOk;
}

Status TDbImpPipeBase::getPointAtParam(double param, AcGePoint3d& point) const {
    point = StartPoint() + Direction(StartPoint(), EndPoint()) * param;
    return Acad::eOk;
}

Status TDbImpPipeBase::getParamAtPoint(const AcGePoint3d& point, double& param) const {
    return DistanceAlongAxis(point, param);
}

Status TDbImpPipeBase::getDistAtParam(double param, double& distance) const {
    distance = param;
    return Acad::eOk;
}

Status TDbImpPipeBase::getDistAtPoint(const AcGePoint3d& point, double& distance) const {
    return DistanceAlongAxis(point, distance);
}

Status TDbImpPipeBase::getOffsetCurvesGivenPlaneNormal(const AcGeVector3d& normal, double distance,
                                                       AcDbVoidPtrArray& curves) const {
    return AcDbLine(StartPoint(), EndPoint()).getOffsetCurvesGivenPlaneNormal(normal, distance, curves);
}

Status TDbImpPipeBase::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                        AcGePoint3dArray& points) const {
    Intersect(AcDbLine(StartPoint(), EndPoint()), other, type, projection, points);
    if (AcDbLine::cast(other) || AcDbArc::cast(other) || AcDbPolyline::cast(other) || AcDbCircle::cast(other)) {
        TComplexCurve outline;
        MakeCurves(outline);
        for (const TDb::TCurveElement& edge : outline) {
            if (IsLine(edge)) Intersect(AcDbLine(edge.start, edge.second), other, type, projection, points);
        }
    }
    return Acad::eOk;
}

void TDbImpPipeBase::PlaceEnd(int index, const AcGePoint3d& to) const {
    const keys::Key key = index == 0 ? keys::kStart : keys::kEnd;
    const AcGePoint3d from = Map().Get(key, AcGePoint3d());
    Map().SetAt(key, to);
    UpdateIntfRecordMove(from, to);
    Owner().UpdateCoverDisplay();
}

Status TDbImpPipeBase::extend(bool atStart, const AcGePoint3d& to) {
    const AcGePoint3d onAxis = ProjectedOnLine(to, StartPoint(), EndPoint() - StartPoint());
    if (onAxis.distanceTo(atStart ? EndPoint() : StartPoint()) > kPortTolerance) PlaceEnd(atStart ? 0 : 1, onAxis);
    return Acad::eOk;
}

Status TDbImpPipeBase::extend(double param) {
    AcDbLine axis(StartPoint(), EndPoint());
    const Status status = axis.extend(param);
    if (status != Acad::eOk) return status;
    PlaceEnd(0, axis.startPoint());
    PlaceEnd(1, axis.endPoint());
    return Acad::eOk;
}
