// The kernel's tolerances and package-wide settings.
#pragma once

namespace VyxGeLib {

/// A number no larger than this counts as zero.
inline constexpr double g_fZero = 1e-6;
/// Distances and angles that differ by no more than these count as equal.
inline constexpr double _DIST_SNAP = 0.001;
inline constexpr double _angSnap = 0.001;

/// The format that drawings are saved in. Up to `kLastSelfFiledMapVersion` each class files its parameter map itself;
/// after it the entity base does.
extern int g_nSaveZarnVer;

}  // namespace VyxGeLib

using VyxGeLib::g_fZero;
using VyxGeLib::g_nSaveZarnVer;

inline constexpr int kLastSelfFiledMapVersion = 9;
inline constexpr int kCurrentSaveVersion = 10;

/// The edition of the package.
extern int g_nProductId;
inline constexpr int kDefaultProductId = 15;

/// The gap between a text and its frame, as a part of the text's height.
inline constexpr double g_nText2BaseRatio = 0.2;

inline constexpr double kDefaultPrintScale = 100;

/// The layer of electrical equipment.
inline constexpr const wchar_t* LAY_CABLELAY_EQUIP = L"CABLELAY_EQUIP";
