// The words of DXF: pairs of lines, a group code and a value whose type follows from the code.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cad/database/filer.h"
#include "cad/database/object_id.h"

/// The codes that mean the same in every record.
namespace dxf {

inline constexpr int kType = 0;
inline constexpr int kName = 2;
inline constexpr int kHandle = 5;
inline constexpr int kLayer = 8;
inline constexpr int kVariable = 9;
inline constexpr int kPartsFollow = 66;
inline constexpr int kInPaperSpace = 67;
inline constexpr int kFlags = 70;
inline constexpr int kSubclass = 100;
/// A point's y and z have the code of its x plus one and two of these.
inline constexpr int kCoordinateStep = 10;
inline constexpr int kEmbeddedObject = 101;
inline constexpr int kBracket = 102;
inline constexpr int kDimStyleHandle = 105;
inline constexpr int kBinaryChunk = AcDbDxfFiler::kFirstBinaryChunkCode;
inline constexpr int kLastBinaryChunk = AcDbDxfFiler::kLastBinaryChunkCode;
inline constexpr int kSoftPointer = 330;
inline constexpr int kSoftOwner = 350;
inline constexpr int kHardOwner = 360;
inline constexpr int kComment = 999;
inline constexpr int kApplication = 1001;
inline constexpr int kXDataHandle = 1005;

}  // namespace dxf

enum class DxfKind { kText, kReal, kInteger, kHandle };

namespace dxf {

inline constexpr int kHighestCode = 1071;

/// The kind of value of each code up to the highest, asked for at every group read.
inline constexpr auto kKinds = [] {
    std::array<DxfKind, kHighestCode + 1> kinds{};
    const auto mark = [&](DxfKind kind, std::initializer_list<std::pair<int, int>> ranges) {
        for (const auto& [first, last] : ranges) std::fill(&kinds[first], &kinds[last] + 1, kind);
    };
    mark(DxfKind::kReal, {{10, 59}, {110, 149}, {210, 239}, {460, 469}, {1010, 1059}});
    mark(DxfKind::kInteger,
         {{60, 99}, {160, 179}, {270, 299}, {370, 389}, {400, 409}, {420, 429}, {440, 459}, {1060, 1071}});
    mark(DxfKind::kHandle, {{5, 5}, {105, 105}, {320, 369}, {390, 399}, {480, 481}, {1005, 1005}});
    return kinds;
}();

}  // namespace dxf

inline DxfKind KindOfGroup(int code) {
    return code >= 0 && code <= dxf::kHighestCode ? dxf::kKinds[code] : DxfKind::kText;
}

/// Whether the code is the x of a point, whose y and z follow under the codes 10 and 20 higher.
constexpr bool StartsPoint(int code) {
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}
/// Whether the value is the handle of another object of the drawing.
bool IsReference(int code);
/// Whether a binary chunk's text is bytes, each written as two hexadecimal digits.
bool IsHexadecimalBytes(std::string_view text);

/// Sixteen bytes, since a file's groups are all kept while it is read. A scanner takes no longer value for a group.
struct DxfGroup {
    /// The longest value that a group holds.
    static constexpr std::size_t kLongest = UINT32_MAX;

    DxfGroup() = default;
    DxfGroup(int code, std::string_view value)
        : code(code), size_(static_cast<std::uint32_t>(value.size())), data_(value.data()) {}

    int code = 0;

    std::string_view value() const { return {data_, size_}; }

    /// Empty when the value is no such thing. A real is finite.
    std::optional<double> Real() const;
    std::optional<std::int64_t> Integer() const;
    /// The same for a value written as plain digits, perhaps after a minus, as nearly all are; else empty.
    std::optional<std::int64_t> PlainInteger() const;
    /// The same, for a value that is not written as plain digits.
    std::optional<double> RealOfAnyForm() const;
    std::optional<std::int64_t> IntegerOfAnyForm() const;
    /// Whether an integer's value is written as one, in digits perhaps after a sign, rather than as a real such as
    /// "1.0" or "1.5", which `Integer` reads without its fraction.
    bool IsWrittenAsInteger() const;
    std::optional<AcDbHandle> Handle() const;
    /// The same, for a handle that is not written as plain hexadecimal digits.
    std::optional<AcDbHandle> HandleOfAnyForm() const;
    /// Without the blanks around it.
    std::string_view Word() const;
    /// The same, for a value that begins or ends with a blank.
    std::string_view WordOfAnyForm() const;
    /// With the escapes resolved: ^J for a line feed, "^ " for a caret, \U+98CE for a character.
    std::wstring Text() const;
    /// The same into `text`, whose room is used again.
    void ReadText(std::wstring& text) const;
    /// The same in `room`, which is not cut to the text's length: the answer is good until `room` is used again.
    std::wstring_view TextIn(std::wstring& room) const;
    /// The same for a value of characters that stand for themselves, where `room` has room for it; else empty.
    std::optional<std::wstring_view> PlainTextIn(std::wstring& room) const;

    bool IsWellFormed() const;
    /// What is wrong with a group that is not, with the line of its code where one is given.
    std::string Complaint(std::optional<std::size_t> line) const;
    /// The 1.0 form, without the line.
    std::string Complaint() const;

private:
    std::uint32_t size_ = 0;
    const char* data_ = nullptr;
};

namespace dxf {

/// A number written as most are, plain digits perhaps after a minus: their value and its sign. False for any other
/// text, and for one of more digits than `mostDigits`.
inline bool ReadPlainNumber(std::string_view text, std::size_t mostDigits, std::uint64_t& magnitude, bool& isNegative) {
    const char* at = text.data();
    const char* const end = at + text.size();
    isNegative = at != end && *at == '-';
    at += isNegative ? 1 : 0;
    if (at == end || static_cast<std::size_t>(end - at) > mostDigits) return false;
    magnitude = 0;
    for (; at != end; ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

}  // namespace dxf

inline std::optional<double> DxfGroup::Real() const {
    // Nearly every real of a file is a whole number, which up to this many digits is a double exactly, as the general
    // parse would read it (a minus zero included).
    constexpr std::size_t kExactDigits = 15;
    std::uint64_t magnitude = 0;
    bool isNegative = false;
    if (!dxf::ReadPlainNumber(value(), kExactDigits, magnitude, isNegative)) return RealOfAnyForm();
    const auto real = static_cast<double>(magnitude);
    return isNegative ? -real : real;
}

inline std::optional<std::int64_t> DxfGroup::PlainInteger() const {
    // Most are a few digits, perhaps after a minus, and need no more than this.
    constexpr std::size_t kSafeDigits = 18;
    std::uint64_t magnitude = 0;
    bool isNegative = false;
    if (!dxf::ReadPlainNumber(value(), kSafeDigits, magnitude, isNegative)) return std::nullopt;
    const auto integer = static_cast<std::int64_t>(magnitude);
    return isNegative ? -integer : integer;
}

inline std::optional<std::int64_t> DxfGroup::Integer() const {
    if (const auto integer = PlainInteger()) return integer;
    return IntegerOfAnyForm();
}

namespace dxf {

/// What a word's value may have around it.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace dxf

// Inline, since every record's markers and binary chunks are read as words, and nearly none has blanks.
inline std::string_view DxfGroup::Word() const {
    const std::string_view text = value();
    if (!text.empty() && !dxf::IsBlank(text.front()) && !dxf::IsBlank(text.back())) return text;
    return WordOfAnyForm();
}

namespace dxf {

/// Whether a text's byte stands for itself: ASCII and no start of an escape.
inline bool IsPlainCharacter(char c) {
    return (c & 0x80) == 0 && c != '^' && c != '\\';
}

/// Widens the text's bytes from its start into `out`, which has room for them all, up to the first that does not stand
/// for itself: how many were widened.
[[gnu::always_inline]] inline std::size_t WidenPlain(std::string_view bytes, wchar_t* out) {
    std::size_t plain = 0;
    for (; plain < bytes.size() && IsPlainCharacter(bytes[plain]); ++plain) out[plain] = bytes[plain];
    return plain;
}

}  // namespace dxf

// Inline, since nearly every text of a file is plain and a few characters long, and a call would cost about as much as
// widening it.
[[gnu::always_inline]] inline std::wstring_view DxfGroup::TextIn(std::wstring& room) const {
    const std::string_view bytes = value();
    if (room.size() < bytes.size()) room.resize(std::max(bytes.size(), 2 * room.size()));
    if (dxf::WidenPlain(bytes, room.data()) != bytes.size()) [[unlikely]] {
        ReadText(room);
        return room;
    }
    return {room.data(), bytes.size()};
}

[[gnu::always_inline]] inline std::optional<std::wstring_view> DxfGroup::PlainTextIn(std::wstring& room) const {
    const std::string_view bytes = value();
    if (room.size() < bytes.size() || dxf::WidenPlain(bytes, room.data()) != bytes.size()) return std::nullopt;
    return std::wstring_view(room.data(), bytes.size());
}

/// The value that `DxfGroup::Text` reads as this text.
std::string EscapeDxfText(std::wstring_view text);
/// The same at the end of `bytes`.
void AppendEscapedDxfText(std::wstring_view text, std::string& bytes);

/// Walks groups without copying them, passing over comments.
class DxfScanner {
public:
    explicit DxfScanner(std::string_view text) : rest_(text) {}

    /// False at the end of the text, and at a line that should be a group code and is none.
    [[gnu::always_inline]] bool Next(DxfGroup& group) {
        if (TakeUsualGroup(group)) return true;
        // The general step works on copies, so that a loop's scanner and group, whose places it never sees, can stay
        // in registers.
        DxfScanner scanner = *this;
        DxfGroup found = group;
        const bool isFound = scanner.NextOfAnyForm(found);
        *this = scanner;
        group = found;
        return isFound;
    }
    /// What has not been read; after `Next` has answered false, empty unless it met a bad line.
    std::string_view rest() const { return rest_; }

private:
    /// Takes a group written as nearly all are: a code of up to four digits after spaces, its line and the value's
    /// ended by a line feed alone, and no comment. Answers false, having taken nothing, for any other.
    bool TakeUsualGroup(DxfGroup& group);
    /// Takes a group in any form that a file may have, comments passed over.
    bool NextOfAnyForm(DxfGroup& group);

    std::string_view rest_;
};

namespace dxf {

/// Where the first line feed is; the size of the text when there is none.
inline std::size_t FeedIn(std::string_view text) {
    // Most lines are short: a word of the text holds the line feed that ends them.
    if (std::uint64_t word = 0; std::endian::native == std::endian::little && text.size() >= sizeof word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101;
        constexpr std::uint64_t kHighBits = 0x8080808080808080;
        std::memcpy(&word, text.data(), sizeof word);
        const std::uint64_t differences = word ^ (kOnes * '\n');
        // The lowest byte marked is the first that is a line feed; marks above it may be false.
        const std::uint64_t marks = (differences - kOnes) & ~differences & kHighBits;
        if (marks != 0) return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
    }
    const void* feed = std::memchr(text.data(), '\n', text.size());
    return feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
}

/// The most digits of a group code written as usual.
inline constexpr std::ptrdiff_t kMostCodeDigits = 4;

/// Reads the digits of a group code written as usual, after spaces, into `code`, which starts at 0, and leaves `at`
/// past them. False when there are none or more than `kMostCodeDigits`.
[[gnu::always_inline]] inline bool ReadUsualCode(const char*& at, const char* end, unsigned& code) {
    while (at != end && *at == ' ') ++at;
    const char* const digits = at;
    for (unsigned digit = 0; at != end && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) <= 9; ++at) {
        code = code * 10 + digit;
    }
    return at != digits && at - digits <= kMostCodeDigits;
}

/// The width of the code line that nearly every group has, its line feed left out: three characters, as R2018 writes
/// every code below 1000.
inline constexpr std::ptrdiff_t kAlignedCodeWidth = 3;

/// Reads a code line of `kAlignedCodeWidth` characters, its digits right-aligned after spaces and a line feed after
/// them ("  0", " 90", "330"), into `code`. False, with nothing read, for any other line; those take `ReadUsualCode`,
/// which reads these the same.
[[gnu::always_inline]] inline bool ReadAlignedCode(const char* at, const char* end, unsigned& code) {
    if (end - at <= kAlignedCodeWidth || at[kAlignedCodeWidth] != '\n') return false;
    const unsigned hundreds = static_cast<unsigned char>(at[0]) - unsigned{'0'};
    const unsigned tens = static_cast<unsigned char>(at[1]) - unsigned{'0'};
    const unsigned units = static_cast<unsigned char>(at[2]) - unsigned{'0'};
    if (units > 9) return false;
    if (tens > 9) {
        if (at[0] != ' ' || at[1] != ' ') return false;
        code = units;
    } else if (hundreds > 9) {
        if (at[0] != ' ') return false;
        code = tens * 10 + units;
    } else {
        code = hundreds * 100 + tens * 10 + units;
    }
    return true;
}

}  // namespace dxf

[[gnu::always_inline]] inline bool DxfScanner::TakeUsualGroup(DxfGroup& group) {
    const char* at = rest_.data();
    const char* const end = at + rest_.size();
    unsigned code = 0;
    if (dxf::ReadAlignedCode(at, end, code)) {
        at += dxf::kAlignedCodeWidth;
    } else if (!dxf::ReadUsualCode(at, end, code) || at == end || *at != '\n') {
        return false;
    }
    if (code == dxf::kComment) return false;
    const char* const value = at + 1;
    const std::size_t left = static_cast<std::size_t>(end - value);
    const std::size_t length = dxf::FeedIn({value, left});
    // A value that ends the text without a line feed, or its line with a carriage return, takes the general way.
    if (length == left || length > DxfGroup::kLongest || (length != 0 && value[length - 1] == '\r')) return false;
    group = {static_cast<int>(code), {value, length}};
    rest_ = {value + length + 1, left - length - 1};
    return true;
}

/// The first group with the code, else one with an empty value.
DxfGroup FindGroup(std::span<const DxfGroup> groups, int code);
