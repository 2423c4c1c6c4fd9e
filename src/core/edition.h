// What depends on the edition of the package that the module runs in.
#pragma once

#include "kernel/globals.h"

/// The HVAC edition, whose DXF data carries extra groups for its own filters.
inline bool IsHvacEdition() {
    return g_nProductId == 15;
}

/// The editions that make section drawings of HVAC objects.
inline bool IsSectioningEdition() {
    return IsHvacEdition() || g_nProductId == 5;
}
