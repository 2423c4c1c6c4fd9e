#include "system/utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
/// The least character that needs 1, 2, 3 and 4 bytes.
constexpr char32_t kLeastOfLength[] = {0, 0x80, 0x800, 0x10000};

bool IsCharacter(char32_t code) {
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

/// Takes one character off the front of the bytes.
char32_t TakeCharacter(std::string_view& bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    bytes.remove_prefix(1);
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (bytes.empty() || (bytes.front() & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (bytes.front() & 0x3F);
        bytes.remove_prefix(1);
    }
    return code >= kLeastOfLength[length - 1] && IsCharacter(code) ? code : kReplacement;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080;

/// The length of the run of ASCII bytes that the text starts with, looked at four words at a time, then one.
std::size_t AsciiLength(std::string_view bytes) {
    std::size_t length = 0;
    for (std::array<std::uint64_t, 4> words{}; length + sizeof words <= bytes.size(); length += sizeof words) {
        std::memcpy(words.data(), bytes.data() + length, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) break;
    }
    for (std::uint64_t word = 0; length + sizeof word <= bytes.size(); length += sizeof word) {
        std::memcpy(&word, bytes.data() + length, sizeof word);
        if (word & kHighBits) break;
    }
    while (length < bytes.size() && !(bytes[length] & 0x80)) ++length;
    return length;
}

/// The same for a text that is likely long, a whole file's, looked at eight words at a time first, each loaded into a
/// register of its own rather than copied as a block.
std::size_t LongAsciiLength(std::string_view bytes) {
    const auto wordAt = [&](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return word;
    };
    constexpr std::size_t kEightWords = 8 * sizeof(std::uint64_t);
    std::size_t length = 0;
    for (; length + kEightWords <= bytes.size(); length += kEightWords) {
        const std::uint64_t any = wordAt(length) | wordAt(length + 8) | wordAt(length + 16) | wordAt(length + 24) |
                                  wordAt(length + 32) | wordAt(length + 40) | wordAt(length + 48) | wordAt(length + 56);
        if (any & kHighBits) break;
    }
    return length + AsciiLength(bytes.substr(length));
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t character : text) AppendUtf8(character, bytes);
    return bytes;
}

void AppendUtf8(wchar_t character, std::string& bytes) {
    constexpr unsigned char kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
    const char32_t code = IsCharacter(character) ? character : kReplacement;
    int following = 0;
    while (following < 3 && code >= kLeastOfLength[following + 1]) ++following;
    bytes += static_cast<char>(kLeadMarks[following] | code >> 6 * following);
    while (following-- > 0) bytes += static_cast<char>(0x80 | (code >> 6 * following & 0x3F));
}

std::wstring FromUtf8(std::string_view bytes) {
    std::wstring text;
    FromUtf8(bytes, text);
    return text;
}

void FromUtf8(std::string_view bytes, std::wstring& text) {
    // No text has more characters than bytes.
    text.resize(bytes.size());
    wchar_t* out = text.data();
    while (!bytes.empty()) {
        const std::size_t ascii = AsciiLength(bytes);
        out = std::copy_n(bytes.data(), ascii, out);
        bytes.remove_prefix(ascii);
        if (!bytes.empty()) *out++ = static_cast<wchar_t>(TakeCharacter(bytes));
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
}

bool IsUtf8(std::string_view bytes) {
    while (true) {
        bytes.remove_prefix(LongAsciiLength(bytes));
        if (bytes.empty()) return true;
        const bool saysReplacement = bytes.starts_with("\xEF\xBF\xBD");
        if (TakeCharacter(bytes) == kReplacement && !saysReplacement) return false;
    }
}
