#pragma once

#include "entity/equipment_base.h"
#include "entity/leaf_entity.h"

/// A piece of electrical equipment, a tray hanger or a tray support.
class PIPEBASE_API TDbEEquipment : public LeafEntity<TDbEEquipment, TDbEquipmentBase> {
public:
    RX_DECLARE_CLASS(TDbEEquipment);
};
