#include "cad/runtime/rx_dictionary.h"

#include <utility>

#include "cad/runtime/dynamic_linker.h"

RX_DEFINE_HOST_CLASS(AcRxDictionary, AcRxObject);
RX_DEFINE_HOST_CLASS(AcRxService, AcRxObject);

AcRxObject* AcRxDictionary::at(std::wstring_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : found->second;
}

AcRxObject* AcRxDictionary::atPut(std::wstring_view key, AcRxObject* object) {
    return std::exchange(entries_[std::wstring(key)], object);
}

AcRxObject* AcRxDictionary::remove(std::wstring_view key) {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : entries_.extract(found).mapped();
}

// The registry and its entries are never destroyed, since a module may still reach for them as the process ends.
AcRxDictionary* acrxSysRegistry() {
    static AcRxDictionary* const registry = [] {
        auto* dictionary = new AcRxDictionary;
        dictionary->atPut(L"DynamicLinker", acrxDynamicLinker());
        dictionary->atPut(L"ServiceDictionary", acrxServiceDictionary());
        return dictionary;
    }();
    return registry;
}

AcRxDictionary* acrxServiceDictionary() {
    static auto* const services = new AcRxDictionary;
    return services;
}

AcRxObject* acrxRegisterService(std::wstring_view name) {
    auto service = std::make_unique<AcRxService>();
    return acrxDynamicLinker()->registerService(name, service.get()) ? service.release() : nullptr;
}
