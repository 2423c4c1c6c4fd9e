// Boxes in plan, and whether two of them come near each other: the quick look that passes over far lines before any
// of them is measured. It says nothing of what lies inside a box.
#pragma once

#include <algorithm>

#include "cad/database/extents.h"

/// A box in plan.
struct PlanBox {
    double minX;
    double minY;
    double maxX;
    double maxY;

    static PlanBox Of(const AcDbExtents& extents) {
        return {extents.minPoint().x, extents.minPoint().y, extents.maxPoint().x, extents.maxPoint().y};
    }

    /// The box of the line from a to b.
    static PlanBox Of(const AcGePoint3d& a, const AcGePoint3d& b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};

/// Whether two boxes in plan come nearer than `reach` to each other along both axes. Boxes that overlap or only touch
/// do, for any reach above 0.
inline bool ComeNear(const PlanBox& a, const PlanBox& b, double reach) {
    // Apart along an axis, the larger start less the smaller end is the gap between them; overlapping, it is not
    // positive.
    return std::max(a.minX, b.minX) - std::min(a.maxX, b.maxX) < reach &&
           std::max(a.minY, b.minY) - std::min(a.maxY, b.maxY) < reach;
}
