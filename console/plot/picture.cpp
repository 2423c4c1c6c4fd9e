#include "plot/picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cadhost {
namespace {

constexpr Rgb kBlack{32, 36, 42};

Rgb Grey(int level) {
    return {level, level, level};
}

/// Indices 10 to 249 are 24 hues, each in five brightnesses, full and pale by turns.
Rgb WheelColor(int index) {
    constexpr std::array kBrightness{255, 204, 153, 127, 76};
    const double hueSector = (index / 10 - 1) / 4.0;
    const double saturation = index % 2 == 0 ? 1.0 : 0.5;
    const auto channel = [&](double sectorOffset) {
        const double sector = std::fmod(sectorOffset + hueSector, 6.0);
        const double absence = std::clamp(std::min(sector, 4 - sector), 0.0, 1.0);
        return static_cast<int>(kBrightness[index % 10 / 2] * (1 - saturation * absence));
    };
    return {channel(5), channel(3), channel(1)};
}

Rgb ScreenColor(int index) {
    constexpr std::array kFirstHues{10, 50, 90, 130, 170, 210};
    if (index >= 1 && index <= 6) return WheelColor(kFirstHues[index - 1]);
    if (index == 8) return Grey(128);
    if (index == 9) return Grey(192);
    if (index >= 10 && index <= 249) return WheelColor(index);
    if (index >= 250 && index <= 255) return Grey(51 + (index - 250) * 204 / 5);
    return kBlack;
}

}  // namespace

EyePoint FacingNormal(const EyePath& polygon) {
    EyePoint sum;
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const EyePoint& origin = polygon[0];
        const EyePoint a{polygon[i - 1].x - origin.x, polygon[i - 1].y - origin.y, polygon[i - 1].z - origin.z};
        const EyePoint b{polygon[i].x - origin.x, polygon[i].y - origin.y, polygon[i].z - origin.z};
        sum.x += a.y * b.z - a.z * b.y;
        sum.y += a.z * b.x - a.x * b.z;
        sum.z += a.x * b.y - a.y * b.x;
    }
    const double length = std::copysign(std::hypot(sum.x, sum.y, sum.z), sum.z);
    return length == 0 ? EyePoint{} : EyePoint{sum.x / length, sum.y / length, sum.z / length};
}

Rgb InkColor(int colorIndex) {
    constexpr double kPalestLuma = 125;
    const Rgb color = ScreenColor(colorIndex);
    const double luma = 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
    const double factor = std::min(1.0, kPalestLuma / luma);
    const auto dim = [factor](int channel) { return static_cast<int>(channel * factor); };
    return {dim(color.red), dim(color.green), dim(color.blue)};
}

}  // namespace cadhost
