// The grips of a piece of equipment as one list: where each stands, what it does and what its tip says. A kind lists
// them once, and its grip points, grip positions and grip texts are all read from that list.
#pragma once

#include <optional>
#include <vector>

#include "cad/geometry/point.h"
#include "connection/protocol_types.h"
#include "system/arrays.h"
#include "system/wide_string.h"

struct EquipmentGrip {
    AcGePoint3d point;
    TDb::Position position;
    /// Empty for a grip without a tip of its own.
    CString text;
};

using EquipmentGrips = std::vector<EquipmentGrip>;

void AppendGripPoints(const EquipmentGrips& grips, AcGePoint3dArray& points);

/// Nothing for an index beyond the list, where each kind says what a grip does.
std::optional<TDb::Position> GripPosition(const EquipmentGrips& grips, int index);

/// Leaves the text as it is for an index beyond the list or a grip without a tip.
void GripText(const EquipmentGrips& grips, int index, CString& text);
