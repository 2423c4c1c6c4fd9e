// The keys of a tray hanger's or support's parameter map.
#pragma once

#include "electrical/common/tray_keys.h"

namespace bracket_keys {

using keys::Key;

inline constexpr Key kType = tray::kModel;  ///< here a BracketType

// The arm line across the tray is "Start" to "End"; "Mid" is the stretch point.
inline constexpr Key kPillarStart = L"Pillar_Start";
inline constexpr Key kPillarEnd = L"Pillar_End";
inline constexpr Key kPillarStart2 = L"Pillar_Start2";
inline constexpr Key kPillarEnd2 = L"Pillar_End2";
inline constexpr Key kArmPoints = L"Support_ptlist";  ///< where the tray arms sit
inline constexpr Key kRowStart1 = L"DRow_Start1";     ///< the plan starts of a double-row hanger's two rows of arms
inline constexpr Key kRowStart2 = L"DRow_Start2";
inline constexpr Key kRowLength = L"DRow_Length";
inline constexpr Key kRowHeights = L"DRow_height";  ///< absolute heights of a double-row hanger's arms

// Sizes of the base plate, the arms and the pillar, under the keys that every tray object sizes itself by.
inline constexpr Key kBaseWidth = tray::kWidth1;
inline constexpr Key kBaseHeight = tray::kHeight1;
inline constexpr Key kBaseLength = tray::kLength1;
inline constexpr Key kArmWidth = L"W";
inline constexpr Key kArmHeight = tray::kHeight;
inline constexpr Key kArmLength = tray::kLength;
inline constexpr Key kPillarWidth = tray::kWidth2;
inline constexpr Key kPillarLength = tray::kLength2;

// The plan.
inline constexpr Key kSymbol = L"Block_2d";
inline constexpr Key kSymbolRotation = L"Block_Roateangle";
inline constexpr Key kSymbolRotation2 = L"Block_Roateangle2";
inline constexpr Key kDrawsSymbol = L"IsDrawPedestal";
inline constexpr Key kArmForm = L"BracketArmType";  ///< 1 a line, 2 a rectangle
inline constexpr Key kRectArmWidth = L"RectArmWidth";

}  // namespace bracket_keys

enum class BracketType { kSupport = 0, kDoubleArm = 1, kSingleArm = 2, kDoubleRow = 3 };
