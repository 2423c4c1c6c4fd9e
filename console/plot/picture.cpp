/*
 * Holds the plain arithmetic behind a picture: growing a box around points, finding the normal of
 * a polygon and turning screen colours into ink.
 */
#include "plot/picture.h"

#include <algorithm>
#include <cmath>

namespace cadhost {

void Bounds::Add(const EyePath& points, double reach) {
    for (const EyePoint& point : points) {
        // The empty box starts at opposite infinities, so the first point sets all four sides. A
        // point at x 2 with reach 0.5 gives left 1.5 and right 2.5.
        left = std::min(left, point.x - reach);
        right = std::max(right, point.x + reach);
        bottom = std::min(bottom, point.y - reach);
        top = std::max(top, point.y + reach);
    }
}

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
    // The length takes the sign of z, so dividing by it turns the normal towards the eye: (0, 0,
    // -8) has length -8 and becomes (0, 0, 1).
    const double length = std::copysign(std::hypot(sum.x, sum.y, sum.z), sum.z);
    return length == 0 ? EyePoint{} : EyePoint{sum.x / length, sum.y / length, sum.z / length};
}

Rgb InkColor(std::uint32_t screenColor) {
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr Rgb kBlack{32, 36, 42};
    constexpr double kPalestLuma = 125;
    if (screenColor == kWhite) return kBlack;
    const auto channel = [screenColor](int shift) { return static_cast<int>(screenColor >> shift & 0xFF); };
    const Rgb color{channel(16), channel(8), channel(0)};
    const double luma = 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
    // The factor is never above 1, so dark colours stay as they are. Yellow 0xFFFF00 has luma 226
    // and becomes 141, 141, 0.
    const double factor = kPalestLuma / std::max(luma, kPalestLuma);
    const auto dim = [factor](int level) { return static_cast<int>(level * factor); };
    return {dim(color.red), dim(color.green), dim(color.blue)};
}

}  // namespace cadhost
