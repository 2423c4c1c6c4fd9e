// What a tray elbow tells: its name, tips, list text, XML, height range and the lines within its outline.
#include "elbow_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

TEST_F(ElbowTest, NamesTipsAndListText) {
    AddElbow("e", R"("Elbow": 5, "Style": 2, "Mid": [0, 0, -0.7], "B": 299.9, "Type": "XQJ-T-05")");
    const JsonView tips = Ask("e", "tips");
    EXPECT_EQ(tips["对象类型"].Text(), "梯式垂直等径下弯通(向内开口)");
    EXPECT_EQ(tips["型号"].Text(), "XQJ-T-05");
    EXPECT_EQ(tips["中心标高"].Text(), "0");
    EXPECT_EQ(tips["宽度"].Text(), "299");
    EXPECT_EQ(tips["高度"].Text(), "100");

    AddElbow("side", R"("Elbow": 8, "Style": 3, "L1": 600.4, "L2": 799.5)");
    const std::string list = Ask("side", "list").Text();
    EXPECT_THAT(list, HasSubstr("槽式垂直等径右下弯通"));
    EXPECT_THAT(list, HasSubstr("长度1: 600"));
    EXPECT_THAT(list, HasSubstr("长度2: 800"));
    EXPECT_THAT(list, Not(HasSubstr("长度: ")));
}

TEST_F(ElbowTest, XmlInTheGivenCoordinates) {
    AddElbow("e", R"("bTransFit": 2, "HaveClapboard": 1, "ShowClapboard": 0, "ClapboardData": "100*1;200*2;")");
    const std::string moved = Ask("e", "xml", R"("matrix": [1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])").Text();
    EXPECT_THAT(moved, HasSubstr(R"(<VYX_EFITTING name="2" comment="弯通">)"));
    EXPECT_THAT(moved, HasSubstr(">10.000000,0.000000,0.000000</Mid>"));
    EXPECT_THAT(moved, HasSubstr(">1.000000,0.000000,0.000000</MajBr>"));
    // Only "bTransFit" 1 adds the widths of a reducing elbow; boards that are not shown have no data.
    EXPECT_THAT(moved, Not(HasSubstr("MajBrB")));
    EXPECT_THAT(moved, Not(HasSubstr("<ClapboardData ")));
    // The ports where the outline last put them: reducing, with no widths, port 1 lies a whole L from "Mid".
    EXPECT_THAT(Ask("e", "xml").Text(), HasSubstr(">-500.000000,0.000000,0.000000</ConnectPoint1>"));
}

TEST_F(ElbowTest, TheHeightRange) {
    AddElbow("up", R"("Elbow": 3, "MinBr": [0, 0, -1], "MinNor": [1, 0, 0])");
    EXPECT_THAT(Ask("up", "extents"), JsonNear("[[0, 0, -400], [0, 0, 100]]"));
    Do(R"({"do": "put", "of": "up", "map": {"L2": 800.0}})");
    EXPECT_THAT(Ask("up", "extents"), JsonNear("[[0, 0, -700], [0, 0, 100]]"));
    AddElbow("down", R"("Elbow": 6, "L": 1000.0, "MinBr": [-0.7071067811865476, 0, 0.7071067811865476])");
    EXPECT_THAT(Ask("down", "extents"), JsonNear("[[0, 0, 0], [0, 0, 807.107]]"));
}

TEST_F(ElbowTest, CentreLinesAndBoardsWithinTheOutline) {
    const char* keys = R"("L": 1000.0, "B": 300.0, "HasCenLine": 1, "CenLineWidth": 5.0, "EdageWidth": 7.0)";
    AddElbow("cut", keys);
    EXPECT_THAT(Ask("cut", "inner"),
                JsonNear(R"([{"points": [[-850, 0, 0], [0, 0, 0], [0, 0, 0]], "marker": -1, "width": 5},
        {"points": [[0, 0, 0], [0, 850, 0], [0, 850, 0]], "marker": -1, "width": 5}])"));

    AddElbow("round", Fill(R"($1, "Corner": 3)", keys));
    EXPECT_THAT(Ask("round", "inner").Items()[1],
                JsonNear(R"({"points": [[-500, 0, 0], [-146.447, 146.447, 0], [0, 500, 0]]})"));
    // A reducing elbow's centre line runs on 50 past each port, then round about where the axes' normals there cross.
    AddElbow("reducing", Fill(R"($1, "Corner": 3, "bTransFit": 1, "MajBrB": 300.0, "MinBrB": 300.0)", keys));
    EXPECT_THAT(Ask("reducing", "inner"), JsonNear(R"([{"points": [[-850, 0, 0], [-800, 0, 0], [-800, 0, 0]]},
        {"points": [[-800, 0, 0], [-234.315, 234.315, 0], [0, 800, 0]]}, {"points": [[0, 800, 0], [0, 850, 0], [0, 850, 0]]}])"));
    AddElbow("square", Fill(R"($1, "Corner": 4)", keys));
    EXPECT_TRUE(Ask("square", "inner").Items().empty());

    AddElbow("boards", Fill(R"($1, "HasCenLine": 0, "HaveClapboard": 1, "ShowClapboard": 1,
        "ClapboardMainBr": [0, -1, 0], "ClapboardSubBr": [-1, 0, 0], "ClapboardData": "100*1;200*2;300*3;",
        "ClapboardData2": "100*1;200*2;300*3;")",
                            keys));
    EXPECT_THAT(Ask("boards", "inner"), JsonNear(R"([
        {"points": [[50, 50, 0], [-850, 50, 0], [-850, 50, 0]], "marker": -2, "color": 3, "width": 7},
        {"points": [[50, 50, 0], [50, 850, 0], [50, 850, 0]], "marker": -2, "color": 3, "width": 7},
        {"points": [[-50, -50, 0], [-850, -50, 0], [-850, -50, 0]]},
        {"points": [[-50, -50, 0], [-50, 850, 0], [-50, 850, 0]]}])"));
}

TEST_F(ElbowTest, BoardsCrossACutOrRoundCornerWhereItsSectionsAre) {
    // The boards of the test above, 50 either side of the axis, 300 wide: each runs from its port along its leg to
    // where it crosses the section line at the start of the corner, then across the corner to the other leg's.
    const char* boards = R"("L": 1000.0, "B": 300.0, "EdageWidth": 7.0, "HaveClapboard": 1, "ShowClapboard": 1,
        "ClapboardMainBr": [0, -1, 0], "ClapboardSubBr": [-1, 0, 0], "ClapboardData": "100*1;200*2;300*3;",
        "ClapboardData2": "100*1;200*2;300*3;")";
    // Cut both: the section lines are slanted, so the two boards meet them at mirror-image places.
    AddElbow("cut", Fill(R"($1, "Corner": 2)", boards));
    EXPECT_THAT(Ask("cut", "inner"), JsonNear(R"([
        {"points": [[-850, 50, 0], [-458.579, 50, 0], [-458.579, 50, 0]], "marker": -2, "color": 3, "width": 7},
        {"points": [[-458.579, 50, 0], [50, 417.157, 0], [50, 417.157, 0]]},
        {"points": [[50, 417.157, 0], [50, 850, 0], [50, 850, 0]]},
        {"points": [[-850, -50, 0], [-417.157, -50, 0], [-417.157, -50, 0]]},
        {"points": [[-417.157, -50, 0], [-50, 458.579, 0], [-50, 458.579, 0]]},
        {"points": [[-50, 458.579, 0], [-50, 850, 0], [-50, 850, 0]]}])"));
    // Round both: the boards bend round the corner between the straight sections 500 from it.
    AddElbow("round", Fill(R"($1, "Corner": 3)", boards));
    EXPECT_THAT(Ask("round", "inner"), JsonNear(R"([
        {"points": [[-850, 50, 0], [-500, 50, 0], [-500, 50, 0]]},
        {"points": [[-500, 50, 0], [-131.802, 161.091, 0], [50, 500, 0]]},
        {"points": [[50, 500, 0], [50, 850, 0], [50, 850, 0]]},
        {"points": [[-850, -50, 0], [-500, -50, 0], [-500, -50, 0]]},
        {"points": [[-500, -50, 0], [-161.091, 131.802, 0], [-50, 500, 0]]},
        {"points": [[-50, 500, 0], [-50, 850, 0], [-50, 850, 0]]}])"));
    // A reducing one: the sections lie 50 past the ports, at x = −800 and y = 800, so the arcs' centre, where the
    // normals there meet, is Z = (−800, 800). The outer arc's middle K = (−128.249, 128.249) lies on the diagonal;
    // each board's middle lies on the ray from Z through K, its offset short of K: K − d (1, −1) / √2.
    AddElbow("reducing", Fill(R"($1, "Corner": 3, "bTransFit": 1, "MajBrB": 300.0, "MinBrB": 300.0)", boards));
    const std::vector<JsonView> lines = Ask("reducing", "inner").Items();
    ASSERT_EQ(lines.size(), 6u);
    const AcGePoint3d corner = Map("reducing").Get(L"DblArc_Elbow_CorArc_pt", AcGePoint3d());
    EXPECT_THAT(corner, IsAt(-128.249, 128.249, 0));
    const double d = std::sqrt(0.5);
    EXPECT_THAT(PointsIn(lines[1]["points"]),
                testing::ElementsAre(IsAt(-800, 50, 0), IsAt(corner + AcGeVector3d(-d, d, 0) * 100), IsAt(50, 800, 0)));
    EXPECT_THAT(
        PointsIn(lines[4]["points"]),
        testing::ElementsAre(IsAt(-800, -50, 0), IsAt(corner + AcGeVector3d(-d, d, 0) * 200), IsAt(-50, 800, 0)));
}

TEST_F(ElbowTest, A135HasItsCentreLineOnlyWithItsOutline) {
    // Its legs reach e = tan 22.5° × 150 + 1000 = 1062.132 from the corner along each leg.
    const char* keys = R"("Elbow": 2, "MinBr": [-0.7071067811865476, 0.7071067811865476, 0], "L": 1000.0,
        "B": 300.0, "HasCenLine": 1, "CenLineWidth": 5.0)";
    AddElbow("e", keys);
    EXPECT_THAT(Ask("e", "inner"),
                JsonNear(R"([{"points": [[1062.132, 0, 0], [0, 0, 0], [0, 0, 0]], "marker": -1, "width": 5},
        {"points": [[0, 0, 0], [-751.041, 751.041, 0], [-751.041, 751.041, 0]], "marker": -1, "width": 5}])"));
    // Without the legs' normal there is no outline, and no centre line either.
    Do(R"({"do": "put", "of": "e", "map": {"MajNor": null}})");
    EXPECT_TRUE(Ask("e", "outline").Items().empty());
    EXPECT_TRUE(Ask("e", "inner").Items().empty());
}

}  // namespace

namespace {

TEST_F(ElbowTest, AnUprightElbowIsCutAsItsWallsInEveryStyle) {
    // The upward elbow's wall: 100 high along the level leg, down the falling one, with the inner corner cut.
    const char* wall = R"([[-900, -200, 100], [100, -200, 100], [100, -200, -900], [0, -200, -900], [0, -200, -400],
                          [-400, -200, 0], [-900, -200, 0]])";
    for (const int style : {0, 2}) {
        const std::string name = "up-" + std::to_string(style);
        AddElbow(name.c_str(), Fill(R"("Elbow": 3, "Style": $1, "MinBr": [0, 0, -1], "MinNor": [1, 0, 0],
            "L": 1000.0, "B": 300.0)",
                                    style));
        // Seen along +Y from y = -200, both walls lie beyond the cut. The floors, the chamfer and the covers are
        // edge-on: each still leaves its record, with no outline, 50 beyond the cut where its near edge lies.
        const JsonView records = Ask(name, "section", R"("face": [[-2000, -200, -2000], [2000, -200, -2000],
            [2000, -200, 2000], [-2000, -200, 2000]], "view": [0, 1, 0])");
        EXPECT_THAT(records, JsonNear(Fill(R"([{"type": 17, "depth": -50, "points": $1},
                                               {"type": 17, "depth": -350, "points": $1},
                                               {"type": 17, "depth": -50, "points": []},
                                               {"type": 17, "depth": -50, "points": []},
                                               {"type": 17, "depth": -50, "points": []},
                                               {"type": 17, "depth": -50, "points": []},
                                               {"type": 17, "depth": -50, "points": []}])",
                                           JsonView::Parse(wall))))
            << style;
    }
}

}  // namespace
