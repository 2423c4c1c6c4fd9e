// What a section drawing shows of a duct.
#pragma once

#include <optional>
#include <vector>

#include "hvac/duct/duct_shape.h"
#include "hvac/duct/riser_mark.h"
#include "kernel/section.h"

struct DuctSection {
    struct Outline {
        QXGePoly2D polygon;
        double depth = 0;
    };

    std::vector<Outline> outlines;
    /// For a duct seen end-on, the lines over its one outline.
    std::optional<TComplexCurve> mark;
};

/// `walls` is the drawn body, which a rectangular duct shows from the side. A straight duct that is neither
/// rectangular nor round has no section.
std::optional<DuctSection> CutDuct(const DuctShape& duct, const Mesh& walls, RiserMark mark,
                                   const QXGeSectionPlane& cut);
