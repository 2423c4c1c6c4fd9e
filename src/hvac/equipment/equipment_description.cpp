#include "hvac/equipment/equipment_description.h"

#include "cad/editor/transcript.h"
#include "core/text.h"
#include "kernel/xdata_map.h"

CString SpacedPointText(const TDbXDataMap& map, keys::Key key) {
    const auto point = map.Find<AcGePoint3d>(key);
    if (!point) return {};
    return FormatDouble(point->x, 6) + L", " + FormatDouble(point->y, 6) + L", " + FormatDouble(point->z, 6);
}

void ListElevation(const TDbXDataMap& map) {
    acutPrintf(L"\n\t\t\t\t\t标高: %.0fm", map.Get(keys::kOrigin, AcGePoint3d()).z * 0.001);
}

Acad::ErrorStatus GetEquipmentClassID(CLSID* classId) {
    if (!classId) return Acad::eInvalidInput;
    *classId = {0xE8E3F7B5, 0xC79C, 0x4C03, {0xB9, 0xB8, 0x5E, 0xB6, 0xF6, 0xE6, 0xFE, 0x8F}};
    return Acad::eOk;
}
