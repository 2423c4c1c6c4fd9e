// The tee's 3D body: open at its ports, coarser where "MinDiffAng" is larger.
#pragma once

#include "hvac/fitting/tee/tee_shape.h"
#include "kernel/shapes.h"

class QXGiExplodeDrawBase;

namespace tee {

/// A rectangular tee whose port axes do not meet gets a plain body of seven faces, whatever its style.
void DrawBody(const TeeShape& tee, const TDbXDataMap& map, QXGiExplodeDrawBase& stream);

/// The top and bottom corners of the three port sections: A and B of the start, the branch and the end.
PortPrism SectionPrismPoints(const TeeShape& tee, const TDbXDataMap& map);

/// The five faces of that prism: top, bottom, the back wall and the inner walls to either side of the branch. None
/// when the branch's walls run along the main run's.
std::vector<QXGePoly2D> SectionPrismPolygons(const TeeShape& tee, const TDbXDataMap& map);

}  // namespace tee
