// Reading an object without opening it. For the host's own queries, which must answer whatever a module holds open.
#pragma once

#include "cad/database/object.h"

/// The object behind an id, erased or not; null for an id that is not valid.
const AcDbObject* acdbPeekObject(AcDbObjectId id);
