// The model text that equipment shows beside itself in plan, turned so that it never reads upside down.
#pragma once

class QXGiExplodeDrawBase;
class TDbInterfacesObj;
class TDbXDataMap;

/// Draws nothing unless "I15" is set.
void DrawEquipmentLabel(const TDbInterfacesObj& owner, const TDbXDataMap& map, QXGiExplodeDrawBase& stream);
