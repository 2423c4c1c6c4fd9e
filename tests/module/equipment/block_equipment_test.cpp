/*
 * Places one piece of block equipment by JSON commands, acts on it by grips, transforms, palette
 * edits or joined ducts, and checks what it then stores and shows. The tests share one record with
 * three ports, and Ports, Joined and the port grips all follow the order of its port list: +X end,
 * −X end, top. Stored values are read back through Map and Real, while drawn and listed ones come
 * from Ask and its variants. Expected numbers derive from the 1000 × 500 × 300 size and the port
 * points, so changing the record shifts the figures throughout.
 */
#include "equipment_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class BlockEquipmentTest : public EquipmentTest {
protected:
    /// A unit-square plan block scaled to 1000 × 500 × 300 at the origin, with a port on each end and one on top.
    /// The label stands at (0, 400, 0).
    void AddEquipment(std::string_view moreKeys = {}) {
        // The block comes first because the equipment names it in Id3. The third port leaves out
        // its width on purpose, which the list test relies on. $1 is a comma only when $2 brings
        // further keys, so the map stays valid JSON without them.
        Do(R"({"do": "block", "name": "unit", "entities": [{"type": "polyline", "closed": true,
               "points": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]]}]}
              {"do": "add", "as": "e", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 8,
               "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 1000.0, "R2": 500.0, "R3": 300.0,
               "Vt7": [1, 1, 1], "Id3": {"block": "unit"}, "S5": "FP-68", "I15": 1, "Pt1": [0, 400, 0], "I13": 3,
               "XData1": {"list": [
                 {"HEQUIF_ptPoint": [500, 0, 150], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 1,
                  "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "送风口"},
                 {"HEQUIF_ptPoint": [-500, 0, 150], "HEQUIF_ptVector": [-1, 0, 0], "HEQUIF_nType": 1,
                  "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "回风口"},
                 {"HEQUIF_ptPoint": [0, 0, 300], "HEQUIF_ptVector": [0, 0, 1], "HEQUIF_nType": 0,
                  "HEQUIF_dHeight": -1.0, "HEQUIF_sName": "冷凝水"}]} $1 $2}})",
           moreKeys.empty() ? "" : ",", moreKeys);
    }

    // Hides the base fixture's method of the same signature, so an edit here reaches only the
    // tests of this fixture.
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}})",
           name, start, end);
    }
};

TEST_F(BlockEquipmentTest, WhileDraggedItShowsWhereItsPortsFaceAndItsBlockWhole) {
    // Each port's line runs 98 × 1 × 1000 along its direction, in green, which the block then keeps; the label follows.
    AddEquipment();
    const JsonView drawn = Ask("e", "draw2d", R"("dragging": true)");
    // A line ends 98000 beyond its port: 500 + 98000 = 98500 for the first, 300 + 98000 = 98300
    // for the top one. The block is flat, so its scale takes the length and the width but 1 for
    // the height.
    EXPECT_THAT(drawn, JsonNear(R"([
        {"type": "line", "points": [[500, 0, 150], [98500, 0, 150]], "color": 3},
        {"type": "line", "points": [[-500, 0, 150], [-98500, 0, 150]], "color": 3},
        {"type": "line", "points": [[0, 0, 300], [0, 0, 98300]], "color": 3},
        {"type": "insert", "block": "unit", "at": [0, 0, 0], "scale": [1000, 500, 1], "color": 3},
        {"type": "text", "text": "FP-68"}])"));
}

TEST_F(BlockEquipmentTest, GripsAreTheCentreThePortsTheCornersAndTheLabel) {
    AddEquipment();
    const JsonView grips = Ask("e", "grips");
    // The order fixes the indexes that other tests drag by: 0 is the centre, 1 to 3 the ports, 4
    // to 7 the corners and 8 the label. The corners lie at half the length and width, at the
    // height of the base point.
    EXPECT_THAT(PointsIn(grips), PointsAre({{0, 0, 0},
                                            {500, 0, 150},
                                            {-500, 0, 150},
                                            {0, 0, 300},
                                            {-500, 250, 0},
                                            {-500, -250, 0},
                                            {500, -250, 0},
                                            {500, 250, 0},
                                            {0, 400, 0}}));
    std::vector<std::string> texts;
    for (const JsonView& grip : grips.Items()) texts.push_back(grip["text"].Text());
    EXPECT_THAT(texts, ElementsAre("改变位置", "送风口", "回风口", "冷凝水", "改变位置", "改变位置", "改变位置",
                                   "改变位置", "改变文字位置"));
}

TEST_F(BlockEquipmentTest, EquipmentFollowsAJoinedDuctAndPassesTheMoveOn) {
    AddEquipment();
    AddDuct("supply", {500, 0, 150}, {2500, 0, 150});
    AddDuct("return", {-500, 0, 150}, {-2500, 0, 150});
    // The ducts start exactly on the first two ports. There is one entry per port, and the free
    // top port keeps its place as an empty name.
    EXPECT_THAT(Joined("e"), ElementsAre("supply", "return", ""));
    SwitchOn("AutoOffset");

    // The supply duct moves sideways; the equipment and its label follow, and the return duct follows them.
    Do(R"({"do": "grip", "of": "supply", "index": 2, "by": [0, 300, 0]})");
    EXPECT_THAT(Map("e").Get(L"Pt0", AcGePoint3d()), IsAt(0, 300, 0));
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, 700, 0));
    EXPECT_THAT(Ports("e")[2].at, IsAt(0, 300, 300));
    // Both ends move by 300, so the return duct is carried over whole instead of being slanted
    // from its joined end.
    EXPECT_THAT(Ends("return"), PointsAre({{-500, 300, 150}, {-2500, 300, 150}}));
}

TEST_F(BlockEquipmentTest, ACornerGripMovesTheEquipmentButNotItsLabel) {
    AddEquipment();
    // Grip 6 is the corner at (500, -250, 0). The drag is added to the base point, so the corner
    // acts as a second handle for the whole body and does not resize it.
    Drag("e", 6, {100, 50, 0});
    EXPECT_THAT(Map("e").Get(L"Pt0", AcGePoint3d()), IsAt(100, 50, 0));
    EXPECT_THAT(Ports("e")[0].at, IsAt(600, 50, 150));
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, 400, 0));
    // The label starts from its own stored point, still (0, 400, 0), and not from one shifted with
    // the equipment.
    Drag("e", 8, {0, 100, 0});
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, 500, 0));
}

TEST_F(BlockEquipmentTest, APortGripStartsItsTypesCommandOrWithAltMovesThePort) {
    AddEquipment();
    // This has to run before the commands are set: with neither a command nor the Alt key, a port
    // grip has nothing to do and the drag fails.
    EXPECT_THAT(DoFailing(R"({"do": "grip", "of": "e", "index": 1, "by": [100, 0, 0]})"), HasSubstr("eNotApplicable"));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "FGHZ", "HVacColdGripCmd": "LSG"}})");
    // Grip 1 belongs to a port of type 1 and grip 3 to one of type 0, and each type has its own
    // command key. The escape posted first cancels whatever command is running.
    EXPECT_THAT(Drag("e", 1, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "FGHZ\n"])"));
    EXPECT_THAT(Drag("e", 3, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "LSG\n"])"));
    // Starting a command leaves the port where it was, although the drag was 100 long.
    EXPECT_THAT(Ports("e")[0].at, IsAt(500, 0, 150));

    // The commands are still set here, so this also shows that Alt takes precedence over them.
    Do(R"({"do": "set", "altKey": true})");
    Drag("e", 1, {0, 100, 0});
    EXPECT_THAT(Ports("e")[0].at, IsAt(500, 100, 150));
    EXPECT_THAT(Map("e").Get(L"Pt0", AcGePoint3d()), IsAt(0, 0, 0));
}

TEST_F(BlockEquipmentTest, ScaleAndMirrorCarryThePortsAndTheBlockScale) {
    AddEquipment();
    Do(R"({"do": "scale", "of": "e", "about": [0, 0, 0], "factor": 2})");
    // All three sizes double, so the body keeps its proportions.
    for (const auto& [key, size] : {std::pair(L"R28", 2000.0), {L"R2", 1000.0}, {L"R3", 600.0}}) {
        EXPECT_DOUBLE_EQ(Real("e", key), size) << key;
    }
    EXPECT_THAT(Ports("e")[0].at, IsAt(1000, 0, 300));
    // The port's direction is carried as the vector it is; the main direction keeps its length.
    EXPECT_THAT(Ports("e")[0].out, IsAt(2, 0, 0));
    EXPECT_THAT(Map("e").Get(L"Vt5", AcGeVector3d()), IsAt(1, 0, 0));
    EXPECT_THAT(Map("e").Get(L"Pt1", AcGePoint3d()), IsAt(0, 800, 0));
    // The corners lie at half the length, not at four times.
    EXPECT_THAT(AskPoints("e", "grips")[4], IsAt(-1000, 500, 0));

    // Each mirror negates the block's width factor, so two restore it.
    for (const double y : {-1.0, 1.0}) {
        Do(R"({"do": "mirror", "of": "e", "about": [0, 0, 0], "normal": [1, 0, 0]})");
        EXPECT_THAT(Map("e").Get(L"Vt7", AcGeVector3d()), IsAt(1, y, 1));
    }
    // Two mirrors in the same plane cancel out, so the turn starts from the direction (1, 0, 0)
    // and gives (0, 1, 0). A rotation leaves the block's factors alone.
    Do(R"({"do": "rotate", "of": "e", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Map("e").Get(L"Vt7", AcGeVector3d()), IsAt(1, 1, 1));
    EXPECT_THAT(Map("e").Get(L"Vt5", AcGeVector3d()), IsAt(0, 1, 0));
}

TEST_F(BlockEquipmentTest, APaletteSizeScalesTheWholeEquipmentAndTakesItsNeighboursAlong) {
    AddEquipment();
    Do(R"({"do": "add", "as": "riser", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [0, 0, 300], "End": [0, 0, 2300], "Normal": [1, 0, 0], "R2": 200.0, "R3": 200.0, "I0": 1}})");
    EXPECT_THAT(Joined("e"), ElementsAre("", "", "riser"));
    // The ratio of new to old length, 2000 / 1000 = 2, is applied to the other sizes and to the
    // port points. AutoOffset is not switched on here, and the riser is still expected to follow.
    Do(R"({"do": "palette", "of": "e", "key": "R28", "value": 2000.0})");
    EXPECT_DOUBLE_EQ(Real("e", L"R2"), 1000);
    EXPECT_DOUBLE_EQ(Real("e", L"R3"), 600);
    EXPECT_THAT(Ports("e")[0].at, IsAt(1000, 0, 300));
    // The free ports before it do not keep the joined one's riser from following, along its axis.
    EXPECT_THAT(Ends("riser"), PointsAre({{0, 0, 600}, {0, 0, 2300}}));

    // A size of zero is not taken over, and the length stays as it was.
    Do(R"({"do": "palette", "of": "e", "key": "R28", "value": 0.0})");
    EXPECT_DOUBLE_EQ(Real("e", L"R28"), 2000);
    // From a stored width of 0 no ratio can be formed, so the new width is written alone and the
    // length is not scaled.
    Do(R"({"do": "put", "of": "e", "map": {"R2": 0.0}}
          {"do": "palette", "of": "e", "key": "R2", "value": 700.0})");
    EXPECT_DOUBLE_EQ(Real("e", L"R2"), 700);
    EXPECT_DOUBLE_EQ(Real("e", L"R28"), 2000);
}

TEST_F(BlockEquipmentTest, TheListShowsEachPortsOwnValues) {
    AddEquipment();
    const std::string list = Ask("e", "list").Text();
    // Ports are numbered from 0 in the list, so number 2 is the third one, and its entry closes
    // the text.
    EXPECT_THAT(list, HasSubstr("接口: 2\n\t\t\t\t\t接口名称: 冷凝水\n\t\t\t\t\t接口位置: (0,0,300)"));
    // The third port has no width: it shows none, not the second port's 500.
    EXPECT_TRUE(list.ends_with("度\n\t\t\t\t\t接口直径: 0mm")) << list;
    // The sizes are given in millimetres but the elevation in metres.
    EXPECT_THAT(list, HasSubstr("长度: 1000mm\n\t\t\t\t\t宽度: 500mm\n\t\t\t\t\t高度: 300mm\n\t\t\t\t\t标高: 0m"));
    // Without a label point the XML carries a message in the element instead of coordinates.
    Do(R"({"do": "put", "of": "e", "map": {"Pt1": null}})");
    EXPECT_THAT(Ask("e", "xml").Text(), HasSubstr(">文字基点读取失败</TextPoint>"));
}

TEST_F(BlockEquipmentTest, ThePlanIsTheBlocksLinesTwiceAndALabel) {
    AddEquipment();
    // The outline and the inner lines are the same four sides.
    EXPECT_EQ(Ask("e", "outline").Items().size(), 4);
    EXPECT_EQ(Ask("e", "inner").Items().size(), 4);
    EXPECT_EQ(AskPrimitives("e", "draw2d", "line").size(), 8);
    const std::vector<JsonView> texts = AskPrimitives("e", "draw2d", "text");
    // Stops the test here if there is no label, since the next line would index an empty vector.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]["text"].Text(), "FP-68");
    const std::vector<AcGePoint3d> boundary = AskPoints("e", "polyline");
    // The corners may come in any order, so neither the starting corner nor the direction round
    // the outline is fixed.
    EXPECT_THAT(boundary,
                UnorderedElementsAre(IsAt(-500, -250, 0), IsAt(500, -250, 0), IsAt(500, 250, 0), IsAt(-500, 250, 0)));
}

}  // namespace
