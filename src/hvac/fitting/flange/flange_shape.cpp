/*
 * Reads a flange from its property map into a plain FlangeShape, so that the drawing code needs no
 * map. The view is settled here once, against the UCS Z axis of that moment, so a shape should be
 * read afresh after the UCS or the map changes.
 */
#include "hvac/fitting/flange/flange_shape.h"

#include "core/settings.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "hvac/common/fitting_keys.h"
#include "hvac/common/line_styles.h"
#include "hvac/common/orientation.h"
#include "kernel/xdata_map.h"

namespace {

/// A duct that falls by less than one in a thousand is still drawn as level.
constexpr AcGeTol kLevelTolerance = MakeTolerance(1.0, 0.001);

FlangeView ViewOf(const AcGeVector3d& axis, const AcGeVector3d& normal) {
    const AcGeVector3d ucsZ = GetUcsZAxis();
    // Comes first and looks only at the height, so a nearly level flange is in plan even if it
    // fails the exact tests below.
    if (normal.isParallelTo(ucsZ, kLevelTolerance)) return FlangeView::kPlan;
    return normal.isPerpendicularTo(ucsZ) && axis.isParallelTo(ucsZ) ? FlangeView::kEndOn : FlangeView::kSide;
}

}  // namespace

FlangeShape FlangeShape::Read(const TDbXDataMap& map, double skirt) {
    FlangeShape flange;
    flange.start = map.Get(fitting_keys::kStartPoint, AcGePoint3d());
    flange.end = map.Get(fitting_keys::kEndPoint, AcGePoint3d());
    flange.axis = Direction(flange.start, flange.end);
    flange.up = GetNormalizedNormal(map);
    flange.left = LeftOf(flange.axis, flange.up);
    flange.section = map.Find<SectionShape>(keys::kSection);
    // A missing style reads as one line, whereas a missing section stays empty.
    flange.style = map.Get(fitting_keys::kStyle, FlangeStyle::kOneLine);
    flange.view = ViewOf(flange.axis, map.Get(keys::kNormal, AcGeVector3d::kZAxis));
    flange.singleLine = IsSingleLine(map);
    flange.width = map.Get(keys::kWidth, 0.0);
    flange.height = map.Get(keys::kHeight, 0.0);
    flange.skirt = skirt;
    return flange;
}

int FlangeShape::RoundSteps() {
    return 1 + StepCount(2 * kPi, GetMinDiffAng());
}
