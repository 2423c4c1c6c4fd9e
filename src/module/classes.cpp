#include "module/classes.h"

#include "cad/runtime/dynamic_linker.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "entity/creator_service.h"

namespace {

using Descriptor = AcRxClass* (*)();

/// Each class comes after its parent.
constexpr Descriptor kClasses[] = {
    TDbInterfacesObj::desc,
    TDbInterfaceRecord::desc,
    TDbFittingCreatorService::desc,
};

constexpr struct {
    const wchar_t* name;
    Descriptor serviceClass;
} kServices[] = {
    // Its presence tells sibling modules that this one is loaded.
    {L"VYXPIPEBASE_DBXSERVICE", AcRxService::desc},
};

}  // namespace

void RegisterClasses() {
    for (const Descriptor descriptor : kClasses) newAcRxClass(descriptor());
    acrxBuildClassHierarchy();
    for (const auto& [name, serviceClass] : kServices) {
        AcRxService* service = AcRxService::cast(serviceClass()->create());
        if (!acrxDynamicLinker()->registerService(name, service)) delete service;
    }
}

void UnregisterClasses() {
    for (const auto& service : kServices) delete acrxServiceDictionary()->remove(service.name);
    for (auto row = std::rbegin(kClasses); row != std::rend(kClasses); ++row) deleteAcRxClass((*row)());
}
