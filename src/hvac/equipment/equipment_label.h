// The model text that equipment shows beside itself in plan, turned so that it never reads upside down.
#pragma once

#include "cad/geometry/point.h"

class QXGiExplodeDrawBase;
class TDbInterfacesObj;
class TDbXDataMap;

/// Where the label stands: "Pt1", or where the equipment stands when it has no point of its own. (The world origin
/// would put the label of equipment far from it anywhere but there, and a drag of its grip would take it there.)
AcGePoint3d EquipmentLabelPoint(const TDbXDataMap& map);

/// Draws nothing unless "I15" is set.
void DrawEquipmentLabel(const TDbInterfacesObj& owner, const TDbXDataMap& map, QXGiExplodeDrawBase& stream);
