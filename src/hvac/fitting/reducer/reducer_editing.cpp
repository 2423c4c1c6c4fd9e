// How a reducer takes its length, follows the sizes of its neighbours, and hands its grips over.
#include "core/settings.h"
#include "entity/edit_messages.h"
#include "hvac/common/port_change.h"
#include "hvac/fitting/reducer/reducer.h"
#include "kernel/globals.h"

using namespace reducer_keys;
using Status = TDbImpBase::Status;

void THImpHvacReducer::PlaceEnd() {
    if (const auto end = ComputeEndPoint(Map())) Map().SetAt(kEndPoint, *end);
}

int THImpHvacReducer::IsValid(TDbXDataMap* target) {
    const auto before = Map().Find<AcGePoint3d>(kEndPoint);
    PlaceEnd();
    const auto after = Map().Find<AcGePoint3d>(kEndPoint);
    if (target && after) target->SetAt(kEndPoint, *after);
    if (before && after && before->distanceTo(*after) > g_fZero) UpdateIntfRecordMove(*before, *after);
    return 1;
}

int THImpHvacReducer::FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs&) {
    if (!IsAddressee(message)) return 0;
    // A neighbour names the joint as it sees it, which may be a little off.
    constexpr double kReach = 1.0;
    const PortChange change(*this, message, kReach);
    const auto port = change.Addressed();
    if (port) {
        const bool atStart = *port == 0;
        const AcGeVector3d offset = change.Offset();
        Map().SetAt(atStart ? kStartPoint : kEndPoint, change.Before(*port).at + offset);
        // The port's own section decides how the size is taken: the two ends of a transition differ.
        if (const auto section = Map().Find<SectionShape>(atStart ? keys::kSection : kEndSection)) {
            const PortSize size = SizeFromMessage(message, *section, normal());
            if (*section == SectionShape::kRectangular || *section == SectionShape::kRound) {
                Map().SetAt(atStart ? kStartWidth : kEndWidth, size.width);
            }
            if (*section == SectionShape::kRectangular) Map().SetAt(atStart ? kStartHeight : kEndHeight, size.height);
        }
        // The far end stays where it is, apart from the change of length.
        const AcGeVector3d eccentricity = Map().Get(kEccentricity, AcGeVector3d());
        Map().SetAt(kEccentricity, atStart ? eccentricity - offset : eccentricity + offset);
    }
    PlaceEnd();
    change.MovePartners();
    change.RecordMoves();
    return port.has_value();
}

Status THImpHvacReducer::subTransformBy(const AcGeMatrix3d& transform) {
    DuctFitting::subTransformBy(transform);
    // The eccentricity is a distance as well as a direction.
    const double scale = transform.scale();
    if (const auto eccentricity = Map().Find<AcGeVector3d>(kEccentricity); eccentricity && scale != 1) {
        Map().SetAt(kEccentricity, *eccentricity * scale);
    }
    return Acad::eOk;
}

Status THImpHvacReducer::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    const auto port = PortOfGrip(grip);
    if (!port) return Acad::eOk;
    const AcGePoint3d point = ReadPorts()[*port].at;
    if (TDb::IsDrawGrip(grip)) {
        // A duct starts here, and the grip edit ends, whether or not a command is set to draw it.
        StartDrawing(PreviewMessage(point, grip, offset, {TDb::kRun}), context::kHvacGripCmd);
    } else {
        HandOverGrip(point, grip, offset);
    }
    return Acad::eOk;
}
