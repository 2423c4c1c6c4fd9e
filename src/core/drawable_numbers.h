// Whether a parameter map's numbers are ones that a shape can be made of.
//
// A shape multiplies and adds its sizes, so a size near the largest double gives answers that are not numbers. An
// object whose map holds a number beyond these bounds, or one that is not finite (as a sibling module may put there),
// draws nothing and is not valid. Its ports and the texts that describe it stay while its numbers are all finite (see
// `ImplementedEntity`).
#pragma once

#include <cstdint>

#include "core/export.h"
#include "kernel/xdata_map.h"

/// For a size, an angle or any other real: 10^12 mm is a million kilometres, which no building comes near, and the
/// products of a few such sizes stay far within the doubles.
inline constexpr double kLargestDrawableReal = 1e12;
/// For a coordinate of a point or a direction, and an entry of a matrix. Directions are often not unit vectors, and
/// only their sense counts; within this bound a square, and so a length, stays finite.
inline constexpr double kLargestDrawableCoordinate = 1e150;

/// Every real and real array in the map, and in the maps of its lists, lies within `kLargestDrawableReal`, and every
/// point, point array and matrix within `kLargestDrawableCoordinate`. Ints, texts and ids are not looked at.
/// Exported, as the installed check below calls it inline.
PIPEBASE_API bool HoldsDrawableNumbers(const TDbXDataMap& map);
/// No number of the map, nor of the maps of its lists, is infinite or NaN.
bool HoldsFiniteNumbers(const TDbXDataMap& map);

/// `HoldsDrawableNumbers` of one map, asked at every draw and answered again from the last check while the map has not
/// been written since (`TDbXDataMap::Writes`). Its holder asks of one map only, one that outlives it: a map's count
/// moves at every write of it, an assignment or a move into it included, but another map may show the same count.
class DrawableNumbersCheck {
public:
    bool operator()(const TDbXDataMap& map) const {
        if (!isChecked_ || map.Writes() != checkedAt_) {
            holds_ = HoldsDrawableNumbers(map);
            checkedAt_ = map.Writes();
            isChecked_ = true;
        }
        return holds_;
    }

private:
    mutable std::uint32_t checkedAt_ = 0;
    mutable bool isChecked_ = false;
    mutable bool holds_ = false;
};
