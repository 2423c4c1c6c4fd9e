// The trough or tray body of the upright tees: sheet faces of the main run's box with its opening, and of the
// branch, straight for half its length and then flaring into the opening.
#pragma once

#include "electrical/tee/tee_shape.h"

class QXGiExplodeDrawBase;

namespace tray::tee {

/// Kinds 2, 3, 4, 5, 8 and 9; nothing for the others. The cover's faces come when "Cover" is 1, and a reducing kind 2
/// takes "MinBrB" for its branch.
void DrawUprightSolid(const TeeFrame& frame, const TDbXDataMap& map, QXGiExplodeDrawBase& stream);

}  // namespace tray::tee
