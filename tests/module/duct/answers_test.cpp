#include "duct_test.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

TEST_F(DuctTest, TheLineAcrossAnEndDependsOnWhatIsJoinedThere) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, R"("Id0": {"layer": "ends"}, "R1": 0.3, "EdageWidth": 0.5)");
    AddDuct("soft", {2000, 0, 0}, {2200, 0, 0}, R"("I26": 1)");
    SwitchOn("ShowWidth");
    EXPECT_THAT(Ask("a", "outline"), JsonNear(R"([{"width": 0.5}, {"width": 0.3, "layer": "ends"},
                                                  {"width": 0.5}, {"width": 0.5, "layer": null}])"));
    SwitchOn("I22");
    EXPECT_THAT(Ask("a", "outline")[3], JsonNear(R"({"width": 0.3, "layer": "ends"})"));
    // Two waves on each side, and a line at the free end only.
    EXPECT_THAT(AskPrimitives("soft", "draw2d", "arc"), SizeIs(4));
    EXPECT_THAT(AskPrimitives("soft", "draw2d", "line"), SizeIs(1));
}

TEST_F(DuctTest, ALeaningArcIsJoinedByItsOwnPortsThoughItsPlanIsFlattened) {
    // Its ends are level but its normal leans, so its plan is drawn flattened; the joint at its start is where the
    // straight duct ends, on the arc as it stands, so the start runs on and only the free end has a line across.
    Do(R"({"do": "add", "as": "arc", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [2000, 0, 3000], "Normal": [0, 0.6, 0.8], "I4": 2, "I0": 1, "R2": 400.0,
           "R3": 400.0, "R23": 0.3, "I26": 1, "Vt0": [-1, 0, 0], "Vt1": [1, 0, 0]}})");
    AddDuct("duct", {-2000, 0, 3000}, {0, 0, 3000}, R"("I4": 1, "I0": 1, "R3": 400.0)");
    const std::vector<JsonView> lines = AskPrimitives("arc", "draw2d", "line");
    ASSERT_THAT(lines, SizeIs(1));
    const auto across = PointsIn(lines[0]["points"]);
    ASSERT_THAT(across, SizeIs(2));
    // Across the free end, at (2000, 0), as wide as the duct.
    EXPECT_NEAR((across[0].x + across[1].x) / 2, 2000, 1e-6);
    EXPECT_NEAR((across[0].y + across[1].y) / 2, 0, 1e-6);
    EXPECT_NEAR(across[0].distanceTo(across[1]), 400, 1e-6);
    EXPECT_EQ(Map("arc").Get(L"I15", 0), 1);
    EXPECT_EQ(Map("arc").Get(L"I16", 0), 0);
}

TEST_F(DuctTest, WhileExplodingTheNotesInTheMapDecide) {
    AddDuct("arc", {0, 0, 0}, {2000, 0, 0}, R"("I4": 2, "R23": 0.5)");
    EXPECT_THAT(AskPoints("arc", "outline"), SizeIs(4 * 3));
    Open<TDbHvacDuct>("arc")->GetSpecialtyData()->SetAt(L"I16", 1);
    SwitchOn("I19");
    EXPECT_THAT(AskPoints("arc", "outline"), SizeIs(3 * 3));
}

TEST_F(DuctTest, ADuctWithoutANormalSaysSoAndDrawsOnlyItsBody) {
    Do(R"({"do": "add", "as": "a", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [0, 0, 0], "End": [2000, 0, 0], "R2": 400.0, "R3": 300.0}})");
    const JsonView outline = Do(R"({"do": "ask", "of": "a", "what": "outline"})");
    EXPECT_THAT(outline["value"], JsonNear("[]"));
    EXPECT_THAT(outline["alerts"], JsonNear(R"(["Get Normal Failed!"])"));
    EXPECT_THAT(AskPrimitives("a", "draw2d", "line"), IsEmpty());
    // The body stands on +Z: 400 across and 300 high about the axis.
    EXPECT_THAT(AskPoints("a", "draw3d"), SpanBox({0, -200, -150}, {2000, 200, 150}));
    // The polyline and the faces lack the corners too, and say so each time; the size grips stand on +Z's side.
    for (const char* what : {"polyline", "faces"}) {
        const JsonView answer = Do(R"({"do": "ask", "of": "a", "what": "$1"})", what);
        EXPECT_THAT(answer["value"], JsonNear(std::string_view(what) == "faces" ? "[]" : "null")) << what;
        EXPECT_THAT(answer["alerts"], JsonNear(R"(["Get Normal Failed!"])")) << what;
    }
    EXPECT_THAT(AskPoints("a", "grips")[3], IsAt(1000, 200, 0));
    // A centre line needs no corners.
    Do(R"({"do": "put", "of": "a", "map": {"I2": 1}})");
    EXPECT_THAT(AskPoints("a", "inner"), PointsAre({{0, 0, 0}, {2000, 0, 0}, {2000, 0, 0}}));
}

TEST_F(DuctTest, TheShellIsCoarseAndClosed) {
    AddDuct("round", {0, 0, 0}, {2000, 0, 0}, R"("I0": 1)");
    EXPECT_THAT(AskPrimitives("round", "draw3d", "face"), SizeIs(24));
    EXPECT_THAT(AskPoints("round", "shell"), SizeIs(4 * (8 + 2 + 2)));
    EXPECT_THAT(AskPoints("round", "extents"), PointsAre({{2000, 0, -200}, {0, 0, 200}}));
}

TEST_F(DuctTest, ASectionOfAnArcAddsNothingToTheDrawing) {
    AddArc("arc", 0.5);
    const JsonView section = Ask("arc", "section", R"("view": [0, 1, 0],
        "face": [[0, -900, 0], [1, -900, 0], [1, -900, 1], [0, -900, 1]])");
    // The middles of the inner and the outer wall lie at y = -300 and -700.
    EXPECT_THAT(section, JsonNear(R"([{"type": 11, "depth": -600}, {"depth": -200}, {}, {}])"));
    EXPECT_THAT(Ask("", "objects"), JsonNear(R"([{"id": "arc"}])"));
}

TEST_F(DuctTest, SnapsReachTheTopAndBottomOnlyInA3dView) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0});
    const auto ends = [&] { return AskPoints("a", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"); };
    EXPECT_THAT(ends(), SpanBox({0, -200, 0}, {2000, 200, 0}));
    Do(R"({"do": "set", "variables": {"VIEWDIR": [1, 1, 1]}})");
    EXPECT_THAT(ends(), SpanBox({0, -200, -150}, {2000, 200, 150}));
}

TEST_F(DuctTest, ThePalettesDiameterIsTheWidth) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, R"("I0": 1)");
    AddDuct("b", {2000, 0, 0}, {4000, 0, 0}, R"("I0": 1)");
    EXPECT_THAT(Ask("a", "palette", R"("key": "r4")"), JsonNear(R"({"flags": [1, 1], "value": 400})"));
    EXPECT_THAT(Ask("a", "palette", R"("key": "R2")"), JsonNear(R"({"flags": [0, 0]})"));

    SwitchOn("AutoSize");
    EXPECT_THAT(Do(R"({"do": "palette", "of": "a", "key": "R4", "value": 500.0})")["posted"],
                JsonNear(R"(["redraw\n"])"));
    EXPECT_FALSE(Map("a").Has(L"R4"));
    EXPECT_EQ(Real("a", L"R2"), 500);
    EXPECT_EQ(Real("b", L"R3"), 500);
}

TEST_F(DuctTest, AnEndTypedIntoThePaletteTakesItsNeighbourAlong) {
    AddRun();
    SwitchOn("AutoOffset");
    Do(R"({"do": "palette", "of": "a", "key": "End", "value": [2300, 0, 0]}
          {"do": "palette", "of": "c", "key": "End", "value": [6000, 0, 1500]})");
    EXPECT_THAT(Ends("b"), PointsAre({{2300, 0, 0}, {4000, 0, 0}}));
    EXPECT_THAT(Map("c").Get(L"Normal", AcGeVector3d()), IsAt(-0.6, 0, 0.8));
}

TEST_F(DuctTest, DescribesItselfInTextAndXml) {
    AddDuct("oval", {0, 0, 0}, {2000, 0, 0}, R"("I0": 2, "Vt0": [0, 1, 0], "Id8": {"linetype": "DASHED"})");
    EXPECT_THAT(Ask("oval", "list").Text(),
                HasSubstr("截面：扁圆形\n\t\t\t\t\t\t\t\t\t宽度：400.00\t  厚度：300.00\n"));

    const std::string xml = Ask("oval", "xml", R"("matrix": [1,0,0,5, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<End_point name="终点位置">2005.000000,0.000000,0.000000</End_point>)"));
    EXPECT_THAT(xml, HasSubstr(">DASHED</LiningLineType>"));
    EXPECT_THAT(xml, Not(HasSubstr("Start_Direct")));
}

}  // namespace
