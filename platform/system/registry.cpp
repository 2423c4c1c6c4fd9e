/*
 * Keeps children and values in maps by names folded to lower case, so every insertion and lookup
 * must go through Folded; KeyNames does that for a path, which Create and Find then walk one level
 * at a time.
 */
#include "system/registry.h"

#include <algorithm>
#include <vector>

#include "system/wide_string.h"

RegistryKey HKEY_LOCAL_MACHINE;

namespace {

std::wstring Folded(std::wstring_view name) {
    return CString(name).MakeLower().str();
}

// Empty names are dropped: "\A\\B\" gives "a" and "b". An empty path gives none, so Create and
// Find then answer the key itself.
std::vector<std::wstring> KeyNames(std::wstring_view path) {
    std::vector<std::wstring> names;
    while (!path.empty()) {
        const std::wstring_view name = path.substr(0, path.find(L'\\'));
        if (!name.empty()) names.push_back(Folded(name));
        // The last name has no backslash after it: for "b" the size plus 1 is 2, but one character
        // is left, and removing more than that is undefined.
        path.remove_prefix(std::min(name.size() + 1, path.size()));
    }
    return names;
}

}  // namespace

RegistryKey& RegistryKey::Create(std::wstring_view path) {
    RegistryKey* key = this;
    for (const std::wstring& name : KeyNames(path)) {
        auto& child = key->keys_[name];
        if (!child) child = std::make_unique<RegistryKey>();
        key = child.get();
    }
    return *key;
}

const RegistryKey* RegistryKey::Find(std::wstring_view path) const {
    const RegistryKey* key = this;
    for (const std::wstring& name : KeyNames(path)) {
        const auto child = key->keys_.find(name);
        if (child == key->keys_.end()) return nullptr;
        key = child->second.get();
    }
    return key;
}

void RegistryKey::SetValue(std::wstring_view name, RegistryValue value) {
    values_[Folded(name)] = std::move(value);
}

std::optional<RegistryValue> RegistryKey::Value(std::wstring_view name) const {
    const auto found = values_.find(Folded(name));
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void RegistryKey::Clear() {
    keys_.clear();
    values_.clear();
}
