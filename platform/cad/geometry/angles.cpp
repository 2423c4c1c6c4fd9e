/*
 * Wraps angles into one turn and counts steps, absorbing rounding noise at the boundaries.
 */
#include "cad/geometry/angles.h"

#include <cmath>

double NormalizeAngle(double angle) {
    if (angle < 0 || angle >= kTwoPi) angle -= kTwoPi * std::floor(angle / kTwoPi);
    return angle > 0 && angle < kTwoPi - kNegligibleAngle ? angle : 0;
}

double SweepBetween(double start, double end) {
    const double sweep = NormalizeAngle(end - start);
    // From 0 to 2π the difference normalizes to 0 but exceeds π, so the sweep is a whole turn.
    return sweep < kNegligibleAngle && std::abs(end - start) > kPi ? kTwoPi : sweep;
}

int StepCount(double span, double step, int limit) {
    constexpr double kGuard = 1e-9;
    if (step == 0) return 0;
    const double count = span / step + kGuard;
    if (count >= limit) return limit;
    return count > 0 ? static_cast<int>(count) : 0;
}
