// What an object draws, as bare geometry that can be transformed and compared.
//
// Two figures are the same when each covers the other. The order of their primitives, the direction in which they
// run and where they are split make no difference.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cad/geometry/matrix.h"
#include "cad/geometry/segment.h"
#include "plot/display.h"

struct Figure {
    using Face = std::array<AcGePoint3d, 4>;

    struct Text {
        std::string text;
        AcGePoint3d center;
    };

    std::vector<GeSegment> curves;  ///< Also points, and the outlines of filled areas.
    std::vector<Face> faces;
    std::vector<Text> texts;

    Figure() = default;
    /// The entities must be plain ones, and no block references.
    explicit Figure(const cadhost::Entities& entities);

    bool IsEmpty() const { return curves.empty() && faces.empty() && texts.empty(); }
    bool IsFinite() const;
    Figure Transformed(const AcGeMatrix3d& matrix) const;
};

enum class Likeness {
    kExact,
    /// After a turn or a mirror: a round surface may be faceted from another start, and a text stays readable, which
    /// moves it.
    kTurned,
};

/// The first place where the two differ; empty when they do not.
std::string FirstDifference(const Figure& actual, const Figure& expected, Likeness likeness);
