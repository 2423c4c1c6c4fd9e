// The module's own tolerance, and the exported setters of the platform's.
#pragma once

#include "cad/geometry/tolerance.h"
#include "core/export.h"

/// Points are equal within 0.001 mm, unit vectors within 1e-6.
PIPEBASE_API extern AcGeTol g_globalTol;

/// These set the platform's global tolerance and leave `g_globalTol` alone.
PIPEBASE_API void SetSysPointEqual(double tolerance);
PIPEBASE_API void SetSysVectorEqual(double tolerance);

constexpr AcGeTol MakeTolerance(double equalPoint, double equalVector) {
    AcGeTol tolerance;
    tolerance.setEqualPoint(equalPoint);
    tolerance.setEqualVector(equalVector);
    return tolerance;
}

/// What `g_globalTol` is whenever the module has just been loaded.
inline constexpr AcGeTol kModuleTol = MakeTolerance(0.001, 1e-6);
