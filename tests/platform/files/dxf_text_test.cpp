#include <gtest/gtest.h>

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

}  // namespace
