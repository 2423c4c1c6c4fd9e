// How an offset finds its end, follows its neighbours, and is edited through grips and stretching.
#include <utility>

#include "core/commands.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/port_change.h"
#include "hvac/fitting/offset/offset.h"
#include "kernel/globals.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using Status = TDbImpBase::Status;

namespace {

/// A neighbour's message names a port only when it lies this close to it.
constexpr double kMessageReach = 1e-6;

/// Some keys as they are, to be put back, absent ones removed again, if an edit is refused.
class KeptKeys {
public:
    KeptKeys(TDbXDataMap& map, std::initializer_list<Key> keys) : map_(map) {
        for (const Key key : keys) {
            const TXData* value = map.Lookup(key);
            kept_.emplace_back(key, value ? std::optional(*value) : std::nullopt);
        }
    }

    void Restore() const {
        for (const auto& [key, value] : kept_) value ? map_.SetAt(key, *value) : static_cast<void>(map_.Remove(key));
    }

private:
    TDbXDataMap& map_;
    std::vector<std::pair<Key, std::optional<TXData>>> kept_;
};

/// Grips that count among several dragged at once: the ends, the move grip, two size grips and one other.
bool CountsAmongSeveral(TDb::Position grip) {
    constexpr int kOtherGrip = 45;
    return grip == TDb::kStartGrip || grip == TDb::kMoveGrip || grip == TDb::kEndGrip || grip == TDb::kSizeGrip ||
           grip == TDb::Nth(TDb::kSizeGrip, 1) || grip == kOtherGrip;
}

}  // namespace

bool THImpHvacOffset::PlaceEnd() {
    const OffsetShape shape = Shape();
    const KeptKeys kept(Map(), {kEndPoint, offset_keys::kAngle});
    if (Map().Get(kLengthMode, 1) == static_cast<int>(EndMode::kByLength)) {
        const auto angle =
            shape.AngleByLength(Map().Get(offset_keys::kAxialLength, 0.0), Map().Get(offset_keys::kLateral, 0.0));
        if (!angle) return false;
        Map().SetAt(offset_keys::kAngle, *angle);
    }
    const auto end = Shape().CalcEndPointByAngle();
    if (end) Map().SetAt(kEndPoint, *end);
    if (end && Shape().IsShapeValid()) return true;
    // A refused end leaves the angle that the length mode worked out unstored too.
    kept.Restore();
    return false;
}

int THImpHvacOffset::IsValid(TDbXDataMap* target) {
    const AcGePoint3d before = Map().Get(kEndPoint, AcGePoint3d());
    if (!PlaceEnd()) return 0;
    const AcGePoint3d after = Map().Get(kEndPoint, AcGePoint3d());
    if (before.distanceTo(after) > g_fZero) UpdateIntfRecordMove(before, after);
    if (target) target->SetAt(kEndPoint, after);
    return 1;
}

int THImpHvacOffset::FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (!message.GetMoveGripOffset().isPerpendicularTo(normal()))
        return MoveAndPassOn(message.GetMoveGripOffset(), answers);
    const int result = FollowInPlane(message);
    SendCommandToCurrentDoc(L"Redraw\n");
    return result;
}

int THImpHvacOffset::FollowInPlane(const TInterfaceModifyMsg& message) {
    const PortChange change(*this, message, kMessageReach);
    const auto port = change.Addressed();
    if (!port) return 0;
    const AcGeVector3d offset = message.GetMoveGripOffset();
    const AcGePoint3d start = change.Before(0).at;
    const AcGePoint3d end = change.Before(1).at;
    const AcGeVector3d axis = Map().Get(kStartDirection, AcGeVector3d());

    if (*port == 0) {
        // The start follows its neighbour; the end keeps its place beside the axis and slides along it.
        Map().SetAt(kStartPoint, start + offset);
        if (PlaceEnd()) change.MovePartner(1, ComponentAlong(change.Displacement(1), axis), end);
    } else {
        // The end stays where its neighbour put it, and the start gives way along the axis by as much as the end
        // would have moved.
        Map().SetAt(kEndPoint, end + offset);
        PlaceEnd();
        AcGeVector3d shift = Map().Get(kEndPoint, AcGePoint3d()) - end;
        const AcGeVector3d chord = end - start;
        if (chord.isParallelTo(axis)) {
            shift = axis.normal() * std::abs(shift.dotProduct(axis.normal()));
        } else {
            shift = ProjectedOnPlane(shift, axis.crossProduct(axis.crossProduct(chord)));
        }
        Map().SetAt(kStartPoint, start - shift);
        Map().SetAt(kEndPoint, end + offset);
        if (Shape().IsShapeValid()) {
            change.MovePartner(0, ComponentAlong(change.Displacement(0), axis), start);
        } else {
            Map().SetAt(kStartPoint, start);
        }
    }
    change.RecordMoves();
    return 1;
}

int THImpHvacOffset::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    if (!IsAddressee(message)) return 0;
    const KeptKeys kept(Map(), {kStartWidth, kEndWidth, keys::kHeight, kStartPoint, kEndPoint});
    const PortChange change(*this, message, kMessageReach);
    const auto port = change.Addressed();
    const AcGeVector3d offset = message.GetMoveGripOffset();
    const AcGeVector3d bendNormal = normal();
    const PortSize size = SizeFromMessage(message, Section(), bendNormal);

    if (port) {
        const Key point = *port == 0 ? kStartPoint : kEndPoint;
        const Key other = *port == 0 ? kEndPoint : kStartPoint;
        if (Section() == SectionShape::kRectangular) {
            Map().SetAt(*port == 0 ? kStartWidth : kEndWidth, size.width);
            Map().SetAt(keys::kHeight, size.height);
        } else if (IsRound()) {
            Map().SetAt(kStartWidth, size.width);
        }
        Map().SetAt(point, change.Before(*port).at + offset);
        // Moved square to the bend, the whole offset goes along.
        if (offset.isParallelTo(bendNormal)) Map().SetAt(other, change.Before(1 - *port).at + offset);
    }
    if (!PlaceEnd()) {
        kept.Restore();
        return 0;
    }
    change.RecordMoves();

    // The neighbour at the addressed port has moved its joint by the message's offset already, and follows only by
    // what its port has moved beyond that; the other follows its port's whole move.
    for (const int each : {0, 1}) {
        const bool sender = port == each;
        change.MovePartner(each, change.Displacement(each) - (sender ? offset : AcGeVector3d()),
                           change.Before(each).at + (sender ? offset : AcGeVector3d()));
    }
    return port.has_value();
}

Status THImpHvacOffset::subGetGripPoints(AcGePoint3dArray& points) const {
    const OffsetShape shape = Shape();
    points.append(shape.start);
    points.append(shape.end);
    AcGeVector3d startAside;
    AcGeVector3d endAside;
    if (shape.View() == OffsetView::kVertical) {
        // A riser's ports face up and down: the grips stand off diagonally in plan, away from the other port.
        const AcGeVector3d ucsZ = GetUcsZAxis();
        startAside = endAside = Rotated(ProjectedOnPlane(-shape.Chord(), ucsZ).normal(), kPi / 4, ucsZ);
    } else {
        // Otherwise, and also for an offset that fits no view, they stand out from the ports, wherever it stands.
        startAside = shape.startOut;
        endAside = shape.endOut;
    }
    points.append(shape.start + startAside * HvacGripOffset);
    points.append(shape.end + endAside * HvacGripOffset);
    return Acad::eOk;
}

Status THImpHvacOffset::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (offset.length() < 1e-6 || indices.isEmpty()) return Acad::eNotImplementedYet;
    std::optional<TDb::Position> grip;
    if (indices.length() == 1) {
        grip = ExplainGripIndex(indices[0]);
    } else {
        for (int i = indices.length() - 1; i >= 0; --i) {
            const TDb::Position hit = ExplainGripIndex(indices[i]);
            if (!CountsAmongSeveral(hit)) continue;
            if (grip) {
                MoveWholeOffset(offset);
                return Acad::eOk;
            }
            grip = hit;
        }
        if (!grip) return Acad::eOk;
    }
    const DuctPorts ports = ReadPorts();
    if (*grip == TDb::kStartGrip || *grip == TDb::kEndGrip) {
        HandOverGrip(ports[*grip == TDb::kStartGrip ? 0 : 1].at, *grip, offset);
    } else if (const auto port = PortOfGrip(*grip); port && TDb::IsDrawGrip(*grip)) {
        StartDrawingAt(ports[*port].at, *grip, offset, {TDb::kOffset});
    }
    return Acad::eOk;
}

void THImpHvacOffset::MoveWholeOffset(const AcGeVector3d& offset) {
    Translate(offset);
    AnnounceGripMove(AcGePoint3d::kOrigin, TDb::kMoveGrip, offset);
}

Status THImpHvacOffset::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d&, const AcGePoint3d&,
                                          AcGePoint3dArray& points) const {
    const OffsetShape shape = Shape();
    if (mode == AcDb::kOsModeEnd) {
        points.append(shape.start);
        points.append(shape.end);
    } else if (mode == AcDb::kOsModeMid) {
        points.append(shape.Middle());
    }
    return Acad::eOk;
}
