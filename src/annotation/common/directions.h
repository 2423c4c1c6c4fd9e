// Whether one direction runs against another, for labels that turn their texts or tables round when their leader
// does. A leader at a right angle to the reference is a common case, and rounding must not decide it.
#pragma once

#include "cad/geometry/point.h"

/// More than a right angle apart: the unit vectors' product is below the global vector tolerance's negative, so that
/// two directions at a right angle, give or take rounding, do not run against each other. A zero vector runs against
/// nothing.
bool RunsAgainst(const AcGeVector3d& direction, const AcGeVector3d& reference);
