// The reducer in plan: its outline and inner curves, and the outline polyline and faces that cover what lies under it.
// Each follows the way the reducer lies (`ReducerView`) and its two sections.
#pragma once

#include <memory>
#include <vector>

#include "core/curve_chain.h"
#include "core/quad.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/reducer/reducer_shape.h"

class AcDbPolyline;

namespace reducer {

/// Outline (not `inside`) or inner curves. Answers whether the reducer has any for its view and sections.
bool AppendPlanCurves(const ReducerShape& shape, bool inside, const LineStyles& styles, TComplexCurve& chain);

/// The closed outline. None for a section that has no geometry. A band as wide as `bandWidth` in single-line display,
/// where the reducer is seen from the side.
std::unique_ptr<AcDbPolyline> CoverPolyline(const ReducerShape& shape, double bandWidth);
/// None for a section that has no geometry. A band as wide as `bandWidth` in single-line display.
std::optional<std::vector<Quad>> CoverFaces(const ReducerShape& shape, double bandWidth);

/// An upright reducer's section at one end, seen from above: its centre, then its rim, closed. A rectangle has 6
/// points, a circle 26; any other section only its centre. Empty when the reducer is not upright.
std::vector<AcGePoint3d> EndViewSection(const ReducerShape& shape, const ReducerEnd& end);

}  // namespace reducer
