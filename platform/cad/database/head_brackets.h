// The brackets of a DXF record's head, `102 {NAME` ... `102 }`, as every reader and writer of the host walks them.
//
// The host's own two, the reactors (`{ACAD_REACTORS`) and the extension dictionary (`{ACAD_XDICTIONARY`), hold only
// ids, groups 330 and 360. Where one has lost its `}`, it ends at the first group that is none, or before a 330 that
// the head's end follows: that is the record's owner, which every record gives after its brackets and just before its
// first subclass marker. Another application's bracket may hold any codes, and runs to its `}`, but for the owner, the
// marker or the type that comes first: a bracket that lost its `}` ends there too. A word that lost its `{` still
// opens a bracket, and the host's own names tell its own two.
#pragma once

#include <string_view>

class HeadBrackets {
public:
    /// The code that stands for the group after a record's last.
    static constexpr int kEnd = -1;

    /// The word that opens a bracket: one of the host's own that lost its `{` is named by its whole word.
    static constexpr std::string_view Opening(std::string_view word) {
        if (word == "ACAD_REACTORS") return "{ACAD_REACTORS";
        if (word == "ACAD_XDICTIONARY") return "{ACAD_XDICTIONARY";
        return word;
    }

    /// Whether a bracket that `opening` opens holds only ids.
    static constexpr bool HoldsOnlyIds(std::string_view opening) {
        return opening == "{ACAD_REACTORS" || opening == "{ACAD_XDICTIONARY";
    }

    /// Takes the next group of the head, of `code` and with the trimmed `word`, `next` being the code of the group
    /// after it; answers whether it stands in a bracket, the groups 102 that open and close one among them.
    [[gnu::always_inline]] bool Takes(int code, std::string_view word, int next) {
        // Nearly every group of a head stands outside any bracket.
        if (code != kBracket && opening_.empty() && unclosed_.empty()) [[likely]]
            return false;
        return TakesNear(code, word, next);
    }

    /// The word that opened the bracket that lost its `}` before the group just taken, or empty.
    constexpr std::string_view Unclosed() const { return unclosed_; }
    /// The word that opened the bracket that is open, or empty.
    constexpr std::string_view Open() const { return opening_; }

private:
    [[gnu::noinline]] bool TakesNear(int code, std::string_view word, int next) {
        unclosed_ = {};
        if (code == kBracket) {
            // Another opening ends a bracket that lost its "}".
            if (word != "}") unclosed_ = opening_;
            opening_ = word == "}" ? std::string_view() : Opening(word);
            return true;
        }
        if (opening_.empty()) return false;
        const bool isOwner = code == kOwner && (next == kMarker || next == kType || next == kEnd);
        if (!HoldsOnlyIds(opening_)) {
            if (!isOwner && code != kMarker && code != kType) return true;
        } else if (code == kHardId || (code == kOwner && !isOwner)) {
            return true;
        }
        unclosed_ = opening_;
        opening_ = {};
        return false;
    }

    static constexpr int kType = 0;
    static constexpr int kMarker = 100;
    static constexpr int kBracket = 102;
    static constexpr int kOwner = 330;
    static constexpr int kHardId = 360;

    std::string_view opening_;
    std::string_view unclosed_;
};
