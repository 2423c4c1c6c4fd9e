#include "cad/graphics/text_metric.h"

namespace {

constexpr double kWideAdvance = 1.0;
constexpr double kNarrowAdvance = 0.6;

/// What "%%" and this letter stand for; the null character when they are no control code.
wchar_t ControlCharacter(wchar_t letter) {
    switch (letter) {
        case L'c':
        case L'C': return L'Ø';
        case L'd':
        case L'D': return L'°';
        case L'p':
        case L'P': return L'±';
        case L'%': return L'%';
        default: return L'\0';
    }
}

/// The ideographs, with their punctuation and the full-width forms.
bool IsChinese(wchar_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

std::wstring DisplayText(std::wstring_view text) {
    std::wstring shown;
    while (!text.empty()) {
        const wchar_t control = text.size() > 2 && text.starts_with(L"%%") ? ControlCharacter(text[2]) : L'\0';
        shown += control ? control : text.front();
        text.remove_prefix(control ? 3 : 1);
    }
    return shown;
}

double CharacterAdvance(wchar_t character) {
    return IsChinese(character) ? kWideAdvance : kNarrowAdvance;
}

double TextWidth(std::wstring_view text, double height, double widthFactor) {
    double advance = 0;
    for (const wchar_t character : DisplayText(text)) advance += CharacterAdvance(character);
    return advance * height * widthFactor;
}
