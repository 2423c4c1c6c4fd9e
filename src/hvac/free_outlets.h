// Air outlets that sit on a duct without being joined to it. A duct that moves takes them along.
#pragma once

#include "cad/database/object_id.h"

class TDbHvacDuct;

/// The free outlets of the working drawing's model space at an end or on a face of the duct, in database order.
AcDbObjectIdArray FindFreeAirletsOnDuct(const TDbHvacDuct& duct);
