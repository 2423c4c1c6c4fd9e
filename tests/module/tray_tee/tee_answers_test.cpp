// What tray tees answer of their bodies to other modules: the body box, the section records, and the faces of an
// upright tee seen end-on.
#include "connection/message_writer.h"
#include "connection/messages.h"
#include "electrical/electrical_fitting.h"
#include "entity/imp_base.h"
#include "tray_tee_test.h"

namespace {

using testing::SizeIs;

TEST_F(TrayTeeTest, ATeesBodyBoxHoldsTheCornersOfItsKind) {
    // The main run 1000 along X, 300 wide, 100 high; the branch rising 600 along Z, opening towards −X: the branch's
    // end stands 600 up, 50 to either side of the main run's middle.
    AddTee("down", 3, {0, 0, 0}, R"("L1": 1000.0, "L2": 600.0, "B": 300.0, "MinBr": [0, 0, 1], "MinNor": [-1, 0, 0])");
    EXPECT_THAT(Ask("down", "bodyBox"), JsonNear("[[-500, -150, 0], [500, 150, 600]]"));

    // A reducing kind 2 is boxed as the equal tee of width B, though its branch is drawn 400 wide: the branch falls
    // L2 − H = 300, the main run's box is ±100 across and 100 high.
    AddTee("up", 2, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [-1, 0, 0], "bTransFit": 1, "MinBrB": 400.0)");
    EXPECT_THAT(Ask("up", "bodyBox"), JsonNear("[[-300, -100, -300], [300, 100, 100]]"));

    // The kinds whose branch leaves through the main run's side: the main box 600 by 200 by 100, and the branch's end
    // L2 − H = 300 down (4, 9) or L2 = 400 up (5, 8).
    struct Case {
        int kind;
        const char* keys;
        const char* box;
    };
    const Case cases[] = {
        {4, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])", "[[-300, -100, -300], [300, 100, 100]]"},
        {8, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0])", "[[-300, -100, 0], [300, 100, 400]]"},
        {9, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])", "[[-300, -100, -300], [300, 100, 100]]"},
        // Kind 5 higher than wide: its branch and its cover's edge reach H − B/2 = 150 along MinNor.
        {5, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0], "H": 250.0)", "[[-300, -100, 0], [300, 150, 400]]"},
        // With MajNor along Y, away from the branch, the box shows which vector each part takes. Kind 4's main box
        // rises along MajNor to y = 100, ±100 along MinNor (Z); its branch ends 300 down, ±50 along Z, and its middle
        // section lies (L2 − H)/2 = 150 back along MajNor.
        {4, R"("MinBr": [0, 0, -1], "MajNor": [0, 1, 0], "MinNor": [0, 0, 1])", "[[-300, 0, -350], [300, 150, 100]]"},
        // Kind 9's main box rises along −MinBr, to z = 100; its branch, flush from −100 to H − B/2 = 0 along MinNor,
        // has its middle section 150 along MajNor.
        {9, R"("MinBr": [0, 0, -1], "MajNor": [0, 1, 0], "MinNor": [0, 1, 0])",
         "[[-300, -100, -300], [300, 150, 100]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AddTee("side", c.kind, {0, 0, 0}, c.keys);
        EXPECT_THAT(Ask("side", "bodyBox"), JsonNear(c.box));
        Do(R"({"do": "erase", "of": "side"})");
    }

    // Kind 7 is boxed by its own body: legs 500 along X and Y from Mid, walls 100 high, the branch 400 up along Z
    // from the outer corner (−100, −100).
    AddTee("corner", 7, {0, 0, 0},
           R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0], "MinBr2": [0, 1, 0], "MinNor2": [0, 0, 1])");
    EXPECT_THAT(Ask("corner", "bodyBox"), JsonNear("[[-100, -100, 0], [500, 500, 400]]"));

    // The level tee: its plan raised by H along "Normal"; flat without one.
    AddTee("level", 1, {0, 0, 0}, R"("Corner": 1, "Normal": [0, 0, 1])");
    EXPECT_THAT(Ask("level", "bodyBox"), JsonNear("[[-300, -100, 0], [300, 300, 100]]"));
    Do(R"({"do": "put", "of": "level", "map": {"Normal": null}})");
    EXPECT_THAT(Ask("level", "bodyBox"), JsonNear("[[-300, -100, 0], [300, 300, 0]]"));

    // Tilted by 45° about X, it has no outline and is boxed by its body: the floor from −100 to 300 along the
    // branch, its walls 100 along the opening (0, −√½, √½).
    const double r = std::sqrt(0.5);
    AddTee("tilted", 1, {0, 0, 0}, Fill(R"("MinBr": [0, $1, $1], "MajNor": [0, -$1, $1])", r));
    EXPECT_THAT(Ask("tilted", "bodyBox"),
                JsonNear(Fill("[[-300, $1, $2], [300, $3, $4]]", -200 * r, -100 * r, 300 * r, 400 * r)));
    // Standing, its outline is a side view that holds neither the branch nor the walls: it is boxed by its body, the
    // floor from −100 to L2 − B/2 = 300 up along the branch and its walls 100 along −Y.
    AddTee("standing", 1, {0, 0, 0}, R"("MinBr": [0, 0, 1], "MajNor": [0, -1, 0], "Normal": [0, -1, 0])");
    EXPECT_THAT(Ask("standing", "bodyBox"), JsonNear("[[-300, -100, -100], [300, 0, 300]]"));

    AddTee("named", 6, {0, 0, 0});
    EXPECT_THAT(Ask("named", "bodyBox"), JsonNear("null"));
}

/// A cut in the plane y = −1000, looking along +Y.
constexpr const char* kCutAcrossY = R"("face": [[-3000, -1000, -3000], [3000, -1000, -3000], [3000, -1000, 3000],
                                       [-3000, -1000, 3000]], "view": [0, 1, 0])";
/// A cut far below the tee, square to (1, 1, 1), that sees no wall of it edge-on.
constexpr const char* kCutAskew = R"("face": [[-5000, 0, 0], [0, -5000, 0], [0, 0, -5000], [-5000, 5000, -5000]],
                                     "view": [1, 1, 1])";

TEST_F(TrayTeeTest, AnUprightTeeIsCutAsTheWallsOfItsMainRunAndBranch) {
    // Kind 2 hangs its branch L2 − H = 300 below the floor: seen along Y, the two side outlines of the main run run on
    // into the flare and the branch, 50 to either side of Mid, and again the branch's sides alone. Every other wall is
    // edge-on.
    AddTee("up", 2, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [-1, 0, 0], "Cover": 1)");
    const char* side = R"([[-300, -1000, 0], [-300, -1000, 100], [300, -1000, 100], [300, -1000, 0], [175, -1000, 0],
                          [50, -1000, -150], [50, -1000, -300], [-50, -1000, -300], [-50, -1000, -150],
                          [-175, -1000, 0]])";
    const char* branch = "[[50, -1000, -150], [50, -1000, -300], [-50, -1000, -300], [-50, -1000, -150]]";
    EXPECT_THAT(Ask("up", "section", kCutAcrossY),
                JsonNear(Fill(R"([{"type": 17, "depth": -900, "points": $1}, {"type": 17, "depth": -1100, "points": $1},
                                  {"type": 17, "depth": -900, "points": $2}, {"type": 17, "depth": -1100, "points": $2}])",
                              JsonView::Parse(side), JsonView::Parse(branch))));

    // Kind 9's side at −B/2 holds the main run's side and the branch's, its opening (600 + 100 − 400)/2 from Mid.
    AddTee("side-up", 9, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])");
    EXPECT_THAT(Ask("side-up", "section", kCutAcrossY)[0],
                JsonNear(R"({"depth": -900, "points": [[-300, -1000, 0], [-300, -1000, 100], [300, -1000, 100],
                             [300, -1000, 0], [150, -1000, 0], [100, -1000, -150], [100, -1000, -300],
                             [-100, -1000, -300], [-100, -1000, -150], [-150, -1000, 0]]})"));

    // Seen askew, every polygon leaves a record; the covers follow "Cover" as each kind tests it.
    struct Case {
        int kind;
        const char* keys;
        std::size_t open, covered;
    };
    const Case cases[] = {
        {2, R"("MinBr": [0, 0, -1], "MinNor": [-1, 0, 0])", 9, 9},  // only "Cover" 1 covers it
        {4, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])", 12, 13},
        {8, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0])", 13, 13},
        {9, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])", 9, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        AddTee("t", c.kind, {0, 0, 0}, c.keys);
        EXPECT_THAT(Ask("t", "section", kCutAskew).Items(), SizeIs(c.open));
        Do(R"({"do": "put", "of": "t", "map": {"Cover": 2}})");
        EXPECT_THAT(Ask("t", "section", kCutAskew).Items(), SizeIs(c.covered));
        // The style does not change it: the polygons are not the body's.
        Do(R"({"do": "put", "of": "t", "map": {"Style": 2}})");
        EXPECT_THAT(Ask("t", "section", kCutAskew).Items(), SizeIs(c.covered));
        Do(R"({"do": "erase", "of": "t"})");
    }
    Do(R"({"do": "put", "of": "up", "map": {"Cover": 1}})");
    EXPECT_THAT(Ask("up", "section", kCutAskew).Items(), SizeIs(11));

    // The others are cut as their body: a ladder kind 7 has none.
    AddTee("corner", 7, {0, 0, 0}, R"("Style": 2)");
    EXPECT_THAT(Ask("corner", "section", kCutAskew), JsonNear("[]"));
}

TEST_F(TrayTeeTest, AnUprightTeesFacesSeenEndOnDoNotCrossThemselves) {
    // Kind 9 with its main run along Y and its branch falling along −Z: the rectangle 600 by 200 of its main run in the
    // frame (Y, X), the branch's footprint from x = −100 to H − B/2 = 0, and the two end pieces beside it.
    AddTee("t", 9, {0, 0, 0}, R"("MajBr": [0, 1, 0], "MinBr": [0, 0, -1], "MinNor": [1, 0, 0])");
    EXPECT_THAT(Ask("t", "faces"), JsonNear(R"([[[-100, -300, 0], [-100, -100, 0], [0, -100, 0], [100, -200, 0]],
                                                [[-100, -100, 0], [0, -100, 0], [0, 100, 0], [-100, 100, 0]],
                                                [[-100, 300, 0], [100, 300, 0], [0, 100, 0], [-100, 100, 0]]])"));
    // Kind 4 so: three bands, from its main run's two sides and from its end at port 1 in to the branch's footprint,
    // 200 along Y by 100 along X.
    AddTee("middle", 4, {0, 0, 0}, R"("MajBr": [0, 1, 0], "MinBr": [0, 0, -1], "MinNor": [1, 0, 0])");
    const char* bands = R"([[[100, -300, 0], [100, 300, 0], [-50, 100, 0], [-50, -100, 0]],
                            [[100, 300, 0], [-100, 300, 0], [-50, 100, 0], [50, 100, 0]],
                            [[-100, 300, 0], [-100, -300, 0], [50, -100, 0], [50, 100, 0]]])";
    EXPECT_THAT(Ask("middle", "faces"), JsonNear(bands));
    // Kind 8 so draws the outline of kind 4, and its faces cover that outline in plan, as kind 4's do, rather than
    // stand in the vertical plane of its level outline.
    AddTee("middle-down", 8, {0, 0, 0}, R"("MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MinNor": [1, 0, 0])");
    EXPECT_THAT(Ask("middle-down", "faces"), JsonNear(bands));
    // Kind 7 with its first leg along Y and its second along −X, the plane of its legs' outline seen along X: the
    // first leg's half on the +X side, from −B/2 to L1 − B/2 = 500, then the piece from its inner chamfer's end at
    // L1/2 to the second leg's, d = L1 − B/2 − (L2 − H)/2 = 350 along −X.
    AddTee(
        "corner", 7, {0, 0, 0},
        R"("MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MinBr2": [-1, 0, 0], "MinNor": [-1, 0, 0], "MinNor2": [0, 0, 1])");
    EXPECT_THAT(Ask("corner", "faces"), JsonNear(R"([[[100, -100, 0], [100, 500, 0], [0, 500, 0], [0, 100, 0]],
                                                     [[-100, 300, 0], [-350, 100, 0], [0, 100, 0], [-100, 500, 0]]])"));
}

}  // namespace

namespace {

TEST_F(TrayTeeTest, AnUprightTeesHullJoinsItsBranchToTheOpeningInItsMainRun) {
    // Kind 4 hangs its branch L2 − H = 300 down; its first section lies (L2 − H)/2 back up along MajNor, and the face
    // on the +MajBr side runs from there to the opening's edge at (L1 + B)/4 = 200.
    AddTee("middle-up", 4, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0])");
    EXPECT_THAT(Ask("middle-up", "shell")[12],
                JsonNear("[[100, -50, -150], [100, 50, -150], [200, 100, 0], [200, -100, 0]]"));
    // Kind 8 the other way up: its branch ends L2 up, its first section (H − L2)/2 lower, and the face on the +MinNor
    // side meets the opening in the main run's top.
    AddTee("middle-down", 8, {0, 0, 0}, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0])");
    EXPECT_THAT(Ask("middle-down", "shell")[13],
                JsonNear("[[-100, 50, 250], [100, 50, 250], [200, 100, 100], [-200, 100, 100]]"));
    // Kind 7's boxes follow "L": the first one's open section L/2 below its end L up, the second's end at H − L/2
    // along MajBr, B wide along a × b.
    AddTee("corner", 7, {0, 0, 0}, R"("MinBr": [0, 0, 1], "MinNor": [0, 1, 0], "L": 500.0)");
    EXPECT_THAT(Ask("corner", "shell")[10],
                JsonNear("[[0, 100, 250], [-150, 100, 100], [-150, -100, 100], [0, -100, 250]]"));

    // Kind 4's cover is one more face of its main shell; kind 8 always has its top.
    const auto faces = [&](const char* name) { return Ask(name, "draw3d").Items().size(); };
    const std::size_t open4 = faces("middle-up"), open8 = faces("middle-down");
    Do(R"({"do": "put", "of": "middle-up", "map": {"Cover": 1}})");
    Do(R"({"do": "put", "of": "middle-down", "map": {"Cover": 1}})");
    EXPECT_EQ(faces("middle-up"), open4 + 1);
    EXPECT_EQ(faces("middle-down"), open8);
}

}  // namespace

namespace {

/// What the drawing command is told when the fitting's grip is dragged.
TInterfaceModifyMsgs StartDrawing(TrayTeeTest& test, const char* name, int grip) {
    TInterfaceModifyMsgs written;
    TAcDbObjectPtr<TDbEFitting> fitting = test.Open<TDbEFitting>(name, AcDb::kForWrite);
    AcDbIntArray indices;
    indices.append(grip);
    fitting->Imp()->subMoveGripPointsAt(indices, {0, 50, 0});
    TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    return written;
}

TEST_F(TrayTeeTest, AStartDrawingGripTellsThePortItsWayAndSize) {
    // The corner tee's grip 5 starts at port 1, 400 down and 100 against its opening: the way on is from Mid to there.
    AddTee("corner", 7, {0, 0, 0}, R"("MinBr": [0, 0, -1], "MinNor": [0, 1, 0], "MinBr2": [0, 1, 0])");
    const TInterfaceModifyMsgs fromTee = StartDrawing(*this, "corner", 5);
    ASSERT_EQ(fromTee.length(), 1);
    EXPECT_EQ(fromTee[0].GetInterfaceOper(), TDb::kOperStartDrawing);
    EXPECT_EQ(fromTee[0].GetGripPosition(), 41);
    EXPECT_THAT(fromTee[0].GetMsgPoint(), IsAt(0, -100, -400));
    EXPECT_THAT(fromTee[0].GetMoveGripOffset(), IsAt(0, -100, -400));
    EXPECT_THAT(Point("corner", L"Mid"), IsAt(0, 0, 0));

    // The plain reducer's grip 4 starts at its end, back along its axis, with the end's size and the reducer to show.
    AddReducer("r", 2, {0, 0, 0}, {500, 0, 0});
    const TInterfaceModifyMsgs fromReducer = StartDrawing(*this, "r", 4);
    ASSERT_EQ(fromReducer.length(), 1);
    const TInterfaceModifyMsg& m = fromReducer[0];
    EXPECT_EQ(m.GetInterfaceOper(), TDb::kOperStartDrawing);
    EXPECT_EQ(m.GetGripPosition(), 41);
    EXPECT_THAT(m.GetMsgPoint(), IsAt(500, 0, 0));
    EXPECT_THAT(m.GetMoveGripOffset(), IsAt(-500, 0, 0));
    double width = 0, height = 0;
    m.GetSize(width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 80);
    int first = 0, second = 0;
    m.GetPreviewObjToCreate(first, second);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 3);
    EXPECT_THAT(Point("r", L"End"), IsAt(500, 0, 0));
}

}  // namespace
