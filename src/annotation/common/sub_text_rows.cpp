/*
 * Searches and replaces row by row, with the caller's position as the cursor that carries a search
 * from one call to the next.
 */
#include "annotation/common/sub_text_rows.h"

#include <algorithm>

TTextPosition FindInRows(const SubTextRow& row, const wchar_t* pattern, TTextPosition& from, TTextRange* range) {
    if (!pattern || !*pattern) return {};
    for (int index = std::max(from.row, 0);; ++index) {
        const std::unique_ptr<TDbText> text = row(index);
        if (!text) return {};
        TTextPosition at = index == from.row ? from : TTextPosition::StartOfRow(index);
        at.row = index;
        at.character = std::max(at.character, 0);
        TTextPosition found = text->FindSubText(pattern, at, range);
        if (!found) continue;
        // The search has moved `at` behind the match. An invalid `at` means a used-up row: after
        // row 1 the next call starts in row 2.
        from = !at ? TTextPosition::StartOfRow(index + 1) : TTextPosition{index, at.character};
        found.row = index;
        return found;
    }
}

TTextPosition ReplaceInRow(TDbText& rowText, const TTextPosition& at, const wchar_t* replacement, TTextRange* range) {
    const TTextPosition after = rowText.ReplaceSubText(at, replacement, range);
    return !after ? TTextPosition::StartOfRow(at.row + 1) : after;
}
