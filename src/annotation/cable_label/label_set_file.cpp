/*
 * Reads one indexed line from a small UTF-8 file in the temporary folder and tells which named
 * items in such a line are switched on. ReadLabelSetLine loads the bytes and LineOfText cuts out
 * the line; ShownLabelFields is a separate step for the line that they yield.
 */
#include "annotation/cable_label/label_set_file.h"

#include <fstream>
#include <iterator>

#include "system/desktop.h"
#include "system/utf8.h"

namespace {

const wchar_t* const kFileName = L"LableSet.dat";
/// A content file holds a few short lines; anything larger is no such file.
constexpr std::streamsize kLargestFile = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// "A$1@B$0@C$2" gives A and C. A flag that does not start with a number counts as 0, so its item
// is dropped.
std::vector<CString> ShownLabelFields(const CString& line) {
    std::vector<CString> names;
    int from = 0;
    while (from <= line.GetLength()) {
        int end = line.Find(L'@', from);
        if (end < 0) end = line.GetLength();
        const CString item = line.Mid(from, end - from);
        const int dollar = item.Find(L'$');
        // An item without "$" is all flag and has no name.
        const CString name = dollar < 0 ? CString() : item.Left(dollar);
        const CString flag = dollar < 0 ? item : item.Mid(dollar + 1);
        if (_wtoi(flag) != 0) names.push_back(name);
        from = end + 1;
    }
    return names;
}

std::optional<CString> LineOfText(std::string_view utf8, int index) {
    if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
    for (int line = 0; index >= 0; ++line) {
        const std::size_t end = utf8.find('\n');
        // Tested before the missing line end is, so that a last line without one still counts.
        if (line == index) {
            std::string_view text = utf8.substr(0, end);
            if (text.ends_with('\r')) text.remove_suffix(1);
            return CString(FromUtf8(text));
        }
        if (end == std::string_view::npos) return std::nullopt;
        utf8.remove_prefix(end + 1);
    }
    return std::nullopt;
}

LabelSetLine ReadLabelSetLine(int index) {
    const std::string path = ToUtf8(GetTempPathW() + kFileName);
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // The one byte beyond the limit shows up a larger file: 65536 bytes pass, 65537 do not.
    std::string text(kLargestFile + 1, '\0');
    file.read(text.data(), kLargestFile + 1);
    if (file.gcount() > kLargestFile) return {.fileFound = true};
    text.resize(static_cast<std::size_t>(file.gcount()));
    return {.fileFound = true, .line = LineOfText(text, index)};
}
