// The one measure of text. The host has no fonts: a Chinese character advances by the text's height and any other
// by 0.6 of it, in entities, labels and plots alike.
#pragma once

#include <string>
#include <string_view>

/// The text as it is shown: %%C, %%D and %%P become the diameter, degree and plus-minus signs, %%% a percent sign.
std::wstring DisplayText(std::wstring_view text);

/// The advance of one shown character, as a part of the text's height.
double CharacterAdvance(wchar_t character);

/// The length of one line of text, control codes counting as the character they stand for.
double TextWidth(std::wstring_view text, double height, double widthFactor = 1.0);
