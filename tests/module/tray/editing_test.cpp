// Grips, transforms, and following the neighbours.
#include <cmath>

#include "connection/messages.h"
#include "entity/fitting_base.h"
#include "tray_test.h"

namespace {

using testing::ElementsAre;

TEST_F(TrayTest, GripsAndSnapsOfStraightAndArcRuns) {
    AddRun("straight", {0, 0, 0}, {1000, 0, 0});
    AddQuarterArc("arc");
    // The start-drawing grips lie ten pixels, 100 drawing units in the usual view, beyond the ends and beside the run.
    EXPECT_THAT(AskPoints("straight", "grips"),
                PointsAre({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {-100, 0, 0}, {1100, 0, 0}, {500, 300, 0}}));
    EXPECT_THAT(
        AskPoints("arc", "grips"),
        PointsAre(
            {{2000, 0, 0}, {1000, 1000, 0}, {0, 2000, 0}, {2000, 100, 0}, {100, 2000, 0}, {1484.924, 1484.924, 0}}));
    EXPECT_THAT(AskPoints("straight", "stretchPoints"), PointsAre({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}));

    const auto snap = [&](const char* name, int mode, const AcGePoint3d& pick) {
        return AskPoints(name, "snap", Fill(R"("mode": $1, "pick": $2, "last": [500, -500, 0])", mode, pick));
    };
    EXPECT_THAT(snap("straight", 1, {0, 0, 0}),
                PointsAre({{1000, 200, 0}, {0, 200, 0}, {1000, -200, 0}, {0, -200, 0}, {0, 0, 0}, {1000, 0, 0}}));
    EXPECT_THAT(snap("arc", 2, {0, 0, 0}), PointsAre({{1000, 1000, 0}}));
    EXPECT_THAT(snap("straight", 10, {300, 180, 0}), PointsAre({{300, 200, 0}}));
    EXPECT_THAT(snap("straight", 8, {700, 190, 0}), PointsAre({{500, 200, 0}}));
}

TEST_F(TrayTest, AnEndGripMovesTheEndItsRecordAndTheBoards) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0}, R"("ClapboardMainBr": [0, 1, 0])");
    Drag("a", 2, {0, 500, 0});
    EXPECT_THAT(Point("a", L"End"), IsAt(1000, 500, 0));
    EXPECT_THAT(Ask("", "record"),
                JsonNear(R"([{"owner": "a", "at": [0, 0, 0]}, {"owner": "a", "at": [1000, 500, 0]}])"));
    // Turned counter-clockwise by the angle whose tangent is 1/2.
    EXPECT_THAT(Vector("a", L"ClapboardMainBr"), IsAt(-1 / std::sqrt(5.0), 2 / std::sqrt(5.0), 0));
    EXPECT_FALSE(Map("a").Has(L"Mid"));
}

TEST_F(TrayTest, TheMiddleGripMovesOnlyAcrossAndTakesTheNeighboursAlong) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0});
    AddRun("b", {1000, 0, 0}, {2000, 0, 0});
    AddRun("free", {0, 5000, 0}, {1000, 5000, 0});
    Drag("free", 1, {300, 400, 0});
    EXPECT_THAT(Point("free", L"Start"), IsAt(0, 5400, 0));
    EXPECT_THAT(Point("free", L"End"), IsAt(1000, 5400, 0));

    Drag("a", 1, {300, 400, 0});
    EXPECT_THAT(Point("a", L"End"), IsAt(1000, 400, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(1000, 400, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(2000, 400, 0));
    EXPECT_THAT(Joined("b"), ElementsAre("a", ""));
}

TEST_F(TrayTest, ARunWithASingleGripMovesWholeByIt) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0}, R"("TCable": 1)");
    EXPECT_THAT(AskPoints("a", "grips"), PointsAre({{500, 0, 0}}));
    Drag("a", 0, {300, 400, 0});
    EXPECT_THAT(Point("a", L"Start"), IsAt(300, 400, 0));
    EXPECT_THAT(Point("a", L"End"), IsAt(1300, 400, 0));
    EXPECT_THAT(Ask("", "record"), JsonNear(R"([{"at": [300, 400, 0]}, {"at": [1300, 400, 0]}])"));
}

TEST_F(TrayTest, TheMiddleGripIsSteeredByTheBranchesOfJoinedElbows) {
    // Stand-ins for elbows: fittings whose maps say what an elbow's say, named as the run's partners but not in the
    // record.
    CheckRecordAfterSteps(false);
    const auto addElbow = [&](const char* name, const AcGeVector3d& otherBranch) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 29,
               "Pt0": [0, 0, 0]}})",
           name);
        TDbXDataMap& map = *Open<TDbFittingBase>(name, AcDb::kForWrite)->GetSpecialtyData();
        map.SetAt(L"Runtime", 2);
        map.SetAt(L"MajBr", AcGeVector3d(-1, 0, 0));
        map.SetAt(L"MinBr", otherBranch);
    };
    const auto join = [&](const char* run, const wchar_t* key, const char* elbow) {
        Open<TDbECabletry>(run, AcDb::kForWrite)->GetSpecialtyData()->SetAt(key, Id(elbow));
    };
    addElbow("across", {1, 1, 0});
    addElbow("across-too", {-1, -1, 0});
    addElbow("up", {0, 0, 1});
    AddRun("both", {0, 0, 0}, {1000, 0, 0});
    join("both", L"IdCNT1", "across");
    join("both", L"IdCNT2", "across-too");
    AddRun("rising", {0, 5000, 0}, {1000, 5000, 0});
    join("rising", L"IdCNT2", "up");

    // The branches agree; the drag loses its part along (1, 1, 0) turned a quarter about Z, (−50, 50, 0).
    Drag("both", 1, {300, 400, 0});
    EXPECT_THAT(Point("both", L"Start"), IsAt(350, 350, 0));
    // The branch that rises steers: the part along it goes.
    Drag("rising", 1, {300, 400, 50});
    EXPECT_THAT(Point("rising", L"Start"), IsAt(300, 5400, 0));
}

TEST_F(TrayTest, StartDrawingGripsHandOverWithoutChangingTheRun) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0});
    AddQuarterArc("arc");
    Do(R"({"do": "set", "context": {"CabGripCmd": "drawtray"}})");
    EXPECT_THAT(Drag("a", 4, {500, 0, 0})["posted"], JsonNear(R"(["\u001b", "drawtray\n"])"));
    EXPECT_THAT(Point("a", L"End"), IsAt(1000, 0, 0));
    // An arc has no side to start from.
    EXPECT_FALSE(Drag("arc", 5, {0, 500, 0}).Has("posted"));
}

TEST_F(TrayTest, AnArcKeepsItsMiddleOnTheArc) {
    AddQuarterArc("arc");
    Do(R"({"do": "stretch", "of": "arc", "index": [0, 1, 2], "by": [100, 0, 0]})");
    EXPECT_THAT(Point("arc", L"Mid"), IsAt(1514.214, 1414.214, 0));

    // Dragging the start keeps the old middle on the new arc, and the middle moves to the new arc's middle.
    Drag("arc", 0, {0, -100, 0});
    EXPECT_THAT(Point("arc", L"Start"), IsAt(2100, -100, 0));
    const AcGePoint3d mid = Point("arc", L"Mid");
    const AcGePoint3d center(100, 0, 0);
    EXPECT_NEAR(mid.distanceTo(Point("arc", L"Start")), mid.distanceTo(Point("arc", L"End")), 1e-6);
    EXPECT_GT(mid.distanceTo(center), 1900);

    // Pushed across by a neighbour, the whole arc moves.
    TInterfaceModifyMsg push;
    push.SetMoveGripOffset({0, 0, 500});
    TInterfaceModifyMsgs answers;
    const AcGePoint3d before = Point("arc", L"Mid");
    const AcGePoint3d end = Point("arc", L"End");
    Open<TDbECabletry>("arc", AcDb::kForWrite)->NotifyInterfaceToModify(push.AddressedTo(Id("arc"), end), answers);
    EXPECT_THAT(Point("arc", L"Mid"), IsAt(before + AcGeVector3d(0, 0, 500)));
}

TEST_F(TrayTest, AStretchOfAnEndWithTheMiddleLeavesTheArcsMiddleWhereItWas) {
    AddQuarterArc("arc");
    // The middle grip listed first: the other one counts.
    Do(R"({"do": "stretch", "of": "arc", "index": [1, 0], "by": [0, -100, 0]})");
    EXPECT_THAT(Point("arc", L"Start"), IsAt(2000, -100, 0));
    EXPECT_THAT(Point("arc", L"Mid"), IsAt(1414.213562373095, 1414.213562373095, 0));
    EXPECT_THAT(Point("arc", L"End"), IsAt(0, 2000, 0));
    EXPECT_THAT(Ask("", "record"), JsonNear(R"([{"at": [2000, -100, 0]}, {"at": [0, 2000, 0]}])"));
}

TEST_F(TrayTest, ANeighboursPushAlongStretchesAndAcrossMovesAndPassesOn) {
    AddRun("a", {0, 0, 0}, {2000, 0, 0});
    AddRun("b", {2000, 0, 0}, {4000, 0, 0});
    const auto push = [&](const AcGeVector3d& offset, const AcGePoint3d& at) {
        TInterfaceModifyMsg message;
        message.SetMoveGripOffset(offset);
        TInterfaceModifyMsgs answers;
        Open<TDbECabletry>("b", AcDb::kForWrite)->NotifyInterfaceToModify(message.AddressedTo(Id("b"), at), answers);
        return answers;
    };
    EXPECT_EQ(push({300, 0, 0}, {4000, 0, 0}).length(), 0);
    EXPECT_THAT(Point("b", L"Start"), IsAt(2000, 0, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(4300, 0, 0));

    const TInterfaceModifyMsgs answers = push({0, 100, 0}, {2000, 0, 0});
    EXPECT_THAT(Point("b", L"Start"), IsAt(2000, 100, 0));
    ASSERT_EQ(answers.length(), 1);
    EXPECT_EQ(answers[0].GetMsgOperateOn(), Id("a"));
    EXPECT_EQ(answers[0].GetInterfaceOper(), TDb::kOperTransform);
    EXPECT_THAT(answers[0].GetMsgPoint(), IsAt(2000, 0, 0));
    EXPECT_THAT(answers[0].GetTransform() * AcGePoint3d::kOrigin, IsAt(0, 100, 0));

    // A neighbour that slid along the run takes the end that it shares along, and no further.
    TInterfaceModifyMsg slide;
    slide.SetTransform(AcGeMatrix3d::translation({-500, 0, 0}));
    TInterfaceModifyMsgs unanswered;
    Open<TDbECabletry>("b", AcDb::kForWrite)
        ->NotifyInterfaceToModify(slide.AddressedTo(Id("b"), {4300, 100, 0}), unanswered);
    EXPECT_THAT(Point("b", L"End"), IsAt(3800, 100, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(2000, 100, 0));
    EXPECT_EQ(unanswered.length(), 0);

    // Neither a push nor a slide brings one end onto the other: the run stays as it is.
    push({-1800, 0, 0}, {3800, 100, 0});
    slide.SetTransform(AcGeMatrix3d::translation({-1800, 0, 0}));
    Open<TDbECabletry>("b", AcDb::kForWrite)
        ->NotifyInterfaceToModify(slide.AddressedTo(Id("b"), {3800, 100, 0}), unanswered);
    EXPECT_THAT(Point("b", L"Start"), IsAt(2000, 100, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(3800, 100, 0));

    // A message for another object is not this run's business.
    TInterfaceModifyMsgs none;
    TInterfaceModifyMsg other;
    other.SetMoveGripOffset({0, 100, 0});
    Open<TDbECabletry>("b", AcDb::kForWrite)->NotifyInterfaceToModify(other.AddressedTo(Id("a"), {2000, 100, 0}), none);
    EXPECT_THAT(Point("b", L"Start"), IsAt(2000, 100, 0));
}

TEST_F(TrayTest, AnArcMovedByANeighbourPassesTheMoveToTheFittingThatContinuesItsEnd) {
    CheckRecordAfterSteps(false);
    AddQuarterArc("arc");
    // At the end (0, 2000, 0) the arc runs along −x, and so does the flange that continues it; its chord does not.
    Do(R"({"do": "add", "as": "flange", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9,
           "Pt0": [0, 2000, 0], "Pt2": [-50, 2000, 0], "Normal": [0, 0, 1], "I0": 0, "R2": 400.0, "R3": 150.0}})");
    Open<TDbECabletry>("arc", AcDb::kForWrite)->GetSpecialtyData()->SetAt(L"IdCNT2", Id("flange"));

    TInterfaceModifyMsg lift;
    lift.SetTransform(AcGeMatrix3d::translation({0, 0, 500}));
    TInterfaceModifyMsgs answers;
    Open<TDbECabletry>("arc", AcDb::kForWrite)
        ->NotifyInterfaceToModify(lift.AddressedTo(Id("arc"), {5000, 5000, 0}), answers);
    EXPECT_THAT(Point("arc", L"End"), IsAt(0, 2000, 500));
    ASSERT_EQ(answers.length(), 1);
    EXPECT_EQ(answers[0].GetMsgOperateOn(), Id("flange"));
    EXPECT_THAT(answers[0].GetMsgPoint(), IsAt(0, 2000, 0));
    EXPECT_THAT(answers[0].GetTransform() * AcGePoint3d::kOrigin, IsAt(0, 0, 500));
}

TEST_F(TrayTest, ATurnCarriesTheUpDirectionAndTheBoards) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0}, R"("ClapboardMainBr": [0, 1, 0], "ClapboardData": "150*1;400*2;")");
    Do(R"({"do": "rotate", "of": "a", "about": [0, 0, 0], "axis": [1, 0, 0], "degrees": 90})");
    EXPECT_THAT(Vector("a", L"Normal"), IsAt(0, -1, 0));
    EXPECT_THAT(Vector("a", L"ClapboardMainBr"), IsAt(0, 0, 1));
    EXPECT_EQ(Map("a").Get(L"ClapboardData", L""), CString(L"150*1;400*2;"));
    Do(R"({"do": "scale", "of": "a", "about": [0, 0, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("a").Get(L"B", 0.0), 800);
    // The board, 150 from the edge of a run 400 wide, stands 300 from the edge of one 800 wide.
    EXPECT_EQ(Map("a").Get(L"ClapboardData", L""), CString(L"300*1;800*2;"));
    EXPECT_FALSE(Map("a").Has(L"SegLen"));
}

TEST_F(TrayTest, MovingOneEndOutOfPlaneTurnsTheNormal) {
    const auto turned = [&](const AcGePoint3d& from, const AcGePoint3d& to) {
        Restart();
        AddRun("a", {0, 0, 0}, {10, 0, 0});
        Open<TDbECabletry>("a", AcDb::kForWrite)->UpdateNormal(from, to);
        return Vector("a", L"Normal");
    };
    const double sine = 1 / std::sqrt(101.0);
    EXPECT_THAT(turned({10, 0, 0}, {10, 0, 1}), IsAt(-sine, 0, 10 * sine, 1e-9));
    EXPECT_THAT(turned({0, 0, 0}, {0, 0, 1}), IsAt(sine, 0, 10 * sine, 1e-9));
    EXPECT_THAT(turned({10, 0, 0}, {10, 5, 0}), IsAt(0, 0, 1));
}

TEST_F(TrayTest, ACopyOfAJoinedRunStartsFreeUnlessItLandsOnAPort) {
    AddRun("a", {0, 0, 0}, {1000, 0, 0});
    AddRun("b", {1000, 0, 0}, {2000, 0, 0});
    Do(R"({"do": "copy", "of": "b", "as": ["away"], "by": [0, 1000, 0]})");
    EXPECT_THAT(Joined("away"), ElementsAre("", ""));
    EXPECT_THAT(Joined("a"), ElementsAre("", "b"));
    // Copied along by its own length, it lands on the original's far end and joins that.
    Do(R"({"do": "copy", "of": "b", "as": ["next"], "by": [1000, 0, 0]})");
    EXPECT_THAT(Joined("next"), ElementsAre("b", ""));
    EXPECT_THAT(Joined("b"), ElementsAre("a", "next"));
}

TEST_F(TrayTest, MatchingPropertiesCopiesOnlyTheTraysLayerName) {
    AddRun("source", {0, 0, 0}, {2000, 0, 0}, R"("Cabletray_Layer": "强电", "B": 600.0)");
    AddRun("bare", {0, 2000, 0}, {2000, 2000, 0});
    AddRun("target", {0, 4000, 0}, {2000, 4000, 0}, R"("Cabletray_Layer": "弱电")");
    Do(R"({"do": "add", "as": "line", "primitive": {"type": "line", "points": [[0, 6000, 0], [2000, 6000, 0]]}})");
    // From a run without the key, or from no run at all, nothing changes.
    for (const char* source : {"bare", "line"}) {
        Do(R"({"do": "matchprop", "from": "$1", "of": ["target"]})", source);
        EXPECT_EQ(Map("target").Get(L"Cabletray_Layer", L""), L"弱电") << source;
    }
    Do(R"({"do": "matchprop", "from": "source", "of": ["target"]})");
    EXPECT_EQ(Map("target").Get(L"Cabletray_Layer", L""), L"强电");
    EXPECT_DOUBLE_EQ(Map("target").Get(L"B", 0.0), 400);
}

}  // namespace
