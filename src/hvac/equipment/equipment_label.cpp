/*
 * Places and draws the model text of a piece of equipment from its parameter map, as a temporary
 * text entity handed to the stream.
 */
#include "hvac/equipment/equipment_label.h"

#include "cad/geometry/angles.h"
#include "connection/interfaces_obj.h"
#include "core/ucs.h"
#include "hvac/equipment/equipment_keys.h"
#include "kernel/text.h"

using namespace equipment_keys;

namespace {

constexpr double kDefaultHeight = 3.0;

}  // namespace

AcGePoint3d EquipmentLabelPoint(const TDbXDataMap& map) {
    return map.Get(kLabelPoint, map.Get(kOrigin, AcGePoint3d()));
}

void DrawEquipmentLabel(const TDbInterfacesObj& owner, const TDbXDataMap& map, QXGiExplodeDrawBase& stream) {
    if (map.Get(kLabelShown, 0) == 0) return;
    AcGeVector3d direction = map.Get(kLengthDirection, AcGeVector3d::kXAxis);
    // Between a quarter and three quarters of a turn from the UCS X axis it would read upside down.
    const double angle = GetUcsXAxis().angleTo(direction, GetUcsZAxis());
    // A direction at 180 degrees is turned to 0. At exactly 90 it stays, and at exactly 270 it is
    // reversed to 90.
    if (angle > kHalfPi && angle <= 3 * kHalfPi) direction = -direction;

    TDbText label;
    // Must come before the layer is set below, or the owner's properties would replace the label's
    // own layer.
    label.setPropertiesFrom(&owner, true);
    label.SetText(map.Get(kModel, L""));
    label.SetStyle(map.Get(kLabelStyle, AcDbObjectId()));
    label.SetHeight(map.Get(kLabelHeight, kDefaultHeight), true);
    label.SetLocation(EquipmentLabelPoint(map));
    // Readability was judged in the UCS, but the rotation is measured from the world X axis.
    label.SetRotation(AcGeVector3d::kXAxis.angleTo(direction, AcGeVector3d::kZAxis));
    label.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
    if (const AcDbObjectId layer = map.Get(kLabelLayer, AcDbObjectId()); !layer.isNull()) label.setLayer(layer);
    label.SetBackgroundMask(map.Get(kLabelMask, 0) != 0);
    stream.DrawEntity(label);
}
