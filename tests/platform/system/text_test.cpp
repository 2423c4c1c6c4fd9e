#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <stdexcept>

#include "system/arrays.h"
#include "system/utf8.h"
#include "system/wide_string.h"

namespace {

TEST(Format, FollowsPrintf) {
    EXPECT_EQ(Format(L"%s%dx%ld", L"风管", 500, -250L), L"风管500x-250");
    EXPECT_EQ(Format(L"%.f|%.2f|%f|%g|%g", 2.6, 0.125001, 1.5, 1500.0, 1e-5), L"3|0.13|1.500000|1500|1e-05");
    EXPECT_EQ(Format(L"%.*f|%+.1f|%05d|%-3s|%3s", 3, 1.0, 2.0, 42, L"宽", CString(L"a")), L"1.000|+2.0|00042|宽  |  a");
    EXPECT_EQ(Format(L"%I64u", UINT64_MAX), L"18446744073709551615");
    EXPECT_EQ(Format(L"%%%%C%d %X %c", 200, 255, L'径'), L"%%C200 FF 径");
}

TEST(Format, ZeroHasNoSign) {
    EXPECT_EQ(Format(L"%.2f %.0f %g %.2f", -0.004, -0.4, -0.0, -0.006), L"0.00 0 0 -0.01");
}

TEST(Format, BearsMismatchedArguments) {
    EXPECT_EQ(Format(L"%d %.1f %s %d", 2.9, 3, 4, L"five"), L"2 3.0 4 five");
    EXPECT_EQ(Format(L"%d %s %n 100%", 1), L"1 %s %n 100%");
    EXPECT_LT(Format(L"%99999999999d%.*f", 1, INT_MAX, 1.0).GetLength(), 2000);

    CString text = L"ab";
    text.Format(L"%s-%s", text, text);
    EXPECT_EQ(text, L"ab-ab");
}

TEST(WideString, PositionsOutsideAreHarmless) {
    const CString text = L"200x100";
    EXPECT_EQ(text.Left(3), L"200");
    EXPECT_EQ(text.Left(-1), L"");
    EXPECT_EQ(text.Right(3), L"100");
    EXPECT_EQ(text.Right(99), text);
    EXPECT_EQ(text.Mid(-5, 2), L"20");
    EXPECT_EQ(text.Mid(8), L"");
    EXPECT_EQ(text[7], L'\0');
    EXPECT_EQ(text.Find(L"00", 2), 5);
    EXPECT_EQ(text.Find(L'x', 99), -1);
}

TEST(WideString, Edits) {
    CString text = L" \taXa ";
    EXPECT_EQ(text.Trim().Replace(L"a", L"aa"), 2);
    EXPECT_EQ(text, L"aaXaa");
    EXPECT_EQ(text.CompareNoCase(L"AAxAA"), 0);
    EXPECT_LT(text.CompareNoCase(L"B"), 0);
    EXPECT_EQ(CString(L"  ").Trim(), L"");
}

TEST(WideString, ReadsLeadingNumbers) {
    EXPECT_EQ(_wtoi(L" -12.9m"), -12);
    EXPECT_EQ(_wtoi(L"99999999999999999999"), INT_MAX);
}

TEST(Utf8, ConvertsEveryLengthAndReplacesTheInvalid) {
    EXPECT_EQ(ToUtf8(L"aé风\U00020000"), "a\xC3\xA9\xE9\xA3\x8E\xF0\xA0\x80\x80");
    EXPECT_EQ(FromUtf8("a\xC3\xA9\xE9\xA3\x8E\xF0\xA0\x80\x80"), L"aé风\U00020000");
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE9\xA3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
        EXPECT_EQ(FromUtf8(bad + std::string("z")), L"\uFFFDz");
    }
    EXPECT_EQ(ToUtf8(std::wstring(1, -1)), "\xEF\xBF\xBD");
}

TEST(Utf8, ReadsLongRunsOfAsciiAroundOtherCharacters) {
    // Runs of ASCII are read a word at a time, and four or eight words at a time where they are long: runs of 7, 8,
    // 9, 17, 31 to 33 and 63 to 65 bytes, the other characters at and off the edges of words and of their blocks, and a
    // bad byte and a valid one after a long run.
    std::string ascii;
    for (int letter = 0; letter < 130; ++letter) ascii += static_cast<char>('a' + letter % 26);
    for (const std::size_t run : {7, 8, 9, 17, 31, 32, 33, 63, 64, 65, 129}) {
        const std::string head = ascii.substr(0, run);
        const std::wstring wideHead(head.begin(), head.end());
        EXPECT_EQ(FromUtf8(head + "\xC3\xA9" + head), wideHead + L"é" + wideHead) << run;
        EXPECT_EQ(FromUtf8(head + "\xFF" + head), wideHead + L"\uFFFD" + wideHead) << run;
        EXPECT_TRUE(IsUtf8(head + "\xE9\xA3\x8E" + head)) << run;
        EXPECT_FALSE(IsUtf8(head + head + "\xE9\xA3")) << run;
        EXPECT_FALSE(IsUtf8(head + "\xFF" + head)) << run;
        EXPECT_TRUE(IsUtf8(head + head)) << run;
    }
    // A reused buffer takes the new text whole, longer or shorter than the last.
    std::wstring text = L"an old text that is longer";
    FromUtf8("风 and wind", text);
    EXPECT_EQ(text, L"风 and wind");
    FromUtf8("", text);
    EXPECT_EQ(text, L"");
}

/// Text of ASCII, lone bad bytes and three-byte characters, read a byte at a time: the characters, and whether it is
/// UTF-8.
std::pair<std::wstring, bool> PlainlyDecoded(std::string_view bytes) {
    std::wstring text;
    bool isUtf8 = true;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            text += static_cast<wchar_t>(byte);
        } else if ((byte & 0xF0) == 0xE0 && at + 2 < bytes.size()) {
            const auto second = static_cast<unsigned char>(bytes[at + 1]);
            const auto third = static_cast<unsigned char>(bytes[at + 2]);
            text += static_cast<wchar_t>((byte & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F));
            at += 2;
        } else {
            text += L'\uFFFD';
            isUtf8 = false;
        }
    }
    return {text, isUtf8};
}

TEST(Utf8, ReadsABadByteOrACharacterAtEveryPlaceOfALongText) {
    // Longer than two blocks of eight words: each byte of each word of a block, and of the bytes after the last block,
    // is looked at.
    std::mt19937 random(70);
    for (const std::size_t length : {129, 205}) {
        std::string ascii(length, ' ');
        for (char& byte : ascii) byte = static_cast<char>(random() % 0x80);
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE(testing::Message() << length << " " << at);
            for (const std::string_view other : {"\xFF", "\xE9\xA3\x8E"}) {
                const std::string text = ascii.substr(0, at) + std::string(other) + ascii.substr(at);
                const auto [characters, isUtf8] = PlainlyDecoded(text);
                EXPECT_EQ(IsUtf8(text), isUtf8);
                EXPECT_EQ(FromUtf8(text), characters);
            }
        }
    }
}

TEST(Arrays, CheckIndicesAndAppendToThemselves) {
    AcArray<int> numbers{1, 2};
    numbers.append(numbers);
    numbers.insertAt(4, 9);
    EXPECT_TRUE(numbers.remove(2));
    EXPECT_EQ(numbers, (AcArray<int>{1, 1, 2, 9}));
    EXPECT_THROW(numbers[4], std::out_of_range);
    EXPECT_THROW(numbers.insertAt(5, 0), std::out_of_range);
    EXPECT_THROW(numbers.setLogicalLength(-1), std::out_of_range);
    EXPECT_THROW(AcArray<int>().removeLast(), std::out_of_range);
}

}  // namespace
