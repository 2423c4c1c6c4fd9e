// The elbow's pure geometry: the bend, the tables and the margins.
#include <gtest/gtest.h>

#include <cmath>

#include "cad/geometry/angles.h"
#include "core/tolerance.h"
#include "hvac/fitting/elbow/elbow_rings.h"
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

namespace {

ElbowParams SlopedParams(int style, std::optional<int> pieces) {
    ElbowParams params;
    params.styleCode = style;
    params.section = 1;
    params.start = {-1000, 0, 100};
    params.corner = {0, 0, 100};
    params.endCorner = params.corner;
    params.end = {0, 707.107, 807.107};
    params.startWidth = 400;
    params.endWidth = 400;
    params.pieces = pieces;
    return params;
}

TEST(ElbowSilhouette, StyleThreeTakesItsPiecesAndEveryPointLiesAtTheCorner) {
    const auto silhouette = elbow::MakeSlopedRoundSilhouette(SlopedParams(3, 4));
    ASSERT_TRUE(silhouette);
    EXPECT_EQ(silhouette->outer.size(), 4u + 3);
    EXPECT_EQ(silhouette->inner.size(), 4u + 3);
    for (const auto* side : {&silhouette->outer, &silhouette->inner}) {
        for (const AcGePoint3d& point : *side) EXPECT_DOUBLE_EQ(point.z, 100);
    }
    // No pieces at all still gives a bend of two.
    EXPECT_EQ(elbow::MakeSlopedRoundSilhouette(SlopedParams(3, 0))->outer.size(), 2u + 3);
}

TEST(ElbowRings, AShallowWideningBendWidensItsOuterWallEvenlyRoundTheTurn) {
    // A turn of 30° on a centre line of radius 1000, from 200 to 800: the legs are 1000 / tan 75° long past the token
    // stub of 0.1, and no ellipse through both ends' outer points stands square to the start.
    ElbowParams params;
    params.section = 1;
    params.corner = {0, 0, 0};
    params.endCorner = params.corner;
    const double leg = 1000 / std::tan(5 * kPi / 12) + 0.1;
    params.start = {-leg, 0, 0};
    params.end = {leg * std::cos(kPi / 6), leg * std::sin(kPi / 6), 0};
    const auto rings = elbow::MakeRoundRings(params, 200, 800, 2);
    ASSERT_TRUE(rings);
    ASSERT_EQ(rings->rings.size(), 2u + 3);
    // Centre (-267.949, 1000): the outer wall leaves the start 1100 out and is 1250 out halfway, 15° on.
    const AcGePoint3d center(-267.949, 1000, 0);
    EXPECT_TRUE(rings->rings[1][0].isEqualTo({-267.949, -100, 0}, MakeTolerance(0.01, 1e-6)));
    EXPECT_TRUE(rings->rings[2][0].isEqualTo({55.575, -207.407, 0}, MakeTolerance(0.01, 1e-6)));
    EXPECT_NEAR(rings->rings[3][0].distanceTo(center), 1400, 0.01);
}

TEST(ElbowRings, ABendFarTighterThanTheStepStillHasOnePieceAndFewPoints) {
    ElbowParams params = SlopedParams(1, std::nullopt);
    // A turn of a hundredth of a radian: one piece, whose step would ring the duct with 628 points.
    params.end = params.corner + AcGeVector3d(std::cos(0.01), std::sin(0.01), 0) * 1000;
    const auto pieces = elbow::RoundPieces(params, 400, 400, kPi / 12);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(*pieces, 1);
    const auto rings = elbow::MakeRoundRings(params, 400, 400, *pieces);
    ASSERT_TRUE(rings);
    EXPECT_LE(rings->rings.front().size(), 145u);
}

}  // namespace
