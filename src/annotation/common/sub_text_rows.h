// Finding and replacing in a label's sub-texts, one row after another. A label that shows several texts hands each
// row over as a kernel text; the search goes on in the next row, from its first character, where one row ends.
#pragma once

#include <functional>
#include <memory>

#include "kernel/text.h"
#include "kernel/text_position.h"

/// The kernel text of a row, or null past the last row.
using SubTextRow = std::function<std::unique_ptr<TDbText>(int row)>;

/// The first match at or after `from`, which moves behind it (to the next row's start when the row is used up); no
/// position for an empty pattern or when no row holds a match.
TTextPosition FindInRows(const SubTextRow& row, const wchar_t* pattern, TTextPosition& from, TTextRange* range);

/// Replaces a match in its row's text, which the caller then writes back; answers the position behind the new text,
/// or the next row's start when nothing of the row follows it.
TTextPosition ReplaceInRow(TDbText& rowText, const TTextPosition& at, const wchar_t* replacement, TTextRange* range);
