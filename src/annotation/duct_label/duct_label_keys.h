// The keys of a duct label's own parameter map.
#pragma once

namespace duct_label_keys {

// Fixes the strings under which a duct label's settings are stored; the grid label spells "DXF",
// "I4", "I9", "I10" and "R24" out as literals in its constructor and palette code, so a change
// here has to be made there too.
inline constexpr const wchar_t* kKindName = L"DXF";
inline constexpr const wchar_t* kFormat = L"S0";
inline constexpr const wchar_t* kText = L"S1";
inline constexpr const wchar_t* kType = L"I4";
inline constexpr const wchar_t* kArrowStyle = L"I9";
inline constexpr const wchar_t* kElevationKind = L"I10";
inline constexpr const wchar_t* kTextHeight = L"R24";
inline constexpr const wchar_t* kTextAngle = L"R25";
inline constexpr const wchar_t* kArrowLength = L"R26";
inline constexpr const wchar_t* kBasePoint = L"Pt6";
inline constexpr const wchar_t* kLeadPoint = L"Pt7";
inline constexpr const wchar_t* kTextStyle = L"Id1";
inline constexpr const wchar_t* kThisId = L"Thisid";

}  // namespace duct_label_keys
