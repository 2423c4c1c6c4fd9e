#include <set>
#include <tuple>

#include "connection/message_writer.h"
#include "connection/messages.h"
#include "electrical/electrical_fitting.h"
#include "entity/imp_base.h"
#include "tray_fitting_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

TEST_F(TrayFittingTest, AnOffsetsPortsFaceOutAndItsNeighboursFollowItWhole) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    // A cap faces the run that it closes, and its walls reach over that run's end.
    AddCap("cap", {0, 0, 0}, {1, 0, 0});
    EXPECT_THAT(Ports("off")[0].out, IsAt(-1, 0, 0));
    EXPECT_THAT(Ports("off")[1].out, IsAt(1, 0, 0));
    EXPECT_THAT(Joined("off"), ElementsAre("cap", ""));
    EXPECT_THAT(Joined("cap"), ElementsAre("off"));

    // Dragged across the run, it takes the cap along; aslant, it leaves it.
    Drag("off", 0, {0, 500, 0});
    EXPECT_THAT(Map("cap").Get(L"Mid", AcGePoint3d()), IsAt(0, 500, 0));
    Drag("off", 0, {300, 400, 0});
    EXPECT_THAT(Ports("off")[0].at, IsAt(300, 900, 0));
    EXPECT_THAT(Map("cap").Get(L"Mid", AcGePoint3d()), IsAt(0, 500, 0));
}

TEST_F(TrayFittingTest, AnOffsetDraggedOffItsRunsAndErasedComesBackJoinedToThem) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    for (const auto& [name, start, end] : {std::tuple{"in", AcGePoint3d(-2000, 0, 0), AcGePoint3d(0, 0, 0)},
                                           std::tuple{"out", AcGePoint3d(1000, -300, 0), AcGePoint3d(3000, -300, 0)}}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 200.0, "H": 100.0}})",
           name, start, end);
    }
    // Its move grip takes it away alone, and the runs stay joined to it where they are.
    Do(R"({"do": "set", "context": {"MoveAss": "1"}})");
    Drag("off", 1, {1200, 500, 0});
    EXPECT_THAT(Joined("off"), ElementsAre("in", "out"));
    Do(R"({"do": "erase", "of": "off"} {"do": "undo"})");
    EXPECT_THAT(Joined("off"), ElementsAre("in", "out"));
    EXPECT_THAT(Joined("in"), ElementsAre("", "off"));
    EXPECT_THAT(Joined("out"), ElementsAre("off", ""));
}

TEST_F(TrayFittingTest, AnOffsetLeavesOutOnlyTheEdgeWhereATrayRunJoinsIt) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0}, R"("ShowCntLine": 0)");
    Do(R"({"do": "add", "as": "run", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
           "Start": [-2000, 0, 0], "End": [0, 0, 0], "Normal": [0, 0, 1], "B": 200.0, "H": 100.0}})");
    AddCap("cap", {1000, -300, 0}, {-1, 0, 0});
    EXPECT_THAT(Joined("off"), ElementsAre("run", "cap"));
    // The start's edge from (0, -100) to (0, 100) is gone; the end's edge, at the cap, stays.
    const std::vector<AcGePoint3d> starts = OutlineStarts("off");
    EXPECT_THAT(starts, SizeIs(7));
    EXPECT_THAT(starts[0], IsAt(0, 100, 0));
    EXPECT_THAT(starts[3], IsAt(1000, -200, 0));
    // The polyline still goes round all eight corners.
    EXPECT_THAT(PointsIn(Ask("off", "polyline")["points"]), SizeIs(8));
    // And the nearest point snaps to the edge that is left out.
    EXPECT_THAT(AskPoints("off", "snap", R"("mode": 10, "pick": [-20, 50, 0], "last": [0, 0, 0])"),
                PointsAre({{0, 50, 0}}));
}

TEST_F(TrayFittingTest, AMirroredOffsetTakesTheOtherHandAndKeepsItsShape) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    Do(R"({"do": "mirror", "of": "off", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    EXPECT_EQ(Map("off").Get(L"Offset", 0), 2);
    // The bends that lay at (308.579, -100) and (608.579, -400) on the side away from the end.
    const std::vector<AcGePoint3d> corners = OutlineStarts("off");
    ASSERT_THAT(corners, SizeIs(8));
    EXPECT_THAT(corners[2], IsAt(308.579, 100, 0));
    EXPECT_THAT(corners[3], IsAt(608.579, 400, 0));
}

TEST_F(TrayFittingTest, AnOffsetsPolylineRoundsItsEightCornersOnly) {
    AddOffset("rise", 3, {0, 0, 0}, {1000, 0, 300});
    // The slope arrow is part of the outline, but not of the polyline.
    EXPECT_THAT(Ask("rise", "outline").Items(), SizeIs(10));
    EXPECT_THAT(PointsIn(Ask("rise", "polyline")["points"]), SizeIs(8));
    EXPECT_THAT(AskPoints("rise", "extents"), PointsAre({{0, 0, 0}, {1000, 0, 400}}));
}

TEST_F(TrayFittingTest, AnOffsetsEndSnapsAreTheCornersOfTheBandFromPortToPort) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    EXPECT_THAT(AskPoints("off", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{1000, -200, 0}, {0, 100, 0}, {1000, -400, 0}, {0, -100, 0}, {0, 0, 0}, {1000, -300, 0}}));
    EXPECT_THAT(AskPoints("off", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{500, -150, 0}}));
}

TEST_F(TrayFittingTest, AnOffsetsDragIsWrittenAtItsNewStart) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    TInterfaceModifyMsgs written;
    {
        TAcDbObjectPtr<TDbEFitting> offset = Open<TDbEFitting>("off", AcDb::kForWrite);
        AcDbIntArray endGrip;
        endGrip.append(2);
        EXPECT_EQ(offset->Imp()->subMoveGripPointsAt(endGrip, {0, 500, 0}), Acad::eOk);
        TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    }
    ASSERT_EQ(written.length(), 1);
    EXPECT_THAT(written[0].GetMsgPoint(), IsAt(0, 500, 0));
    EXPECT_EQ(written[0].GetGripPosition(), TDb::kFittingPortGrip + 1);
    EXPECT_THAT(Map("off").Get(L"End", AcGePoint3d()), IsAt(1000, 200, 0));
}

TEST_F(TrayFittingTest, AnOffsetKeepsItsSizeWhateverItsNeighboursSay) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
    TInterfaceModifyMsg resize;
    resize.SetInterfaceOper(TDb::kOperSize);
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Open<TDbEFitting>("off", AcDb::kForWrite)->NotifyInterfaceToModify(resize, answers), 0);
    EXPECT_EQ(Map("off").Get(L"B", 0.0), 200);
}

TEST_F(TrayFittingTest, ATroughOffsetIsOneMeshAndALadderHasARungEveryPitch) {
    AddOffset("open", 1, {0, 0, 0}, {1000, -300, 0}, R"("Cover": 0)");
    AddOffset("closed", 1, {0, 2000, 0}, {1000, 1700, 0});
    // Four columns: three faces to a band; the cover is the fourth band.
    EXPECT_THAT(Ask("open", "draw3d").Items(), SizeIs(9));
    EXPECT_THAT(Ask("closed", "draw3d").Items(), SizeIs(12));
    EXPECT_THAT(Ask("open", "draw3d")[0]["points"],
                JsonNear("[[1000, -400, 100], [608.579, -400, 100], [608.579, -400, 0], [1000, -400, 0]]"));

    // A level run of 1100 has straight parts of 550, each with one rung; at 1200 they have two. Every rail and rung is
    // a box of six faces, and there are six rails.
    AddOffset("ladder", 3, {0, 4000, 0}, {1100, 4000, 0}, R"("Style": 2)");
    EXPECT_THAT(Ask("ladder", "draw3d").Items(), SizeIs(6 * (6 + 2)));
    Do(R"({"do": "put", "of": "ladder", "map": {"End": [1200, 4000, 0]}})");
    EXPECT_THAT(Ask("ladder", "draw3d").Items(), SizeIs(6 * (6 + 4)));

    Do(R"({"do": "put", "of": "ladder", "map": {"Offset": 4}})");
    EXPECT_THAT(Ask("ladder", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ask("ladder", "bodyBox"), JsonNear("null"));
}

TEST_F(TrayFittingTest, AnOffsetsShellIsThePrismOverItsCornersAndAnswersNothing) {
    AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0}, R"("Style": 2)");
    const JsonView shell = Ask("off", "shell");
    EXPECT_EQ(AskResult("off", "shell"), 0);
    // Three pieces of floor, three of top and eight sides, also for a ladder; the first is the start's straight part.
    ASSERT_THAT(shell.Items(), SizeIs(14));
    EXPECT_THAT(shell[0], JsonNear("[[0, -100, 0], [308.579, -100, 0], [391.421, 100, 0], [0, 100, 0]]"));
    EXPECT_THAT(AskPoints("off", "bodyBox"), PointsAre({{0, -400, 0}, {1000, 100, 100}}));
}

TEST_F(TrayFittingTest, OnlyAnOffsetToTheRightShowsItsCentreLineIn3d) {
    // Bent 350 from each port, where the straight parts of the centre line end; each strip runs along its piece of the
    // line, then back along its top.
    AddOffset("right", 1, {0, 0, 0}, {1000, -300, 0}, R"("HasCenLine": 1)");
    const JsonView body = Ask("right", "draw3d");
    ASSERT_THAT(body.Items(), SizeIs(12 + 3));
    EXPECT_THAT(body[12]["points"], JsonNear("[[0, 0, 0], [350, 0, 0], [350, 0, 100], [0, 0, 100]]"));
    EXPECT_THAT(body[13]["points"], JsonNear("[[350, 0, 0], [650, -300, 0], [650, -300, 100], [350, 0, 100]]"));
    AddOffset("left", 2, {0, 2000, 0}, {1000, 2300, 0}, R"("HasCenLine": 1)");
    EXPECT_THAT(Ask("left", "draw3d").Items(), SizeIs(12));
    AddOffset("rise", 3, {0, 4000, 0}, {1000, 4000, 300}, R"("HasCenLine": 1)");
    EXPECT_THAT(Ask("rise", "draw3d").Items(), SizeIs(12));
}

std::set<std::string> CornersOf(const JsonView& primitives) {
    std::set<std::string> corners;
    for (const AcGePoint3d& point : PointsIn(primitives)) corners.insert(Fill("$1", point));
    return corners;
}

TEST_F(TrayFittingTest, AnEndCapIsAnOpenBoxOnItsPort) {
    AddCap("start", {0, 0, 0}, {1, 0, 0}, 1);
    AddCap("end", {0, 1000, 0}, {1, 0, 0}, 2);
    const std::set<std::string> start = CornersOf(Ask("start", "draw3d"));
    EXPECT_THAT(start, ElementsAre(Fill("$1", AcGePoint3d(0, -150, 0)), Fill("$1", AcGePoint3d(0, -150, 100)),
                                   Fill("$1", AcGePoint3d(0, 150, 0)), Fill("$1", AcGePoint3d(0, 150, 100)),
                                   Fill("$1", AcGePoint3d(300, -150, 0)), Fill("$1", AcGePoint3d(300, -150, 100)),
                                   Fill("$1", AcGePoint3d(300, 150, 0)), Fill("$1", AcGePoint3d(300, 150, 100))));
    Do(R"({"do": "move", "of": "end", "by": [0, -1000, 0]})");
    EXPECT_EQ(CornersOf(Ask("end", "draw3d")), start);

    Do(R"({"do": "put", "of": "end", "map": {"Style": 1}})");
    EXPECT_THAT(Ask("end", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ports("end"), SizeIs(1));
}

TEST_F(TrayFittingTest, AnEndCapAnswersAtItsPortWhoeverItNamesThere) {
    AddCap("cap", {0, 0, 0}, {1, 0, 0});
    AddCap("far", {5000, 0, 0}, {1, 0, 0});
    // It names a partner that the record does not join to it.
    TAcDbObjectPtr<TDbEFitting> cap = Open<TDbEFitting>("cap", AcDb::kForWrite);
    cap->GetSpecialtyData()->SetAt(L"IdCNT1", Id("far"));
    TInterface port;
    EXPECT_EQ(cap->Imp()->GetInterface(AcGePoint3d(0, 0, 0), port), 1);
    EXPECT_THAT(port.GetPosition(), IsAt(0, 0, 0));
    EXPECT_THAT(port.GetOutDir(), IsAt(1, 0, 0));
    EXPECT_EQ(cap->Imp()->GetInterface(AcGePoint3d(0.002, 0, 0), port), 0);
}

/// The map less the note that a transform command leaves in it.
TDbXDataMap Shape(TDbXDataMap map) {
    map.Remove(L"DClnFlag");
    return map;
}

TEST_F(TrayFittingTest, AFittingThatLacksAPlaceOrDirectionIsNotTurned) {
    for (const char* missing : {"Mid", "Mndir"}) {
        Restart();
        AddCap("cap", {1000, 0, 0}, {1, 0, 0});
        Do(R"({"do": "put", "of": "cap", "map": {"$1": null}})", missing);
        const TDbXDataMap before = Shape(Map("cap"));
        Do(R"({"do": "rotate", "of": "cap", "about": [0, 0, 0], "degrees": 90})");
        EXPECT_TRUE(Shape(Map("cap")) == before) << missing;
    }
    for (const char* missing : {"Start", "End", "Mndir", "Normal"}) {
        Restart();
        AddOffset("off", 1, {0, 0, 0}, {1000, -300, 0});
        Do(R"({"do": "put", "of": "off", "map": {"$1": null}})", missing);
        const TDbXDataMap before = Shape(Map("off"));
        Do(R"({"do": "rotate", "of": "off", "about": [0, 0, 0], "degrees": 90})");
        EXPECT_TRUE(Shape(Map("off")) == before) << missing;
    }
    // A cross of an unknown kind, which has no ports, still turns.
    AddCross("a", {1000, 0, 0}, R"("Cross": 5)");
    Do(R"({"do": "rotate", "of": "a", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Map("a").Get(L"Mid", AcGePoint3d()), IsAt(0, 1000, 0));
}

TEST_F(TrayFittingTest, AnEndCapsXmlTurnsItsPlaceAndDirection) {
    AddCap("cap", {1000, 0, 0}, {1, 0, 0});
    const std::string xml = Ask("cap", "xml", R"("matrix": [0,-1,0,0, 1,0,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(xml, testing::HasSubstr(R"(<ptInsert name="插入点" comment="插入点">0.000000,1000.000000,0.000000<)"));
    EXPECT_THAT(xml, testing::HasSubstr(R"(<Mndir name="主方向" comment="主方向">0.000000,1.000000,0.000000<)"));
    EXPECT_THAT(xml, testing::HasSubstr(R"(<VYX_EFITTING name="30" comment="终端封头">)"));
}

}  // namespace
