#include "cad/files/dxf_group.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cad/files/problems.h"
#include "system/utf8.h"

namespace {

constexpr std::wstring_view kUnicodeEscape = L"\\U+";
/// What a handle's reading answers for a character that is no hexadecimal digit.
constexpr unsigned kNotAHexDigit = 16;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && dxf::IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && dxf::IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

template <class Number, class... Base>
std::optional<Number> Parse(std::string_view text, Base... base) {
    text = Trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base...);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

inline std::string_view TakeLine(std::string_view& text) {
    const std::size_t length = dxf::FeedIn(text);
    std::string_view line = text.substr(0, length);
    text.remove_prefix(std::min(length + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

/// Takes the line of a group code off the front of the text when it is written as usual, digits after spaces;
/// otherwise leaves the text as it was and answers nothing.
std::optional<int> TakePlainCode(std::string_view& text) {
    const char* at = text.data();
    const char* const end = at + text.size();
    unsigned code = 0;
    if (!dxf::ReadUsualCode(at, end, code)) return std::nullopt;
    if (at != end && *at == '\r') ++at;
    if (at != end && *at++ != '\n') return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(at - text.data()));
    return static_cast<int>(code);
}

/// Takes one character, or one escape, off the front of the text.
wchar_t TakeCharacter(std::wstring_view& text) {
    const auto take = [&](std::size_t length, int character) {
        text.remove_prefix(length);
        return static_cast<wchar_t>(character);
    };
    if (text.size() >= 2 && text[0] == L'^') {
        if (text[1] == L' ') return take(2, L'^');
        if (text[1] >= L'@' && text[1] <= L'_') return take(2, text[1] - L'@');
    }
    if (text.size() >= 7 && text.starts_with(kUnicodeEscape)) {
        if (const auto code = Parse<std::uint16_t>(ToUtf8(text.substr(3, 4)), 16)) return take(7, *code);
    }
    return take(1, text[0]);
}

/// Sixteen bytes as one value, which the compiler keeps in a vector register and works on byte by byte at once;
/// unsigned, since sums wrap, and compared as signed.
using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));
using SixteenMarks = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kSixteen = sizeof(SixteenBytes);

/// Each byte that is a hexadecimal digit with all its bits set, any other with none.
SixteenMarks MarkHexDigits(SixteenBytes bytes) {
    // Each range moved to the bottom of the signed bytes, where one comparison bounds it. The letters are compared in
    // lower case, which setting one bit makes of either; the digits as they are, since that bit would make digits of
    // control characters.
    const auto isAmongFirst = [](SixteenBytes moved, int count) {
        return std::bit_cast<SixteenMarks>(moved) < static_cast<std::int8_t>(INT8_MIN + count);
    };
    return isAmongFirst(bytes + static_cast<std::uint8_t>(0x80 - '0'), 10) |
           isAmongFirst((bytes | 0x20) + static_cast<std::uint8_t>(0x80 - 'a'), 6);
}

bool IsEachMarked(SixteenMarks marks) {
    const auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(marks);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

/// Whether each character is a hexadecimal digit. Every chunk of every entity's proxy graphics passes here, sixteen
/// characters at a time.
bool IsHexadecimal(std::string_view text) {
    SixteenBytes bytes;
    if (text.size() < kSixteen) {
        // An empty view may have no data to copy from.
        if (text.empty()) return true;
        // Made up to sixteen with digits.
        bytes = SixteenBytes{} + '0';
        std::memcpy(&bytes, text.data(), text.size());
        return IsEachMarked(MarkHexDigits(bytes));
    }
    SixteenMarks marks = ~SixteenMarks{};
    for (std::size_t at = 0; at + kSixteen <= text.size(); at += kSixteen) {
        std::memcpy(&bytes, text.data() + at, kSixteen);
        marks &= MarkHexDigits(bytes);
    }
    // The last sixteen, some of them seen already.
    std::memcpy(&bytes, text.data() + text.size() - kSixteen, kSixteen);
    return IsEachMarked(marks & MarkHexDigits(bytes));
}

}  // namespace

bool IsReference(int code) {
    return code >= dxf::kSoftPointer && KindOfGroup(code) == DxfKind::kHandle;
}

bool IsHexadecimalBytes(std::string_view text) {
    return text.size() % 2 == 0 && IsHexadecimal(text);
}

std::optional<double> DxfGroup::RealOfAnyForm() const {
    const auto real = Parse<double>(value());
    return real && std::isfinite(*real) ? real : std::nullopt;
}

std::optional<std::int64_t> DxfGroup::IntegerOfAnyForm() const {
    if (const auto integer = Parse<std::int64_t>(value())) return integer;
    // Some programs write "1.0".
    const auto real = Real();
    if (!real || std::abs(*real) > INT32_MAX) return std::nullopt;
    return static_cast<std::int64_t>(*real);
}

std::optional<AcDbHandle> DxfGroup::Handle() const {
    // Nearly every handle is a few hexadecimal digits alone on its line, which need no general parse; as many as a
    // handle holds cannot overflow.
    constexpr std::size_t kMostDigits = 2 * sizeof(AcDbHandle);
    const std::string_view digits = value();
    if (!digits.empty() && digits.size() <= kMostDigits) {
        AcDbHandle handle = 0;
        for (const char c : digits) {
            const unsigned digit = c >= '0' && c <= '9'   ? c - '0'
                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                          : kNotAHexDigit;
            if (digit == kNotAHexDigit) return HandleOfAnyForm();
            handle = handle << 4 | digit;
        }
        return handle;
    }
    return HandleOfAnyForm();
}

bool DxfGroup::IsWrittenAsInteger() const {
    return PlainInteger() || Parse<std::int64_t>(value());
}

std::optional<AcDbHandle> DxfGroup::HandleOfAnyForm() const {
    return Word().empty() ? 0 : Parse<AcDbHandle>(value(), 16);
}

std::string_view DxfGroup::WordOfAnyForm() const {
    return Trimmed(value());
}

std::wstring DxfGroup::Text() const {
    std::wstring text;
    ReadText(text);
    return text;
}

void DxfGroup::ReadText(std::wstring& text) const {
    // Most texts are plain ASCII, and widen a byte at a time.
    const std::string_view bytes = value();
    text.resize(bytes.size());
    if (dxf::WidenPlain(bytes, text.data()) == bytes.size()) return;

    FromUtf8(bytes, text);
    if (value().find('^') == std::string_view::npos && value().find('\\') == std::string_view::npos) return;
    std::wstring resolved;
    for (std::wstring_view rest = text; !rest.empty();) resolved += TakeCharacter(rest);
    text = std::move(resolved);
}

bool DxfGroup::IsWellFormed() const {
    switch (KindOfGroup(code)) {
        case DxfKind::kReal: return Real().has_value();
        case DxfKind::kInteger: return Integer().has_value();
        case DxfKind::kHandle: return Handle().has_value();
        case DxfKind::kText: break;
    }
    return true;
}

std::string DxfGroup::Complaint(std::optional<std::size_t> line) const {
    const char* expected = KindOfGroup(code) == DxfKind::kHandle ? "a handle" : "a number";
    const std::string at = line ? " at line " + std::to_string(*line) : std::string();
    return "group " + std::to_string(code) + " holds \"" + Excerpt(value()) + "\"" + at + ", which is not " + expected;
}

std::string DxfGroup::Complaint() const {
    return Complaint(std::nullopt);
}

std::string EscapeDxfText(std::wstring_view text) {
    std::string escaped;
    AppendEscapedDxfText(text, escaped);
    return escaped;
}

void AppendEscapedDxfText(std::wstring_view text, std::string& bytes) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= L' ' && c < 0x80 && c != L'^' && c != L'\\') {
            bytes += static_cast<char>(c);
        } else if (c >= 0 && c < L' ') {
            bytes += '^';
            bytes += static_cast<char>(c + '@');
        } else if (c == L'^') {
            bytes += "^ ";
        } else if (text.substr(i).starts_with(kUnicodeEscape)) {
            bytes += "\\U+005C";
        } else {
            AppendUtf8(c, bytes);
        }
    }
}

bool DxfScanner::NextOfAnyForm(DxfGroup& group) {
    do {
        std::string_view rest = rest_;
        auto code = TakePlainCode(rest);
        if (!code) code = Parse<int>(TakeLine(rest));
        if (!code || rest.empty()) return false;
        const std::string_view value = TakeLine(rest);
        if (value.size() > DxfGroup::kLongest) return false;
        group = {*code, value};
        rest_ = rest;
    } while (group.code == dxf::kComment);
    return true;
}

DxfGroup FindGroup(std::span<const DxfGroup> groups, int code) {
    const auto found = std::ranges::find(groups, code, &DxfGroup::code);
    return found == groups.end() ? DxfGroup(code, {}) : *found;
}
