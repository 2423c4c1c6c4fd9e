// A duct elbow in plan: the outline (`MakeCurves`) and the lines inside it (`GetCurvesInSide`).
#pragma once

#include "core/curve_chain.h"

class TDbXDataMap;

namespace elbow {

enum class PlanPart { kOutline, kInside };

/// Appends what the elbow's style draws of that part, and answers whether anything is drawn. A bend that cannot be
/// built, a sloped rectangular elbow in a style with sharp corners and a style outside 1 to 16 append nothing.
int AppendPlan(const TDbXDataMap& map, AcDbObjectId ownerLayer, PlanPart part, TComplexCurve& chain);

}  // namespace elbow
