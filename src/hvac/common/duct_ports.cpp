/*
 * Finds, describes and joins the ports of a duct object by their position. A port's place in the
 * list is also the place of its partner's key, so each reading must give the ports in the same
 * order. Joining writes the partner into the map, describing looks for it in the connection
 * record, and a reshape must move the record's entries along with the ports.
 */
#include "hvac/common/duct_ports.h"

#include <algorithm>

#include "cad/database/open.h"
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"

std::optional<int> FindPort(const DuctPorts& ports, const AcGePoint3d& point, double reach) {
    for (int index = 0; index < std::ssize(ports); ++index) {
        // The comparison is strict: with a reach of 0 not even a port exactly at the point is
        // found.
        if (point.distanceTo(ports[index].at) < reach) return index;
    }
    return std::nullopt;
}

bool HasPort(const DuctPorts& ports, const AcGePoint3d& point, const AcGeVector3d& direction) {
    const auto index = FindPort(ports, point);
    return index && direction.isParallelTo(ports[*index].out);
}

void DescribePort(const TDbImpBase& imp, const DuctPort& port, TInterface& answer, std::optional<keys::Key> ownKey) {
    const auto joinedUnder = [&](keys::Key key) { return imp.IsJoinedUnder(key, port.at, port.out, answer); };
    const bool recorded =
        ownKey ? joinedUnder(*ownKey) : std::any_of(keys::kPartner.begin(), keys::kPartner.end(), joinedUnder);
    // The caller may pass in an answer that already names a partner, which must not survive when
    // the port's own key gives none.
    if (!recorded && ownKey) answer.SetConnectObject(AcDbObjectId::kNull);
    if (!recorded) {
        answer.SetPosition(port.at);
        answer.SetOutDir(port.out);
        answer.SetOwnerId(imp.OwnerId());
    }
    // Section and size come from the port in either case, even when the record supplied the joint.
    answer.SetType(static_cast<short>(port.section));
    answer.SetSize(port.width, port.height);
}

bool CanJoin(AcDbObjectId partner, const DuctPort& port) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(partner);
    if (!object) return false;
    const bool isHvac = object->isKindOf(TDbHvacDuct::desc()) || object->isKindOf(TDbHvacFitting::desc()) ||
                        object->isKindOf(TDbHvacEquipment::desc());
    return isHvac && object->HasInterface(port.at, port.out);
}

bool JoinPort(TDbXDataMap& map, const DuctPorts& ports, const AcGePoint3d& point, AcDbObjectId partner) {
    for (std::size_t index = 0; index < ports.size(); ++index) {
        // A port at the point that the partner cannot meet is passed over, so a second port at the
        // same place still gets its chance.
        if (!IsAtPort(point, ports[index].at) || !CanJoin(partner, ports[index])) continue;
        map.SetAt(keys::kPartner[index], partner);
        return true;
    }
    return false;
}

void ClearPartners(TDbXDataMap& map, int count) {
    // A partner that was never there stays absent, so that a copy keeps its original's keys.
    for (int index = 0; index < count; ++index) {
        if (map.Has(keys::kPartner[index])) map.SetAt(keys::kPartner[index], 0);
    }
}

void RecordPortMoves(const TDbImpBase& imp, const DuctPorts& before, const DuctPorts& after) {
    // Entries are found by position, so a port that takes another's old place has to wait until that one has left.
    for (const bool waited : {false, true}) {
        for (int index = 0; index < std::ssize(before); ++index) {
            const AcGePoint3d& from = before[index].at;
            const AcGePoint3d& to = after[index].at;
            // Say port 0 goes from A to B and port 1 from B to C. Port 0 waits, port 1 moves in
            // the first pass, and port 0 follows in the second. A target where no port was gives
            // the port's own index, so it need not wait.
            const bool waits = FindPort(before, to).value_or(index) != index;
            if (waits == waited && from.distanceTo(to) > g_fZero) imp.UpdateIntfRecordMove(from, to);
        }
    }
}

TInterfaceModifyMsg ToolKitMessage(AcDbObjectId object, const AcGeMatrix3d& transform) {
    TInterfaceModifyMsg message = TransformedMessage(object, transform);
    message.SetInterfaceOper(TDb::kOperToolKit);
    return message;
}

void AnnounceErase(const TDbImpBase& imp, bool erasing) {
    // Undoing an erase sends nothing, nor does erasing outside model space or with automatic
    // connection off.
    if (erasing && IsAutoConnect() && imp.IsInModelSpace()) WriteMessage(ToolKitMessage(imp.OwnerId()));
}
