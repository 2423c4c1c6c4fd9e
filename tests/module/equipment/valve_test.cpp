#include <numbers>

#include "cad/database/database.h"
#include "connection/messages.h"
#include "connection/tool_kit.h"
#include "equipment_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(EquipmentTest, AValveJoinsTheDuctsAtItsEndsAndSlidesAlongTheirRun) {
    AddValveInRun();
    SwitchOn("AutoConnect");
    SwitchOn("AutoOffset");
    EXPECT_THAT(Ends("v"), PointsAre({{2000, 0, 0}, {2320, 0, 0}}));
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));

    Drag("v", 2, {500, 0, 0});
    EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {2500, 0, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{2820, 0, 0}, {5000, 0, 0}}));

    // Closer than half its length and 50 to the end of the run, or off the run, it leaves the ducts alone.
    for (const AcGeVector3d by : {AcGeVector3d(2200, 0, 0), AcGeVector3d(0, 300, 0)}) {
        Drag("v", 2, by);
        EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {2500, 0, 0}}));
        EXPECT_THAT(Ends("b"), PointsAre({{2820, 0, 0}, {5000, 0, 0}}));
        Do(R"({"do": "undo"})");
    }
}

/// Keeps the message points of the messages that are handed to sibling modules.
struct HandedOver : TToolKitBase {
    int DispatchInterfaceMsgOut(const TInterfaceModifyMsg& message) override {
        points.push_back(message.GetMsgPoint());
        return 1;
    }
    std::vector<AcGePoint3d> points;
};

TEST_F(EquipmentTest, AValveMovedAlongItsRunPastAFlangeSlidesAndElseIsHandedOver) {
    // Duct "a" ends in a flange, which the valve joins; the run the valve may slide along reaches past it to "a".
    AddGalleryBlock("gallery");
    AddDuct("a", {0, 0, 0}, {1950, 0, 0});
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9,
           "Pt0": [1950, 0, 0], "Pt2": [2000, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 2, "R2": 500.0,
           "R3": 250.0, "R22": 40.0}})");
    AddValve("v", {2160, 0, 0});
    AddDuct("b", {2320, 0, 0}, {5000, 0, 0});
    ASSERT_THAT(Joined("v"), ElementsAre("f", "b"));
    HandedOver kit;
    MakeSureDbHasAssocReactor(acdbCurDwg(), &kit);
    SwitchOn("AutoConnect");
    Do(R"({"do": "move", "of": "v", "by": [500, 0, 0]})");
    EXPECT_TRUE(kit.points.empty());
    // Off the run it is handed over from where it stood.
    Do(R"({"do": "move", "of": "v", "by": [0, 500, 0]})");
    EXPECT_THAT(kit.points, PointsAre({{2660, 0, 0}}));
    // Back on the run, but with nothing beyond the flange, there is no run to slide along.
    Do(R"({"do": "undo"}
          {"do": "erase", "of": "a"}
          {"do": "move", "of": "v", "by": [100, 0, 0]})");
    EXPECT_THAT(kit.points, PointsAre({{2660, 0, 0}, {2660, 0, 0}}));
}

TEST_F(EquipmentTest, AValveFollowsADuctEndAndPassesSizesOn) {
    AddValveInRun();
    SwitchOn("AutoOffset");
    Drag("a", 1, {300, 0, 0});
    EXPECT_THAT(Ends("v"), PointsAre({{2300, 0, 0}, {2620, 0, 0}}));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2620, 0, 0));

    // The duct's side grip widens it by 50 and moves its axis by 25; the valve keeps its width as a factor.
    SwitchOn("AutoSize");
    Drag("a", 4, {0, -50, 0});
    EXPECT_DOUBLE_EQ(Real("v", L"R2"), 0.55);
    EXPECT_THAT(Ports("v")[0].width, 550);
    EXPECT_DOUBLE_EQ(Real("b", L"R2"), 550);
    EXPECT_THAT(Ends("v"), PointsAre({{2300, -25, 0}, {2620, -25, 0}}));
}

TEST_F(EquipmentTest, AWideGalleryValvePassesASizeOnFromItsOwnEnds) {
    // 0.5 × a 2400 block: 1200 long, so its ends lie at 2000 and 3200.
    AddGalleryBlock("gallery", 2400);
    AddDuct("a", {0, 0, 0}, {2000, 0, 0});
    AddValve("v", {2600, 0, 0}, R"("R28": 0.5)");
    AddDuct("b", {3200, 0, 0}, {5000, 0, 0});
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));
    SwitchOn("AutoSize");
    Drag("a", 4, {0, -50, 0});
    EXPECT_DOUBLE_EQ(Real("b", L"R2"), 550);
    EXPECT_THAT(Ends("v"), PointsAre({{2000, -25, 0}, {3200, -25, 0}}));
}

TEST_F(EquipmentTest, AMirroredValveKeepsItsHandAndEachNeighbourItsEnd) {
    AddValveInRun();
    Do(R"({"do": "mirror", "of": "*", "about": [2160, 0, 0], "normal": [1, 0, 0]})");
    // The axis is reversed after the mirror, so the start port lies where the end port went.
    EXPECT_THAT(Map("v").Get(L"Vt5", AcGeVector3d()), IsAt(1, 0, 0));
    EXPECT_EQ(Map("v").Get(L"I11", -1), 1);
    EXPECT_THAT(Ends("v"), PointsAre({{2000, 0, 0}, {2320, 0, 0}}));
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2000, 0, 0));

    // Mirrored across its axis, it keeps its ends but its axis turns round.
    Do(R"({"do": "mirror", "of": "*", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    EXPECT_THAT(Map("v").Get(L"Vt5", AcGeVector3d()), IsAt(-1, 0, 0));
    EXPECT_EQ(Map("v").Get(L"I11", -1), 0);
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));
    EXPECT_THAT(Ports("v")[0].at, IsAt(2320, 0, 0));
}

TEST_F(EquipmentTest, UndoKeepsTheJointsOfAValveThatAMirrorTurnedEndForEnd) {
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
    AddGalleryBlock("gallery");
    AddValve("v", {2160, 0, 0});
    AddDuct("a", {2000, 0, 0}, {0, 0, 0});
    AddDuct("b", {2320, 0, 0}, {5000, 0, 0});
    // The valve follows the mirror of its duct about their joint, the far duct its end, and the valve's first port
    // is now the one beyond the joint.
    Do(R"({"do": "mirror", "of": "a", "about": [2000, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ends("v"), PointsAre({{1680, 0, 0}, {2000, 0, 0}}));
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
    Do(R"({"do": "move", "of": "v", "by": [1000, -300, 600]} {"do": "undo"})");
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));
}

// Apart from its ducts, the valve cannot be told by where they lie which of them was at which end; undo says.
TEST_F(EquipmentTest, UndoGivesAValveTurnedEndForEndApartFromItsDuctsEachDuctAtItsEnd) {
    AddValveInRun();
    Do(R"({"do": "move", "of": "v", "by": [0, 1000, 0]})");
    Do(R"({"do": "mirror", "of": "v", "about": [2160, 1000, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ends("v"), PointsAre({{2000, 1000, 0}, {2320, 1000, 0}}));
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));
    Do(R"({"do": "redo"})");
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
}

TEST_F(EquipmentTest, AValvesTransformTurnsItsTextsAndScalesOnlyTheSizesItHas) {
    AddGalleryBlock("gallery");
    AddValve("v", {1000, 0, 0}, R"("S6": "MD", "Pt8": [1000, 400, 0], "R25": 0.5)");
    Do(R"({"do": "rotate", "of": "v", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_DOUBLE_EQ(Real("v", L"R25"), 0.5 + std::numbers::pi / 2);
    EXPECT_THAT(Map("v").Get(L"Pt8", AcGePoint3d()), IsAt(-400, 1000, 0));
    EXPECT_THAT(Ends("v"), PointsAre({{0, 840, 0}, {0, 1160, 0}}));

    Do(R"({"do": "put", "of": "v", "map": {"R3": null}}
          {"do": "scale", "of": "v", "about": [0, 0, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Real("v", L"R28"), 1.28);
    EXPECT_DOUBLE_EQ(Real("v", L"R2"), 1.0);
    EXPECT_FALSE(Map("v").Has(L"R3"));
    // The axis stays a unit vector, so the ports lie 640 apart and not four times as far.
    EXPECT_THAT(Ends("v"), PointsAre({{0, 1680, 0}, {0, 2320, 0}}));
    EXPECT_THAT(Map("v").Get(L"Vt5", AcGeVector3d()), IsAt(0, 1, 0));
}

TEST_F(EquipmentTest, AValveIsAsLongAsItsGalleryBlockOnlyFrom2000) {
    // Gallery blocks shorter than 2000 count as 500 long, whatever they measure.
    const struct {
        double blockLength;
        double factor;
        double length;
    } cases[] = {{600, 0.64, 320}, {2400, 0.5, 1200}, {600, 0, 0.1}};
    for (const auto& [blockLength, factor, length] : cases) {
        Restart();
        AddGalleryBlock("gallery", blockLength);
        AddValve("v", {0, 0, 0}, Fill(R"("R28": $1)", factor));
        EXPECT_THAT(Ends("v"), PointsAre({{-length / 2, 0, 0}, {length / 2, 0, 0}})) << blockLength;
    }
    // The outline keeps the nominal 500: 0.5 × 500 long and 0.5 × 1000 wide.
    Restart();
    AddGalleryBlock("gallery", 2400);
    AddValve("v", {0, 0, 0}, R"("R28": 0.5)");
    EXPECT_THAT(AskPoints("v", "polyline"),
                PointsAre({{-125, 250, 0}, {-125, -250, 0}, {125, -250, 0}, {125, 250, 0}}));
    EXPECT_THAT(Ask("v", "bodyBox"), JsonNear("[[-600, -250, -125], [600, 250, 125]]"));
}

TEST_F(EquipmentTest, ADuctCapKeepsItsSizesInMillimetres) {
    // A cap's block is drawn at "R28"/500 of its size, and its palette shows "R28" and "R2" as they are; so its
    // ends lie "R28" = 320 apart about its centre and its ports are "R2" = 500 wide.
    AddGalleryBlock("gallery");
    AddDuct("a", {0, 0, 0}, {2000, 0, 0});
    AddValve("cap", {2160, 0, 0}, R"("I8": 2, "R28": 320.0, "R2": 500.0)");
    EXPECT_THAT(Ends("cap"), PointsAre({{2000, 0, 0}, {2320, 0, 0}}));
    EXPECT_THAT(Joined("cap"), ElementsAre("a", ""));
    EXPECT_THAT(Ports("cap")[0].width, 500);
    EXPECT_THAT(AskPoints("cap", "bodyBox"), PointsAre({{2000, -250, -125}, {2320, 250, 125}}));
    const std::string list = Ask("cap", "list").Text();
    for (const char* line : {"长度: 320mm", "宽度: 500mm"}) EXPECT_THAT(list, HasSubstr(line));
    const std::string xml = Ask("cap", "xml").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<Length name="长度" comment="阀门长度">320</Length>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Width name="宽度" comment="阀门宽度">500</Width>)"));

    // A wider duct passes its width on as it is.
    SwitchOn("AutoSize");
    Drag("a", 4, {0, -50, 0});
    EXPECT_DOUBLE_EQ(Real("cap", L"R2"), 550);
}

TEST_F(EquipmentTest, AValveDescribesItsSizesInMillimetres) {
    AddGalleryBlock("gallery", 600, 800);
    AddValve("v", {0, 0, 3200}, R"("R2": 0.32, "S4": "风阀", "S5": "调节阀")");
    const std::string list = Ask("v", "list").Text();
    for (const char* line : {"长度: 320mm", "宽度: 320mm", "高度: 250mm", "标高: 3m"})
        EXPECT_THAT(list, HasSubstr(line));
    // The XML's width is in the plan block's width: 0.32 × 800.
    const std::string xml = Ask("v", "xml").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<Length name="长度" comment="阀门长度">320</Length>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Width name="宽度" comment="阀门宽度">256</Width>)"));
    EXPECT_THAT(Ask("v", "palette", R"("key": "R28")")["value"], IsNear(320));

    // A duct cap shows its factors as they are, and a round valve its diameter.
    Do(R"({"do": "put", "of": "v", "map": {"I8": 2}})");
    EXPECT_THAT(Ask("v", "palette", R"("key": "R28")")["value"], IsNear(0.64));
    Do(R"({"do": "put", "of": "v", "map": {"I8": 0, "I0": 1}})");
    EXPECT_THAT(Ask("v", "palette", R"("key": "R4")")["value"], IsNear(320));
    EXPECT_THAT(Ask("v", "list").Text(), HasSubstr("直径: 320mm"));
}

TEST_F(EquipmentTest, APaletteSizeTypedInMillimetresIsStoredAsTheValvesFactor) {
    AddGalleryBlock("gallery", 600, 800);
    AddValve("v", {0, 0, 0}, R"("R2": 0.32)");
    // 400 mm of a 500 mm nominal length, 500 mm of a 1000 mm nominal width.
    Do(R"({"do": "palette", "of": "v", "key": "R28", "value": 400.0})");
    Do(R"({"do": "palette", "of": "v", "key": "R2", "value": 500.0})");
    EXPECT_DOUBLE_EQ(Real("v", L"R28"), 0.8);
    EXPECT_DOUBLE_EQ(Real("v", L"R2"), 0.5);
    EXPECT_THAT(Ask("v", "list").Text(), HasSubstr("长度: 400mm"));

    // A round valve's diameter is its width; a duct cap takes its factors as typed.
    Do(R"({"do": "put", "of": "v", "map": {"I0": 1}})");
    Do(R"({"do": "palette", "of": "v", "key": "R4", "value": 250.0})");
    EXPECT_DOUBLE_EQ(Real("v", L"R2"), 0.25);
    Do(R"({"do": "put", "of": "v", "map": {"I0": 0, "I8": 2}})");
    Do(R"({"do": "palette", "of": "v", "key": "R28", "value": 0.7})");
    EXPECT_DOUBLE_EQ(Real("v", L"R28"), 0.7);
}

TEST_F(EquipmentTest, AValveMadeLongerInThePaletteTakesItsDuctEndsAlong) {
    AddValveInRun();
    // 400 long about its centre at x 2160.
    Do(R"({"do": "palette", "of": "v", "key": "R28", "value": 400.0})");
    EXPECT_THAT(Ends("v"), PointsAre({{1960, 0, 0}, {2360, 0, 0}}));
    EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {1960, 0, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{2360, 0, 0}, {5000, 0, 0}}));
    EXPECT_THAT(Joined("v"), ElementsAre("a", "b"));
    // Its entries in the record have moved with its ends, so it still follows a neighbour.
    SwitchOn("AutoOffset");
    Drag("a", 1, {100, 0, 0});
    EXPECT_THAT(Ends("v"), PointsAre({{2060, 0, 0}, {2460, 0, 0}}));
}

TEST_F(EquipmentTest, AValvesGripsTurnItAndMoveItsTexts) {
    AddValveInRun();
    Do(R"({"do": "put", "of": "v", "map": {"S7": "FD", "Pt9": [2160, -400, 0]}})");
    // The direction grip stands at the end's left corner; the first text grip is the dimension's.
    EXPECT_THAT(
        AskPoints("v", "grips"),
        PointsAre(
            {{2000, 0, 0}, {2320, 0, 0}, {2160, 0, 0}, {1900, 0, 0}, {2420, 0, 0}, {2320, 250, 0}, {2160, -400, 0}}));
    Drag("v", 6, {0, -100, 0});
    EXPECT_THAT(Map("v").Get(L"Pt9", AcGePoint3d()), IsAt(2160, -500, 0));

    // Towards the start the block is mirrored, and the grip goes along; behind the axis the axis turns round and
    // the neighbours change places.
    Drag("v", 5, {-320, 0, 0});
    EXPECT_EQ(Map("v").Get(L"I11", -1), 1);
    EXPECT_THAT(AskPoints("v", "grips")[5], IsAt(2000, 250, 0));
    Drag("v", 5, {0, -500, 0});
    EXPECT_EQ(Map("v").Get(L"I11", -1), 0);
    EXPECT_THAT(Map("v").Get(L"Vt5", AcGeVector3d()), IsAt(-1, 0, 0));
    EXPECT_THAT(Joined("v"), ElementsAre("b", "a"));
    EXPECT_THAT(Ends("v"), PointsAre({{2320, 0, 0}, {2000, 0, 0}}));
}

TEST_F(EquipmentTest, AValvesDrawGripStartsTheDrawingCommandIfThereIsOne) {
    AddValveInRun();
    EXPECT_THAT(DoFailing(R"({"do": "grip", "of": "v", "index": 4, "by": [100, 0, 0]})"), HasSubstr("eNotApplicable"));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "FGHZ"}})");
    EXPECT_THAT(Drag("v", 4, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "FGHZ\n"])"));
    EXPECT_THAT(Ends("v"), PointsAre({{2000, 0, 0}, {2320, 0, 0}}));
}

TEST_F(EquipmentTest, AValvesInnerLinesAreItsBlocksButThoseOfItsOutline) {
    // The block's frame, 0.64 × 500 by 0.5 × 1000, has its ends where the end lines are: those are drawn once.
    AddGalleryBlock("gallery");
    AddValve("v", {0, 0, 0}, R"("Id0": {"layer": "end"})");
    EXPECT_THAT(
        AskPoints("v", "outline"),
        PointsAre({{-160, 250, 0}, {-160, -250, 0}, {-160, -250, 0}, {160, 250, 0}, {160, -250, 0}, {160, -250, 0}}));
    EXPECT_THAT(
        AskPoints("v", "inner"),
        PointsAre({{-160, -250, 0}, {160, -250, 0}, {160, -250, 0}, {160, 250, 0}, {-160, 250, 0}, {-160, 250, 0}}));
}

TEST_F(EquipmentTest, AHatchInAValvesBlockGivesItsBoundaryAsInnerLines) {
    // The gallery block 500 × 1000 placed 320 × 500: a square hatch of 200 in it becomes a ring of 128 × 100.
    Do(R"({"do": "block", "name": "gallery", "entities": [{"type": "polyline", "closed": true,
           "points": [[-250, -500, 0], [250, -500, 0], [250, 500, 0], [-250, 500, 0]]},
          {"type": "hatch", "points": [[-100, -100, 0], [100, -100, 0], [100, 100, 0], [-100, 100, 0]]}]})");
    AddValve("v", {0, 0, 0});
    std::vector<AcGePoint3d> inner = AskPoints("v", "inner");
    ASSERT_EQ(inner.size(), 8u * 3);
    EXPECT_THAT(std::vector(inner.begin() + 12, inner.end()), PointsAre({{-64, -50, 0},
                                                                         {64, -50, 0},
                                                                         {64, -50, 0},
                                                                         {64, -50, 0},
                                                                         {64, 50, 0},
                                                                         {64, 50, 0},
                                                                         {64, 50, 0},
                                                                         {-64, 50, 0},
                                                                         {-64, 50, 0},
                                                                         {-64, 50, 0},
                                                                         {-64, -50, 0},
                                                                         {-64, -50, 0}}));
}

TEST_F(EquipmentTest, AnExplodedValveLeavesItsLabelItsBlockAndItsEnds) {
    AddGalleryBlock("gallery");
    AddValve("v", {0, 0, 0}, R"("Id0": {"layer": "end"}, "S6": "FD", "Pt8": [0, 400, 0])");
    Do(R"({"do": "explode", "of": "v"})");
    const std::vector<JsonView> objects = Ask("", "objects").Items();
    std::vector<std::string> classes;
    for (const JsonView& object : objects) classes.push_back(object["class"].Text());
    ASSERT_THAT(classes, ElementsAre("AcDbText", "AcDbBlockReference", "AcDbLine", "AcDbLine"));
    EXPECT_EQ(Ask(objects[0]["id"].Text(), "draw2d").Items()[0]["text"].Text(), "FD");
    // The end lines across the valve's ends, 320 apart and 500 long.
    for (const auto& [index, x] : {std::pair(2, -160.0), {3, 160.0}}) {
        const JsonView curve = Ask(objects[index]["id"].Text(), "curve");
        EXPECT_THAT(std::vector({curve["start"].Point(), curve["end"].Point()}),
                    testing::UnorderedElementsAre(IsAt(x, -250, 0), IsAt(x, 250, 0)))
            << x;
    }
}

TEST_F(EquipmentTest, EditingAValveTextPrefersTheTextThatMatchesExactly) {
    AddGalleryBlock("gallery");
    AddValve("v", {0, 0, 0}, R"("S6": "FD FD", "Pt8": [0, 400, 0], "S7": "FD", "Pt9": [0, -400, 0])");
    Do(R"({"do": "edittext", "of": "v", "index": 1, "text": "MD"})");
    EXPECT_EQ(Map("v").Get(L"S7", L""), L"MD");
    EXPECT_EQ(Map("v").Get(L"S6", L""), L"FD FD");
}

}  // namespace

namespace {

TEST_F(EquipmentTest, AFilledAreaInTheGalleryBlockGivesTheValveItsRims) {
    // A solid triangle in the 500 × 1000 block, which the valve scales by 0.64 along and 0.5 across.
    Do(R"({"do": "block", "name": "gallery", "entities": [
            {"type": "polyline", "closed": true, "points": [[-250, -500, 0], [250, -500, 0], [250, 500, 0],
                                                            [-250, 500, 0]]},
            {"type": "hatch", "points": [[-100, -200, 0], [100, -200, 0], [0, 200, 0]]}]})");
    AddValve("v", {2160, 0, 0});
    std::vector<std::vector<AcGePoint3d>> lines;
    for (const JsonView& element : Ask("v", "inner").Items()) {
        const std::vector<AcGePoint3d> points = PointsIn(element["points"]);
        lines.push_back({points[0], points[1]});
    }
    EXPECT_THAT(lines, testing::IsSupersetOf({PointsAre({{2096, -100, 0}, {2224, -100, 0}}),
                                              PointsAre({{2224, -100, 0}, {2160, 100, 0}}),
                                              PointsAre({{2160, 100, 0}, {2096, -100, 0}})}));
}

}  // namespace
