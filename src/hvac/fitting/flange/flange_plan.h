// A flange in plan: the lines that are drawn, and the area that covers what lies under it.
#pragma once

#include <memory>
#include <vector>

#include "core/curve_chain.h"
#include "hvac/fitting/flange/flange_shape.h"

class AcDbPolyline;

namespace flange {

void AppendOutline(const FlangeShape& flange, TComplexCurve& chain);
void AppendInnerLines(const FlangeShape& flange, TComplexCurve& chain);

/// Null, and no faces, where the flange covers nothing.
std::unique_ptr<AcDbPolyline> CoverPolyline(const FlangeShape& flange);
std::vector<Quad> CoverFaces(const FlangeShape& flange);

}  // namespace flange
