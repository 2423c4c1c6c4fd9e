/*
 * Names the entries of the map in which an air-handling unit keeps its settings, directions and
 * list of segments. It also holds the factor that turns stored metres into drawing millimetres.
 */
#pragma once

#include "core/keys.h"
#include "hvac/equipment/equipment_keys.h"

namespace ahu_keys {

using keys::Key;

// Those that it shares with other equipment.
using equipment_keys::kHeight;
using equipment_keys::kLabelPoint;
using equipment_keys::kLabelShown;
using equipment_keys::kLength;
using equipment_keys::kLengthDirection;
using equipment_keys::kNormal;
using equipment_keys::kOrigin;
using equipment_keys::kReversed;
using equipment_keys::kWidth;

inline constexpr Key kSegmentCount = L"I5";
inline constexpr Key kSegments = L"XData3";
// Index of the last segment of the lower run; the segment after it begins the upper run.
inline constexpr Key kBend = L"I19";
inline constexpr Key kHorizontal = L"I17";
inline constexpr Key kPlanView = L"I8";
inline constexpr Key kPreview = L"I12";
inline constexpr Key kOutlinesOnly = keys::kDimension;  ///< "I14"
inline constexpr Key kMainDirection = L"Vt0";
inline constexpr Key kTextDirection = L"Vt1";
inline constexpr Key kSideViewAxis = L"Vt2";
inline constexpr Key kLeftToRight = L"I16";
inline constexpr Key kLabelPieceCount = L"I18";
inline constexpr Key kLabelPieces = L"S1";
inline constexpr Key kTextStyle = L"Id1";

/// Segments keep their sizes in metres.
inline constexpr double kMetre = 1000;

}  // namespace ahu_keys
