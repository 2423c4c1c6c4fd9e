#include <algorithm>
#include <tuple>

#include "connection/message_writer.h"
#include "connection/messages.h"
#include "electrical/electrical_fitting.h"
#include "entity/imp_base.h"
#include "kernel/draw_stream.h"
#include "tray_fitting_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST_F(TrayFittingTest, CrossesJoinAtTheirPortsAndTakeEachOtherAlong) {
    AddCross("a", {0, 0, 0});
    AddCross("b", {1000, 0, 0});
    EXPECT_THAT(Joined("a"), ElementsAre("", "b", "", ""));
    EXPECT_THAT(Joined("b"), ElementsAre("a", "", "", ""));
    EXPECT_THAT(Ports("a")[2].at, IsAt(0, 500, 0));
    EXPECT_THAT(Ports("a")[0].out, IsAt(-500, 0, 0));

    // Along the main axis or across it, the neighbour comes too.
    Drag("a", 1, {0, 200, 0});
    EXPECT_THAT(Ports("b")[0].at, IsAt(500, 200, 0));
    EXPECT_THAT(Map("b").Get(L"Mid", AcGePoint3d()), IsAt(1000, 200, 0));
    // Dragged aslant, it leaves the neighbour behind.
    Drag("a", 1, {100, 100, 0});
    EXPECT_THAT(Map("a").Get(L"Mid", AcGePoint3d()), IsAt(100, 300, 0));
    EXPECT_THAT(Map("b").Get(L"Mid", AcGePoint3d()), IsAt(1000, 200, 0));
}

TEST_F(TrayFittingTest, ACrossCarriesATrayRunAndLeavesOutTheEdgeWhereItJoins) {
    AddCross("a", {0, 0, 0}, R"("ShowCntLine": 0)");
    // Never joined, no port has a joint: the four ends stay with the eight sides and four chamfers.
    EXPECT_THAT(Ask("a", "outline").Items(), SizeIs(16));
    Do(R"({"do": "add", "as": "run", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [-2500, 0, 0], "End": [-500, 0, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
    EXPECT_THAT(Joined("a"), ElementsAre("run", "", "", ""));
    EXPECT_THAT(Ask("a", "outline").Items(), SizeIs(15));
    Drag("a", 1, {0, 200, 0});
    EXPECT_THAT(Ports("run")[0].at, IsAt(-2500, 200, 0));
    EXPECT_THAT(Ports("run")[1].at, IsAt(-500, 200, 0));
}

TEST_F(TrayFittingTest, ACrossErasedAfterARunWasMirroredOffItComesBackJoinedAsItWas) {
    AddCross("a", {0, 0, 0});
    for (const auto& [name, start, end] : {std::tuple{"west", AcGePoint3d(-500, 0, 0), AcGePoint3d(-2500, 0, 0)},
                                           std::tuple{"north", AcGePoint3d(0, 500, 0), AcGePoint3d(0, 2500, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }
    EXPECT_THAT(Joined("a"), ElementsAre("west", "", "north", ""));
    // Mirrored about its joint, the run turns back over the cross and stays joined, facing the way that it does.
    Do(R"({"do": "mirror", "of": "west", "about": [-500, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ports("west")[0].out, IsAt(-2000, 0, 0));
    Do(R"({"do": "erase", "of": "a"} {"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("west", "", "north", ""));
    EXPECT_THAT(Joined("west"), ElementsAre("a", ""));
    EXPECT_THAT(Joined("north"), ElementsAre("a", ""));
}

TEST_F(TrayFittingTest, UndoingAMirrorThatSwappedACrossesArmsGivesEachRunItsOwnPortBack) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    AddCross("a", {0, 0, 0});
    for (const auto& [name, start, end] : {std::tuple{"west", AcGePoint3d(-500, 0, 0), AcGePoint3d(-2500, 0, 0)},
                                           std::tuple{"east", AcGePoint3d(500, 0, 0), AcGePoint3d(2500, 0, 0)},
                                           std::tuple{"south", AcGePoint3d(0, -500, 0), AcGePoint3d(0, -2500, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }
    // The cross follows the mirror of the southern run, so that its first arm now points east, where the western run
    // is taken along.
    Do(R"({"do": "erase", "of": "east"}
       {"do": "mirror", "of": "south", "about": [0, -500, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ports("a")[0].at, IsAt(500, 0, 0));
    EXPECT_THAT(Joined("a")[0], "west");
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("west", "", "", "south"));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("west", "east", "", "south"));
}

// A DXF file holds no record, so opening one offers each run that was moved apart from the cross back to it. A run
// belongs at the port whose key names it, even where another of the cross's ports lies free: a main run at its own
// main port, a branch never on the main axis.
TEST_F(TrayFittingTest, RunsMovedApartFromACrossComeBackFromADxfFileAtTheirOwnPorts) {
    AddCross("a", {0, 0, 0});
    for (const auto& [name, start, end] : {std::tuple{"west", AcGePoint3d(-500, 0, 0), AcGePoint3d(-2500, 0, 0)},
                                           std::tuple{"east", AcGePoint3d(500, 0, 0), AcGePoint3d(2500, 0, 0)},
                                           std::tuple{"north", AcGePoint3d(0, 500, 0), AcGePoint3d(0, 2500, 0)},
                                           std::tuple{"south", AcGePoint3d(0, -500, 0), AcGePoint3d(0, -2500, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }
    // The western port is left free, and the eastern and northern runs lift off their ports.
    Do(R"({"do": "erase", "of": "west"} {"do": "move", "of": ["east", "north"], "by": [0, 0, 800]})");
    EXPECT_THAT(Ports("east")[0].at, IsAt(500, 0, 800));
    EXPECT_THAT(Joined("a"), ElementsAre("", "east", "north", "south"));
    SaveAndOpen("dxf");
    EXPECT_THAT(Joined("a"), ElementsAre("", "east", "north", "south"));
    EXPECT_THAT(Joined("east"), ElementsAre("a", ""));
    EXPECT_THAT(Joined("north"), ElementsAre("a", ""));
    // The next command's work at its end finds nothing to mend, and undoing a move of a run gives each its port back.
    Do(R"({"do": "move", "of": "east", "by": [0, 0, -800]})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "east", "north", "south"));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ports("east")[0].at, IsAt(500, 0, 800));
    EXPECT_THAT(Joined("a"), ElementsAre("", "east", "north", "south"));
}

TEST_F(TrayFittingTest, ACrossMirroredAcrossItsMinorArmsJoinsNoRunTwice) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    AddCross("a", {0, 0, 0});
    for (const auto& [name, start, end] : {std::tuple{"north", AcGePoint3d(0, 500, 0), AcGePoint3d(0, 2000, 0)},
                                           std::tuple{"south", AcGePoint3d(0, -500, 0), AcGePoint3d(0, -2000, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }
    // The northern run follows the mirror to the south, and the northern arm, which it has not reached yet when the
    // cross looks for what faces that arm, stays free.
    Do(R"({"do": "erase", "of": "south"} {"do": "mirror", "of": "a", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    EXPECT_THAT(Ports("north")[0].at, IsAt(0, -500, 0));
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "", "north"));
}

TEST_F(TrayFittingTest, UndoGivesACrossBackTheRunThatACopyLaidOnItTookOver) {
    AddCross("a", {0, 0, 0});
    Do(R"({"do": "add", "as": "north", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 500, 0], "End": [0, 2000, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
    Do(R"({"do": "copy", "of": "north", "as": ["over"], "by": [0, 0, 0]})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "over", ""));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "north", ""));
    EXPECT_THAT(Joined("north"), ElementsAre("a", ""));
}

// A run dragged onto a port is joined as the drag ends, while the run is still open for the drag: the cross must still
// see that the run has a port there. A port holds one partner, so the run that had been lifted off that port, and
// stayed joined there, lets the cross go.
TEST_F(TrayFittingTest, ARunDraggedOntoAPortTakesItFromTheRunThatWasLiftedOff) {
    AddCross("a", {0, 0, 0});
    for (const auto& [name, start, end] :
         {std::tuple{"north", AcGePoint3d(0, 500, 0), AcGePoint3d(0, 2000, 0)},
          std::tuple{"south", AcGePoint3d(0, -500, 0), AcGePoint3d(0, -2000, 0)},
          std::tuple{"stray", AcGePoint3d(1000, -2000, 0), AcGePoint3d(1000, -500, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, start, end);
    }
    Do(R"({"do": "move", "of": "south", "by": [0, 0, 800]})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "north", "south"));
    EXPECT_THAT(Joined("south"), ElementsAre("a", ""));

    // The middle grip moves the stray run across its axis, so that its end comes to lie on the southern port, at
    // (0, −500, 0), facing +Y against the port's −Y.
    Drag("stray", 1, {-1000, 0, 0});
    EXPECT_THAT(Ports("stray")[1].at, IsAt(0, -500, 0));
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "north", "stray"));
    EXPECT_THAT(Joined("stray"), ElementsAre("", "a"));
    EXPECT_THAT(Joined("south"), ElementsAre("", ""));
    EXPECT_THAT(Joined("north"), ElementsAre("a", ""));
    EXPECT_THAT(Ask("", "record"), JsonNear(R"([
        {"owner": "a", "at": [-500, 0, 0], "joined": null}, {"owner": "a", "at": [500, 0, 0], "joined": null},
        {"owner": "a", "at": [0, 500, 0], "joined": "north"}, {"owner": "a", "at": [0, -500, 0], "joined": "stray"},
        {"owner": "north", "at": [0, 500, 0], "joined": "a"}, {"owner": "north", "at": [0, 2000, 0], "joined": null},
        {"owner": "south", "at": [0, -500, 800], "joined": null},
        {"owner": "south", "at": [0, -2000, 800], "joined": null},
        {"owner": "stray", "at": [0, -2000, 0], "joined": null}, {"owner": "stray", "at": [0, -500, 0], "joined": "a"}
    ])"));
    // Undone, the drag gives the port back to the lifted run.
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "north", "south"));
    EXPECT_THAT(Joined("south"), ElementsAre("a", ""));
    EXPECT_THAT(Joined("stray"), ElementsAre("", ""));
}

TEST_F(TrayFittingTest, ACrossFreesOnePortAtATime) {
    AddCross("a", {0, 0, 0});
    TAcDbObjectPtr<TDbEFitting> cross = Open<TDbEFitting>("a", AcDb::kForWrite);
    TDbXDataMap& map = *cross->GetSpecialtyData();
    const AcDbObjectId other = Id("a");
    map.SetAt(L"IdCNT2", other);
    map.SetAt(L"IdCNT4", other);
    EXPECT_EQ(cross->Imp()->RemoveInterfaceRelation({}, other), 1);
    EXPECT_EQ(map.Get(L"IdCNT2", other), AcDbObjectId());
    EXPECT_EQ(map.Get(L"IdCNT4", AcDbObjectId()), other);
}

TEST_F(TrayFittingTest, ACreateGripStartsTheDrawingCommandAndLeavesTheCross) {
    Do(R"({"do": "set", "context": {"CabGripCmd": "TRAYDRAW"}})");
    AddCross("a", {0, 0, 0}, R"("L": 600.0)");
    const TDbXDataMap before = Map("a");
    EXPECT_THAT(Drag("a", 6, {50, 0, 0})["posted"], JsonNear(R"(["\u001b", "TRAYDRAW\n"])"));
    EXPECT_TRUE(Map("a") == before);

    // The command is told of port 2, 300 along the main axis, for the cross itself.
    AddCross("b", {0, 2000, 0}, R"("L": 600.0)");
    TInterfaceModifyMsgs written;
    {
        TAcDbObjectPtr<TDbEFitting> cross = Open<TDbEFitting>("b", AcDb::kForWrite);
        AcDbIntArray createGrip;
        createGrip.append(6);
        cross->Imp()->subMoveGripPointsAt(createGrip, {50, 0, 0});
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    }
    ASSERT_EQ(written.length(), 1);
    EXPECT_EQ(written[0].GetInterfaceOper(), TDb::kOperStartDrawing);
    EXPECT_EQ(written[0].GetGripPosition(), TDb::kDrawGrip + 1);
    EXPECT_THAT(written[0].GetMsgPoint(), IsAt(300, 2000, 0));
    EXPECT_THAT(written[0].GetMoveGripOffset(), IsAt(300, 0, 0));
    EXPECT_EQ(written[0].GetMsgOperateOn(), Id("b"));
}

TEST_F(TrayFittingTest, AnUprightCrossTellsTheDrawingCommandOfItsGripsPortsAlongItsBranchDirections) {
    AddCross("a", {1000, 2000, 3000},
             R"("Cross": 2, "MajBr": [0, 1, 0], "MinBr": [0, 0, 1], "MajNor": [0, 0, 1], "MinNor": [0, 1, 0])");
    const auto tell = [&](int grip) {
        TInterfaceModifyMsgs written;
        TAcDbObjectPtr<TDbEFitting> cross = Open<TDbEFitting>("a", AcDb::kForWrite);
        AcDbIntArray createGrip;
        createGrip.append(grip);
        cross->Imp()->subMoveGripPointsAt(createGrip, {50, 0, 0});
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
        EXPECT_EQ(written.length(), 1);
        return written.isEmpty() ? TInterfaceModifyMsg() : written[0];
    };
    // Port 1 lies half the length down MajBr and half the height down MajNor, and faces down MajBr as a unit vector.
    const TInterfaceModifyMsg first = tell(5);
    EXPECT_EQ(first.GetGripPosition(), TDb::kDrawGrip);
    EXPECT_THAT(first.GetMsgPoint(), IsAt(1000, 1500, 2950));
    EXPECT_THAT(first.GetMoveGripOffset(), IsAt(0, -1, 0));
    // Port 4 lies half the length up MinBr, half the height down MinNor, and faces up MinBr.
    const TInterfaceModifyMsg fourth = tell(8);
    EXPECT_EQ(fourth.GetGripPosition(), TDb::kDrawGrip + 3);
    EXPECT_THAT(fourth.GetMsgPoint(), IsAt(1000, 1950, 3500));
    EXPECT_THAT(fourth.GetMoveGripOffset(), IsAt(0, 0, 1));
}

TEST_F(TrayFittingTest, AnUprightCrossTellsOfADragFromItsGripAndTestsItAgainstTheBranchDirections) {
    // MajBr runs along X while MinNor, which carries ports 1 and 2, runs along Y: the grips stand apart from the ports.
    const char* upright =
        R"("Cross": 2, "MajBr": [1, 0, 0], "MinBr": [0, 0, 1], "MajNor": [0, 0, 1], "MinNor": [0, 1, 0])";
    const auto drag = [&](const char* name, int grip, const AcGeVector3d& offset) {
        AddCross(name, {1000, 2000, 3000}, upright);
        TInterfaceModifyMsgs written;
        TAcDbObjectPtr<TDbEFitting> cross = Open<TDbEFitting>(name, AcDb::kForWrite);
        AcDbIntArray grips;
        grips.append(grip);
        cross->Imp()->subMoveGripPointsAt(grips, offset);
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
        return written;
    };
    // The first port grip stands at Mid - MajBr L/2 - MajNor H/2; an offset square to MajBr passes the test.
    const TInterfaceModifyMsgs port = drag("a", 0, {0, 100, 100});
    ASSERT_EQ(port.length(), 1);
    EXPECT_THAT(port[0].GetMsgPoint(), IsAt(500, 2000, 2950));
    EXPECT_EQ(port[0].GetGripPosition(), TDb::kFittingPortGrip);
    // The centre grip's offset along MajBr passes; one along MinNor, square to both branch directions, does not.
    const TInterfaceModifyMsgs centre = drag("b", 1, {100, 0, 0});
    ASSERT_EQ(centre.length(), 1);
    EXPECT_THAT(centre[0].GetMsgPoint(), IsAt(1000, 2000, 3000));
    EXPECT_EQ(centre[0].GetGripPosition(), TDb::kMoveGrip);
    EXPECT_EQ(drag("c", 1, {0, 100, 0}).length(), 0);
}

TEST_F(TrayFittingTest, ASlantedCrossShowsItsMinorGripsOnTheArmsAndTellsOfItsPorts) {
    // Drawn with its minor arms at 60 degrees; its ports lie square to the main axis all the same.
    AddCross("a", {0, 0, 0}, R"("MajBr": [1, 0, 0], "MinBr": [0.5, 0.8660254037844386, 0])");
    const std::vector<AcGePoint3d> grips = AskPoints("a", "grips");
    ASSERT_THAT(grips, SizeIs(9));
    EXPECT_THAT(grips[3], IsAt(250, 433.013, 0));
    EXPECT_THAT(grips[4], IsAt(-250, -433.013, 0));
    // Ten pixels, 100 here, inwards from the arm's end.
    EXPECT_THAT(grips[7], IsAt(200, 346.410, 0));
    EXPECT_THAT(Ports("a")[2].at, IsAt(0, 500, 0));

    TInterfaceModifyMsgs written;
    {
        TAcDbObjectPtr<TDbEFitting> cross = Open<TDbEFitting>("a", AcDb::kForWrite);
        AcDbIntArray portGrip;
        portGrip.append(3);
        cross->Imp()->subMoveGripPointsAt(portGrip, {0, 200, 0});
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    }
    ASSERT_EQ(written.length(), 1);
    EXPECT_THAT(written[0].GetMsgPoint(), IsAt(0, 500, 0));
    EXPECT_EQ(written[0].GetGripPosition(), TDb::kFittingPortGrip + 2);
    EXPECT_THAT(Map("a").Get(L"Mid", AcGePoint3d()), IsAt(0, 200, 0));
}

TEST_F(TrayFittingTest, The3dBodyLeavesTheCornerStyleAsItWas) {
    AddCross("a", {0, 0, 0});
    Ask("a", "draw3d");
    EXPECT_FALSE(Map("a").Has(L"Corner"));
    // It writes the minor axis and the ports, which the description reads.
    EXPECT_THAT(Map("a").Get(L"connectPoint4", AcGePoint3d()), IsAt(0, -500, 0));

    Do(R"({"do": "put", "of": "a", "map": {"Cross": 3}})");
    QXGiExplodeDraw stream;
    EXPECT_EQ(Open<TDbEFitting>("a")->Imp()->ExplodeOrDraw3d(stream), Acad::eInvalidInput);
    EXPECT_THAT(Ask("a", "outline"), JsonNear("[]"));
    EXPECT_THAT(Ask("a", "polyline"), JsonNear("null"));
    EXPECT_THAT(Ask("a", "bodyBox"), JsonNear("null"));
}

TEST_F(TrayFittingTest, TheShellIsTheSquareBoxAndTheExtentsAColumnAtTheMiddle) {
    AddCross("a", {0, 0, 0}, R"("Corner": 1, "MinBr": [0.5, 0.8660254, 0], "InclineFit": 1)");
    EXPECT_THAT(Ask("a", "shell").Items(), SizeIs(26));
    EXPECT_THAT(AskPoints("a", "bodyBox"), PointsAre({{-500, -500, 0}, {500, 500, 100}}));
    AddCross("b", {10, 20, 30}, R"("H": 80.0)");
    EXPECT_THAT(AskPoints("b", "extents"), PointsAre({{10, 20, 30}, {10, 20, 110}}));
}

TEST_F(TrayFittingTest, ASectionShowsTheShellBeyondTheCut) {
    AddCross("a", {0, 0, 0});
    const JsonView section = Ask("a", "section", R"("view": [0, 1, 0],
        "face": [[-2000, 0, -1000], [2000, 0, -1000], [2000, 0, 1000], [-2000, 0, 1000]])");
    // First the end of port 3, 500 beyond the cut and as wide as the tray; then the walls beside arm 2, 150 beyond it.
    EXPECT_THAT(section[0], JsonNear(R"({"type": 17, "depth": -500,
        "points": [[-150, 0, 0], [150, 0, 0], [150, 0, 100], [-150, 0, 100]]})"));
    EXPECT_THAT(section[1], JsonNear(R"({"type": 17, "depth": -150})"));
}

TEST_F(TrayFittingTest, ASlantedCrossWithAnUnknownCornerStyleHasNoOutline) {
    AddCross("a", {0, 0, 0}, R"("Corner": 7, "MajBr": [1, 0, 0], "MinBr": [0.5, 0.8660254, 0])");
    EXPECT_THAT(Ask("a", "outline"), JsonNear("[]"));
    // The end snaps are the ports alone.
    EXPECT_THAT(AskPoints("a", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{-500, 0, 0}, {500, 0, 0}, {0, 500, 0}, {0, -500, 0}}));
}

TEST_F(TrayFittingTest, OnlyTheRoundedCornersOfAPolylineBulge) {
    AddCross("plan", {0, 0, 0}, R"("Corner": 1)");
    const JsonView plan = Ask("plan", "polyline");
    EXPECT_THAT(plan["normal"], JsonNear("[0, 0, 1]"));
    EXPECT_THAT(plan["bulges"][2].Real(), testing::DoubleNear(0.41421356, 1e-8));
    EXPECT_THAT(plan["bulges"][3].Real(), 0);

    // Seen edge-on, the side from end to end is straight.
    AddCross("wall", {0, -3000, 0}, R"("Corner": 1, "Normal": [0, -1, 0])");
    const JsonView wall = Ask("wall", "polyline");
    EXPECT_THAT(wall["points"].Items(), SizeIs(5));
    EXPECT_THAT(wall["bulges"], JsonNear("[0, 0, 0, 0, 0]"));
}

TEST_F(TrayFittingTest, ATurnCarriesEveryDirectionAndAMirrorTheArmsToEitherHand) {
    AddCross("up", {0, 0, 0}, R"("Cross": 2, "MinNor": [1, 0, 0], "MajNor": [0, 0, 1], "MajBr": [1, 0, 0])");
    Do(R"({"do": "rotate", "of": "up", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Map("up").Get(L"MinNor", AcGeVector3d()), IsAt(0, 1, 0));
    EXPECT_THAT(Map("up").Get(L"MajBr", AcGeVector3d()), IsAt(0, 1, 0));
    // Its ports 1 and 2 lie half the height below the middle, along the arm axis.
    EXPECT_THAT(Ports("up")[1].at, IsAt(0, 500, -50));

    // Arm 3, towards +Y, is 200 wide and arm 4 400; mirrored across the main axis, the wide arm lies towards +Y and is
    // arm 3.
    AddCross("r", {0, 3000, 0}, R"("bTransFit": 1, "MajBrB": 300.0, "db2": 200.0, "db4": 400.0)");
    Do(R"({"do": "mirror", "of": "r", "about": [0, 3000, 0], "normal": [0, 1, 0]})");
    EXPECT_EQ(Map("r").Get(L"db4", 0.0), 200);
    EXPECT_EQ(Map("r").Get(L"db2", 0.0), 400);
    const std::vector<AcGePoint3d> corners = OutlineStarts("r");
    ASSERT_THAT(corners, SizeIs(16));
    // The end of arm 3, at +Y, is 400 wide again.
    EXPECT_THAT(corners[0], IsAt(-200, 3500, 0));
    EXPECT_THAT(corners[1], IsAt(200, 3500, 0));
}

TEST_F(TrayFittingTest, AMirroredSlantedCrossKeepsEachArmsWidth) {
    // 400 wide towards -X and 200 towards +X; the minor arms at 60 degrees are 300 wide.
    AddCross("a", {0, 0, 0}, R"("MajBr": [1, 0, 0], "MinBr": [0.5, 0.8660254037844386, 0], "InclineFit": 1,
        "Corner": 0, "bTransFit": 1, "db1": 400.0, "db2": 300.0, "db3": 200.0, "db4": 300.0)");
    ASSERT_THAT(OutlineStarts("a"), SizeIs(12));
    EXPECT_THAT(OutlineStarts("a")[0], IsAt(-500, -200, 0));
    Do(R"({"do": "mirror", "of": "a", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    // Now the minor branch turns the other way, so the outline begins with the arm towards +X.
    const std::vector<AcGePoint3d> corners = OutlineStarts("a");
    ASSERT_THAT(corners, SizeIs(12));
    EXPECT_THAT(corners[0], IsAt(500, 100, 0));
    EXPECT_THAT(corners[1], IsAt(500, -100, 0));
    EXPECT_THAT(corners[6], IsAt(-500, -200, 0));
    EXPECT_THAT(corners[7], IsAt(-500, 200, 0));
}

TEST_F(TrayFittingTest, AMirroredSquareCrossWithAStoredMinorAxisKeepsItsPortsOnItsArms) {
    // 200 wide towards +Y, at port 3 on the stored minor axis, and 400 towards -Y.
    AddCross("a", {0, 0, 0}, R"("MinBr": [0, 1, 0], "InclineFit": 1, "bTransFit": 1, "MajBrB": 300.0,
        "db2": 200.0, "db4": 400.0)");
    Do(R"({"do": "add", "as": "run", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [0, 500, 0], "End": [0, 2500, 0], "Normal": [0, 0, 1], "B": 200.0, "H": 100.0}})");
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "run", ""));
    Do(R"({"do": "mirror", "of": "*", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    // Mirrored, the narrow arm and the run lie towards -Y, at port 4, and the outline draws arm 3 towards +Y.
    EXPECT_THAT(Ports("a")[3].at, IsAt(0, -500, 0));
    EXPECT_THAT(Joined("a"), ElementsAre("", "", "", "run"));
    const std::vector<AcGePoint3d> corners = OutlineStarts("a");
    ASSERT_THAT(corners, SizeIs(16));
    EXPECT_THAT(corners[0], IsAt(-200, 500, 0));
    EXPECT_THAT(corners[8], IsAt(100, -500, 0));
}

/// Whether one of the faces has these corners, in any order.
bool HasFace(const JsonView& primitives, const std::vector<AcGePoint3d>& corners) {
    return std::ranges::any_of(primitives.Items(), [&](const JsonView& face) {
        const std::vector<AcGePoint3d> points = PointsIn(face["points"]);
        return std::ranges::all_of(corners, [&](const AcGePoint3d& corner) {
            return std::ranges::any_of(points,
                                       [&](const AcGePoint3d& point) { return point.distanceTo(corner) < 0.01; });
        });
    });
}

TEST_F(TrayFittingTest, ASlantedLaddersMainRungsStandAsFarFromTheEndsOnBothArms) {
    // Minor axis at 60 degrees. The shorter side of the arm towards port 2 runs from its inside corner at x = 259.81
    // to the end at 500, so the rung stands at its middle, 379.90, and as far from the end of the other arm.
    AddCross("l", {0, 0, 0},
             R"("Style": 2, "MajBr": [1, 0, 0], "MinBr": [0.5, 0.8660254037844386, 0], "InclineFit": 1)");
    const JsonView body = Ask("l", "draw3d");
    EXPECT_TRUE(HasFace(body, {{379.904, -150, 0}, {379.904, 150, 0}, {429.904, 150, 0}, {429.904, -150, 0}}));
    EXPECT_TRUE(HasFace(body, {{-379.904, -150, 0}, {-379.904, 150, 0}, {-329.904, 150, 0}, {-329.904, -150, 0}}));
    // Along the side of the middle towards port 2, 50 / sin 60° deep along the main axis.
    EXPECT_TRUE(HasFace(body, {{86.603, -150, 0}, {259.808, 150, 0}, {317.543, 150, 0}, {144.338, -150, 0}}));
}

TEST_F(TrayFittingTest, AScaleScalesTheSizesThatACrossHas) {
    AddCross("a", {0, 0, 0}, R"("ClapboardData": "100*1;200.5*2;300*3;")");
    Do(R"({"do": "scale", "of": "a", "about": [0, 0, 0], "factor": 2})");
    EXPECT_EQ(Map("a").Get(L"L", 0.0), 2000);
    EXPECT_EQ(Map("a").Get(L"B", 0.0), 600);
    EXPECT_FALSE(Map("a").Has(L"db1"));
    // The boards stand as far from the edge, in the same proportion of the width.
    EXPECT_EQ(Map("a").Get(L"ClapboardData", L""), CString(L"200*1;401*2;600*3;"));
    EXPECT_FALSE(Map("a").Has(L"ClapboardData2"));
    EXPECT_THAT(Ports("a")[1].at, IsAt(1000, 0, 0));
}

TEST_F(TrayFittingTest, TheXmlListsTheReducingWidthsOnlyForAReducingCross) {
    AddCross("a", {0, 0, 0});
    const std::string plain = Ask("a", "xml").Text();
    EXPECT_THAT(plain, testing::HasSubstr(R"(<bTransFit name="变径" comment="0:不变径,1:变径">0</bTransFit>)"));
    EXPECT_THAT(plain, testing::Not(testing::HasSubstr("<db4")));
    Do(R"({"do": "put", "of": "a", "map": {"bTransFit": 5, "db4": 250.0}})");
    const std::string reducing = Ask("a", "xml", R"("matrix": [1,0,0,5, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(reducing, testing::HasSubstr(">1</bTransFit>"));
    EXPECT_THAT(reducing, testing::HasSubstr(R"(<db4 name="次宽度" comment="次分支宽度3">250.000</db4>)"));
    EXPECT_THAT(reducing, testing::HasSubstr(R"(<Mid name="中点" comment="中间点">5.000000,0.000000,0.000000</Mid>)"));
}

}  // namespace
