#include "cad/runtime/dynamic_linker.h"

#include <algorithm>

#include "cad/runtime/class_registry.h"
#include "system/module_loader.h"
#include "system/utf8.h"

RX_DEFINE_HOST_CLASS(AcRxDynamicLinker, AcRxObject);

/// Its address is the application id.
struct AcRxDynamicLinker::Module {
    using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);

    std::wstring fileName;
    HMODULE library = nullptr;
    EntryPoint entryPoint = nullptr;
    bool isLocked = true;
    bool isMdiAware = false;
    std::vector<AcRxClass*> classes;

    AcRx::AppRetCode Send(AcRx::AppMsgCode message) { return entryPoint(message, this); }
};

AcRxDynamicLinker::AcRxDynamicLinker() = default;
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

bool AcRxDynamicLinker::loadModule(std::wstring_view fileName, bool /*printIt*/, bool /*asCommand*/) {
    if (Find(fileName)) return true;
    std::vector<AcRxClass*> othersClasses = acrxKnownClasses();
    const HMODULE library = LoadLibraryW(fileName);
    if (!library) return Fail(fileName, FromUtf8(LastModuleError()));
    const auto entryPoint = reinterpret_cast<Module::EntryPoint>(GetProcAddress(library, "acrxEntryPoint"));
    if (!entryPoint) {
        FreeLibrary(library);
        return Fail(fileName, L"it has no entry point");
    }

    Module* module =
        modules_.emplace_back(std::make_unique<Module>(Module{std::wstring(fileName), library, entryPoint})).get();
    const auto place = [&] { return std::ranges::find(modules_, module, &std::unique_ptr<Module>::get); };
    if (module->Send(AcRx::kInitAppMsg) != AcRx::kRetOK) {
        modules_.erase(place());
        FreeLibrary(library);
        return Fail(fileName, L"it failed to start");
    }

    // The modules that this one has loaded meanwhile come before it, and keep their own classes.
    std::rotate(place(), place() + 1, modules_.end());
    for (const auto& other : modules_) {
        othersClasses.insert(othersClasses.end(), other->classes.begin(), other->classes.end());
    }
    module->classes = acrxKnownClasses();
    std::erase_if(module->classes, [&](AcRxClass* rxClass) { return std::ranges::count(othersClasses, rxClass) > 0; });
    return true;
}

bool AcRxDynamicLinker::unloadModule(std::wstring_view fileName) {
    Module* module = Find(fileName);
    if (!module) return Fail(fileName, L"it is not loaded");
    if (module->isLocked) return Fail(fileName, L"it is locked");
    if (classInUse_ && std::ranges::any_of(module->classes, classInUse_)) {
        return Fail(fileName, L"an open drawing holds its objects");
    }
    if (module->Send(AcRx::kUnloadAppMsg) != AcRx::kRetOK) return Fail(fileName, L"it refused to stop");

    const HMODULE library = module->library;
    std::erase_if(modules_, [module](const auto& listed) { return listed.get() == module; });
    FreeLibrary(library);
    return true;
}

void AcRxDynamicLinker::unloadAllModules() {
    std::vector<std::wstring> names;
    for (const auto& module : modules_) names.insert(names.begin(), module->fileName);
    for (const std::wstring& name : names) unloadModule(name);
}

bool AcRxDynamicLinker::isModuleLoaded(std::wstring_view fileName) const {
    return Find(fileName) != nullptr;
}

void AcRxDynamicLinker::sendMessage(AcRx::AppMsgCode message) {
    // By index, since a module may load another as it answers.
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->Send(message);
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
    Module* module = Find(appId);
    if (module) module->isLocked = false;
    return module != nullptr;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
    Module* module = Find(appId);
    if (module) module->isMdiAware = true;
    return module != nullptr;
}

bool AcRxDynamicLinker::isAppMDIAware(std::wstring_view fileName) const {
    const Module* module = Find(fileName);
    return module && module->isMdiAware;
}

bool AcRxDynamicLinker::registerService(std::wstring_view name, AcRxService* service) {
    if (!service || acrxServiceDictionary()->at(name)) return false;
    acrxServiceDictionary()->atPut(name, service);
    return true;
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::Find(std::wstring_view fileName) const {
    const auto found = std::ranges::find(modules_, fileName, &Module::fileName);
    return found == modules_.end() ? nullptr : found->get();
}

AcRxDynamicLinker::Module* AcRxDynamicLinker::Find(const void* appId) const {
    const auto found = std::ranges::find_if(modules_, [appId](const auto& module) { return module.get() == appId; });
    return found == modules_.end() ? nullptr : found->get();
}

bool AcRxDynamicLinker::Fail(std::wstring_view fileName, std::wstring_view reason) {
    lastError_ = std::wstring(fileName).append(L": ").append(reason);
    return false;
}

AcRxDynamicLinker* acrxDynamicLinker() {
    static auto* const linker = new AcRxDynamicLinker;
    return linker;
}
