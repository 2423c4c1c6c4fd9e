/*
 * Defines the module's tolerance, initialised before any dynamic initialisation runs, and forwards
 * two setters to the platform.
 */
#include "core/tolerance.h"

constinit AcGeTol g_globalTol = kModuleTol;

void SetSysPointEqual(double tolerance) {
    AcGeContext::gTol.setEqualPoint(tolerance);
}

void SetSysVectorEqual(double tolerance) {
    AcGeContext::gTol.setEqualVector(tolerance);
}
