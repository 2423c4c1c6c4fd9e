// The cross's geometry as values with no drawing around them: its corners, in any plane, and when they fit.
#include <gmock/gmock.h>

#include <cmath>

#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "hvac/fitting/cross/cross_shape.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

namespace {

MATCHER_P(IsAtPoint, point, "") {
    return arg.distanceTo(point) < 1e-6;
}

/// The main run along X from the origin to (1400, 0, 0), the branches at x = 700 up and down Y.
TDbXDataMap Cross(std::initializer_list<std::pair<const wchar_t*, TXData>> more = {}) {
    TDbXDataMap map;
    for (const auto& [key, value] : std::initializer_list<std::pair<const wchar_t*, TXData>>{
             {L"Pt0", P(0, 0, 0)},
             {L"Vt0", V(-1, 0, 0)},
             {L"Pt2", P(1400, 0, 0)},
             {L"Vt1", V(1, 0, 0)},
             {L"Pt4", P(700, 700, 0)},
             {L"Vt3", V(0, 1, 0)},
             {L"Pt5", P(700, -700, 0)},
             {L"Vt4", V(0, -1, 0)},
             {L"R5", 500.0},
             {L"R7", 400.0},
             {L"R11", 320.0},
             {L"R13", 320.0},
         }) {
        map.SetAt(key, value);
    }
    for (const auto& [key, value] : more) map.SetAt(key, value);
    return map;
}

/// The same map with every point and direction carried by the transform.
TDbXDataMap Transformed(const TDbXDataMap& map, const AcGeMatrix3d& transform) {
    TDbXDataMap moved = map;
    for (const wchar_t* key : {L"Pt0", L"Pt2", L"Pt4", L"Pt5"}) moved.SetAt(key, transform * map.Get(key, P()));
    for (const wchar_t* key : {L"Vt0", L"Vt1", L"Vt3", L"Vt4"}) moved.SetAt(key, transform * map.Get(key, V()));
    return moved;
}

TEST(CrossGeometry, TheNormalCornersLieWhereTheWallsMeet) {
    // Normal −Z: the start's side B and the end's side A face branch 1 at +Y.
    const auto corners = NormalCornersOf(CrossShape::Read(Cross()));
    ASSERT_TRUE(corners);
    EXPECT_THAT(corners->branch1.before, IsAtPoint(P(540, 250, 0)));  // the start's wall, 250 out, and branch 1's
    EXPECT_THAT(corners->branch1.after, IsAtPoint(P(860, 200, 0)));   // the end's wall is 200 out
    EXPECT_THAT(corners->branch2.before, IsAtPoint(P(860, -200, 0)));
    EXPECT_THAT(corners->branch2.after, IsAtPoint(P(540, -250, 0)));
    EXPECT_THAT(corners->startBranch1, IsAtPoint(P(700, 0, 0)));
    EXPECT_TRUE(corners->valid);
}

TEST(CrossGeometry, AnUprightOrTiltedCrossHasTheSameCornersInItsOwnPlane) {
    const auto flat = NormalCornersOf(CrossShape::Read(Cross()));
    ASSERT_TRUE(flat);
    const AcGeMatrix3d turns[] = {
        AcGeMatrix3d::rotation(kHalfPi, V(1, 0, 0), P(0, 0, 0)),  // upright
        AcGeMatrix3d::rotation(kHalfPi, V(0, 1, 0), P(0, 0, 0)),  // a riser
        AcGeMatrix3d::rotation(0.7, V(1, 2, 3), P(0, 0, 0)) *
            AcGeMatrix3d::translation(V(5e5, 0, 0)),  // far and tilted
    };
    for (const AcGeMatrix3d& turn : turns) {
        const auto turned = NormalCornersOf(CrossShape::Read(Transformed(Cross(), turn)));
        ASSERT_TRUE(turned);
        EXPECT_THAT(turned->branch1.before, IsAtPoint(turn * flat->branch1.before));
        EXPECT_THAT(turned->branch2.after, IsAtPoint(turn * flat->branch2.after));
        EXPECT_TRUE(turned->valid);
    }
}

TEST(CrossGeometry, ABranchThatDoesNotClearTheMainRunIsRefused) {
    // Branch 1's port stands 200 from the axis, inside the start's wall at 250.
    EXPECT_FALSE(IsNormalShapeValid(CrossShape::Read(Cross({{L"Pt4", P(700, 200, 0)}}))));
    // Parallel walls give no corner at all.
    EXPECT_FALSE(NormalCornersOf(CrossShape::Read(Cross({{L"Vt3", V(1, 0, 0)}}))));
}

TEST(CrossGeometry, TheRoundBranchesBulgeIntoTheMainRun) {
    const CrossShape even = CrossShape::Read(
        Cross({{L"I0", 1}, {L"R5", 400.0}, {L"R7", 400.0}, {L"R11", 400.0}, {L"R13", 400.0}, {L"R0", 50.0}}));
    const auto corners = RoundCornersOf(even);
    ASSERT_TRUE(corners);
    // The collar walls at x = 500 and 900 meet the main wall at y = 200, 450 below the collar; the arc's middle lies
    // a further 0.3 of the radius below the wall's mean depth: 650 − 450 − 60.
    EXPECT_THAT(corners->branch1.before, IsAtPoint(P(500, 200, 0)));
    EXPECT_THAT(corners->branch1.after, IsAtPoint(P(900, 200, 0)));
    EXPECT_THAT(corners->branch1.bulge, IsAtPoint(P(700, 140, 0)));
    EXPECT_THAT(corners->branch2.bulge, IsAtPoint(P(700, -140, 0)));
    EXPECT_TRUE(corners->valid);
}

TEST(CrossGeometry, AReducingRoundCrossFits) {
    // Its main wall slants from 200 out at the start to 160 at the end, so the corners lie off the ports' lines:
    // only which side of each port they lie on counts.
    const CrossShape reducing = CrossShape::Read(Cross({{L"I0", 1}, {L"R5", 400.0}, {L"R7", 320.0}}));
    EXPECT_TRUE(IsNormalShapeValid(reducing));
}

TEST(CrossGeometry, ARoundedBranchLeavesInAFilletAndAWideArc) {
    // The start's wall at y = 250 meets branch 1's at x = 540; the fillet's radius is (1.5 − 0.5) · 320, its centre
    // (220, 570). The wide arc about it, 320 further out, meets the end's wall at y = 250 where x − 220 = √(640² −
    // 320²).
    const auto corners = RoundedCornersOf(CrossShape::Read(Cross({{L"R7", 500.0}, {L"I4", 4}})));
    ASSERT_TRUE(corners);
    const RoundedBranch& one = corners->branch1;
    EXPECT_THAT(one.fillet.from, IsAtPoint(P(220, 250, 0)));
    EXPECT_THAT(one.fillet.to, IsAtPoint(P(540, 570, 0)));
    EXPECT_THAT(one.fillet.middle, IsAtPoint(P(220 + 160 * std::sqrt(2.0), 570 - 160 * std::sqrt(2.0), 0)));
    EXPECT_THAT(one.outer.from, IsAtPoint(P(860, 570, 0)));
    EXPECT_THAT(one.outer.to, IsAtPoint(P(220 + std::sqrt(640.0 * 640 - 320 * 320), 250, 0)));
    // Branch 2 is its mirror image.
    EXPECT_THAT(corners->branch2.outer.to, IsAtPoint(P(220 + std::sqrt(640.0 * 640 - 320 * 320), -250, 0)));
    EXPECT_THAT(corners->branch2.fillet.middle,
                IsAtPoint(P(220 + 160 * std::sqrt(2.0), -570 + 160 * std::sqrt(2.0), 0)));

    // Two ports facing the same way have no rounded shape.
    EXPECT_FALSE(RoundedCornersOf(CrossShape::Read(Cross({{L"Vt3", V(1, 0, 0)}}))));
}

TEST(CrossGeometry, AMitredCrossReachesAWholeNumberOfSteps) {
    // Square branches: 0.7 · 300 = 210, rounded up to 250, and 50 more.
    EXPECT_NEAR(*MitredBranchLength(300, 250, 200, 50, kHalfPi), 300, 1e-9);
    // At 60° the widest branch leans in: (0.5 · 400 + 300) · 0.7 / sin 60° = 404.1, taken as 404, up to 450.
    EXPECT_NEAR(*MitredBranchLength(300, 400, 200, 50, kPi / 3), 500, 1e-9);
    // A branch along the main run has no length.
    EXPECT_FALSE(MitredBranchLength(300, 250, 200, 50, 0));
}

TEST(CrossGeometry, ThePortAxesMeetWhereTheHeightsPairUp) {
    using Keys = std::initializer_list<std::pair<const wchar_t*, TXData>>;
    struct Case {
        const char* what;
        Keys keys;
        bool meet;
    };
    const Case cases[] = {
        {"a main run higher than both branches",
         {{L"R3", 300.0}, {L"R8", 300.0}, {L"R12", 200.0}, {L"R14", 200.0}},
         false},
        {"the start paired with branch 2, the end with branch 1",
         {{L"R3", 300.0}, {L"R14", 300.0}, {L"R8", 250.0}, {L"R12", 250.0}},
         true},
        // A socket's branch may stand off the main axis by half the difference of the heights, here 100.
        {"a socket's branch 80 above", {{L"I4", 2}, {L"R3", 400.0}, {L"R12", 200.0}, {L"Pt4", P(700, 700, 80)}}, true},
        {"a socket's branch 120 above",
         {{L"I4", 2}, {L"R3", 400.0}, {L"R12", 200.0}, {L"Pt4", P(700, 700, 120)}},
         false},
        {"a round socket's branch 80 above",
         {{L"I4", 2}, {L"I0", 1}, {L"R3", 400.0}, {L"R12", 200.0}, {L"Pt4", P(700, 700, 80)}},
         false},
        {"a branch along the main run", {{L"I4", 2}, {L"Vt3", V(1, 0, 0)}}, false},
    };
    for (const Case& c : cases) {
        TDbXDataMap map = Cross();
        for (const auto& [key, value] : c.keys) map.SetAt(key, value);
        EXPECT_EQ(CrossPortAxesMeet(map), c.meet) << c.what;
    }
}

TEST(CrossGeometry, TheNormalIsAUnitVector) {
    // Branches at 45° would otherwise make the body 71 % as high.
    const V diagonal = V(1, 1, 0).normal();
    const CrossShape cross = CrossShape::Read(Cross({{L"Vt3", diagonal}, {L"Vt0", V(-2, 0, 0)}}));
    EXPECT_NEAR(cross.Normal().length(), 1.0, 1e-12);
    EXPECT_NEAR(CrossNormal(Cross({{L"Vt3", diagonal}})).z, -1.0, 1e-12);
    EXPECT_TRUE(CrossNormal(Cross({{L"Vt3", V(1, 0, 0)}})).isZeroLength());
}

TEST(CrossGeometry, LinesMeetAsSeenAlongTheNormal) {
    // Skew lines, one 100 above the other: they meet on the first, as seen from above.
    const auto meeting = MeetAlong(P(0, 0, 100), V(1, 0, 0), P(500, -300, 0), V(0, 1, 0), V(0, 0, 1));
    ASSERT_TRUE(meeting);
    EXPECT_THAT(*meeting, IsAtPoint(P(500, 0, 100)));
    EXPECT_FALSE(MeetAlong(P(0, 0, 0), V(1, 0, 0), P(0, 5, 0), V(2, 0, 0), V(0, 0, 1)));
    EXPECT_FALSE(MeetAlong(P(0, 0, 0), V(), P(0, 5, 0), V(0, 1, 0), V(0, 0, 1)));
}

}  // namespace
