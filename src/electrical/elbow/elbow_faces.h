// The closed polyline round a tray elbow's plan outline, and the faces that cover the inside of it.
#pragma once

#include <memory>
#include <vector>

#include "core/quad.h"
#include "electrical/elbow/elbow_plan.h"

class AcDbPolyline;

namespace elbow {

/// Null for the shapes that have none: codes without a shape, and a right-angled flat elbow with a square corner or
/// no corner style. Its round corners bulge as the outline's arcs do.
std::unique_ptr<AcDbPolyline> OutlinePolyline(const ElbowShape& shape, const Outline& outline);

/// Empty for the same shapes, and where the legs lie in a plane that is none of the world's.
std::vector<Quad> OutlineFaces(const ElbowShape& shape, const Outline& outline);

}  // namespace elbow
