// Drawing a valve's gallery block. A block may be drawn whole, or put together from named sub-blocks that are scaled
// apart, so that a handle or a row of damper leaves keeps its proportions while the body takes the valve's size.
#pragma once

#include "cad/database/object_id.h"

class QXGiExplodeDrawBase;
class TDbXDataMap;
struct ValveShape;

namespace valve {

enum class View { kPlan, kBody };

/// False, and nothing drawn, when the id names no block.
bool DrawGalleryBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const ValveShape& shape, const TDbXDataMap& map,
                      View view);

}  // namespace valve
