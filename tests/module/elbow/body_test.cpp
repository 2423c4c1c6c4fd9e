// The elbow in space: its body, shell, boxes and cover, with numbers worked from the fixture's quarter bend.
#include <cmath>

#include "elbow_test.h"

namespace {

using testing::Each;
using testing::SizeIs;

TEST_F(ElbowTest, TheBodyBoxReachesTheOuterCornerAndEachEndsOwnHeight) {
    AddElbow("e", 1);
    EXPECT_THAT(Ask("e", "bodyBox"), JsonNear("[[-1000, -200, -100], [150, 1000, 100]]"));
    AddElbow("casing", 2);
    EXPECT_THAT(Ask("casing", "bodyBox"), JsonNear("[[-1000, -250, -100], [200, 1000, 100]]"));
    // A narrow end decides the margin: 0.1 of 90.
    AddElbow("narrow", 2, R"("R7": 90.0)");
    EXPECT_THAT(Ask("narrow", "bodyBox"), JsonNear("[[-1000, -209, -100], [54, 1000, 100]]"));
    AddElbow("round", 1, R"("I0": 1)");
    EXPECT_THAT(Ask("round", "bodyBox"), JsonNear("[[-1000, -200, -200], [150, 1000, 200]]"));
    // The end is twice as tall as the start: the box holds all of it.
    AddElbow("taller", 1, R"("R8": 400.0)");
    EXPECT_THAT(Ask("taller", "bodyBox"), JsonNear("[[-1000, -200, -200], [150, 1000, 200]]"));
}

TEST_F(ElbowTest, TheExtentsRunFromTheLowerPortToTheHigherAlongTheNormalOrUp) {
    AddElbow("left", 1);
    EXPECT_THAT(Ask("left", "extents"), JsonNear("[[0, 1000, 100], [-1000, 0, -100]]"));
    AddElbow("right", 1, {}, {-1000, 0, 0}, {0, 0, 0}, {0, -1000, 0});
    EXPECT_THAT(Ask("right", "extents"), JsonNear("[[0, -1000, -100], [-1000, 0, 100]]"));
    AddElbow("riser", 1, {}, {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(Ask("riser", "extents"), JsonNear("[[-1000, 0, -200], [0, 0, 1150]]"));
}

TEST_F(ElbowTest, TheShellIsTheCoarseBodyClosedByCaps) {
    AddElbow("e", 1, R"("R7": 400.0)", {1000, 0, 0}, {0, 0, 0}, {0, 1000, 0});
    const JsonView shell = Ask("e", "shell");
    // Eight steps of 45° make 11 rows of 5; their 40 cells, then both caps.
    ASSERT_EQ(shell.size(), 40 + 2);
    EXPECT_THAT(PointsIn(shell[40]),
                PointsAre({{1000, -200, 100}, {1000, -200, -100}, {1000, 200, -100}, {1000, 200, 100}}));
    // A silencer's cap grows by 0.1 of a width under 100 on each side, else by 50.
    AddElbow("small", 16, R"("R5": 80.0, "R7": 400.0)", {1000, 0, 0}, {0, 0, 0}, {0, 1000, 0});
    const std::vector<AcGePoint3d> cap = PointsIn(Ask("small", "shell")[40]);
    EXPECT_NEAR(cap[0].distanceTo(cap[3]), 96, kNear);
    const std::vector<AcGePoint3d> wide = PointsIn(Ask("small", "shell")[41]);
    EXPECT_NEAR(wide[0].distanceTo(wide[3]), 500, kNear);

    // A round end is an octagon in three faces.
    AddElbow("round", 1, R"("I0": 1)");
    const JsonView roundShell = Ask("round", "shell");
    EXPECT_THAT(PointsIn(roundShell[roundShell.size() - 1]), Each(testing::Truly([](const AcGePoint3d& p) {
                    return std::abs(p.distanceTo({0, 1000, 0}) - 150) < kNear;
                })));
}

TEST_F(ElbowTest, TheBodiesHaveTheRowsOfTheirStyle) {
    // Rows of five corners: port, stub, the bend's steps, stub, port.
    const auto rows = [&](const char* name) {
        return static_cast<int>(AskPrimitives(name, "draw3d", "face").size()) / 4 + 1;
    };
    AddElbow("arc", 1);
    EXPECT_EQ(rows("arc"), 24 + 3);  // a whole turn's steps of 15°, the rows past the bend repeating its end
    AddElbow("square", 13);
    EXPECT_EQ(rows("square"), 5);
    AddElbow("bevel", 4);
    EXPECT_EQ(rows("bevel"), 6);
    AddElbow("inner-arc", 8);
    EXPECT_EQ(rows("inner-arc"), 24 + 3);

    // A round body of 15° steps: 6 rings along the arc and three more; 24 points round each.
    AddElbow("round", 1, R"("I0": 1)");
    EXPECT_THAT(AskPrimitives("round", "draw3d", "face"), SizeIs((6 + 3 - 1) * 24));
}

TEST_F(ElbowTest, AShallowWideningRoundBendStaysFinite) {
    // 200 to 800 across a bend of 30° with a radius of 1000 (legs of 1000 / tan 75° past the token stub of 0.1): no
    // ellipse through both outer points stands square.
    AddElbow("e", 1, R"("I0": 1, "R5": 200.0, "R7": 800.0)", {-268.049, 0, 0}, {0, 0, 0}, {232.138, 134.025, 0});
    const std::vector<JsonView> faces = AskPrimitives("e", "draw3d", "face");
    ASSERT_FALSE(faces.empty());
    for (const JsonView& face : faces) {
        for (const AcGePoint3d& p : PointsIn(face["points"])) ASSERT_TRUE(std::isfinite(p.x + p.y + p.z));
    }
}

TEST_F(ElbowTest, TheCoverPolylineStartsAndEndsAtTheStartPort) {
    AddElbow("e", 1, R"("R7": 400.0)");
    const JsonView outline = Ask("e", "polyline");
    EXPECT_THAT(PointsIn(outline["points"]), PointsAre({{-1000, 0, 0},
                                                        {-1000, -200, 0},
                                                        {-950, -200, 0},
                                                        {200, 950, 0},
                                                        {200, 1000, 0},
                                                        {-200, 1000, 0},
                                                        {-200, 950, 0},
                                                        {-950, 200, 0},
                                                        {-1000, 200, 0},
                                                        {-1000, 0, 0}}));
    const double bulge = std::tan(std::atan(1.0) / 2);
    EXPECT_THAT(outline["bulges"], JsonNear(Fill("[0, 0, $1, 0, 0, 0, $2, 0, 0, 0]", bulge, -bulge)));

    // Turned the other way, the bulges change sign.
    AddElbow("mirrored", 1, R"("R7": 400.0)", {-1000, 0, 0}, {0, 0, 0}, {0, -1000, 0});
    EXPECT_THAT(Ask("mirrored", "polyline")["bulges"],
                JsonNear(Fill("[0, 0, $1, 0, 0, 0, $2, 0, 0, 0]", -bulge, bulge)));

    // A round one repeats three vertices; the silencer of a width of 100.5 grows by 50 on each side.
    AddElbow("round", 1, R"("I0": 1, "R7": 400.0)");
    EXPECT_THAT(PointsIn(Ask("round", "polyline")["points"]), SizeIs(13));
    AddElbow("casing", 2, R"("R5": 100.5, "R7": 100.5)");
    EXPECT_THAT(PointsIn(Ask("casing", "polyline")["points"])[1], IsAt(-1000, -100.25, 0));
}

TEST_F(ElbowTest, ARisersOutlineIsItsLevelLegRunningIntoItsFootprint) {
    // Sections of one height: where the leg's sides cross the riser's near side are its near corners.
    AddElbow("riser", 13, R"("R8": 200.0)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(PointsIn(Ask("riser", "polyline")["points"]), PointsAre({{-1000, 100, 0},
                                                                         {-150, 100, 0},
                                                                         {-150, 100, 0},
                                                                         {150, 100, 0},
                                                                         {150, -100, 0},
                                                                         {-150, -100, 0},
                                                                         {-150, -100, 0},
                                                                         {-1000, -100, 0}}));
    // A round riser's outline takes in the far half of its section, seen from above though it lies 1000 higher; the
    // level port is seen edge-on.
    AddElbow("round", 1, R"("I0": 1, "R7": 400.0)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    const JsonView round = Ask("round", "polyline");
    EXPECT_THAT(PointsIn(round["points"]), PointsAre({{-1000, -200, 0},
                                                      {-1000, 200, 0},
                                                      {0, 200, 0},
                                                      {0, 200, 0},
                                                      {0, -200, 0},
                                                      {0, -200, 0},
                                                      {-1000, -200, 0}}));
    EXPECT_THAT(round["bulges"], JsonNear("[0, 0, 0, -1, 0, 0, 0]"));
    AddElbow("single", 13, R"("Single": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(Ask("single", "polyline"), JsonNear("null"));
}

TEST_F(ElbowTest, TheClipBoundaryLiesTheHideWidthOutsideTheOutlineWhateverItsSign) {
    for (const double width : {25.0, -25.0}) {
        Do(R"({"do": "set", "context": {"PipeHideWidth": $1}})", width);
        AddElbow("square", 13);
        EXPECT_THAT(
            PointsIn(Ask("square", "clip")["points"]),
            PointsAre(
                {{-1025, -225, 0}, {175, -225, 0}, {175, 1025, 0}, {-175, 1025, 0}, {-175, 225, 0}, {-1025, 225, 0}}))
            << width;
        Do(R"({"do": "erase", "of": "square"})");
    }
}

TEST_F(ElbowTest, SingleLineCoversTheBandOfTheHideWidth) {
    Do(R"({"do": "set", "context": {"HideWidth": 40.0}})");
    // An inner arc is covered as an arc style, an inner bevel as a right angle, each 40 wide.
    AddElbow("inner-arc", 8, R"("Single": 1)");
    EXPECT_THAT(PointsIn(Ask("inner-arc", "polyline")["points"]), SizeIs(10));
    AddElbow("bevel", 4, R"("Single": 1)");
    EXPECT_THAT(PointsIn(Ask("bevel", "polyline")["points"]), PointsAre({{-1000, -20, 0},
                                                                         {20, -20, 0},
                                                                         {20, 1000, 0},
                                                                         {-20, 1000, 0},
                                                                         {-20, 20, 0},
                                                                         {-1000, 20, 0},
                                                                         {-1000, -20, 0}}));
}

TEST_F(ElbowTest, TheFacesCoverWhatTheOutlineEncloses) {
    AddElbow("arc", 1);
    EXPECT_THAT(Ask("arc", "faces"), SizeIs(6 + 2));
    AddElbow("square", 13);
    EXPECT_THAT(Ask("square", "faces"), SizeIs(2));
    AddElbow("bevel", 4);
    EXPECT_THAT(Ask("bevel", "faces"), SizeIs(3));
    AddElbow("inner-arc", 8);
    EXPECT_THAT(Ask("inner-arc", "faces"), SizeIs(4 + 6 + 1));
    AddElbow("segmented", 3, R"("I0": 1, "I5": 4)");
    EXPECT_THAT(Ask("segmented", "faces"), SizeIs(4 + 2));
}

TEST_F(ElbowTest, ASlopedOrRisingRoundElbowCoversItsSilhouetteAndItsPortSections) {
    // A fan of 13 at each port, and one face fewer than the 4 + 3 points of each side of the silhouette.
    AddElbow("sloped", 3, R"("I0": 1, "R7": 400.0, "I5": 4)", {-1000, 0, 0}, {0, 0, 0}, {0, 707.107, 707.107});
    EXPECT_THAT(Ask("sloped", "faces"), SizeIs(13 + 13 + 6));
    // The band of the level leg, and a half disc of 12 at the rising port, none at the level one, seen edge-on.
    AddElbow("riser", 1, R"("I0": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(Ask("riser", "faces"), SizeIs(1 + 12));
}

TEST_F(ElbowTest, ASectionSeesTheFourSidesOfTheEnvelope) {
    AddElbow("e", 1, R"("R7": 400.0)", {1000, 0, 0}, {0, 0, 0}, {0, 1000, 0});
    // Cut at z = 500 and seen aslant from above: the top lies 400 beyond the cut, the bottom 600, and both walls
    // reach up to the top.
    const JsonView aslant = Ask("e", "section", R"("view": [0.3, 0.2, -1],
        "face": [[-2000, -2000, 500], [2000, -2000, 500], [2000, 2000, 500], [-2000, 2000, 500]])");
    EXPECT_THAT(aslant, JsonNear(R"([{"type": 13, "depth": -400}, {"type": 13, "depth": -600},
                                     {"type": 13, "depth": -400}, {"type": 13, "depth": -400}])"));
    // Seen straight from above the upright walls are edge-on and give nothing.
    const JsonView above = Ask("e", "section", R"("view": [0, 0, -1],
        "face": [[-2000, -2000, 500], [2000, -2000, 500], [2000, 2000, 500], [-2000, 2000, 500]])");
    EXPECT_THAT(above, JsonNear(R"([{"type": 13, "depth": -400}, {"type": 13, "depth": -600}])"));
}

}  // namespace
