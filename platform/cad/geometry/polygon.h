// Polygons in the plane, given by their vertices and closed by implication.
#pragma once

#include <span>

#include "cad/geometry/point.h"

/// By the even-odd rule. A point on the rim may count either way.
inline bool PolygonEncloses(std::span<const AcGePoint2d> polygon, const AcGePoint2d& point) {
    bool inside = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const AcGePoint2d& a = polygon[i];
        const AcGePoint2d& b = polygon[(i + 1) % polygon.size()];
        if ((a.y > point.y) == (b.y > point.y)) continue;
        if (point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}
