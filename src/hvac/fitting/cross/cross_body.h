// The cross's 3D body, open at its ports, and the prism on its port sections that sections and the plain body use.
#pragma once

#include <vector>

#include "hvac/fitting/cross/cross_shape.h"
#include "kernel/shapes.h"

class QXGiExplodeDrawBase;

namespace cross {

/// The top and bottom corners of the port sections, once round: A and B of the start, branch 1, the end and
/// branch 2. Sizes as the map holds them, 0 where it has none: the end's height falls back to the start's, a round
/// port's is its diameter.
PortPrism SectionPrismPoints(const CrossShape& cross, const TDbXDataMap& map);

/// The prism's six faces: top, bottom and the four walls between neighbouring ports. None where two walls do not
/// meet.
std::vector<QXGePoly2D> SectionPrismPolygons(const CrossShape& cross, const TDbXDataMap& map);

/// A rectangular cross whose port axes do not meet gets the plain body of ten faces, whatever its style.
void DrawBody(const CrossShape& cross, const TDbXDataMap& map, bool axesMeet, QXGiExplodeDrawBase& stream);

}  // namespace cross
