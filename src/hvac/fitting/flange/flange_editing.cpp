// How a flange is joined, keeps its thickness, and slides along its run or leaves it.
#include "cad/database/open.h"
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "hvac/common/host_run.h"
#include "hvac/fitting/flange/flange.h"
#include "hvac/hvac_duct.h"
#include "kernel/globals.h"

using namespace fitting_keys;
using Status = TDbImpBase::Status;

namespace {

/// A one-line flange is just thick enough for its two ports to be told apart.
constexpr double kOneLineThickness = 0.2;
constexpr double kThickness = 50;

/// A partner that cannot be asked is believed.
bool IsHeldBy(AcDbObjectId partner, const AcGePoint3d& port) {
    // A partner that opens counts only if it still has an interface at this port, so a recorded id
    // alone is not enough. A null id that does not open means the port is free.
    const TAcDbObjectPtr<TDbInterfacesObj> object(partner);
    TInterface found;
    return object ? object->GetInterface(port, found) != 0 : partner.isValid();
}

}  // namespace

int THImpHvacFlange::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    // So short an axis gives its direction only roughly.
    const TTempGeTol tolerance(VyxGeLib::_angSnap);
    return SkirtedFitting::HasInterface(at, direction);
}

// Returns 0 unless the point lies at both ports. The given order is tried first, then the swapped
// one, and nothing is stored until both neighbours fit.
int THImpHvacFlange::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId first, AcDbObjectId second) {
    const DuctPorts ports = ReadPorts();
    if (!IsAtPort(at, ports[0].at) || !IsAtPort(at, ports[1].at)) return 0;
    for (const auto& [atStart, atEnd] : {std::pair(first, second), std::pair(second, first)}) {
        if (!CanJoin(atStart, ports[0]) || !CanJoin(atEnd, ports[1])) continue;
        Map().SetAt(keys::kPartner[0], atStart);
        Map().SetAt(keys::kPartner[1], atEnd);
        return 1;
    }
    return 0;
}

int THImpHvacFlange::IsValid(TDbXDataMap* target) {
    // This is a copy taken before the edit, so the old end position is still at hand for the
    // interface record after the map has changed.
    const FlangeShape shape = Shape();
    const bool oneLine = Map().Find<FlangeStyle>(kStyle) == FlangeStyle::kOneLine;
    const AcGeVector3d along = shape.axis * (oneLine ? kOneLineThickness : kThickness);

    // A free end gives way first, then a duct, which can be shortened.
    const AcDbObjectId atStart = Map().Get(keys::kPartner[0], AcDbObjectId());
    const AcDbObjectId atEnd = Map().Get(keys::kPartner[1], AcDbObjectId());
    // If both ends are free, the start moves. If both are held, the start moves only when its
    // partner is a duct, and otherwise the end does. With a free start, ends at 0 and 0.2 and a
    // thickness of 50, the start goes to -49.8 and the end stays.
    const bool startGivesWay =
        !IsHeldBy(atStart, shape.start) || (IsHeldBy(atEnd, shape.end) && TAcDbObjectPtr<TDbHvacDuct>(atStart));

    const Key key = startGivesWay ? kStartPoint : kEndPoint;
    const AcGePoint3d point = startGivesWay ? shape.end - along : shape.start + along;
    Map().SetAt(key, point);
    if (target) target->SetAt(key, point);
    UpdateIntfRecordMove(startGivesWay ? shape.start : shape.end, point);
    return 1;
}

bool THImpHvacFlange::CheckMoveOnHostDuct(const AcGeMatrix3d& transform) const {
    const auto host = [this](int index) {
        TInterface port;
        GetInterface(index, port);
        return IsHeldBy(port.GetConnectObject(), port.GetPosition()) ? port.GetConnectObject() : AcDbObjectId();
    };
    const FlangeShape shape = Shape();
    // A reversed axis also counts as parallel, so a half turn can still stay on the run.
    return shape.axis.isParallelTo(transform * shape.axis) &&
           LiesOnHostRun(host(0), host(1), transform * shape.Middle(), shape.Length() / 2);
}

Status THImpHvacFlange::subTransformBy(const AcGeMatrix3d& transform) {
    // Asked before the shape changes, because the check applies the transform to the stored points
    // itself. Afterwards it would count the move twice.
    const bool staysOnHost = CheckMoveOnHostDuct(transform);
    TransformShape(Layout().shape, transform, Map());
    if (!IsInModelSpace()) return Acad::eOk;
    if (IsAutoConnect()) {
        WriteMessage(TransformedMessage(OwnerId(), transform));
        if (!staysOnHost) WriteMessage(ToolKitMessage(OwnerId(), transform));
    }
    // The interface records follow in model space even when the neighbours are not told.
    UpdateIntfRecordTransform(transform);
    return Acad::eOk;
}

void THImpHvacFlange::MoveWhole(const AcGeMatrix3d& translation) {
    // In model space exactly one TransformedMessage results: from this call when AutoConnect is
    // on, from the line below when it is off.
    subTransformBy(translation);
    // Only the message that the neighbours follow: the one for the sibling modules' tool kits stays with the setting.
    if (!IsAutoConnect() && IsInModelSpace()) WriteMessage(TransformedMessage(OwnerId(), translation));
}

Status THImpHvacFlange::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    const auto dragged = ChooseGrip(indices);
    if (!dragged) return Acad::eOk;
    const TDb::Position grip = dragged->grip;
    // Read before the move, so the announcement further down has to add the offset. A grip that
    // belongs to no port uses the start.
    const AcGePoint3d point = ReadPorts()[PortOfGrip(grip).value_or(0)].at;
    if (TDb::IsDrawGrip(grip)) return StartDrawingAt(point, grip, offset, {TDb::kRun});

    const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
    const bool staysOnHost = CheckMoveOnHostDuct(translation);
    Translate(offset);
    // The flange itself has moved by now; without an id or AutoConnect, just the messages are left
    // out.
    if (OwnerId().isNull() || !IsAutoConnect()) return Acad::eOk;
    if (staysOnHost) {
        AnnounceGripMove(point + offset, grip, offset);
    } else {
        WriteMessage(ToolKitMessage(OwnerId(), translation));
    }
    return Acad::eOk;
}
