// How a duct fan sits in its run: its ports, how it follows a neighbour, and how its grips and transforms move it.
#include "hvac/equipment/fan/fan.h"

#include "core/settings.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

// Stands in for a missing length, width or height, so that the ports and grips of an incomplete
// fan do not fall together.
constexpr double kAbsentSize = 50;
/// How far beyond a port its start-drawing grip stands.
constexpr double kDrawGripOffset = 100;
/// A relation message from a grip beyond these, or from none (-1), moves no port.
constexpr std::uint32_t kLastMovingGrip = 4;

/// The direction grip's place in the list.
constexpr int kDirectionGrip = 4;

}  // namespace

Placement THImpHvacFan::Shape(double absent) const {
    return Placement::Make(Map().Get(kOrigin, AcGePoint3d()), Map().Get(kLengthDirection, AcGeVector3d()),
                           Map().Get(kNormal, AcGeVector3d()), Map().Get(kLength, absent), Map().Get(kWidth, absent),
                           Map().Get(kHeight, absent));
}

DuctPorts THImpHvacFan::ReadPorts() const {
    const Placement fan = Shape(kAbsentSize);
    const SectionShape section = Map().Get(keys::kSection, SectionShape::kRectangular);
    const double width = Map().Get(kWidth, 0.0);
    const double height = Map().Get(kHeight, 0.0);
    const AcGeVector3d half = fan.x * (fan.length / 2);
    return {{fan.origin - half, -half, section, width, height}, {fan.origin + half, half, section, width, height}};
}

int THImpHvacFan::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetInterfaceOper() != TDb::kOperRelation) return 0;
    const AcGeVector3d offset = message.GetMoveGripOffset();
    int told = 0;
    // The cast turns a grip of -1 into 4294967295, so one comparison shuts out both no grip and a
    // grip past the last.
    if (IsAutoOffset() && message.GetMsgOperateOn() == OwnerId() && !offset.isZeroLength() &&
        static_cast<std::uint32_t>(message.GetGripPosition()) <= kLastMovingGrip) {
        for (const DuctPort& port : ReadPorts()) {
            const AcDbObjectId partner = FindConnectObject(port.at, port.out);
            // A partner is told only when the offset runs along or square to the port. A slanting
            // offset skips the partner, yet the fan itself still moves below.
            if (partner.isNull() || !(offset.isParallelTo(port.out) || offset.isPerpendicularTo(port.out))) continue;
            answers.append(FollowOffsetMessage(partner, port.at, offset));
            told = 1;
        }
        // Moved only after the loop, since partners are looked up and messages written with the
        // ports' old positions.
        Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
        UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
    }
    Owner().recordGraphicsModified(true);
    return told;
}

EquipmentGrips THImpHvacFan::Grips() const {
    const DuctPorts ports = ReadPorts();
    const Placement fan = Shape(kAbsentSize);
    // The direction grip stands a quarter of the length from the middle, on the side the fan
    // points to: for a length of 400 at +100, or at -100 when reversed.
    const double reach = Map().Get(kReversed, 0) == 1 ? -fan.length / 4 : fan.length / 4;
    // The direction grip has to stay fifth, because its drag reads the list at kDirectionGrip.
    return {
        {ports[0].at, TDb::kEquipmentPortGrip, L"移动"},
        {ports[1].at, TDb::Nth(TDb::kEquipmentPortGrip, 1), L"移动"},
        {ports[0].at - fan.x * kDrawGripOffset, TDb::kDrawGrip, L"启动绘制命令"},
        {ports[1].at + fan.x * kDrawGripOffset, TDb::Nth(TDb::kDrawGrip, 1), L"启动绘制命令"},
        {fan.origin + fan.x * reach, TDb::kAdjustGrip, L"改变方向"},
    };
}

Status THImpHvacFan::subGetGripPoints(AcGePoint3dArray& points) const {
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

// An index outside the list counts as the first port's grip, so dragging it moves the whole fan.
TDb::Position THImpHvacFan::ExplainGripIndex(int index) const {
    return GripPosition(Grips(), index).value_or(TDb::kEquipmentPortGrip);
}

void THImpHvacFan::GetGripText(int index, CString& text) const {
    GripText(Grips(), index, text);
}

Status THImpHvacFan::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    // Read before the origin changes, so that adding the offset below gives the port's new place
    // and does not count the move twice.
    const DuctPorts ports = ReadPorts();
    switch (static_cast<int>(grip)) {
        case TDb::kEquipmentPortGrip:
        case TDb::Nth(TDb::kEquipmentPortGrip, 1): {
            // Either end moves the whole fan.
            const int port = grip == TDb::kEquipmentPortGrip ? 0 : 1;
            Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
            if (OwnerId().isNull()) return Acad::eOk;
            // The moved message goes out only when this check passes, but the interface records
            // are shifted for each move of a fan that has an object id.
            if (AreInterfacesAxisAligned(*this, offset)) {
                WriteMovedMessage(OwnerId(), ports[port].at + offset, port == 0 ? TDb::kStartGrip : TDb::kEndGrip,
                                  offset);
            }
            UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
            return Acad::eOk;
        }
        case TDb::kDrawGrip: return StartDrawingAtPort(0, grip, offset, TDb::kFan);
        case TDb::Nth(TDb::kDrawGrip, 1): return StartDrawingAtPort(1, grip, offset, TDb::kFan);
        case TDb::kAdjustGrip: {
            AcGePoint3dArray grips;
            subGetGripPoints(grips);
            // The drag only picks a side. With a length of 400 the grip is at +100; dragged by
            // -150 it lands behind the middle, in quadrant 2 or 3, and the fan becomes reversed.
            // The distance is not stored, so the grip then stands at -100.
            const int quadrant = GetVectorQuadrant(Map().Get(kOrigin, AcGePoint3d()), grips[kDirectionGrip] + offset,
                                                   Map().Get(kLengthDirection, AcGeVector3d()), AcGeVector3d::kZAxis);
            Map().SetAt(kReversed, quadrant == 2 || quadrant == 3 ? 1 : 0);
            return Acad::eOk;
        }
        default: return Acad::eOk;
    }
}

// There is one stretch point, the middle of the fan. Its index 0 is passed on to the grip code,
// where it means the first port's grip, so a stretch moves the fan whole and never lengthens it.
Status THImpHvacFan::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(kOrigin, AcGePoint3d()));
    return Acad::eOk;
}

Status THImpHvacFan::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                       AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeEnd) {
        for (const DuctPort& port : ReadPorts()) points.append(port.at);
    }
    return TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
}

Status THImpHvacFan::TransformBy(const AcGeMatrix3d& transform) {
    // Names the map's points, directions and sizes that the transform has to carry. A new
    // placement key must be added here too, or it would stay as it was when the fan is moved.
    CarryShape({{kOrigin}, {kLengthDirection, kNormal}, {kLength, kWidth, kHeight}}, transform);
    if (!OwnerId().isNull()) AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

Status THImpHvacFan::subGetClassID(CLSID* classId) const {
    return GetEquipmentClassID(classId);
}
