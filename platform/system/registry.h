// The system registry, as a tree of keys in memory. It starts empty and no operation on it fails.
//
// Paths are separated by backslashes; names ignore the case of ASCII letters.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// REG_DWORD or REG_SZ.
using RegistryValue = std::variant<std::uint32_t, std::wstring>;

class RegistryKey {
public:
    /// The key at the path below this one, made along with its parents where they are missing.
    RegistryKey& Create(std::wstring_view path);
    const RegistryKey* Find(std::wstring_view path) const;

    void SetValue(std::wstring_view name, RegistryValue value);
    std::optional<RegistryValue> Value(std::wstring_view name) const;

    void Clear();

private:
    std::map<std::wstring, std::unique_ptr<RegistryKey>> keys_;
    std::map<std::wstring, RegistryValue> values_;
};

extern RegistryKey HKEY_LOCAL_MACHINE;
