#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>

#include "cad/database/curves/arc.h"
#include "cad/editor/system_variables.h"
#include "connection/messages.h"
#include "duct_test.h"

namespace {

using testing::ElementsAre;

TEST_F(DuctTest, ANeighbourTakesUpAnEndDraggedAlongTheRun) {
    AddRun();
    SwitchOn("AutoOffset");
    Drag("a", 1, {600, 0, 50});
    EXPECT_THAT(Ends("b"), PointsAre({{2600, 0, 0}, {4000, 0, 0}}));
    EXPECT_THAT(Joined("b"), ElementsAre("a", "c"));

    // Dragged aside, the end leaves its neighbour behind.
    Drag("a", 1, {0, 300, 0});
    EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {2600, 300, 0}}));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2600, 0, 0));
}

// A neighbour that would bring an end onto the other leaves the duct as it is, still joined to it.
TEST_F(DuctTest, NoNeighbourPushesOneEndOntoTheOther) {
    const std::function<void()> pushes[] = {
        [this] {
            Drag("a", 1, {2000, 0, 0});
        },
        [this] { Do(R"({"do": "move", "of": "a", "by": [2000, 0, 0]})"); },
        // 1000·√2 at 45° to the axis slides the end 2000 along it.
        [this] {
            TInterfaceModifyMsg push;
            push.SetMoveGripOffset({1000, 1000, 0});
            TInterfaceModifyMsgs answers;
            Open<TDbHvacDuct>("b", AcDb::kForWrite)
                ->NotifyInterfaceToModify(push.AddressedTo(Id("b"), {2000, 0, 0}), answers);
            EXPECT_EQ(answers.length(), 0);
        },
    };
    for (const auto& push : pushes) {
        Restart();
        AddRun();
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        push();
        EXPECT_THAT(Ends("b"), PointsAre({{2000, 0, 0}, {4000, 0, 0}}));
        EXPECT_THAT(Joined("b"), ElementsAre("a", "c"));
    }
}

TEST_F(DuctTest, TheWholeRunFollowsSidewaysOnlyWithAutoOffset) {
    AddRun();
    Drag("a", 2, {30, 40, 0});
    EXPECT_THAT(Ports("a")[0].at, IsAt(30, 40, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2000, 0, 0));

    Do(R"({"do": "undo"})");
    SwitchOn("AutoOffset");
    Drag("a", 2, {30, 40, 0});
    EXPECT_THAT(Ends("a"), PointsAre({{0, 40, 0}, {2000, 40, 0}}));
    EXPECT_THAT(Ends("c"), PointsAre({{4000, 40, 0}, {6000, 40, 0}}));
}

TEST_F(DuctTest, AnObliquePushSlidesTheEndAndSendsTheRestBack) {
    AddRun();
    SwitchOn("AutoOffset");
    TInterfaceModifyMsg push;
    push.SetMoveGripOffset({30, 40, 0});
    TInterfaceModifyMsgs answers;
    Open<TDbHvacDuct>("b", AcDb::kForWrite)->NotifyInterfaceToModify(push.AddressedTo(Id("b"), {2000, 0, 0}), answers);

    // 50 / 0.6 along the axis.
    EXPECT_THAT(Ends("b"), PointsAre({{2083.333, 0, 0}, {4000, 0, 0}}));
    ASSERT_EQ(answers.length(), 1);
    EXPECT_TRUE(answers.IsFlowBackFlag());
    EXPECT_EQ(answers[0].GetMsgOperateOn(), Id("a"));
    EXPECT_THAT(answers[0].GetMsgPoint(), IsAt(2030, 40, 0));
    EXPECT_THAT(answers[0].GetMoveGripOffset(), IsAt(53.333, -40, 0));
}

TEST_F(DuctTest, NeighboursFollowAMoveAndTurnWithARoll) {
    AddRun();
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
          {"do": "move", "of": "b", "by": [500, 0, 0]})");
    EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {2500, 0, 0}}));
    EXPECT_THAT(Ends("c"), PointsAre({{4500, 0, 0}, {6000, 0, 0}}));

    Do(R"({"do": "rotate", "of": "a", "about": [0, -100, 0], "axis": [1, 0, 0], "degrees": 90})");
    EXPECT_THAT(Ends("c"), PointsAre({{4500, -100, 100}, {6000, -100, 100}}));
    EXPECT_THAT(Map("c").Get(L"Normal", AcGeVector3d()), IsAt(0, -1, 0));
}

TEST_F(DuctTest, ASizeGripMovesOneWallAndTheSizeTravelsRoundArcs) {
    AddDuct("a", {-2000, 0, 0}, {0, 0, 0});
    AddDuct("bend", {0, 0, 0}, {0, 3000, 0}, R"("I4": 2, "R23": 1.0)");
    AddDuct("c", {0, 3000, 0}, {-2000, 3000, 0});
    SwitchOn("AutoSize");
    EXPECT_THAT(Drag("a", 4, {70, -50, 0})["posted"], JsonNear(R"(["Redraw\n"])"));
    for (const char* name : {"a", "bend", "c"}) EXPECT_DOUBLE_EQ(Real(name, L"R2"), 450) << name;
    EXPECT_THAT(Ends("a"), PointsAre({{-2000, -25, 0}, {0, -25, 0}}));
    EXPECT_THAT(Ends("c"), PointsAre({{0, 2975, 0}, {-2000, 2975, 0}}));
}

TEST_F(DuctTest, ARisersSizeGripsSetHeightWidthOrDiameter) {
    AddDuct("rect", {0, 0, 0}, {0, 0, 2000}, R"("Normal": [0, 1, 0])");
    Drag("rect", 2, {10, -100, 0});
    Drag("rect", 3, {60, 10, 0});
    EXPECT_DOUBLE_EQ(Real("rect", L"R3"), 400);
    EXPECT_DOUBLE_EQ(Real("rect", L"R2"), 340);
    EXPECT_THAT(Ports("rect")[0].at, IsAt(30, -50, 0));

    AddDuct("round", {900, 0, 0}, {900, 0, 2000}, R"("Normal": [0, 1, 0], "I0": 1)");
    AddDuct("above", {900, 0, 2000}, {900, 0, 4000}, R"("Normal": [0, 1, 0], "I0": 1)");
    SwitchOn("AutoSize");
    Drag("round", 1, {100, 400, 0});
    EXPECT_DOUBLE_EQ(Real("above", L"R2"), 1000);
    EXPECT_THAT(Ports("above")[0].at, IsAt(900, 0, 2000));
}

TEST_F(DuctTest, EditsThatLeaveNoDuctAreRefused) {
    AddArc("arc", 0.5);
    AddDuct("straight", {0, 5000, 0}, {2000, 5000, 0});
    const struct {
        const char* name;
        int grip;
        AcGeVector3d by;
    } cases[] = {{"straight", 0, {2000, 0, 0}},
                 {"straight", 3, {0, -400, 0}},
                 {"arc", 1, {-1500, 0, 0}},
                 {"arc", 3, {0, 850, 0}}};
    for (const auto& [name, grip, by] : cases) {
        const TDbXDataMap before = Map(name);
        Drag(name, grip, by);
        for (const wchar_t* key : {L"Start", L"End", L"R2"}) EXPECT_TRUE(*Map(name).Lookup(key) == *before.Lookup(key));
    }
}

TEST_F(DuctTest, TheBulgeGripBendsTheArcThroughTheCursor) {
    AddArc("arc", 0.5);
    Drag("arc", 7, AcGePoint3d(1000, 250, 0) - AskPoints("arc", "grips")[7]);
    EXPECT_NEAR(Real("arc", L"R23"), -0.25, 1e-9);
}

TEST_F(DuctTest, StretchingKeepsTheSectionSquareToTheAxis) {
    AddDuct("sloped", {0, 0, 0}, {1000, 0, 1500});
    AddDuct("level", {0, 5000, 0}, {2000, 5000, 0});
    AddDuct("falling", {0, 10000, 1500}, {1000, 10000, 0});
    Do(R"({"do": "set", "variables": {"VIEWDIR": [1, 1, 1]}}
          {"do": "stretch", "of": "sloped", "index": 1, "by": [1000, 0, 0]}
          {"do": "stretch", "of": "level", "index": 1, "by": [100, 0, 50]}
          {"do": "stretch", "of": "falling", "index": 1, "by": [1000, 0, 0]})");
    EXPECT_THAT(Map("sloped").Get(L"Normal", AcGeVector3d()), IsAt(-0.6, 0, 0.8));
    // Up, also where the dragged end is the lower one.
    EXPECT_THAT(Map("falling").Get(L"Normal", AcGeVector3d()), IsAt(0.6, 0, 0.8));
    EXPECT_THAT(Map("level").Get(L"Normal", AcGeVector3d()), IsAt(0, 0, 1));
    EXPECT_THAT(Ports("level")[1].at, IsAt(2100, 5000, 0));
}

TEST_F(DuctTest, ATransformCarriesTheBulgeAndTheStoredDirections) {
    AddDuct("arc", {0, 0, 0}, {2000, 0, 0}, R"("I4": 2, "R23": 0.5, "Normal": [0, 1, 0], "Vt1": [0.8, 0, -0.6])");
    Do(R"({"do": "move", "of": "arc", "by": [100, 0, 0]})");
    EXPECT_EQ(Real("arc", L"R23"), 0.5);
    Do(R"({"do": "mirror", "of": "arc", "about": [0, 0, 0], "normal": [1, 0, 0]}
          {"do": "scale", "of": "arc", "about": [0, 0, 0], "factor": 2})");
    EXPECT_THAT(AskPoints("arc", "grips")[2], IsAt(-2200, 0, 1000));
    EXPECT_THAT(Ports("arc")[1].out, IsAt(-0.8, 0, -0.6));
    EXPECT_EQ(Real("arc", L"R2"), 800);

    // Drawn straight, but its bulge is kept true for the day that it says it is an arc.
    AddDuct("untyped", {0, 0, 0}, {2000, 0, 0}, R"("R23": 0.5)");
    Do(R"({"do": "mirror", "of": "untyped", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_EQ(Real("untyped", L"R23"), -0.5);
    EXPECT_THAT(AskPoints("untyped", "grips")[2], IsAt(-1000, 0, 0));
}

TEST_F(DuctTest, AnExtendedArcStaysOnItsCircle) {
    for (const double side : {1, -1}) {
        Restart();
        AddArc("arc", 0.5 * side);
        Do(R"({"do": "extend", "of": "arc", "start": false, "to": $1})", AcGePoint3d(3000, 2250 * side, 0));
        EXPECT_THAT(Ends("arc"), PointsAre({{0, 0, 0}, {2000, 1500 * side, 0}}));
        EXPECT_NEAR(Real("arc", L"R23"), side, 1e-9);

        // A quarter turn more at the end of its counter-clockwise arc.
        const auto arc = Open<TDbHvacDuct>("arc", AcDb::kForWrite);
        double param = 0;
        arc->getEndParam(param);
        EXPECT_EQ(arc->extend(param + std::acos(0.0)), Acad::eOk);
        EXPECT_THAT(side > 0 ? arc->EndPoint() : arc->StartPoint(),
                    side > 0 ? IsAt(250, 1750, 0) : IsAt(250, -1750, 0));
        EXPECT_THAT(arc->GetCirCenter(), IsAt(1000, 750 * side, 0));
    }
}

TEST_F(DuctTest, AnArcTellsItsMiddleAndTheWaysItsEndsFaceOutward) {
    // The arc of radius 1250 about (1000, 750) sags 500 below its chord.
    AddArc("arc", 0.5);
    AcGeVector3d atStart, atEnd;
    EXPECT_THAT(Open<TDbHvacDuct>("arc")->GetDirect(atStart, atEnd), IsAt(1000, -500, 0));
    EXPECT_THAT(atStart, IsAt(-0.6, 0.8, 0));
    EXPECT_THAT(atEnd, IsAt(0.6, 0.8, 0));
    // As an arc of its own it runs counter-clockwise from its start, 3 : 4 below and left of the centre, to its end.
    AcDbArc arc;
    ASSERT_EQ(Open<TDbHvacDuct>("arc")->InitArc(arc), 1);
    EXPECT_THAT(arc.center(), IsAt(1000, 750, 0));
    EXPECT_DOUBLE_EQ(arc.radius(), 1250);
    EXPECT_NEAR(arc.startAngle(), std::numbers::pi + std::atan(0.75), 1e-9);
    EXPECT_NEAR(arc.endAngle(), 2 * std::numbers::pi - std::atan(0.75), 1e-9);
    EXPECT_EQ(Open<TDbHvacDuct>("arc")->IsVertical(), 0);
    // A straight duct has no arc; a riser is vertical.
    AddDuct("riser", {0, 0, 0}, {0, 0, 3000});
    EXPECT_EQ(Open<TDbHvacDuct>("riser")->InitArc(arc), 0);
    EXPECT_EQ(Open<TDbHvacDuct>("riser")->IsVertical(), 1);
}

TEST_F(DuctTest, AnArcBreaksIntoArcsOfTheSameCircle) {
    AddArc("arc", -0.5);
    Do(R"({"do": "break", "of": "arc", "at": [[1000, 500, 0]], "as": ["first", "second"]})");
    for (const char* piece : {"first", "second"}) {
        EXPECT_THAT(Open<TDbHvacDuct>(piece)->GetCirCenter(), IsAt(1000, -750, 0));
        EXPECT_THAT(Ask(piece, "curve")["length"], IsNear(1250 * std::asin(0.8)));
    }
}

TEST_F(DuctTest, BrokenPiecesAreJoinedWhereTheyMeetAndToTheNeighbours) {
    // Straight, or at the top of the arc, the duct runs along the X axis at the break. An arc's pieces run from its
    // end, so the first of them holds the joint there.
    for (const auto& [bulge, at, atEnd] :
         {std::tuple(0.0, AcGePoint3d(1000, 0, 0), "second"), std::tuple(-0.5, AcGePoint3d(1000, 500, 0), "first")}) {
        Restart();
        AddArc("duct", bulge);
        const Port end = Ports("duct")[1];
        AddDuct("next", end.at, end.at + end.out.normal() * 1000);
        Do(R"({"do": "break", "of": "duct", "at": [$1], "as": ["first", "second"]})", at);
        EXPECT_THAT(Joined("first")[1], "second") << bulge;
        EXPECT_THAT(Joined("second")[0], "first") << bulge;
        EXPECT_THAT(Joined("next"), ElementsAre(atEnd, "")) << bulge;
        // The ends at the break face each other, each along the tangent there.
        const AcGeVector3d out = Ports("first")[1].out.normal();
        EXPECT_NEAR(std::abs(out.x), 1, 1e-9) << bulge;
        EXPECT_THAT(Ports("second")[0].out.normal(), IsAt(-out.x, -out.y, -out.z)) << bulge;
    }
}

TEST_F(DuctTest, ADrawGripStartsTheDrawingCommandIfThereIsOne) {
    AddRun();
    EXPECT_FALSE(Drag("c", 6, {100, 0, 0}).Has("posted"));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "FGHZ"}})");
    EXPECT_THAT(Drag("c", 6, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "FGHZ\n"])"));
    EXPECT_THAT(Ports("c")[1].at, IsAt(6000, 0, 0));
}

}  // namespace

namespace {

TEST_F(DuctTest, MatchPropertiesTakesTheDuctUnderThePickNotTheOneWhoseBoxHoldsIt) {
    // The pick point (8000, 1200) lies on the straight duct's side and in the diagonal duct's box, but the diagonal
    // duct itself runs 4950 away from it.
    AddDuct("diagonal", {0, 0, 0}, {10000, 10000, 0});
    AddDuct("straight", {6000, 1000, 0}, {10000, 1000, 0});
    AddDuct("target", {0, 5000, 0}, {2000, 5000, 0});
    Do(R"({"do": "matchprop", "at": [8000, 1200, 0], "of": ["target"]})");
    // The source duct hands itself over through "USERS3" for the command that copies its keys.
    EXPECT_EQ(SystemVariable<CString>(L"USERS3"), CString(std::to_wstring(Id("straight").asOldId()).c_str()));
    // Nothing is drawn about the axis, which lies 200 from either side.
    EXPECT_THAT(DoFailing(R"({"do": "matchprop", "at": [8000, 1000, 0], "of": ["target"]})"),
                testing::HasSubstr("eInvalidInput"));
}

}  // namespace
