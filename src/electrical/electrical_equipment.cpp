/*
 * Registers the electrical equipment entity as a run-time class under TDbEquipmentBase.
 */
#include "electrical/electrical_equipment.h"

#include "core/registration.h"

RX_DEFINE_CLASS(TDbEEquipment, TDbEquipmentBase, EntityClassInfo(L"VYX_EEQUIPMENT"));
