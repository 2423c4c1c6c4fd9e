// Angles, in radians, and the number of steps into which a sweep or a length divides.
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = kPi * 2;

/// An angle smaller than this is rounding noise.
inline constexpr double kNegligibleAngle = 1e-10;

constexpr double Radians(double degrees) {
    return degrees * kPi / 180;
}
constexpr double Degrees(double radians) {
    return radians * 180 / kPi;
}

/// The same direction in [0, 2π). Rounding noise just short of a whole turn gives 0.
double NormalizeAngle(double angle);

/// Counter-clockwise from one angle to the other, in [0, 2π]: 0 for equal angles, 2π for angles whole turns apart.
double SweepBetween(double start, double end);

inline constexpr int kMaxStepCount = 10000;

/// trunc(span / step), kept within [0, limit]. A quotient that rounding left just below a whole number (90° by 15°)
/// counts as that number. A zero step, or anything that is not a number, gives 0.
int StepCount(double span, double step, int limit = kMaxStepCount);
