// How a tee lies to the current UCS, and its outline seen along the UCS Z axis in each view.
#pragma once

#include <memory>

#include "hvac/common/contour.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/tee/tee_shape.h"

enum class TeeView {
    kPlan,     ///< The tee's plane is the UCS plan.
    kEnd,      ///< The main run points along the UCS Z axis (a V tee: lies across it, standing on its start).
    kSide,     ///< The main run is level and the tee's plane upright.
    kOblique,  ///< Neither flat nor upright.
    kNone,     ///< Upright with a sloping main run, or without a plane.
};

/// Tested in the order plan, end, side, oblique, with a loose tolerance: within about 5.7° counts. A round mitred tee
/// counts as seen from the side whenever its plane stands upright.
TeeView ClassifyView(const TeeShape& tee);
/// Whether the tee's plane stands upright.
bool IsPlaneVertical(const TeeShape& tee);

/// The round key points of the normal and socket styles: the port sides and centres, where the branch walls meet
/// the main wall, the inner end of the branch axis and where the axes meet. Flattened as the other key points are.
std::optional<std::vector<AcGePoint3d>> RoundKeyPoints(const TDbXDataMap& map);
/// The same of a tee as it is given.
std::optional<std::vector<AcGePoint3d>> RoundKeyPointsOf(const TeeShape& tee);
/// Those of the round mitred style: the three ports, the same moved in by the collar, the seam's corner and the
/// centre of the mitre.
std::optional<std::vector<AcGePoint3d>> MitredRoundKeyPoints(const TDbXDataMap& map);

/// The collar of a round V where the map has none.
inline constexpr double kRoundVCollar = 50.0;
/// Those of the round V: the ports' sides, the branch collar, the back corner, the port points and the necks where
/// each leg widens into the branch. Nothing for a tee that is not round.
std::optional<std::vector<AcGePoint3d>> RoundVKeyPoints(const TDbXDataMap& map);

namespace tee {

/// The outline of a rectangular tee's style over its key points, each at its port's height. Empty when the list is
/// short.
Contour StyleContour(const TeeShape& tee, const std::vector<AcGePoint3d>& keyPoints);

/// Empty where the style, section and view have no outline. Here and below, `tee` is the shape that `map` holds, as
/// read from it.
Contour PlanContour(const TeeShape& tee, TeeView view, const TDbXDataMap& map);

/// The plan outline's walls and then its ports' end lines, in the order of the style's own outline rather than the
/// contour's walk. False, with nothing appended, where the style's points cannot be formed.
bool AppendPlanOutline(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, TComplexCurve& chain);

/// The faces that fill the plan outline of the tee's style, laid over its key points. None where the corners cannot
/// be formed.
std::vector<Quad> PlanFaces(const TeeShape& tee, const TDbXDataMap& map);

/// The centre lines of the plan, each style's in its own order and direction: most run from the start port to where
/// the axes meet and out from there to the end and the branch.
void AppendCenterLines(const TeeShape& tee, const TDbXDataMap& map, const ElementStyle& style, TComplexCurve& chain);
/// One line: the V runs through its branch port, and the others through where their axes meet.
void AppendSingleLine(const TeeShape& tee, const TDbXDataMap& map, const ElementStyle& style, TComplexCurve& chain);
/// A short slanting stroke on the end leg where the tee has a damper.
void AppendDamperMark(const TDbXDataMap& map, const AcGePoint3d& at, TComplexCurve& chain);

/// The inner lines of the plan view: the main wall behind a socket, the damper and the centre lines.
void AppendPlanInnerLines(const TeeShape& tee, const TDbXDataMap& map, const LineStyles& styles, TComplexCurve& chain);

}  // namespace tee

namespace tee {

// The views other than the plan. A rectangular tee seen from the side is its main run's band, seen end-on the
// rectangle from its far side to the branch port. Views without a builder draw nothing.

int AppendViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                     TComplexCurve& chain);
std::unique_ptr<AcDbPolyline> ViewPolyline(const TeeShape& tee, TeeView view, const TDbXDataMap& map);
std::vector<Quad> ViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map);

/// The round ports' sections seen along the UCS Z axis, as end lines: each the half that faces out of the tee, or for
/// the inner lines the halves that lie behind the tee.
void AppendPortOutlines(const TeeShape& tee, const TDbXDataMap& map, bool inner, const ElementStyle& style,
                        TComplexCurve& chain, bool start = true, bool end = true, bool branch = true);

/// A round mitred tee from the side and tilted.
bool IsMitredRoundView(const TeeShape& tee, TeeView view);
int AppendMitredRoundViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles,
                                bool inner, TComplexCurve& chain);
std::vector<Quad> MitredRoundViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map);
std::unique_ptr<AcDbPolyline> MitredRoundViewPolyline(const TeeShape& tee, TeeView view, const TDbXDataMap& map);

/// A round tee's curves in those views where its style lists them in an order of its own: a normal or socket tee from
/// the side and a riser end-on, the same for both requests, and a Y from the side. Nothing where the outline's walk
/// serves.
std::optional<int> AppendRoundViewCurves(const TeeShape& tee, TeeView view, const TDbXDataMap& map,
                                         const LineStyles& styles, bool inner, TComplexCurve& chain);
/// Its cover polyline in those views where its style lists the vertices itself: a normal or socket tee's band and a
/// Y from the side. The band lies level in the world.
std::optional<std::unique_ptr<AcDbPolyline>> RoundViewPolyline(const TeeShape& tee, TeeView view,
                                                               const TDbXDataMap& map);
/// A round tee's outline in the views other than the plan; empty where its style has none there.
Contour RoundViewContour(const TeeShape& tee, TeeView view, const TDbXDataMap& map);
/// Its faces in those views where its style lays them over its key points: a normal or socket tee's bands from the
/// side and tilted. Nothing where the outline's own filling serves.
std::optional<std::vector<Quad>> RoundViewFaces(const TeeShape& tee, TeeView view, const TDbXDataMap& map);
/// What its inner lines add in those views: centre lines, and the Y's branch seen end-on.
void AppendRoundViewInnerLines(const TeeShape& tee, TeeView view, const TDbXDataMap& map, const LineStyles& styles,
                               TComplexCurve& chain);

}  // namespace tee
