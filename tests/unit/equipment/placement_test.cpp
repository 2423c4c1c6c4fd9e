#include <gmock/gmock.h>

#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "core/keys.h"
#include "hvac/equipment/block/block_placement.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/placement.h"
#include "kernel/xdata_map.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;

MATCHER_P3(Near, x, y, z, "") {
    return std::abs(arg.x - x) < 1e-9 && std::abs(arg.y - y) < 1e-9 && std::abs(arg.z - z) < 1e-9;
}

TEST(Placement, AxesAreUnitRightHandedAndSquareToUp) {
    // An axis that leans towards the up direction is made level; its length does not matter.
    const Placement placement = Placement::Make({0, 0, 0}, {3, 0, 4}, {0, 0, 2}, 10, 4, 2);
    EXPECT_THAT(placement.x, Near(1, 0, 0));
    EXPECT_THAT(placement.y, Near(0, 1, 0));
    EXPECT_THAT(placement.z, Near(0, 0, 1));
    // No axis, or one along up, still gives a frame.
    for (const V along : {V(0, 0, 0), V(0, 0, 5)}) {
        const Placement fallback = Placement::Make({0, 0, 0}, along, {0, 0, 1}, 1, 1, 1);
        EXPECT_THAT(fallback.x, Near(1, 0, 0));
    }
    EXPECT_THAT(Placement::Make({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 1, 1, 1).z, Near(0, 0, 1));
}

TEST(Placement, CornersAndBoxFollowTheAxes) {
    // A 1000 × 400 × 300 box turned a quarter about Z and standing on (10, 20, 30).
    const Placement placement = Placement::Make({10, 20, 30}, {0, 1, 0}, {0, 0, 1}, 1000, 400, 300);
    const Quad base = placement.Rectangle(0);
    EXPECT_THAT(base[0], Near(-190, 520, 30));
    EXPECT_THAT(base[2], Near(210, -480, 30));
    const auto box = placement.Box(false);
    EXPECT_THAT(box[6], Near(210, -480, 330));
    EXPECT_THAT(placement.Box(true)[0], Near(-190, 520, -120));
}

TEST(BlockPlacement, ABlockLiesInPlanTurnedAboutTheNormalAndLeavesNoneFlat) {
    // Turned a quarter, 2 long and 3 wide, at (100, 0, 0); the zero height factor becomes tiny.
    const AcGeMatrix3d transform = BlockInsert{{100, 0, 0}, {2, 3, 0}, kHalfPi}.Transform(AcDbObjectId());
    EXPECT_THAT(transform * P(1, 0, 0), Near(100, 2, 0));
    EXPECT_THAT(transform * P(0, 1, 0), Near(97, 0, 0));
    EXPECT_GT((transform * V(0, 0, 1)).length(), 0);
    EXPECT_LT((transform * V(0, 0, 1)).length(), 1e-5);
    // The turn is measured about the normal, as seen from its tip; a leaning normal gives the level angle.
    EXPECT_DOUBLE_EQ(AngleAbout({0, 1, 0}, {0, 0, -1}), 3 * kHalfPi);
    EXPECT_DOUBLE_EQ(AngleAbout({0, 0, 1}, {0, 1, 0}), 3 * kHalfPi);
    EXPECT_DOUBLE_EQ(AngleAboutUnlessLeaning({0, 1, 1}, {0, -1, 1}), kHalfPi);
    EXPECT_DOUBLE_EQ(AngleAboutUnlessLeaning({0, 0, 1}, {1, 0, 0}), kHalfPi);
}

TEST(BlockPlacement, TheHeightScaleIsKeptAtOneAndOtherwiseCountsAtLeastOneUnit) {
    const struct {
        V factors;
        double height;
        double expected;
    } cases[] = {{{1, 1, 1}, 500, 1.0}, {{1, 1, 0.002}, 500, 1.0}, {{1, 1, 2}, 0.5, 2.0}, {{0, 0, 0}, 500, 0}};
    for (const auto& [factors, height, expected] : cases) {
        TDbXDataMap map;
        map.SetAt(keys::kBlockScale, factors);
        map.SetAt(keys::kHeight, height);
        map.SetAt(keys::kLength, 1200.0);
        EXPECT_DOUBLE_EQ(EquipmentBlockScale(map).sz, expected) << factors.z << " " << height;
        EXPECT_DOUBLE_EQ(EquipmentBlockScale(map).sx, 1200 * factors.x);
    }
}

}  // namespace
