// The reducer's geometry as values: its length by mode, and what it draws for each view and pair of sections.
#include <gmock/gmock.h>

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/polylines.h"
#include "hvac/fitting/reducer/reducer_body.h"
#include "hvac/fitting/reducer/reducer_plan.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

void PrintTo(const P& point, std::ostream* stream) {
    *stream << '(' << point.x << ", " << point.y << ", " << point.z << ')';
}

namespace {

using namespace reducer_keys;
using testing::SizeIs;

MATCHER_P(IsAtPoint, expected, "") {
    return arg.distanceTo(expected) < 1e-6;
}

auto IsAt(const P& point) {
    return IsAtPoint(point);
}

auto IsAt(double x, double y, double z) {
    return IsAtPoint(P(x, y, z));
}

/// A level rectangular reducer from 400 × 300 at the origin, running along −X.
TDbXDataMap Reducer(double endWidth = 300, double endHeight = 300) {
    TDbXDataMap map;
    map.SetAt(kStartPoint, P(0, 0, 0));
    map.SetAt(kEndPoint, P(-100, 0, 0));
    map.SetAt(kMainDirection, V(1, 0, 0));
    map.SetAt(keys::kNormal, V(0, 0, 1));
    map.SetAt(kStartWidth, 400.0);
    map.SetAt(kStartHeight, 300.0);
    map.SetAt(kEndWidth, endWidth);
    map.SetAt(kEndHeight, endHeight);
    return map;
}

TDbXDataMap Sections(TDbXDataMap map, int start, int end) {
    map.SetAt(keys::kSection, start);
    map.SetAt(kEndSection, end);
    return map;
}

TDbXDataMap Upright(TDbXDataMap map) {
    map.SetAt(kMainDirection, V(0, 0, 1));
    map.SetAt(keys::kNormal, V(0, 1, 0));
    map.SetAt(kEndPoint, P(0, 0, -300));
    return map;
}

using Elements = std::vector<TDb::TCurveElement>;

Elements Curves(const TDbXDataMap& map, bool inside) {
    TComplexCurve chain;
    reducer::AppendPlanCurves(ReducerShape::Read(map), inside, {}, chain);
    return {chain.begin(), chain.end()};
}

/// The start and the second point of each element.
std::vector<P> Ends(const Elements& chain) {
    std::vector<P> points;
    for (const auto& element : chain) points.insert(points.end(), {element.start, element.second});
    return points;
}

int CountArcs(const Elements& chain) {
    return static_cast<int>(std::count_if(chain.begin(), chain.end(), [](const auto& e) { return !IsLine(e); }));
}

TEST(ReducerLength, EachModeGivesItsEndPoint) {
    struct Case {
        const char* what;
        int mode;
        double seam;
        double endWidth;
        double angle;
        V eccentricity;
        P expected;
    };
    const double taper = std::tan(kPi / 8);
    const Case cases[] = {
        // d = 100: 1.5·100 + 100 = 250, above the least 200.
        {"automatic", 1, 0, 300, 0, {}, {-250, 0, 0}},
        {"with seams", 1, 5, 300, 0, {}, {-260, 0, 0}},
        // d = 40: 160 is below 200, so the seams come on top of 200.
        {"short", 1, 5, 360, 0, {}, {-210, 0, 0}},
        {"any other mode", 7, 0, 300, 0, {}, {-250, 0, 0}},
        // Concentric: half the difference over the tangent of half the angle.
        {"angle", 2, 0, 100, kPi / 4, {}, {-150 / taper, 0, 0}},
        {"angle, not below 200", 2, 0, 300, kPi / 2, {}, {-200, 0, 0}},
        // Eccentric: the whole difference over the tangent of the whole angle, and the offset aside.
        {"eccentric angle", 2, 60, 300, kPi / 4, {0, 50, 0}, {-220, 50, 0}},
    };
    for (const Case& c : cases) {
        TDbXDataMap map = Reducer(c.endWidth);
        map.SetAt(kLengthMode, c.mode);
        map.SetAt(kSeam, c.seam);
        map.SetAt(kTaperAngle, c.angle);
        map.SetAt(kEccentricity, c.eccentricity);
        EXPECT_THAT(ComputeEndPoint(map).value_or(P(1e9, 0, 0)), IsAt(c.expected)) << c.what;
    }
}

TEST(ReducerLength, ByLengthKeepsTheEndAsideAndAnAngleWithoutTaperGivesNone) {
    TDbXDataMap map = Reducer();
    map.SetAt(kLengthMode, 3);
    map.SetAt(kLength, 150.0);
    map.SetAt(kEndPoint, P(-900, 40, 0));
    EXPECT_THAT(*ComputeEndPoint(map), IsAt(-200, 40, 0));

    map.SetAt(kLengthMode, 2);
    for (const double angle : {0.0, 1.5 * kPi, -0.3}) {
        map.SetAt(kTaperAngle, angle);
        EXPECT_FALSE(ComputeEndPoint(map)) << angle;
    }
}

TEST(ReducerLength, ALengthBeyondAnyNumberGivesNone) {
    // 1.5 · 1.5e308 and 2 · 1e308 exceed the largest double, about 1.8e308: no end point can be placed.
    TDbXDataMap huge = Reducer();
    huge.SetAt(kStartWidth, 1.5e308);
    EXPECT_FALSE(ComputeEndPoint(huge));
    TDbXDataMap seams = Reducer();
    seams.SetAt(kSeam, 1e308);
    EXPECT_FALSE(ComputeEndPoint(seams));
    seams.SetAt(kLengthMode, 2);
    seams.SetAt(kTaperAngle, kPi / 2);
    EXPECT_FALSE(ComputeEndPoint(seams));
}

TEST(ReducerLength, TheDifferenceComparesWhatEachSectionHas) {
    // Round 300 to rectangular 400 × 250, and the reverse: the diameter stands for the missing side.
    TDbXDataMap toRectangle = Sections(Reducer(400, 250), 1, 0);
    toRectangle.SetAt(kStartWidth, 300.0);
    EXPECT_DOUBLE_EQ(GetSizeDifference(toRectangle), 100);
    TDbXDataMap toRound = Sections(Reducer(300, 0), 0, 1);
    toRound.SetAt(kStartWidth, 400.0);
    toRound.SetAt(kStartHeight, 250.0);
    EXPECT_DOUBLE_EQ(GetSizeDifference(toRound), 100);
    EXPECT_DOUBLE_EQ(GetSizeDifference(Sections(Reducer(300, 100), 0, 0)), 200);
    EXPECT_DOUBLE_EQ(GetSizeDifference(Sections(Reducer(300, 100), 1, 1)), 100);
}

TEST(ReducerPlan, ALevelReducerIsATrapezoidWithEndLines) {
    TDbXDataMap map = Reducer(300, 200);
    map.SetAt(kEndPoint, P(-250, 0, 0));
    const Elements outline = Curves(map, false);
    ASSERT_THAT(outline, SizeIs(8));
    // Four pieces of no length stand for the end extensions; then the sides, then the lines across the ends.
    EXPECT_THAT(Ends(outline), testing::IsSupersetOf({IsAt(0, 200, 0), IsAt(-250, 150, 0)}));
    EXPECT_THAT(outline[2].start, IsAt(0, 200, 0));
    EXPECT_THAT(outline[2].second, IsAt(-250, 150, 0));
    EXPECT_THAT(outline[3].second, IsAt(-250, -150, 0));
    EXPECT_THAT(outline[6].start, IsAt(0, -200, 0));
    EXPECT_THAT(outline[7].second, IsAt(-250, -150, 0));
    EXPECT_THAT(Curves(map, true), SizeIs(0));

    // On its side it shows its heights.
    map.SetAt(keys::kNormal, V(0, 1, 0));
    EXPECT_THAT(Curves(map, false)[2].second, IsAt(-250, 100, 0));
    EXPECT_THAT(Curves(map, false)[2].start, IsAt(0, 150, 0));
}

TEST(ReducerPlan, TheSingleLineSymbolBreaksOnlyALongAxis) {
    TDbXDataMap map = Reducer();
    map.SetAt(keys::kSingleLine, 1);
    // 100 long: the taper spans the whole axis, with cross lines 2 · (50 + 10) at the wider start and 2 · (20 + 10).
    const Elements short_ = Curves(map, false);
    ASSERT_THAT(short_, SizeIs(4));
    EXPECT_DOUBLE_EQ(short_[0].start.distanceTo(short_[0].second), 120);
    EXPECT_DOUBLE_EQ(short_[1].start.distanceTo(short_[1].second), 60);
    EXPECT_THAT(short_[0].start, IsAt(0, 60, 0));

    map.SetAt(kEndPoint, P(-300, 0, 0));
    const Elements long_ = Curves(map, true);
    ASSERT_THAT(long_, SizeIs(6));
    EXPECT_THAT(Ends(long_),
                testing::ElementsAre(IsAt(0, 0, 0), IsAt(-90, 0, 0), IsAt(-300, 0, 0), IsAt(-210, 0, 0),
                                     IsAt(-90, 60, 0), IsAt(-90, -60, 0), IsAt(-210, 30, 0), IsAt(-210, -30, 0),
                                     IsAt(-90, 50, 0), IsAt(-210, 20, 0), IsAt(-90, -50, 0), IsAt(-210, -20, 0)));
}

TEST(ReducerPlan, ATransitionDrawsItsCornerLinesInside) {
    TDbXDataMap map = Sections(Reducer(500, 400), 1, 0);
    map.SetAt(kEndPoint, P(-250, 0, 0));
    EXPECT_THAT(Curves(map, false)[2].second, IsAt(-250, 250, 0));
    EXPECT_THAT(Ends(Curves(map, true)),
                testing::ElementsAre(IsAt(0, 0, 0), IsAt(-250, 250, 0), IsAt(0, 0, 0), IsAt(-250, -250, 0)));
    map.SetAt(keys::kShowCenterLine, 1);
    EXPECT_THAT(Curves(map, true), SizeIs(2 + 3));

    // Single-line: a cross of half 10 at the round side, one of half 60 at the rectangle, and lines 50 off the axis.
    map.SetAt(keys::kSingleLine, 1);
    EXPECT_THAT(Ends(Curves(map, false)),
                testing::IsSupersetOf({IsAt(-65, 10, 0), IsAt(-185, 60, 0), IsAt(-185, 50, 0), IsAt(-65, 0, 0)}));
}

TEST(ReducerPlan, AnUprightReducerIsSeenEndOn) {
    const TDbXDataMap rectangles = Upright(Reducer(300, 200));
    EXPECT_THAT(Curves(rectangles, false), SizeIs(12));
    EXPECT_THAT(Curves(rectangles, true), SizeIs(12));
    // The start's width runs along normal × axis = (1, 0, 0).
    EXPECT_THAT(Ends(Curves(rectangles, false)), testing::Contains(IsAt(200, 150, 0)));

    const TDbXDataMap rounds = Sections(Upright(Reducer(300, 200)), 1, 1);
    EXPECT_EQ(CountArcs(Curves(rounds, false)), 8);
    EXPECT_THAT(Curves(rounds, true), SizeIs(0));
    // In single-line display only the inner curves are drawn: the two circles must be among them.
    TDbXDataMap singleRounds = rounds;
    singleRounds.SetAt(keys::kSingleLine, 1);
    const Elements circles = Curves(singleRounds, true);
    EXPECT_EQ(CountArcs(circles), 8);
    EXPECT_THAT(Ends(circles), testing::Contains(IsAt(150, 0, -300)));

    const Elements transition = Curves(Sections(Upright(Reducer(300, 200)), 0, 1), false);
    EXPECT_EQ(CountArcs(transition), 4);
    EXPECT_THAT(transition, SizeIs(8 + 4 + 4));
}

TEST(ReducerPlan, ASectionWithoutGeometryDrawsNothing) {
    for (const TDbXDataMap& map :
         {Sections(Reducer(), 2, 0), Sections(Reducer(), 0, 2), Upright(Sections(Reducer(), 1, 2))}) {
        TComplexCurve chain;
        EXPECT_FALSE(reducer::AppendPlanCurves(ReducerShape::Read(map), false, {}, chain));
        EXPECT_TRUE(chain.isEmpty());
        EXPECT_FALSE(reducer::CoverPolyline(ReducerShape::Read(map), 0));
        EXPECT_TRUE(reducer::BodyMesh(ReducerShape::Read(map)).vertices.empty());
    }
}

TEST(ReducerCover, AnUprightReducerCoversItsLargerEnd) {
    // 400 × 300 is larger than a circle of 300 across, whichever end it is.
    for (const auto& [start, end] : {std::pair(0, 1), std::pair(1, 0)}) {
        TDbXDataMap map = Sections(Upright(Reducer(300, 0)), start, end);
        if (start == 1) {
            map.SetAt(kStartWidth, 300.0);
            map.SetAt(kEndWidth, 400.0);
            map.SetAt(kEndHeight, 300.0);
        }
        const auto outline = reducer::CoverPolyline(ReducerShape::Read(map), 0);
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->numVerts(), 4);
        EXPECT_THAT(VertexOf(*outline, 0), IsAt(200, 150, start == 0 ? 0 : -300));
    }
    TDbXDataMap rounds = Sections(Upright(Reducer(500, 0)), 1, 1);
    rounds.SetAt(kStartWidth, 300.0);
    EXPECT_EQ(reducer::CoverPolyline(ReducerShape::Read(rounds), 0)->numVerts(), 24);
    // A fan of 25 faces for each end, the first of each only the centre.
    const auto faces = reducer::CoverFaces(ReducerShape::Read(rounds), 0);
    ASSERT_THAT(*faces, SizeIs(50));
    EXPECT_THAT((*faces)[0][1], IsAt(0, 0, 0));
}

TEST(ReducerCover, ALevelReducerCoversOneFaceAndItsSingleLineABand) {
    TDbXDataMap map = Reducer(300, 200);
    map.SetAt(kEndPoint, P(-250, 0, 10));
    EXPECT_THAT(*reducer::CoverFaces(ReducerShape::Read(map), 80),
                testing::ElementsAre(
                    testing::ElementsAre(IsAt(0, -200, 0), IsAt(0, 200, 0), IsAt(-250, 150, 0), IsAt(-250, -150, 0))));
    map.SetAt(keys::kSingleLine, 1);
    EXPECT_THAT((*reducer::CoverFaces(ReducerShape::Read(map), 80))[0][2], IsAt(-250, 40, 0));
    // The outline is that band too, as it is for a single-line duct: nothing beside the axis is drawn to cover.
    const auto band = reducer::CoverPolyline(ReducerShape::Read(map), 80);
    ASSERT_TRUE(band);
    ASSERT_EQ(band->numVerts(), 4);
    EXPECT_THAT((std::vector{VertexOf(*band, 0), VertexOf(*band, 1), VertexOf(*band, 2), VertexOf(*band, 3)}),
                testing::ElementsAre(IsAt(0, -40, 0), IsAt(0, 40, 0), IsAt(-250, 40, 0), IsAt(-250, -40, 0)));
}

/// The points of one column of a body, row by row.
std::vector<P> Column(const Mesh& body, int column) {
    std::vector<P> points;
    for (int row = 0; row < body.Rows(); ++row) points.push_back(body.vertices[row * body.columns + column]);
    return points;
}

TEST(ReducerBody, ARectangularBodyRunsRoundItsRimsWithItsFacesOutward) {
    // W = X turned a quarter about Z = +Y. The rim goes from (+W, +N) across the top to (−W, +N), then down: seen
    // from the start, counter-clockwise about the direction out of it, so that each face's normal points outward.
    const Mesh body = reducer::BodyMesh(ReducerShape::Read(Sections(Reducer(), 0, 0)));
    ASSERT_EQ(body.columns, 4);
    ASSERT_EQ(body.Rows(), 5);
    EXPECT_THAT(Column(body, 0), testing::ElementsAre(IsAt(0, 200, 150), IsAt(0, -200, 150), IsAt(0, -200, -150),
                                                      IsAt(0, 200, -150), IsAt(0, 200, 150)));
    EXPECT_THAT(Column(body, 3)[1], IsAt(-100, -150, 150));
    // Without an end extension the middle columns repeat the outer ones.
    for (int row = 0; row < body.Rows(); ++row) {
        EXPECT_THAT(Column(body, 1)[row], IsAt(Column(body, 0)[row]));
        EXPECT_THAT(Column(body, 2)[row], IsAt(Column(body, 3)[row]));
    }
    // The face between the middle columns of the first two rows is the top, and looks up.
    const Quad top = body.Cells()[1];
    EXPECT_GT((top[1] - top[0]).crossProduct(top[3] - top[0]).z, 0);
}

TEST(ReducerBody, RoundRimsAreSteppedByTheContextsAngle) {
    // 2π / (π / 12) = 24 steps, and one more: 25 distinct points on each rim, which starts across the axis, at +W.
    TDbXDataMap rounds = Sections(Reducer(), 1, 1);
    const Mesh round = reducer::BodyMesh(ReducerShape::Read(rounds));
    EXPECT_EQ(round.columns, 4);
    EXPECT_EQ(round.Rows(), 26);
    EXPECT_THAT(round.vertices[0], IsAt(0, 200, 0));
    EXPECT_THAT(round.vertices[3], IsAt(-100, 150, 0));

    // A quarter takes 1 + (π / 2) / (π / 12) = 7 steps: 28 points round, 4 · 7 + 5 rows.
    const Mesh transition = reducer::BodyMesh(ReducerShape::Read(Sections(Reducer(), 1, 0)));
    EXPECT_EQ(transition.columns, 4);
    EXPECT_EQ(transition.Rows(), 33);
    std::vector<P> rim;
    for (const P& point : Column(transition, 0)) {
        if (std::none_of(rim.begin(), rim.end(), [&](const P& seen) { return seen.isEqualTo(point); })) {
            rim.push_back(point);
        }
    }
    EXPECT_THAT(rim, SizeIs(28));
}

}  // namespace
