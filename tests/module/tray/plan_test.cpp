// What a tray run draws in plan, worked out by hand.
#include "cad/database/curves/line.h"
#include "cad/editor/editor.h"
#include "kernel/draw_stream.h"
#include "tray_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

constexpr double kCos30 = 0.8660254037844386;

TEST_F(TrayTest, AStraightRunHasATickOnItsFarEndAndAnArcNone) {
    AddRun("straight", {0, 0, 0}, {3000, 0, 0}, R"("SegLen": 1000.0, "SegShow": 1)");
    // A third of the quarter circle's length: ticks at 30° and 60°, and none within a hair of the end.
    AddQuarterArc("arc", R"("SegLen": 1047.1975511965977, "SegShow": 1, "LineColor": 1)");
    AddRun("hidden", {0, 0, 0}, {3000, 0, 0}, R"("SegLen": 1000.0)");

    const std::vector<JsonView> straight = Ask("straight", "outline").Items();
    ASSERT_THAT(straight, SizeIs(4 + 3));
    EXPECT_THAT(straight[6], JsonNear(R"({"points": [[3000, 200, 0], [3000, -200, 0], [3000, -200, 0]], "color": 0})"));
    EXPECT_THAT(Inner("straight"), SizeIs(3));

    const std::vector<JsonView> arc = Ask("arc", "outline").Items();
    ASSERT_THAT(arc, SizeIs(4 + 2));
    EXPECT_THAT(arc[4], JsonNear(Fill(R"({"points": [$1, $2, $2], "color": 1})", AcGePoint3d(2200 * kCos30, 1100, 0),
                                      AcGePoint3d(1800 * kCos30, 900, 0))));
    EXPECT_THAT(Inner("arc"), SizeIs(0));
    EXPECT_THAT(Ask("hidden", "outline").Items(), SizeIs(4));
}

TEST_F(TrayTest, AnArcsOutlineBulgesOutwardAndItsFootprintAlike) {
    AddQuarterArc("arc");
    EXPECT_THAT(Ask("arc", "outline"), JsonNear(R"([{"points": [[2200, 0, 0], [1555.635, 1555.635, 0], [0, 2200, 0]]},
                             {"points": [[0, 2200, 0], [0, 1800, 0], [0, 1800, 0]]},
                             {"points": [[0, 1800, 0], [1272.792, 1272.792, 0], [1800, 0, 0]]},
                             {"points": [[1800, 0, 0], [2200, 0, 0], [2200, 0, 0]]}])"));
    // Counter-clockwise about the normal on the outer side, clockwise on the inner: tan(90° / 4).
    EXPECT_THAT(Ask("arc", "polyline"), JsonNear(R"({"points": [[0, 2200, 0], [0, 1800, 0], [1800, 0, 0], [2200, 0, 0]],
                                                    "bulges": [0, -0.414214, 0, 0.414214], "closed": true})"));
    // Upside down, the footprint's normal is −Z, and about it each side turns the other way.
    AddQuarterArc("upside-down", R"("Normal": [0, 0, -1])");
    EXPECT_THAT(Ask("upside-down", "polyline"),
                JsonNear(R"({"points": [[0, 2200, 0], [0, 1800, 0], [1800, 0, 0], [2200, 0, 0]],
                             "bulges": [0, 0.414214, 0, -0.414214], "normal": [0, 0, -1]})"));
}

TEST_F(TrayTest, EndEdgesGoOnlyWhereAnotherKindOfObjectIsJoined) {
    AddRun("a", {0, 0, 0}, {2000, 0, 0}, R"("ShowCntLine": 0)");
    AddRun("b", {2000, 0, 0}, {4000, 0, 0});
    Do(R"({"do": "add", "as": "duct", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [-2000, 0, 0], "End": [0, 0, 0], "Normal": [0, 0, 1], "R2": 400.0, "R3": 150.0}})");
    ASSERT_THAT(Joined("a"), ElementsAre("duct", "b"));
    EXPECT_THAT(Ask("a", "outline"), JsonNear(R"([{"points": [[2000, 200, 0], [2000, -200, 0], [2000, -200, 0]]},
                                                   {"points": [[2000, -200, 0], [0, -200, 0], [0, -200, 0]]},
                                                   {"points": [[0, 200, 0], [2000, 200, 0], [2000, 200, 0]]}])"));
}

TEST_F(TrayTest, APartnerClearedToTheNullIdJoinsNoEnd) {
    // The record's entries at free ports hold no partner either, so a null id matches both of them.
    AddRun("free", {0, 0, 0}, {2000, 0, 0}, R"("ShowCntLine": 0, "IdCNT1": {"id": null})");
    EXPECT_THAT(Ask("free", "outline"), JsonNear(R"([{"points": [[2000, 200, 0], [2000, -200, 0], [2000, -200, 0]]},
                                                      {"points": [[2000, -200, 0], [0, -200, 0], [0, -200, 0]]},
                                                      {"points": [[0, -200, 0], [0, 200, 0], [0, 200, 0]]},
                                                      {"points": [[0, 200, 0], [2000, 200, 0], [2000, 200, 0]]}])"));

    // Joined to a duct at its start, with the partner at its end cleared: only the start's line goes.
    AddRun("a", {0, 1000, 0}, {2000, 1000, 0}, R"("ShowCntLine": 0)");
    Do(R"({"do": "add", "as": "duct", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [-2000, 1000, 0], "End": [0, 1000, 0], "Normal": [0, 0, 1], "R2": 400.0, "R3": 150.0}})");
    Do(R"({"do": "put", "of": "a", "map": {"IdCNT2": {"id": null}}})");
    ASSERT_THAT(Joined("a"), ElementsAre("duct", ""));
    EXPECT_THAT(Ask("a", "outline"), JsonNear(R"([{"points": [[2000, 1200, 0], [2000, 800, 0], [2000, 800, 0]]},
                                                   {"points": [[2000, 800, 0], [0, 800, 0], [0, 800, 0]]},
                                                   {"points": [[0, 1200, 0], [2000, 1200, 0], [2000, 1200, 0]]}])"));
}

TEST_F(TrayTest, ArrowsPointDownhill) {
    // Each normal is square to its run, so the side lies level.
    AddRun("long", {0, 0, 3000}, {2600, 0, 0}, R"("Normal": [3000, 0, 2600])");
    AddRun("short", {0, 0, 100}, {600, 0, 0}, R"("Normal": [100, 0, 600])");
    AddRun("shorter", {0, 0, 50}, {300, 0, 0}, R"("Normal": [50, 0, 300])");

    // Tips every 500 up to 500 short of the lower end, each 100 deep and 3 · 400 / 8 to either side.
    const std::vector<JsonView> arrows = Inner("long");
    ASSERT_THAT(arrows, SizeIs(2 * 4));
    for (int i = 0; i < 4; ++i) {
        const double tip = 500.0 * (i + 1);
        EXPECT_THAT(arrows[2 * i],
                    JsonNear(Fill(R"({"points": [[$1, 150, 0], [$2, 0, 0], [$2, 0, 0]]})", tip - 100, tip)));
        EXPECT_THAT(arrows[2 * i + 1],
                    JsonNear(Fill(R"({"points": [[$2, 0, 0], [$1, -150, 0], [$1, -150, 0]]})", tip - 100, tip)));
    }
    // Too short for that: one at the middle, 200 deep and 400 / 8 to either side.
    EXPECT_THAT(Ask("short", "inner"), JsonNear(R"([{"points": [[100, 50, 0], [300, 0, 0], [300, 0, 0]]},
                                                     {"points": [[300, 0, 0], [100, -50, 0], [100, -50, 0]]}])"));
    EXPECT_EQ(AskResult("shorter", "inner"), 0);
}

TEST_F(TrayTest, BoardsStandTheirOffsetsFromTheEdgeOppositeTheirDirection) {
    const char* boards = R"("ClapboardMainBr": [0, 3, 0], "ClapboardData": "100*1;250*2;400*3;")";
    AddRun("shown", {0, 0, 0}, {2000, 0, 0}, Fill(R"("HaveClapboard": 1, "ShowClapboard": 1, $1)", boards));
    AddRun("hidden", {0, 0, 0}, {2000, 0, 0}, Fill(R"("HaveClapboard": 1, $1)", boards));
    EXPECT_THAT(Ask("shown", "inner"),
                JsonNear(R"([{"points": [[0, -100, 0], [2000, -100, 0], [2000, -100, 0]], "marker": -2, "color": 3},
                                                     {"points": [[0, 50, 0], [2000, 50, 0], [2000, 50, 0]], "marker": -2}])"));
    EXPECT_EQ(AskResult("hidden", "inner"), 0);
}

TEST_F(TrayTest, AnArcsBoardsFaceAwayFromItsCentreOnlyWhenTheirDirectionPointsOutward) {
    AddQuarterArc("arc");
    // Without a board direction the caller's vector stands.
    AcGeVector3d direction(9, 9, 9);
    Open<TDbECabletry>("arc")->GetClapDirByPt({3000, 4000, 0}, direction);
    EXPECT_EQ(direction, AcGeVector3d(9, 9, 9));
    // The arc's middle lies along (1, 1) from its centre, the origin.
    for (const auto& [boards, expected] : {std::pair("[2, 2, 0]", AcGeVector3d(0.6, 0.8, 0)),
                                           {"[-1, -1, 0]", AcGeVector3d(-0.6, -0.8, 0)},
                                           {"[1, 0, 0]", AcGeVector3d(-0.6, -0.8, 0)}}) {
        Do(R"({"do": "put", "of": "arc", "map": {"ClapboardMainBr": $1}})", boards);
        Open<TDbECabletry>("arc")->GetClapDirByPt({3000, 4000, 0}, direction);
        EXPECT_TRUE(direction.isEqualTo(expected)) << boards;
    }
}

TEST_F(TrayTest, ALineCrossesTheCentreLineAndBothSides) {
    // A run 400 wide along X and a line across it at x = 1000; another that stops short of it crosses nothing.
    AddRun("t", {0, 0, 0}, {2000, 0, 0});
    const AcDbLine across({1000, -1000, 0}, {1000, 1000, 0});
    const AcDbLine shortOfIt({1000, -1000, 0}, {1000, -500, 0});
    AcGePoint3dArray points;
    const auto run = Open<AcDbEntity>("t");
    ASSERT_EQ(run->intersectWith(&across, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_THAT(std::vector(points.begin(), points.end()),
                testing::UnorderedElementsAre(IsAt(1000, 0, 0), IsAt(1000, 200, 0), IsAt(1000, -200, 0)));
    points.setLogicalLength(0);
    ASSERT_EQ(run->intersectWith(&shortOfIt, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_TRUE(points.isEmpty());
    // Extended, the short line reaches all three too.
    ASSERT_EQ(run->intersectWith(&shortOfIt, AcDb::kExtendArg, points), Acad::eOk);
    EXPECT_EQ(points.length(), 3);
}

TEST_F(TrayTest, AnArcSeenEdgeOnShowsItsEndSectionWithoutItsTopWhenOpen) {
    // Its up direction +X lies level, so only the section at its end (0, 2000, 0) shows: 400 across along +Y (X turned
    // by 90°), 150 up along +X.
    AddQuarterArc("covered", R"("Normal": [1, 0, 0])");
    EXPECT_THAT(Ask("covered", "outline"), JsonNear(R"([{"points": [[0, 2200, 0], [0, 1800, 0], [0, 1800, 0]]},
                             {"points": [[0, 2200, 0], [150, 2200, 0], [150, 2200, 0]]},
                             {"points": [[0, 1800, 0], [150, 1800, 0], [150, 1800, 0]]},
                             {"points": [[150, 2200, 0], [150, 1800, 0], [150, 1800, 0]]}])"));
    AddQuarterArc("open", R"("Normal": [1, 0, 0], "Cover": 0)");
    EXPECT_THAT(Ask("open", "outline").Items(), SizeIs(3));
}

TEST_F(TrayTest, ARiserShowsItsEndSection) {
    AddRun("riser", {0, 0, 0}, {0, 0, 3000}, R"("Normal": [0, -1, 0])");
    // Across is the normal turned a quarter about Z, (1, 0, 0); the walls rise along −y.
    EXPECT_THAT(Ask("riser", "outline"), JsonNear(R"([{"points": [[200, 0, 3000], [-200, 0, 3000], [-200, 0, 3000]]},
                                                       {"points": [[-200, 0, 3000], [-200, -150, 3000], [-200, -150, 3000]]},
                                                       {"points": [[-200, -150, 3000], [200, -150, 3000], [200, -150, 3000]]},
                                                       {"points": [[200, 0, 3000], [200, -150, 3000], [200, -150, 3000]]}])"));
}

TEST_F(TrayTest, ARisersTicksInsideStartAtItsFloorCorners) {
    AddRun("riser", {0, 0, 0}, {0, 0, 3000}, R"("Normal": [0, -1, 0], "SegLen": 1000.0, "SegShow": 1)");
    // Across is the normal turned a quarter about the run, (−1, 0, 0): the ticks run from S+ to S− at every metre up.
    EXPECT_THAT(Ask("riser", "inner"), JsonNear(R"([{"points": [[-200, 0, 1000], [200, 0, 1000], [200, 0, 1000]]},
                                                     {"points": [[-200, 0, 2000], [200, 0, 2000], [200, 0, 2000]]},
                                                     {"points": [[-200, 0, 3000], [200, 0, 3000], [200, 0, 3000]]}])"));
}

TEST_F(TrayTest, TheEndHighlightShowsTheEndInGreenAndTheStartInRed) {
    AddRun("straight", {0, 0, 0}, {1000, 0, 0});
    AddQuarterArc("arc");
    AddRun("riser", {0, 0, 0}, {0, 0, 3000}, R"("Normal": [0, -1, 0])");
    struct Line {
        AcGePoint3d from, to;
        int color;
    };
    const auto highlight = [&](const char* name) {
        const int updates = DisplayUpdateCount();
        Open<TDbECabletry>(name)->SetCabletryColor();
        EXPECT_EQ(DisplayUpdateCount(), updates + 1);
        std::vector<Line> lines;
        for (const auto& entity : QXGiScreenDrawStream::Shown()) {
            const auto* line = AcDbLine::cast(entity.get());
            if (line) lines.push_back({line->startPoint(), line->endPoint(), line->colorIndex()});
        }
        return lines;
    };
    const auto isLine = [](const Xyz& from, const Xyz& to, int color) {
        return testing::AllOf(testing::Field(&Line::from, IsAt(from)), testing::Field(&Line::to, IsAt(to)),
                              testing::Field(&Line::color, color));
    };
    // The end edge E+ to E−, then the start edge S− to S+.
    EXPECT_THAT(highlight("straight"),
                ElementsAre(isLine({1000, 200, 0}, {1000, -200, 0}, 3), isLine({0, -200, 0}, {0, 200, 0}, 1)));
    // From the inner arc's start to the outer's end, and from the outer's start to the inner's end.
    EXPECT_THAT(highlight("arc"),
                ElementsAre(isLine({0, 1800, 0}, {0, 2200, 0}, 3), isLine({2200, 0, 0}, {1800, 0, 0}, 1)));
    // Seen edge-on: the floor of the end section, and its top.
    EXPECT_THAT(highlight("riser"), ElementsAre(isLine({200, 0, 3000}, {-200, 0, 3000}, 3),
                                                isLine({-200, -150, 3000}, {200, -150, 3000}, 1)));
}

}  // namespace
