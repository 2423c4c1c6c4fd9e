/*
 * Writes two linked registry entries: the application key names the loader key in REGPATH, and the
 * loader key holds the path of the module file. Both use loaderPath, so they stay in step.
 */
#include "module/demand_load.h"

#include "cad/runtime/dynamic_linker.h"
#include "system/module_loader.h"
#include "system/registry.h"

void RegisterDemandLoad() {
    constexpr std::uint32_t kLoadControls = 0x29;
    const std::wstring name = L"vyx_PipeBase";
    const std::wstring loaderPath = L"Software\\Autodesk\\ObjectARX\\3.0\\SampleApps\\TDbECabletry\\" + name;

    const HMODULE module = GetModuleHandleW(name + L".arx");
    // If no module is loaded under this file name, nothing is written.
    if (!module) return;

    RegistryKey& application = HKEY_LOCAL_MACHINE.Create(acrxObjectDBXRegistryKey() + (L"\\Applications\\" + name));
    application.SetValue(L"LOADCTRLS", kLoadControls);
    application.SetValue(L"REGPATH", L"\\\\HKEY_LOCAL_MACHINE\\" + loaderPath);

    RegistryKey& loader = HKEY_LOCAL_MACHINE.Create(loaderPath);
    loader.Create(L"Loader").SetValue(L"MODULE", GetModuleFileNameW(module));
    loader.Create(L"Name").SetValue(name, name);
}
