// The keys of a tray run's parameter map, beside those that all trays share ("electrical/common/tray_keys.h").
#pragma once

#include "electrical/common/tray_keys.h"

namespace run_keys {

using keys::Key;

inline constexpr Key kElevation = L"El";  ///< a label for the descriptions; the geometry never reads it
inline constexpr Key kTickSpacing = L"SegLen";
inline constexpr Key kShowTicks = L"SegShow";
inline constexpr Key kNumber = L"No";  ///< the run's number, a text, which its labels show and edit

/// Under "TCable": the run has one grip, at its middle, and no face shell.
inline constexpr int kSingleGripRun = 1;

/// The application of the owner's extended data that names the cables laid in the tray, one text each. A cable's
/// radius is the number between the text's first "[" and the "]" after it.
inline constexpr const wchar_t* kLaidCables = L"CableLay_XData_Name";

}  // namespace run_keys
