/*
 * Turns typed values into the two-line groups of DXF text, a code line and a value line, appended
 * to one growing buffer. Text passes through `Copy`, which replaces references to undeclared
 * handles with 0 and notes application names; numbers, handles and object ids go to `Put` without
 * that step. Handles must therefore be declared before anything that refers to them is written.
 * The typed writers append first and check the code's type afterwards, so a mismatch shows in the
 * returned status, not in the text.
 */
#include "cad/files/dxf_output.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// A group's first line, the code right-aligned in three places, for every code that a file holds.
struct CodeLine {
    std::array<char, 8> text{};
    std::size_t size = 0;
};

// Built at compile time and indexed by the code itself: 8 gives "  8\n", 62 gives " 62\n" and
// 1071, the last, gives "1071\n", five characters of the eight.
constexpr std::array<CodeLine, 1072> kCodeLines = [] {
    std::array<CodeLine, 1072> lines{};
    for (std::size_t code = 0; code < lines.size(); ++code) {
        CodeLine& line = lines[code];
        char digits[4];
        std::size_t count = 0;
        // The test on `count` lets code 0 yield one digit; the digits come out last first and are
        // reversed below.
        for (std::size_t rest = code; count == 0 || rest > 0; rest /= 10)
            digits[count++] = static_cast<char>('0' + rest % 10);
        for (std::size_t i = count; i < 3; ++i) line.text[line.size++] = ' ';
        while (count > 0) line.text[line.size++] = digits[--count];
        line.text[line.size++] = '\n';
    }
    return lines;
}();

}  // namespace

// Nothing is escaped here: a line feed inside `value` would shift every group after it. Codes
// outside the table, negative ones included, are padded to the same width by hand.
void DxfOutput::Put(int code, std::string_view value) {
    if (code >= 0 && static_cast<std::size_t>(code) < kCodeLines.size()) {
        const CodeLine& line = kCodeLines[static_cast<std::size_t>(code)];
        text_.append(line.text.data(), line.size);
    } else {
        const fmt::format_int digits(code);
        if (digits.size() < 3) text_.append(3 - digits.size(), ' ');
        text_.append(digits.data(), digits.size()).append(1, '\n');
    }
    text_.append(value).push_back('\n');
}

void DxfOutput::PutHandle(int code, AcDbHandle handle) {
    // As `HandleText` writes it.
    char digits[24];
    Put(code, {digits, fmt::format_to(digits, FMT_COMPILE("{:X}"), handle)});
}

void DxfOutput::Copy(const DxfGroup& group) {
    if (group.code == dxf::kApplication) applications_.emplace(group.value());
    // A reference whose handle can't be parsed is looked up as 0.
    const bool dangles = IsReference(group.code) && !declared_.contains(group.Handle().value_or(0));
    Put(group.code, dangles ? "0" : group.value());
}

Acad::ErrorStatus DxfOutput::writeString(int code, std::wstring_view value) {
    escaped_.clear();
    AppendEscapedDxfText(value, escaped_);
    // Going through `Copy` rather than `Put` gives handles and application names passed as text
    // the same treatment as copied groups.
    Copy({code, escaped_});
    if (inPaperSpace_ && code == dxf::kSubclass && value == L"AcDbEntity") writeInt(dxf::kInPaperSpace, 1);
    return Expect(code, code == dxf::kXDataHandle ? DxfKind::kHandle : DxfKind::kText);
}

Acad::ErrorStatus DxfOutput::writeInt(int code, std::int64_t value) {
    const fmt::format_int digits(value);
    Put(code, {digits.data(), digits.size()});
    return Expect(code, DxfKind::kInteger);
}

Acad::ErrorStatus DxfOutput::writeDouble(int code, double value) {
    if (!std::isfinite(value)) {
        warnings_.Add("a number that is not finite was written as 0");
        value = 0;
    }
    // The shortest text that reads back as the same number.
    char digits[32];
    Put(code, {digits, fmt::format_to(digits, FMT_COMPILE("{}"), value)});
    return Expect(code, DxfKind::kReal);
}

Acad::ErrorStatus DxfOutput::writeObjectId(int code, AcDbObjectId id) {
    // An id of another database becomes 0 even if its handle number is declared here.
    PutHandle(code, IsDeclared(id) ? id.handle() : 0);
    return Expect(code, DxfKind::kHandle);
}

void DxfOutput::writeProxyGraphics(const AcDbEntity& entity) {
    constexpr std::size_t kBytesPerGroup = 127;
    static constexpr auto kPairs = [] {
        constexpr char kDigits[] = "0123456789ABCDEF";
        std::array<std::array<char, 2>, 256> pairs{};
        for (std::size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {kDigits[byte >> 4], kDigits[byte & 0xF]};
        return pairs;
    }();
    if (!withProxyGraphics_) return;
    std::string& bytes = proxyGraphics_;
    ProxyGraphicsOf(entity, tables_, bytes);
    if (bytes.empty()) return;
    writeInt(AcDbDxfFiler::kProxyGraphicsSize64Code, static_cast<std::int64_t>(bytes.size()));
    // Written straight into the text, which holds a great deal of them.
    const std::size_t groups = (bytes.size() + kBytesPerGroup - 1) / kBytesPerGroup;
    const std::size_t start = text_.size();
    // Sized exactly, as the loop writes unchecked: five characters a group for "310", and its two
    // line feeds, plus two a byte. 300 bytes make 3 groups and 615 characters.
    text_.resize(start + groups * 5 + bytes.size() * 2);
    char* at = text_.data() + start;
    for (std::size_t first = 0; first < bytes.size(); first += kBytesPerGroup) {
        at = std::copy_n("310\n", 4, at);
        const std::size_t last = std::min(bytes.size(), first + kBytesPerGroup);
        // Without the cast, a byte from 0x80 up could index the table negatively where `char` is
        // signed.
        for (std::size_t i = first; i < last; ++i)
            at = std::copy_n(kPairs[static_cast<unsigned char>(bytes[i])].data(), 2, at);
        *at++ = '\n';
    }
}

Acad::ErrorStatus DxfOutput::readItem(AcDbDxfItem* item) {
    *item = {};
    return setFilerStatus(Acad::eNotOpenForRead);
}

Acad::ErrorStatus DxfOutput::Expect(int code, DxfKind kind) {
    // A matching code still returns the filer's current status, not a plain success.
    if (KindOfGroup(code) == kind) return filerStatus();
    return setError(Acad::eInvalidDxfCode, L"group %d holds another type of value", code);
}
