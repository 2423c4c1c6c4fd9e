/*
 * Walks a parameter map, down through nested maps and lists, and answers whether its numbers lie
 * within a pair of bounds. Both public checks share this walk and differ only in the bounds they
 * pass. The walk over a map and the test of a value call each other, and a number out of bounds
 * ends the search.
 */
#include "core/drawable_numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geometry/matrix.h"

namespace {

struct Bounds {
    double real;
    double coordinate;
};

constexpr Bounds kDrawable{kLargestDrawableReal, kLargestDrawableCoordinate};
// The bound is inclusive, so the largest double still passes and only infinities and NaN fail.
constexpr Bounds kFinite{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

bool HoldsNumbersWithin(const TDbXDataMap& map, Bounds bounds);

/// False for NaN as well.
bool IsWithin(double real, double bound) {
    // Keep the comparison this way round: a negated `>` would let NaN through.
    return std::abs(real) <= bound;
}

bool IsWithin(const AcGePoint3d& point, double bound) {
    return IsWithin(point.x, bound) && IsWithin(point.y, bound) && IsWithin(point.z, bound);
}

bool IsWithin(const TXData& value, Bounds bounds) {
    switch (value.GetType()) {
        case TXData::kDouble: return IsWithin(*value.As<double>(), bounds.real);
        case TXData::kPoint: return IsWithin(*value.As<AcGePoint3d>(), bounds.coordinate);
        case TXData::kPoints: {
            const AcGePoint3dArray& points = *value.AsPoints();
            return std::all_of(points.begin(), points.end(),
                               [&](const AcGePoint3d& point) { return IsWithin(point, bounds.coordinate); });
        }
        case TXData::kReals: {
            const AcGeDoubleArray& reals = *value.AsReals();
            return std::all_of(reals.begin(), reals.end(), [&](double real) { return IsWithin(real, bounds.real); });
        }
        case TXData::kMatrix: {
            const AcGeMatrix3d& matrix = *value.AsMatrix();
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    // All 16 entries are tested, the bottom row included.
                    if (!IsWithin(matrix(row, column), bounds.coordinate)) return false;
                }
            }
            return true;
        }
        case TXData::kMap: return HoldsNumbersWithin(*value.AsMap(), bounds);
        case TXData::kList: {
            const TXData::List& list = *value.AsList();
            // Each element goes back through the switch, so maps and lists inside a list are
            // searched too.
            return std::all_of(list.begin(), list.end(),
                               [&](const TXData& element) { return IsWithin(element, bounds); });
        }
        // A type without a case above passes unexamined, so a new type that holds numbers needs
        // its own case.
        default: return true;
    }
}

bool HoldsNumbersWithin(const TDbXDataMap& map, Bounds bounds) {
    // An empty map passes.
    return std::all_of(map.begin(), map.end(),
                       [&](const TDbXDataMap::Entry& entry) { return IsWithin(entry.value(), bounds); });
}

}  // namespace

bool HoldsDrawableNumbers(const TDbXDataMap& map) {
    return HoldsNumbersWithin(map, kDrawable);
}

bool HoldsFiniteNumbers(const TDbXDataMap& map) {
    return HoldsNumbersWithin(map, kFinite);
}
