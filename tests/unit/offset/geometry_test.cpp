// The offset's geometry as values, with no drawing around it. Expected numbers are worked from the construction:
// the two arcs of a double arc turn by the bend angle each and meet at the chord's middle.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/database/extents.h"
#include "cad/editor/host.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "hvac/fitting/offset/offset_body.h"
#include "hvac/fitting/offset/offset_plan.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

void PrintTo(const P& point, std::ostream* stream) {
    *stream << '(' << point.x << ", " << point.y << ", " << point.z << ')';
}

namespace {

using testing::SizeIs;

MATCHER_P(Near, expected, "") {
    return arg.distanceTo(expected) < 1e-6;
}

/// Port 0 at the origin facing −X, port 1 facing +X, 300 to the side: quarter arcs of radius 150 without seams.
OffsetShape QuarterArcs(double width = 300) {
    return {.end = {300, 300, 0},
            .startOut = {-1, 0, 0},
            .endOut = {1, 0, 0},
            .startWidth = width,
            .endWidth = width,
            .height = 200,
            .angle = kHalfPi};
}

OffsetShape Angled(OffsetShape offset) {
    offset.style = static_cast<int>(OffsetStyle::kAngled);
    return offset;
}

OffsetShape Round(OffsetShape offset) {
    offset.section = SectionShape::kRound;
    return offset;
}

/// The same offset with port 1 moved to `end`.
OffsetShape EndingAt(OffsetShape offset, const P& end) {
    offset.end = end;
    return offset;
}

class OffsetGeometry : public testing::Test {
protected:
    void TearDown() override { GetGlobalContext()->Empty(); }

private:
    Host host_;
};

TEST_F(OffsetGeometry, TheArcsOfADoubleArcMeetAtTheMiddle) {
    const auto axis = QuarterArcs().GetDoubleArcCentrePoints();
    ASSERT_TRUE(axis);
    // The first arc turns about (0, 150) from the origin to (150, 150); its middle lies 150 from there at −45°.
    const double side = 150 / std::sqrt(2.0);
    EXPECT_THAT(*axis, testing::ElementsAre(Near(P(0, 0, 0)), Near(P(0, 0, 0)), Near(P(side, 150 - side, 0)),
                                            Near(P(150, 150, 0)), Near(P(300 - side, 150 + side, 0)),
                                            Near(P(300, 300, 0)), Near(P(300, 300, 0))));
    EXPECT_THAT(P::kOrigin + QuarterArcs().Normal(), Near(P(0, 0, -1)));
    EXPECT_THAT(P::kOrigin + QuarterArcs().Side(), Near(P(0, 1, 0)));
}

TEST_F(OffsetGeometry, ADoubleArcIsAsWideAsTwiceItsRadiusAtMost) {
    EXPECT_TRUE(QuarterArcs(300).IsShapeValid());
    EXPECT_FALSE(QuarterArcs(310).IsShapeValid());
    // The angled offset has no arcs to fold.
    EXPECT_TRUE(Angled(QuarterArcs(310)).IsShapeValid());
    // An arc-less style passes the check, and draws nothing.
    OffsetShape third = QuarterArcs();
    third.style = 3;
    EXPECT_TRUE(third.IsShapeValid());
    EXPECT_FALSE(offset::BodyWalls(third));
}

TEST_F(OffsetGeometry, TheShapeCheckWantsOpposedPortsAndAModerateSlant) {
    const double slantLimit = kHalfPi - 0.1;
    const auto slanted = [](double angle) {
        return EndingAt(Angled(QuarterArcs()), P(300 * std::cos(angle), 300 * std::sin(angle), 0));
    };
    EXPECT_TRUE(slanted(0.001 + 1e-12).IsShapeValid());
    EXPECT_FALSE(slanted(0.0009).IsShapeValid());
    EXPECT_TRUE(slanted(slantLimit - 1e-9).IsShapeValid());
    EXPECT_FALSE(slanted(kHalfPi - 0.09).IsShapeValid());
    EXPECT_FALSE(EndingAt(QuarterArcs(), P(0.0005, 0, 0)).IsShapeValid());

    OffsetShape sameWay = QuarterArcs();
    sameWay.endOut = sameWay.startOut;
    EXPECT_FALSE(sameWay.IsShapeValid());
    // Bent about a slanted axis it lies no way that is drawn.
    EXPECT_EQ(EndingAt(QuarterArcs(), P(300, 300, 300)).View(), OffsetView::kNone);
}

TEST_F(OffsetGeometry, EachWayOfLyingHasItsView) {
    EXPECT_EQ(QuarterArcs().View(), OffsetView::kPlan);
    OffsetShape riser = {.end = {300, 0, 1000}, .startOut = {0, 0, -1}, .endOut = {0, 0, 1}};
    EXPECT_EQ(riser.View(), OffsetView::kVertical);
    OffsetShape rising = {.end = {1000, 0, 300}, .startOut = {-1, 0, 0}, .endOut = {1, 0, 0}};
    EXPECT_EQ(rising.View(), OffsetView::kGeneral);
}

TEST_F(OffsetGeometry, TheAngleSetsTheLengthAlongTheAxis) {
    // Two quarter arcs of radius 150 cover 300 along the axis.
    EXPECT_THAT(*EndingAt(QuarterArcs(), P(1000, 300, 0)).CalcEndPointByAngle(), Near(P(300, 300, 0)));
    // A 45° slant covers as much along the axis as aside, and each seam adds 50.
    OffsetShape angled = Angled(EndingAt(QuarterArcs(), P(1000, 300, 0)));
    angled.angle = kPi / 4;
    angled.seam = 50;
    EXPECT_THAT(*angled.CalcEndPointByAngle(), Near(P(400, 300, 0)));
    // No bend reaches aside.
    angled.angle = 0;
    EXPECT_FALSE(angled.CalcEndPointByAngle());
}

TEST_F(OffsetGeometry, TheLengthModeWorksTheAngleOut) {
    OffsetShape offset = QuarterArcs();
    offset.seam = 50;
    const auto angle = offset.AngleByLength(700, 300);
    ASSERT_TRUE(angle);
    EXPECT_DOUBLE_EQ(*angle, 2 * std::atan(0.5));
    offset.angle = *angle;
    // 300 aside over 600 of bend, and both seams.
    EXPECT_THAT(*offset.CalcEndPointByAngle(), Near(P(700, 300, 0)));
    EXPECT_FALSE(offset.AngleByLength(100.05, 300));
}

TEST_F(OffsetGeometry, StationsFollowBothArcsInSteps) {
    const OffsetShape offset = QuarterArcs(200);
    const Stations stations = offset.StationsAlong(false);
    // A quarter turn in steps of 15° leaves six stations inside each arc.
    ASSERT_THAT(stations, SizeIs(6 + 6 + 5));
    const P firstCenter(0, 150, 0);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NEAR(stations[i].back.distanceTo(firstCenter), 250, 1e-9) << i;
        EXPECT_NEAR(stations[i].front.distanceTo(firstCenter), 50, 1e-9) << i;
    }
    // The middle station is the end of the first arc; the last is port 1, its front edge on the side of the offset.
    EXPECT_THAT(stations[8].back, Near(P(250, 150, 0)));
    EXPECT_THAT(stations.back().front, Near(P(300, 400, 0)));
}

TEST_F(OffsetGeometry, TheAngledOutlineRunsRoundItsEightCorners) {
    OffsetShape offset = Angled(QuarterArcs(200));
    offset.seam = 50;
    EXPECT_THAT(
        offset.GetAngledOutlinePoints(false),
        testing::ElementsAre(Near(P(0, -100, 0)), Near(P(0, 100, 0)), Near(P(50, 100, 0)), Near(P(250, 400, 0)),
                             Near(P(300, 400, 0)), Near(P(300, 200, 0)), Near(P(250, 200, 0)), Near(P(50, -100, 0))));
    // A single-line offset covers a band of "HideWidth".
    offset.hideWidth = 50;
    EXPECT_THAT(offset.GetAngledOutlinePoints(true)[0], Near(P(0, -25, 0)));
}

TEST_F(OffsetGeometry, BodiesHaveARowForEachStation) {
    SetGlobalContext(L"MinDiffAng", L"0.2617993877991494");
    // Rectangular: a closed rectangle of five points at each station.
    const auto angled = offset::BodyWalls(Angled(QuarterArcs()));
    ASSERT_TRUE(angled);
    EXPECT_EQ(angled->Rows(), 4);
    EXPECT_EQ(angled->columns, 5);
    // Round: 25 steps round the circle, the first point again at the end.
    const auto roundAngled = offset::BodyWalls(Round(Angled(QuarterArcs())));
    EXPECT_EQ(roundAngled->Rows(), 26);
    EXPECT_EQ(roundAngled->columns, 4);
    const auto roundArcs = offset::BodyWalls(Round(QuarterArcs(200)));
    EXPECT_EQ(roundArcs->Rows(), 17);
    EXPECT_EQ(roundArcs->columns, 26);
    // The oblique cylinder ends square to the axis at port 1.
    EXPECT_THAT(roundAngled->vertices[3], Near(P(300, 300, -150)));
    // Seams however long leave every point a number: the slanted run is the chord, not the seams' span.
    OffsetShape longSeams = Round(Angled(QuarterArcs()));
    longSeams.seam = 1e308;
    const auto walls = offset::BodyWalls(longSeams);
    ASSERT_TRUE(walls);
    EXPECT_TRUE(std::all_of(walls->vertices.begin(), walls->vertices.end(),
                            [](const P& p) { return std::isfinite(p.x + p.y + p.z); }));
    EXPECT_THAT(walls->vertices[3], Near(P(300, 300, -150)));
    OffsetShape flatOval = QuarterArcs();
    flatOval.section = SectionShape::kFlatOval;
    EXPECT_FALSE(offset::BodyWalls(flatOval));
}

enum class Facing { kOutward, kInward };

/// Whether every face of a body whose rows are its stations looks away from the duct's axis, or every one towards it:
/// a cell's normal, by the order of its corners, points from the middle of its two stations towards the cell or away.
::testing::AssertionResult FacesLook(Facing facing, const Mesh& body) {
    const auto middleOf = [&](int row) {
        AcGeVector3d sum;
        for (int c = 0; c + 1 < body.columns; ++c) sum += body.vertices[row * body.columns + c].asVector();
        return P::kOrigin + sum / (body.columns - 1);
    };
    const double sign = facing == Facing::kOutward ? 1 : -1;
    const std::vector<Quad> cells = body.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Quad& q = cells[i];
        const V normal = (q[1] - q[0]).crossProduct(q[3] - q[0]);
        if (normal.length() < 1e-9) continue;
        const int row = static_cast<int>(i) / (body.columns - 1);
        const P middle = MidPoint(middleOf(row), middleOf(row + 1));
        const P centroid = P::kOrigin + (q[0].asVector() + q[1].asVector() + q[2].asVector() + q[3].asVector()) / 4;
        if (sign * normal.dotProduct(centroid - middle) <= 0) return ::testing::AssertionFailure() << "cell " << i;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(OffsetGeometry, BodiesLookOutwardButTheAngledOneInward) {
    SetGlobalContext(L"MinDiffAng", L"0.2617993877991494");
    OffsetShape seamed = QuarterArcs(200);
    seamed.seam = 50;
    seamed.end = {400, 300, 0};
    // The angled body's first station runs (U1, U0, D0, D1): from the front edge across the side of the normal to the
    // back, down and back, the other way round from the double arc's stations, so that its faces look inward. Here
    // N = (0, 0, −1).
    const auto angled = offset::BodyWalls(Angled(seamed));
    ASSERT_TRUE(angled);
    EXPECT_THAT(std::vector(angled->vertices.begin(), angled->vertices.begin() + 5),
                testing::ElementsAre(Near(P(0, 100, -100)), Near(P(0, -100, -100)), Near(P(0, -100, 100)),
                                     Near(P(0, 100, 100)), Near(P(0, 100, -100))));
    EXPECT_TRUE(FacesLook(Facing::kInward, *angled));
    EXPECT_TRUE(FacesLook(Facing::kOutward, *offset::BodyWalls(seamed)));
    EXPECT_TRUE(FacesLook(Facing::kOutward, *offset::BodyWalls(Round(seamed))));
    // Bent the other way, the normal turns over with the side, and the faces keep their way round.
    const OffsetShape mirrored = EndingAt(seamed, P(400, -300, 0));
    EXPECT_TRUE(FacesLook(Facing::kInward, *offset::BodyWalls(Angled(mirrored))));
    EXPECT_TRUE(FacesLook(Facing::kOutward, *offset::BodyWalls(mirrored)));
}

TEST_F(OffsetGeometry, TheBodyBoxIsAsHighAsTheDuct) {
    const AcDbExtents box = offset::BodyBox(Angled(QuarterArcs(200)));
    EXPECT_THAT(box.minPoint(), Near(P(0, -100, -100)));
    EXPECT_THAT(box.maxPoint(), Near(P(300, 400, 100)));
}

TEST_F(OffsetGeometry, FootprintsCloseOverTheOutline) {
    const auto arcs = offset::CoverPolyline(QuarterArcs(200));
    ASSERT_TRUE(arcs);
    EXPECT_EQ(arcs->numVerts(), 10);
    EXPECT_TRUE(arcs->isClosed());
    // The outer edge of the first arc turns counter-clockwise seen from above: a quarter circle's bulge is tan(22.5°).
    double bulge = 0;
    arcs->getBulgeAt(1, bulge);
    EXPECT_NEAR(bulge, std::tan(kPi / 8), 1e-9);
    EXPECT_EQ(offset::CoverPolyline(Angled(QuarterArcs()))->numVerts(), 8);

    SetGlobalContext(L"MinDiffAng", L"0.2617993877991494");
    OffsetShape riser = Round({.end = {300, 0, 1000}, .startOut = {0, 0, -1}, .endOut = {0, 0, 1}, .startWidth = 200});
    EXPECT_EQ(offset::CoverPolyline(riser)->numVerts(), 4);
    // The band, and a fan of 13 pieces over each far half section.
    EXPECT_THAT(offset::CoverFaces(riser), SizeIs(1 + 2 * 13));
}

}  // namespace
