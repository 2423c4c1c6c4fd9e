/*
 * Turns the sizes, factors and directions in an equipment's map into the scale and placement of
 * its blocks.
 */
#include "hvac/equipment/block/block_placement.h"

#include <algorithm>

#include "hvac/equipment/equipment_keys.h"
#include "kernel/xdata_map.h"

using namespace equipment_keys;

AcGeScale3d EquipmentBlockScale(const TDbXDataMap& map) {
    const AcGeVector3d factors = map.Get(kBlockScale, AcGeVector3d());
    // Height 300 with factor 0.5 gives 150; with factor 1 it gives 1, not 300.
    const double height = factors.z == 1.0 ? 1.0 : std::max(map.Get(kHeight, 1.0), 1.0) * factors.z;
    return {map.Get(kLength, 1.0) * factors.x, map.Get(kWidth, 1.0) * factors.y, height};
}

BlockInsert EquipmentBlockInsert(const TDbXDataMap& map) {
    return {map.Get(kOrigin, AcGePoint3d()), EquipmentBlockScale(map),
            AngleAbout(map.Get(kLengthDirection, AcGeVector3d()), map.Get(kNormal, AcGeVector3d()))};
}
