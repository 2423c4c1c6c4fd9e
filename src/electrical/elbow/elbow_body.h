// The 3D body of a tray elbow: sheet metal for troughs and trays, with an optional cover and partition boards, and
// rails and rungs for ladders.
#pragma once

#include "electrical/elbow/elbow_shape.h"

class QXGiExplodeDrawBase;

namespace elbow {

/// A code-1 elbow with a square corner stores its ports, as its outline does.
void DrawElbowBody(const ElbowShape& shape, TDbXDataMap& map, int color, QXGiExplodeDrawBase& stream);

}  // namespace elbow
