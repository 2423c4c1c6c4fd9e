// Friction loss of air in a duct, after Darcy–Weisbach with the Colebrook–White friction factor.
//
// Diameters, sides and roughness are in millimetres, lengths in metres, velocities in m/s and losses in pascals.
#pragma once

struct Air {
    double density = 0.0;    ///< kg/m³
    double viscosity = 0.0;  ///< kinematic, in 1e-6 m²/s
};

/// Here the kinematic viscosity is in m²/s.
double CalcReynoldsNumber(double velocity, double diameter, double viscosity);
/// 0 when the iteration does not converge.
double CalcFrictionFactor(double roughness, double diameter, double reynolds);
double CalcFrictionPressureLoss(double frictionFactor, double diameter, double length, double density, double velocity);
double CalcHydraulicDiameter(double width, double height);

double CalcDuctFrictionLoss(const Air& air, double roughness, double diameter, double length, double velocity);
double CalcRectDuctFrictionLoss(const Air& air, double roughness, double width, double height, double length,
                                double velocity);
