// The lines that a tray elbow draws within its plan outline: the centre line along the legs' axes, the lines across the
// outline again as centre lines, and the partition boards.
#pragma once

#include "core/curve_chain.h"
#include "electrical/elbow/elbow_shape.h"

namespace elbow {

/// Appends them, without their widths.
void AddInnerLines(const ElbowShape& shape, const TDbXDataMap& map, TComplexCurve& lines);

}  // namespace elbow
