// Turned copies of a block, so that equipment need not turn its block each time it is drawn.
#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

class AcDbExtents;
class AcGeScale3d;

/// The working drawing's copy of `sourceBlock` for equipment with the axes `x` and `y` that faces `direction`; it is
/// made on first use. `scale` comes in along the source block's axes and goes out along the copy's. `extents`, when
/// given, grows by the box of the scaled copy. Null when the source is no block.
AcDbObjectId MakeSpecEquipmentFrame(AcDbObjectId sourceBlock, const AcGeVector3d& x, const AcGeVector3d& y,
                                    const AcGeVector3d& direction, AcGeScale3d& scale, AcDbExtents* extents);
