// The run's body, shell, boxes and sections, and how it describes itself.
#include <cmath>

#include "cad/geometry/angles.h"
#include "tray_test.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

// Counts just the primitives of kind "face" in the run's 3D drawing, so whatever else the run
// draws there leaves the totals alone.
std::size_t FaceCount(TrayTest& test, const char* name) {
    return test.AskPrimitives(name, "draw3d", "face").size();
}

TEST_F(TrayTest, BodiesByStyle) {
    AddRun("covered", {0, 0, 0}, {1000, 0, 0});
    AddRun("open", {0, 0, 0}, {1000, 0, 0}, R"("Cover": 0, "Style": 1)");
    // The second offset, 400, equals the run's width and adds no face, so this run expects 4 + 1 =
    // 5.
    AddRun("boarded", {0, 0, 0}, {1000, 0, 0},
           R"("HaveClapboard": 1, "ShowClapboard": 1, "ClapboardMainBr": [0, 1, 0], "ClapboardData": "200*1;400*2;")");
    AddRun("ladder", {0, 0, 0}, {1000, 0, 0}, R"("Style": 2)");
    // One unit short of the 400 step: the rails are drawn, but no rung.
    AddRun("short-ladder", {0, 0, 0}, {399, 0, 0}, R"("Style": 2)");
    AddRun("unknown", {0, 0, 0}, {1000, 0, 0}, R"("Style": 7)");
    AddQuarterArc("arc");
    // One piece of 5° whose chord is 200: a rung just past its middle.
    const double radius = 100 / std::sin(kPi / 72);
    // The middle's y is written as plain 100 because radius · sin(2.5°) is 100 by the choice of
    // radius, half the chord of 200.
    AddRun("arc-ladder", {radius, 0, 0}, {radius * std::cos(kPi / 36), radius * std::sin(kPi / 36), 0},
           Fill(R"("Style": 2, "TCable": 2, "Mid": $1)", AcGePoint3d(radius * std::cos(kPi / 72), 100, 0)));
    // Walls, floor and lid; a board is one face more; two rails and a rung at 400 and 800 are boxes of six.
    EXPECT_EQ(FaceCount(*this, "covered"), 4u);
    EXPECT_EQ(FaceCount(*this, "open"), 3u);
    EXPECT_EQ(FaceCount(*this, "boarded"), 5u);
    EXPECT_EQ(FaceCount(*this, "ladder"), 4 * 6u);
    EXPECT_EQ(FaceCount(*this, "short-ladder"), 2 * 6u);
    // An unknown style draws no faces at all; it does not fall back to one of the known bodies.
    EXPECT_EQ(FaceCount(*this, "unknown"), 0u);
    // The quarter circle is drawn in pieces of 5°, 90 / 5 = 18, each with its own walls, floor and
    // lid.
    EXPECT_EQ(FaceCount(*this, "arc"), 18 * 4u);
    EXPECT_EQ(FaceCount(*this, "arc-ladder"), 3 * 6u);
}

TEST_F(TrayTest, TheLadderRungsLieOnTheFloorEndingAtEachStep) {
    AddRun("ladder", {0, 0, 0}, {1000, 0, 0}, R"("Style": 2)");
    const std::vector<JsonView> faces = AskPrimitives("ladder", "draw3d", "face");
    // The first rung's profile: 50 deep along the run, ending at 400, across the whole width.
    EXPECT_THAT(faces[12], JsonNear(R"({"points": [[350, -200, 0], [350, 200, 0], [400, 200, 0], [400, -200, 0]]})"));
}

TEST_F(TrayTest, TheShellAndBoxAreTheStraightBox) {
    AddQuarterArc("arc");
    AddRun("single", {0, 0, 0}, {1000, 0, 0}, R"("TCable": 1)");
    EXPECT_THAT(Ask("arc", "shell").Items(), SizeIs(6));
    // The box is built on the chord: half the width, 200, square to a chord at 45° gives 200 / √2
    // = 141.421 on each axis. The curved outer side reaches 2200 and is not covered.
    EXPECT_THAT(AskPoints("arc", "bodyBox"), PointsAre({{-141.421, -141.421, 0}, {2141.421, 2141.421, 150}}));
    EXPECT_EQ(AskResult("single", "shell"), 0);
    EXPECT_THAT(Ask("single", "shell").Items(), SizeIs(0));
}

TEST_F(TrayTest, TheExtentsRiseFromTheLowerEnd) {
    AddRun("sloping", {0, 0, 3000}, {2000, 0, 2000}, R"("H": 100.0)");
    // The lower end comes as it is and the higher one raised by H, 3000 + 100. The pair is not a
    // minimum and a maximum corner: x falls from 2000 to 0, and the width adds nothing in y.
    EXPECT_THAT(AskPoints("sloping", "extents"), PointsAre({{2000, 0, 2000}, {0, 0, 3100}}));
}

TEST_F(TrayTest, LaidCablesLieSideBySideAndEachKeepsItsRadius) {
    // The bracketed numbers come out as radii, so the two cables take up 2 · (10 + 20) = 60 of the
    // width. The thinner is listed first to show that the laying order does not follow the list.
    Do(R"({"do": "add", "as": "run", "class": "TDbECabletry", "xdata": {"CableLay_XData_Name": ["WL1[10]", "WP1[20]"]},
           "map": {"FitSrv": "CabFit", "Runtime": 1, "Start": [0, 0, 0], "End": [2000, 0, 0], "Normal": [0, 0, 1],
                   "B": 400.0, "H": 150.0, "Cover": 0}})");
    const JsonView records = Ask("run", "section", R"("view": [1, 0, 0],
        "face": [[1000, -1000, -1000], [1000, 1000, -1000], [1000, 1000, 1000], [1000, -1000, 1000]])");
    // Gaps of (400 − 60) / 3 from the right-hand edge: the thicker first.
    const double gap = 340.0 / 3;
    // The centres lie at y = −66.67 and y = 76.67, each as high as its radius, so that both cables
    // rest on the floor.
    const std::vector<std::pair<AcGePoint3d, double>> expected = {{{1000, -200 + 20 + gap, 20}, 20},
                                                                  {{1000, -200 + 40 + 2 * gap + 10, 10}, 10}};
    std::vector<std::pair<AcGePoint3d, double>> cables;
    for (const JsonView& record : records.Items()) {
        EXPECT_EQ(record["type"].Int(), 15);
        // Depth 1.0 marks the cables' circles; the other records of the section are passed over
        // once their type is checked.
        if (record["depth"].Real() != 1.0) continue;
        const std::vector<AcGePoint3d> circle = PointsIn(record["points"]);
        AcGePoint3d center = AcGePoint3d::kOrigin;
        // The mean of the points is the centre only while they are evenly spaced and the first is
        // not repeated at the end.
        for (const AcGePoint3d& point : circle) center += point.asVector() / static_cast<double>(circle.size());
        cables.emplace_back(center, circle.front().distanceTo(center));
    }
    // Must stop the test on failure, since the loop below indexes both cables.
    ASSERT_THAT(cables, SizeIs(2));
    for (int i = 0; i < 2; ++i) {
        EXPECT_THAT(cables[i].first, IsAt(expected[i].first)) << i;
        EXPECT_NEAR(cables[i].second, expected[i].second, 1e-6) << i;
    }

    // The cut x = 2000 − 10·y meets the thick cable beyond the end of the run, at x = 2000 + 10·66.67, and the thin
    // one at x = 2000 − 10·76.67: the thin one alone is cut, with its own radius.
    const JsonView oblique = Ask("run", "section", R"("view": [1, 10, 0],
        "face": [[4000, -200, -1000], [0, 200, -1000], [0, 200, 1000], [4000, -200, 1000]])");
    std::vector<std::vector<AcGePoint3d>> circles;
    for (const JsonView& record : oblique.Items()) {
        if (record["depth"].Real() == 1.0) circles.push_back(PointsIn(record["points"]));
    }
    ASSERT_THAT(circles, SizeIs(1));
    ASSERT_THAT(circles[0], SizeIs(64));
    // With y = 76.67 this is x = 1233.33, inside the run's 0 to 2000.
    const AcGePoint3d meeting(2000 - 10 * expected[1].first.y, expected[1].first.y, 10);
    // The circle keeps radius 10 however slanted the cut; a true slice here would be an ellipse
    // reaching 10 · √101, about 100.5, from its centre.
    for (const AcGePoint3d& point : circles[0]) EXPECT_NEAR(point.distanceTo(meeting), 10, 1e-6);
}

TEST_F(TrayTest, DescribesItselfInXmlTipsAndList) {
    // The map gives no H, so the height reads 0 in all three descriptions below.
    Do(R"({"do": "add", "as": "cabled", "class": "TDbECabletry",
           "xdata": {"CableLay_XData_Name": ["WP1 YJV[22]", "WP2[14]", "WL1[5]"]},
           "map": {"FitSrv": "CabFit", "Runtime": 1, "Style": 2, "Start": [0, 0, 5.9], "End": [6000, 0, -5.9],
                   "Normal": [0, 0, 1], "B": 300.0, "ClapboardMainBr": [0, 1, 0], "Type": "T-300"}})");
    // The matrix shifts by 1000 along X: the ends move from 0 and 6000 to 1000 and 7000, while the
    // board direction, being a vector, stays (0, 1, 0).
    const std::string xml = Ask("cabled", "xml", R"("matrix": [1,0,0,1000, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(xml, AllOf(HasSubstr(R"(<VYX_CABLETRY name="桥架" comment="澄梧对象名称">)"),
                           HasSubstr(R"(<Style name="类型" comment="0:槽式,1:盘式,2:梯式">2</Style>)"),
                           HasSubstr(">1000.000000,0.000000,5.900000</Start>"),
                           HasSubstr(">7000.000000,0.000000,-5.900000</End>"), HasSubstr(">300.000</B>"),
                           HasSubstr(">0.000</H>"), HasSubstr(">0.000000,1.000000,0.000000</ClapboardMainBr>"),
                           HasSubstr(R"(<CableNo_3 name="电缆编号_3">WL1[5]</CableNo_3>)")));
    // Levels lose their fraction towards zero: 5.9 gives 5 and −5.9 gives −5, where rounding would
    // give 6 and −6.
    EXPECT_THAT(Ask("cabled", "tips"), JsonNear(R"({"对象类型": "梯式直通电缆桥架", "型号": "T-300", "起点标高": "5",
                                                     "终点标高": "-5", "长度": "6000", "宽度": "300", "高度": "0"})"));
    // Compared whole, tabs and line breaks included; unlike the tips, the list leaves out the
    // levels of the two ends.
    EXPECT_EQ(Ask("cabled", "list").Text(),
              "\n\t\t\t\t\t\t\t\t梯式直通电缆桥架\n\n\t\t\t\t\t型号: T-300"
              "\n\t\t\t\t\t长度: 6000\n\t\t\t\t\t宽度: 300\n\t\t\t\t\t高度: 0\n");

    AddRun("bare", {0, 0, 0}, {1000, 0, 0});
    // A run without cable data leaves the cable entries out instead of writing them empty.
    EXPECT_THAT(Ask("bare", "xml").Text(), Not(HasSubstr("CableLay")));
}

}  // namespace
