// Tray tees in a drawing: their ports, joining and following runs, grips, plan outlines and descriptions.
#include <cmath>

#include "tray_tee_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

TEST_F(TrayTeeTest, ATeesPortsFollowItsKind) {
    struct Case {
        int kind;
        const char* keys;
        AcGePoint3d branchPort;
    };
    // With the branch 500 long and upright, opening along X.
    const char* upright = R"("L2": 500.0, "MinNor": [1, 0, 0], "MinBr": [0, 0, $1])";
    const Case cases[] = {
        {1, R"("L2": 400.0)", {0, 300, 0}}, {2, upright, {-50, 0, 400}},    // L2 − H up, H/2 against the opening
        {3, upright, {-50, 0, -500}},                                       // L2 down
        {4, upright, {-50, 0, -400}},                                       // L2 − H down
        {8, upright, {-50, 0, -500}},       {5, upright, {-100, 0, -500}},  // B/2 against the opening
        {9, upright, {-100, 0, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int sense = c.kind == 2 || c.kind == 9 ? 1 : -1;
        AddTee("t", c.kind, {0, 0, 0}, Fill(c.keys, sense));
        const auto ports = Ports("t");
        ASSERT_THAT(ports, SizeIs(3));
        EXPECT_THAT(ports[0].at, IsAt(-300, 0, 0));
        EXPECT_THAT(ports[1].at, IsAt(300, 0, 0));
        EXPECT_THAT(ports[2].at, IsAt(c.branchPort.x, c.branchPort.y, c.branchPort.z));
        Do(R"({"do": "erase", "of": "t"})");
    }
    // Kind 7's legs end L1 − B/2 from the middle; without a second leg its third port is the middle.
    AddTee("corner", 7, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [1, 0, 0])");
    EXPECT_THAT(Ports("corner")[0].at, IsAt(500, 0, 0));
    EXPECT_THAT(Ports("corner")[1].at, IsAt(-100, 0, -400));
    EXPECT_THAT(Ports("corner")[2].at, IsAt(0, 0, 0));

    // Kind 6 has a name and no shape.
    AddTee("named", 6, {0, 0, 0});
    EXPECT_THAT(Ports("named"), IsEmpty());
    EXPECT_EQ(Ask("named", "tips")["对象类型"].Text(), "槽式上角垂直等径三通");
    EXPECT_THAT(Ask("named", "outline"), JsonNear("[]"));
}

TEST_F(TrayTeeTest, ATeeJoinsThreeRunsAndTheyCarryEachOtherThroughIt) {
    AddRun("left", {-2000, 0, 0}, {-300, 0, 0}, 200);
    AddRun("right", {300, 0, 0}, {2000, 0, 0}, 200);
    AddRun("branch", {0, 300, 0}, {0, 2000, 0}, 200);
    AddTee("t", 1, {0, 0, 0});
    EXPECT_THAT(Joined("t"), ElementsAre("left", "right", "branch"));

    // Dragged across the main run, the tee takes all three along: the branch, which the drag runs along, only its end.
    Drag("left", 1, {0, 100, 0});
    EXPECT_THAT(Point("t", L"Mid"), IsAt(0, 100, 0));
    EXPECT_THAT(Point("right", L"Start"), IsAt(300, 100, 0));
    EXPECT_THAT(Point("right", L"End"), IsAt(2000, 100, 0));
    EXPECT_THAT(Point("branch", L"Start"), IsAt(0, 400, 0));
    EXPECT_THAT(Joined("t"), ElementsAre("left", "right", "branch"));

    // Askew, the tee goes alone.
    Drag("t", 3, {100, 100, 0});
    EXPECT_THAT(Point("t", L"Mid"), IsAt(100, 200, 0));
    EXPECT_THAT(Point("left", L"End"), IsAt(-300, 100, 0));
    EXPECT_THAT(Point("branch", L"Start"), IsAt(0, 400, 0));
}

TEST_F(TrayTeeTest, ATeesGripsLieOnItsPortsAndAlongItsArms) {
    AddTee("t", 3, {0, 0, 0}, R"("L2": 500.0, "MinNor": [1, 0, 0], "MinBr": [0, 0, -1])");
    // Ten pixels are 100 drawing units in the usual view; the branch's grip lies along the branch, not towards Mid.
    EXPECT_THAT(
        AskPoints("t", "grips"),
        PointsAre({{-300, 0, 0}, {300, 0, 0}, {-50, 0, -500}, {0, 0, 0}, {-200, 0, 0}, {200, 0, 0}, {-50, 0, -400}}));
    EXPECT_THAT(AskPoints("t", "stretchPoints"), PointsAre({{-300, 0, 0}, {300, 0, 0}, {-50, 0, -500}, {0, 0, 0}}));
    const JsonView started = Drag("t", 6, {0, 0, 50});
    EXPECT_THAT(started["posted"].Items(), Not(IsEmpty()));
    EXPECT_THAT(Point("t", L"Mid"), IsAt(0, 0, 0));
    EXPECT_THAT(AskPoints("t", "extents"), PointsAre({{0, 0, -500}, {0, 0, 100}}));
}

TEST_F(TrayTeeTest, ALevelTeesPlanHasItsCornerStyle) {
    struct Case {
        std::string keys;
        std::vector<AcGePoint3d> corners;
    };
    const Case cases[] = {
        {R"("Corner": -1)",
         {{-300, -100, 0},
          {300, -100, 0},
          {300, 100, 0},
          {200, 100, 0},
          {100, 200, 0},
          {100, 300, 0},
          {-100, 300, 0},
          {-100, 200, 0},
          {-200, 100, 0},
          {-300, 100, 0}}},
        {R"("Corner": 4)",
         {{-300, -100, 0},
          {300, -100, 0},
          {300, 100, 0},
          {100, 100, 0},
          {100, 300, 0},
          {-100, 300, 0},
          {-100, 100, 0},
          {-300, 100, 0}}},
        // Reducing, of the first data version: the branch ends h = (200 + 200)/4 short, k = (600 − 200)/4.
        {R"("bTransFit": 1, "EFittingVer": 1, "MajBrB": 200.0, "MinBrB": 100.0, "db3": 0.0)",
         {{-300, -100, 0},
          {300, -100, 0},
          {300, 100, 0},
          {200, 100, 0},
          {50, 200, 0},
          {50, 300, 0},
          {-50, 300, 0},
          {-50, 200, 0},
          {-200, 100, 0},
          {-300, 100, 0}}},
        // Reducing, later: k = (600 − 300)/4 and the chamfer ends at 300 + 75 − 100.
        {R"("bTransFit": 1, "MajBrB": 200.0, "MinBrB": 300.0)",
         {{-300, -100, 0},
          {300, -100, 0},
          {300, 100, 0},
          {225, 100, 0},
          {150, 275, 0},
          {150, 300, 0},
          {-150, 300, 0},
          {-150, 275, 0},
          {-225, 100, 0},
          {-300, 100, 0}}},
        // At 60°: the inside corners lie where the sides meet.
        {Fill(R"("MinBr": [0.5, $1, 0])", std::sqrt(0.75)),
         {{300, -100, 0},
          {-300, -100, 0},
          {-300, 100, 0},
          {-57.735, 100, 0},
          {63.397, 309.808, 0},
          {236.603, 209.808, 0},
          {173.205, 100, 0},
          {300, 100, 0}}},
        // Reducing at 60°, of the first data version: 200 wide at port 0, "db3" 300 at port 1 and the branch 100,
        // ending (300 + 200)/4 short. The inside corners lie where the branch's sides, 50 either side of its axis,
        // cross the main run's near sides at y = 100 and 150.
        {Fill(R"("MinBr": [0.5, $1, 0], "bTransFit": 1, "EFittingVer": 1, "MajBrB": 200.0, "MinBrB": 100.0,
                 "db3": 300.0)",
              std::sqrt(0.75)),
         {{300, -150, 0},
          {-300, -100, 0},
          {-300, 100, 0},
          {0, 100, 0},
          {94.199, 263.157, 0},
          {180.801, 213.157, 0},
          {144.338, 150, 0},
          {300, 150, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        AddTee("t", 1, {0, 0, 0}, c.keys);
        EXPECT_THAT(Starts("t", "outline"), PointsAre(c.corners));
        EXPECT_THAT(PointsIn(Ask("t", "polyline")["points"]), PointsAre(c.corners));
        Do(R"({"do": "erase", "of": "t"})");
    }

    // The end snaps are the outline's corners, then the ports; the middle snap is Mid.
    AddTee("snap", 1, {0, 0, 0}, R"("Corner": 4)");
    EXPECT_THAT(AskPoints("snap", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{-300, -100, 0},
                           {300, -100, 0},
                           {300, 100, 0},
                           {100, 100, 0},
                           {100, 300, 0},
                           {-100, 300, 0},
                           {-100, 100, 0},
                           {-300, 100, 0},
                           {-300, 0, 0},
                           {300, 0, 0},
                           {0, 300, 0}}));
    EXPECT_THAT(AskPoints("snap", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{0, 0, 0}}));
    EXPECT_THAT(AskPoints("snap", "snap", R"("mode": 10, "pick": [0, -130, 0], "last": [0, 0, 0])"),
                PointsAre({{0, -100, 0}}));
    // Kind 6 snaps to nothing, not even its middle; a tee of no kind says so.
    Do(R"({"do": "put", "of": "snap", "map": {"Tee": 6}})");
    EXPECT_THAT(AskPoints("snap", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"), PointsAre({}));
    EXPECT_EQ(AskResult("snap", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"), 1);
    Do(R"({"do": "put", "of": "snap", "map": {"Tee": 10}})");
    EXPECT_EQ(AskResult("snap", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"), 3);

    // Round corners of radius 100 about (±200, 200).
    AddTee("round", 1, {0, 0, 0}, R"("Corner": 1)");
    const JsonView outline = Ask("round", "outline");
    ASSERT_THAT(outline.Items(), SizeIs(10));
    const double m = 200 - 100 * std::sqrt(0.5);
    EXPECT_THAT(outline[3]["points"], JsonNear(Fill("[[200, 100, 0], [$1, $1, 0], [100, 200, 0]]", m)));
    EXPECT_THAT(outline[7]["points"], JsonNear(Fill("[[-100, 200, 0], [-$1, $1, 0], [-200, 100, 0]]", m)));
}

TEST_F(TrayTeeTest, ALevelTeesFacesCoverItsOutline) {
    AddTee("t", 1, {0, 0, 0});
    EXPECT_THAT(Ask("t", "faces"), JsonNear(R"([[[-300, -100, 0], [300, -100, 0], [300, 100, 0], [-300, 100, 0]],
                                                [[200, 100, 0], [100, 200, 0], [-100, 200, 0], [-200, 100, 0]],
                                                [[100, 200, 0], [100, 300, 0], [-100, 300, 0], [-100, 200, 0]]])"));
    Do(R"({"do": "put", "of": "t", "map": {"Corner": 4}})");
    EXPECT_THAT(Ask("t", "faces"), JsonNear(R"([[[-300, -100, 0], [300, -100, 0], [300, 100, 0], [-300, 100, 0]],
                                                [[100, 100, 0], [100, 300, 0], [-100, 300, 0], [-100, 100, 0]]])"));

    // Round corners: both ends, the branch, ten triangles under each arc and four that close the middle.
    Do(R"({"do": "put", "of": "t", "map": {"Corner": 1}})");
    const std::vector<JsonView> round = Ask("t", "faces").Items();
    ASSERT_THAT(round, SizeIs(27));
    EXPECT_THAT(round[0], JsonNear("[[-200, 100, 0], [-300, 100, 0], [-300, -100, 0], [-200, -100, 0]]"));
    EXPECT_THAT(round[26], JsonNear("[[-200, -100, 0], [200, -100, 0], [0, 0, 0], [0, 0, 0]]"));
    // The polyline's arcs are quarter circles: tan(π/8).
    EXPECT_THAT(Ask("t", "polyline")["bulges"], JsonNear(Fill("[0, 0, 0, $1, 0, 0, 0, $1, 0, 0]", std::tan(M_PI / 8))));

    // Kind 2 lying level has no faces; standing, the rectangle of its main run.
    AddTee("up", 2, {0, 1000, 0});
    EXPECT_EQ(AskResult("up", "faces"), 0);
    AddTee("standing", 2, {0, 2000, 0}, R"("MinBr": [0, 0, 1])");
    EXPECT_THAT(Ask("standing", "faces"),
                JsonNear("[[[-300, 1900, 0], [300, 1900, 0], [300, 2100, 0], [-300, 2100, 0]]]"));
}

TEST_F(TrayTeeTest, ALevelTeesBodyIsAFloorWithWallsOnAllButItsPortsAndACoverWhenAskedFor) {
    const auto covers = [&](const char* name) {
        int count = 0;
        for (const JsonView& face : Ask(name, "draw3d").Items()) {
            const auto points = PointsIn(face["points"]);
            count += std::ranges::all_of(points, [](const AcGePoint3d& p) { return std::abs(p.z - 100) < 1e-9; });
        }
        return count;
    };
    AddTee("t", 1, {0, 0, 0}, R"("Cover": 2)");
    const std::vector<JsonView> faces = Ask("t", "draw3d").Items();
    // The back wall, and the chamfer wall from (200, 100) to (100, 200).
    EXPECT_THAT(faces, testing::Contains(JsonNear(
                           R"({"points": [[-300, -100, 0], [-300, -100, 100], [300, -100, 100], [300, -100, 0]]})")));
    EXPECT_THAT(
        faces,
        testing::Contains(JsonNear(R"({"points": [[200, 100, 0], [200, 100, 100], [100, 200, 100], [100, 200, 0]]})")));
    // No wall across a port.
    EXPECT_THAT(faces, Not(testing::Contains(JsonNear(
                           R"({"points": [[300, -100, 0], [300, -100, 100], [300, 100, 100], [300, 100, 0]]})"))));
    EXPECT_EQ(covers("t"), 0);
    Do(R"({"do": "put", "of": "t", "map": {"Cover": 1}})");
    EXPECT_GT(covers("t"), 0);

    // At 60°, the floor has sharp corners: the branch's wall runs from its end's corner to the inside corner.
    AddTee("skew", 1, {0, 1000, 0}, Fill(R"("MinBr": [0.5, $1, 0])", std::sqrt(0.75)));
    EXPECT_THAT(Ask("skew", "draw3d").Items(),
                testing::Contains(JsonNear(Fill(R"({"points": [[$2, $3, 0], [$2, $3, 100], [$1, 1100, 100],
                                                   [$1, 1100, 0]]})",
                                                -57.735027, 63.397460, 1309.807621))));
    // As a ladder: the mouth rung, four main rungs, the branch rung, two rails on each side and the back rail.
    Do(R"({"do": "put", "of": "skew", "map": {"Style": 2}})");
    EXPECT_THAT(Ask("skew", "draw3d").Items(), SizeIs(11 * 6));

    // The hull: the plan's three parts at the floor and at H, two ends, the branch end and seven sides; it answers 0.
    EXPECT_EQ(AskResult("t", "shell"), 0);
    const JsonView shell = Ask("t", "shell");
    ASSERT_THAT(shell.Items(), SizeIs(16));
    EXPECT_THAT(shell[1], JsonNear("[[200, 100, 0], [100, 200, 0], [-100, 200, 0], [-200, 100, 0]]"));
    EXPECT_THAT(shell[7], JsonNear("[[100, 300, 0], [-100, 300, 0], [-100, 300, 100], [100, 300, 100]]"));

    // The box holds the body, in any style.
    Do(R"({"do": "put", "of": "t", "map": {"Normal": [0, 0, 1]}})");
    EXPECT_THAT(Ask("t", "bodyBox"), JsonNear("[[-300, -100, 0], [300, 300, 100]]"));
    Do(R"({"do": "put", "of": "t", "map": {"Style": 2}})");
    EXPECT_THAT(Ask("t", "bodyBox"), JsonNear("[[-300, -100, 0], [300, 300, 100]]"));
    Do(R"({"do": "put", "of": "t", "map": {"Tee": 6}})");
    EXPECT_THAT(Ask("t", "bodyBox"), JsonNear("null"));
}

TEST_F(TrayTeeTest, AnUprightTeesBranchFlaresIntoItsMainRun) {
    // As the creating modules make them: the main run along X, opening up; the branch along ±Z.
    const auto add = [&](const char* name, int kind, const char* minor, const char* opening, const char* more = "") {
        AddTee(name, kind, {0, 0, 0}, Fill(R"("MinBr": $1, "MinNor": $2 $3)", minor, opening, more));
    };
    // Kind 3: the main trough, the branch's walls and floor, and the flare's open face.
    add("down", 3, "[0, 0, 1]", "[-1, 0, 0]");
    const std::vector<JsonView> down = Ask("down", "draw3d").Items();
    ASSERT_THAT(down, SizeIs(3 + 6 + 1));
    EXPECT_THAT(down[0], JsonNear(R"({"points": [[-300, 100, 100], [300, 100, 100], [300, 100, 0], [-300, 100, 0]]})"));
    // The branch's port end lies L2 up, H/2 against its opening.
    EXPECT_THAT(PointsIn(down[3]["points"])[0], IsAt(-50, 100, 400));
    // Its hull has sixteen faces; the branch's end lies L2 along it.
    ASSERT_THAT(Ask("down", "shell").Items(), SizeIs(16));
    EXPECT_THAT(Ask("down", "shell")[9],
                JsonNear("[[-50, 100, 400], [50, 100, 400], [50, -100, 400], [-50, -100, 400]]"));
    Do(R"({"do": "put", "of": "down", "map": {"Cover": 1}})");
    EXPECT_THAT(Ask("down", "draw3d").Items(), SizeIs(13));
    EXPECT_THAT(Ask("down", "bodyBox"), JsonNear("[[-300, -100, 0], [300, 100, 400]]"));

    // Kind 5 covered: one strip of ten faces, and the branch's two walls. The strip's cover rows give +s first from
    // the opening's far end on; the face where they turn lies along the main run's top edge.
    add("side", 5, "[0, 0, 1]", "[0, 1, 0]", R"(, "Cover": 1)");
    const std::vector<JsonView> side = Ask("side", "draw3d").Items();
    ASSERT_THAT(side, SizeIs(10 + 3 + 3));
    // Its hull: the branch's five faces, four that join it to the opening, and the main box's eight.
    ASSERT_THAT(Ask("side", "shell").Items(), SizeIs(17));
    EXPECT_THAT(Ask("side", "shell")[4],
                JsonNear("[[-100, 0, 400], [-100, -100, 400], [100, -100, 400], [100, 0, 400]]"));
    EXPECT_THAT(side[7], JsonNear(R"({"points": [[-300, 0, 100], [300, 0, 100], [-200, 0, 100], [200, 0, 100]]})"));

    // The first corner of the branch of each of the others.
    add("up", 2, "[0, 0, -1]", "[-1, 0, 0]");
    // Kind 2's branch ends L2 − H away.
    ASSERT_THAT(Ask("up", "shell").Items(), SizeIs(16));
    EXPECT_THAT(Ask("up", "shell")[9],
                JsonNear("[[50, 100, -300], [-50, 100, -300], [-50, -100, -300], [50, -100, -300]]"));
    EXPECT_THAT(Ask("up", "draw3d").Items(),
                testing::Contains(JsonNear(
                    R"({"points": [[-50, -100, -300], [-50, -100, -150], [50, -100, -150], [50, -100, -300]]})")));
    add("middle-up", 4, "[0, 0, -1]", "[0, 1, 0]");
    add("middle-down", 8, "[0, 0, 1]", "[0, 1, 0]");
    add("side-up", 9, "[0, 0, -1]", "[0, 1, 0]");
    const auto firstCorners = [&](const char* name) {
        std::vector<AcGePoint3d> corners;
        for (const JsonView& face : Ask(name, "draw3d").Items()) corners.push_back(PointsIn(face["points"])[0]);
        return corners;
    };
    EXPECT_THAT(firstCorners("middle-up"), testing::Contains(IsAt(-200, -100, 0)));
    EXPECT_THAT(Ask("middle-up", "shell").Items(), SizeIs(16));
    EXPECT_THAT(Ask("middle-down", "shell").Items(), SizeIs(16));
    // Kind 9's branch ends L2 − H up, its end from the side wall at −B/2 to H − B/2 along its opening.
    EXPECT_THAT(Ask("side-up", "shell")[11],
                JsonNear("[[-100, -100, -300], [-100, 0, -300], [100, 0, -300], [100, -100, -300]]"));
    EXPECT_THAT(firstCorners("middle-down")[0], IsAt(-100, -50, 400));
    EXPECT_THAT(firstCorners("side-up")[0], IsAt(-200, 100, 0));

    // Kind 7 starts with the inner wall of its first leg, from L1 − B/2 to L1/2 along it.
    add("corner", 7, "[0, 0, 1]", "[0, 1, 0]", R"(, "MinBr2": [0, 1, 0], "MinNor2": [0, 0, 1])");
    EXPECT_EQ(AskResult("corner", "shell"), 1);
    EXPECT_THAT(Ask("corner", "shell").Items(), SizeIs(17));
    EXPECT_THAT(Ask("corner", "draw3d")[0],
                JsonNear(R"({"points": [[500, 100, 100], [300, 100, 100], [300, 100, 0], [500, 100, 0]]})"));
    // Without its second leg's direction or opening it has no body, not even a colour.
    for (const char* key : {"MinBr2", "MinNor2"}) {
        SCOPED_TRACE(key);
        Do(R"({"do": "put", "of": "corner", "map": {"$1": null}})", key);
        EXPECT_THAT(Ask("corner", "draw3d"), JsonNear("[]"));
        Do(R"({"do": "put", "of": "corner", "map": {"MinBr2": [0, 1, 0], "MinNor2": [0, 0, 1]}})");
    }
}

/// The extent along X of each prism of six faces, in drawing order.
std::vector<std::pair<double, double>> PrismSpans(const std::vector<JsonView>& faces, const AcGeVector3d& along) {
    std::vector<std::pair<double, double>> spans;
    for (std::size_t box = 0; box + 6 <= faces.size(); box += 6) {
        double low = 1e12, high = -1e12;
        for (std::size_t i = box; i < box + 6; ++i) {
            for (const AcGePoint3d& p : PointsIn(faces[i]["points"])) {
                low = std::min(low, p.asVector().dotProduct(along));
                high = std::max(high, p.asVector().dotProduct(along));
            }
        }
        spans.emplace_back(low, high);
    }
    return spans;
}

TEST_F(TrayTeeTest, ALadderTeeIsRailsAndRungs) {
    AddTee("t", 1, {0, 0, 0}, R"("Style": 2, "L1": 1200.0, "B": 300.0, "L2": 700.0)");
    const std::vector<JsonView> faces = Ask("t", "draw3d").Items();
    // The mouth rung, four main rungs, the branch rung, three rails on each side of the branch and the back rail.
    ASSERT_THAT(faces, SizeIs(13 * 6));
    const auto along = PrismSpans(faces, {1, 0, 0});
    const auto across = PrismSpans(faces, {0, 1, 0});
    // The main rungs lie 233 apart from the start's chamfer, which ends at −(1200 + 300)/4.
    EXPECT_THAT(along[1], testing::Pair(testing::DoubleNear(-375, 1e-6), testing::DoubleNear(-325, 1e-6)));
    EXPECT_THAT(along[4], testing::Pair(testing::DoubleNear(324, 1e-6), testing::DoubleNear(374, 1e-6)));
    EXPECT_THAT(across[0], testing::Pair(testing::DoubleNear(150, 1e-6), testing::DoubleNear(200, 1e-6)));
    EXPECT_THAT(across[5], testing::Pair(testing::DoubleNear(375, 1e-6), testing::DoubleNear(425, 1e-6)));
    EXPECT_THAT(across[12], testing::Pair(testing::DoubleNear(-180, 1e-6), testing::DoubleNear(-150, 1e-6)));
    // Chamfers of 25 hold no rung across the mouth.
    Do(R"({"do": "put", "of": "t", "map": {"L1": 400.0}})");
    EXPECT_THAT(Ask("t", "draw3d").Items(), SizeIs(12 * 6));

    AddTee("up", 2, {0, 0, 0}, R"("Style": 2, "L1": 1200.0, "L2": 700.0, "MinBr": [0, 0, 1], "MinNor": [-1, 0, 0])");
    const std::vector<JsonView> up = Ask("up", "draw3d").Items();
    ASSERT_THAT(up, SizeIs(8 * 6));
    const auto upAlong = PrismSpans(up, {1, 0, 0});
    const auto upRising = PrismSpans(up, {0, 0, 1});
    EXPECT_THAT(upAlong[2], testing::Pair(testing::DoubleNear(-375, 1e-6), testing::DoubleNear(-325, 1e-6)));
    EXPECT_THAT(upRising[4], testing::Pair(testing::DoubleNear(0, 1e-6), testing::DoubleNear(600, 1e-6)));
    EXPECT_THAT(upRising[6], testing::Pair(testing::DoubleNear(250, 1e-6), testing::DoubleNear(300, 1e-6)));

    // The corner kind has no ladder.
    AddTee("corner", 7, {0, 5000, 0}, R"("Style": 2)");
    EXPECT_THAT(Ask("corner", "draw3d"), JsonNear("[]"));
}

TEST_F(TrayTeeTest, ATeeLeavesOutTheEdgesAtItsJoinedPortsOnRequest) {
    // A tee that was never joined has no joined port, and keeps all its edges.
    AddTee("alone", 1, {0, -3000, 0}, R"("ShowCntLine": 0)");
    EXPECT_THAT(Ask("alone", "outline").Items(), SizeIs(10));
    AddRun("right", {300, 0, 0}, {2000, 0, 0}, 200);
    AddTee("t", 1, {0, 0, 0}, R"("ShowCntLine": 0, "EdageWidth": 2.0, "LineColor": 5)");
    ASSERT_THAT(Joined("t"), ElementsAre("", "right", ""));
    const std::vector<JsonView> outline = Ask("t", "outline").Items();
    ASSERT_THAT(outline, SizeIs(9));
    EXPECT_THAT(PointsIn(outline[1]["points"])[0], IsAt(300, 100, 0));
    EXPECT_DOUBLE_EQ(outline[8]["width"].Real(), 2);
    // "LineColor" is the reducer's, not the tee's.
    EXPECT_EQ(outline[8]["color"].Int(), 0);
    // A partner cleared to the null id joins no port: only the joined end's line stays out.
    Do(R"({"do": "put", "of": "t", "map": {"IdCNT1": {"id": null}}})");
    EXPECT_THAT(Ask("t", "outline").Items(), SizeIs(9));

    // Kind 5 lying level has port 0 at a corner: its end line goes, and the main run's side stays.
    AddRun("start", {-2000, 3000, 0}, {-300, 3000, 0}, 200);
    AddTee("side", 5, {0, 3000, 0}, R"("ShowCntLine": 0)");
    ASSERT_THAT(Joined("side"), ElementsAre("start", "", ""));
    const std::vector<AcGePoint3d> side = Starts("side", "outline");
    ASSERT_THAT(side, SizeIs(11));
    EXPECT_THAT(side[5], IsAt(300, 3000, 0));
    EXPECT_THAT(side[6], IsAt(-300, 3100, 0));
}

TEST_F(TrayTeeTest, ATeeStandingOrOnItsSideShowsItsArmsEndOn) {
    struct Case {
        int kind;
        const char* keys;
        std::size_t elements;
        AcGePoint3d first;
    };
    const Case cases[] = {
        // Normal along −Y: the main run's side, with lines where the branch leaves it.
        {1, R"("MinBr": [0, 0, 1])", 8, {-300, 50, 0}},
        // Normal along X: the main run's section, run on into the branch.
        {1, R"("MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MajNor": [1, 0, 0])", 6, {100, 0, -100}},
        {2, R"("MajBr": [0, 0, 1], "MinBr": [1, 0, 0])", 9, {-100, -100, 0}},
        {2, R"("MinBr": [0, 0, 1])", 8, {-300, -100, 0}},  // seen from above, a × b runs along −Y
        {3, R"("MajBr": [0, 0, 1], "MinBr": [1, 0, 0])", 11, {0, -100, 0}},
        {5, "", 12, {-100, 400, 0}},
        {8, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])", 14, {-300, 100, 0}},
        {9, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0])", 11, {-300, -100, 0}},
        {4, "", 12, {-300, -100, 0}},
        {7, "", 10, {-100, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Fill("$1 $2", c.kind, c.keys));
        AddTee("t", c.kind, {0, 0, 0}, c.keys);
        const std::vector<AcGePoint3d> starts = Starts("t", "outline");
        ASSERT_THAT(starts, SizeIs(c.elements));
        EXPECT_THAT(starts[0], IsAt(c.first.x, c.first.y, c.first.z));
        Do(R"({"do": "erase", "of": "t"})");
    }
    // A main run askew to the vertical has no view.
    AddTee("t", 2, {0, 0, 0}, R"("MajBr": [1, 0, 1])");
    EXPECT_THAT(Ask("t", "outline"), JsonNear("[]"));
}

TEST_F(TrayTeeTest, ATeesInnerCurvesAreItsCentreLinesAndTheLinesWithinItsOutline) {
    AddTee("level", 1, {0, 0, 0}, R"("HasCenLine": 1)");
    EXPECT_THAT(Ask("level", "inner"), JsonNear(R"([{"points": [[-300, 0, 0], [300, 0, 0], [300, 0, 0]], "marker": -1},
                                                   {"points": [[0, 0, 0], [0, 300, 0], [0, 300, 0]], "marker": -1}])"));
    Do(R"({"do": "put", "of": "level", "map": {"MajBrB": 100.0, "CenLineWidth": 0.5}})");
    EXPECT_THAT(Ask("level", "inner")[1],
                JsonNear(R"({"points": [[0, 0, 0], [0, 350, 0], [0, 350, 0]], "width": 0.5})"));
    Do(R"({"do": "put", "of": "level", "map": {"HasCenLine": 0}})");
    EXPECT_EQ(AskResult("level", "inner"), 0);

    // Standing in the YZ plane, it shows the two lines within its end view and no centre line.
    AddTee("end", 1, {0, 0, 0}, R"("HasCenLine": 1, "MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MajNor": [1, 0, 0])");
    EXPECT_THAT(Ask("end", "inner"), JsonNear(R"([{"points": [[100, 0, 100], [0, 0, 100], [0, 0, 100]], "marker": -1},
                             {"points": [[100, 0, 200], [0, 0, 200], [0, 0, 200]], "marker": -1}])"));

    // Kind 3 with its main run upright, seen along its plane's normal Y: the main run's centre line, then the three
    // cross lines of its end view.
    AddTee("down", 3, {0, 0, 0}, R"("HasCenLine": 1, "MajBr": [0, 0, 1], "MinBr": [1, 0, 0], "MinNor": [0, 1, 0])");
    const JsonView down = Ask("down", "inner");
    ASSERT_THAT(down.Items(), SizeIs(4));
    EXPECT_THAT(down[0]["points"], JsonNear("[[0, 0, 300], [0, 0, -300], [0, 0, -300]]"));
    EXPECT_THAT(down[1]["points"], JsonNear("[[100, -100, 0], [100, 100, 0], [100, 100, 0]]"));
    Do(R"({"do": "put", "of": "down", "map": {"H": null}})");
    EXPECT_THAT(Ask("down", "inner"), JsonNear("[]"));

    // Kind 8 seen along X draws the outline of kind 4, but its inner lines are the two lines within its level
    // outline, standing in the plane of its arms: across the branch at (H + L2)/2 up and across the main run at H.
    AddTee("middle-down", 8, {0, 0, 0}, R"("MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MinNor": [1, 0, 0])");
    EXPECT_THAT(Ask("middle-down", "inner"), JsonNear(R"([{"points": [[0, -100, 250], [0, 100, 250], [0, 100, 250]]},
                                                         {"points": [[0, -200, 100], [0, 200, 100], [0, 200, 100]]}])"));
}

TEST_F(TrayTeeTest, TurningATeeCarriesItsDirectionsAndOnlyItsPresentSizes) {
    AddTee("t", 1, {100, 0, 0});
    Do(R"({"do": "rotate", "of": "t", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Point("t", L"Mid"), IsAt(0, 100, 0));
    EXPECT_THAT(Map("t").Get(L"MajBr", AcGeVector3d()), IsAt(0, 1, 0));
    EXPECT_THAT(Map("t").Get(L"MinBr", AcGeVector3d()), IsAt(-1, 0, 0));
    EXPECT_THAT(Ports("t")[2].at, IsAt(-300, 100, 0));
    Do(R"({"do": "scale", "of": "t", "about": [0, 0, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("t").Get(L"L1", 0.0), 1200);
    EXPECT_FALSE(Map("t").Has(L"MajBrB"));
    EXPECT_FALSE(Map("t").Has(L"L"));
}

TEST_F(TrayTeeTest, ATeeDescribesItself) {
    AddTee("t", 5, {1, 2, 299.9}, R"("Style": 2, "Type": "CT-200", "L1": 600.4)");
    EXPECT_EQ(Ask("t", "tips")["对象类型"].Text(), "梯式下边垂直等径三通");
    EXPECT_EQ(Ask("t", "tips")["中心标高"].Text(), "299");
    EXPECT_EQ(Ask("t", "kind").Text(), "VYX_ETEE");
    EXPECT_THAT(Ask("t", "list").Text(), HasSubstr("\n\t\t\t\t\t长度1: 600\n"));
    const std::string xml = Ask("t", "xml", R"("matrix": [1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])").Text();
    EXPECT_THAT(xml, HasSubstr(">11.000000,2.000000,299.900000</Mid>"));
    // The ports are where the tee is now, though it was never drawn.
    EXPECT_THAT(xml, HasSubstr(">-289.200000,2.000000,299.900000</ConnectPoint1>"));
    EXPECT_THAT(xml, HasSubstr("<B name=\"宽度\""));
    EXPECT_THAT(xml, Not(HasSubstr("MajBrB")));
    EXPECT_THAT(xml, Not(HasSubstr("MinBr2")));
    Do(R"({"do": "put", "of": "t", "map": {"bTransFit": 1, "Tee": 7}})");
    const std::string reducing = Ask("t", "xml").Text();
    EXPECT_THAT(reducing, HasSubstr("<MajBrB "));
    EXPECT_THAT(reducing, Not(HasSubstr("<B name")));
    EXPECT_THAT(reducing, HasSubstr("</MinBr><MinBr2 "));

    // A level reducing tee of the first data version ends its branch h = (300 + 300)/4 short of L2, in its plan and in
    // its description; drawing it records that in the map.
    AddTee("old", 1, {0, 0, 0}, R"("bTransFit": 1, "EFittingVer": 1, "MajBrB": 300.0, "MinBrB": 100.0, "db3": 0.0)");
    EXPECT_THAT(Ask("old", "xml").Text(), HasSubstr(">0.000000,250.000000,0.000000</ConnectPoint3>"));
    Ask("old", "outline");
    EXPECT_THAT(Point("old", L"connectPoint1"), IsAt(-300, 0, 0));
    EXPECT_THAT(Point("old", L"connectPoint3"), IsAt(0, 250, 0));
    // Kind 7 seen along its plane records its legs first.
    AddTee("corner", 7, {0, 0, 0}, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0], "MinBr2": [0, 1, 0])");
    Ask("corner", "outline");
    EXPECT_THAT(Point("corner", L"connectPoint2"), IsAt(0, 500, 0));
    EXPECT_THAT(Point("corner", L"connectPoint3"), IsAt(0, -100, 400));
}

}  // namespace
