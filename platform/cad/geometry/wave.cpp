#include "cad/geometry/wave.h"

#include "cad/geometry/angles.h"

namespace {

/// By rising power.
using Quartic = std::array<double, 5>;

/// A polynomial is monotonic between the sign changes of its derivative, so each such stretch holds one at most.
AtMostFour<double> PolynomialSignChanges(const Quartic& p, int degree, double bound) {
    AtMostFour<double> roots;
    if (degree == 0) return roots;
    const auto value = [&](double x) { return p[0] + x * (p[1] + x * (p[2] + x * (p[3] + x * p[4]))); };
    AtMostFour<double> stops = PolynomialSignChanges({p[1], 2 * p[2], 3 * p[3], 4 * p[4], 0}, degree - 1, bound);
    stops.Add(bound);
    double low = -bound;
    for (const double high : stops) {
        if ((value(low) < 0) != (value(high) < 0)) roots.Add(Bisect(value, low, high));
        low = high;
    }
    return roots;
}

/// The wave whose value at t is that of `wave` at t + shift.
Wave Shifted(const Wave& wave, double shift) {
    const AcGeVector2d first = AcGeVector2d(wave.cos1, wave.sin1).rotateBy(-shift);
    const AcGeVector2d second = AcGeVector2d(wave.cos2, wave.sin2).rotateBy(-2 * shift);
    return {wave.level, first.x, first.y, second.x, second.y};
}

}  // namespace

Wave Wave::SquaredLength(const AcGeVector3d& offset, const AcGeVector3d& u, const AcGeVector3d& v) {
    return {offset.lengthSqrd() + (u.lengthSqrd() + v.lengthSqrd()) / 2, 2 * offset.dotProduct(u),
            2 * offset.dotProduct(v), (u.lengthSqrd() - v.lengthSqrd()) / 2, u.dotProduct(v)};
}

double Wave::operator()(double t) const {
    return level + cos1 * std::cos(t) + sin1 * std::sin(t) + cos2 * std::cos(2 * t) + sin2 * std::sin(2 * t);
}

AtMostFour<double> Wave::SignChanges() const {
    // x = tan(t / 2) makes a quartic of the wave and sends t = π to infinity. With the highest of eight samples
    // shifted there, no root can be near it, and all lie within a small bound.
    constexpr int kSamples = 8;
    constexpr double kBound = 64;
    double peak = 0;
    for (int i = 1; i < kSamples; ++i) {
        const double t = i * kTwoPi / kSamples;
        if (std::abs((*this)(t)) > std::abs((*this)(peak))) peak = t;
    }
    const double shift = peak - kPi;
    const Wave w = Shifted(*this, shift);
    const Quartic quartic = {w.level + w.cos1 + w.cos2, 2 * w.sin1 + 4 * w.sin2, 2 * w.level - 6 * w.cos2,
                             2 * w.sin1 - 4 * w.sin2, w.level - w.cos1 + w.cos2};
    AtMostFour<double> roots;
    for (const double x : PolynomialSignChanges(quartic, 4, kBound)) roots.Add(shift + 2 * std::atan(x));
    return roots;
}

AtMostFour<double> SinusoidRoots(double level, double cosine, double sine, double slack) {
    AtMostFour<double> roots;
    const double height = std::sqrt(cosine * cosine + sine * sine);
    if (height <= slack || std::abs(level) > height + slack) return roots;
    const double crest = std::atan2(sine, cosine);
    if (std::abs(level) >= height - slack) {
        roots.Add(level < 0 ? crest : crest + kPi);
        return roots;
    }
    const double spread = std::acos(-level / height);
    roots.Add(crest - spread);
    roots.Add(crest + spread);
    return roots;
}
