// The equations that round segments lead to, and their solutions.
#pragma once

#include "cad/geometry/segment.h"

/// level + cos1·cos t + sin1·sin t + cos2·cos 2t + sin2·sin 2t
struct Wave {
    double level = 0;
    double cos1 = 0;
    double sin1 = 0;
    double cos2 = 0;
    double sin2 = 0;

    /// The squared length of offset + u·cos t + v·sin t.
    static Wave SquaredLength(const AcGeVector3d& offset, const AcGeVector3d& u, const AcGeVector3d& v);

    double operator()(double t) const;
    Wave Derivative() const { return {0, sin1, -cos1, 2 * sin2, -2 * cos2}; }

    /// Where the sign changes, ascending within one turn that may start anywhere.
    AtMostFour<double> SignChanges() const;
};

/// The roots of level + cosine·cos t + sine·sin t. A crest or trough within `slack` of zero is one root; a wave no
/// higher than `slack` has none.
AtMostFour<double> SinusoidRoots(double level, double cosine, double sine, double slack);

/// The root of a function whose signs at `low` and `high` differ.
template <class Function>
double Bisect(const Function& function, double low, double high) {
    constexpr int kHalvings = 60;
    const bool negativeAtLow = function(low) < 0;
    for (int i = 0; i < kHalvings; ++i) {
        const double middle = (low + high) / 2;
        ((function(middle) < 0) == negativeAtLow ? low : high) = middle;
    }
    return (low + high) / 2;
}
