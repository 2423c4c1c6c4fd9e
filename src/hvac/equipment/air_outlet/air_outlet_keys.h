#pragma once

#include "hvac/equipment/equipment_keys.h"

namespace air_outlet_keys {

using namespace equipment_keys;

inline constexpr Key kSection = keys::kSection;  ///< "I0": 0 rectangular, 1 round, 2 flat-oval
inline constexpr Key kAirWay = L"Vt6";
inline constexpr Key kExtraLength = L"R26";
inline constexpr Key kAirVolume = L"R27";
inline constexpr Key kThroatRatio = L"R23";
/// Not 0 for an outlet that sits at its port, as on a duct's side.
inline constexpr Key kSideOutlet = L"I11";
inline constexpr Key kVersion = L"HVAC_ENTVER";
inline constexpr const wchar_t* kDrawnVersion = L"8.5";

// The label that the block's text becomes.
inline constexpr Key kText = L"S6";
inline constexpr Key kTextPoint = L"Pt8";
inline constexpr Key kTextHeight = L"R24";
inline constexpr Key kTextRotation = L"R25";
inline constexpr Key kTextStyle = L"Id1";
inline constexpr Key kTextLayer = L"Id2";

}  // namespace air_outlet_keys
