#pragma once

#include "core/keys.h"

namespace ahu_keys {

using keys::Key;

inline constexpr Key kSegmentCount = L"I5";
inline constexpr Key kSegments = L"XData3";
inline constexpr Key kBend = L"I19";
inline constexpr Key kHorizontal = L"I17";
inline constexpr Key kPlanView = L"I8";
inline constexpr Key kPreview = L"I12";
inline constexpr Key kOutlinesOnly = keys::kDimension;  ///< "I14"
inline constexpr Key kMainDirection = L"Vt0";
inline constexpr Key kTextDirection = L"Vt1";
inline constexpr Key kSideViewAxis = L"Vt2";
inline constexpr Key kLeftToRight = L"I16";
inline constexpr Key kLabelShown = L"I15";
inline constexpr Key kLabelPieceCount = L"I18";
inline constexpr Key kLabelPieces = L"S1";
inline constexpr Key kLabelPoint = L"Pt1";
inline constexpr Key kTextStyle = L"Id1";

/// Segments keep their sizes in metres.
inline constexpr double kMetre = 1000;

}  // namespace ahu_keys
