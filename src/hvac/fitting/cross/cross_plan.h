// How a cross lies to the current UCS, and its outline seen along the UCS Z axis.
#pragma once

#include <optional>

#include "hvac/common/contour.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/cross/cross_shape.h"

enum class CrossView {
    kPlan,     ///< The cross's plane lies level.
    kUpright,  ///< Its plane stands upright, the main run level or plumb.
    kNone,     ///< Anything else, or no plane.
};

CrossView ClassifyView(const CrossShape& cross, const TDbXDataMap& map);

namespace cross {

/// How far a round socket's main ports reach into the cross where the map does not say.
double RoundSocketCollar(const CrossShape& cross);

/// The round socket style's corners: the main collars' inner corners on branch 1's side (start, end) and on branch
/// 2's side, and where each branch's sides meet the main run's walls.
struct RoundSocketCorners {
    AcGePoint3d start1, start2, end1, end2;
    AcGePoint3d branch1Start, branch1End, branch2Start, branch2End;
};
std::optional<RoundSocketCorners> RoundSocketCornersOf(const CrossShape& cross);

/// The right-angle and crossing styles' corners at the branches' end sides: the crossing's are the branches' inner
/// corners; the right-angle style runs those sides on to the end's walls, meeting them square. Branch 1's, then
/// branch 2's; nothing where a side runs along the end's wall.
std::optional<std::pair<AcGePoint3d, AcGePoint3d>> RightAngleCorners(const CrossShape& cross);

/// Empty where the style, section and view have no outline. The inner lines come apart.
Contour PlanContour(const CrossShape& cross, CrossView view, const TDbXDataMap& map);

/// The level outline: its walls, then its seams and the lines across its ports in the order its style draws them.
void AppendPlanCurves(const CrossShape& cross, const Contour& contour, const LineStyles& styles, TComplexCurve& chain);

/// The centre lines from each port's collar to where the axes meet, and for an upright band the lines where the
/// other ports meet it. Drawn where the centre line is shown or the cross is a single line.
void AppendInnerLines(const CrossShape& cross, CrossView view, const TDbXDataMap& map, const LineStyles& styles,
                      TComplexCurve& chain);

/// The point whose level the cover polyline lies at: the lowest port of a rounded cross in plan, else the start's;
/// upright, branch 1's for a riser seen as a band or circle and for a rectangular socket, else the start's.
AcGePoint3d PolylineLevel(const CrossShape& cross, CrossView view, const TDbXDataMap& map);

/// Whether the style is one of the eight; each draws what its section gives.
bool HasBuilder(const CrossShape& cross);

}  // namespace cross
