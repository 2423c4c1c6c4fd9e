// Takes an object through every operation with each of its keys removed, zeroed and made huge in turn.
#pragma once

#include <string>
#include <string_view>

#include "kernel/xdata_map.h"

/// No operation may crash, hang, throw, leave an object open or give a number that is not finite. A crash or a hang
/// prints the key and the operation. The object and the connection record are of no further use afterwards.
void ExpectSurvivesHostileKeys(AcDbObjectId id, const std::string& name);

/// Whether a text shows a not-a-number or an infinity where a number should be.
bool HasNonNumber(std::string_view text);
bool IsFiniteMap(const TDbXDataMap& map);
