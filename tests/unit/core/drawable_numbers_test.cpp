// The check of a map's numbers that every draw asks is answered again only after a write of the map.
#include "core/drawable_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "cad/geometry/matrix.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TDbXDataMap Sized(double width) {
    TDbXDataMap map;
    map.SetAt(L"R2", width);
    return map;
}

/// Each way of writing a map, by what it writes: a number, an array, a list's map, or the map as a whole.
std::vector<std::pair<const char*, std::function<void(TDbXDataMap&, double)>>> Writes() {
    return {
        {"real", [](TDbXDataMap& map, double value) { map.SetAt(L"R3", value); }},
        {"point", [](TDbXDataMap& map, double value) { map.SetAt(L"Start", AcGePoint3d(0, value * 1e138, 0)); }},
        {"reals",
         [](TDbXDataMap& map, double value) {
             map.SetAt(L"Gaps", AcGeDoubleArray{1, value});
         }},
        {"points",
         [](TDbXDataMap& map, double value) {
             map.SetAt(L"Pts", AcGePoint3dArray{{}, {value * 1e138, 0, 0}});
         }},
        {"matrix", [](TDbXDataMap& map, double value) { map.SetAt(L"M", AcGeMatrix3d::scaling(value * 1e138)); }},
        {"list", [](TDbXDataMap& map, double value) { map.SetAt(L"Ports", 1, Sized(value)); }},
        {"assignment", [](TDbXDataMap& map, double value) { map = Sized(value); }},
        {"move",
         [](TDbXDataMap& map, double value) {
             TDbXDataMap other = Sized(value);
             map = std::move(other);
         }},
    };
}

TEST(DrawableNumbersCheck, FollowsEveryWriteOfTheMap) {
    for (const auto& [what, write] : Writes()) {
        TDbXDataMap map = Sized(500);
        const DrawableNumbersCheck check;
        EXPECT_TRUE(check(map)) << what;
        // 1e13 is beyond a drawable real, and 1e13 × 1e138 beyond a drawable coordinate.
        for (const double value : {1e13, 250.0, kNaN, 1.0, -std::numeric_limits<double>::infinity(), 2.0}) {
            write(map, value);
            EXPECT_EQ(check(map), HoldsDrawableNumbers(map)) << what << " " << value;
            EXPECT_EQ(check(map), value == value && std::abs(value) < 1e12) << what << " " << value;
        }
    }
}

TEST(DrawableNumbersCheck, AgreesWithTheCheckAfreshOverSeededWrites) {
    const auto writes = Writes();
    const double values[] = {0.0, 1.0, -3000.0, 1e12, 1e13, kNaN, std::numeric_limits<double>::infinity()};
    std::mt19937 random(7);
    TDbXDataMap map;
    const DrawableNumbersCheck check;
    for (int step = 0; step < 2000; ++step) {
        if (random() % 8 == 0) {
            map.Remove(L"R3");
        } else {
            writes[random() % writes.size()].second(map, values[random() % std::size(values)]);
        }
        ASSERT_EQ(check(map), HoldsDrawableNumbers(map)) << step;
        ASSERT_EQ(check(map), HoldsDrawableNumbers(map)) << step;
    }
}

}  // namespace
