// How an elbow keeps its ports on its legs, follows a neighbour that changes size, and answers grips and snaps.
#include <algorithm>
#include <cmath>

#include "cad/database/open.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/connected_moves.h"
#include "hvac/common/port_change.h"
#include "hvac/fitting/elbow/elbow.h"
#include "hvac/fitting/elbow/elbow_keys.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace elbow_keys;
using Status = TDbImpBase::Status;

namespace {

/// The straight piece that `IsValid` leaves at each port, whatever "R0" says.
constexpr double kPortStraight = 50.0;
/// A sine below this leaves no slide along the other leg.
constexpr double kParallelSine = 1e-9;
/// The tee style whose branch takes no change of size from its neighbours.
constexpr int kRigidTeeStyle = 6;

constexpr TDb::Position kBendDrawGrip = TDb::kDrawGrip;
constexpr TDb::Position kStartDrawGrip = TDb::Nth(TDb::kDrawGrip, 1);
constexpr TDb::Position kEndDrawGrip = TDb::Nth(TDb::kDrawGrip, 2);
constexpr TDb::Position kGrips[] = {TDb::kStartGrip, TDb::kEndGrip, kBendDrawGrip, kStartDrawGrip, kEndDrawGrip};

/// The middle of the centre line's arc in plan, the legs pulled back by `seam` from their ports.
std::optional<AcGePoint3d> PlanArcMidPoint(AcGePoint3d start, const AcGePoint3d& corner, AcGePoint3d end, double seam) {
    AcGeVector3d startLeg = start - corner, endLeg = end - corner;
    startLeg.z = 0;
    endLeg.z = 0;
    startLeg = startLeg.normal();
    endLeg = endLeg.normal();
    const AcGeVector3d turn = startLeg.crossProduct(endLeg);
    start -= startLeg * seam;
    end -= endLeg * seam;
    const auto center = IntersectLines(WithZ(start, corner.z), Rotated(startLeg, kHalfPi, turn), WithZ(end, corner.z),
                                       Rotated(endLeg, kHalfPi, turn));
    if (!center || turn.isZeroLength()) return std::nullopt;
    return *center + (corner - *center).normal() * start.distanceTo(*center);
}

/// What a tee near the elbow says about a change of size: a branch of style 2 or 4 holds the far port in the plane of
/// its direction "Vt0"; one of style 6 takes no change at all.
struct TeeRule {
    bool blocks = false;
    std::optional<AcGeVector3d> branch;
};

/// The tee styles whose branch keeps the far port in its plane.
constexpr int kPlanarTeeStyles[] = {2, 4};

/// Looks at the neighbours and, one step further, at theirs, in that order.
TeeRule FindTee(const TDbImpBase& imp, const PortChange& change) {
    std::vector<AcDbObjectId> near;
    for (int port = 0; port < 2; ++port) {
        const AcDbObjectId id = imp.Map().Get(keys::kPartner[port], AcDbObjectId());
        const TAcDbObjectPtr<TDbInterfacesObj> neighbour(id);
        if (!neighbour) continue;
        near.push_back(id);
        if (!change.IsJoined(port)) continue;
        for (int index = 0; index < neighbour->GetInterfaceCount(); ++index) {
            TInterface joint;
            if (neighbour->GetInterface(index, joint) && joint.GetConnectObject() != imp.OwnerId()) {
                near.push_back(joint.GetConnectObject());
            }
        }
    }
    for (const AcDbObjectId id : near) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (!object) continue;
        const TDbXDataMap& map = *object->GetSpecialtyDataReadOnly();
        if (map.Get(keys::kKind, 1) != TDb::kTee) continue;
        const int style = map.Get(kStyle, 1);
        if (style == kRigidTeeStyle) return {.blocks = true};
        if (std::ranges::find(kPlanarTeeStyles, style) != std::end(kPlanarTeeStyles)) {
            return {.branch = map.Get(kStartDirection, AcGeVector3d())};
        }
    }
    return {};
}

/// Where `point`, moved along `along`, meets the plane through `onPlane` with that normal; the point itself where the
/// two run parallel.
AcGePoint3d AlongOntoPlane(const AcGePoint3d& point, const AcGeVector3d& along, const AcGePoint3d& onPlane,
                           const AcGeVector3d& normal) {
    const double rate = along.dotProduct(normal);
    if (std::abs(rate) < kParallelSine) return point;
    return point + along * ((onPlane - point).dotProduct(normal) / rate);
}

}  // namespace

AcGePoint3d THImpHvacElbow::BendGripPoint() const {
    const ElbowParams params = Params();
    if (params.Style() && params.Style()->IsArc()) {
        if (const auto middle = PlanArcMidPoint(params.start, params.corner, params.end, params.seam)) return *middle;
    }
    return params.corner;
}

Status THImpHvacElbow::subGetGripPoints(AcGePoint3dArray& points) const {
    const ElbowParams params = Params();
    points.append(params.start);
    points.append(params.end);
    points.append(BendGripPoint());
    points.append(params.start + params.StartLeg() * HvacGripOffset);
    AcGePoint3d beyondEnd = params.end + params.EndLeg() * HvacGripOffset;
    if (ClassifyBendPlane(params) == BendPlane::kVertical) beyondEnd -= params.StartLeg() * HvacGripOffset;
    points.append(beyondEnd);
    return Acad::eOk;
}

TDb::Position THImpHvacElbow::ExplainGripIndex(int index) const {
    return index >= 0 && index < static_cast<int>(std::size(kGrips)) ? kGrips[index] : TDb::kStartGrip;
}

Status THImpHvacElbow::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    const ElbowParams params = Params();
    if (grip == TDb::kStartGrip || grip == TDb::kEndGrip) {
        HandOverGrip(grip == TDb::kStartGrip ? params.start : params.end, grip, offset);
        return Acad::eOk;
    }
    if (grip == kBendDrawGrip) return StartDrawingAt(params.corner, grip, offset, {TDb::kElbow, 1});
    if (grip == kStartDrawGrip) return StartDrawingAt(params.start, grip, offset, {TDb::kElbow, 1});
    if (grip == kEndDrawGrip) return StartDrawingAt(params.end, grip, offset, {TDb::kElbow, 1});
    return Acad::eOk;
}

Status THImpHvacElbow::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(kStartPoint, AcGePoint3d()));
    points.append(Map().Get(kEndPoint, AcGePoint3d()));
    points.append(BendGripPoint());
    return Acad::eOk;
}

Status THImpHvacElbow::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                         AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeMid) points.append(BendGripPoint());
    return DuctFitting::subGetOsnapPoints(mode, pick, last, points);
}

int THImpHvacElbow::IsValid(TDbXDataMap*) {
    const TTempGeTol tolerance(g_globalTol.equalVector());
    const ElbowParams params = Params();
    const AcGeVector3d startLeg = (params.start - params.corner).normal();
    const AcGeVector3d endLeg = (params.end - params.endCorner).normal();
    const double turn = startLeg.angleTo(endLeg, Map().Get(keys::kNormal, AcGeVector3d::kZAxis));
    const double halfTangent = std::tan(turn / 2);
    // Legs that point the same way have no bend to place the ports by.
    if (startLeg.isZeroLength() || endLeg.isZeroLength() || !std::isfinite(halfTangent) ||
        std::abs(halfTangent) < kParallelSine) {
        return 0;
    }
    const double radius = params.curvature * std::max(params.StartWidth(0.0), params.endWidth.value_or(0.0));
    const double reach = std::abs(radius / halfTangent) + kPortStraight;
    // The record follows the ports; whoever moves them moves the neighbours.
    const DuctPorts before = ReadPorts();
    Map().SetAt(kStartPoint, params.corner + startLeg * reach);
    Map().SetAt(kEndPoint, params.endCorner + endLeg * reach);
    RecordPortMoves(*this, before, ReadPorts());
    return 1;
}

int THImpHvacElbow::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    if (!IsAddressee(message)) return 0;
    const PortChange change(*this, message);
    const TeeRule tee = FindTee(*this, change);
    if (tee.blocks) return 0;

    const ElbowParams params = Params();
    const AcGeVector3d bendNormal = params.Normal();
    const auto port = change.Addressed();
    if (port) {
        const PortSize size = SizeFromMessage(message, Section(), bendNormal);
        const bool atStart = *port == 0;
        if (Section() == SectionShape::kRectangular) {
            Map().SetAt(atStart ? kStartWidth : kEndWidth, size.width);
            Map().SetAt(atStart || !params.endHeight ? keys::kHeight : kEndHeight, size.height);
        } else if (Section() == SectionShape::kRound) {
            Map().SetAt(atStart || !params.endWidth ? kStartWidth : kEndWidth, size.width);
        }
    }

    // The elbow slides along its other leg, so that the addressed port moves across its own leg by the offset.
    const AcGeVector3d offset = change.Offset();
    const AcGeVector3d startLeg = params.start - params.corner, endLeg = params.end - params.corner;
    const double sine = std::sin(startLeg.angleTo(endLeg));
    if (!offset.isZeroLength() && std::abs(sine) > kParallelSine) {
        const AcGeVector3d other = port == 0 ? endLeg : startLeg;
        const AcGeVector3d slide = offset - ComponentAlong(offset, other.crossProduct(bendNormal));
        if (!slide.isZeroLength()) {
            const AcGeMatrix3d move = AcGeMatrix3d::translation(slide.normal() * (offset.length() / std::abs(sine)));
            PlaceShape(Layout().shape, move, Map());
        }
    }
    IsValid(nullptr);
    // The far port (the start one unless the message came there) stays in the plane of the tee's run, the whole
    // elbow moving along the near leg. A duct there could follow no such move across it, so there the elbow keeps
    // to its leg and the network stays joined.
    const bool atStart = port == 0;
    const int farPort = atStart ? 1 : 0;
    if (tee.branch && !(change.IsJoined(farPort) && StretchesOnly(change.Partner(farPort)))) {
        const AcGeVector3d teeNormal = tee.branch->crossProduct(bendNormal);
        const AcGePoint3d far = Map().Get(atStart ? kEndPoint : kStartPoint, AcGePoint3d());
        const AcGeVector3d along = atStart ? startLeg : endLeg;
        const AcGePoint3d onPlane = AlongOntoPlane(far, along, change.Before(farPort).at, teeNormal);
        PlaceShape(Layout().shape, AcGeMatrix3d::translation(onPlane - far), Map());
        Map().SetAt(kEndCorner, Map().Get(kBendPoint, AcGePoint3d()));
    }
    change.BringPartnersAlong();
    change.RecordMoves();
    return port.has_value();
}
