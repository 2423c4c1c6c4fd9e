// The tray run's geometry as a value.
#include <gmock/gmock.h>

#include "cad/geometry/angles.h"
#include "electrical/tray/tray_run_shape.h"
#include "kernel/xdata_map.h"

namespace {

using P = AcGePoint3d;

// Radius 1000 about the origin, counter-clockwise from +X. "Mid" has to lie on the arc, here at
// half the sweep.
TrayRunShape ArcOf(double degrees) {
    const double sweep = degrees * kPi / 180;
    TDbXDataMap map;
    map.SetAt(L"TCable", 2);
    map.SetAt(L"Start", P(1000, 0, 0));
    map.SetAt(L"Mid", P(1000 * std::cos(sweep / 2), 1000 * std::sin(sweep / 2), 0));
    map.SetAt(L"End", P(1000 * std::cos(sweep), 1000 * std::sin(sweep), 0));
    return TrayRunShape::Read(map);
}

TEST(TrayRunShape, AnArcIsCutIntoPiecesOfAtMostFiveDegrees) {
    // The count is the sweep over 5°, rounded up: 92 / 5 = 18.4 gives 19 pieces, and n pieces have
    // n + 1 points.
    for (const auto& [degrees, pieces] : {std::pair(90.0, 18u), {92.0, 19u}, {2.0, 1u}}) {
        const std::vector<P> points = ArcOf(degrees).Pieces();
        EXPECT_EQ(points.size(), pieces + 1) << degrees;
        EXPECT_LT(points.back().distanceTo(ArcOf(degrees).end), 1e-9) << degrees;
    }
}

TEST(TrayRunShape, ThreePointsInALineMakeAStraightRun) {
    TDbXDataMap map;
    map.SetAt(L"TCable", 2);
    map.SetAt(L"Start", P(0, 0, 0));
    map.SetAt(L"End", P(2000, 0, 0));
    const TrayRunShape run = TrayRunShape::Read(map);
    EXPECT_FALSE(run.IsArc());
    EXPECT_EQ(run.Pieces().size(), 2u);
    EXPECT_DOUBLE_EQ(run.Length(), 2000);
}

TEST(TrayRunShape, AQuarterArcIsAsLongAsItsArc) {
    const TrayRunShape run = ArcOf(90);
    // 1000 · π / 2 = 1570.796. Adding up eighteen chords of 5° would give 1570.298, so the
    // tolerance tells the true arc from its pieces.
    EXPECT_NEAR(run.Length(), 500 * kPi, 1e-9);
    EXPECT_LT(run.PointAtLength(250 * kPi).distanceTo(run.mid), 1e-9);
}

}  // namespace
