// What all HVAC objects agree on about their sections and grips.
#pragma once

/// The values of `keys::kSection`, and the type of a port.
enum class SectionShape { kRectangular = 0, kRound = 1, kFlatOval = 2 };

/// How far start-drawing and direction grips stand off an object.
inline constexpr double HvacGripOffset = 100.0;
