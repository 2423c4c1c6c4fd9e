/*
 * Answers for the two ports of equipment in a duct run, computing the ports from its shape while
 * the neighbour at each port is stored in the map under that port's own key. Lookups use the kept
 * reading of the ports; joining a neighbour or starting a duct reads them afresh. Reversing the
 * axis makes the two ports change places, so the stored neighbours have to swap in the same step.
 */
#include "hvac/equipment/inline_equipment.h"

#include "connection/kept_ports.h"
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "hvac/equipment/equipment_keys.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

MapReading<DuctPorts> InlineEquipment::KeptPorts() const {
    // Kept apart from the duct fittings' ports, which are read into the same type.
    return KeptReading<InlineEquipment>(Owner(), Map(), [this] { return ReadPorts(); });
}

int InlineEquipment::GetInterface(int index, TInterface& port) const {
    if (index < 0 || index >= GetInterfaceCount()) return 0;
    DescribePort(*this, (*KeptPorts())[index], port, keys::kPartner[index]);
    return 1;
}

int InlineEquipment::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const auto ports = KeptPorts();
    const auto index = PortAt(*ports, at);
    if (index) DescribePort(*this, (*ports)[*index], port, keys::kPartner[*index]);
    return index.has_value();
}

int InlineEquipment::HasInterfaceAt(const AcGePoint3d& at) const {
    return PortAt(*KeptPorts(), at).has_value();
}

std::optional<int> InlineEquipment::PortAt(const DuctPorts& ports, const AcGePoint3d& at) const {
    return FindPort(ports, at, LookupReach());
}

int InlineEquipment::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    return HasPort(*KeptPorts(), at, direction);
}

int InlineEquipment::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    return JoinPort(Map(), ReadPorts(), at, partner);
}

// The point is ignored and the neighbour is matched by id. If it is joined at both ports, port 0
// is freed and port 1 keeps it until a second call.
int InlineEquipment::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    for (int port = 0; port < GetInterfaceCount(); ++port) {
        if (Map().Get(keys::kPartner[port], AcDbObjectId()) != partner) continue;
        Map().SetAt(keys::kPartner[port], AcDbObjectId());
        return 1;
    }
    return 0;
}

void InlineEquipment::ReverseAxis() const {
    Map().SetAt(kLengthDirection, -Map().Get(kLengthDirection, AcGeVector3d()));
    // Both entries are read before either key is removed, and a missing one stays missing: a
    // neighbour at port 0 alone ends at port 1, and port 0 has no entry.
    const auto first = Map().Find<TXData>(keys::kPartner[0]);
    const auto second = Map().Find<TXData>(keys::kPartner[1]);
    Map().Remove(keys::kPartner[0]);
    Map().Remove(keys::kPartner[1]);
    if (second) Map().SetAt(keys::kPartner[0], *second);
    if (first) Map().SetAt(keys::kPartner[1], *first);
}

void InlineEquipment::CarryShape(const ShapeKeys& shape, const AcGeMatrix3d& transform) const {
    const AcGeVector3d side =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    TransformShape(shape, transform, Map());
    const AcGeVector3d turnedSide =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    // Normal Z and axis X give side Y. Mirrored in y, the side is carried to -Y while the keys
    // still give Y, so the axis becomes -X, and Z × -X is -Y again. A zero side, from missing or
    // parallel axes, has no hand to compare.
    if (side.isZeroLength() || Turned(side, transform).isCodirectionalTo(turnedSide)) return;
    if (const int mirrored = Map().Get(kReversed, 0); mirrored == 0 || mirrored == 1) {
        Map().SetAt(kReversed, 1 - mirrored);
    }
    ReverseAxis();
}

Status InlineEquipment::StartDrawingAtPort(int port, TDb::Position grip, const AcGeVector3d& offset,
                                           TDb::ObjectKind kind) const {
    if (GetGlobalContext()->Get(context::kHvacGripCmd, L"").IsEmpty()) return Acad::eNotApplicable;
    TInterfaceModifyMsg message = StartDrawingMessage(*this, ReadPorts()[port].at, grip, offset);
    message.SetPreviewObjToCreate(kind, 0);
    StartDrawing(message, context::kHvacGripCmd);
    return Acad::eOk;
}
