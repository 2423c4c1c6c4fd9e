/*
 * Reads one list of grips three ways: the points go out in list order, and both index lookups
 * check the index against the list's size before touching an element.
 */
#include "hvac/equipment/grip_list.h"

void AppendGripPoints(const EquipmentGrips& grips, AcGePoint3dArray& points) {
    for (const EquipmentGrip& grip : grips) points.append(grip.point);
}

std::optional<TDb::Position> GripPosition(const EquipmentGrips& grips, int index) {
    if (index < 0 || index >= static_cast<int>(grips.size())) return std::nullopt;
    return grips[index].position;
}

void GripText(const EquipmentGrips& grips, int index, CString& text) {
    if (index >= 0 && index < static_cast<int>(grips.size()) && !grips[index].text.IsEmpty()) text = grips[index].text;
}
