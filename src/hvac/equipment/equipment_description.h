// What the HVAC equipment kinds share in describing themselves.
#pragma once

#include "cad/database/object_id.h"
#include "cad/database/types.h"
#include "cad/runtime/status.h"
#include "core/keys.h"
#include "system/wide_string.h"

class TDbXDataMap;

/// "x, y, z" with six decimals each, or empty when the map has no such point.
CString SpacedPointText(const TDbXDataMap& map, keys::Key key);

/// The elevation of "Pt0" in whole metres, on a line of the list.
void ListElevation(const TDbXDataMap& map);

/// The one class id of all HVAC equipment, which names the palette's wrapper for it.
Acad::ErrorStatus GetEquipmentClassID(CLSID* classId);
