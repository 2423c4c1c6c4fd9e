#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/files/dxf_group.h"
#include "cad/files/dxf_input.h"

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

struct ItemCase {
    std::string lines;  ///< The code's line and the value's, the value's feed left out.
    AcDbDxfItem item;   ///< As a fresh item with what the group sets.
};

AcDbDxfItem ItemOf(int code, std::int64_t integer) {
    AcDbDxfItem item;
    item.code = code;
    item.integer = integer;
    return item;
}

AcDbDxfItem ItemOf(int code, std::wstring_view text) {
    AcDbDxfItem item;
    item.code = code;
    item.text = text;
    return item;
}

// One record's groups read as items into the one item, as a parameter map reads them: plain integers and texts, which
// the reader takes by a shortcut, among those that take the general way (a sign, a fraction, too many digits, an
// escape, a character beyond ASCII, a text longer than any before it) and groups of other kinds. An integer written as
// a real holds its text too. Each item holds what
// its group gives and nothing of the one before, and again after it is given back; every group is read. An embedded
// object's marker, a text, ends the items.
TEST(DxfInput, ReadsEachGroupAsAnItemOfWhatItsCodeHolds) {
    AcDbDxfItem point;
    point.code = 11;
    point.point = {4000, -2250, 3000};
    point.hasZ = true;
    AcDbDxfItem real;
    real.code = 40;
    real.real = 0.32;
    // An integer written as a real comes with its text, so that a reader can name it.
    AcDbDxfItem integerAsReal = ItemOf(90, 2);
    integerAsReal.text = L"2.0";
    AcDbDxfItem chunk;
    chunk.code = 310;
    chunk.digits = "0A1B";
    const std::wstring longText(100, L'q');
    const ItemCase cases[] = {
        {" 90\n3", ItemOf(90, 3)},
        {"300\nR2", ItemOf(300, L"R2")},
        {" 90\n-12", ItemOf(90, -12)},
        {"300\n", ItemOf(300, L"")},
        {" 90\n+500", ItemOf(90, 500)},
        {"300\na^Jb", ItemOf(300, L"a\nb")},
        {" 90\n2.0", integerAsReal},
        {"300\n\\U+98CE", ItemOf(300, L"\u98CE")},
        {" 90\n1234567890123456789", ItemOf(90, 1234567890123456789)},
        {"300\n\u7ba1", ItemOf(300, L"\u7ba1")},
        {" 40\n0.32", real},
        {"300\n" + std::string(100, 'q'), ItemOf(300, longText)},
        {" 11\n4000\n 21\n-2250\n 31\n3000", point},
        {"300\nR3", ItemOf(300, L"R3")},
        {"310\n0A1B", chunk},
        {" 70\n007", ItemOf(70, 7)},
    };
    std::string text = "  5\n1A\n100\nAcDbEntity\n";
    for (const ItemCase& each : cases) text += each.lines + "\n";
    DxfScanner scanner(text);
    std::vector<DxfGroup> groups;
    for (DxfGroup group; scanner.Next(group);) groups.push_back(group);

    AcDbDatabase db;
    DxfInput input(db);
    input.Load(groups);
    AcDbDxfItem item;
    ASSERT_EQ(input.readItem(&item), Acad::eOk);
    EXPECT_EQ(item.code, dxf::kSubclass);
    EXPECT_EQ(item.text, L"AcDbEntity");
    for (const ItemCase& each : cases) {
        for (const bool isAgain : {false, true}) {
            SCOPED_TRACE(isAgain ? "given back" : "first");
            if (isAgain) input.pushBackItem();
            ASSERT_EQ(input.readItem(&item), Acad::eOk) << each.lines;
            const AcDbDxfItem& expected = each.item;
            EXPECT_EQ(item.code, expected.code) << each.lines;
            EXPECT_EQ(item.integer, expected.integer) << each.lines;
            EXPECT_EQ(item.real, expected.real) << each.lines;
            EXPECT_EQ(item.point, expected.point) << each.lines;
            EXPECT_EQ(item.hasZ, expected.hasZ) << each.lines;
            EXPECT_EQ(item.text, expected.text) << each.lines;
            EXPECT_EQ(item.digits, expected.digits) << each.lines;
            EXPECT_EQ(item.id, expected.id) << each.lines;
        }
    }
    EXPECT_EQ(input.readItem(&item), Acad::eEndOfFile);
    EXPECT_TRUE(input.Damage().empty());

    DxfScanner embedded("101\nEmbedded Object\n 70\n1\n");
    groups.clear();
    for (DxfGroup group; embedded.Next(group);) groups.push_back(group);
    input.Load(groups);
    EXPECT_EQ(input.readItem(&item), Acad::eEndOfFile);
}

// A sibling gives the whole file's text again for each record that it reads. A message that names a line indexes the
// file's lines once: the many records after the first cost less than ten times the first, where indexing the file
// anew for each would cost about as many times the first as there are records. Another file is indexed for itself.
TEST(DxfInput, IndexesTheLinesOfAFileGivenByItsTextOnceForAllItsRecords) {
    constexpr int kFillerGroups = 400000;
    std::string file;
    for (int group = 0; group < kFillerGroups; ++group) file += "999\nfiller\n";
    file += "330\nFF\n";
    const auto lastGroup = [](std::string_view text) {
        DxfScanner scanner(text);
        DxfGroup last;
        for (DxfGroup group; scanner.Next(group);) last = group;
        return last;
    };
    const DxfGroup reference = lastGroup(file);
    // Two lines for each filler group come before the reference's code.
    const std::string named = "the reference 330 \"FF\" at line 800001 is to no object of the file; it is null now";

    AcDbDatabase db;
    DxfInput input(db);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    input.SetSource(file, 0, 0);
    ASSERT_EQ(input.ToNothing(reference), named);
    const Clock::duration first = Clock::now() - start;
    constexpr int kLaterRecords = 200;
    const Clock::time_point laterStart = Clock::now();
    for (int record = 0; record < kLaterRecords; ++record) {
        input.SetSource(file, 0, 0);
        ASSERT_EQ(input.ToNothing(reference), named);
    }
    const Clock::duration later = Clock::now() - laterStart;
    EXPECT_LT(later, 10 * first) << kLaterRecords << " records after the first";

    const std::string other = "999\nfiller\n330\nFF\n";
    input.SetSource(other, 0, 0);
    EXPECT_EQ(input.ToNothing(lastGroup(other)),
              "the reference 330 \"FF\" at line 3 is to no object of the file; it is null now");
}

struct HandleCase {
    std::string line;
    std::optional<AcDbHandle> handle;
};

// A handle's line, read as hexadecimal. Up to sixteen plain digits take a shortcut past the general parse, which
// takes the rest; these lie on each side of it.
TEST(DxfNumbers, ReadsEachWrittenFormOfAHandle) {
    const HandleCase cases[] = {
        {"9C", 0x9C},
        {"9c", 0x9C},
        {"0", 0},
        {"", 0},
        {"  ", 0},
        {" 9C\t", 0x9C},
        {"+9C", 0x9C},
        {"FFFFFFFFFFFFFFFF", UINT64_MAX},
        {"0000000000000001F", 0x1F},
        {"10000000000000000", std::nullopt},
        {"9G", std::nullopt},
        {"0x9C", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const HandleCase& each : cases) {
        EXPECT_EQ(DxfGroup(5, each.line).Handle(), each.handle) << each.line;
    }
}

using Groups = std::vector<std::pair<int, std::string>>;

/// The groups that a scanner takes from the text, and what it leaves.
std::pair<Groups, std::string> Scanned(std::string_view text) {
    DxfScanner scanner(text);
    Groups groups;
    for (DxfGroup group; scanner.Next(group);) groups.emplace_back(group.code, group.value());
    return {groups, std::string(scanner.rest())};
}

struct ScanCase {
    std::string text;
    Groups groups;
    std::string rest;
};

// Lines as other programs write them: each code and value, and where the scan stops, worked out by hand.
TEST(DxfScanner, TakesEachFormOfAGroupLine) {
    const ScanCase cases[] = {
        {"  0\nSECTION\n  2\nHEADER\n", {{0, "SECTION"}, {2, "HEADER"}}, ""},
        {" 90\r\n16389\r\n", {{90, "16389"}}, ""},
        {" 40\n12\r\r\n", {{40, "12\r"}}, ""},
        {"999\na comment\n 10\n1.5\n999\nanother\n", {{10, "1.5"}}, ""},
        {"10000\nx\n", {{10000, "x"}}, ""},
        {"\t+5 \n1\n-1\nminus\n", {{5, "1"}, {-1, "minus"}}, ""},
        {"  8\nlast layer, no line feed", {{8, "last layer, no line feed"}}, ""},
        {"300\n\n1\n  TEXT  WITH BLANKS  \n", {{300, ""}, {1, "  TEXT  WITH BLANKS  "}}, ""},
        {"310\n0123456789ABCDEF0123456789ABCDEF\n", {{310, "0123456789ABCDEF0123456789ABCDEF"}}, ""},
        {"  5\n9C\n  8\n", {{5, "9C"}}, "  8\n"},
        {"  5\n9C\n  8", {{5, "9C"}}, "  8"},
        {" 70\n1\nabc\n1\n", {{70, "1"}}, "abc\n1\n"},
        {"1.5\n1\n", {}, "1.5\n1\n"},
        // A code's leading zero is a digit like another; a blank within a code ends it, and the line is no code.
        {"010\n1.5\n", {{10, "1.5"}}, ""},
        {"010\r\n1.5\r\n", {{10, "1.5"}}, ""},
        {" 1 0\n1.5\n", {}, " 1 0\n1.5\n"},
        {"1 0\n1.5\n", {}, "1 0\n1.5\n"},
    };
    for (const ScanCase& each : cases) {
        const auto [groups, rest] = Scanned(each.text);
        EXPECT_EQ(groups, each.groups) << each.text;
        EXPECT_EQ(rest, each.rest) << each.text;
    }
}

/// The plain reading of a file's lines that the scanner must match: a line ends at a line feed, less one carriage
/// return; a code is an int among blanks, perhaps with a plus; a comment's group is passed over.
std::pair<Groups, std::string> PlainlyScanned(std::string_view text) {
    const auto takeLine = [](std::string_view& rest) {
        const std::size_t feed = rest.find('\n');
        std::string_view line = rest.substr(0, feed);
        rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    };
    Groups groups;
    for (std::string_view rest = text;;) {
        std::string_view after = rest;
        std::string_view line = takeLine(after);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        if (line.starts_with('+')) line.remove_prefix(1);
        int code = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
        if (error != std::errc() || end != line.data() + line.size() || after.empty())
            return {groups, std::string(rest)};
        const std::string_view value = takeLine(after);
        if (code != 999) groups.emplace_back(code, value);
        rest = after;
    }
}

// Seeded files of every form of line that the scanner takes one way or the other.
TEST(DxfScanner, ReadsSeededLinesAsAPlainReadingDoes) {
    constexpr std::string_view kValueBytes = "0123456789 .-ABCabc\r^\\";
    std::mt19937 random(26);
    const auto pick = [&](auto... choices) {
        const std::string_view all[] = {choices...};
        return std::string(all[random() % sizeof...(choices)]);
    };
    for (int file = 0; file < 2000; ++file) {
        std::string text;
        const int groups = static_cast<int>(random() % 12);
        for (int group = 0; group < groups; ++group) {
            text += pick("", "", " ", "  ", "   ", "\t", "+", " +") +
                    pick("0", "5", "8", "10", "90", "100", "300", "999", "1001", "1071", "10000", "-1", "x", "") +
                    pick("", "", "", " ", "\r", "\r\r") + pick("\n", "\n", "\n", "\r\n");
            std::string value;
            const std::size_t length = random() % 20;
            for (std::size_t at = 0; at < length; ++at) value += kValueBytes[random() % kValueBytes.size()];
            text += value + pick("\n", "\n", "\n", "\r\n");
        }
        if (random() % 4 == 0 && !text.empty()) text.pop_back();
        EXPECT_EQ(Scanned(text), PlainlyScanned(text)) << text;
    }
}

// Seeded chunks of every length that a chunk has, a byte of them now and then any byte at all, and an empty view of no
// text: a chunk is bytes when it is pairs of digits, as a reading of each character finds.
TEST(DxfChunks, AreBytesWhereAPlainReadingFindsPairsOfHexadecimalDigits) {
    constexpr std::string_view kDigits = "0123456789ABCDEFabcdef";
    const auto isPlainlyBytes = [&](std::string_view text) {
        return text.size() % 2 == 0 &&
               std::ranges::all_of(text, [&](char c) { return kDigits.find(c) != std::string_view::npos; });
    };
    EXPECT_TRUE(IsHexadecimalBytes(std::string_view{}));
    std::mt19937 random(26);
    for (int chunk = 0; chunk < 20000; ++chunk) {
        std::string text(random() % 256, '0');
        for (char& c : text) c = kDigits[random() % kDigits.size()];
        if (!text.empty() && random() % 2 == 0) text[random() % text.size()] = static_cast<char>(random());
        EXPECT_EQ(IsHexadecimalBytes(text), isPlainlyBytes(text)) << text;
    }
}

}  // namespace
