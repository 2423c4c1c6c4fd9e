// How an air outlet sits on its duct: its port, how it follows, its grips and its transform.
#include "hvac/equipment/air_outlet/air_outlet.h"

#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/common/duct_ports.h"
#include "hvac/equipment/air_outlet/air_outlet_keys.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"

using namespace air_outlet_keys;
using Status = TDbImpBase::Status;

namespace {

/// A relation message from a grip beyond these, or from none (-1), moves no port.
constexpr std::uint32_t kLastMovingGrip = 4;

}  // namespace

// The one place where the port's position is worked out, so whatever moves the origin moves the
// port. A side outlet, which is the default, has its port on the face. Others have it one height
// away along the normal: a face at z 3000, an upward normal and a height of 200 give 3200. With a
// zero normal it stays on the face.
AcGePoint3d THImpHvacAirlets::PortPoint() const {
    const AcGePoint3d face = Map().Get(kOrigin, AcGePoint3d());
    if (Map().Get(kSideOutlet, 1) != 0) return face;
    const AcGeVector3d normal = Map().Get(kNormal, AcGeVector3d());
    return face + UnitUnlessZero(normal) * Map().Get(kHeight, 0.0);
}

DuctPort THImpHvacAirlets::Port() const {
    return {PortPoint(), Map().Get(kNormal, AcGeVector3d())};
}

// An outlet has a single port, so any index but 0 is refused. Direction, owner and position are
// filled in here when no partner is joined.
int THImpHvacAirlets::GetInterface(int index, TInterface& port) const {
    if (index != 0) return 0;
    const DuctPort own = Port();
    if (!IsJoinedUnder(keys::kPartner[0], own.at, own.out, port)) {
        port.SetOutDir(own.out);
        port.SetOwnerId(OwnerId());
        port.SetPosition(own.at);
    }
    // Type and size are set from the outlet's own map whether or not a partner is joined. The
    // absolute value keeps a negative stored width from reaching the neighbour.
    port.SetType(static_cast<short>(Map().Get(kSection, 0)));
    port.SetSize(std::abs(Map().Get(kWidth, 0.0)), Map().Get(kLength, 0.0));
    return 1;
}

int THImpHvacAirlets::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    return IsAtPort(at, PortPoint()) && GetInterface(0, port);
}

int THImpHvacAirlets::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const DuctPort port = Port();
    // Parallel includes the opposite direction, so a caller may pass the port's outward direction
    // or the one facing into it.
    return IsAtPort(at, port.at) && direction.isParallelTo(port.out);
}

// There is one entry for the partner, so a new partner replaces the one before. A point away from
// the port, or a partner that CanJoin refuses, changes nothing and gives 0.
int THImpHvacAirlets::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const DuctPort port = Port();
    if (!IsAtPort(at, port.at) || !CanJoin(partner, port)) return 0;
    Map().SetAt(keys::kPartner[0], partner);
    return 1;
}

// The point is ignored, since the one port leaves no choice. The entry is cleared just for the
// partner it holds; another id gives 0 and leaves the joint as it is.
int THImpHvacAirlets::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    if (Map().Get(keys::kPartner[0], AcDbObjectId()) != partner) return 0;
    Map().SetAt(keys::kPartner[0], AcDbObjectId());
    return 1;
}

// Follows the duct when it moves. With its single port the outlet has no further neighbour to
// tell, so it adds no answers and returns 0 even when it has moved.
int THImpHvacAirlets::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    if (message.GetInterfaceOper() != TDb::kOperRelation) return 0;
    const AcGeVector3d offset = message.GetMoveGripOffset();
    if (IsAutoOffset() && message.GetMsgOperateOn() == OwnerId() && !offset.isZeroLength() &&
        static_cast<std::uint32_t>(message.GetGripPosition()) <= kLastMovingGrip) {
        Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
        // The record has to shift by the same offset as the origin, or its entry would stay at the
        // port's old position.
        UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
    }
    Owner().recordGraphicsModified(true);
    return 0;
}

EquipmentGrips THImpHvacAirlets::Grips() const {
    const TDbXDataMap& map = Map();
    const AcGePoint3d centre = map.Get(kOrigin, AcGePoint3d());
    const AcGeVector3d factors = map.Get(kBlockScale, AcGeVector3d());
    const AcGeVector3d up = GetUcsZAxis();
    const AcGeVector3d normal = map.Get(kNormal, AcGeVector3d());
    const AcGeVector3d along = map.Get(kLengthDirection, AcGeVector3d());
    // The corner towards which the block's factors point, seen across the face.
    const AcGeVector3d facing = normal.isPerpendicularTo(up) ? normal : along;
    const AcGeVector3d side = up.crossProduct(facing).normal();
    // An absent block scale reads as a zero vector and so counts as positive on both axes.
    const double sx = factors.x >= 0 ? 1 : -1;
    const double sy = factors.y >= 0 ? 1 : -1;
    // For a face seen from above, with a length of 400 along X, a width of 200 and factors of (1,
    // -1), the corner lies at (200, -100) from the centre.
    const AcGePoint3d corner =
        centre + along.normal() * (map.Get(kLength, 0.0) / 2 * sx) + side * (map.Get(kWidth, 0.0) / 2 * sy);
    EquipmentGrips grips = {{centre, TDb::kMoveGrip, L"移动"}, {corner, TDb::kDrawGrip, L"风管接口"}};
    // The label grip comes last, so that the indices of the first two do not depend on whether
    // there is a label.
    if (!map.Get(kText, L"").IsEmpty()) grips.push_back({map.Get(kTextPoint, AcGePoint3d()), TDb::kLabelGrip, L""});
    return grips;
}

Status THImpHvacAirlets::subGetGripPoints(AcGePoint3dArray& points) const {
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

TDb::Position THImpHvacAirlets::ExplainGripIndex(int index) const {
    // Without a label its grip is still understood.
    return GripPosition(Grips(), index).value_or(index == 2 ? TDb::kLabelGrip : TDb::kMoveGrip);
}

void THImpHvacAirlets::GetGripText(int index, CString& text) const {
    GripText(Grips(), index, text);
}

Status THImpHvacAirlets::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    switch (ExplainGripIndex(indices[0])) {
        case TDb::kMoveGrip:
            // Just the points that are stored get moved. Reading a missing label point with a
            // default would create one at the bare offset.
            for (const Key key : {kOrigin, kTextPoint}) {
                if (const auto point = Map().Find<AcGePoint3d>(key)) Map().SetAt(key, *point + offset);
            }
            // The port moves, and its entry in the connection record with it.
            if (!OwnerId().isNull()) UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
            break;
        case TDb::kDrawGrip: {
            // Without a grip command in the global context the drag does nothing.
            if (GetGlobalContext()->Get(context::kHvacGripCmd, L"").IsEmpty()) break;
            // The message carries the outlet's centre, although the grip that was dragged sits at
            // the corner.
            TInterfaceModifyMsg message =
                StartDrawingMessage(*this, Map().Get(kOrigin, AcGePoint3d()), TDb::kDrawGrip, offset);
            message.SetPreviewObjToCreate(TDb::kAirOutlet, 0);
            StartDrawing(message, context::kHvacGripCmd);
            break;
        }
        case TDb::kLabelGrip:
            // The test is needed because ExplainGripIndex answers a label grip for index 2 even
            // when the outlet has no label.
            if (!Map().Get(kText, L"").IsEmpty())
                Map().SetAt(kTextPoint, Map().Get(kTextPoint, AcGePoint3d()) + offset);
            break;
        default: break;
    }
    return Acad::eOk;
}

Status THImpHvacAirlets::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(kOrigin, AcGePoint3d()));
    return Acad::eOk;
}

Status THImpHvacAirlets::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                           AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeCen) points.append(Map().Get(kOrigin, AcGePoint3d()));
    TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
    return Acad::eOk;
}

Status THImpHvacAirlets::TransformBy(const AcGeMatrix3d& transform) {
    // Has to be taken before TransformShape overwrites the directions; it is compared below to
    // find out whether the transform mirrors.
    const AcGeVector3d side =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    // The label turns with the outlet, but is never mirrored.
    const double rotation = Map().Get(kTextRotation, 0.0);
    const AcGeVector3d label(std::cos(rotation), std::sin(rotation), 0);
    const AcGeVector3d turnedLabel = Turned(label, transform);
    TransformShape({{kOrigin, kTextPoint}, {kLengthDirection, kAirWay, kNormal}, {kLength, kWidth, kHeight}}, transform,
                   Map());
    // An outlet without a stored rotation does not get one from a plain move. A quarter turn about
    // Z takes the label from (1, 0, 0) to (0, 1, 0), and half pi is stored.
    if (Map().Has(kTextRotation) || !turnedLabel.isCodirectionalTo(label)) {
        Map().SetAt(kTextRotation, NormalizeAngle(AcGeVector3d::kXAxis.angleTo(turnedLabel, AcGeVector3d::kZAxis)));
    }
    const AcGeVector3d turnedSide =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    // A mirror reverses the cross product. With the normal along Z and the length along X the side
    // is Y; mirroring X makes the new product -Y while the carried side is still Y. The block's y
    // factor then changes sign, so that the block is drawn mirrored too. A rotation leaves the two
    // alike.
    if (!side.isZeroLength() && !Turned(side, transform).isCodirectionalTo(turnedSide) && Map().Has(kBlockScale)) {
        AcGeVector3d factors = Map().Get(kBlockScale, AcGeVector3d());
        factors.y = -factors.y;
        Map().SetAt(kBlockScale, factors);
    }
    if (!OwnerId().isNull() && IsInModelSpace()) UpdateIntfRecordTransform(transform);
    return Acad::eOk;
}

Status THImpHvacAirlets::subGetClassID(CLSID* classId) const {
    return GetEquipmentClassID(classId);
}
