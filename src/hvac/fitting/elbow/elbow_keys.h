// The keys of a duct elbow's map, beside those that all duct fittings share ("hvac/common/fitting_keys.h").
#pragma once

#include "hvac/common/fitting_keys.h"

namespace elbow_keys {

using keys::Key;

inline constexpr Key kBendPoint = L"Pt1";  ///< where the start axis meets the end axis
inline constexpr Key kEndCorner = L"Pt3";  ///< where the end leg begins, when the axes do not meet; else absent
inline constexpr Key kPieces = L"I5";      ///< pieces of a segmented bend
inline constexpr Key kDownMarks = L"I22";  ///< 1: marks of a duct that turns straight down

}  // namespace elbow_keys
