// Where unbounded lines meet.
#pragma once

#include <optional>

#include "cad/geometry/line.h"

/// Both points come first, then both directions. Nothing for skew, parallel and coincident lines.
inline std::optional<AcGePoint3d> IntersectLines(const AcGePoint3d& first, const AcGePoint3d& second,
                                                 const AcGeVector3d& firstDirection,
                                                 const AcGeVector3d& secondDirection) {
    AcGePoint3d point;
    const bool meet = AcGeLine3d(first, firstDirection).intersectWith(AcGeLine3d(second, secondDirection), point);
    return meet ? std::optional(point) : std::nullopt;
}
