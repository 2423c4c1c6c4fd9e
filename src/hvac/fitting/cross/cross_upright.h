// How a cross standing upright is seen from above: the band of the run that lies level, and what the other ports
// show of themselves across it.
#pragma once

#include <optional>
#include <vector>

#include "hvac/common/contour.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/cross/cross_shape.h"

namespace cross {

/// The outline (or with `inner` the inner lines) of an upright cross that is seen as a band (the rectangular normal,
/// rounded and mitred styles, and the right-angle styles of either section) or of a round riser whose branches lean.
/// False for the other styles and placings, which are drawn from their contour.
bool AppendUprightCurves(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles, bool inner,
                         TComplexCurve& chain);

/// The band that covers an upright cross of those styles: its two sides and its ends. Empty for the other styles.
Contour BandContour(const CrossShape& cross, const TDbXDataMap& map);

/// The faces that cover an upright cross where its style lays its own; nothing where its outline is filled.
std::optional<std::vector<Quad>> UprightFaces(const CrossShape& cross, const TDbXDataMap& map);

/// Empty where the style, section and placing have no outline upright.
Contour UprightContour(const CrossShape& cross, const TDbXDataMap& map);

/// The mouths across the band, the parts of a round port's circle inside it, or the outline again where both passes
/// draw the same.
void AppendUprightInnerLines(const CrossShape& cross, const TDbXDataMap& map, const LineStyles& styles,
                             TComplexCurve& chain);

}  // namespace cross
