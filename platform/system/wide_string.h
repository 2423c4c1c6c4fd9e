// The platform's wide string and its printf-style formatting.
//
// Positions and counts outside the string are clamped, never an error. Formatting is type-safe and ignores the locale.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

template <class T>
concept WideText = std::convertible_to<const T&, std::wstring_view>;

/// One argument of Format, which keeps its type so that a wrong conversion letter cannot misread it.
struct FormatArgument {
    enum class Kind { kInteger, kReal, kText };

    template <class T>
    requires std::integral<T> || std::is_enum_v<T> FormatArgument(T value)
        : kind(Kind::kInteger), integer(static_cast<std::int64_t>(value)) {}
    FormatArgument(double value) : kind(Kind::kReal), real(value) {}
    FormatArgument(const wchar_t* value) : kind(Kind::kText), text(value ? value : L"") {}
    template <WideText T>
    requires std::is_class_v<T> FormatArgument(const T& value)
        : kind(Kind::kText), text(value.operator std::wstring_view()) {}
    FormatArgument(std::wstring_view value) : kind(Kind::kText), text(value) {}

    Kind kind;
    std::int64_t integer = 0;
    double real = 0;
    std::wstring_view text;
};

/// printf with wide `%s`, `%I64u` and `*`. A number is converted to suit its letter, and one that rounds to zero
/// has no sign. A conversion that lacks its argument is copied as it stands.
std::wstring FormatText(std::wstring_view format, std::initializer_list<FormatArgument> arguments);

/// The order of two texts but for case, that of the ASCII letters: negative, zero or positive, as CString's
/// CompareNoCase answers.
int CompareNoCase(std::wstring_view a, std::wstring_view b);

class CString {
public:
    CString() = default;
    CString(const wchar_t* text) : text_(text ? text : L"") {}
    CString(std::wstring text) : text_(std::move(text)) {}
    CString(std::wstring_view text) : text_(text) {}
    explicit CString(wchar_t character, int count = 1) : text_(count > 0 ? count : 0, character) {}

    operator const wchar_t*() const { return text_.c_str(); }
    operator std::wstring_view() const { return text_; }
    const wchar_t* GetString() const { return text_.c_str(); }
    const std::wstring& str() const { return text_; }
    auto begin() const { return text_.begin(); }
    auto end() const { return text_.end(); }

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    /// The null character outside the string.
    wchar_t GetAt(int index) const { return index >= 0 && index < GetLength() ? text_[index] : L'\0'; }
    wchar_t operator[](int index) const { return GetAt(index); }

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    /// The searches answer a position, or -1.
    int Find(std::wstring_view part, int start = 0) const;
    int Find(wchar_t character, int start = 0) const;
    int FindOneOf(std::wstring_view characters) const;
    int ReverseFind(wchar_t character) const;

    int Compare(std::wstring_view other) const { return text_.compare(other); }
    /// Case is that of the ASCII letters, here and in MakeUpper and MakeLower.
    int CompareNoCase(std::wstring_view other) const;
    CString& MakeUpper();
    CString& MakeLower();

    CString& TrimLeft(std::wstring_view characters = kBlanks);
    CString& TrimRight(std::wstring_view characters = kBlanks);
    CString& Trim(std::wstring_view characters = kBlanks) { return TrimRight(characters).TrimLeft(characters); }

    /// Answers the number of replacements.
    int Replace(std::wstring_view from, std::wstring_view to);
    /// Insert and Delete answer the new length.
    int Insert(int index, std::wstring_view part);
    int Delete(int index, int count = 1);

    template <class... Args>
    void Format(std::wstring_view format, const Args&... arguments) {
        text_ = FormatText(format, {FormatArgument(arguments)...});
    }
    template <class... Args>
    void AppendFormat(std::wstring_view format, const Args&... arguments) {
        text_ += FormatText(format, {FormatArgument(arguments)...});
    }

    CString& operator+=(std::wstring_view tail) {
        text_ += tail;
        return *this;
    }
    CString& operator+=(wchar_t tail) {
        text_ += tail;
        return *this;
    }

    template <WideText T>
    bool operator==(const T& other) const {
        return Compare(other) == 0;
    }
    template <WideText T>
    std::strong_ordering operator<=>(const T& other) const {
        return Compare(other) <=> 0;
    }

private:
    static constexpr std::wstring_view kBlanks = L" \t\r\n\v\f";

    std::wstring text_;
};

template <class T>
requires WideText<T> || std::same_as<T, wchar_t> CString operator+(CString head, const T& tail) {
    head += tail;
    return head;
}

/// Writes UTF-8.
std::ostream& operator<<(std::ostream& stream, const CString& text);

template <class... Args>
CString Format(std::wstring_view format, const Args&... arguments) {
    return FormatText(format, {FormatArgument(arguments)...});
}

/// The number that the text starts with, after blanks; 0 when there is none. An integer out of range saturates.
int _wtoi(const wchar_t* text);
