/*
 * Registers the module's runtime classes and services with the host and removes them in the
 * opposite order. Two tables drive both directions, so a class or service added to its table is
 * also taken back on unloading.
 */
#include "module/classes.h"

#include "annotation/cable_label/cable_label.h"
#include "annotation/duct_label/duct_label.h"
#include "annotation/grid_label/grid_label.h"
#include "annotation/relation_label/equ_relative_dim.h"
#include "cad/runtime/dynamic_linker.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "electrical/electrical_cabletry.h"
#include "electrical/electrical_equipment.h"
#include "electrical/electrical_fitting.h"
#include "electrical/electrical_service.h"
#include "entity/part_base.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"
#include "hvac/hvac_service.h"

namespace {

using Descriptor = AcRxClass* (*)();

/// Each class comes after its parent.
constexpr Descriptor kClasses[] = {
    // The framework.
    TDbInterfacesObj::desc,
    TDbPipeBase::desc,
    TDbFittingBase::desc,
    TDbPartBase::desc,
    TDbEquipmentBase::desc,
    TDbInterfaceRecord::desc,
    TDbFittingCreatorService::desc,
    // Cable trays.
    TDbECabletry::desc,
    TDbEFitting::desc,
    TDbEEquipment::desc,
    TDbEImpFittingCreatorService::desc,
    // HVAC.
    TDbHvacDuct::desc,
    TDbHvacFitting::desc,
    TDbHvacEquipment::desc,
    TDbHImpFittingCreatorService::desc,
    // Labels.
    TDbCableDim::desc,
    TDbHvacDimension::desc,
    TDbHvacDimensionEx::desc,
    TDbEquRelativeDim::desc,
};

constexpr struct {
    const wchar_t* name;
    Descriptor serviceClass;
} kServices[] = {
    // Its presence tells sibling modules that this one is loaded.
    {L"VYXPIPEBASE_DBXSERVICE", AcRxService::desc},
    {kElectricalServiceName, TDbEImpFittingCreatorService::desc},
    {kHvacServiceName, TDbHImpFittingCreatorService::desc},
};

}  // namespace

void RegisterClasses() {
    for (const Descriptor descriptor : kClasses) newAcRxClass(descriptor());
    TDbPipeBase::InitMatchProtocol(1);
    // The hierarchy must be built after the classes are added and before the services are created,
    // as creating and casting them relies on it.
    acrxBuildClassHierarchy();
    for (const auto& [name, serviceClass] : kServices) {
        AcRxService* service = AcRxService::cast(serviceClass()->create());
        // The host takes over the service if registration succeeds; if it is refused, the object
        // still belongs to this code and is deleted.
        if (!acrxDynamicLinker()->registerService(name, service)) delete service;
    }
}

void UnregisterClasses() {
    TDbPipeBase::InitMatchProtocol(0);
    // Services go before the classes they are instances of. Removing hands the object back to be
    // deleted, and a null for a name not found does no harm.
    for (const auto& service : kServices) delete acrxServiceDictionary()->remove(service.name);
    // Walking the table backwards deletes child classes before their parents.
    for (auto row = std::rbegin(kClasses); row != std::rend(kClasses); ++row) deleteAcRxClass((*row)());
}
