// FormatText: walks the format and has fmt print each conversion with an argument of the type that it expects.
#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "system/utf8.h"
#include "system/wide_string.h"

namespace {

using Arguments = std::span<const FormatArgument>;
using Kind = FormatArgument::Kind;

/// Widths and precisions can come from a drawing; they must not be able to ask for gigabytes.
constexpr int kLongestField = 512;

struct Conversion {
    std::string flags;
    int width = 0;
    int precision = -1;
    wchar_t letter = 0;
};

bool IsOneOf(wchar_t character, std::wstring_view set) {
    return set.find(character) != std::wstring_view::npos;
}

bool Take(std::wstring_view& format, std::wstring_view prefix) {
    const bool found = format.starts_with(prefix);
    if (found) format.remove_prefix(prefix.size());
    return found;
}

std::int64_t AsInteger(const FormatArgument& argument) {
    if (argument.kind != Kind::kReal) return argument.integer;
    return std::abs(argument.real) < 9e18 ? static_cast<std::int64_t>(argument.real) : 0;
}

/// A width or a precision: digits, or `*` for the next argument.
int TakeCount(std::wstring_view& format, Arguments& arguments) {
    if (!arguments.empty() && Take(format, L"*")) {
        const std::int64_t count = AsInteger(arguments.front());
        arguments = arguments.subspan(1);
        return static_cast<int>(std::clamp<std::int64_t>(count, -kLongestField, kLongestField));
    }
    int count = 0;
    for (; !format.empty() && IsOneOf(format.front(), L"0123456789"); format.remove_prefix(1)) {
        count = std::min(count * 10 + (format.front() - L'0'), kLongestField);
    }
    return count;
}

/// Reads what follows a percent sign.
std::optional<Conversion> TakeConversion(std::wstring_view& format, Arguments& arguments) {
    Conversion conversion;
    for (; !format.empty() && IsOneOf(format.front(), L"-+ 0#"); format.remove_prefix(1)) {
        conversion.flags += static_cast<char>(format.front());
    }
    const int width = TakeCount(format, arguments);
    if (width < 0) conversion.flags += '-';
    conversion.width = std::abs(width);
    if (Take(format, L".")) conversion.precision = TakeCount(format, arguments);
    for (const auto* size : {L"I64", L"ll", L"l", L"h", L"z"}) {
        if (Take(format, size)) break;
    }
    if (format.empty() || arguments.empty() || !IsOneOf(format.front(), L"diuxXfeEgGsc")) return std::nullopt;
    conversion.letter = format.front();
    format.remove_prefix(1);
    return conversion;
}

template <class Number>
std::string PrintNumber(const Conversion& conversion, Number value) {
    std::string format = '%' + conversion.flags;
    if (conversion.width > 0) format += std::to_string(conversion.width);
    if (conversion.precision >= 0) format += '.' + std::to_string(conversion.precision);
    return fmt::sprintf(format + static_cast<char>(conversion.letter), value);
}

std::string PrintReal(const Conversion& conversion, double value) {
    const std::string text = PrintNumber(conversion, value);
    const bool roundsToZero = text.find_first_of("123456789") == std::string::npos && std::isfinite(value);
    return roundsToZero ? PrintNumber(conversion, 0.0) : text;
}

std::wstring PrintText(const Conversion& conversion, std::wstring_view text) {
    std::wstring field(conversion.precision < 0 ? text : text.substr(0, conversion.precision));
    const std::size_t padding = std::max<std::size_t>(conversion.width, field.size()) - field.size();
    const bool alignLeft = conversion.flags.find('-') != std::string::npos;
    return field.insert(alignLeft ? field.size() : 0, padding, L' ');
}

std::wstring Print(Conversion conversion, const FormatArgument& argument) {
    if (argument.kind == Kind::kText) return PrintText(conversion, argument.text);
    if (conversion.letter == L'c') return PrintText(conversion, CString(static_cast<wchar_t>(AsInteger(argument))));
    const bool isReal = argument.kind == Kind::kReal;
    if (conversion.letter == L's') conversion.letter = isReal ? L'g' : L'd';
    if (IsOneOf(conversion.letter, L"diuxX")) return FromUtf8(PrintNumber(conversion, AsInteger(argument)));
    return FromUtf8(PrintReal(conversion, isReal ? argument.real : static_cast<double>(argument.integer)));
}

}  // namespace

std::wstring FormatText(std::wstring_view format, std::initializer_list<FormatArgument> arguments) {
    std::wstring text;
    Arguments remaining = arguments;
    for (std::size_t percent; (percent = format.find(L'%')) != std::wstring_view::npos;) {
        text += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        std::wstring_view rest = format;
        if (const auto conversion = TakeConversion(rest, remaining)) {
            text += Print(*conversion, remaining.front());
            remaining = remaining.subspan(1);
            format = rest;
        } else {
            text += L'%';
            Take(format, L"%");
        }
    }
    return text.append(format);
}
