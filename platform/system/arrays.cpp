#include "system/arrays.h"

#include <stdexcept>

void AfxThrowInvalidArgException() {
    throw std::out_of_range("index out of range");
}

CString& CMapStringToString::operator[](std::wstring_view key) {
    for (auto& [name, value] : entries_) {
        if (name == key) return value;
    }
    return entries_.emplace_back(key, CString()).second;
}

bool CMapStringToString::Lookup(std::wstring_view key, CString& value) const {
    for (const auto& [name, stored] : entries_) {
        if (name != key) continue;
        value = stored;
        return true;
    }
    return false;
}
