/*
 * Does the work of CString on a std::wstring, with int positions outside and size_t within.
 * Positions and counts are checked or clamped before they reach the standard calls, which would
 * throw or take a negative count for a huge one. Left, Right and the shorter forms of Mid and Find
 * lead to the one overload that does the work.
 */
#include "system/wide_string.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <ostream>

#include "system/utf8.h"

namespace {

int ToPosition(std::size_t found) {
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

wchar_t Upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c;
}

wchar_t Lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
}

}  // namespace

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    // For "abcde", a count of 2 starts at 5 - 2 = 3 and gives "de"; 9 is clamped to 5 and gives
    // the whole text, -1 gives none.
    return Mid(GetLength() - std::clamp(count, 0, GetLength()));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    return text_.substr(std::clamp(first, 0, GetLength()), std::max(count, 0));
}

int CString::Find(std::wstring_view part, int start) const {
    return start < 0 ? -1 : ToPosition(text_.find(part, start));
}

int CString::Find(wchar_t character, int start) const {
    return Find(std::wstring_view(&character, 1), start);
}

int CString::FindOneOf(std::wstring_view characters) const {
    return ToPosition(text_.find_first_of(characters));
}

int CString::ReverseFind(wchar_t character) const {
    return ToPosition(text_.rfind(character));
}

// Letters are folded to lower case, which settles their order against signs: "_" (0x5F) comes
// before "A", compared as "a" (0x61).
int CompareNoCase(std::wstring_view a, std::wstring_view b) {
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) { return Lower(x) <=> Lower(y); });
    return (order > 0) - (order < 0);
}

int CString::CompareNoCase(std::wstring_view other) const {
    return ::CompareNoCase(text_, other);
}

CString& CString::MakeUpper() {
    std::ranges::transform(text_, text_.begin(), Upper);
    return *this;
}

CString& CString::MakeLower() {
    std::ranges::transform(text_, text_.begin(), Lower);
    return *this;
}

CString& CString::TrimLeft(std::wstring_view characters) {
    text_.erase(0, text_.find_first_not_of(characters));
    return *this;
}

CString& CString::TrimRight(std::wstring_view characters) {
    // When every character is trimmed the search answers npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    text_.erase(text_.find_last_not_of(characters) + 1);
    return *this;
}

int CString::Replace(std::wstring_view from, std::wstring_view to) {
    // An empty part would be found at the same place again and again, without end.
    if (from.empty()) return 0;
    std::wstring result;
    std::size_t copied = 0;
    int count = 0;
    // The search goes on in the old text behind each match, so what is put in is not searched: "a"
    // to "aa" in "aba" gives "aabaa" and the count 2.
    for (std::size_t found; (found = text_.find(from, copied)) != std::wstring::npos; ++count) {
        result.append(text_, copied, found - copied).append(to);
        copied = found + from.size();
    }
    text_ = std::move(result.append(text_, copied));
    return count;
}

int CString::Insert(int index, std::wstring_view part) {
    text_.insert(std::clamp(index, 0, GetLength()), part);
    return GetLength();
}

int CString::Delete(int index, int count) {
    text_.erase(std::clamp(index, 0, GetLength()), std::max(count, 0));
    return GetLength();
}

std::ostream& operator<<(std::ostream& stream, const CString& text) {
    return stream << ToUtf8(text);
}

int _wtoi(const wchar_t* text) {
    // Clamped while still a long long, so "3000000000" gives 2147483647 rather than what a
    // narrowing cast would leave.
    return text ? static_cast<int>(std::clamp<long long>(std::wcstoll(text, nullptr, 10), INT_MIN, INT_MAX)) : 0;
}
