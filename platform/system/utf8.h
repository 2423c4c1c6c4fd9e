// Between the wide strings of the program and the UTF-8 of files and the console.
// Whatever is not valid Unicode becomes U+FFFD, in both directions.
#pragma once

#include <string>
#include <string_view>

std::string ToUtf8(std::wstring_view text);
/// One character's bytes at the end of `bytes`.
void AppendUtf8(wchar_t character, std::string& bytes);
std::wstring FromUtf8(std::string_view bytes);
/// The same into `text`, whose room is used again.
void FromUtf8(std::string_view bytes, std::wstring& text);
bool IsUtf8(std::string_view bytes);
