// The keys that several kinds of duct fitting use in the same sense, beside those in "core/keys.h".
#pragma once

#include "core/keys.h"

namespace fitting_keys {

using keys::Key;

inline constexpr Key kStartPoint = L"Pt0";
inline constexpr Key kEndPoint = L"Pt2";
inline constexpr Key kStartDirection = L"Vt0";
inline constexpr Key kEndDirection = L"Vt1";
/// Diameters, where the section is round. The start's height is `keys::kHeight`, except in a reducer.
inline constexpr Key kStartWidth = L"R5";
inline constexpr Key kEndWidth = L"R7";
inline constexpr Key kEndHeight = L"R8";

inline constexpr Key kStyle = L"I4";
inline constexpr Key kSeam = L"R0";  ///< the straight piece left at a port for the joint
inline constexpr Key kCurvature = L"R21";
inline constexpr Key kSkirt = L"R22";  ///< how far a flange or a break symbol reaches beyond the duct

inline constexpr Key kSystem = L"S3";
inline constexpr Key kLined = L"I27";
inline constexpr Key kLiningLayer = L"Id7";
inline constexpr Key kLiningLinetype = L"Id8";

/// These mean something to a reducer only, but the palette asks every fitting about them.
inline constexpr Key kStartSection = L"I6";
inline constexpr Key kEndSection = L"I7";
inline constexpr Key kLengthMode = L"I21";

/// Never stored: the palette's names for the widths of a round fitting.
inline constexpr Key kDiameter = L"R4";
inline constexpr Key kStartDiameter = L"R15";
inline constexpr Key kEndDiameter = L"R16";

}  // namespace fitting_keys
