// The brackets of a DXF record's head, `102 {NAME` ... `102 }`, as every reader and writer of the host walks them.
//
// The host's own two, the reactors (`{ACAD_REACTORS`) and the extension dictionary (`{ACAD_XDICTIONARY`), hold only
// ids, groups 330 and 360. Where one has lost its `}`, it ends at the first group that is none, or before a 330 that
// the head's end follows: that is the record's owner, which every record gives after its brackets and just before its
// first subclass marker. Another application's bracket may hold any codes, and runs to its `}`.
#pragma once

#include <string_view>

class HeadBrackets {
public:
    /// The code that stands for the group after a record's last.
    static constexpr int kEnd = -1;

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
            // Another opening ends one of the host's own brackets that lost its "}".
            if (word != "}" && HoldsOnlyIds(opening_)) unclosed_ = opening_;
            opening_ = word == "}" ? std::string_view() : word;
            return true;
        }
        if (opening_.empty()) return false;
        if (!HoldsOnlyIds(opening_)) return true;
        const bool isOwner = code == kOwner && (next == kMarker || next == kType || next == kEnd);
        if (code == kHardId || (code == kOwner && !isOwner)) return true;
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
