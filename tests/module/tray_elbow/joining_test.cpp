// How a tray elbow joins runs, follows them, is dragged and turned.
#include <cmath>

#include "cad/geometry/angles.h"
#include "connection/message_writer.h"
#include "connection/messages.h"
#include "elbow_test.h"
#include "electrical/electrical_fitting.h"
#include "entity/imp_base.h"

namespace {

using testing::ElementsAre;

const double c45 = std::sqrt(0.5);

TEST_F(ElbowTest, JoinsARunAtEachPortAndTheRunsCarryIt) {
    AddRun("a", {-2000, 0, 0}, {-400, 0, 0});
    AddRun("b", {0, 400, 0}, {0, 2000, 0});
    AddElbow("e");
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    EXPECT_THAT(Ports("e")[0].out, IsAt(-400, 0, 0));

    // Dragged across its first leg, the elbow follows run a; run b, which that drag runs along, gets shorter.
    Drag("a", 1, {0, 300, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(0, 300, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(0, 700, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(0, 2000, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    EXPECT_THAT(Ask("", "record"),
                JsonNear(R"([{"owner": "a", "at": [-2000, 300, 0]}, {"owner": "a", "at": [-400, 300, 0]},
        {"owner": "b", "at": [0, 700, 0]}, {"owner": "b", "at": [0, 2000, 0]},
        {"owner": "e", "at": [-400, 300, 0]}, {"owner": "e", "at": [0, 700, 0]}])"));
}

TEST_F(ElbowTest, DrawnAsEdgesThroughoutItLeavesOutTheEndLinesOfItsJoinedPortsOnly) {
    // Ports at (−400, 0) and (0, 400); the end lines across them run along x = −400 and y = 400.
    const auto endLines = [&](const char* name) {
        std::vector<std::string> ends;
        for (const JsonView& edge : Ask(name, "outline").Items()) {
            const std::vector<AcGePoint3d> points = PointsIn(edge["points"]);
            if (std::abs(points[0].x + 400) < 1e-6 && std::abs(points[1].x + 400) < 1e-6) ends.push_back("start");
            if (std::abs(points[0].y - 400) < 1e-6 && std::abs(points[1].y - 400) < 1e-6) ends.push_back("end");
        }
        return ends;
    };
    // Never joined, no port has a joint: both end lines stay with the five sides.
    AddElbow("e", R"("EAppType": 3)");
    EXPECT_THAT(Ask("e", "outline").Items(), testing::SizeIs(7));
    EXPECT_THAT(endLines("e"), ElementsAre("end", "start"));
    AddRun("run", {-2000, 0, 0}, {-400, 0, 0});
    ASSERT_THAT(Joined("e"), ElementsAre("run", ""));
    EXPECT_THAT(endLines("e"), ElementsAre("end"));
}

TEST_F(ElbowTest, A135FollowsARunAndTakesTheJoinedEndOfTheOther) {
    AddElbow("e", R"("Elbow": 2, "MinBr": [-0.7071067811865476, 0.7071067811865476, 0])");
    // Its ports lie L + tan 22.5° · B/2 = 541.421 out along each leg.
    const double reach = 500 + 0.41421356237309503 * 100;
    AddRun("a", {reach, 0, 0}, {reach + 1000, 0, 0});
    const AcGePoint3d second(-reach * c45, reach * c45, 0);
    AddRun("b", second, second + AcGeVector3d(-c45, c45, 0) * 1000);
    ASSERT_THAT(Joined("e"), ElementsAre("a", "b"));

    // Run a may move only along the elbow's other leg; the elbow and the joined end of b go with it.
    Drag("a", 1, {0, 300, 0});
    const AcGeVector3d moved = Point("a", L"Start") - AcGePoint3d(reach, 0, 0);
    EXPECT_THAT(moved, IsAt(-150, 150, 0));
    EXPECT_THAT(Point("e", L"Mid"), IsAt(-150, 150, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(second.x - 150, second.y + 150, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(second.x - 1000 * c45, second.y + 1000 * c45, 0));
}

TEST_F(ElbowTest, DraggedAlongOneLegTheElbowTakesItsRunsAlong) {
    AddRun("a", {-2000, 0, 0}, {-400, 0, 0});
    AddRun("b", {0, 400, 0}, {0, 2000, 0});
    AddElbow("e");
    // Along the second leg and across the first: run a moves whole, run b gets shorter.
    Drag("e", 1, {0, 100, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(0, 100, 0));
    EXPECT_THAT(Point("a", L"Start"), IsAt(-2000, 100, 0));
    EXPECT_THAT(Point("a", L"End"), IsAt(-400, 100, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(0, 500, 0));
    EXPECT_THAT(Point("b", L"End"), IsAt(0, 2000, 0));
    // Askew, it goes alone and leaves both behind.
    Drag("e", 1, {100, 100, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(100, 200, 0));
    EXPECT_THAT(Point("a", L"End"), IsAt(-400, 100, 0));
    EXPECT_THAT(Point("b", L"Start"), IsAt(0, 500, 0));
}

TEST_F(ElbowTest, TheSlopingPortOfAnUpward135JoinsWhereItReallyIs) {
    AddElbow("e", Fill(R"("Elbow": 4, "MinBr": [$1, 0, -$1], "MinNor": [$1, 0, $1], "L": 1000.0)", c45));
    const AcGePoint3d end(1000 * c45, 0, -1000 * c45);
    AddRun("down", end, end + AcGeVector3d(c45, 0, -c45) * 1000, {-c45, 0, -c45});
    EXPECT_THAT(Joined("e"), ElementsAre("", "down"));
    EXPECT_THAT(Ports("e")[1].at, IsAt(end.x, 0, end.z));
}

TEST_F(ElbowTest, GripsDragsAndTheStartOfDrawing) {
    AddElbow("e");
    // Ten pixels are 100 drawing units in the usual view.
    EXPECT_THAT(AskPoints("e", "grips"), PointsAre({{-400, 0, 0}, {0, 0, 0}, {0, 400, 0}, {-300, 0, 0}, {0, 300, 0}}));
    EXPECT_THAT(AskPoints("e", "stretchPoints"), PointsAre({{-400, 0, 0}, {0, 0, 0}, {0, 400, 0}}));
    Drag("e", 0, {0, 100, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(0, 100, 0));
    Drag("e", 2, {100, 100, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(100, 200, 0));
    const JsonView started = Drag("e", 3, {0, 50, 0});
    EXPECT_THAT(Point("e", L"Mid"), IsAt(100, 200, 0));
    EXPECT_THAT(started["posted"].Items(), testing::Not(testing::IsEmpty()));
}

/// What the drawing command is told when the start-drawing grip is dragged.
TInterfaceModifyMsgs StartDrawing(ElbowTest& test, const char* name, int grip) {
    TInterfaceModifyMsgs written;
    TAcDbObjectPtr<TDbEFitting> elbow = test.Open<TDbEFitting>(name, AcDb::kForWrite);
    AcDbIntArray indices;
    indices.append(grip);
    elbow->Imp()->subMoveGripPointsAt(indices, {0, 50, 0});
    TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    return written;
}

TEST_F(ElbowTest, TheStartOfDrawingTellsTheOtherLegAtTheFirstPortAndAgainstTheFirstAtTheSecond) {
    AddElbow("e");
    AddElbow("reducing", R"("bTransFit": 1, "MajBrB": 400.0, "MinBrB": 200.0)");
    struct Case {
        const char* name;
        int grip;
        AcGePoint3d at;
        AcGeVector3d toward;
    };
    // a = +X towards "Mid", b = +Y; the reducing elbow's first port lies 500 - 400/2 = 300 from "Mid".
    for (const Case& c : {Case{"e", 3, {-400, 0, 0}, {0, 1, 0}}, Case{"e", 4, {0, 400, 0}, {-1, 0, 0}},
                          Case{"reducing", 3, {-300, 0, 0}, {0, 1, 0}}}) {
        const TInterfaceModifyMsgs written = StartDrawing(*this, c.name, c.grip);
        ASSERT_EQ(written.length(), 1) << c.name << c.grip;
        EXPECT_EQ(written[0].GetInterfaceOper(), TDb::kOperStartDrawing);
        EXPECT_EQ(written[0].GetGripPosition(), TDb::kDrawGrip + c.grip - 3);
        EXPECT_THAT(written[0].GetMsgPoint(), IsAt(c.at.x, c.at.y, c.at.z)) << c.name << c.grip;
        EXPECT_THAT(written[0].GetMoveGripOffset(), IsAt(c.toward.x, c.toward.y, c.toward.z)) << c.name << c.grip;
    }
    EXPECT_THAT(Point("e", L"Mid"), IsAt(0, 0, 0));
}

/// What a drag of one grip by the offset queues.
TInterfaceModifyMsgs Dragged(ElbowTest& test, const char* name, int grip, const AcGeVector3d& offset) {
    TInterfaceModifyMsgs written;
    TAcDbObjectPtr<TDbEFitting> elbow = test.Open<TDbEFitting>(name, AcDb::kForWrite);
    AcDbIntArray indices;
    indices.append(grip);
    elbow->Imp()->subMoveGripPointsAt(indices, offset);
    TDbInterfaceMsgWrite().ReadInterfaceMsgs(written);
    return written;
}

TEST_F(ElbowTest, A135ElbowTellsOfAPortDragFromPortsAsWideAsItsWiderBranch) {
    // Only legs at right angles let a drag run along one and across the other, so that it is told at all. L + t·w/2
    // from "Mid": w is "MinBrB" 300 where it exceeds "MajBrB", else "B" 200.
    const double t = std::tan(kPi / 8);
    struct Case {
        const char* branchWidth;
        int grip;
        AcGeVector3d offset;
        AcGePoint3d at;
    };
    for (const Case& c :
         {Case{"300.0", 0, {100, 0, 0}, {500 + t * 150, 0, 0}}, Case{"300.0", 2, {0, 100, 0}, {0, 500 + t * 150, 0}},
          Case{"150.0", 0, {100, 0, 0}, {500 + t * 100, 0, 0}}}) {
        Do(R"({"do": "new"})");
        AddElbow("e", Fill(R"("Elbow": 2, "bTransFit": 1, "MajBrB": 200.0, "MinBrB": $1)", c.branchWidth));
        const TInterfaceModifyMsgs written = Dragged(*this, "e", c.grip, c.offset);
        ASSERT_EQ(written.length(), 1) << c.branchWidth << " " << c.grip;
        EXPECT_EQ(written[0].GetInterfaceOper(), TDb::kOperRelation);
        EXPECT_EQ(written[0].GetGripPosition(), c.grip == 0 ? TDb::kFittingPortGrip : TDb::kFittingPortGrip + 1);
        EXPECT_THAT(written[0].GetMsgPoint(), IsAt(c.at.x, c.at.y, c.at.z)) << c.branchWidth << " " << c.grip;
    }
}

TEST_F(ElbowTest, EndSnapsOfferThePortsOnlyWithTheKeysThatPlaceThem) {
    // The seven corners of the square-cornered outline, then both ports.
    AddElbow("e");
    EXPECT_THAT(AskPoints("e", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"), testing::SizeIs(9));
    // Code 5 places its ports without a width or a height; code 3 needs the height.
    AddElbow("down", R"("Elbow": 5, "MajBr": [-1, 0, 0], "MinBr": [0, 0, 1], "MinNor": [-1, 0, 0])");
    Do(R"({"do": "put", "of": "down", "map": {"B": null, "H": null}})");
    const std::vector<AcGePoint3d> down =
        AskPoints("down", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])");
    ASSERT_THAT(down, testing::SizeIs(testing::Ge(2u)));
    EXPECT_THAT(down[down.size() - 2], IsAt(-500, 0, 0));
    EXPECT_THAT(down.back(), IsAt(0, 0, 500));
    // Without its height an upward elbow has neither an outline nor ports to snap to.
    AddElbow("up", R"("Elbow": 3, "MajBr": [1, 0, 0], "MinBr": [0, 0, -1], "MinNor": [1, 0, 0])");
    Do(R"({"do": "put", "of": "up", "map": {"H": null}})");
    EXPECT_THAT(AskPoints("up", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"), testing::IsEmpty());
}

TEST_F(ElbowTest, TurningAndScalingCarryEveryDirectionAndOnlyThePresentSizes) {
    AddElbow("e", R"("ClapboardMainBr": [0, -1, 0])");
    Do(R"({"do": "rotate", "of": "e", "about": [0, 0, 0], "degrees": 90, "axis": [1, 0, 0]})");
    EXPECT_THAT(Vector("e", L"MajBr"), IsAt(1, 0, 0));
    EXPECT_THAT(Vector("e", L"MinBr"), IsAt(0, 0, 1));
    EXPECT_THAT(Vector("e", L"MajNor"), IsAt(0, -1, 0));
    EXPECT_THAT(Vector("e", L"ClapboardMainBr"), IsAt(0, 0, -1));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 0, 400));

    Do(R"({"do": "scale", "of": "e", "about": [0, 0, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("e").Get(L"L", 0.0), 1000);
    EXPECT_DOUBLE_EQ(Map("e").Get(L"B", 0.0), 400);
    EXPECT_FALSE(Map("e").Has(L"L1"));
    EXPECT_FALSE(Map("e").Has(L"MajBrB"));
}

TEST_F(ElbowTest, ACodeWithoutAShapeHasNoPortsToFindAndDrawsNothing) {
    AddElbow("unknown", R"("Elbow": 16)");
    AddElbow("named", R"("Elbow": 12)");
    EXPECT_EQ(AskResult("unknown", "grips"), 3);
    EXPECT_TRUE(Ask("unknown", "outline").Items().empty());
    EXPECT_TRUE(Ask("named", "draw3d").Items().empty());
    EXPECT_TRUE(Ask("unknown", "tips")["对象类型"].Text().empty());
    // It answers snaps as done, with no point, not even its middle.
    const char* middle = R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])";
    EXPECT_EQ(AskResult("named", "snap", middle), 1);
    EXPECT_TRUE(AskPoints("named", "snap", middle).empty());
    // A name without a shape keeps both its ports at the origin.
    EXPECT_THAT(Ports("named")[1].at, IsAt(0, 0, 0));
}

}  // namespace
