// The wavy sides of a level soft duct.
#pragma once

#include <vector>

#include "core/curve_chain.h"
#include "hvac/duct/duct_shape.h"

/// Each side is a station, the crest of a wave, the next station and so on. The waves lean left and right in turn.
struct SoftSides {
    std::vector<AcGePoint3d> first;  ///< The left side of a straight duct, the outer side of an arc.
    std::vector<AcGePoint3d> second;

    explicit SoftSides(const DuctShape& duct);

    /// The slanting lines across the duct that suggest its spiral wire: one for every two waves.
    void AppendTies(const ElementStyle& style, TComplexCurve& lines) const;

private:
    bool turnsLeft_;
};
