/*
 * Asks an offset duct fitting for its ports, drawings, shell, section, footprint, descriptions and
 * palette entries, and compares the answers with worked figures. A test adds an offset by name,
 * with a fragment of JSON keys that override the fixture's defaults, and then queries it by that
 * name. Left alone, the offset runs from the origin to (300, 300, 0), 200 wide and 100 high,
 * through two quarter turns. Figures that no key in a test explains come from those defaults.
 * Settings go in before the questions they affect, and a restart lets a name be used again.
 */
#include "offset_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

/// A level duct that rises 600 over 600 with a 45° slant: 200 high in the bend, 400 wide across it.
constexpr const char* kRising = R"("Pt2": [600, 0, 600], "I4": 2, "R3": 400.0, "R34": 0.7853981633974483)";
/// A riser moved 300 aside on its way up 1000.
constexpr const char* kRiser = R"("Pt2": [300, 0, 1000], "Vt0": [0, 0, -1], "Vt1": [0, 0, 1])";

// R7 is the width at port 1 alone, while the height of 100 stays the shared default. Port 0 faces
// -X, out of the fitting and against the run.
TEST_F(OffsetTest, PortsFaceAwayAndCarryTheirOwnSizes) {
    AddJoinedOffset(R"("R7": 160.0)");
    EXPECT_THAT(Joined("off"), ElementsAre("a", "b"));
    const auto ports = Ports("off");
    EXPECT_THAT(ports[0].out, IsAt(-1, 0, 0));
    EXPECT_EQ(ports[1].width, 160);
    EXPECT_EQ(ports[1].height, 100);

    // A round offset is as wide at both ends.
    Restart();
    // R7 is set to 160 only to be ignored: with a round section, port 1 must still report 200.
    AddOffset("round", R"("I0": 1, "R3": 200.0, "R7": 160.0)");
    EXPECT_EQ(Ports("round")[1].width, 200);
    EXPECT_EQ(Ports("round")[1].type, 1);
    TInterface port;
    // The point asked for lies 0.0005 beyond port 1 in X, so the lookup has to match within a
    // tolerance and not by exact equality.
    EXPECT_TRUE(Open<TDbInterfacesObj>("round")->GetInterface(AcGePoint3d(300.0005, 300, 0), port));
    EXPECT_THAT(port.GetPosition(), IsAt(300, 300, 0));
}

TEST_F(OffsetTest, TheEndFollowsTheAngleOrTheLengths) {
    // Pt2 starts at 1000 along the axis, which a 45° slant cannot reach with 300 aside, so
    // validating has to pull port 1 back to 300 + 2 × 50 = 400.
    AddOffset("angled", R"("I4": 2, "R34": 0.7853981633974483, "R0": 50.0, "Pt2": [1000, 300, 0])");
    EXPECT_EQ(Do(R"({"do": "validate", "of": "angled"})")["result"].Int(), 1);
    // A 45° slant covers 300 along the axis, and each seam 50 more.
    EXPECT_THAT(Ports("angled")[1].at, IsAt(400, 300, 0));

    // With I21 at 3 the angle comes from the lengths, R28 along and R2 aside. The seams take 2 ×
    // 50 of the 700, so the bend covers 600 along and 300 aside. Its chord then leans by atan(300
    // / 600), and each arc turns through twice that, about 53.13°.
    AddOffset("long", R"("I21": 3, "R28": 700.0, "R2": 300.0, "R0": 50.0)");
    Do(R"({"do": "validate", "of": "long"})");
    EXPECT_DOUBLE_EQ(Real("long", L"R34"), 2 * std::atan(0.5));
    EXPECT_THAT(Ports("long")[1].at, IsAt(700, 300, 0));

    // Seams that leave no room for the bend: nothing changes.
    AddOffset("short", R"("I21": 3, "R28": 100.05, "R2": 300.0, "R0": 50.0)");
    // The seams use 100 of the 100.05, leaving 0.05 for a bend that goes 300 aside. The refusal
    // shows as a result of 0, and both the end point and the stored quarter turn must survive it.
    EXPECT_EQ(Do(R"({"do": "validate", "of": "short"})")["result"].Int(), 0);
    EXPECT_THAT(Ports("short")[1].at, IsAt(300, 300, 0));
    EXPECT_DOUBLE_EQ(Real("short", L"R34"), 1.5707963267948966);
}

// Each row lists only the keys that differ from the default offset. I4 selects the style, I0 the
// section, Single the one-line display, and I2 can add inner lines.
TEST_F(OffsetTest, EachViewAndStyleHasItsDrawing) {
    const struct {
        std::string keys;
        std::size_t outline;
        // The result is checked apart from the count because neither implies the other: a plain
        // riser draws four lines and still answers 0, just as the style that draws nothing does.
        int outlineResult;
        std::size_t inside;
        int insideResult;
    } cases[] = {
        {"", 10, 1, 0, 1},
        {R"("I2": 1)", 10, 1, 4, 1},
        {R"("Single": 1)", 4, 1, 4, 1},
        {R"("I4": 2)", 8, 1, 0, 1},
        {R"("I4": 3)", 0, 0, 0, 0},
        // Single-line display skips the shape check, which ports facing the same way fail.
        {R"("I4": 2, "Vt1": [-1, 0, 0], "Single": 1)", 3, 1, 3, 1},
        {R"("I4": 2, "Vt1": [-1, 0, 0])", 0, 0, 0, 0},
        {kRiser, 4, 0, 6, 0},
        {std::string(kRiser) + R"(, "I0": 1, "R3": 200.0, "I2": 1)", 4, 1, 3, 1},
        {std::string(kRiser) + R"(, "I0": 2)", 0, 0, 0, 0},
        {kRising, 4, 0, 0, 0},
        {std::string(kRising) + R"(, "I22": 2, "I2": 1)", 7, 0, 1, 0},
        {std::string(kRising) + R"(, "I22": 1)", 8, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Every row reuses the name "off", so each starts from a restart. An empty text after a
        // failure means the first row, the default offset.
        Restart();
        AddOffset("off", c.keys);
        EXPECT_THAT(Ask("off", "outline").Items(), SizeIs(c.outline)) << c.keys;
        EXPECT_EQ(AskResult("off", "outline"), c.outlineResult) << c.keys;
        EXPECT_THAT(Ask("off", "inner").Items(), SizeIs(c.inside)) << c.keys;
        EXPECT_EQ(AskResult("off", "inner"), c.insideResult) << c.keys;
    }
}

// R1 sets the width of the port lines, EdageWidth that of the other outline lines and CenLineWidth
// that of the inner line. In the outline with arcs, the port lines come last, at 8 and 9, and only
// they take the layer from Id0.
TEST_F(OffsetTest, EndLinesHaveTheirOwnWidthAndLayer) {
    AddOffset("arcs", R"("Id0": {"layer": "ends"}, "R1": 0.3, "EdageWidth": 0.5, "CenLineWidth": 0.2, "I2": 1)");
    AddOffset("angled", R"("I4": 2, "R1": 0.3, "EdageWidth": 0.5)");
    SwitchOn("ShowWidth");
    const JsonView arcs = Ask("arcs", "outline");
    EXPECT_THAT(arcs[7], JsonNear(R"({"width": 0.5, "layer": null})"));
    EXPECT_THAT(arcs[8], JsonNear(R"({"width": 0.3, "layer": "ends"})"));
    EXPECT_THAT(arcs[9], JsonNear(R"({"width": 0.3, "layer": "ends"})"));
    EXPECT_THAT(Ask("arcs", "inner")[0], JsonNear(R"({"width": 0.2})"));

    // The angled outline closes, and its port lines are the first and the fifth.
    const std::vector<JsonView> angled = Ask("angled", "outline").Items();
    // The modulus wraps the last line round to the first, so the closing joint is checked too.
    // Among eight lines, i % 4 == 0 picks out 0 and 4.
    for (std::size_t i = 0; i < angled.size(); ++i) {
        const JsonView next = angled[(i + 1) % angled.size()]["points"];
        EXPECT_THAT(PointsIn(angled[i]["points"]).back(), IsAt(PointsIn(next).front())) << i;
        EXPECT_EQ(angled[i]["width"].Real(), i % 4 == 0 ? 0.3 : 0.5) << i;
    }
}

// The figures follow from the plan size: 600 / 4 = 150 in from each end gives X at 150 and 450, a
// sixth of the 400 width gives Y at ±66.667, and half the rise gives Z at 300.
TEST_F(OffsetTest, TheStepSymbolShowsARiseAQuarterInFromEachEnd) {
    // Seen from above the duct is 600 long and 400 wide, at the height of the middle.
    AddOffset("up", std::string(kRising) + R"(, "I22": 1)");
    // The first four lines take 4 × 3 = 12 points, which is why the comparison starts at the
    // twelfth. Extra lines ahead of the step would shift this offset.
    const std::vector<AcGePoint3d> step = AskPoints("up", "outline");
    // Each line gives three points; the step is lines 4 to 6 and the barb line 7.
    EXPECT_THAT(std::vector(step.begin() + 12, step.end()),
                PointsAre({{150, -66.667, 300},
                           {250, -66.667, 300},
                           {250, -66.667, 300},
                           {250, -66.667, 300},
                           {350, 66.667, 300},
                           {350, 66.667, 300},
                           {350, 66.667, 300},
                           {450, 66.667, 300},
                           {450, 66.667, 300},
                           // Back by a twelfth of the length, and aside by tan(7.5°) of that.
                           {450, 66.667, 300},
                           {400, 73.249, 300},
                           {400, 73.249, 300}}));

    // With I22 at 2 there is no barb, so only the three step lines, nine points, remain after the
    // first four. The step now begins at the far end, at 450.
    AddOffset("reversed", std::string(kRising) + R"(, "I22": 2, "I3": 1)");
    const std::vector<AcGePoint3d> reversed = AskPoints("reversed", "outline");
    EXPECT_THAT(std::vector(reversed.begin() + 12, reversed.end()), PointsAre({{450, -66.667, 300},
                                                                               {350, -66.667, 300},
                                                                               {350, -66.667, 300},
                                                                               {350, -66.667, 300},
                                                                               {250, 66.667, 300},
                                                                               {250, 66.667, 300},
                                                                               {250, 66.667, 300},
                                                                               {150, 66.667, 300},
                                                                               {150, 66.667, 300}}));
}

TEST_F(OffsetTest, TheShellIsCoarserThanTheBodyAndHasEnds) {
    AddOffset("arcs");
    AddOffset("round", R"("I4": 2, "I0": 1, "R3": 200.0, "R34": 0.7853981633974483)");
    // π / 12, or fifteen degrees, refines the drawn body only; the shell counts below rest on a
    // step of forty-five degrees. Points are counted at four to a face.
    Do(R"({"do": "set", "context": {"MinDiffAng": 0.2617993877991494}})");
    // Fifteen degrees: six stations inside each quarter arc, four walls between each two.
    EXPECT_THAT(AskPrimitives("arcs", "draw3d", "face"), SizeIs(16 * 4));
    // Forty-five degrees: two inside each arc, and two end caps.
    EXPECT_THAT(AskPoints("arcs", "shell"), SizeIs(4 * (8 * 4 + 2)));
    // Nine steps round the circle, three cells along, and two faces in each cap.
    EXPECT_THAT(AskPoints("round", "shell"), SizeIs(4 * (9 * 3 + 2 + 2)));
    // Asking for the coarser shell must leave the user's MinDiffAng as it was set.
    EXPECT_THAT(Ask("", "state")["context"], JsonNear(R"({"MinDiffAng": 0.2617993877991494})"));

    // The body box is as high as the duct; the extents run from the end to the start, across the bend.
    EXPECT_THAT(AskPoints("arcs", "bodyBox"), PointsAre({{0, -100, -50}, {300, 400, 50}}));
    // The first corner is not the minimum. In plan the pair stays at the port points, so it leaves
    // out the half width of 100 that takes the body box to Y -100 and 400.
    EXPECT_THAT(AskPoints("arcs", "extents"), PointsAre({{300, 300, 50}, {0, 0, -50}}));
}

TEST_F(OffsetTest, AStyleWithoutABodyStillHasTheDoubleArcsSection) {
    // The cutting face stands square to X at 150, halfway along the bend, and is large enough to
    // cross the whole duct.
    const std::string cut = R"("view": [1, 0, 0],
        "face": [[150, -1000, -1000], [150, 1000, -1000], [150, 1000, 1000], [150, -1000, 1000]])";
    AddOffset("arcs");
    AddOffset("third", R"("I4": 3)");
    AddOffset("fourth", R"("I4": 4)");
    const JsonView arcs = Ask("arcs", "section", cut);
    // Without this check, two empty answers would satisfy the comparison with "third" below.
    EXPECT_THAT(arcs.Items(), testing::Not(IsEmpty()));
    EXPECT_EQ(arcs[0]["type"].Int(), 13);
    EXPECT_THAT(Ask("third", "section", cut), SameJson(arcs));
    EXPECT_THAT(Ask("third", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ask("fourth", "section", cut), JsonNear("[]"));
}

TEST_F(OffsetTest, FootprintsHaveTheShapeOfThePlan) {
    AddOffset("arcs");
    AddOffset("single", R"("Single": 1, "I4": 2)");
    // The band is 50 / 2 = 25 to each side, measured along Y even on the slanted part, so the far
    // end spans 275 to 325. Each side is listed with both its ends, which is why corners appear
    // twice.
    Do(R"({"do": "set", "context": {"HideWidth": 50.0}})");
    EXPECT_THAT(Ask("arcs", "polyline")["points"].Items(), SizeIs(10));
    EXPECT_THAT(Ask("arcs", "faces").Items(), SizeIs(16));
    // A single-line offset covers the band of "HideWidth" about its axis.
    EXPECT_THAT(PointsIn(Ask("single", "polyline")["points"]), PointsAre({{0, -25, 0},
                                                                          {0, 25, 0},
                                                                          {0, 25, 0},
                                                                          {300, 325, 0},
                                                                          {300, 325, 0},
                                                                          {300, 275, 0},
                                                                          {300, 275, 0},
                                                                          {0, -25, 0}}));
    EXPECT_THAT(Ask("single", "faces").Items(), SizeIs(3));
}

TEST_F(OffsetTest, TheDescriptionsNameEveryKey) {
    // 800.4 shows that the width is written as a whole number, whereas the seam allowance keeps
    // one decimal.
    AddOffset("off", R"("R5": 800.4, "R0": 50.0)");
    // The matrix shifts by 5 in X. The start point must take the shift, while the normal and the
    // start direction must not.
    const std::string xml = Ask("off", "xml", R"("matrix": [1,0,0,5, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<VYX_DBHFITTING name="乙字弯" comment="澄梧对象名称">)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Width_Start name="起始端宽度">800</Width_Start>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<PlusEdge name="咬口法兰翻边余量">50.0</PlusEdge>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<NormalDir name="法向量">0.000000,0.000000,-1.000000</NormalDir>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Start_point name="起点位置">5.000000,0.000000,0.000000</Start_point>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<Start_direction name="起点方向">-1.000000,0.000000,0.000000</Start_direction>)"));

    // The round offset keeps the default height of 100 yet lists a diameter of 200, so the
    // diameter follows the width. The oval one lists both end widths and the thickness.
    AddOffset("round", R"("I0": 1)");
    AddOffset("oval", R"("I0": 2)");
    EXPECT_THAT(Ask("round", "list").Text(), HasSubstr("截面：圆形\n\t\t\t\t\t\t\t\t\t直径：200.00\n"));
    EXPECT_THAT(Ask("oval", "list").Text(),
                HasSubstr("截面：扁圆形\n\t\t\t\t\t\t\t\t始端宽度：200.00  末端宽度：200.00  厚度：100.00\n"));
    EXPECT_THAT(Ask("oval", "list").Text(), HasSubstr("到 点，X=300.0000\t  Y=300.0000\t  Z=0.0000"));
}

TEST_F(OffsetTest, ThePaletteOffersTheSizesOfTheSection) {
    AddOffset("rect");
    AddOffset("round", R"("I0": 1)");
    AddOffset("thin", R"("I0": 1, "Single": 1)");
    // The two flags vary independently: a round section clears the first for R5, and single-line
    // display clears the second for R4.
    const auto flags = [&](const char* name, const char* key) {
        return Ask(name, "palette", Fill(R"("key": "$1")", key))["flags"];
    };
    EXPECT_THAT(flags("rect", "R5"), JsonNear("[1, 1]"));
    EXPECT_THAT(flags("round", "R5"), JsonNear("[0, 1]"));
    EXPECT_THAT(flags("round", "R4"), JsonNear("[1, 1]"));
    EXPECT_THAT(flags("thin", "R4"), JsonNear("[1, 0]"));
    // The lower-case key must find the same entry as R4.
    EXPECT_THAT(Ask("round", "palette", R"("key": "r4")")["value"], JsonNear("200"));
    // R34 is stored in radians but shown in degrees, so the default quarter turn reads 90.
    EXPECT_THAT(Ask("rect", "palette", R"("key": "R34")")["value"], JsonNear("90"));
    // On this default offset the seam R0 and the length R28 are not offered, which shows as a
    // result of 0.
    for (const char* key : {"R0", "R28"}) EXPECT_EQ(AskResult("rect", "palette", Fill(R"("key": "$1")", key)), 0);
}

}  // namespace
