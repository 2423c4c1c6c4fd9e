/*
 * Gathers the ids of air outlets that touch a duct but have no live partner at their port. The
 * duct is first reduced to its axis, up direction and section; what lies near it in the current
 * drawing then has to pass a test for kind and joint, and after that one for position. Nothing is
 * altered here: TDbHvacDuct::MoveNextToAirLet does the moving with the ids returned.
 */
#include "hvac/free_outlets.h"

#include "cad/database/database.h"
#include "core/keys.h"
#include "core/vectors.h"
#include "hvac/common/section_shape.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"

namespace {

/// An outlet reaches as far as it is thick. None is taken to be thicker than this, so that only the duct's
/// surroundings have to be searched.
constexpr double kLongestReach = 2000;

struct DuctBody {
    AcGePoint3d start;
    AcGePoint3d end;
    AcGeVector3d up;
    double width;
    double height;
};

// A round section has its one size under kWidth, which serves as the height too, so the face test
// needs no case of its own for round ducts.
DuctBody BodyOf(const TDbHvacDuct& duct) {
    const TDbXDataMap& map = *duct.GetSpecialtyData();
    const double width = map.Get(keys::kWidth, 0.0);
    const bool isRound = map.Get(keys::kSection, SectionShape::kRectangular) == SectionShape::kRound;
    return {duct.StartPoint(), duct.EndPoint(), duct.normal(), width, isRound ? width : map.Get(keys::kHeight, 0.0)};
}

bool IsFreeAirlet(const TDbHvacEquipment& equipment) {
    if (equipment.GetSpecialtyData()->Get(keys::kKind, TDb::kNoKind) != TDb::kAirOutlet) return false;
    TInterface port;
    equipment.GetInterface(0, port);
    return !port.GetConnectObject().isLive();
}

bool IsAirletOnDuct(const TDbXDataMap& outlet, const DuctBody& duct) {
    const AcGePoint3d at = outlet.Get(keys::kOrigin, AcGePoint3d());
    const AcGeVector3d facing = outlet.Get(keys::kNormal, AcGeVector3d());
    // With the 1 added, an outlet of no stored height still counts when it lies less than 1 from
    // the end or face.
    const double reach = outlet.Get(keys::kHeight, 0.0) + 1;
    const AcGeVector3d axis = duct.end - duct.start;
    if (ClassifyPointOnSegment(duct.start, duct.end, at) != SegmentPlace::kOffLine) {
        return facing.isParallelTo(axis) && reach > std::min(at.distanceTo(duct.start), at.distanceTo(duct.end));
    }

    const AcGePoint3d foot = ProjectedOnLine(at, duct.start, axis);
    if (ClassifyPointOnSegment(duct.start, duct.end, foot) != SegmentPlace::kInside) return false;
    // With a duct 400 high and an outlet 150 thick facing along the up direction, the reach is
    // 151: at 300 from the axis it is 100 off the face and counts, at 360 it is 160 off and does
    // not.
    const double fromAxis = at.distanceTo(foot);
    return (facing.isParallelTo(duct.up) && reach > std::abs(fromAxis - duct.height / 2)) ||
           (facing.isPerpendicularTo(duct.up) && reach > std::abs(fromAxis - duct.width / 2));
}

}  // namespace

AcDbObjectIdArray FindFreeAirletsOnDuct(const TDbHvacDuct& duct) {
    if (!acdbCurDwg()) return {};
    const DuctBody body = BodyOf(duct);
    const double margin = std::max(std::abs(body.width), std::abs(body.height)) / 2 + kLongestReach;
    AcDbExtents surroundings;
    for (const AcGePoint3d& end : {body.start, body.end}) {
        surroundings.addPoint(end - AcGeVector3d(margin, margin, 0));
        surroundings.addPoint(end + AcGeVector3d(margin, margin, 0));
    }

    AcDbObjectIdArray outlets;
    for (const AcDbObjectId id : acdbCurDwg()->entitiesNear(surroundings)) {
        const TAcDbObjectPtr<TDbHvacEquipment> equipment(id);
        if (equipment && IsFreeAirlet(*equipment) && IsAirletOnDuct(*equipment->GetSpecialtyData(), body)) {
            outlets.append(id);
        }
    }
    return outlets;
}
