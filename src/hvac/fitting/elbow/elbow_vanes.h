// The guide vanes of a rectangular elbow: how many, and how far apart, by the nominal width of the duct.
#pragma once

#include <span>

namespace elbow {

/// The spacings of the row whose width is nearest above `width` (a strictly nearer row below wins; above the
/// largest, the largest).
std::span<const int> VaneSpacings(double width);

/// Vanes are fitted only to ducts wider than this.
inline constexpr double kVanedWidth = 498.0;

}  // namespace elbow
