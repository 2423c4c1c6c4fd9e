// The module's start and end, and the other messages that the host sends to an application.
#include <memory>

#include "cad/runtime/dynamic_linker.h"
#include "connection/association_reactor.h"
#include "connection/relation_reactor.h"
#include "core/export.h"
#include "core/settings.h"
#include "core/tolerance.h"
#include "kernel/xdata_map.h"
#include "module/classes.h"
#include "module/commands.h"
#include "module/demand_load.h"

namespace {

struct Reactors {
    TDbRelInterfaceReactor relation;
    TDbMakeObjAssocReactor association;
};

std::unique_ptr<Reactors> g_reactors;

void InitModule(void* appId) {
    AcRxDynamicLinker* linker = acrxDynamicLinker();
    linker->loadModule(L"vyx_kernal.arx");
    linker->unlockApplication(appId);
    linker->registerAppMDIAware(appId);

    RegisterClasses();
    g_reactors = std::make_unique<Reactors>();
    g_globalTol = kModuleTol;
    GetGlobalContext()->SetAt(context::kHideDraw, 1);
    RegisterDemandLoad();
    RegisterCommands();
}

void UnloadModule() {
    UnregisterCommands();
    g_reactors.reset();
    UnregisterClasses();
    // A program that links to the module keeps it in memory, and the next load must start afresh all the same.
    GetGlobalContext()->Empty();
}

}  // namespace

extern "C" PIPEBASE_API AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
        case AcRx::kInitAppMsg: InitModule(appId); break;
        case AcRx::kUnloadAppMsg: UnloadModule(); break;
        case AcRx::kLoadDwgMsg: GetQolmParamFromDwg(); break;
        case AcRx::kSaveMsg: MakeSureDwgHasQolmParams(); break;
    }
    return AcRx::kRetOK;
}
