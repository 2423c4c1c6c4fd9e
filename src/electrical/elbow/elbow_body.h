// The 3D body of a tray elbow: sheet metal for troughs and trays, with an optional cover and partition boards, and
// rails and rungs for ladders.
#pragma once

#include <optional>
#include <vector>

#include "electrical/elbow/elbow_shape.h"

class QXGiExplodeDrawBase;

namespace elbow {

/// A code-1 elbow with a square corner stores its ports, as its outline does.
void DrawElbowBody(const ElbowShape& shape, TDbXDataMap& map, int color, QXGiExplodeDrawBase& stream);

/// A flat face of the body by its corners in order.
using Polygon = std::vector<AcGePoint3d>;

/// The faces of the sheet-metal body of the elbows whose walls are one profile or that turn on their side, as whole
/// polygons, whatever the style; a cover adds its own. Nothing for the other families, whose body is cut as drawn.
std::optional<std::vector<Polygon>> SectionPolygons(const ElbowShape& shape);

}  // namespace elbow
