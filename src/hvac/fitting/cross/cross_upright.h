// How a cross standing upright is seen from above: the band of the run that lies level, and what the other ports
// show of themselves across it.
#pragma once

#include "hvac/common/contour.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/cross/cross_shape.h"

namespace cross {

/// Empty where the style, section and placing have no outline upright.
Contour UprightContour(const CrossShape& cross, const TDbXDataMap& map);

/// The mouths across the band, the parts of a round port's circle inside it, or the outline again where both passes
/// draw the same.
void AppendUprightInnerLines(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles,
                             TComplexCurve& chain);

}  // namespace cross
