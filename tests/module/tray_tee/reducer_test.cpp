// Tray reducers in a drawing: joining and following runs, grips, outlines, bodies and descriptions.
#include "tray_tee_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

TEST_F(TrayTeeTest, AReducerJoinsTwoRunsAndTheyCarryEachOtherThroughIt) {
    AddRun("wide", {-2000, 0, 0}, {0, 0, 0}, 300);
    AddRun("narrow", {500, 0, 0}, {2000, 0, 0}, 200);
    AddReducer("r", 2, {0, 0, 0}, {500, 0, 0});
    EXPECT_THAT(Joined("r"), ElementsAre("wide", "narrow"));
    // The plain kind's ports face away from its middle.
    EXPECT_THAT(Ports("r")[0].out, IsAt(-250, 0, 0));

    // The wide run dragged across the axis takes the reducer along, and the reducer the narrow run.
    Drag("wide", 1, {0, 300, 0});
    EXPECT_THAT(Point("r", L"Start"), IsAt(0, 300, 0));
    EXPECT_THAT(Point("r", L"End"), IsAt(500, 300, 0));
    EXPECT_THAT(Point("narrow", L"Start"), IsAt(500, 300, 0));
    EXPECT_THAT(Point("narrow", L"End"), IsAt(2000, 300, 0));
    EXPECT_THAT(Joined("r"), ElementsAre("wide", "narrow"));
}

TEST_F(TrayTeeTest, AReducerDraggedByAnyGripMovesWholeAndTakesItsRunsOnlyAlongOrAcross) {
    AddRun("wide", {-2000, 0, 0}, {0, 0, 0}, 300);
    AddRun("narrow", {500, 0, 0}, {2000, 0, 0}, 200);
    AddReducer("r", 2, {0, 0, 0}, {500, 0, 0});
    // Ten pixels are 100 drawing units in the usual view.
    EXPECT_THAT(AskPoints("r", "grips"), PointsAre({{0, 0, 0}, {250, 0, 0}, {500, 0, 0}, {100, 0, 0}, {400, 0, 0}}));
    // It offers a stretch nothing to move: a window over one end leaves it where it is.
    EXPECT_THAT(AskPoints("r", "stretchPoints"), IsEmpty());

    // The end grip does not stretch it.
    Drag("r", 2, {0, 100, 0});
    EXPECT_THAT(Point("r", L"Start"), IsAt(0, 100, 0));
    EXPECT_THAT(Point("r", L"End"), IsAt(500, 100, 0));
    EXPECT_THAT(Point("wide", L"Start"), IsAt(-2000, 100, 0));
    EXPECT_THAT(Point("narrow", L"End"), IsAt(2000, 100, 0));

    // Askew, it goes alone.
    Drag("r", 1, {100, 100, 0});
    EXPECT_THAT(Point("r", L"Start"), IsAt(100, 200, 0));
    EXPECT_THAT(Point("wide", L"End"), IsAt(0, 100, 0));
    EXPECT_THAT(Point("narrow", L"Start"), IsAt(500, 100, 0));

    // A start-drawing grip only starts drawing.
    const JsonView started = Drag("r", 4, {0, 50, 0});
    EXPECT_THAT(started["posted"].Items(), Not(IsEmpty()));
    EXPECT_THAT(Point("r", L"Start"), IsAt(100, 200, 0));
}

TEST_F(TrayTeeTest, AReducersPlanOutlineRunsRoundItsStations) {
    struct Case {
        int kind;
        AcGePoint3d end;
        const char* keys;
        std::vector<AcGePoint3d> corners;
    };
    const double third = 1000.0 / 3;
    const Case cases[] = {
        // The narrow end runs straight for half of L.
        {1,
         {1000, 0, 0},
         R"("B1": 300.0)",
         {{0, 150, 0}, {500, 100, 0}, {1000, 100, 0}, {1000, -100, 0}, {500, -100, 0}, {0, -150, 0}}},
        {1,
         {1000, 0, 0},
         R"("B1": 200.0, "B2": 300.0)",
         {{0, 100, 0}, {500, 100, 0}, {1000, 150, 0}, {1000, -150, 0}, {500, -100, 0}, {0, -100, 0}}},
        // The plain kind reads no L.
        {2, {600, 0, 0}, R"("L": 5000.0)", {{0, 150, 0}, {600, 100, 0}, {600, -100, 0}, {0, -150, 0}}},
        // An offset kind runs straight for a third of L at each end, from its − side.
        {3,
         {1000, 50, 0},
         R"("Reducer": 3)",
         {{0, -150, 0},
          {third, -150, 0},
          {1000 - third, -50, 0},
          {1000, -50, 0},
          {1000, 150, 0},
          {1000 - third, 150, 0},
          {third, 150, 0},
          {0, 150, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        AddReducer("r", c.kind, {0, 0, 0}, c.end, c.keys);
        EXPECT_THAT(Starts("r", "outline"), PointsAre(c.corners));
        EXPECT_THAT(PointsIn(Ask("r", "polyline")["points"]), PointsAre(c.corners));
        EXPECT_THAT(Ask("r", "faces").Items(), SizeIs(c.corners.size() / 2 - 1));
        Do(R"({"do": "erase", "of": "r"})");
    }
    AddReducer("r", 3, {0, 0, 0}, {1000, 50, 0});
    EXPECT_THAT(PointsIn(Ask("r", "faces")[1]),
                PointsAre({{third, -150, 0}, {1000 - third, -50, 0}, {1000 - third, 150, 0}, {third, 150, 0}}));
}

TEST_F(TrayTeeTest, AReducerLeavesOutTheEdgesAtItsJoinedPortsOnRequest) {
    // Never joined, no port has a joint: both end lines stay, at the start 300 wide across (0, 5000) and at the end
    // 200 wide across (1000, 5000), with the neck half of L long at the narrower end.
    AddReducer("free", 1, {0, 5000, 0}, {1000, 5000, 0}, R"("ShowCntLine": 0, "EdageWidth": 2.0, "LineColor": 5)");
    EXPECT_THAT(
        Starts("free", "outline"),
        PointsAre({{0, 5150, 0}, {500, 5100, 0}, {1000, 5100, 0}, {1000, 4900, 0}, {500, 4900, 0}, {0, 4850, 0}}));
    EXPECT_DOUBLE_EQ(Ask("free", "outline")[3]["width"].Real(), 2);
    EXPECT_EQ(Ask("free", "outline")[3]["color"].Int(), 5);

    AddRun("narrow", {1000, 0, 0}, {2000, 0, 0}, 200);
    AddReducer("r", 1, {0, 0, 0}, {1000, 0, 0}, R"("ShowCntLine": 0)");
    ASSERT_THAT(Joined("r"), ElementsAre("", "narrow"));
    EXPECT_THAT(Starts("r", "outline"),
                PointsAre({{0, 150, 0}, {500, 100, 0}, {1000, -100, 0}, {500, -100, 0}, {0, -150, 0}}));
    // The end snaps follow what it draws.
    EXPECT_THAT(
        AskPoints("r", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
        PointsAre(
            {{0, 150, 0}, {500, 100, 0}, {1000, -100, 0}, {500, -100, 0}, {0, -150, 0}, {0, 0, 0}, {1000, 0, 0}}));

    // With the run erased the end is free again, and its line comes back; the start's never went.
    Do(R"({"do": "erase", "of": "narrow"})");
    EXPECT_THAT(Joined("r"), ElementsAre("", ""));
    const std::vector<AcGePoint3d> whole = {{0, 150, 0},     {500, 100, 0},  {1000, 100, 0},
                                            {1000, -100, 0}, {500, -100, 0}, {0, -150, 0}};
    EXPECT_THAT(Starts("r", "outline"), PointsAre(whole));
    // A partner cleared to the null id joins no port, though the record holds no partner at either.
    Do(R"({"do": "put", "of": "r", "map": {"IdCNT2": {"id": null}}})");
    EXPECT_THAT(Starts("r", "outline"), PointsAre(whole));
}

TEST_F(TrayTeeTest, AReducersBodyIsOneMeshThroughItsStations) {
    AddReducer("r", 2, {0, 0, 0}, {1000, 0, 0});
    EXPECT_THAT(Ask("r", "draw3d"),
                JsonNear(R"([{"points": [[0, 150, 100], [1000, 100, 80], [1000, 100, 0], [0, 150, 0]]},
                             {"points": [[0, 150, 0], [1000, 100, 0], [1000, -100, 0], [0, -150, 0]]},
                             {"points": [[0, -150, 0], [1000, -100, 0], [1000, -100, 80], [0, -150, 100]]}])"));
    Do(R"({"do": "put", "of": "r", "map": {"Cover": 2}})");
    EXPECT_THAT(Ask("r", "draw3d")[3]["points"],
                JsonNear("[[0, -150, 100], [1000, -100, 80], [1000, 100, 80], [0, 150, 100]]"));
    EXPECT_THAT(Ask("r", "bodyBox"), JsonNear("[[0, -150, 0], [1000, 150, 100]]"));
    EXPECT_THAT(Ask("r", "shell").Items(), SizeIs(6));

    // The flat-bottom kind's neck has the end's width and the start's height.
    AddReducer("flat", 1, {0, 1000, 0}, {1000, 1000, 0});
    EXPECT_THAT(Ask("flat", "draw3d")[1]["points"],
                JsonNear("[[500, 1100, 100], [1000, 1100, 80], [1000, 1100, 0], [500, 1100, 0]]"));
    EXPECT_THAT(Ask("flat", "bodyBox"), JsonNear("null"));
    EXPECT_THAT(Ask("flat", "shell"), JsonNear("[]"));

    AddReducer("offset", 3, {0, 2000, 0}, {1000, 2050, 0});
    EXPECT_THAT(Ask("offset", "draw3d").Items(), SizeIs(3 * 3));
    EXPECT_THAT(Ask("offset", "shell").Items(), SizeIs(14));
    EXPECT_THAT(Ask("offset", "bodyBox"), JsonNear("[[0, 1850, 0], [1000, 2150, 100]]"));
}

TEST_F(TrayTeeTest, APlainLaddersRungsLieAtAThirdAndAtTwoThirdsOfItsSide) {
    AddReducer("ladder", 2, {0, 0, 0}, {1000, 0, 0}, R"("Style": 2, "B2": 300.0)");
    const std::vector<JsonView> faces = Ask("ladder", "draw3d").Items();
    // Two rails and two rungs, each a box of six faces.
    ASSERT_THAT(faces, SizeIs(4 * 6));
    const auto span = [&](int box) {
        double low = 1e9, high = -1e9;
        for (int i = box * 6; i < box * 6 + 6; ++i) {
            for (const AcGePoint3d& point : PointsIn(faces[i]["points"])) {
                low = std::min(low, point.x);
                high = std::max(high, point.x);
            }
        }
        return std::pair(low, high);
    };
    EXPECT_NEAR(span(2).first, 1000.0 / 3 - 25, 1e-6);
    EXPECT_NEAR(span(2).second, 1000.0 / 3 + 25, 1e-6);
    EXPECT_NEAR(span(3).first, 2000.0 / 3, 1e-6);
    EXPECT_NEAR(span(3).second, 2000.0 / 3 + 50, 1e-6);

    // The flat-bottom kind has no ladder.
    AddReducer("flat", 1, {0, 1000, 0}, {1000, 1000, 0}, R"("Style": 2)");
    EXPECT_THAT(Ask("flat", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ask("flat", "outline").Items(), SizeIs(6));
}

TEST_F(TrayTeeTest, AReducersBoardsRunFromSectionToSection) {
    const char* boards = R"("HaveClapboard": 1, "ShowClapboard": 1, "ClapboardMainBr": [0, 1, 0],
        "HasCenLine": 1, "ClapboardData": "50*1;300*2;", "ClapboardData2": "40*1;200*2;")";
    AddReducer("r", 3, {0, 0, 0}, {1000, 50, 0}, boards);
    const JsonView inner = Ask("r", "inner");
    ASSERT_THAT(inner.Items(), SizeIs(2));
    EXPECT_THAT(inner[0], JsonNear(R"({"points": [[0, 0, 0], [1000, 50, 0], [1000, 50, 0]], "marker": -1})"));
    EXPECT_THAT(inner[1],
                JsonNear(R"({"points": [[0, -100, 0], [1000, -10, 0], [1000, -10, 0]], "marker": -2, "color": 3})"));
    // After the mesh of three bands of three faces, boards 100 high at the start and 80 at the end.
    EXPECT_THAT(Ask("r", "draw3d")[9]["points"],
                JsonNear("[[0, -100, 0], [1000, -10, 0], [1000, -10, 80], [0, -100, 100]]"));

    // Lists that do not pair draw no boards, in plan or in 3D; hidden boards neither.
    Do(R"({"do": "put", "of": "r", "map": {"ClapboardData": "50*1;100*2;300*3;"}})");
    EXPECT_EQ(AskResult("r", "inner"), 0);
    EXPECT_THAT(Ask("r", "inner").Items(), SizeIs(1));
    EXPECT_THAT(Ask("r", "draw3d").Items(), SizeIs(3 * 3));
    Do(R"({"do": "put", "of": "r", "map": {"ShowClapboard": 0}})");
    EXPECT_EQ(AskResult("r", "inner"), 1);
}

TEST_F(TrayTeeTest, AnUprightReducerIsDrawnEndOn) {
    AddReducer("r", 1, {0, 0, 0}, {0, 0, 1000}, R"("Normal": [0, 1, 0], "EdageWidth": 2.0, "Cover": 1)");
    // The end's section inside the start's, both on the start's floor line, and two cover lines.
    const std::vector<JsonView> outline = Ask("r", "outline").Items();
    ASSERT_THAT(outline, SizeIs(9));
    EXPECT_DOUBLE_EQ(outline[2]["width"].Real(), 2);
    EXPECT_DOUBLE_EQ(outline[3]["width"].Real(), 0);
    EXPECT_THAT(PointsIn(Ask("r", "polyline")["points"]), PointsAre({{-100, 80, 0}, {-100, 0, 0}, {100, 0, 0}}));
    // The walls between the two sections, whatever the cover lines, each face running round its corners: from the
    // end's top on the − side down to its floor, across to the start's and up.
    EXPECT_THAT(Ask("r", "faces"), JsonNear(R"([[[-100, 80, 0], [-100, 0, 0], [-150, 0, 0], [-150, 100, 0]],
                                                [[100, 0, 0], [100, 80, 0], [150, 100, 0], [150, 0, 0]]])"));
    // The plain kind's faces start from the start's walls.
    AddReducer("plain", 2, {0, 0, 0}, {0, 0, 1000}, R"("Normal": [0, 1, 0], "Cover": 1)");
    EXPECT_THAT(Ask("plain", "faces"), JsonNear(R"([[[-150, 100, 0], [-150, 0, 0], [-100, 0, 0], [-100, 80, 0]],
                                                    [[150, 0, 0], [150, 100, 0], [100, 80, 0], [100, 0, 0]]])"));
    // In 3D it rises along its axis, its walls towards "Normal".
    EXPECT_THAT(Ask("r", "draw3d")[0]["points"],
                JsonNear("[[150, 100, 0], [100, 100, 500], [100, 0, 500], [150, 0, 0]]"));
    // It has no centre line.
    Do(R"({"do": "put", "of": "r", "map": {"HasCenLine": 1}})");
    EXPECT_THAT(Ask("r", "inner"), JsonNear("[]"));
    // Its end snaps are the starts of every line it draws, then its ports.
    Do(R"({"do": "put", "of": "r", "map": {"Cover": 0}})");
    EXPECT_THAT(AskPoints("r", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{-100, 80, 0},
                           {-100, 0, 0},
                           {100, 0, 0},
                           {-100, 80, 0},
                           {-150, 100, 0},
                           {100, 80, 0},
                           {150, 100, 0},
                           {0, 0, 0},
                           {0, 0, 1000}}));
}

TEST_F(TrayTeeTest, AnUprightOffsetReducersCoverLineTopsItsEndSectionWhicheverEndIsTaller) {
    // Seen end-on along Z: the start's section spans 300 along X from (−150, 0), the end's 200 from the same side, to
    // (50, 0); the walls rise along Y towards "Normal", 100 at the start. The end's cover line runs across its own top,
    // from its + side at (50, H2) to its − side at (−150, H2), lower than the start's, level with it or higher; only a
    // taller end adds its − side above the start's. (A line's points are its start, its end and its end again.)
    for (const auto& [name, h2, edges] : {std::tuple{"lower", 80.0, 7}, {"even", 100.0, 7}, {"taller", 140.0, 8}}) {
        SCOPED_TRACE(name);
        AddReducer(name, 4, {0, 0, 0}, {0, 0, 1000},
                   Fill(R"("Mndir": [0, 0, 1], "Brdir": [1, 0, 0], "Normal": [0, 1, 0], "H2": $1, "Cover": 1)", h2));
        const std::vector<JsonView> outline = Ask(name, "outline").Items();
        ASSERT_THAT(outline, SizeIs(edges));
        EXPECT_THAT(PointsIn(outline[3]["points"]), PointsAre({{150, 100, 0}, {-150, 100, 0}, {-150, 100, 0}}));
        EXPECT_THAT(PointsIn(outline[4]["points"]), PointsAre({{50, h2, 0}, {-150, h2, 0}, {-150, h2, 0}}));
        EXPECT_THAT(PointsIn(outline[6]["points"]), PointsAre({{50, h2, 0}, {50, 0, 0}, {50, 0, 0}}));
    }
    // The taller end's − side rises past the start's top at (−150, 100) to its own, where its cover line ends.
    EXPECT_THAT(PointsIn(Ask("taller", "outline")[7]["points"]),
                PointsAre({{-150, 100, 0}, {-150, 140, 0}, {-150, 140, 0}}));
}

TEST_F(TrayTeeTest, TurningAndScalingAReducerCarryItsDirectionsAndOnlyItsPresentSizes) {
    AddReducer("r", 3, {0, 0, 0}, {1000, 50, 0}, R"("ClapboardMainBr": [0, 1, 0])");
    Do(R"({"do": "rotate", "of": "r", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Map("r").Get(L"Mndir", AcGeVector3d()), IsAt(0, 1, 0));
    EXPECT_THAT(Map("r").Get(L"Brdir", AcGeVector3d()), IsAt(-1, 0, 0));
    EXPECT_THAT(Map("r").Get(L"ClapboardMainBr", AcGeVector3d()), IsAt(-1, 0, 0));
    EXPECT_THAT(Ports("r")[1].at, IsAt(-50, 1000, 0));
    EXPECT_THAT(Ports("r")[0].out, IsAt(0, -1, 0));
    EXPECT_THAT(Starts("r", "outline")[1], IsAt(150, 1000.0 / 3, 0));

    // Turned about its axis, its walls rise the other way up.
    Do(R"({"do": "rotate", "of": "r", "about": [0, 0, 0], "degrees": 180, "axis": [0, 1, 0]})");
    EXPECT_THAT(Map("r").Get(L"Normal", AcGeVector3d()), IsAt(0, 0, -1));
    EXPECT_THAT(Ask("r", "bodyBox"), JsonNear("[[-150, 0, -100], [150, 1000, 0]]"));

    AddReducer("plain", 2, {0, 5000, 0}, {500, 5000, 0}, R"("L": null)");
    Do(R"({"do": "scale", "of": "plain", "about": [0, 5000, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("plain").Get(L"B1", 0.0), 600);
    EXPECT_DOUBLE_EQ(Map("plain").Get(L"H2", 0.0), 160);
    EXPECT_THAT(Point("plain", L"End"), IsAt(1000, 5000, 0));
    EXPECT_FALSE(Map("plain").Has(L"L"));
}

TEST_F(TrayTeeTest, AReducerNamesItsKindInEachStyleAndDescribesItself) {
    AddReducer("r", 3, {0, 0, -3.7}, {1000, 50, -3.7}, R"("Style": 2, "Type": "XQJ-300/200")");
    const JsonView tips = Ask("r", "tips");
    EXPECT_EQ(tips["对象类型"].Text(), "梯式下平左偏移异径接头");
    EXPECT_EQ(tips["中心标高"].Text(), "-3");
    EXPECT_EQ(tips["宽度2"].Text(), "200");
    EXPECT_EQ(Ask("r", "kind").Text(), "VYX_EREDUCER");
    EXPECT_THAT(Ask("r", "list").Text(),
                HasSubstr("\n\t\t\t\t\t宽度2: 200\n\t\t\t\t\t高度1: 100\n\t\t\t\t\t高度2: 80\n"));

    // The boards' rows only when they are shown.
    Do(R"({"do": "put", "of": "r", "map": {"HaveClapboard": 1, "ShowClapboard": 0, "ClapboardMainBr": [0, 1, 0]}})");
    EXPECT_THAT(Ask("r", "xml").Text(), Not(HasSubstr("ClapboardMainBr")));
    Do(R"({"do": "put", "of": "r", "map": {"ShowClapboard": 1}})");
    EXPECT_THAT(Ask("r", "xml").Text(), HasSubstr("<ClapboardMainBr name=\"隔板向量1\""));
    const std::string moved = Ask("r", "xml", R"("matrix": [1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])").Text();
    EXPECT_THAT(moved, HasSubstr(">10.000000,0.000000,-3.700000</Start>"));
    EXPECT_THAT(moved, HasSubstr(">1.000000,0.000000,0.000000</Mndir>"));

    Do(R"({"do": "put", "of": "r", "map": {"Style": 0, "Reducer": 1}})");
    EXPECT_EQ(Ask("r", "tips")["对象类型"].Text(), "槽式下平异径接头");
}

TEST_F(TrayTeeTest, AReducerOfNoKnownKindOrLackingAKeyDrawsNothing) {
    // Neither a centre line nor boards stand in for an outline that cannot be drawn.
    const char* inner = R"("HasCenLine": 1, "HaveClapboard": 1, "ShowClapboard": 1, "ClapboardMainBr": [0, 1, 0],
        "ClapboardData": "50*1;300*2;", "ClapboardData2": "40*1;200*2;")";
    AddReducer("unknown", 7, {0, 0, 0}, {1000, 0, 0}, inner);
    // Its grips stay, the move grip between its ports, but a drag leaves it where it is.
    EXPECT_THAT(AskPoints("unknown", "grips"),
                PointsAre({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {100, 0, 0}, {900, 0, 0}}));
    Do(R"({"do": "grip", "of": "unknown", "index": 1, "by": [0, 300, 0]})");
    EXPECT_THAT(Ask("unknown", "map")["Start"], JsonNear("[0, 0, 0]"));
    EXPECT_THAT(Ask("unknown", "outline"), JsonNear("[]"));
    EXPECT_THAT(Ask("unknown", "inner"), JsonNear("[]"));
    EXPECT_THAT(Ask("unknown", "draw2d"), JsonNear("[]"));
    EXPECT_THAT(Ask("unknown", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ask("unknown", "shell"), JsonNear("[]"));
    EXPECT_EQ(Ask("unknown", "tips")["对象类型"].Text(), "");

    AddReducer("bare", 3, {0, 1000, 0}, {1000, 1000, 0}, R"("Brdir": null, "Mndir": [0, 0, 0])");
    EXPECT_THAT(Ask("bare", "outline"), JsonNear("[]"));
    EXPECT_THAT(Ask("bare", "polyline"), JsonNear("null"));
    EXPECT_THAT(Ask("bare", "faces"), JsonNear("[]"));
    EXPECT_THAT(Ask("bare", "bodyBox"), JsonNear("null"));
    EXPECT_THAT(AskPoints("bare", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{0, 1000, 0}, {1000, 1000, 0}}));

    // A kind, an end and a normal alone give no centre line from the origin.
    Do(R"({"do": "add", "as": "sparse", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 4,
           "Reducer": 1, "End": [1000, 0, 0], "Normal": [0, 0, 1], "HasCenLine": 1}})");
    EXPECT_THAT(Ask("sparse", "inner"), JsonNear("[]"));
    EXPECT_EQ(AskResult("sparse", "inner"), 0);
    EXPECT_THAT(Ask("sparse", "draw2d"), JsonNear("[]"));
}

}  // namespace
