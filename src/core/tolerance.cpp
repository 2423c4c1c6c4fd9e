#include "core/tolerance.h"

constinit AcGeTol g_globalTol = MakeTolerance(0.001, 1e-6);

void SetSysPointEqual(double tolerance) {
    AcGeContext::gTol.setEqualPoint(tolerance);
}

void SetSysVectorEqual(double tolerance) {
    AcGeContext::gTol.setEqualVector(tolerance);
}
