// The keys of a valve's map. Length and width are stored as factors, of the gallery block's length and of 1000.
#pragma once

#include "hvac/equipment/equipment_keys.h"

namespace valve_keys {

using equipment_keys::kBodyBlock;
using equipment_keys::kEquipmentType;
using equipment_keys::Key;
using equipment_keys::kHeight;
using equipment_keys::kLength;
using equipment_keys::kLengthDirection;
using equipment_keys::kMaterial;
using equipment_keys::kModel;
using equipment_keys::kNormal;
using equipment_keys::kOrigin;
using equipment_keys::kPlanBlock;
using equipment_keys::kSystem;
using equipment_keys::kSystemBlock;
using equipment_keys::kWidth;

inline constexpr Key kSection = keys::kSection;  ///< "I0": 0 rectangular, 1 round, 2 flat-oval
inline constexpr Key kCap = L"I8";               ///< kDuctCap marks a duct cap
inline constexpr int kDuctCap = 2;
inline constexpr Key kMirrored = L"I11";
inline constexpr Key kEdgeLines = L"I12";
inline constexpr Key kEndLines = L"I15";
inline constexpr Key kReversedX = L"HVLV_IsReverseX";
inline constexpr Key kReversedY = L"HVLV_IsReverseY";
inline constexpr Key kSilencerOvershoot = L"HVLV_SILADDLEN";

// The three texts.
inline constexpr Key kLabel = L"S6";
inline constexpr Key kLabelPoint = L"Pt8";
inline constexpr Key kDimension = L"S7";
inline constexpr Key kDimensionPoint = L"Pt9";
inline constexpr Key kCode = L"HVLV_CodeText";
inline constexpr Key kCodePoint = L"HVLV_CodePoint";
inline constexpr Key kTextStyle = L"Id1";
inline constexpr Key kTextLayer = L"Id2";
inline constexpr Key kTextHeight = L"R24";
inline constexpr Key kTextRotation = L"R25";

inline constexpr Key kEdgeLineLayer = L"Id6";

}  // namespace valve_keys
