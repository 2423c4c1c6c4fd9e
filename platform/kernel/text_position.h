// Places in the texts of an entity, for finding and replacing.
#pragma once

/// A character in one of an entity's sub-texts. The default names none.
struct TTextPosition {
    int row = 0;
    int character = -1;

    static constexpr TTextPosition StartOfRow(int row) { return {row, 0}; }

    /// True when it names no character.
    constexpr bool operator!() const { return character < 0; }
    constexpr bool operator==(const TTextPosition&) const = default;
};

/// The extent of a match: a search sets it and a replacement replaces that much.
struct TTextRange {
    int length = 0;
};
