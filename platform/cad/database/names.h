// How the database compares the names of records, dictionary entries and applications: without regard to the case of
// ASCII letters.
#pragma once

#include <algorithm>
#include <string_view>

constexpr wchar_t FoldedLetter(wchar_t letter) {
    return letter >= L'a' && letter <= L'z' ? letter - L'a' + L'A' : letter;
}

constexpr bool IsSameName(std::wstring_view a, std::wstring_view b) {
    return std::ranges::equal(a, b, {}, FoldedLetter, FoldedLetter);
}

constexpr std::size_t HashOfName(std::wstring_view name) {
    std::size_t hash = 0;
    for (const wchar_t letter : name) hash = hash * 65599 + static_cast<std::size_t>(FoldedLetter(letter));
    return hash;
}
