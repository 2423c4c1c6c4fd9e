// The kernel library as the host loads it.
#include <array>

#include "cad/runtime/dynamic_linker.h"
#include "kernel/document.h"
#include "kernel/text.h"

namespace {

std::array<AcRxClass*, 5> Classes() {
    return {TDbEntity::desc(), TDbCurveEntity::desc(), TDbText::desc(), TDbMText::desc(), TDbConfig::desc()};
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        acrxDynamicLinker()->unlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        for (AcRxClass* rxClass : Classes()) newAcRxClass(rxClass);
    } else if (message == AcRx::kUnloadAppMsg) {
        for (AcRxClass* rxClass : Classes()) deleteAcRxClass(rxClass);
        // The library stays in memory while a program links against it.
        g_nSaveZarnVer = kCurrentSaveVersion;
        g_nProductId = kDefaultProductId;
    }
    return AcRx::kRetOK;
}
