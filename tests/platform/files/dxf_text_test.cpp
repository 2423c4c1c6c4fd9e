#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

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

struct NumberCase {
    std::string line;
    std::optional<std::uint64_t> realBits;
    std::optional<std::int64_t> integer;
};

// A value's line as a file holds it, read as a real to the bit and as a whole number. Whole numbers of up to 15 digits
// take a shortcut past the general parse, and each of these lies on one side of its edges.
TEST(DxfNumbers, ReadsEachWrittenFormToTheBit) {
    const NumberCase cases[] = {
        {"0", 0x0000000000000000, 0},
        {"-0", 0x8000000000000000, 0},
        {"+500", 0x407F400000000000, 500},
        {"007", 0x401C000000000000, 7},
        {"-007", 0xC01C000000000000, -7},
        {"5\t\r", 0x4014000000000000, 5},
        {"999999999999999", 0x430C6BF52633FFF8, 999999999999999},
        {"1000000000000000", 0x430C6BF526340000, 1000000000000000},
        // 2^53 + 1 is no double, and rounds to the even 2^53; as a whole number it is exact.
        {"-9007199254740993", 0xC340000000000000, -9007199254740993},
        {"-1.5e2", 0xC062C00000000000, -150},
        {"-", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
    };
    for (const NumberCase& each : cases) {
        const std::string file = "40\n" + each.line + "\n";
        DxfScanner scanner(file);
        DxfGroup group;
        ASSERT_TRUE(scanner.Next(group)) << each.line;
        const std::optional<double> real = group.Real();
        ASSERT_EQ(real.has_value(), each.realBits.has_value()) << each.line;
        if (real) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*real), *each.realBits) << each.line;
        }
        EXPECT_EQ(group.Integer(), each.integer) << each.line;
    }
}

}  // namespace
