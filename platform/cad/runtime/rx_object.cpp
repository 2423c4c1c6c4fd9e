#include "cad/runtime/rx_object.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

#include "cad/runtime/class_registry.h"
#include "system/utf8.h"

namespace {

/// The keys are the classes' own texts, which last as long as the classes do.
using ClassesByName = std::unordered_map<std::wstring_view, AcRxClass*>;

struct ClassRegistry {
    ClassesByName byName;
    ClassesByName byDxfName;
    /// By class and protocol.
    std::map<std::pair<const AcRxClass*, const AcRxClass*>, AcRxObject*> extensions;
};

/// Never destroyed: the descriptors of every library leave it as the process ends.
ClassRegistry& Registry() {
    static auto* registry = new ClassRegistry;
    return *registry;
}

AcRxClass* Find(const ClassesByName& classes, std::wstring_view name) {
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second;
}

void PrintAndAbort(const wchar_t* message) {
    std::fprintf(stderr, "Fatal error: %s\n", ToUtf8(message).c_str());
    std::abort();
}

AcRxAbortHandler abortHandler = PrintAndAbort;

}  // namespace

AcRxClass::AcRxClass(const wchar_t* name, AcRxClass* parent, Factory factory, const AcRxClassInfo& info)
    : name_(name), parent_(parent), factory_(factory), info_(info) {}

AcRxClass::~AcRxClass() {
    deleteAcRxClass(this);
}

AcRxObject* AcRxClass::addX(const AcRxClass* protocol, AcRxObject* extension) {
    return std::exchange(Registry().extensions[{this, protocol}], extension);
}

AcRxObject* AcRxClass::delX(const AcRxClass* protocol) {
    const auto removed = Registry().extensions.extract({this, protocol});
    return removed ? removed.mapped() : nullptr;
}

AcRxObject* AcRxClass::queryX(const AcRxClass* protocol) const {
    const auto& extensions = Registry().extensions;
    for (const AcRxClass* level = this; level; level = level->parent_) {
        if (const auto found = extensions.find({level, protocol}); found != extensions.end()) return found->second;
    }
    return nullptr;
}

AcRxClass* AcRxObject::desc() {
    static AcRxClass descriptor(L"AcRxObject", nullptr, nullptr, {});
    return &descriptor;
}

AcRxClass* AcRxObject::isA() const {
    return desc();
}

void newAcRxClass(AcRxClass* rxClass) {
    const auto [entry, isNew] = Registry().byName.emplace(rxClass->name(), rxClass);
    if (entry->second != rxClass) return acrx_abort(L"Class mismatch");
    if (isNew && *rxClass->dxfName()) Registry().byDxfName.emplace(rxClass->dxfName(), rxClass);
}

void deleteAcRxClass(AcRxClass* rxClass) {
    const auto namesClass = [rxClass](const auto& entry) { return entry.second == rxClass; };
    std::erase_if(Registry().byName, namesClass);
    std::erase_if(Registry().byDxfName, namesClass);
    std::erase_if(Registry().extensions, [rxClass](const auto& entry) { return entry.first.first == rxClass; });
}

AcRxClass* acrxFindAcRxClass(std::wstring_view name) {
    return Find(Registry().byName, name);
}

AcRxClass* acrxFindClassByDxfName(std::wstring_view dxfName) {
    return Find(Registry().byDxfName, dxfName);
}

std::vector<AcRxClass*> acrxKnownClasses() {
    std::vector<AcRxClass*> classes;
    for (const auto& [name, rxClass] : Registry().byName) classes.push_back(rxClass);
    return classes;
}

void acrx_abort(const wchar_t* message) {
    abortHandler(message);
}

AcRxAbortHandler acrxSetAbortHandler(AcRxAbortHandler handler) {
    return std::exchange(abortHandler, handler ? handler : PrintAndAbort);
}
