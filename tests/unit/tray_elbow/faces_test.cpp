// The tray elbow's outline polyline and the faces inside it, on the flat right angle worked by hand.
#include <gmock/gmock.h>

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "electrical/elbow/elbow_faces.h"
#include "flat_elbow.h"
#include "kernel/xdata_map.h"

namespace {

using namespace elbow;
using P = AcGePoint3d;
using V = AcGeVector3d;

constexpr double kNear = 1e-3;
const double kQuarterBulge = std::tan(kPi / 8);

struct Drawn {
    std::unique_ptr<AcDbPolyline> polyline;
    std::vector<Quad> faces;
};

Drawn Draw(const TDbXDataMap& map) {
    const ElbowShape shape = *ElbowShape::Read(map);
    const Outline outline = PlanOutline(shape, map);
    return {OutlinePolyline(shape, outline), OutlineFaces(shape, outline)};
}

std::vector<double> Bulges(const AcDbPolyline& polyline) {
    std::vector<double> bulges(polyline.numVerts());
    for (int i = 0; i < polyline.numVerts(); ++i) polyline.getBulgeAt(i, bulges[i]);
    return bulges;
}

bool SameFace(const Quad& face, const Quad& expected, double tolerance = kNear) {
    for (int i = 0; i < 4; ++i) {
        if (face[i].distanceTo(expected[i]) > tolerance) return false;
    }
    return true;
}

TEST(ElbowFaces, ACutCornerIsThreeFaces) {
    const Drawn cut = Draw(FlatElbow(0, false));
    ASSERT_TRUE(cut.polyline);
    EXPECT_EQ(cut.polyline->numVerts(), 7);
    EXPECT_THAT(Bulges(*cut.polyline), testing::Each(0.0));
    ASSERT_EQ(cut.faces.size(), 3u);
    EXPECT_TRUE(SameFace(cut.faces[0], {P(600, 1900, 0), P(1100, 1900, 0), P(750, 2100, 0), P(600, 2100, 0)}));
    // The triangle at the cut closes on the outer corner, its first vertex.
    EXPECT_TRUE(SameFace(cut.faces[1], {P(1100, 1900, 0), P(900, 2250, 0), P(750, 2100, 0), P(1100, 1900, 0)}));
    EXPECT_TRUE(SameFace(cut.faces[2], {P(1100, 1900, 0), P(1100, 2400, 0), P(900, 2400, 0), P(900, 2250, 0)}));
}

TEST(ElbowFaces, RoundCornersBulgeAQuarterCircleAndAreFilledInTenSteps) {
    const Drawn inner = Draw(FlatElbow(1, false));
    ASSERT_TRUE(inner.polyline);
    // The inner arc turns against the contour's other corners.
    const std::vector<double> innerBulges = Bulges(*inner.polyline);
    EXPECT_NEAR(std::abs(innerBulges[4]), kQuarterBulge, 1e-9);
    ASSERT_EQ(inner.faces.size(), 2u + 10u);
    // Ten triangles fan from the outer corner to the circle of radius 150 about (750, 2250).
    EXPECT_THAT(inner.faces[2][0].distanceTo(P(900, 2250, 0)), testing::Lt(kNear));
    EXPECT_THAT(inner.faces[11][1].distanceTo(P(750, 2100, 0)), testing::Lt(kNear));
    for (std::size_t i = 2; i < inner.faces.size(); ++i) {
        EXPECT_NEAR(inner.faces[i][1].distanceTo(P(750, 2250, 0)), 150, kNear) << i;
        EXPECT_THAT(inner.faces[i][2].distanceTo(P(1100, 1900, 0)), testing::Lt(kNear)) << i;
    }

    const Drawn both = Draw(FlatElbow(3, false));
    ASSERT_TRUE(both.polyline);
    const std::vector<double> bulges = Bulges(*both.polyline);
    EXPECT_NEAR(bulges[1], -bulges[5], 1e-9);
    EXPECT_NEAR(std::abs(bulges[1]), kQuarterBulge, 1e-9);
    ASSERT_EQ(both.faces.size(), 2u + 10u);
    // Quadrilaterals between the circles of radius 350 and 150 about (750, 2250), the first from the outer arc's start.
    // Those points are known to a tenth.
    EXPECT_TRUE(
        SameFace(both.faces[2], {P(750, 1900, 0), P(788.7, 1902.1, 0), P(766.6, 2100.9, 0), P(750, 2100, 0)}, 0.1));
    for (std::size_t i = 2; i < both.faces.size(); ++i) {
        EXPECT_NEAR(both.faces[i][0].distanceTo(P(750, 2250, 0)), 350, kNear) << i;
        EXPECT_NEAR(both.faces[i][3].distanceTo(P(750, 2250, 0)), 150, kNear) << i;
    }
}

TEST(ElbowFaces, ASquareCornerAndNoCornerStyleHaveNeither) {
    for (const int corner : {4, -1}) {
        const Drawn drawn = Draw(FlatElbow(corner, false));
        EXPECT_FALSE(drawn.polyline) << corner;
        EXPECT_TRUE(drawn.faces.empty()) << corner;
    }
}

TEST(ElbowFaces, ASideElbowStandingInEitherWorldPlaneHidesItsLevelLeg) {
    for (const V& across : {V(0, 1, 0), V(1, 0, 0)}) {
        TDbXDataMap map = FlatElbow(0, false);
        map.SetAt(L"Elbow", 7);
        map.SetAt(L"MajBr", across.crossProduct(V(0, 0, 1)));
        map.SetAt(L"MinBr", V(0, 0, 1));
        map.SetAt(L"MinNor", across);
        map.SetAt(L"L1", 1100.0);
        map.SetAt(L"L2", 1300.0);
        const Drawn drawn = Draw(map);
        ASSERT_EQ(drawn.faces.size(), 1u);
        ASSERT_TRUE(drawn.polyline);
        EXPECT_EQ(drawn.polyline->numVerts(), 4);
    }
}

TEST(ElbowFaces, AReducingRoundCornerFansToTheCircleThroughItsArcStart) {
    // Arms 200 and 150 wide: the inner arc runs from (650, 2075) on the first leg's inner wall to (900, 2375) on the
    // second's, and the fan's apex is the outer corner (1100, 1925). The chord's point nearest the apex lies 172.35
    // from its start, so the circle is centred at (610.656, 2332.787) and runs 260.772 from there through the arc's
    // start.
    TDbXDataMap map = FlatElbow(1, false);
    map.SetAt(L"bTransFit", 1);
    map.SetAt(L"MajBrB", 200.0);
    map.SetAt(L"MinBrB", 150.0);
    const Drawn reducing = Draw(map);
    ASSERT_EQ(reducing.faces.size(), 2u + 10u);
    EXPECT_THAT(reducing.faces[2][0].distanceTo(P(650, 2075, 0)), testing::Lt(kNear));
    EXPECT_THAT(reducing.faces[2][1].distanceTo(P(681.544, 2081.835, 0)), testing::Lt(kNear));
    EXPECT_THAT(reducing.faces[11][1].distanceTo(P(868.696, 2370.433, 0)), testing::Lt(kNear));
    for (std::size_t i = 2; i < reducing.faces.size(); ++i) {
        EXPECT_NEAR(reducing.faces[i][1].distanceTo(P(610.656, 2332.787, 0)), 260.772, kNear) << i;
        EXPECT_THAT(reducing.faces[i][2].distanceTo(P(1100, 1925, 0)), testing::Lt(kNear)) << i;
    }
}

}  // namespace
