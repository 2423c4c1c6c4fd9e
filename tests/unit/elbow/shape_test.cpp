// The elbow's pure geometry: the bend, the tables and the margins.
#include <gtest/gtest.h>

#include "hvac/fitting/elbow/elbow_shape.h"
#include "hvac/fitting/elbow/elbow_vanes.h"

namespace {

TEST(ElbowBend, AQuarterBendHasItsCentreWhereTheSquaresToTheStubsMeet) {
    const auto bend = Bend::Make({-1000, 0, 0}, {0, 0, 0}, {0, 1000, 0}, 50, 200, 150);
    ASSERT_TRUE(bend);
    EXPECT_TRUE(bend->center.isEqualTo({-950, 950, 0}));
    EXPECT_NEAR(bend->radius, 950, 1e-9);
    EXPECT_NEAR(bend->Sweep(), std::atan(1.0) * 2, 1e-12);
    EXPECT_TRUE(bend->Wall(+1).startPort.isEqualTo({-1000, -200, 0}));
    EXPECT_TRUE(bend->Wall(-1, 50).endPort.isEqualTo({-200, 1000, 0}));
    EXPECT_TRUE(bend->OuterCorner().isEqualTo({150, -200, 0}));
    EXPECT_TRUE(bend->InnerCorner().isEqualTo({-150, 200, 0}));

    // Legs in one line have no centre.
    EXPECT_FALSE(Bend::Make({-1000, 0, 0}, {0, 0, 0}, {1000, 0, 0}, 50, 200, 200));
    EXPECT_FALSE(Bend::Make({-1000, 0, 0}, {0, 0, 0}, {-500, 0, 0}, 50, 200, 200));
}

TEST(ElbowVanes, TheRowIsTheNearestWidthAboveUnlessOneBelowIsStrictlyNearer) {
    struct Case {
        double width;
        std::size_t vanes;
    };
    for (const auto [width, vanes] :
         {Case{500, 4}, Case{560, 4}, Case{570, 4}, Case{800, 6}, Case{900, 7}, Case{1100, 7}, Case{2400, 12}}) {
        EXPECT_EQ(elbow::VaneSpacings(width).size(), vanes) << width;
    }
    EXPECT_EQ(elbow::VaneSpacings(800).front(), 105);
}

TEST(ElbowMargins, EachReaderHasItsOwnSilencerMargin) {
    EXPECT_DOUBLE_EQ(OutlineSilencerMargin(100), 10);
    EXPECT_DOUBLE_EQ(OutlineSilencerMargin(100.5), 50);
    EXPECT_DOUBLE_EQ(BoxSilencerMargin(80, 300), 8);
    EXPECT_DOUBLE_EQ(BoxSilencerMargin(400, 90), 9);
    EXPECT_DOUBLE_EQ(BoxSilencerMargin(80, 90), 9);
    EXPECT_DOUBLE_EQ(BoxSilencerMargin(400, 300), 50);
    EXPECT_DOUBLE_EQ(CapSilencerMargin(80), 8);
    EXPECT_DOUBLE_EQ(CapSilencerMargin(400), 50);

    // The casing of a rectangular style keeps a token margin on a leg too short for the bend.
    const auto roomy = Bend::Make({-1000, 0, 0}, {0, 0, 0}, {0, 1000, 0}, 50, 200, 150);
    const auto tight = Bend::Make({-200, 0, 0}, {0, 0, 0}, {0, 1000, 0}, 0.1, 200, 150);
    ASSERT_TRUE(roomy && tight);
    EXPECT_DOUBLE_EQ(RectCasingMargin(*roomy), 50);
    EXPECT_DOUBLE_EQ(RectCasingMargin(*tight), 0.1);
}

TEST(ElbowStyles, SixteenRowsInCodeOrder) {
    ASSERT_EQ(ElbowStyles().size(), 16u);
    for (int code = 1; code <= 16; ++code) EXPECT_EQ(FindElbowStyle(code)->code, code);
    EXPECT_FALSE(FindElbowStyle(0));
    EXPECT_FALSE(FindElbowStyle(17));
    EXPECT_TRUE(FindElbowStyle(3)->Offers(SectionShape::kRound));
    EXPECT_FALSE(FindElbowStyle(3)->Offers(SectionShape::kRectangular));
    EXPECT_FALSE(FindElbowStyle(8)->Offers(SectionShape::kFlatOval));
}

}  // namespace
