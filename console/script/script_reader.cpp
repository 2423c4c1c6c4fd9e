#include "script/script_reader.h"

#include <algorithm>
#include <istream>

namespace cadhost {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();
/// White space, and the bytes of the byte-order mark that some editors put first.
constexpr std::string_view kBlanks = " \t\r\n\xEF\xBB\xBF";

}  // namespace

// This only finds where a step ends, by its braces. The JSON library judges the rest.
std::optional<JsonView> ScriptReader::Next() {
    for (int depth = 0;;) {
        if (depth == 0) {
            text_.clear();
            stepLine_ = line_;
        }
        const int c = Take();
        if (c == kEnd && depth == 0) return std::nullopt;
        if (c == kEnd) throw StepError("not JSON: the script ends before this step does");
        if (c == '/') {
            TakeComment();
        } else if (c == '{') {
            ++depth;
        } else if (depth == 0) {
            if (kBlanks.find(static_cast<char>(c)) == kBlanks.npos) throw StepError("not JSON: a step starts with '{'");
        } else if (c == '"') {
            TakeString();
        } else if (c == '}' && --depth == 0) {
            return Parse();
        }
    }
}

JsonView ScriptReader::Parse() {
    try {
        return JsonView::Parse(text_);
    } catch (const NotJsonError& error) {
        // A step can take several lines: the answer names the one that holds the byte read last.
        const std::size_t before = error.bytesRead == 0 ? 0 : std::min(error.bytesRead - 1, text_.size());
        stepLine_ +=
            static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(before), '\n'));
        throw;
    }
}

int ScriptReader::Take() {
    const int c = input_.get();
    if (input_.bad()) throw StepError("the script cannot be read");
    if (c == '\n') ++line_;
    if (c != kEnd) text_ += static_cast<char>(c);
    return c;
}

void ScriptReader::TakeString() {
    for (int c = Take(); c != kEnd && c != '"'; c = Take()) {
        if (c == '\\') Take();
    }
}

void ScriptReader::TakeComment() {
    int c = Take();
    if (c != '/') {
        stepLine_ = line_ - (c == '\n' ? 1 : 0);
        throw StepError("not JSON: a comment starts with \"//\"");
    }
    while (c != kEnd && c != '\n') c = Take();
}

}  // namespace cadhost
