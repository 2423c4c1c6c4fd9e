// How a valve sits between two duct ends: its ports, its neighbours, and how it follows them.
#include "hvac/equipment/valve/valve.h"

#include "cad/database/open.h"
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"

using namespace valve_keys;
using Status = TDbImpBase::Status;

namespace {

/// The grips of the two ports, as the neighbours are told of them.
constexpr TDb::Position kPortGrips[] = {TDb::kStartGrip, TDb::kEndGrip};
/// A relation message from a grip beyond these, or from none (-1), is no move of a port.
constexpr std::uint16_t kLastPortGrip = 4;

}  // namespace

// Both ports share the section and the size, because a valve has the same opening at either end.
// The points come from the map as it stands, so a caller that needs the old ports has to read them
// before it changes the origin, the axis or a size.
DuctPorts THImpHvacValve::ReadPorts() const {
    const ValveShape shape = Shape();
    // A round valve is as high as it is wide, whatever "R3" holds.
    const double height = shape.IsRound() ? shape.box.width : Map().Get(kHeight, 0.0);
    return {{shape.Start(), shape.StartOut(), shape.section, shape.box.width, height},
            {shape.End(), shape.EndOut(), shape.section, shape.box.width, height}};
}

void THImpHvacValve::subErase(bool erasing) {
    AnnounceErase(*this, erasing);
}

std::int64_t THImpHvacValve::UserCall(long, void*) {
    ClearPartners(Map(), GetInterfaceCount());
    return 1;
}

// The three followers change the map, and the drawing is marked as modified after any of them,
// even one that refused and answered 0. An operation of another kind returns early and marks
// nothing.
int THImpHvacValve::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    int result = 0;
    switch (message.GetInterfaceOper()) {
        case TDb::kOperRelation: result = FollowMove(message, answers); break;
        case TDb::kOperTransform: result = FollowTransform(message, answers); break;
        case TDb::kOperSize: result = FollowSize(message, answers); break;
        default: return 0;
    }
    Owner().recordGraphicsModified(true);
    return result;
}

// Neighbours are looked up by the port's present point, so the followers call this before they
// change the map or the connection record. A port without a neighbour is passed over, and the
// answer is 1 once at least one neighbour is addressed.
int THImpHvacValve::PassOn(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const {
    int told = 0;
    const DuctPorts ports = ReadPorts();
    for (int port = 0; port < std::ssize(ports); ++port) {
        // The record pairs a direction in either sense, so the axis serves both ports.
        const AcDbObjectId partner = FindConnectObject(ports[port].at, ports[port].out);
        if (partner.isNull()) continue;
        TInterfaceModifyMsg answer = message.AddressedTo(partner, ports[port].at);
        // The grip tells a neighbour which end of the valve moved. Transform and size messages
        // have no use for it and go on without it being set here.
        if (message.GetInterfaceOper() == TDb::kOperRelation) answer.SetGripPosition(kPortGrips[port]);
        answers.append(answer);
        told = 1;
    }
    return told;
}

int THImpHvacValve::FollowMove(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const AcGeVector3d offset = message.GetMoveGripOffset();
    if (!IsAutoOffset() || message.GetMsgOperateOn() != OwnerId() || offset.isZeroLength()) return 0;
    // The cast folds the negative case into the upper bound: -1 becomes 65535 and is refused by
    // the same comparison.
    if (static_cast<std::uint16_t>(message.GetGripPosition()) > kLastPortGrip) return 0;
    // The addressee and the point stay empty here, since PassOn fills them in for each port.
    TInterfaceModifyMsg onward = FollowOffsetMessage({}, {}, offset);
    const int told = PassOn(onward, answers);
    MoveTexts(offset, false);
    Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
    UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
    return told;
}

int THImpHvacValve::FollowTransform(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (!IsAutoOffset() || message.GetMsgOperateOn() != OwnerId()) return 0;
    const AcGeMatrix3d transform = message.GetTransform();
    const int told = PassOn(FollowTransformMessage({}, {}, transform), answers);
    // The sizes stay as they are, so a transform that scales shifts the valve but does not resize
    // it.
    CarryValve(transform, false, false);
    UpdateIntfRecordTransform(transform);
    return told;
}

int THImpHvacValve::FollowSize(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const DuctPorts before = ReadPorts();
    PassOn(message, answers);
    double width = 0;
    double height = 0;
    message.GetSize(width, height);
    const AcGeVector3d offset = message.GetMoveGripOffset();
    // The width is kept as a factor of its unit and the height as a plain size. With a unit of
    // 1000, a width of 800 is stored as 0.8, while a height of 320 is stored as 320.
    Map().SetAt(kWidth, width / WidthUnit(Map()));
    Map().SetAt(kHeight, height);
    Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
    if (const auto label = Map().Find<AcGePoint3d>(kLabelPoint)) Map().SetAt(kLabelPoint, *label + offset);
    // The length does not change here, so both ends shift by the same offset as the centre. The
    // entries are found by the old points, which is why the ports were read first.
    for (const DuctPort& port : before) UpdateIntfRecordMove(port.at, port.at + offset);
    return 1;
}
