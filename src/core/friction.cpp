/*
 * Works out the pressure that air loses to friction in a duct as a chain of plain functions.
 * Velocity and diameter give the Reynolds number, that and the roughness give the friction factor,
 * and the factor gives the loss. A rectangular duct enters the same chain through its hydraulic
 * diameter. Input out of range yields a tiny value or 0, not an error.
 */
#include "core/friction.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTiny = 1e-6;
constexpr double kMetresPerMillimetre = 0.001;
constexpr double kLaminarBelowReynolds = 2000;

/// Newton's method on x + 2·log10(a + b·x) = 0, where x = 1/√λ. Answers λ.
double SolveColebrook(double a, double b) {
    constexpr int kMaxIterations = 99;
    constexpr double kConverged = 1e-4;

    // A start of 5 stands for λ = 1/25 = 0.04.
    double x = 5;
    for (int i = 0; i < kMaxIterations; ++i) {
        const double t = b * x + a;
        // The logarithm needs a positive argument, so a smaller one gives up with 0, as running
        // out of iterations does.
        if (t < kTiny) break;
        // The function divided by its derivative, with both multiplied by t·ln 10.
        const double step = (x + 2 * std::log10(t)) * t * std::numbers::ln10 / (2 * b + t * std::numbers::ln10);
        x -= step;
        if (std::abs(step) <= kConverged) return 1 / (x * x);
    }
    return 0;
}

}  // namespace

double CalcReynoldsNumber(double velocity, double diameter, double viscosity) {
    if (velocity < 0 || diameter < kTiny || viscosity < 1e-10) return kTiny;
    return velocity * kMetresPerMillimetre * diameter / viscosity;
}

double CalcFrictionFactor(double roughness, double diameter, double reynolds) {
    if (roughness < 0 || diameter < kTiny || reynolds < kTiny) return kTiny;
    if (reynolds < kLaminarBelowReynolds) return 64 / reynolds;
    return SolveColebrook(roughness / (3.7 * diameter), 2.51 / reynolds);
}

double CalcFrictionPressureLoss(double frictionFactor, double diameter, double length, double density,
                                double velocity) {
    if (frictionFactor < kTiny || diameter < kTiny || length < 0 || density < kTiny || velocity < 0) return 0;
    // The factor 0.001 turns the diameter into metres: 0.02 · 10 m · 1.2 · 5² / (0.002 · 200 mm) =
    // 15 Pa.
    return frictionFactor * length * density * velocity * velocity / (2 * kMetresPerMillimetre * diameter);
}

double CalcHydraulicDiameter(double width, double height) {
    if (width < kTiny || height < kTiny) return 0;
    // A duct of 400 by 200 gives 160000 / 600, about 266.7.
    return 2 * width * height / (width + height);
}

double CalcDuctFrictionLoss(const Air& air, double roughness, double diameter, double length, double velocity) {
    const double reynolds = CalcReynoldsNumber(velocity, diameter, air.viscosity * 1e-6);
    return CalcFrictionPressureLoss(CalcFrictionFactor(roughness, diameter, reynolds), diameter, length, air.density,
                                    velocity);
}

double CalcRectDuctFrictionLoss(const Air& air, double roughness, double width, double height, double length,
                                double velocity) {
    return CalcDuctFrictionLoss(air, roughness, CalcHydraulicDiameter(width, height), length, velocity);
}
