// The tee's geometry and the contour it is drawn from, as values with no drawing around them.
#include <gmock/gmock.h>

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "hvac/common/contour.h"
#include "hvac/fitting/tee/tee_shape.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

namespace {

using testing::SizeIs;

MATCHER_P3(IsAt, x, y, z, "") {
    return P(arg.x, arg.y, arg.z).distanceTo(P(x, y, z)) < 1e-6;
}

MATCHER_P(IsAtPoint, point, "") {
    return arg.distanceTo(point) < 1e-6;
}

double Area(const std::vector<Quad>& faces) {
    double area = 0;
    for (const Quad& face : faces) area += (face[1] - face[0]).crossProduct(face[2] - face[0]).length() / 2;
    return area;
}

/// A tee with its main run along X from the origin and its branch up Y at x = 600.
TDbXDataMap Tee(std::initializer_list<std::pair<const wchar_t*, TXData>> more = {}) {
    TDbXDataMap map;
    map.SetAt(L"Pt0", P(0, 0, 0));
    map.SetAt(L"Vt0", V(-1, 0, 0));
    map.SetAt(L"Pt2", P(1200, 0, 0));
    map.SetAt(L"Vt1", V(1, 0, 0));
    map.SetAt(L"Pt3", P(600, 700, 0));
    map.SetAt(L"Vt2", V(0, 1, 0));
    for (const auto& [key, value] :
         {std::pair<const wchar_t*, TXData>{L"R5", 500.0}, {L"R7", 500.0}, {L"R9", 300.0}, {L"R3", 300.0}}) {
        map.SetAt(key, value);
    }
    for (const auto& [key, value] : more) map.SetAt(key, value);
    return map;
}

TEST(TeeGeometry, AFilletTouchesBothLines) {
    // A right angle at the origin, rounded with (1.5 − 0.5) · 200.
    const auto fillet = FilletCorner({1000, 0, 0}, {0, 0, 0}, 200, {0, 1000, 0}, {0, 0, 0}, 200, 1.5);
    ASSERT_TRUE(fillet);
    EXPECT_THAT(fillet->onFirst, IsAt(200, 0, 0));
    EXPECT_THAT(fillet->onSecond, IsAt(0, 200, 0));
    EXPECT_THAT(fillet->middle, IsAt(200 - 100 * std::sqrt(2.0), 200 - 100 * std::sqrt(2.0), 0));
    EXPECT_FALSE(FilletCorner({0, 0, 0}, {1, 0, 0}, 200, {0, 5, 0}, {1, 5, 0}, 200, 1.5));
}

TEST(TeeGeometry, TheNormalComesFromThePortsWhereTheDirectionsAreParallel) {
    EXPECT_THAT(TeeNormal(Tee()), IsAt(0, 0, -1));
    // A branch along the main run: (Pt0 − Pt2) × (Pt3 − Pt2) = (−1200, 0, 0) × (−600, 700, 0).
    EXPECT_THAT(TeeNormal(Tee({{L"Vt2", V(1, 0, 0)}})), IsAt(0, 0, -1));
}

TEST(TeeGeometry, PortAxesMeetWithinHalfTheDifferenceInHeight) {
    struct Case {
        const char* what;
        TDbXDataMap map;
        bool meet;
    };
    const Case cases[] = {
        {"a plain tee", Tee(), true},
        {"a branch 0.002 beside the start axis", Tee({{L"Pt3", P(600, 700, 0.002)}}), false},
        {"axes that meet 0.5 outside the start port", Tee({{L"Pt3", P(-0.5, 700, 0)}}), false},
        // A socket may stand beside the axis by half the difference of the heights, (500 − 300) / 2.
        {"a low socket shifted 80",
         Tee({{L"I4", 4}, {L"R3", 500.0}, {L"R8", 500.0}, {L"R10", 300.0}, {L"Pt3", P(600, 700, 80)}}), true},
        {"a socket taller than its main run",
         Tee({{L"I4", 4}, {L"R3", 500.0}, {L"R8", 500.0}, {L"R10", 600.0}, {L"Pt3", P(600, 700, 80)}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DoPortAxesMeet(c.map), c.meet) << c.what;
}

TEST(TeeGeometry, KeyPointsFallBackOrFailAsTheirCornersAllow) {
    // A normal tee whose branch runs along the main run has no inner corners: they fall to the port corners.
    const auto normal = KeyPoints(Tee({{L"Vt2", V(1, 0, 0)}}));
    ASSERT_TRUE(normal);
    ASSERT_THAT(*normal, SizeIs(9));
    EXPECT_THAT((*normal)[2], IsAtPoint((*normal)[1]));
    // A Y whose main walls run along its branch has none.
    EXPECT_FALSE(KeyPoints(Tee({{L"I4", 5}, {L"Vt0", V(0, -1, 0)}, {L"Vt1", V(0, -1, 0)}})));
    // Any other style draws as the normal tee.
    EXPECT_THAT(*KeyPoints(Tee({{L"I4", 42}})), SizeIs(9));
}

TEST(TeeGeometry, TheRoundedCornersAreFilletsOfTheCurvature) {
    // Without a collar too.
    const auto k = KeyPoints(Tee({{L"I4", 3}, {L"R21", 1.5}}));
    ASSERT_TRUE(k);
    ASSERT_THAT(*k, SizeIs(13));
    // The first corner, at (450, 250), rounded with (1.5 − 0.5) · 300: it touches the main wall 300 before it.
    EXPECT_THAT((*k)[2], IsAt(150, 250, 0));
    EXPECT_THAT((*k)[4], IsAt(450, 550, 0));
}

TEST(TeeGeometry, HeightsFollowThePortsAlongTheKeyPoints) {
    TeeShape tee = TeeShape::Read(Tee({{L"R10", 200.0}, {L"R8", 250.0}}));
    EXPECT_THAT(KeyPointHeights(tee, 9), testing::ElementsAre(300, 300, 200, 200, 200, 200, 250, 250, 300));
}

/// An L of 1000 by 1000 with a notch of 500 by 500: 750000.
Contour L() {
    Contour contour;
    for (const P& corner :
         {P(0, 0, 0), P(1000, 0, 0), P(1000, 500, 0), P(500, 500, 0), P(500, 1000, 0), P(0, 1000, 0)}) {
        contour.edges.push_back({corner});
    }
    return contour;
}

TEST(Contour, FacesFillAConcaveOutline) {
    EXPECT_NEAR(Area(ContourFaces(L(), V::kZAxis, kPi / 12)), 750000, 1e-6);
    // Either way round.
    Contour reversed = L();
    std::reverse(reversed.edges.begin(), reversed.edges.end());
    EXPECT_NEAR(Area(ContourFaces(reversed, V::kZAxis, kPi / 12)), 750000, 1e-6);
}

TEST(Contour, AnArcIsSteppedAndBulges) {
    // A half disc of radius 500 over the diameter from (0, 0) to (1000, 0), bulging to −Y.
    Contour half;
    half.edges = {{P(0, 0, 0), P(500, -500, 0)}, {P(1000, 0, 0)}};
    const auto faces = ContourFaces(half, V::kZAxis, kPi / 12);
    // Twelve steps: the inscribed polygon's area is 12 · ½ · 500² · sin 15°.
    EXPECT_NEAR(Area(faces), 6 * 250000 * std::sin(kPi / 12), 1e-6);
    const auto polyline = ContourPolyline(half, {P(), V::kZAxis});
    ASSERT_TRUE(polyline);
    double bulge = 0;
    polyline->getBulgeAt(0, bulge);
    // Along the bottom of the circle from left to right: counter-clockwise seen from +Z, a half circle.
    EXPECT_NEAR(bulge, 1, 1e-12);
}

TEST(Contour, OpeningsDrawInTheEndStyleAndPassagesNotAtAll) {
    Contour contour = L();
    contour.edges[0].kind = EdgeKind::kOpening;
    contour.edges[3].kind = EdgeKind::kPassage;
    TComplexCurve chain;
    AppendContourCurves(contour, {.width = 1}, {.width = 2}, chain);
    ASSERT_EQ(chain.length(), 5);
    EXPECT_EQ(chain.last().width, 2);
    EXPECT_THAT(chain.last().start, IsAt(0, 0, 0));
}

}  // namespace
