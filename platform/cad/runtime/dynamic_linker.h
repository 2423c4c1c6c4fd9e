// Loads and unloads application modules and sends them the application messages.
//
// A module exports `extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void* appId)`.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/runtime/rx_dictionary.h"

namespace AcRx {

enum AppMsgCode : int { kInitAppMsg = 1, kUnloadAppMsg = 2, kLoadDwgMsg = 3, kSaveMsg = 9 };
enum AppRetCode : int { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

class AcRxDynamicLinker : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcRxDynamicLinker);
    AcRxDynamicLinker();
    ~AcRxDynamicLinker() override;

    /// Loads a module by file name and sends it the init message. True for one that is loaded already.
    bool loadModule(std::wstring_view fileName, bool printIt = false, bool asCommand = false);
    /// Sends the unload message and releases the library. Refused for a module that is still locked, and while an
    /// open drawing holds an object of one of its classes, whose code would vanish under it.
    bool unloadModule(std::wstring_view fileName);
    /// Unloads every module that may be, each before those that it has loaded.
    void unloadAllModules();
    bool isModuleLoaded(std::wstring_view fileName) const;
    /// Why the last load or unload failed.
    const std::wstring& lastError() const { return lastError_; }

    /// Sends the load-drawing or save message to every module, in load order.
    void sendMessage(AcRx::AppMsgCode message);

    bool unlockApplication(void* appId);
    bool registerAppMDIAware(void* appId);
    bool isAppMDIAware(std::wstring_view fileName) const;

    /// Enters a service in the service dictionary; false when the name is taken.
    bool registerService(std::wstring_view name, AcRxService* service);

    /// The database's way to say that a class still has objects.
    using ClassInUse = bool (*)(const AcRxClass*);
    void setClassInUseTest(ClassInUse test) { classInUse_ = test; }

private:
    struct Module;
    Module* Find(std::wstring_view fileName) const;
    Module* Find(const void* appId) const;
    bool Fail(std::wstring_view fileName, std::wstring_view reason);

    std::vector<std::unique_ptr<Module>> modules_;
    std::wstring lastError_;
    ClassInUse classInUse_ = nullptr;
};

/// The system registry's "DynamicLinker".
AcRxDynamicLinker* acrxDynamicLinker();

/// The host's own key under HKEY_LOCAL_MACHINE, below which modules ask to be loaded on demand.
inline const wchar_t* acrxObjectDBXRegistryKey() {
    return L"Software\\CadHost\\ObjectDBX";
}
