/*
 * Keeps a colour as a palette index, or as red, green and blue together with the nearest index.
 * The palette is computed from small tables and a hue formula, and the search for the nearest
 * entry runs over that same palette. Setting a true colour goes through this search, while reading
 * an indexed colour goes through the palette the other way. The packed form holds either kind in
 * one integer, told apart by bit 24.
 */
#include "cad/database/color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using Rgb = std::array<int, 3>;

constexpr int kLastPaletteIndex = 255;
constexpr std::uint32_t kTrueColorBit = 1u << 24;

Rgb Unpack(std::uint32_t rgb) {
    return {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb & 0xFF)};
}

std::uint32_t Pack(const Rgb& rgb) {
    return static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
}

/// Indices 10 to 249 are 24 hues, each in five brightnesses, each of those pure and then pale.
Rgb HueEntry(int index) {
    // The last digit picks the brightness in pairs: 0 and 1 give 255, 8 and 9 give 76.
    constexpr int kBrightness[] = {255, 204, 153, 127, 76};
    const int hue = index / 10 - 1;
    const double sextant = hue / 4.0;
    const double saturation = index % 2 == 0 ? 1.0 : 0.5;
    // Each channel is the same curve shifted by its phase. Index 30 has sextant 0.5: red sits at
    // 5.5 with absence 0, green at 3.5 with 0.5, blue at 1.5 with 1, which gives 255, 127, 0.
    const auto channel = [&](int phase) {
        const double position = std::fmod(phase + sextant, 6.0);
        const double absence = std::clamp(std::min(position, 4 - position), 0.0, 1.0);
        const int brightness = kBrightness[index % 10 / 2];
        return static_cast<int>(brightness * (1 - saturation * absence));
    };
    return {channel(5), channel(3), channel(1)};
}

Rgb PaletteEntry(int index) {
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kBasic[] = {kWhite,   0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                        0x0000FF, 0xFF00FF, kWhite,   0x808080, 0xC0C0C0};
    constexpr std::uint32_t kGreys[] = {0x333333, 0x5B5B5B, 0x848484, 0xADADAD, 0xD6D6D6, kWhite};
    if (index < 10) return Unpack(kBasic[index]);
    if (index < 250) return HueEntry(index);
    // Indices above 255, such as the one for by layer, have no colour of their own and come out
    // white, as 0 does.
    return Unpack(index <= kLastPaletteIndex ? kGreys[index - 250] : kWhite);
}

int NearestInPalette(const Rgb& wanted) {
    static const auto palette = [] {
        std::array<Rgb, kLastPaletteIndex> entries;
        // Starts at index 1, so by block is never an answer; the 1 added to the result undoes the
        // shift.
        for (int i = 0; i < kLastPaletteIndex; ++i) entries[i] = PaletteEntry(i + 1);
        return entries;
    }();
    const auto distance = [&wanted](const Rgb& entry) {
        int sum = 0;
        for (int i = 0; i < 3; ++i) sum += (entry[i] - wanted[i]) * (entry[i] - wanted[i]);
        return sum;
    };
    // The first of equal entries wins: pure red gives 1, not 10.
    return static_cast<int>(std::ranges::min_element(palette, {}, distance) - palette.begin()) + 1;
}

int NearestIndex(const Rgb& wanted) {
    // The same colour comes many times over, as every snap marker takes the background's, and searching the palette
    // cost more than drawing the marker.
    thread_local Rgb lastWanted = {-1, -1, -1};
    thread_local int lastIndex = 0;
    if (wanted != lastWanted) {
        lastWanted = wanted;
        lastIndex = NearestInPalette(wanted);
    }
    return lastIndex;
}

}  // namespace

void AcCmColor::setColorIndex(int index) {
    *this = {};
    // An index out of range leaves the default colour.
    if (index >= AcDb::kColorByBlock && index <= AcDb::kColorByLayer) index_ = static_cast<std::uint16_t>(index);
}

void AcCmColor::setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    index_ = static_cast<std::uint16_t>(NearestIndex({red, green, blue}));
    isTrueColor_ = true;
    red_ = red;
    green_ = green;
    blue_ = blue;
}

std::uint32_t AcCmColor::rgb() const {
    return Pack(isTrueColor_ ? Rgb{red_, green_, blue_} : PaletteEntry(index_));
}

std::uint32_t AcCmColor::packed() const {
    return isTrueColor_ ? kTrueColorBit | rgb() : index_;
}

// The index of a true colour is not packed, so setRGB finds it again.
AcCmColor AcCmColor::FromPacked(std::uint32_t packed) {
    if (!(packed & kTrueColorBit)) return AcCmColor(static_cast<int>(packed & 0xFFFF));
    AcCmColor color;
    color.setRGB(static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                 static_cast<std::uint8_t>(packed));
    return color;
}
