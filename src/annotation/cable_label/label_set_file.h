// The label content file "LableSet.dat" in the user's temporary folder: for each kind of tray object one line of
// fields, "name$flag" items joined by "@". The file comes from outside: UTF-8 with or without a byte-order mark, lines
// ending in CR LF or LF, and a missing, huge or malformed file yields nothing rather than harm.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "system/wide_string.h"

/// The names of a line's fields whose flag is not 0, in order.
std::vector<CString> ShownLabelFields(const CString& line);

/// Line `index` (from 0) of the text, without its line end; empty when the text has fewer lines.
std::optional<CString> LineOfText(std::string_view utf8, int index);

struct LabelSetLine {
    bool fileFound = false;       ///< A missing file gives the default fields.
    std::optional<CString> line;  ///< Empty for a file that is too large or has fewer lines.
};

/// A negative index names no line: the answer then only tells whether there is a file.
LabelSetLine ReadLabelSetLine(int index);
