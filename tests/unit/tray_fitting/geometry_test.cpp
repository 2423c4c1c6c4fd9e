// The outlines of tray crosses and the corners of tray offsets, as values.
#include <gmock/gmock.h>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/curve_chain.h"
#include "electrical/common/outlines.h"
#include "electrical/cross/cross_shape.h"
#include "electrical/offset/offset_shape.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

namespace {

using namespace tray;

constexpr double kNear = 1e-3;

MATCHER_P3(IsAt, x, y, z, "") {
    return std::abs(arg.x - x) < kNear && std::abs(arg.y - y) < kNear && std::abs(arg.z - z) < kNear;
}

/// A square cross of 1000 by 300 about the origin, its main axis along X.
TDbXDataMap Cross(std::initializer_list<std::pair<const wchar_t*, TXData>> more = {}) {
    TDbXDataMap map;
    map.SetAt(L"Mid", P(0, 0, 0));
    map.SetAt(L"Mndir", V(1, 0, 0));
    map.SetAt(L"Normal", V(0, 0, 1));
    map.SetAt(L"L", 1000.0);
    map.SetAt(L"B", 300.0);
    map.SetAt(L"H", 100.0);
    for (const auto& [key, value] : more) map.SetAt(key, value);
    return map;
}

std::vector<P> Corners(TDbXDataMap& map, Corner corner) {
    TComplexCurve outline;
    const int count = cross::MakePlanOutline(map, corner, outline);
    EXPECT_EQ(count, outline.length());
    return StartPoints(outline, count);
}

TEST(CrossOutline, ChamfersRunFromAQuarterOfTheArmToTheInsideCorner) {
    TDbXDataMap map = Cross();
    const std::vector<P> t = Corners(map, Corner::kChamfered);
    ASSERT_EQ(t.size(), 16u);
    // Clockwise from the left of arm 3's end; the chamfers start (L − B) / 4 = 175 from the ends.
    EXPECT_THAT(t[0], IsAt(-150, 500, 0));
    EXPECT_THAT(t[1], IsAt(150, 500, 0));
    EXPECT_THAT(t[2], IsAt(150, 325, 0));
    EXPECT_THAT(t[3], IsAt(325, 150, 0));
    EXPECT_THAT(t[7], IsAt(150, -325, 0));
    EXPECT_THAT(t[12], IsAt(-500, -150, 0));
    EXPECT_THAT(t[15], IsAt(-150, 325, 0));
    // The outline stores what it worked out.
    EXPECT_THAT(map.Get(L"MinBr", V()), IsAt(0, 1, 0));
    EXPECT_THAT(map.Get(L"connectPoint3", P()), IsAt(0, 500, 0));
    EXPECT_THAT(map.Get(L"connectPoint1", P()), IsAt(-500, 0, 0));
}

TEST(CrossOutline, RoundCornersAreQuarterCirclesAboutTheFarCorner) {
    // L 600 and B 100: the chamfer is (300 − 50) / 2 = 125, so the arc of radius 125 has its centre at (175, 175).
    TDbXDataMap map = Cross({{L"L", 600.0}, {L"B", 100.0}});
    TComplexCurve outline;
    ASSERT_EQ(cross::MakePlanOutline(map, Corner::kRound, outline), 16);
    const TDb::TCurveElement arc = outline[2];
    EXPECT_THAT(arc.start, IsAt(50, 175, 0));
    EXPECT_THAT(arc.end, IsAt(175, 50, 0));
    EXPECT_THAT(arc.second, IsAt(175 - 125 / std::sqrt(2.0), 175 - 125 / std::sqrt(2.0), 0));
    EXPECT_FALSE(IsLine(arc));
    EXPECT_TRUE(IsLine(outline[3]));
}

TEST(CrossOutline, SquareCornersOfAReducingCrossGoByTheCommonWidth) {
    // The inside corner lies B / 2 = 50 from the axis, not at the 80 of arm 2: the side to its end runs slanted.
    TDbXDataMap map = Cross(
        {{L"L", 600.0}, {L"B", 100.0}, {L"bTransFit", 1}, {L"MajBrB", 100.0}, {L"MinBrB", 100.0}, {L"db3", 80.0}});
    const std::vector<P> s = Corners(map, Corner::kSquare);
    ASSERT_EQ(s.size(), 12u);
    EXPECT_THAT(s[2], IsAt(50, 50, 0));
    EXPECT_THAT(s[3], IsAt(300, 40, 0));
    // The unset widths were filled in and stored: db1 from MajBrB, db2 from MinBrB, db4 from db2.
    EXPECT_EQ(map.Get(L"db1", 0.0), 100);
    EXPECT_EQ(map.Get(L"db4", 0.0), 100);
    EXPECT_EQ(map.Get(L"db3", 0.0), 80);
}

TEST(CrossOutline, AnInclinedCrossMeetsAtSharpCornersOrHasNoOutline) {
    const V at60(0.5, std::sqrt(3.0) / 2, 0);
    TDbXDataMap map = Cross({{L"MajBr", V(1, 0, 0)}, {L"MinBr", at60}});
    const std::vector<P> r = Corners(map, Corner::kChamfered);
    ASSERT_EQ(r.size(), 12u);
    // Arm 1 runs along −X; its upper side meets arm 3's left side where y = 150.
    EXPECT_THAT(r[1], IsAt(-500, 150, 0));
    EXPECT_THAT(r[2], IsAt(150 / std::sqrt(3.0) - 150 / (std::sqrt(3.0) / 2), 150, 0));
    // A corner style that it does not know gives nothing, and says so.
    TComplexCurve outline;
    EXPECT_EQ(cross::MakePlanOutline(map, Corner::kUnset, outline), 0);
    EXPECT_TRUE(outline.isEmpty());
}

TEST(CrossOutline, ARingThatRunsClockwiseGivesAnUpwardPolyline) {
    // (P0 − P1) × (P2 − P1) of the first three corners points up, so the rounded corners bulge to the left.
    TDbXDataMap map = Cross();
    TComplexCurve outline;
    const int count = cross::MakePlanOutline(map, Corner::kRound, outline);
    const auto polyline = PolylineFromCurves(outline, count, Arcs::kExact);
    ASSERT_TRUE(polyline);
    EXPECT_THAT(polyline->normal(), IsAt(0, 0, 1));
    double bulge = 0;
    polyline->getBulgeAt(2, bulge);
    EXPECT_NEAR(bulge, std::tan(kPi / 8), 1e-9);
    polyline->getBulgeAt(3, bulge);
    EXPECT_EQ(bulge, 0);
}

TDbXDataMap Offset(int kind, const P& end) {
    TDbXDataMap map;
    map.SetAt(L"Offset", kind);
    map.SetAt(L"Start", P(0, 0, 0));
    map.SetAt(L"End", end);
    map.SetAt(L"Mndir", V(1, 0, 0));
    map.SetAt(L"Normal", V(0, 0, 1));
    map.SetAt(L"B", 200.0);
    map.SetAt(L"H", 100.0);
    return map;
}

TEST(OffsetShape, TheMitresOfALevelOffsetLieAtFortyFiveDegrees) {
    // L 1000 along, D 300 across; t·B = 200·tan(22.5°) = 82.843, so the bends lie (700 ± 82.843) / 2 along.
    const auto shape = offset::OffsetShape::Read(Offset(1, {1000, -300, 0}), offset::Frame::kPlan);
    ASSERT_TRUE(shape);
    EXPECT_THAT(shape->a2, IsAt(0, 100, 0));
    EXPECT_THAT(shape->a3, IsAt(391.421, 100, 0));
    EXPECT_THAT(shape->b3, IsAt(691.421, -200, 0));
    EXPECT_THAT(shape->a4, IsAt(308.579, -100, 0));
    EXPECT_THAT(shape->b4, IsAt(608.579, -400, 0));
    EXPECT_THAT(shape->b1, IsAt(1000, -400, 0));
    const auto bends = shape->CentreBends();
    EXPECT_THAT(bends[0], IsAt(350, 0, 0));
    EXPECT_THAT(bends[1], IsAt(650, -300, 0));
}

TEST(OffsetShape, AnOffsetUpOrDownBendsWhereItsSlopeRises) {
    // A run of 1000 and a rise of 300: the straight parts are (1000 − 300) / 2 long.
    const auto shape = offset::OffsetShape::Read(Offset(3, {1000, 0, 300}), offset::Frame::kBody);
    ASSERT_TRUE(shape);
    EXPECT_THAT(shape->a3, IsAt(350, 100, 0));
    EXPECT_THAT(shape->b3, IsAt(650, 100, 300));
    EXPECT_NEAR(shape->ShortStraight(), 350, kNear);
    EXPECT_FALSE(offset::OffsetShape::Read(Offset(4, {1000, 0, 300}), offset::Frame::kBody));
}

}  // namespace
