#include "offset_test.h"

#include "cad/geometry/angles.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TInterfaceModifyMsg Push(const AcGeVector3d& offset) {
    TInterfaceModifyMsg message;
    message.SetMoveGripOffset(offset);
    return message;
}

/// A size message from a neighbour whose height runs along Z, and whose joint has moved by `offset`.
TInterfaceModifyMsg Resize(double width, double height, const AcGeVector3d& offset = {}) {
    TInterfaceModifyMsg message = Push(offset);
    message.SetInterfaceOper(TDb::kOperSize);
    message.SetSize(width, height);
    message.SetSizeDir({0, 1, 0}, {0, 0, 1});
    return message;
}

TEST_F(OffsetTest, ADuctEndDraggedAlongTheRunTakesTheOffsetAndTheNextDuctAlong) {
    AddJoinedOffset();
    SwitchOn("AutoOffset");
    EXPECT_THAT(Do(R"({"do": "grip", "of": "a", "index": 1, "by": [-100, 0, 0]})")["posted"],
                JsonNear(R"(["Redraw\n"])"));
    // Port 0 follows; port 1 keeps its place beside the axis and slides with it, and "b" gives way.
    EXPECT_THAT(Ends("off"), PointsAre({{-100, 0, 0}, {200, 300, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{200, 300, 0}, {2300, 300, 0}}));
    EXPECT_THAT(Joined("off"), ElementsAre("a", "b"));
}

TEST_F(OffsetTest, AMoveOutOfTheBendsPlaneTakesTheWholeOffset) {
    AddJoinedOffset();
    SwitchOn("AutoOffset");
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Notify(Push({0, 0, 50}), {0, 0, 0}, answers), 1);
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 50}, {300, 300, 50}}));
    ASSERT_EQ(answers.length(), 2);
    EXPECT_EQ(answers[0].GetMsgOperateOn(), Id("a"));
    EXPECT_EQ(answers[0].GetGripPosition(), 0);
    EXPECT_THAT(answers[1].GetMsgPoint(), IsAt(300, 300, 0));
    EXPECT_EQ(answers[1].GetGripPosition(), 2);
    EXPECT_THAT(answers[1].GetMoveGripOffset(), IsAt(0, 0, 50));
}

TEST_F(OffsetTest, PushedAsideAtPort1TheOffsetReshapesAndTheStartGivesWay) {
    AddJoinedOffset();
    SwitchOn("AutoOffset");
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Notify(Push({0, 100, 0}), {300, 300, 0}, answers), 1);
    // 400 aside takes 400 along the axis: port 0 goes back by the 100 that port 1 would have gone on.
    EXPECT_THAT(Ends("off"), PointsAre({{-100, 0, 0}, {300, 400, 0}}));
    EXPECT_THAT(Ends("a"), PointsAre({{-2000, 0, 0}, {-100, 0, 0}}));
    EXPECT_THAT(answers.length(), 0);

    // A point at neither port changes nothing.
    EXPECT_EQ(Notify(Push({0, 100, 0}), {50, 50, 0}, answers), 0);
    EXPECT_THAT(Ends("off"), PointsAre({{-100, 0, 0}, {300, 400, 0}}));
}

TEST_F(OffsetTest, WithoutAutoOffsetOnlySizesAreFollowed) {
    AddJoinedOffset();
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Notify(Push({0, 0, 50}), {0, 0, 0}, answers), 0);
    TInterfaceModifyMsg turn;
    turn.SetTransform(AcGeMatrix3d::translation({0, 0, 50}));
    EXPECT_EQ(Notify(turn, {0, 0, 0}, answers), 0);
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {300, 300, 0}}));

    // The neighbour's height runs along the bend's normal: the first size is the width.
    EXPECT_EQ(Notify(Resize(250, 120), {300, 300, 0}, answers), 1);
    EXPECT_EQ(Real("off", L"R7"), 250);
    EXPECT_EQ(Real("off", L"R3"), 120);
    EXPECT_EQ(Real("off", L"R5"), 200);
}

TEST_F(OffsetTest, AWiderDuctAtTheStartPushesTheFarDuctAlongTheAxis) {
    AddJoinedOffset();
    TInterfaceModifyMsgs answers;
    // "a" has grown by 40 to one side, which moves its axis 20 aside.
    EXPECT_EQ(Notify(Resize(240, 100, {0, -20, 0}), {0, 0, 0}, answers), 1);
    EXPECT_EQ(Real("off", L"R5"), 240);
    // 320 aside takes 320 along the axis; "b" gives way by the 20 more.
    EXPECT_THAT(Ends("off"), PointsAre({{0, -20, 0}, {320, 300, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{320, 300, 0}, {2300, 300, 0}}));
}

TEST_F(OffsetTest, TheDuctThatSentASizeIsMovedOnlyByWhatItHasNotMovedItself) {
    // Each duct's end is moved as the duct would have moved it before it sent the message, record and all.
    CheckRecordAfterSteps(false);
    // "a" ends 30 short, along the axis: port 0 follows, and with it the whole bend and "b"; "a" stays.
    AddJoinedOffset();
    Open<TDbInterfacesObj>("a", AcDb::kForWrite)->GetSpecialtyData()->SetAt(L"End", AcGePoint3d(-30, 0, 0));
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Notify(Resize(200, 100, {-30, 0, 0}), {0, 0, 0}, answers), 1);
    EXPECT_THAT(Ends("off"), PointsAre({{-30, 0, 0}, {270, 300, 0}}));
    EXPECT_THAT(Ends("a"), PointsAre({{-2000, 0, 0}, {-30, 0, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{270, 300, 0}, {2300, 300, 0}}));

    // "b" starts 30 later: the angle keeps port 1 where it was, so "b" is brought back to it.
    Restart();
    CheckRecordAfterSteps(false);
    AddJoinedOffset();
    Open<TDbInterfacesObj>("b", AcDb::kForWrite)->GetSpecialtyData()->SetAt(L"Start", AcGePoint3d(330, 300, 0));
    EXPECT_EQ(Notify(Resize(200, 100, {30, 0, 0}), {300, 300, 0}, answers), 1);
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {300, 300, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{300, 300, 0}, {2300, 300, 0}}));
    EXPECT_THAT(Ends("a"), PointsAre({{-2000, 0, 0}, {0, 0, 0}}));
    EXPECT_THAT(Joined("off"), ElementsAre("a", "b"));
}

TEST_F(OffsetTest, ASizeThatFoldsTheArcsIsRefusedWhole) {
    AddOffset("off");
    const TDbXDataMap before = Map("off");
    TInterfaceModifyMsgs answers;
    EXPECT_EQ(Notify(Resize(320, 100, {0, 30, 0}), {0, 0, 0}, answers), 0);
    EXPECT_TRUE(Map("off") == before);
}

TEST_F(OffsetTest, TheNeighboursFollowAMoveOfTheirDuct) {
    AddJoinedOffset();
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
          {"do": "move", "of": "a", "by": [0, 0, 500]})");
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 500}, {300, 300, 500}}));
    EXPECT_THAT(Ends("b"), PointsAre({{300, 300, 500}, {2300, 300, 500}}));
    EXPECT_THAT(Map("off").Get(L"Vt1", AcGeVector3d()), IsAt(1, 0, 0));
}

TEST_F(OffsetTest, EndGripsHandTheDragOverAndBothTogetherMoveTheOffset) {
    AddOffset("off");
    EXPECT_THAT(Do(R"({"do": "grip", "of": "off", "index": 0, "by": [0, 50, 0]})")["posted"],
                JsonNear(R"(["\u001b", "znyd\n"])"));
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {300, 300, 0}}));

    // A start-drawing grip does nothing while there is no command to start.
    EXPECT_FALSE(Do(R"({"do": "grip", "of": "off", "index": 3, "by": [0, 50, 0]})").Has("posted"));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "HDRAW"}})");
    EXPECT_THAT(Do(R"({"do": "grip", "of": "off", "index": 3, "by": [0, 50, 0]})")["posted"],
                JsonNear(R"(["\u001b", "HDRAW\n"])"));

    Do(R"({"do": "grip", "of": "off", "index": [0, 1], "by": [0, 50, 0]})");
    EXPECT_THAT(Ends("off"), PointsAre({{0, 50, 0}, {300, 350, 0}}));
    // Stretching needs both ends in the window.
    Do(R"({"do": "stretch", "of": "off", "index": 1, "by": [0, 50, 0]})");
    EXPECT_THAT(Ends("off"), PointsAre({{0, 50, 0}, {300, 350, 0}}));
    Do(R"({"do": "stretch", "of": "off", "index": [0, 1], "by": [0, 50, 0]})");
    EXPECT_THAT(Ends("off"), PointsAre({{0, 100, 0}, {300, 400, 0}}));
}

TEST_F(OffsetTest, GripsAndSnapsStandAtThePorts) {
    AddOffset("level");
    EXPECT_THAT(AskPoints("level", "grips"), PointsAre({{0, 0, 0}, {300, 300, 0}, {-100, 0, 0}, {400, 300, 0}}));
    EXPECT_THAT(AskPoints("level", "snap", R"("mode": 2, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{150, 150, 0}}));
    EXPECT_THAT(AskPoints("level", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"),
                PointsAre({{0, 0, 0}, {300, 300, 0}}));
    // A riser's start-drawing grips stand off diagonally, away from port 1.
    AddOffset("riser", R"("Pt2": [300, 0, 1000], "Vt0": [0, 0, -1], "Vt1": [0, 0, 1])");
    EXPECT_THAT(std::vector(AskPoints("riser", "grips")).at(2), IsAt(-70.711, -70.711, 0));
    EXPECT_THAT(std::vector(AskPoints("riser", "grips")).at(3), IsAt(229.289, -70.711, 1000));
    // An offset that fits no view still has its start-drawing grips beside its own ports, wherever it stands.
    AddOffset("askew", R"("Pt0": [1000, 2000, 0], "Pt2": [1300, 2300, 300])");
    EXPECT_THAT(AskPoints("askew", "grips"),
                PointsAre({{1000, 2000, 0}, {1300, 2300, 300}, {900, 2000, 0}, {1400, 2300, 300}}));
    // They stand 100 out whatever length the stored directions have.
    AddOffset("long", R"("Pt0": [0, 5000, 0], "Pt2": [300, 5300, 0], "Vt0": [-0.5, 0, 0], "Vt1": [1e100, 0, 0])");
    EXPECT_THAT(std::vector(AskPoints("long", "grips")).at(2), IsAt(-100, 5000, 0));
    EXPECT_THAT(std::vector(AskPoints("long", "grips")).at(3), IsAt(400, 5300, 0));
}

TEST_F(OffsetTest, ScalingScalesTheWholeShapeSoThatValidatingMovesNothing) {
    // Seams of 50 put port 1 at 300 + 2 · 50 along the axis; the lengths 400 and 300 give the same quarter turns.
    AddDuct("a", {-2000, 0, 0}, {0, 0, 0});
    AddOffset("off", R"("R0": 50.0, "Pt2": [400, 300, 0])");
    AddDuct("b", {400, 300, 0}, {2400, 300, 0});
    AddOffset("by-length", R"("R0": 50.0, "Pt2": [400, 1300, 0], "Pt0": [0, 1000, 0], "I21": 3, "R28": 400.0,
                              "R2": 300.0)");
    AddOffset("round", R"("I0": 1, "Pt0": [0, -1000, 0], "Pt2": [300, -700, 0])");
    Open<TDbInterfacesObj>("round", AcDb::kForWrite)->GetSpecialtyData()->Remove(L"R7");
    Do(R"({"do": "scale", "of": ["a", "off", "b", "by-length", "round"], "about": [0, 0, 0], "factor": 2})");
    EXPECT_EQ(Real("off", L"R5"), 400);
    EXPECT_EQ(Real("off", L"R7"), 400);
    EXPECT_EQ(Real("off", L"R3"), 200);
    EXPECT_EQ(Real("off", L"R0"), 100);
    EXPECT_EQ(Real("by-length", L"R28"), 800);
    EXPECT_EQ(Real("by-length", L"R2"), 600);
    EXPECT_DOUBLE_EQ(Real("by-length", L"R34"), kHalfPi);
    EXPECT_FALSE(Map("round").Has(L"R7"));
    EXPECT_FALSE(Map("round").Has(L"R28"));

    // Twice as far aside and twice the seams: the same quarter turns end where the scale put port 1.
    EXPECT_EQ(Do(R"({"do": "validate", "of": "off"})")["result"].Int(), 1);
    EXPECT_EQ(Do(R"({"do": "validate", "of": "by-length"})")["result"].Int(), 1);
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {800, 600, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{800, 600, 0}, {4800, 600, 0}}));
    EXPECT_THAT(Ends("by-length"), PointsAre({{0, 2000, 0}, {800, 2600, 0}}));
    EXPECT_DOUBLE_EQ(Real("by-length", L"R34"), kHalfPi);
    EXPECT_THAT(Joined("off"), ElementsAre("a", "b"));
}

TEST_F(OffsetTest, ThePaletteKeepsOnlySizesThatFit) {
    AddOffset("off");
    Do(R"({"do": "palette", "of": "off", "key": "R5", "value": 0.0}
          {"do": "palette", "of": "off", "key": "R5", "value": 310.0})");
    EXPECT_EQ(Real("off", L"R5"), 200);
    // Half the width may reach the arcs' centres, but not beyond.
    Do(R"({"do": "palette", "of": "off", "key": "R7", "value": 300.0}
          {"do": "palette", "of": "off", "key": "R3", "value": 150.0})");
    EXPECT_EQ(Real("off", L"R7"), 300);
    EXPECT_EQ(Real("off", L"R3"), 150);

    // Arcs of radius 300 take a round duct of 400, which is as high as it is wide.
    AddOffset("round", R"("I0": 1, "R3": 200.0, "Pt2": [600, 600, 0])");
    Do(R"({"do": "palette", "of": "round", "key": "R4", "value": 400.0})");
    EXPECT_EQ(Real("round", L"R5"), 400);
    EXPECT_EQ(Real("round", L"R3"), 400);
    Do(R"({"do": "palette", "of": "round", "key": "R4", "value": 700.0})");
    EXPECT_EQ(Real("round", L"R5"), 400);
    EXPECT_EQ(Real("round", L"R3"), 400);

    // What is no number is no size, and what is no point no port: each is refused, and nothing is stored.
    Do(R"({"do": "palette", "of": "round", "key": "R4", "value": "wide"}
          {"do": "palette", "of": "off", "key": "R5", "value": "wide"}
          {"do": "palette", "of": "off", "key": "R3", "value": [1, 2, 3]}
          {"do": "palette", "of": "off", "key": "Pt0", "value": 100.0})");
    EXPECT_EQ(Real("round", L"R5"), 400);
    EXPECT_EQ(Real("round", L"R3"), 400);
    EXPECT_EQ(Real("off", L"R5"), 200);
    EXPECT_EQ(Real("off", L"R3"), 150);
    EXPECT_THAT(Map("off").Find<AcGePoint3d>(L"Pt0"), testing::Optional(IsAt(0, 0, 0)));
}

TEST_F(OffsetTest, ANewAngleMovesPort1AndWhatIsJoinedThere) {
    AddJoinedOffset();
    EXPECT_THAT(Do(R"({"do": "palette", "of": "off", "key": "R34", "value": 45.0})")["posted"],
                JsonNear(R"(["redraw\n"])"));
    EXPECT_DOUBLE_EQ(Real("off", L"R34"), std::atan(1.0));
    // Two arcs of 45° cover 300 aside over 300 / tan(22.5°) along the axis.
    const double along = 300 / std::tan(std::atan(1.0) / 2);
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {along, 300, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{along, 300, 0}, {2300, 300, 0}}));

    // At 170° the chord would stand almost square to the axis: the angle is refused, and the end stays.
    Do(R"({"do": "palette", "of": "off", "key": "R34", "value": 170.0})");
    EXPECT_DOUBLE_EQ(Real("off", L"R34"), std::atan(1.0));
    EXPECT_THAT(Ends("off"), PointsAre({{0, 0, 0}, {along, 300, 0}}));

    // With port 0 free, the duct at port 1 is still the one that follows.
    Restart();
    AddOffset("off");
    AddDuct("b", {300, 300, 0}, {2300, 300, 0});
    Do(R"({"do": "palette", "of": "off", "key": "R34", "value": 45.0})");
    EXPECT_THAT(Ends("b"), PointsAre({{along, 300, 0}, {2300, 300, 0}}));
}

TEST_F(OffsetTest, ANewPortPointMovesTheWholeOffset) {
    AddOffset("off");
    Do(R"({"do": "palette", "of": "off", "key": "Pt0", "value": [100, 50, 0]})");
    EXPECT_THAT(Ends("off"), PointsAre({{100, 50, 0}, {400, 350, 0}}));
}

}  // namespace
