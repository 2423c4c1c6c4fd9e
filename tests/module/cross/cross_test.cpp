// The duct cross through the console: joining four duct runs and following them, its edits, and how it describes
// itself.
#include <gmock/gmock.h>

#include <regex>

#include "cad/geometry/angles.h"
#include "connection/messages.h"
#include "hvac/hvac_fitting.h"
#include "support/console_test.h"
#include "support/duct_flange.h"
#include "support/matchers.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A rectangular cross whose main run goes from the origin to (1400, 0, 0), 500 wide and 300 high, with branches
/// 320 wide whose ports stand at (700, ±700, 0). Its normal is −Z, so that side B of the start faces branch 1.
class CrossTest : public ConsoleTest {
protected:
    void AddCross(const char* name, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "layer": "fitting", "centerLayer": "axis",
               "map": {"FitSrv": "HvacFit", "Runtime": 7, "Id0": {"layer": "ends"},
                       "Pt0": [0, 0, 0], "Vt0": [-1, 0, 0], "Pt2": [1400, 0, 0], "Vt1": [1, 0, 0],
                       "Pt4": [700, 700, 0], "Vt3": [0, 1, 0], "Pt5": [700, -700, 0], "Vt4": [0, -1, 0],
                       "I4": 1, "I0": 0, "R5": 500.0, "R7": 500.0, "R11": 320.0, "R13": 320.0,
                       "R3": 300.0, "R8": 300.0, "R12": 300.0, "R14": 300.0 $2 $3}})",
           name, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 300.0}})",
           name, start, end, width);
    }

    /// The cross with a duct 1000 long at each port: "start", "end", "branch1" and "branch2".
    void AddJoinedCross(std::string_view moreKeys = {}) {
        AddCross("cross", moreKeys);
        AddDuct("start", {-1000, 0, 0}, {0, 0, 0}, 500);
        AddDuct("end", {1400, 0, 0}, {2400, 0, 0}, 500);
        AddDuct("branch1", {700, 700, 0}, {700, 1700, 0}, 320);
        AddDuct("branch2", {700, -700, 0}, {700, -1700, 0}, 320);
    }

    /// Sends a size change from the duct at `at`, 400 wide and 250 high, its height along Z.
    void Resize(const AcGePoint3d& at) {
        TInterfaceModifyMsg resize;
        resize.SetSize(400, 250);
        resize.SetSizeDir({1, 0, 0}, {0, 0, 1});
        auto cross = Open<TDbHvacFitting>("cross", AcDb::kForWrite);
        TInterfaceModifyMsgs answers;
        cross->NotifyInterfaceToModify(resize.AddressedTo(Id("cross"), at), answers);
    }
};

TEST_F(CrossTest, FourDuctsJoinAtThePortsTheyMeet) {
    AddJoinedCross();
    EXPECT_THAT(Joined("cross"), ElementsAre("start", "end", "branch1", "branch2"));
    EXPECT_EQ(Ask("cross", "kind").Text(), "VYX_HCROSS");
    // The main run has one height; only a socket's branches report their own.
    Do(R"({"do": "put", "of": "cross", "map": {"R8": 280.0, "R12": 200.0}})");
    EXPECT_EQ(Ports("cross")[1].height, 300);
    EXPECT_EQ(Ports("cross")[2].height, 300);
    Do(R"({"do": "put", "of": "cross", "map": {"I4": 7}})");
    EXPECT_EQ(Ports("cross")[2].height, 200);
}

TEST_F(CrossTest, TheDuctsFollowTheCrossAndTheCrossFollowsThem) {
    AddJoinedCross();
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
          {"do": "move", "of": "cross", "by": [0, 40, 0]})");
    EXPECT_THAT(Ports("branch1")[0].at, IsAt(700, 740, 0));
    EXPECT_THAT(Ports("branch2")[0].at, IsAt(700, -660, 0));
    EXPECT_THAT(Ports("start")[1].at, IsAt(0, 40, 0));
    EXPECT_THAT(Joined("cross"), ElementsAre("start", "end", "branch1", "branch2"));

    // A square cross moves as a whole when a neighbour pushes it; the other three ducts are asked to follow.
    TInterfaceModifyMsg push;
    push.SetMoveGripOffset({10, 0, 0});
    push.SetGripPosition(TDb::kStartGrip);
    TInterfaceModifyMsgs answers;
    {
        auto cross = Open<TDbHvacFitting>("cross", AcDb::kForWrite);
        EXPECT_EQ(cross->NotifyInterfaceToModify(push.AddressedTo(Id("cross"), {0, 40, 0}), answers), 1);
        EXPECT_EQ(answers.length(), 4);
    }
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(710, 740, 0));
}

TEST_F(CrossTest, ACrossWithASlantedBranchStaysWhenANeighbourPushesIt) {
    AddCross("cross");
    Do(R"({"do": "put", "of": "cross", "map": {"Vt4": [0.6, -0.8, 0]}}
          {"do": "set", "context": {"AutoOffset": 1}})");
    TInterfaceModifyMsg push;
    push.SetMoveGripOffset({10, 0, 0});
    push.SetGripPosition(TDb::kStartGrip);
    TInterfaceModifyMsgs answers;
    {
        auto cross = Open<TDbHvacFitting>("cross", AcDb::kForWrite);
        EXPECT_EQ(cross->NotifyInterfaceToModify(push.AddressedTo(Id("cross"), {0, 0, 0}), answers), 0);
    }
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(0, 0, 0));
}

TEST_F(CrossTest, AResizedBranchDuctResizesTheBranchOrTheMainRun) {
    // A branch of a cross that is no socket has the main run's height.
    for (const auto& [style, heightKey] : {std::pair{1, L"R3"}, {7, L"R12"}}) {
        Restart();
        AddJoinedCross(Fill(R"("I4": $1)", style));
        Resize({700, 700, 0});
        EXPECT_EQ(Real("cross", L"R11"), 400) << "style " << style;
        EXPECT_EQ(Real("cross", heightKey), 250) << "style " << style;
        // The style places the wider branch anew: its port half its width and the main run's half width out, or
        // a socket's a collar and 150 beyond its corner, less half its width.
        EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 450, 0)) << "style " << style;
        EXPECT_THAT(Ports("branch1")[0].at, IsAt(700, 450, 0)) << "style " << style;
    }
    // A round socket cross takes no size.
    Restart();
    AddJoinedCross(R"("I0": 1, "I4": 2)");
    Resize({700, 700, 0});
    EXPECT_EQ(Real("cross", L"R11"), 320);
}

TEST_F(CrossTest, ATurnMirrorOrScaleCarriesTheWholeShape) {
    AddCross("cross");
    Do(R"({"do": "rotate", "of": "cross", "about": [0, 0, 0], "axis": [1, 0, 0], "degrees": 90})");
    // Stood upright about the main run: branch 1 points up, and the normal with it.
    EXPECT_THAT(Map("cross").Get(L"Vt3", AcGeVector3d()), IsAt(0, 0, 1));
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 0, 700));
    EXPECT_THAT(Ask("cross", "bodyBox"), JsonNear("[[0, -150, -700], [1400, 150, 700]]"));

    Do(R"({"do": "mirror", "of": "cross", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Map("cross").Get(L"Vt0", AcGeVector3d()), IsAt(1, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt2"), IsAt(-1400, 0, 0));

    Restart();
    AddCross("cross");
    Do(R"({"do": "put", "of": "cross", "map": {"R8": null, "R14": null}}
          {"do": "scale", "of": "cross", "about": [0, 0, 0], "factor": 2})");
    EXPECT_EQ(Real("cross", L"R5"), 1000);
    EXPECT_EQ(Real("cross", L"R13"), 640);
    EXPECT_EQ(Real("cross", L"R3"), 600);
    // Sizes that were absent stay absent.
    EXPECT_FALSE(Map("cross").Has(L"R8"));
    EXPECT_FALSE(Map("cross").Has(L"R14"));
}

TEST_F(CrossTest, GripsStandAtThePortsAndOutsideThem) {
    AddCross("cross");
    const JsonView grips = Ask("cross", "grips");
    ASSERT_EQ(grips.size(), 8u);
    EXPECT_THAT(grips[2]["at"].Point(), IsAt(700, 700, 0));
    EXPECT_EQ(grips[3]["position"].Int(), 4);
    EXPECT_THAT(grips[7]["at"].Point(), IsAt(700, -800, 0));
    EXPECT_EQ(grips[7]["position"].Int(), 43);
}

TEST_F(CrossTest, TheNormalStyleDrawsItsOutlineCentreLinesAndCover) {
    AddCross("cross", R"("I2": 1)");
    // Eight walls, then the four end lines.
    const JsonView outline = Ask("cross", "outline");
    ASSERT_EQ(outline.size(), 12u);
    EXPECT_THAT(outline[0]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(outline[0]["points"][2].Point(), IsAt(540, 250, 0));
    const JsonView polyline = Ask("cross", "polyline");
    EXPECT_EQ(polyline["points"].size(), 12u);
    // The cover: the main run 1400 × 500 and two branches 320 wide reaching 450 beyond it.
    double area = 0;
    for (const JsonView& face : Ask("cross", "faces").Items()) {
        const AcGePoint3d a = face[0].Point(), b = face[1].Point(), c = face[2].Point(), d = face[3].Point();
        area += ((b - a).crossProduct(c - a).length() + (c - a).crossProduct(d - a).length()) / 2;
    }
    EXPECT_NEAR(area, 1400 * 500 + 2 * 320 * 450, 1e-6);
    // A face from each port to the corners beside it, and the centre between the corners at (540, ±250), (860, ±250).
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 5u);
    EXPECT_THAT(faces[0][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(faces[0][1].Point(), IsAt(540, 250, 0));
    EXPECT_THAT(faces[0][2].Point(), IsAt(540, -250, 0));
    EXPECT_THAT(faces[1][0].Point(), IsAt(540, 700, 0));
    EXPECT_THAT(faces[1][2].Point(), IsAt(860, 250, 0));
    EXPECT_THAT(faces[4][3].Point(), IsAt(540, -250, 0));
    // Centre lines: a collar piece at each port and a line from each collar to the middle.
    EXPECT_EQ(Ask("cross", "inner").size(), 8u);

    // A single line has no outline, but its centre lines; it covers as the normal style does, every port as wide as
    // the hidden band.
    Do(R"({"do": "put", "of": "cross", "map": {"Single": 1, "I2": 0, "I4": 4}}
          {"do": "set", "context": {"HideWidth": 100.0}})");
    EXPECT_EQ(Ask("cross", "outline").size(), 0u);
    EXPECT_EQ(Ask("cross", "inner").size(), 8u);
    EXPECT_EQ(Ask("cross", "polyline")["points"].size(), 12u);
    area = 0;
    for (const JsonView& face : Ask("cross", "faces").Items()) {
        const AcGePoint3d a = face[0].Point(), b = face[1].Point(), c = face[2].Point(), d = face[3].Point();
        area += ((b - a).crossProduct(c - a).length() + (c - a).crossProduct(d - a).length()) / 2;
    }
    EXPECT_NEAR(area, 1400 * 100 + 2 * 100 * 650, 1e-6);
}

TEST_F(CrossTest, EachStyleDrawsItsOwnOutline) {
    // Walls and seams first, then the end lines; the polyline goes once round without the seams.
    struct Row {
        const char* keys;
        std::size_t elements, vertices;
    };
    const Row rows[] = {
        {R"("I4": 2)", 16, 14},           // the socket: ten walls, two seams along the main run
        {R"("I4": 7)", 14, 14},           // inserted: no end lines across the main run
        {R"("I4": 4)", 18, 19},           // rounded: fourteen walls and arcs, the polyline back to its start
        {R"("I4": 8)", 18, 19},           // inserted: two seams across the branches instead of two end lines
        {R"("I4": 3)", 18, 19},           // rectangular mitred: the rounded outline with straight fillets
        {R"("I4": 5)", 16, 17},           // right-angle: twelve collars and joints, the polyline back to its start
        {R"("I4": 6)", 16, 17},           // crossing
        {R"("I4": 3, "I0": 1)", 21, 18},  // round mitred: fourteen walls, three seams
        {R"("I4": 1, "I0": 1)", 22, 20},  // round normal: collars, walls and two arcs
        {R"("I4": 2, "I0": 1)", 18, 16},  // round socket: twelve walls and two arcs
        {R"("I4": 6, "I0": 1)", 16, 17},  // a round crossing is drawn as a rectangular one
        {R"("I4": 7, "I0": 1)", 18, 16},  // a round socket passes through its main ports, inserted or not
        {R"("I4": 4, "I0": 1)", 18, 19},  // and a round rounded cross is drawn as a rectangular one
    };
    for (const Row& row : rows) {
        Restart();
        AddCross("cross", row.keys);
        EXPECT_EQ(Ask("cross", "outline").size(), row.elements) << row.keys;
        EXPECT_EQ(Ask("cross", "polyline")["points"].size(), row.vertices) << row.keys;
        EXPECT_GT(Ask("cross", "faces").size(), 0u) << row.keys;
        EXPECT_GT(Ask("cross", "draw3d").size(), 0u) << row.keys;
    }
    // The normal style's walls start at the start's corner on branch 1's side and run round to the start's other
    // corner; its end lines follow from branch 1's round to the start's, and its polyline starts where its walls do.
    Restart();
    AddCross("cross");
    const JsonView outline = Ask("cross", "outline");
    ASSERT_EQ(outline.size(), 12u);
    EXPECT_THAT(outline[0]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(outline[0]["points"][2].Point(), IsAt(540, 250, 0));
    EXPECT_THAT(outline[8]["points"][0].Point(), IsAt(540, 700, 0));
    EXPECT_THAT(outline[11]["points"][0].Point(), IsAt(0, -250, 0));
    EXPECT_THAT(Ask("cross", "polyline")["points"][0].Point(), IsAt(0, 250, 0));
    // The rounded style draws its fourteen walls and arcs, then the lines across branch 1 and branch 2, the start and
    // the end, that last from the end's corner on branch 2's side.
    Restart();
    AddCross("cross", R"("I4": 4)");
    const JsonView rounded = Ask("cross", "outline");
    ASSERT_EQ(rounded.size(), 18u);
    EXPECT_THAT(rounded[14]["points"][0].Point(), IsAt(540, 700, 0));
    EXPECT_THAT(rounded[15]["points"][0].Point(), IsAt(860, -700, 0));
    EXPECT_THAT(rounded[16]["points"][0].Point(), IsAt(0, -250, 0));
    EXPECT_THAT(rounded[17]["points"][0].Point(), IsAt(1400, -250, 0));
    EXPECT_EQ(rounded[17]["layer"].Text(), "ends");
    // The round normal style draws its eight collar walls first, from the start round, then the walls between them,
    // the two arcs and the lines across the ports; its centre lines go round the same way.
    Restart();
    AddCross("cross", R"("I0": 1, "I2": 1)");
    const JsonView round = Ask("cross", "outline");
    ASSERT_EQ(round.size(), 22u);
    EXPECT_THAT(round[0]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(round[0]["points"][2].Point(), IsAt(50, 250, 0));
    EXPECT_THAT(round[2]["points"][0].Point(), IsAt(860, 700, 0));
    EXPECT_THAT(round[18]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(round[18]["points"][2].Point(), IsAt(0, -250, 0));
    EXPECT_THAT(Ask("cross", "inner")[1]["points"][0].Point(), IsAt(700, 700, 0));
    // The rectangular socket: the main run's wall on branch 1's side from the start's collar (50 in) to branch 1's
    // end side (x = 860) comes fourth, the other side's last, then the lines across the branches first.
    Restart();
    AddCross("cross", R"("I4": 2)");
    const JsonView socket = Ask("cross", "outline");
    ASSERT_EQ(socket.size(), 16u);
    EXPECT_THAT(socket[3]["points"][0].Point(), IsAt(50, 250, 0));
    EXPECT_THAT(socket[3]["points"][2].Point(), IsAt(860, 250, 0));
    EXPECT_THAT(socket[11]["points"][0].Point(), IsAt(860, -250, 0));
    EXPECT_THAT(socket[11]["points"][2].Point(), IsAt(50, -250, 0));
    EXPECT_THAT(socket[12]["points"][0].Point(), IsAt(540, 700, 0));
    // The round socket ends with the lines across the end, branch 1, the start and branch 2.
    Restart();
    AddCross("cross", R"("I4": 2, "I0": 1)");
    const JsonView roundSocket = Ask("cross", "outline");
    ASSERT_EQ(roundSocket.size(), 18u);
    EXPECT_THAT(roundSocket[14]["points"][0].Point(), IsAt(1400, 250, 0));
    EXPECT_THAT(roundSocket[16]["points"][0].Point(), IsAt(0, -250, 0));
    // The right-angle polyline starts and ends at the start's corner on branch 1's side.
    Restart();
    AddCross("cross", R"("I4": 5)");
    const JsonView points = Ask("cross", "polyline")["points"];
    EXPECT_THAT(points[0].Point(), IsAt(0, 250, 0));
    // Its joint from branch 2's collar to the start's comes before branch 2's collar wall on the start's side.
    const JsonView rightAngle = Ask("cross", "outline");
    EXPECT_THAT(rightAngle[9]["points"][0].Point(), IsAt(540, -650, 0));
    EXPECT_THAT(rightAngle[9]["points"][2].Point(), IsAt(50, -250, 0));
    EXPECT_THAT(rightAngle[11]["points"][0].Point(), IsAt(540, -700, 0));
    EXPECT_THAT(rightAngle[12]["points"][0].Point(), IsAt(540, 700, 0));
    EXPECT_THAT(points[16].Point(), IsAt(0, 250, 0));
}

TEST_F(CrossTest, EachStyleBuildsItsBodyOfTubes) {
    // A tube of n stations of five points is n − 1 rows of four faces; a ring of 15° steps has 25 points, the last on
    // the first, and a tube of two rings 24 faces.
    struct Row {
        const char* keys;
        std::size_t faces;
    };
    const Row rows[] = {
        {R"("I4": 1)", 12 + 4 + 4},           // the main run through the four corners, each branch to two of them
        {R"("I4": 5)", 16 + 4 + 4},           // collars, the branches' inner corners and the end
        {R"("I4": 6)", 20 + 4 + 4},           // the crossing reaches the end's collar as well
        {R"("I4": 6, "I0": 1)", 20 + 4 + 4},  // of either section
        {R"("I4": 1, "I0": 1)", 3 * 24},      // the main run straight through, each branch to the start's axis
        // Rounded: a slab whose two caps have 30 corners each (28 triangles): the fillets of (1.5 − 0.5) · 320 turn
        // a quarter in six steps, the last on the fillet's end, and the outer arcs of 640 about (220, 570) meet the
        // end's wall (y = 250) 30° on, in two steps. The walls along the four runs between the ports have 10, 7, 7
        // and 10 points.
        {R"("I4": 4)", 2 * 28 + 9 + 6 + 6 + 9},
        // Inserted: a shoe at each branch, its caps of 12 corners (10 triangles) and its walls of 9 and 5 points,
        // and the main run a tube of four stations.
        {R"("I4": 8)", 2 * (2 * 10 + 8 + 4) + 12},
    };
    for (const Row& row : rows) {
        Restart();
        AddCross("cross", row.keys);
        EXPECT_EQ(Ask("cross", "draw3d").size(), row.faces) << row.keys;
    }
    // The normal style's main run starts at the start's mouth (raised along the normal −Z by half its height 300) and
    // runs to the corners where the branches' start sides, 160 before x = 700, meet its walls; branch 1 runs from its
    // mouth to the corners on the main run's wall.
    Restart();
    AddCross("cross");
    const JsonView body = Ask("cross", "draw3d");
    const auto expectFace = [&](std::size_t n, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(body[n]["points"][k].Point(), IsAt(corners[k])) << n << k;
    };
    expectFace(0, {{{0, 250, -150}, {0, -250, -150}, {540, -250, -150}, {540, 250, -150}}});
    expectFace(12, {{{540, 700, -150}, {860, 700, -150}, {860, 250, -150}, {540, 250, -150}}});
}

TEST_F(CrossTest, ACrossWhoseHeightsDoNotPairUpGetsThePlainBodyOnItsStoredSizes) {
    // Branch 1 200 high beside a main run of 300: the ten faces between the port sections, whatever the style. Under
    // branch 1 the top runs from the start's corner on its side, raised by half of 300 along the normal −Z, through
    // the branch's corners, raised by half of 200, to the end's corner.
    AddCross("cross", R"("R12": 200.0)");
    const auto expectUnderBranch1 = [&](std::array<AcGePoint3d, 4> corners) {
        const JsonView body = Ask("cross", "draw3d");
        ASSERT_EQ(body.size(), 10);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(body[4]["points"][k].Point(), IsAt(corners[k])) << k;
    };
    expectUnderBranch1({{{0, 250, -150}, {540, 700, -100}, {860, 700, -100}, {1400, 250, -150}}});
    // A branch without a width has its corners on its port, as in its cap and its box: no stand-in width here.
    Do(R"({"do": "put", "of": "cross", "map": {"R11": null}})");
    expectUnderBranch1({{{0, 250, -150}, {700, 700, -100}, {700, 700, -100}, {1400, 250, -150}}});
}

TEST_F(CrossTest, ARoundedCrossPlacesItsPortsBeyondItsFillets) {
    // The fillets are (1.5 − 0.5) · 320 wide at a right angle, taken twice, with a collar of 50: 690 beyond the
    // corners at x = 540 and y = ±250, along each port; the end only a collar and 50 beyond its corner at x = 860.
    AddCross("cross", R"("I4": 4, "R0": 50.0)");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 1);
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(-150, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt2"), IsAt(960, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 940, 0));
    EXPECT_THAT(Point("cross", L"Pt5"), IsAt(700, -940, 0));
    // Two ports that face the same way have no rounded shape.
    Do(R"({"do": "put", "of": "cross", "map": {"Vt4": [1, 0, 0]}})");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 0);
}

TEST_F(CrossTest, ARoundedCrossCoversItsCollarsMainRunAndAStripUnderEachBend) {
    // The fillet of radius 320 about (220, 570) runs from the start's wall at (220, 250) to the branch's wall at
    // (540, 570); the outer arc about the same centre leaves the branch's far wall at (860, 570).
    AddCross("cross", R"("I4": 4, "R0": 50.0)");
    Do(R"({"do": "validate", "of": "cross"})");
    const JsonView faces = Ask("cross", "faces");
    // The start's collar, the main run, five strip faces and a collar for each branch, and the end: the strips'
    // last faces close on the branches' walls and have no area, but are kept.
    ASSERT_EQ(faces.size(), 15u);
    EXPECT_THAT(faces[0][0].Point(), IsAt(-150, 250, 0));
    EXPECT_THAT(faces[0][1].Point(), IsAt(-150, -250, 0));
    EXPECT_THAT(faces[0][2].Point(), IsAt(220, -250, 0));
    EXPECT_THAT(faces[0][3].Point(), IsAt(220, 250, 0));
    // The strip's first face ends on the fillet a quarter of its right angle on: 22.5° about its centre.
    EXPECT_THAT(faces[2][0].Point(), IsAt(220, 250, 0));
    EXPECT_THAT(faces[2][3].Point(), IsAt(220 + 320 * std::sin(kPi / 8), 570 - 320 * std::cos(kPi / 8), 0));
    EXPECT_THAT(faces[5][0].Point(), IsAt(220 + 320 * std::sin(3 * kPi / 8), 570 - 320 * std::cos(3 * kPi / 8), 0));
    // Branch 1's collar, from its port at y = 940 down to the fillet and the outer arc.
    EXPECT_THAT(faces[6][2].Point(), IsAt(860, 570, 0));
    EXPECT_THAT(faces[6][3].Point(), IsAt(540, 570, 0));
    EXPECT_THAT(faces[7][0].Point(), IsAt(860, 940, 0));
    EXPECT_THAT(faces[7][1].Point(), IsAt(540, 940, 0));
    EXPECT_THAT(faces[7][2].Point(), IsAt(540, 570, 0));
    EXPECT_THAT(faces[7][3].Point(), IsAt(860, 570, 0));
    // The mitred rectangular cross has straight fillets: its strip steps a quarter of the way along the chord.
    Do(R"({"do": "put", "of": "cross", "map": {"I4": 3}})");
    const JsonView mitred = Ask("cross", "faces");
    ASSERT_EQ(mitred.size(), 15u);
    EXPECT_THAT(mitred[2][3].Point(), IsAt(220 + 80, 250 + 80, 0));
}

TEST_F(CrossTest, ASocketCrossCoversItsCollarsMainRunAndSlantingJoints) {
    // With a collar of 50: each branch's side toward the start turns 50 inside its port, at (540, ±650), and runs
    // to the start's collar at (50, ±250); its far side runs straight into the main run's wall at (860, ±250).
    AddCross("cross", R"("I4": 2, "R0": 50.0)");
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 7u);
    const auto expectFace = [&](std::size_t n, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(faces[n][k].Point(), IsAt(corners[k])) << n << ", " << k;
    };
    expectFace(1, {{{50, 250, 0}, {860, 250, 0}, {860, -250, 0}, {50, -250, 0}}});
    expectFace(4, {{{540, 650, 0}, {860, 650, 0}, {860, 250, 0}, {50, 250, 0}}});
    expectFace(6, {{{540, -650, 0}, {860, -650, 0}, {860, -700, 0}, {540, -700, 0}}});
    // The main run, two collars of 320 × 50 and two joints of (320 + 810) / 2 · 400.
    double area = 0;
    for (const JsonView& face : faces.Items()) {
        const AcGePoint3d a = face[0].Point(), b = face[1].Point(), c = face[2].Point(), d = face[3].Point();
        area += ((b - a).crossProduct(c - a).length() + (c - a).crossProduct(d - a).length()) / 2;
    }
    EXPECT_NEAR(area, 1400 * 500 + 2 * (320 * 50 + 565 * 400), 1e-6);
    // Without a stored collar the joints run to the ports' mouths, and the three collars stay in their places as
    // faces of no area: each repeats its mouth's corners.
    Restart();
    AddCross("cross", R"("I4": 7)");
    const JsonView open = Ask("cross", "faces");
    ASSERT_EQ(open.size(), 7u);
    const auto expectOpen = [&](std::size_t n, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(open[n][k].Point(), IsAt(corners[k])) << n << ", " << k;
    };
    expectOpen(0, {{{0, 250, 0}, {0, 250, 0}, {0, -250, 0}, {0, -250, 0}}});
    expectOpen(1, {{{0, 250, 0}, {860, 250, 0}, {860, -250, 0}, {0, -250, 0}}});
    expectOpen(3, {{{540, 700, 0}, {860, 700, 0}, {860, 700, 0}, {540, 700, 0}}});
    expectOpen(4, {{{540, 700, 0}, {860, 700, 0}, {860, 250, 0}, {0, 250, 0}}});
    expectOpen(6, {{{540, -700, 0}, {860, -700, 0}, {860, -700, 0}, {540, -700, 0}}});
}

TEST_F(CrossTest, RightAngleAndCrossingCrossesCoverTheirCollarsAndJoints) {
    // Collars of 50: the start's and end's 500 wide, the branches' 320 wide with inner corners at (540, ±650) and
    // (860, ±650).
    AddCross("cross", R"("I4": 6)");
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 7u);
    const auto expectFace = [](const JsonView& face, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(face[k].Point(), IsAt(corners[k])) << k;
    };
    expectFace(faces[1], {{{50, 250, 0}, {50, -250, 0}, {540, -650, 0}, {540, 650, 0}}});
    expectFace(faces[2], {{{540, -650, 0}, {540, 650, 0}, {860, 650, 0}, {860, -650, 0}}});
    expectFace(faces[6], {{{860, -700, 0}, {540, -700, 0}, {540, -650, 0}, {860, -650, 0}}});
    // Four collars, two trapezoids (500 + 1300) / 2 · 490 and the centre 320 × 1300.
    double area = 0;
    for (const JsonView& face : faces.Items()) {
        const AcGePoint3d a = face[0].Point(), b = face[1].Point(), c = face[2].Point(), d = face[3].Point();
        area += ((b - a).crossProduct(c - a).length() + (c - a).crossProduct(d - a).length()) / 2;
    }
    EXPECT_NEAR(area, 2 * 500 * 50 + 2 * 320 * 50 + 2 * 900 * 490 + 320 * 1300, 1e-6);
    // The right-angle style runs each branch's end side on to the end's wall: its corner moves to (860, ±250).
    Do(R"({"do": "put", "of": "cross", "map": {"I4": 5}})");
    const JsonView square = Ask("cross", "faces");
    ASSERT_EQ(square.size(), 7u);
    expectFace(square[3], {{{860, -250, 0}, {860, 250, 0}, {1350, 250, 0}, {1350, -250, 0}}});
    EXPECT_THAT(square[5][3].Point(), IsAt(860, 250, 0));
}

TEST_F(CrossTest, ARoundNormalCrossCoversItsCollarsRunsAndCentre) {
    // Collars of 50 at each port; the branches' walls meet the main run's at (540, ±250) and (860, ±250).
    AddCross("cross", R"("I0": 1)");
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 9u);
    const auto expectFace = [](const JsonView& face, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(face[k].Point(), IsAt(corners[k])) << k;
    };
    expectFace(faces[0], {{{0, 250, 0}, {50, 250, 0}, {50, -250, 0}, {0, -250, 0}}});
    expectFace(faces[4], {{{50, 250, 0}, {50, -250, 0}, {540, -250, 0}, {540, 250, 0}}});
    expectFace(faces[8], {{{540, 250, 0}, {860, 250, 0}, {860, -250, 0}, {540, -250, 0}}});
    // Together the main run and the two branches beyond it, without overlap.
    double area = 0;
    for (const JsonView& face : faces.Items()) {
        const AcGePoint3d a = face[0].Point(), b = face[1].Point(), c = face[2].Point(), d = face[3].Point();
        area += ((b - a).crossProduct(c - a).length() + (c - a).crossProduct(d - a).length()) / 2;
    }
    EXPECT_NEAR(area, 1400 * 500 + 2 * 320 * 450, 1e-6);
}

TEST_F(CrossTest, ARoundSocketCrossCoversItsMainCollarsRunAndBranches) {
    // The main ports' collars reach 25 in; each branch runs down to the main run's wall at y = ±250.
    AddCross("cross", R"("I0": 1, "I4": 2)");
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 5u);
    const auto expectFace = [](const JsonView& face, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(face[k].Point(), IsAt(corners[k])) << k;
    };
    expectFace(faces[1], {{{1375, 250, 0}, {1375, -250, 0}, {25, -250, 0}, {25, 250, 0}}});
    expectFace(faces[3], {{{860, 700, 0}, {540, 700, 0}, {540, 250, 0}, {860, 250, 0}}});
    expectFace(faces[4], {{{540, -700, 0}, {860, -700, 0}, {860, -250, 0}, {540, -250, 0}}});
}

TEST_F(CrossTest, ARightAngleCrossPlacesItsPortsAsASocketDoes) {
    // The main run would be 1.5 · 500 long, more than the corner's 160 and a collar and 50: the start stands half the
    // branch, a collar and 100 beyond the axes' meeting; the end a collar and 50 beyond its corner; each branch a
    // collar and 150 beyond its corner, less half its width.
    AddCross("cross", R"("I4": 5, "R0": 50.0)");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 1);
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(390, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt2"), IsAt(960, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 450, 0));
    EXPECT_THAT(Point("cross", L"Pt5"), IsAt(700, -450, 0));
}

TEST_F(CrossTest, ASocketPlacesItsStartByTheBranchWidthThatItsMapHolds) {
    // The start stands half the branch, a collar and 100 before the axes' meeting at x = 700: half of 320, or of
    // nothing where the map has no branch widths.
    AddCross("cross", R"("I4": 2, "R0": 50.0)");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 1);
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(390, 0, 0));
    Restart();
    AddCross("cross", R"("I4": 2, "R0": 50.0)");
    Do(R"({"do": "put", "of": "cross", "map": {"R11": null, "R13": null}})");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 1);
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(550, 0, 0));
}

TEST_F(CrossTest, UprightSocketsMitresAndLeaningBranchesShowTheirFootprints) {
    constexpr const char* kLevelMain =
        R"("Pt4": [700, 0, 700], "Vt3": [0, 0, 1], "Pt5": [700, 0, -700], "Vt4": [0, 0, -1])";
    constexpr const char* kRiser = R"("Pt0": [0, 0, -700], "Vt0": [0, 0, -1], "Pt2": [0, 0, 700], "Vt1": [0, 0, 1],
                                      "Pt4": [700, 0, 0], "Vt3": [1, 0, 0], "Pt5": [-700, 0, 0], "Vt4": [-1, 0, 0])";
    constexpr const char* kLeaning = R"("Pt4": [1050, 0, 606.2177826491071], "Vt3": [0.5, 0, 0.8660254037844386],
                                        "Pt5": [1050, 0, -606.2177826491071], "Vt4": [0.5, 0, -0.8660254037844386])";
    constexpr const char* kLeaningRiser =
        R"("Pt0": [0, 0, -700], "Vt0": [0, 0, -1], "Pt2": [0, 0, 700], "Vt1": [0, 0, 1],
        "Pt4": [606.2177826491071, 0, 350], "Vt3": [0.8660254037844386, 0, 0.5],
        "Pt5": [-606.2177826491071, 0, 350], "Vt4": [-0.8660254037844386, 0, 0.5])";
    struct Row {
        const char* style;
        const char* place;
        std::size_t elements, vertices, faces;
    };
    const Row rows[] = {
        // The main run's band, and branch 1's footprint on it as four seams; it covers with the band.
        {R"("I4": 2, "R12": 200.0)", kLevelMain, 8, 4, 1},
        // A riser: the lines across branch 1, the start's corners and branch 2, and the sides between them; a face
        // for each footprint.
        {R"("I4": 2, "R12": 200.0, "R14": 200.0)", kRiser, 4 + 3 * 2, 12, 3},
        // From the side: the band with its collars, two seams to branch 1 and its circle end-on in two arcs; it
        // covers with its two collars and the run between them.
        {R"("I4": 3, "I0": 1, "R5": 400.0, "R11": 320.0, "R13": 320.0)", kLevelMain, 12, 8, 3},
        // A riser: the branches edge-on, their collars, the main run's circle in two halves, and the collars' walls
        // running on to the wider circle; its outline also runs along the circle between the joins. A face from each
        // collar to the circle's diameter, and each collar.
        {R"("I4": 3, "I0": 1, "R5": 400.0, "R11": 320.0, "R13": 320.0)", kRiser, 12, 12, 4},
        // Leaning branches, seen from above as halves of 13 steps each (1 + ⌊π / (π/12)⌋): the band, branch 1's port
        // in two halves and a third where its axis meets the start's, and its two sides between them.
        // It covers with the band.
        {R"("I0": 1)", kLeaning, 4 + 3 * 13 + 2, 4, 1},
        // A leaning riser: the start's circle in two arcs, each branch's outer half of 13 lines and its sides to the
        // circle. Its outline also runs along the circle between the sides. It covers with a fan over each half, a
        // face between each half's sides and two triangles to the start's centre; the circle between the sides, whose
        // ends lie 160 either side of the centre on a circle of 250, spans π − 2·asin(160 / 250) = 1.7527, six steps
        // and a closing triangle on each side.
        {R"("I0": 1)", kLeaningRiser, 2 + 2 * 13 + 4, 2 * 14 + 4, 2 * 13 + 2 + 2 + 2 * 7},
        // A mitred riser whose branches lean: each branch's outer half seen slanting, of 13 lines, its collar, the
        // circle in two halves and the four joins; it covers with a fan over each half, and the four faces.
        {R"("I4": 3, "I0": 1)", kLeaningRiser, 2 * (13 + 2) + 2 + 4, 12, 2 * 13 + 4},
    };
    for (const Row& row : rows) {
        Restart();
        AddCross("cross", row.style);
        Do(Fill(R"({"do": "put", "of": "cross", "map": {$1}})", row.place));
        EXPECT_EQ(Ask("cross", "outline").size(), row.elements) << row.style << row.place;
        EXPECT_EQ(Ask("cross", "polyline")["points"].size(), row.vertices) << row.style << row.place;
        EXPECT_EQ(Ask("cross", "faces").size(), row.faces) << row.style << row.place;
        // Whatever the centre line, these show their outline again as inner lines.
        EXPECT_EQ(Ask("cross", "inner").size(), row.elements) << row.style << row.place;
    }
    // The last: branch 1's collar ends 50 in along its axis, at x = 606.2178 − 50 · cos 30° = 562.9165. Its wall on
    // the +n side (n = −Y), 160 out, runs toward the circle's edge (0, −250) and meets the circle of 250 first at
    // u = 45000 / (562.9165² + 90²) of the way back from that edge.
    const JsonView join = Ask("cross", "outline")[33]["points"];
    const double x = 562.9165124598852, u = 45000 / (x * x + 90 * 90);
    EXPECT_THAT(join[0].Point(), IsAt(x, -160, -700));
    EXPECT_THAT(join[2].Point(), IsAt(x * u, -(250 - 90 * u), -700));
    // Seen from above, a mitred riser's polyline lies at its start's level, and an upright socket's at branch 1's.
    EXPECT_NEAR(Ask("cross", "polyline")["points"][0].Point().z, -700, 1e-9);
    Restart();
    AddCross("cross", std::string(R"("I4": 2, "R12": 200.0, )") + kLevelMain);
    EXPECT_NEAR(Ask("cross", "polyline")["points"][0].Point().z, 700, 1e-9);
    // Tilted 70° about the main run, a socket draws nothing but still covers with its main run's band at branch 1's
    // level (700 sin 70°): the end's corner on branch 1's side (1400, 250 cos 70°) less 150 along the normal, whose
    // level part is 150 sin 70° across.
    Restart();
    AddCross("cross", R"("I4": 2, "R12": 200.0, "Pt4": [700, 239.41410032796808, 657.7848345501358],
                         "Vt3": [0, 0.3420201433256687, 0.9396926207859083], "Pt5": [700, -239.41410032796808,
                         -657.7848345501358], "Vt4": [0, -0.3420201433256687, -0.9396926207859083])");
    EXPECT_EQ(Ask("cross", "outline").size(), 0u);
    const JsonView tilted = Ask("cross", "polyline")["points"];
    ASSERT_EQ(tilted.size(), 4u);
    const double sin70 = 0.9396926207859083, cos70 = 0.3420201433256687;
    EXPECT_THAT(tilted[1].Point(), IsAt(1400, 250 * cos70 - 150 * sin70, 700 * sin70));
    EXPECT_EQ(Ask("cross", "faces").size(), 1u);
    // With its branches leaning and its main run level, a round cross draws its band from the start's +n side to the
    // end and back, closes it across the start, and covers from the start's +n side to its −n side and on.
    Restart();
    AddCross("cross", std::string(R"("I0": 1, )") + kLeaning);
    const JsonView leaning = Ask("cross", "outline");
    EXPECT_THAT(leaning[0]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(leaning[0]["points"][2].Point(), IsAt(1400, 250, 0));
    EXPECT_THAT(leaning[3]["points"][0].Point(), IsAt(0, 250, 0));
    EXPECT_THAT(leaning[3]["points"][2].Point(), IsAt(0, -250, 0));
    EXPECT_THAT(Ask("cross", "polyline")["points"][1].Point(), IsAt(0, -250, 0));
}

TEST_F(CrossTest, TheCollaredStylesRunEachCentreLineOnToTheCentre) {
    // Port by port round the cross (start, branch 1, end, branch 2), from the port 50 in to its collar's end and on
    // to where the axes meet, (700, 0).
    AddCross("cross", R"("I4": 5, "I2": 1, "R0": 50.0)");
    const JsonView inner = Ask("cross", "inner");
    ASSERT_EQ(inner.size(), 8u);
    const AcGePoint3d ends[][2] = {{{0, 0, 0}, {50, 0, 0}},        {{50, 0, 0}, {700, 0, 0}},
                                   {{700, 700, 0}, {700, 650, 0}}, {{700, 650, 0}, {700, 0, 0}},
                                   {{1400, 0, 0}, {1350, 0, 0}},   {{1350, 0, 0}, {700, 0, 0}}};
    for (std::size_t k = 0; k < std::size(ends); ++k) {
        EXPECT_THAT(inner[k]["points"][0].Point(), IsAt(ends[k][0])) << k;
        EXPECT_THAT(inner[k]["points"][2].Point(), IsAt(ends[k][1])) << k;
    }
}

TEST_F(CrossTest, ARightAngleCrossReachesHalfAsFarAgainWithoutACurvature) {
    // Branches at 45° whose axes meet the start's at (300, 0); the start's wall 150 out meets branch 2's near side
    // (160 off its axis) at x = 1000 − 160/√2 − (700 + 160/√2 − 150) = 223.726. That corner's foot stands 76.274
    // from where the axes meet, so a wanted reach of 1.5 · 300 = 450 passes 76.274 + 300 + 50, and the start stands
    // 160 + 300 + 100 beyond the axes' meeting; a reach of 300 would place it 300 + 100 beyond the foot, at −176.274.
    AddCross("cross", R"("I4": 5, "R5": 300.0, "R7": 300.0, "R0": 300.0, "Pt4": [1000, 700, 0],
                         "Vt3": [0.7071067811865476, 0.7071067811865476, 0], "Pt5": [1000, -700, 0],
                         "Vt4": [0.7071067811865476, -0.7071067811865476, 0])");
    Do(R"({"do": "validate", "of": "cross"})");
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(-260, 0, 0));
}

TEST_F(CrossTest, AMitredCrossPlacesItsPortsAndAnswersNo) {
    // The branches turn off at a pivot where the near wall of a branch 320 wide clears the start's collar of 50:
    // 50 + 160 from the start. The end reaches 400 beyond it (0.7 · 500 rounded up to 50, and 50 more); each branch
    // is that reach turned a quarter about the pivot, to its own side.
    AddCross("cross", R"("I4": 3, "I0": 1)");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 0);
    EXPECT_THAT(Point("cross", L"Pt2"), IsAt(610, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(210, 400, 0));
    EXPECT_THAT(Point("cross", L"Pt5"), IsAt(210, -400, 0));
    // In plan it covers with seven faces: a collar of 50 at each port, the main run between the main collars, and
    // each branch's mitre down to the start's collar. Branch 1's near wall runs straight down the start collar's
    // inner end; its far wall runs from its collar corner (370, 350) toward the start collar's middle (50, 0) and
    // meets the main run's wall at y = 250, 320 · 250 / 350 beyond x = 50.
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 7u);
    const auto expectFace = [&](std::size_t n, std::array<AcGePoint3d, 4> corners) {
        for (std::size_t k = 0; k < 4; ++k) EXPECT_THAT(faces[n][k].Point(), IsAt(corners[k])) << n << ", " << k;
    };
    expectFace(0, {{{0, 250, 0}, {0, -250, 0}, {50, -250, 0}, {50, 250, 0}}});
    expectFace(1, {{{50, 250, 0}, {50, -250, 0}, {560, -250, 0}, {560, 250, 0}}});
    expectFace(3, {{{370, 400, 0}, {50, 400, 0}, {50, 350, 0}, {370, 350, 0}}});
    expectFace(4, {{{370, 350, 0}, {50, 350, 0}, {50, 250, 0}, {50 + 320.0 * 250 / 350, 250, 0}}});
    // Upright, the branches turn in the cross's own plane.
    Restart();
    AddCross("cross", R"("I4": 3, "I0": 1)");
    Do(R"({"do": "put", "of": "cross", "map": {"Vt3": [0, 0, 1], "Vt4": [0, 0, -1]}}
          {"do": "validate", "of": "cross"})");
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(210, 0, 400));
    EXPECT_THAT(Point("cross", L"Pt5"), IsAt(210, 0, -400));
}

TEST_F(CrossTest, AnUprightCrossIsDrawnFromItsOwnPlane) {
    // The main run level along X, the branches up and down: seen from above a band 300 wide.
    AddCross("cross");
    Do(R"({"do": "put", "of": "cross", "map": {"Pt4": [700, 0, 700], "Vt3": [0, 0, 1], "Pt5": [700, 0, -700],
                                               "Vt4": [0, 0, -1]}})");
    const JsonView polyline = Ask("cross", "polyline");
    ASSERT_EQ(polyline["points"].size(), 4u);
    EXPECT_EQ(Ask("cross", "outline").size(), 4u);
    // The body's caps stand upright, and its top reaches the branch port.
    EXPECT_THAT(Ask("cross", "bodyBox"), JsonNear("[[0, -150, -700], [1400, 150, 700]]"));
    EXPECT_GT(Ask("cross", "draw3d").size(), 0u);
}

TEST_F(CrossTest, AnUprightBandShowsWhatEachStyleDraws) {
    // The main run level along X with branch 1 up: the normal is +Y, so the band seen from above runs 150 either side
    // of Y = 0 at the start's level, from the start (0) past branch 1's corners (540, 860) to the end (1400).
    constexpr const char* kLevel = R"("Pt4": [700, 0, 700], "Vt3": [0, 0, 1], "Pt5": [700, 0, -700],
                                      "Vt4": [0, 0, -1])";
    // A riser, start below and branch 1 along +X: the normal is −Y. The band joins the branches' corners on the
    // start's side (±700) past the start's corners (±250), at branch 1's level 700; the normal style's outline takes
    // the branches' far corners at the start's level.
    constexpr const char* kRiser = R"("Pt0": [0, 0, 0], "Vt0": [0, 0, -1], "Pt2": [0, 0, 1400], "Vt1": [0, 0, 1],
                                      "Pt4": [700, 0, 700], "Vt3": [1, 0, 0], "Pt5": [-700, 0, 700],
                                      "Vt4": [-1, 0, 0])";
    using Line = std::pair<AcGePoint3d, AcGePoint3d>;
    const auto expectLines = [](const JsonView& chain, const std::vector<Line>& lines, const std::string& what) {
        ASSERT_EQ(chain.size(), lines.size()) << what;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_THAT(chain[k]["points"][0].Point(), IsAt(lines[k].first)) << what << k;
            EXPECT_THAT(chain[k]["points"][2].Point(), IsAt(lines[k].second)) << what << k;
        }
    };
    // The normal style: the band's sides, then its ends; no inner lines without the centre line.
    AddCross("cross", kLevel);
    expectLines(Ask("cross", "outline"),
                {{{0, 150, 0}, {1400, 150, 0}},
                 {{0, -150, 0}, {1400, -150, 0}},
                 {{0, 150, 0}, {0, -150, 0}},
                 {{1400, 150, 0}, {1400, -150, 0}}},
                "normal");
    // Its end lines take the id under "Id0" as their linetype and keep to the cross's own layer.
    EXPECT_TRUE(Ask("cross", "outline")[2]["layer"].IsNull());
    EXPECT_EQ(Ask("cross", "outline")[2]["linetype"].Text(), "ends");
    EXPECT_EQ(Ask("cross", "inner").size(), 0u);
    // The right-angle style always shows branch 1's mouth across the band as a rectangle.
    Restart();
    AddCross("cross", std::string(kLevel) + R"(, "I4": 5)");
    expectLines(Ask("cross", "inner"),
                {{{540, 150, 0}, {540, -150, 0}},
                 {{860, 150, 0}, {860, -150, 0}},
                 {{540, 150, 0}, {860, 150, 0}},
                 {{540, -150, 0}, {860, -150, 0}}},
                "right-angle");
    // The normal riser: the band's sides between the branches' far corners, at the start's level; it covers with one
    // face at branch 1's level.
    Restart();
    AddCross("cross", kRiser);
    expectLines(Ask("cross", "outline"),
                {{{700, -150, 0}, {-700, -150, 0}},
                 {{700, 150, 0}, {-700, 150, 0}},
                 {{700, -150, 0}, {700, 150, 0}},
                 {{-700, -150, 0}, {-700, 150, 0}}},
                "normal riser");
    const JsonView faces = Ask("cross", "faces");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_THAT(faces[0][0].Point(), IsAt(700, -150, 700));
    EXPECT_THAT(faces[0][2].Point(), IsAt(-700, 150, 700));
    // The rounded riser's outline is the lines across the branches' mouths and the start's section; the band's sides
    // and the start's section's sides are its inner lines.
    Restart();
    AddCross("cross", std::string(kRiser) + R"(, "I4": 4)");
    expectLines(Ask("cross", "outline"),
                {{{700, -150, 700}, {700, 150, 700}},
                 {{-700, -150, 700}, {-700, 150, 700}},
                 {{250, -150, 700}, {250, 150, 700}},
                 {{-250, -150, 700}, {-250, 150, 700}}},
                "rounded riser");
    expectLines(Ask("cross", "inner"),
                {{{700, -150, 700}, {-700, -150, 700}},
                 {{-700, 150, 700}, {700, 150, 700}},
                 {{250, -150, 700}, {-250, -150, 700}},
                 {{250, 150, 700}, {-250, 150, 700}}},
                "rounded riser");
    // A round cross whose branch is wider than its main run: the band's sides run round the circle where it stands
    // out, and the last line closes the band across the start, from its −n side.
    Restart();
    AddCross("cross", std::string(kLevel) + R"(, "I0": 1, "R11": 600.0, "R13": 600.0)");
    const JsonView round = Ask("cross", "outline");
    ASSERT_EQ(round.size(), 8u);
    EXPECT_THAT(round[7]["points"][0].Point(), IsAt(0, -250, 0));
    EXPECT_THAT(round[7]["points"][2].Point(), IsAt(0, 250, 0));
    // The inserted rounded riser with branch 1 standing 100 off the main run along the normal: its shoe's sides run
    // at its own level from its mouth to where the start's wall leaves for the fillet. The fillet is (1.5 − 0.5) · 320
    // about (570, 220) in the cross's plane, so it leaves the start's wall (x = 250) at z = 220, beyond its collar.
    Restart();
    AddCross("cross", std::string(kRiser) + R"(, "I4": 8, "Pt4": [700, -100, 700])");
    const JsonView outline = Ask("cross", "outline");
    ASSERT_EQ(outline.size(), 10u);
    EXPECT_EQ(Ask("cross", "inner").size(), 10u);
    EXPECT_THAT(outline[0]["points"][0].Point(), IsAt(700, -250, 700));
    EXPECT_THAT(outline[0]["points"][2].Point(), IsAt(250, -250, 700));
    EXPECT_THAT(outline[1]["points"][2].Point(), IsAt(250, 50, 700));
}

TEST_F(CrossTest, AnUprightRoundSocketCrossIsDrawnAsTheNormalOne) {
    // The main run 300 across seen from above, and the branches' circle of 400 standing out of it on both sides.
    for (const char* style : {R"("I4": 1)", R"("I4": 2)"}) {
        Restart();
        AddCross("cross", style);
        Do(R"({"do": "put", "of": "cross", "map": {"I0": 1, "R5": 300.0, "R7": 300.0, "R11": 400.0, "R13": 400.0,
                 "I2": 1, "Pt4": [700, 0, 700], "Vt3": [0, 0, 1], "Pt5": [700, 0, -700], "Vt4": [0, 0, -1]}})");
        const JsonView outline = Ask("cross", "outline");
        ASSERT_EQ(outline.size(), 8u) << style;
        // The arc on the −n side (−Y, the normal "Vt0" × "Vt3" being +Y) reaches the circle's edge, 200 out.
        EXPECT_THAT(outline[1]["points"][1].Point(), IsAt(700, -200, 0)) << style;
        const JsonView polyline = Ask("cross", "polyline");
        ASSERT_EQ(polyline["points"].size(), 8u) << style;
        // Both arcs bulge away from the band: seen from above, one turns each way.
        const double first = polyline["bulges"][1].Real(), second = polyline["bulges"][5].Real();
        EXPECT_NEAR(first, second, 1e-9) << style;
        EXPECT_GT(std::abs(first), 0.1) << style;
        EXPECT_EQ(Ask("cross", "inner").size(), 2u) << style;
    }
}

TEST_F(CrossTest, ThePaletteResetsTheCurvatureAndKeepsTheNeighbours) {
    AddJoinedCross(R"("I4": 4, "R21": 1.5)");
    Do(R"({"do": "palette", "of": "cross", "key": "I4", "value": 1})");
    EXPECT_EQ(Real("cross", L"R21"), 1.0);
    EXPECT_EQ(Map("cross").Get(L"I4", 0), 1);
    // The normal style places its ports: the main ports 320 (the branch width times the curvature) from where the
    // axes meet, since that clears the corners at 160 by more than a collar and 50; each branch 250 + 160 out.
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(380, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt2"), IsAt(1020, 0, 0));
    EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 410, 0));
    EXPECT_THAT(Point("cross", L"Pt5"), IsAt(700, -410, 0));
    EXPECT_THAT(Ports("start")[1].at, IsAt(380, 0, 0));
    EXPECT_THAT(Ports("branch2")[0].at, IsAt(700, -410, 0));
    EXPECT_THAT(Joined("cross"), ElementsAre("start", "end", "branch1", "branch2"));

    // With a port left free the joined ducts are taken along all the same.
    Restart();
    AddJoinedCross(R"("I4": 4, "R21": 1.5)");
    Do(R"({"do": "erase", "of": "branch2"}
          {"do": "palette", "of": "cross", "key": "I4", "value": 1})");
    EXPECT_THAT(Ports("start")[1].at, IsAt(380, 0, 0));
    EXPECT_THAT(Ports("branch1")[0].at, IsAt(700, 410, 0));
    // A round cross names its diameters apart, and stores them under the widths.
    Restart();
    AddCross("cross", R"("I0": 1)");
    Do(R"({"do": "palette", "of": "cross", "key": "R18", "value": 280.0})");
    EXPECT_EQ(Real("cross", L"R11"), 280);
}

TEST_F(CrossTest, TheDescriptionsNameTheCross) {
    AddCross("cross", R"("R0": 50.0)");
    Do(R"({"do": "put", "of": "cross", "map": {"R5": 299.6, "R8": null, "Vt0": [-2, 0, 0], "Vt3": [0, 3, 0]}})");
    const std::string xml = Ask("cross", "xml").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<NormalDir name="法向量">0.000000,0.000000,-6.000000</NormalDir>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Width_Start name="起始端宽度">300</Width_Start>)"));
    // An absent key shows 0, not the row before it.
    EXPECT_THAT(xml, HasSubstr(R"(<Height_End name="终止端高度">0</Height_End>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Branch2_point name="支管2位置">700.000000,-700.000000,0.000000</Branch2_point>)"));
    // The 32 rows in their fixed order.
    std::vector<std::string> tags;
    const std::regex opening(R"(<(\w+) name=)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), opening); it != std::sregex_iterator(); ++it) {
        tags.push_back((*it)[1]);
    }
    EXPECT_THAT(tags,
                ElementsAre("VYX_DBHFITTING", "DrawStyle", "SectionType", "NormalDir", "Start_point", "Start_direction",
                            "End_point", "End_direction", "Branch1_point", "Branch1_direction", "Branch2_point",
                            "Branch2_direction", "Width_Start", "Width_End", "Width_Branch1", "Width_Branch2",
                            "Height_Start", "Height_End", "Height_Branch1", "Height_Branch2", "PlusEdge", "Curve",
                            "Object_ID", "System", "IsSingleLine", "HasLiningLine", "LiningLineType", "IsEdgeWidth",
                            "IsCentWidth", "IsEndWidth", "EdgeWidth", "CentWidth", "EndWidth"));

    const std::string list = Ask("cross", "list").Text();
    EXPECT_THAT(list, HasSubstr("暖通：四通"));
    EXPECT_THAT(list, HasSubstr("支管2，X=700.0000"));
    EXPECT_THAT(list, HasSubstr("支管1宽度：320.00"));
}

}  // namespace

namespace {

using FlangedCrossTest = CrossTest;

TEST_F(FlangedCrossTest, AStyleChangeFitsTheBranchFlangeToTheMainPorts) {
    AddCross("cross");
    AddDuct("start", {-1000, 0, 0}, {0, 0, 0}, 500);
    AddDuct("end", {1400, 0, 0}, {2400, 0, 0}, 500);
    AddDuctFlange(*this, "flange", {700, 700, 0}, {0, 1, 0}, 320);
    AddDuct("branch1", {700, 750, 0}, {700, 1700, 0}, 320);
    Do(R"({"do": "palette", "of": "cross", "key": "I4", "value": 1})");
    // The ports move where the normal style places them (380 and 1020), then a copy of the branch's flange stands at
    // each main port and the ducts are drawn back by its thickness.
    EXPECT_EQ(CountOf("TDbHvacFitting"), 4);
    EXPECT_THAT(Ports("start")[1].at, IsAt(330, 0, 0));
    EXPECT_THAT(Ports("end")[0].at, IsAt(1070, 0, 0));

    // The inserted socket has none on the main run: the ducts close the gaps to its ports again, the start now half
    // the branch, a collar and 100 beyond where the axes meet.
    Do(R"({"do": "palette", "of": "cross", "key": "I4", "value": 7})");
    EXPECT_EQ(CountOf("TDbHvacFitting"), 2);
    EXPECT_THAT(Point("cross", L"Pt0"), IsAt(390, 0, 0));
    EXPECT_THAT(Ports("start")[1].at, IsAt(390, 0, 0));
    EXPECT_THAT(Ports("end")[0].at, Point("cross", L"Pt2"));
}

}  // namespace

namespace {

/// The points of each element of an answer, in order.
std::vector<std::vector<AcGePoint3d>> ElementPoints(const JsonView& elements) {
    std::vector<std::vector<AcGePoint3d>> points;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        auto& element = points.emplace_back();
        for (std::size_t n = 0; n < elements[k]["points"].size(); ++n)
            element.push_back(elements[k]["points"][n].Point());
    }
    return points;
}

TEST_F(CrossTest, AnUprightMitredCrossWithoutSizesIsDrawnAtTheStandInsOfItsPoints) {
    // A round riser seen from above with no diameter at all: its circle and its branches' collars take the 300 that
    // place its points, so that the circle runs through the start's side points 150 off its axis.
    Do(R"({"do": "add", "as": "riser", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 7,
           "Pt0": [0, 0, -700], "Vt0": [0, 0, -1], "Pt2": [0, 0, 700], "Vt1": [0, 0, 1], "Pt4": [700, 0, 0],
           "Vt3": [1, 0, 0], "Pt5": [-700, 0, 0], "Vt4": [-1, 0, 0], "I4": 3, "I0": 1, "R0": 50.0}})");
    const std::vector<AcGePoint3d> outline = AskPoints("riser", "outline");
    ASSERT_EQ(outline.size(), 12u * 3);
    // Branch 1 edge-on at x = 700 and its collar back to 650, then the circle's half that faces it, 150 across.
    EXPECT_THAT(std::vector(outline.begin(), outline.begin() + 15), PointsAre({{700, 150, -700},
                                                                               {700, -150, -700},
                                                                               {700, -150, -700},
                                                                               {700, 150, -700},
                                                                               {650, 150, -700},
                                                                               {650, 150, -700},
                                                                               {700, -150, -700},
                                                                               {650, -150, -700},
                                                                               {650, -150, -700},
                                                                               {0, 150, -700},
                                                                               {150, 0, -700},
                                                                               {0, -150, -700},
                                                                               {0, 150, -700},
                                                                               {-150, 0, -700},
                                                                               {0, -150, -700}}));
    EXPECT_THAT(outline, SpanBox({-700, -150, -700}, {700, 150, -700}));
}

}  // namespace

TEST_F(CrossTest, AFlatOvalCrossKeepsItsPortsWhereTheyStand) {
    // No style draws a flat-oval cross, so none places its ports either.
    for (const char* style : {R"("I4": 1)", R"("I4": 2)", R"("I4": 7)"}) {
        Restart();
        AddCross("cross", style);
        Do(R"({"do": "put", "of": "cross", "map": {"I0": 2}})");
        EXPECT_EQ(Do(R"({"do": "validate", "of": "cross"})")["result"].Int(), 0) << style;
        EXPECT_THAT(Point("cross", L"Pt0"), IsAt(0, 0, 0)) << style;
        EXPECT_THAT(Point("cross", L"Pt2"), IsAt(1400, 0, 0)) << style;
        EXPECT_THAT(Point("cross", L"Pt4"), IsAt(700, 700, 0)) << style;
        EXPECT_THAT(Point("cross", L"Pt5"), IsAt(700, -700, 0)) << style;
    }
}

TEST_F(CrossTest, AMitredCrossRunsItsCoverAndCentreLinesInItsOwnOrder) {
    // The round mitred cross as its style places it: diameters 400 on the main run, 320 on the branches, the
    // branches turning off 210 from the start and reaching 350 beyond, collars of 50. Its mitre corners stand where
    // the line from the start collar's middle (50, 0) through branch 1's far collar corner (370, 300) meets the main
    // run's collar wall y = 200: x = 50 + 320 · 200 / 300.
    Do(R"({"do": "add", "as": "cross", "class": "TDbHvacFitting",
           "map": {"FitSrv": "HvacFit", "Runtime": 7, "Pt0": [0, 0, 0], "Vt0": [-1, 0, 0], "Pt2": [560, 0, 0],
                   "Vt1": [1, 0, 0], "Pt4": [210, 350, 0], "Vt3": [0, 1, 0], "Pt5": [210, -350, 0],
                   "Vt4": [0, -1, 0], "I4": 3, "I0": 1, "R0": 50.0, "I2": 1, "R5": 400.0, "R7": 400.0,
                   "R11": 320.0, "R13": 320.0}})");
    const double mitre = 50 + 320.0 * 200 / 300;
    // The cover polyline goes from the start's corner on branch 1's side across the start, round branch 2, the end
    // and branch 1, and back along the start's collar.
    const AcGePoint3d expected[] = {{0, 200, 0},    {0, -200, 0},   {50, -200, 0},    {50, -300, 0},  {50, -350, 0},
                                    {370, -350, 0}, {370, -300, 0}, {mitre, -200, 0}, {510, -200, 0}, {560, -200, 0},
                                    {560, 200, 0},  {510, 200, 0},  {mitre, 200, 0},  {370, 300, 0},  {370, 350, 0},
                                    {50, 350, 0},   {50, 300, 0},   {50, 200, 0}};
    const JsonView polyline = Ask("cross", "polyline");
    ASSERT_EQ(polyline["points"].size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_THAT(polyline["points"][k].Point(), IsAt(expected[k])) << k;
    }
    // The collars' axes, the start's from its collar out, then branch 1's, branch 2's and the end's inward; then the
    // lines from the start collar's middle to branch 1's, the end's and branch 2's.
    const auto inner = ElementPoints(Ask("cross", "inner"));
    const std::pair<AcGePoint3d, AcGePoint3d> lines[] = {
        {{50, 0, 0}, {0, 0, 0}},     {{210, 350, 0}, {210, 300, 0}}, {{210, -350, 0}, {210, -300, 0}},
        {{560, 0, 0}, {510, 0, 0}},  {{50, 0, 0}, {210, 300, 0}},    {{50, 0, 0}, {510, 0, 0}},
        {{50, 0, 0}, {210, -300, 0}}};
    ASSERT_EQ(inner.size(), std::size(lines));
    for (std::size_t k = 0; k < std::size(lines); ++k) {
        EXPECT_THAT(inner[k].front(), IsAt(lines[k].first)) << k;
        EXPECT_THAT(inner[k].back(), IsAt(lines[k].second)) << k;
    }
}

TEST_F(CrossTest, AnUprightRoundCrossInsideItsBandDrawsItsCircleFromOneSide) {
    // Branches 200 across on a main run 400 across: the branch circle lies inside the band, and its centre line is
    // the whole circle, from the start's side of it (600, 0) round by each side of the band to the end's (800, 0).
    AddCross("cross", R"("I4": 1)");
    Do(R"({"do": "put", "of": "cross", "map": {"I0": 1, "R5": 400.0, "R7": 400.0, "R11": 200.0, "R13": 200.0,
             "I2": 1, "Pt4": [700, 0, 700], "Vt3": [0, 0, 1], "Pt5": [700, 0, -700], "Vt4": [0, 0, -1]}})");
    const auto inner = ElementPoints(Ask("cross", "inner"));
    ASSERT_EQ(inner.size(), 2u);
    const AcGePoint3d arcs[2][3] = {{{600, 0, 0}, {700, -100, 0}, {800, 0, 0}},
                                    {{600, 0, 0}, {700, 100, 0}, {800, 0, 0}}};
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_EQ(inner[k].size(), 3u);
        for (std::size_t n = 0; n < 3; ++n) EXPECT_THAT(inner[k][n], IsAt(arcs[k][n])) << k << ", " << n;
    }
}
