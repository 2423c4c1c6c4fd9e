// The tee's ladder body.
#pragma once

#include "electrical/tee/tee_shape.h"

class QXGiExplodeDrawBase;

namespace tray::tee {

/// Nothing for the corner kinds, which have no ladder.
void DrawLadder(const TeeFrame& frame, const TDbXDataMap& map, QXGiExplodeDrawBase& stream);

}  // namespace tray::tee
