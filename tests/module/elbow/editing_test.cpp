// How an elbow joins its neighbours, follows them and is edited.
#include "connection/messages.h"
#include "elbow_test.h"
#include "hvac/hvac_fitting.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// The fixture's bend between a duct "a" that ends at its start port and a duct "b" that starts at its end port.
class ElbowNetworkTest : public ElbowTest {
protected:
    void SetUp() override {
        AddDuct("a", {-3000, 0, 0}, {-1000, 0, 0});
        AddElbow("e", 1, R"("Normal": [0, 0, 1])");
        AddDuct("b", {0, 1000, 0}, {0, 3000, 0}, 300);
    }

    /// A size message at neither port, which slides the elbow 100 along its start leg, to -X.
    int SlideAtNeitherPort() {
        TInterfaceModifyMsg move;
        move.SetSize(300, 200);
        move.SetSizeDir({1, 0, 0}, {0, 0, 1});
        move.SetMoveGripOffset({-100, 0, 0});
        move.SetInterfaceOper(TDb::kOperSize);
        TInterfaceModifyMsgs answers;
        return Open<TDbHvacFitting>("e", AcDb::kForWrite)
            ->NotifyInterfaceToModify(move.AddressedTo(Id("e"), {-500, 500, 0}), answers);
    }
};

TEST_F(ElbowNetworkTest, ANeighbourMovedAsideTakesTheElbowAndTheElbowTheNextAlong) {
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    SwitchOn("AutoOffset");
    Do(R"({"do": "grip", "of": "a", "index": 2, "by": [0, -300, 0]})");
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, -300, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 700, 0));
    // The duct beyond gives way along its axis only.
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 700, 0));
    EXPECT_THAT(Ports("b")[1].at, IsAt(0, 3000, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
}

TEST_F(ElbowNetworkTest, AWiderNeighbourWidensTheElbowWhichSlidesAndReplacesItsPorts) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "AutoSize": 1}}
          {"do": "grip", "of": "a", "index": 4, "by": [0, -100, 0]})");
    EXPECT_DOUBLE_EQ(Real("e", L"R5"), 500);
    // The axis of "a" moved by 50; the ports stand the new radius, 500, plus 50 from the corner.
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, -50, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(-550, -50, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 500, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-550, -50, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 500, 0));
}

TEST_F(ElbowNetworkTest, AMessageAtNeitherPortMovesEachNeighbourFromWhereItsPortIs) {
    EXPECT_EQ(SlideAtNeitherPort(), 0);
    // The elbow slides by the offset, (-100, 0, 0), and sets its ports 450 from the corner (-100, 0, 0): the start
    // port moves by (450, 0, 0), along its leg. No port took the offset, so "a" stretches from where its end is,
    // (-1000, 0, 0), not from 100 beyond it.
    EXPECT_THAT(Ports("e")[0].at, IsAt(-550, 0, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-550, 0, 0));
    EXPECT_THAT(Ports("a")[0].at, IsAt(-3000, 0, 0));
}

TEST_F(ElbowTest, ARiserThatGrowsInHeightTakesTheElbowAlongOutOfItsPlane) {
    // A bend in the plane y = 0, normal +Y, from a riser below to a duct along +X; the riser's height runs along +Y.
    Do(R"({"do": "add", "as": "r", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [0, 0, -3000], "End": [0, 0, -1000], "Normal": [0, 1, 0], "R2": 400.0, "R3": 200.0}})");
    AddElbow("e", 1, R"("R7": 400.0, "Normal": [0, 1, 0])", {0, 0, -1000}, {0, 0, 0}, {1000, 0, 0});
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "AutoSize": 1}}
          {"do": "grip", "of": "r", "index": 1, "by": [0, 100, 0]})");
    // The riser grows to 300 with its far side kept: its axis, and its end, move by (0, 50, 0), along the bend's
    // normal. The elbow slides with it, 50 / sin 90°, and sets its ports 400 + 50 from the corner (0, 50, 0). The
    // riser, whose end now stands at (0, 50, -1000), stretches from there by (0, 0, 550) to the start port.
    EXPECT_DOUBLE_EQ(Real("e", L"R3"), 300);
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, 50, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(0, 50, -450));
    EXPECT_THAT(Ports("r")[1].at, IsAt(0, 50, -450));
    EXPECT_THAT(Joined("e"), ElementsAre("r", ""));
}

TEST_F(ElbowNetworkTest, ANewRadiusMovesThePortsAndTheirNeighbours) {
    Do(R"({"do": "palette", "of": "e", "key": "R21", "value": 2.0})");
    // The radius is twice the larger width, 800, and 50 lie straight at each port.
    EXPECT_THAT(Ports("e")[0].at, IsAt(-850, 0, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 850, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-850, 0, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 850, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));

    // With one port free, the other neighbour still follows.
    Do(R"({"do": "erase", "of": "b"}
          {"do": "palette", "of": "e", "key": "R21", "value": 1.0})");
    EXPECT_THAT(Ports("a")[1].at, IsAt(-450, 0, 0));
}

TEST_F(ElbowTest, ATransformCarriesEveryPointAndDirectionAndScalesOnlyTheSizesThatThereAre) {
    AddElbow("e", 1, R"("Normal": [0, 0, 1], "R21": 1.5)");
    Do(R"({"do": "rotate", "of": "e", "about": [0, 0, 0], "axis": [1, 0, 0], "degrees": 90}
          {"do": "scale", "of": "e", "about": [0, 0, 0], "factor": 2})");
    const TDbXDataMap map = Map("e");
    EXPECT_THAT(map.Get(L"Normal", AcGeVector3d()), IsAt(0, -1, 0));
    EXPECT_THAT(map.Get(L"Pt2", AcGePoint3d()), IsAt(0, 0, 2000));
    EXPECT_DOUBLE_EQ(map.Get(L"R5", 0.0), 800);
    EXPECT_DOUBLE_EQ(map.Get(L"R3", 0.0), 400);
    EXPECT_FALSE(map.Find<double>(L"R8"));
    EXPECT_DOUBLE_EQ(map.Get(L"R21", 0.0), 1.5);
}

TEST_F(ElbowTest, GripsStandAtThePortsTheBendAndBeyond) {
    AddElbow("e", 1);
    EXPECT_THAT(AskPoints("e", "grips"),
                PointsAre({{-1000, 0, 0}, {0, 1000, 0}, {-278.249, 278.249, 0}, {-1100, 0, 0}, {0, 1100, 0}}));
    AddElbow("square", 13);
    EXPECT_THAT(AskPoints("square", "grips")[2], IsAt(0, 0, 0));
    // In a vertical plane the last grip stands aside of the end port, which it would hide in plan.
    AddElbow("riser", 13, {}, {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(AskPoints("riser", "grips")[4], IsAt(100, 0, 1100));
    EXPECT_THAT(AskPoints("e", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{-278.249, 278.249, 0}}));
}

TEST_F(ElbowTest, APortGripHandsTheDragOverAndAStartDrawingGripNeedsACommand) {
    AddElbow("e", 1);
    EXPECT_THAT(Do(R"({"do": "grip", "of": "e", "index": 1, "by": [0, 100, 0]})")["posted"],
                JsonNear(R"(["\u001b", "znyd\n"])"));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 1000, 0));
    EXPECT_THAT(DoFailing(R"({"do": "grip", "of": "e", "index": 2, "by": [0, 100, 0]})"), Not(IsEmpty()));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "drawduct"}})");
    EXPECT_THAT(Do(R"({"do": "grip", "of": "e", "index": 2, "by": [0, 100, 0]})")["posted"],
                JsonNear(R"(["\u001b", "drawduct\n"])"));
}

TEST_F(ElbowTest, AnElbowStretchesOnlyAsAWhole) {
    AddElbow("e", 1);
    Do(R"({"do": "stretch", "of": "e", "index": [0, 1], "by": [100, 0, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-1000, 0, 0));
    Do(R"({"do": "stretch", "of": "e", "index": [0, 1, 2], "by": [100, 0, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-900, 0, 0));
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(100, 0, 0));
}

TEST_F(ElbowTest, LegsThatDoNotTurnKeepTheirPorts) {
    // Both legs the same way: no bend to place the ports by.
    AddElbow("folded", 1, R"("Normal": [0, 0, 1])", {-1000, 0, 0}, {0, 0, 0}, {-1000, 0, 0});
    Do(R"({"do": "palette", "of": "folded", "key": "R21", "value": 2.0})");
    EXPECT_THAT(Ports("folded")[0].at, IsAt(-1000, 0, 0));
    EXPECT_THAT(Ask("folded", "outline"), IsEmpty());
    // A straight one places each port 50 from its corner.
    AddElbow("straight", 1, R"("Normal": [0, 0, 1])", {-1000, 0, 0}, {0, 0, 0}, {1000, 0, 0});
    Do(R"({"do": "palette", "of": "straight", "key": "R21", "value": 2.0})");
    EXPECT_THAT(Ports("straight")[0].at, IsAt(-50, 0, 0));
}

TEST_F(ElbowTest, ThePaletteOffersTheStylesOfTheSection) {
    AddElbow("flat-oval", 1, R"("I0": 2)");
    EXPECT_THAT(Ask("flat-oval", "palette", R"("key": "I4")")["choices"],
                JsonNear(R"([["内外圆弧", 1], ["内外圆弧消声", 2], ["消声弯头", 16]])"));
    AddElbow("round", 3, R"("I0": 1, "Single": 1)");
    EXPECT_THAT(Ask("round", "palette", R"("key": "I4")")["choices"], SizeIs(4));
    EXPECT_THAT(Ask("round", "palette", R"("key": "I5")"), JsonNear(R"({"flags": [1, 0]})"));
    EXPECT_THAT(Ask("round", "palette", R"("key": "R16")"), JsonNear(R"({"flags": [1, 1], "value": 300})"));

    // A round elbow cannot keep a style with sharp corners.
    AddElbow("e", 8);
    Do(R"({"do": "palette", "of": "e", "key": "I0", "value": 1})");
    EXPECT_EQ(Map("e").Get(L"I4", 0), 1);
    EXPECT_EQ(Map("e").Get(L"I0", 0), 1);
}

TEST_F(ElbowTest, TheListAndTheXmlDescribeTheElbow) {
    AddElbow("round", 1, R"("I0": 1)");
    const std::string list = Ask("round", "list").Text();
    EXPECT_THAT(list, HasSubstr("直径：400.00"));
    EXPECT_THAT(list, Not(HasSubstr("末端宽度")));

    AddElbow("e", 2);
    const std::string xml = Ask("e", "xml", R"("matrix": [1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1])").Text();
    EXPECT_THAT(xml, HasSubstr("<Start_point name=\"起点位置\">-990.000000,20.000000,30.000000</Start_point>"));
    // The normal is the elbow's own, untransformed.
    EXPECT_THAT(xml, HasSubstr(">0.000000,0.000000,-1.000000</NormalDir>"));
    EXPECT_THAT(xml, HasSubstr("<Height_end name=\"弯头终止端的高度\">200</Height_end>"));
    EXPECT_THAT(xml, HasSubstr("<Curve name=\"曲率半径\" comment=\"弯头圆弧的曲率\">1.0</Curve></VYX_DBHFITTING>"));
}

}  // namespace

/// The fixture's bend, with the duct "b" ending at the branch of a mitred tee whose run faces `run` at its start.
class ElbowBeforeTeeTest : public ElbowNetworkTest {
protected:
    void AddTee(const AcGeVector3d& run) {
        const AcGePoint3d middle(0, 3700, 0);
        Do(R"({"do": "add", "as": "t", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5,
               "Pt0": $1, "Vt0": $2, "Pt2": $3, "Vt1": $4, "Pt3": [0, 3000, 0], "Vt2": [0, -1, 0], "I4": 2, "I0": 0,
               "R5": 400.0, "R7": 400.0, "R9": 300.0, "R3": 200.0, "R0": 50.0}})",
           middle + run * 600, run, middle - run * 600, -run);
    }
};

TEST_F(ElbowBeforeTeeTest, TheDuctAtTheFarPortFollowsItThoughItRunsAcrossTheTeesRun) {
    AddTee({-1, 0, 0});
    EXPECT_THAT(Joined("b"), ElementsAre("e", "t"));
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "AutoSize": 1}}
          {"do": "grip", "of": "a", "index": 4, "by": [0, -100, 0]})");
    // The elbow widens and slides as without the tee.
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, -50, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(-550, -50, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 500, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-550, -50, 0));
    // The end port moved from (0, 1000, 0) by (0, -500, 0), wholly along the normal of the tee's plane. Held to that
    // plane the duct beyond would take none of it and be left 500 away; it stretches along its axis instead.
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 500, 0));
    EXPECT_THAT(Ports("b")[1].at, IsAt(0, 3000, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
}

TEST_F(ElbowBeforeTeeTest, AMoveAtNeitherPortKeepsAFreeStartPortInThePlaneOfTheTeesRun) {
    AddTee({-0.8, 0.6, 0});
    Do(R"({"do": "erase", "of": "a"})");
    EXPECT_EQ(SlideAtNeitherPort(), 0);
    // The elbow slides 100 along its start leg and sets its ports 450 from the corner, the start one at (-550, 0, 0).
    // The plane through the old start port (-1000, 0, 0) with normal (0.6, 0.8, 0) lies 270 / 0.8 = 337.5 back along
    // the end leg.
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(-100, -337.5, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(-550, -337.5, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(-100, 112.5, 0));
}

TEST_F(ElbowBeforeTeeTest, AMoveAtNeitherPortKeepsAJoinedStartPortOnItsDuct) {
    AddTee({-0.8, 0.6, 0});
    EXPECT_EQ(SlideAtNeitherPort(), 0);
    // Brought into the tee's plane the start port would stand 337.5 off the duct "a", which stretches only along its
    // axis: the elbow keeps to its legs, and "a" stretches from (-1000, 0, 0) to the start port at (-550, 0, 0).
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(-100, 0, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(-550, 0, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-550, 0, 0));
    EXPECT_THAT(Ports("a")[0].at, IsAt(-3000, 0, 0));
}
