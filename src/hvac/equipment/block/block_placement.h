// Where a block-based piece of equipment places its blocks.
#pragma once

#include "cad/geometry/matrix.h"
#include "hvac/equipment/block_drawing.h"

class TDbXDataMap;

/// The scale factors of its blocks: the sizes (1 when absent) times "Vt7" (zero when absent). The height is at
/// least 1 before it is scaled, and a height factor of exactly 1 is kept as it is.
AcGeScale3d EquipmentBlockScale(const TDbXDataMap& map);

/// The placement of its blocks: at "Pt0", with that scale, turned from the world X axis to "Vt5" about "Normal".
BlockInsert EquipmentBlockInsert(const TDbXDataMap& map);
