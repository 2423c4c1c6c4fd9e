// Whether something that sits between two ducts can slide to a new place without leaving their run.
#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

/// Whether the point lies on the line between the far ends of the two ducts, and more than `clearance` from either.
/// An id that is not a duct's is passed over: the run is then the other duct alone, or there is none.
bool LiesOnHostRun(AcDbObjectId firstDuct, AcDbObjectId secondDuct, const AcGePoint3d& point, double clearance);
