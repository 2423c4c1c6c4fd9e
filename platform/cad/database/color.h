// Colours: an index into the platform's palette of 255, "by layer", "by block", or red, green and blue.
#pragma once

#include <cstdint>

#include "cad/database/types.h"

class AcCmColor {
public:
    constexpr AcCmColor() = default;
    explicit AcCmColor(int index) { setColorIndex(index); }

    /// For a true colour, the nearest palette entry.
    int colorIndex() const { return index_; }
    /// An index outside 0 to 256 means "by layer".
    void setColorIndex(int index);
    void setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    bool isByLayer() const { return index_ == AcDb::kColorByLayer; }
    bool isByBlock() const { return index_ == AcDb::kColorByBlock; }
    bool isTrueColor() const { return isTrueColor_; }
    /// 0xRRGGBB: the true colour or the palette's. Index 7, "by layer" and "by block" are white.
    std::uint32_t rgb() const;

    /// The whole colour as one number, for filing.
    std::uint32_t packed() const;
    static AcCmColor FromPacked(std::uint32_t packed);

    friend constexpr bool operator==(const AcCmColor&, const AcCmColor&) = default;

private:
    std::uint16_t index_ = AcDb::kColorByLayer;
    bool isTrueColor_ = false;
    std::uint8_t red_ = 0;
    std::uint8_t green_ = 0;
    std::uint8_t blue_ = 0;
};
