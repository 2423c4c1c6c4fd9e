#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cad/files/dxf_group.h"

namespace {

struct TextCase {
    std::wstring text;
    std::string written;
};

// Each text as a DXF value, byte for byte, and read back as it was.
TEST(DxfText, EscapesWhatALineCannotHoldAndWritesTheRestAsUtf8) {
    const TextCase cases[] = {
        {L"Duct 400x200 ~", "Duct 400x200 ~"},
        {L"m^2", "m^ 2"},
        {L"a\nb\tc", "a^Jb^Ic"},
        {std::wstring(1, L'\0') + L"x", "^@x"},
        {L"\\U+0041", "\\U+005CU+0041"},
        {L"C:\\ducts\\U", "C:\\ducts\\U"},
        {L"\x7F", "\x7F"},
        {L"\u00E9", "\xC3\xA9"},
        {L"\u9001\u98CE", "\xE9\x80\x81\xE9\xA3\x8E"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xEF\xBF\xBD"},
    };
    for (const TextCase& each : cases) {
        std::string appended = "1\n";
        AppendEscapedDxfText(each.text, appended);
        EXPECT_EQ(appended, "1\n" + each.written);
        EXPECT_EQ(EscapeDxfText(each.text), each.written);
        // A lone surrogate is no character, and reads back as the replacement that stands for it.
        const bool isCharacter = each.written != "\xEF\xBF\xBD";
        EXPECT_EQ(DxfGroup(1, each.written).Text(), isCharacter ? each.text : L"\uFFFD");
    }
}

// Whole numbers are read without the general parse; each must come out as that parse reads it, to the bit. Seeded
// values of every length around the limits of that shortcut, with and without a minus, leading zeros and minus zero.
TEST(DxfNumbers, ReadWholeNumbersAsTheGeneralParseDoes) {
    std::mt19937_64 random(20261229);
    std::vector<std::string> values = {"0", "-0", "007", "-007", "999999999999999", "1000000000000000"};
    for (const char* other : {"-9007199254740993", "123456789012345678", "1234567890123456789", "-", "", "+5", " 5",
                              "5 ", "1.5", "-0.0", "1e3", "12a"}) {
        values.emplace_back(other);
    }
    for (int digits = 1; digits <= 20; ++digits) {
        for (int each = 0; each < 50; ++each) {
            std::string value = random() % 2 ? "-" : "";
            for (int i = 0; i < digits; ++i) value += static_cast<char>('0' + random() % 10);
            values.push_back(value);
        }
    }
    for (const std::string& value : values) {
        std::string_view plain = value;
        while (plain.starts_with(' ')) plain.remove_prefix(1);
        while (plain.ends_with(' ')) plain.remove_suffix(1);
        if (plain.starts_with('+')) plain.remove_prefix(1);
        double parsed = 0;
        const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
        const bool isNumber = error == std::errc() && end == plain.data() + plain.size();
        const std::optional<double> expected = isNumber ? std::optional(parsed) : std::nullopt;
        const std::optional<double> real = DxfGroup(40, value).Real();
        ASSERT_EQ(real.has_value(), expected.has_value()) << value;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(real.value_or(0)), std::bit_cast<std::uint64_t>(expected.value_or(0)))
            << value;

        std::int64_t integer = 0;
        const auto [integerEnd, integerError] = std::from_chars(plain.data(), plain.data() + plain.size(), integer);
        if (integerError == std::errc() && integerEnd == plain.data() + plain.size()) {
            EXPECT_EQ(DxfGroup(90, value).Integer(), integer) << value;
        }
    }
}

}  // namespace
