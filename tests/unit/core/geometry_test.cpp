/*
 * Checks points, arcs, circles, chains, round sections and polylines against coordinates worked
 * out by hand. Many of the functions called fill an output argument and return a status or kind
 * beside it, so the tests look at both. Inputs often carry differing heights, because part of the
 * rule under test is whether a result is flattened, keeps its height or takes that of a reference.
 * The tests share no values, only a fixture that keeps a Host alive around each.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/polyline.h"
#include "cad/editor/host.h"
#include "cad/geometry/circular_arc.h"
#include "core/arcs.h"
#include "core/polylines.h"
#include "core/round_section.h"
#include "core/vectors.h"

namespace {

using P = AcGePoint3d;
using testing::ElementsAre;
constexpr AcGeVector3d kUp = AcGeVector3d::kZAxis;

class CoreGeometry : public testing::Test {
    Host host_;
};

TEST_F(CoreGeometry, PlacesAPointOnASegment) {
    using enum SegmentPlace;
    const std::pair<P, SegmentPlace> cases[] = {{{5, 1, 0}, kOffLine}, {{-1, 0, 0}, kBeforeStart},
                                                {{0, 0, 0}, kAtStart}, {{5, 0, 0}, kInside},
                                                {{10, 0, 0}, kAtEnd},  {{11, 0, 0}, kBeyondEnd}};
    for (const auto& [point, place] : cases) EXPECT_EQ(ClassifyPointOnSegment({}, {10, 0, 0}, point), place);
    // A point 0.0001 off the line still counts as on it, while the first case above, 1 off, does
    // not.
    EXPECT_EQ(ClassifyPointOnLine({}, {10, 0, 0}, {5, 0.0001, 0}), LinePlace::kOnSegment);
    EXPECT_EQ(ClassifyPointOnLine({}, {10, 0, 0}, {-3, 0, 0}), LinePlace::kNearerStart);
    // Straight down is 270 degrees from the X axis, the border of two quadrants, and counts to the
    // fourth.
    EXPECT_EQ(GetVectorQuadrant({}, {0, -1, 0}, {1, 0, 0}, kUp), 4);
}

TEST_F(CoreGeometry, ArcsKeepTheirSense) {
    const AcGeVector3d down = -kUp;
    // A bulge is the tangent of a quarter of the arc's angle, so a half circle gives tan 45° = 1.
    // Seen from below the same arc runs clockwise and the sign turns; points in a line give 0.
    EXPECT_NEAR(GetArcBulge({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}), 1, 1e-12);
    EXPECT_NEAR(GetArcBulge({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, &down), -1, 1e-12);
    EXPECT_EQ(GetArcBulge({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 0);
    // The middle lies off the chord by bulge times half the chord, 0.5 × 1000 = 500, to the right
    // of the direction of travel when the bulge is positive.
    EXPECT_EQ(BulgeMidPoint({0, 0, 0}, {2000, 0, 0}, 0.5, kUp), P(1000, -500, 0));

    // The heights 1, 2 and 3 are flattened to 0. The middle must stay on the side of the second
    // point; an arc turned round to counterclockwise would have it at (0, 5, 0).
    const auto clockwise = MakeFlatArcBy3Points({5, 0, 1}, {3, -4, 2}, {-5, 0, 3});
    EXPECT_EQ(GetCurveMidPoint(*clockwise), P(0, -5, 0));
    EXPECT_EQ(MakeArcBy3Points({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), nullptr);
}

TEST_F(CoreGeometry, CirclesMeetTouchOrMiss) {
    P left;
    P right;
    const AcGeCircArc3d circle({0, 0, 0}, kUp, 5);
    // The result says whether the circles meet, not how often: two crossings and one touch both
    // give 1, and a touch fills both points alike. Left is as seen from the first center towards
    // the second.
    EXPECT_EQ(IntersectCircles(circle, {{6, 0, 0}, kUp, 5}, left, right), 1);
    EXPECT_THAT((std::array{left, right}), ElementsAre(P(3, 4, 0), P(3, -4, 0)));
    EXPECT_EQ(IntersectCircles(circle, {{10, 0, 0}, kUp, 5}, left, right), 1);
    EXPECT_THAT((std::array{left, right}), ElementsAre(P(5, 0, 0), P(5, 0, 0)));
    EXPECT_EQ(IntersectCircles(circle, {{11, 0, 0}, kUp, 5}, left, right), 0);
    // The centers are 1 apart, less than 5 - 2 = 3, so the small circle lies wholly inside the
    // large one.
    EXPECT_EQ(IntersectCircles(circle, {{1, 0, 0}, kUp, 2}, left, right), 0);
}

TEST_F(CoreGeometry, SnapsToTheNearestElement) {
    TComplexCurve chain;
    AppendPath({{0, 0, 500}, {100, 0, 500}, {100, 100, 500}}, {}, chain);
    P found;
    // Distance is taken in plan, and the point found keeps the height 0 of the point asked about,
    // not the chain's 500.
    EXPECT_EQ(FindNearestSegment(chain, {130, 40, 0}, found), 1);
    EXPECT_EQ(found, P(100, 40, 0));
    // The first point picks the element by its endless line: y = 0 is 5 away, x = 100 is 200 away.
    // The second point is then dropped onto that line, even beyond its ends, at the chain's
    // height. The 1 means found and is no index.
    EXPECT_EQ(FindNearestSegmentEx(chain, {300, 5, 0}, {-70, 900, 0}, found), 1);
    EXPECT_EQ(found, P(-70, 0, 500));
    EXPECT_EQ(FindNearestSegment(chain, {20000, 0, 0}, found), 0);
}

TEST_F(CoreGeometry, ARoundSectionIsACircleALineOrAnEllipse) {
    const P center(1000, 0, 300);
    const auto outline = [&](const AcGeVector3d& axis, const AcGeVector3d& cut, SectionView view) {
        AcGePoint3dArray points;
        EXPECT_EQ(MakeRoundSectionPoints(points, center, 500, axis, kUp, cut), view);
        return points;
    };
    // 500 is the diameter, so points lie 250 from the center. Only the cut's direction across the
    // view counts: (0, 3, 9) keeps the half towards +Y.
    EXPECT_THAT(outline(kUp, {0, 3, 9}, SectionView::kFaceOn),
                ElementsAre(P(1250, 0, 300), P(1000, 250, 300), P(750, 0, 300)));
    // A cut along the view has no half to keep: the whole circle, from the axis' perpendicular (+X) through +Y.
    for (const AcGeVector3d& cut : {AcGeVector3d(0, 0, 4), AcGeVector3d(0, 0, -0.5)}) {
        EXPECT_THAT(
            outline(kUp, cut, SectionView::kFaceOn),
            ElementsAre(P(1250, 0, 300), P(1000, 250, 300), P(750, 0, 300), P(1000, -250, 300), P(1250, 0, 300)));
        AcDbPolyline whole;
        MakeRoundSectionPolyline(center, 500, kUp, kUp, whole, cut);
        EXPECT_TRUE(whole.isClosed());
        EXPECT_EQ(whole.numVerts(), 2);
    }
    // Seen from the side, the circle is a line whose last point comes twice.
    EXPECT_THAT(outline({1, 0, 0}, {}, SectionView::kEdgeOn),
                ElementsAre(P(1000, -250, 300), P(1000, 250, 300), P(1000, 250, 300)));
    EXPECT_EQ(outline({1, 0, 1}, {}, SectionView::kOblique).length(), 27);
    for (const double slope : {1, -1}) {
        // A half has 13 steps of 180/13 degrees, hence 14 points, and the whole 26 steps and 27
        // points. The 45° tilt shortens the half axis to 250 × √0.5 ≈ 176.8, so the seventh point
        // is at x ≈ 824.5. Either slope must keep the -X side.
        const AcGePoint3dArray half = outline({1, 0, slope}, {-1, 0, 0}, SectionView::kOblique);
        ASSERT_EQ(half.length(), 14);
        EXPECT_NEAR(half[6].x, 1000 - 250 * std::sqrt(0.5) * std::sin(6 * kPi / 13), 1e-9);
    }

    AcDbPolyline circle;
    MakeRoundSectionPolyline(center, 500, kUp, kUp, circle);
    AcGePoint3dArray points;
    GetPolylineOutlinePoints(circle, points);
    EXPECT_THAT(points,
                ElementsAre(P(1250, 0, 300), P(1000, 250, 300), P(750, 0, 300), P(1000, -250, 300), P(1250, 0, 300)));

    // The array is both input and output: only the height 7 of its entry survives. The ends lie at
    // y = 100 and, mirrored about the center, at y = -100, which none of the given points has.
    AcGePoint3dArray references = {{0, 900, 7}};
    GetRoundSectionPlanEnds(std::array{P(5, 0, 100), P(5, 100, 0), P(5, 0, -100)}, references);
    EXPECT_THAT(references, ElementsAre(P(5, 100, 7), P(5, -100, 7)));
}

TEST_F(CoreGeometry, PolylinesJoinAtWhicheverEndsMeet) {
    const auto bulged = [](const P& start, const P& end, double bulge) {
        return MakePolyline({{start, bulge}, end}, {start, kUp}, Closure::kOpen);
    };
    // Vertices count 3 where the shared corner is merged, 2 + 2 - 1, and 4 where both are kept. A
    // gap of 1 joins nothing, but a height difference of 9 does not prevent joining.
    const struct {
        std::unique_ptr<AcDbPolyline> second;
        int vertices;
        P onArc;
    } cases[] = {
        {bulged({0, 0, 0}, {-100, 0, 0}, 1), 3, {-50, 50, 0}},   {bulged({-100, 0, 0}, {0, 0, 0}, 1), 3, {-50, -50, 0}},
        {bulged({100, 0, 0}, {200, 0, 0}, 1), 3, {150, -50, 0}}, {bulged({200, 0, 0}, {100, 0, 0}, 1), 4, {150, 50, 0}},
        {bulged({100, 0, 9}, {200, 0, 9}, 1), 4, {150, -50, 0}}, {bulged({101, 0, 0}, {200, 0, 0}, 1), 2, {50, 0, 0}},
    };
    for (const auto& [second, vertices, onArc] : cases) {
        // Joining changes the first polyline, so each case needs a new one.
        const auto first = bulged({0, 0, 0}, {100, 0, 0}, 0);
        JoinPolylines(*first, *second);
        P nearest;
        first->getClosestPointTo(onArc, nearest);
        // The nearest point equals the one asked for only if the curve passes through it. This
        // catches a bulge whose sign was not turned when its polyline was reversed.
        EXPECT_EQ(nearest, onArc);
        EXPECT_EQ(first->numVerts(), vertices);
    }
}

TEST_F(CoreGeometry, APolylineKeepsItsPlaneAndBecomesAChain) {
    const PolylinePlane wall = {{0, 70, 0}, {0, -1, 0}};
    TComplexCurve chain;
    // The second vertex is 5 off the plane and is projected onto y = 70. Its bulge belongs to the
    // segment that follows it, here the closing one, so the chain is a line and then an arc.
    AppendPolyline(*MakePolyline({P(0, 70, 0), {P(200, 75, 0), 1}}, wall, Closure::kClosed), chain);
    ASSERT_EQ(chain.length(), 2);
    EXPECT_TRUE(IsLine(chain[0]));
    // The closing half circle's second point is a fifth of a parameter short of its end: 144 degrees round from
    // (200, 70, 0) about (100, 70, 0), not its middle.
    const double turned = 0.8 * std::numbers::pi;
    EXPECT_THAT((std::array{chain[1].start, chain[1].second, chain[1].end}),
                ElementsAre(P(200, 70, 0), P(100 + 100 * std::cos(turned), 70, 100 * std::sin(turned)), P(0, 70, 0)));
}

}  // namespace
