// The flange and the break symbol in a drawing: what they draw, how they turn, and what their grips do.
#include "cad/editor/command.h"
#include "entity/fitting_base.h"
#include "support/console_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

class SkirtedFittingTest : public ConsoleTest {
protected:
    /// A break symbol across a rectangular duct 400 wide, with an overshoot of 50 at 1:100.
    void AddBreakSymbol(std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "s", "class": "TDbHvacFitting", "printScale": 100, "map": {"FitSrv": "HvacFit",
               "Runtime": 29, "Pt0": [1000, 0, 0], "I3": [1, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 0,
               "R2": 400.0, "R3": 300.0, "R22": 50.0 $1 $2}})",
           moreKeys.empty() ? "" : ",", moreKeys);
    }
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 400.0, "R3": 300.0}})",
           name, start, end);
    }
    /// The start and the second point of each element.
    std::vector<AcGePoint3d> Strokes(const char* name, const char* what) {
        std::vector<AcGePoint3d> points;
        for (const JsonView& element : Ask(name, what).Items()) {
            const std::vector<AcGePoint3d> three = PointsIn(element["points"]);
            points.insert(points.end(), {three[0], three[1]});
        }
        return points;
    }
};

TEST_F(SkirtedFittingTest, TheZigZagReachesBeyondTheDuctAndTurnsWithTheSymbol) {
    AddBreakSymbol();
    // v = (0, 1, 0), k = 50: q0 … q5 joined in turn.
    EXPECT_THAT(Strokes("s", "outline"), PointsAre({{1000, -250, 0},
                                                    {1000, -50, 0},
                                                    {1000, -50, 0},
                                                    {950, -50, 0},
                                                    {950, -50, 0},
                                                    {1050, 50, 0},
                                                    {1050, 50, 0},
                                                    {1000, 50, 0},
                                                    {1000, 50, 0},
                                                    {1000, 250, 0}}));
    Do(R"({"do": "put", "of": "s", "map": {"I4": 2}})");
    EXPECT_THAT(Strokes("s", "outline")[3], IsAt(950, 0, 0));

    // Turned, the duct's direction turns with it, and so does the symbol.
    Do(R"({"do": "rotate", "of": "s", "about": [1000, 0, 0], "degrees": 90})");
    EXPECT_THAT(Map("s").Get(L"I3", AcGeVector3d()), IsAt(0, 1, 0));
    EXPECT_THAT(Strokes("s", "outline").front(), IsAt(1250, 0, 0));
    EXPECT_THAT(Ports("s")[0].out, IsAt(0, 1, 0));

    EXPECT_THAT(Strokes("s", "outline")[3], IsAt(1000, -50, 0));

    // Mirrored, the zig-zag runs to the other hand: its jog is the image of the old one.
    Do(R"({"do": "mirror", "of": "s", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    EXPECT_THAT(Map("s").Get(L"I3", AcGeVector3d()), IsAt(0, -1, 0));
    EXPECT_THAT(Strokes("s", "outline")[2], IsAt(1050, 0, 0));
    EXPECT_THAT(Strokes("s", "outline")[3], IsAt(1000, 50, 0));
}

TEST_F(SkirtedFittingTest, ASingleLineSymbolIsDrawnAsAnInnerStroke) {
    for (const int section : {0, 1}) {
        Restart();
        AddBreakSymbol(Fill(R"("Single": 1, "I0": $1)", section));
        EXPECT_THAT(Strokes("s", "inner"), PointsAre({{1000, -200, 0}, {1000, 200, 0}})) << section;
        // The bridge draws no outline in single-line display, so the stroke must come from the inner curves.
        EXPECT_THAT(AskPrimitives("s", "draw2d", "line"), SizeIs(1)) << section;
    }
    Restart();
    AddBreakSymbol(R"("Single": 1, "I0": 2)");
    EXPECT_THAT(Ask("s", "inner"), JsonNear("[]"));
}

TEST_F(SkirtedFittingTest, ARoundFlangeOnARiserShowsItsRimInSingleLineDisplayToo) {
    // Seen from above about its upper end: radius 400 / 2 + 40, with w = Y turned a quarter about Z = −X.
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 100, "map": {"FitSrv": "HvacFit",
           "Runtime": 9, "Pt0": [0, 0, 0], "Pt2": [0, 0, 50], "Normal": [0, 1, 0], "I0": 1, "I4": 2,
           "R2": 400.0, "R22": 40.0, "Single": 1}})");
    EXPECT_THAT(Strokes("f", "inner"), PointsAre({{-240, 0, 50}, {0, 240, 50}, {-240, 0, 50}, {0, -240, 50}}));
    EXPECT_THAT(AskPrimitives("f", "draw2d", "arc"), SizeIs(2));
    // In double-line display the rim is the outline, and is not drawn twice.
    Do(R"({"do": "put", "of": "f", "map": {"Single": 0}})");
    EXPECT_THAT(Ask("f", "inner"), JsonNear("[]"));
    EXPECT_THAT(AskPrimitives("f", "draw2d", "arc"), SizeIs(2));
}

TEST_F(SkirtedFittingTest, TheSymbolsGripHandsItOverAndLeavesItsPortWhereItIs) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0});
    AddBreakSymbol();
    EXPECT_THAT(Do(R"({"do": "grip", "of": "s", "index": 0, "by": [300, 0, 0]})")["posted"],
                JsonNear(R"(["\u001b", "znyd\n"])"));
    // The fixture finds the port in the connection record where it stays.
    EXPECT_THAT(Ports("s")[0].at, IsAt(1000, 0, 0));
}

TEST_F(SkirtedFittingTest, AFlangesBodyKeepsItsSkirtUnscaledWhileItsPlanFollowsThePrintScale) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0});
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 200, "map": {"FitSrv": "HvacFit",
           "Runtime": 9, "Pt0": [2000, 0, 0], "Pt2": [2050, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 2,
           "R2": 400.0, "R3": 300.0, "R22": 50.0}})");
    AddDuct("b", {2050, 0, 0}, {4000, 0, 0});
    // At 1:200 the skirt of 50 shows as 100 in plan, but the collar is 50 thick: 500 × 300 outside.
    EXPECT_THAT(Strokes("f", "outline"), PointsAre({{2000, 300, 0}, {2000, -300, 0}, {2050, 300, 0}, {2050, -300, 0}}));
    EXPECT_THAT(AskPoints("f", "draw3d"), SpanBox({2000, -250, -200}, {2050, 250, 200}));

    // A one-line flange is 0.2 thick: the duct at the start gives way, and the palette has closed the flange.
    EXPECT_THAT(Do(R"({"do": "palette", "of": "f", "key": "I4", "value": 1})")["posted"], JsonNear(R"(["redraw\n"])"));
    EXPECT_THAT(Ports("f")[0].at, IsAt(2049.8, 0, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(2049.8, 0, 0));
    EXPECT_THAT(Joined("f"), ElementsAre("a", "b"));

    Do(R"({"do": "put", "of": "f", "map": {"R3": null}}
          {"do": "scale", "of": "f", "about": [2050, 0, 0], "factor": 2})");
    EXPECT_EQ(Map("f").Get(L"R2", 0.0), 800);
    EXPECT_EQ(Map("f").Get(L"R22", 0.0), 100);
    EXPECT_FALSE(Map("f").Has(L"R3"));
}

TEST_F(SkirtedFittingTest, SizesWhoseReachIsNoNumberDrawNothing) {
    // Half of 1e308 and a skirt of 1e308 reach 1.5e308 to either side, but across, 3e308, is beyond the largest double
    // (about 1.8e308); a skirt of 1.7e308 at 1:100 is no number at all once it is scaled. Neither is drawn.
    for (const char* keys : {R"("I0": 0, "I4": 3, "R2": 1e308, "R3": 1e308, "R22": 1e308)",
                             R"("I0": 1, "I4": 4, "R2": 400.0, "R3": 400.0, "R22": 1.7e308)",
                             R"("I0": 0, "I4": 1, "R2": 400.0, "R3": 300.0, "R22": 1.7e308, "Normal": [0, 1, 0],
                                "Pt2": [2000, 0, 50])",
                             R"("I0": 1, "I4": 2, "R2": 1e308, "R3": 1e308, "R22": 1e308, "Normal": [-1, 0, 1],
                                "Pt2": [2050, 0, 50])"}) {
        Restart();
        Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 100, "map": {"FitSrv": "HvacFit",
               "Runtime": 9, "Pt0": [2000, 0, 0], "Pt2": [2050, 0, 0], "Normal": [0, 0, 1], $1}})",
           keys);
        for (const char* what : {"outline", "inner", "faces", "shell", "draw3d"}) {
            EXPECT_THAT(Ask("f", what), JsonNear("[]")) << keys << ' ' << what;
        }
        EXPECT_THAT(Ask("f", "polyline"), JsonNear("null")) << keys;
        EXPECT_THAT(Ask("f", "clip"), JsonNear("null")) << keys;
        EXPECT_THAT(Ask("f", "bodyBox"), JsonNear("null")) << keys;
        EXPECT_THAT(Ask("f", "section", R"("face": [[2025, -1e9, -1e9], [2025, 1e9, -1e9], [2025, 1e9, 1e9],
                                                   [2025, -1e9, 1e9]], "view": [1, 0, 0])"),
                    JsonNear("[]"))
            << keys;
        // The ports stay where they are, and the extents span them.
        EXPECT_THAT(AskPoints("f", "extents"), SpanBox({2000, 0, 0}, Ports("f")[1].at)) << keys;
    }

    // Scaled for print, such a skirt is listed and described as the largest number, not as none.
    Restart();
    Do(R"({"do": "add", "as": "f", "class": "TDbHvacFitting", "printScale": 1000, "map": {"FitSrv": "HvacFit",
           "Runtime": 9, "Pt0": [2000, 0, 0], "Pt2": [2050, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 3,
           "R2": 400.0, "R3": 300.0, "R22": 1e308}})");
    for (const char* what : {"list", "xml"}) {
        const std::string text = Ask("f", what).Text();
        EXPECT_THAT(text, testing::Not(testing::HasSubstr("inf"))) << what;
        EXPECT_THAT(text, testing::HasSubstr("17976931348623157")) << what;
    }

    // A break symbol with an overshoot beyond any number has no zig-zag.
    AddBreakSymbol(R"("R22": 1.7e308)");
    EXPECT_THAT(Ask("s", "outline"), JsonNear("[]"));
    Do(R"({"do": "put", "of": "s", "map": {"R22": 1e308, "R2": 1e308}})");
    EXPECT_THAT(Ask("s", "outline"), JsonNear("[]"));
}

TEST_F(SkirtedFittingTest, AFlangeWithBothEndsAtOnePointTakesTwoNeighboursInTheOrderGiven) {
    AddDuct("a", {0, 0, 0}, {1000, 0, 0});
    AddDuct("b", {1000, 0, 0}, {2000, 0, 0});
    Do(R"({"do": "add", "as": "line", "primitive": {"type": "line", "points": [[1000, 0, 0], [1000, 500, 0]]}})");
    const auto addFlange = [&](const char* name, double length) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9,
               "Pt0": [1000, 0, 0], "Pt2": [$2, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 2, "R2": 400.0,
               "R3": 300.0, "R22": 40.0}})",
           name, 1000 + length);
    };
    const auto link = [&](const char* name, const AcGePoint3d& at, const char* first, const char* second) {
        int result = -1;
        RunCommand(L"JOIN", {}, [&] {
            result = Open<TDbFittingBase>(name, AcDb::kForWrite)->SetInterfaceRelation(at, Id(first), Id(second));
            return Acad::eOk;
        });
        return result;
    };
    // Less than 0.001 long, both its ports are at a point between them, and the first object given goes to its first
    // port. (Ends that coincide exactly give no axis, which no duct's port lies along.)
    // Both ducts' ends lie within the port tolerance of both its ports, so the record cannot tell them apart.
    CheckRecordAfterSteps(false);
    CheckJointsAfterSteps(false);
    addFlange("f", 0.0009);
    ASSERT_EQ(link("f", {1000.00045, 0, 0}, "b", "a"), 1);
    EXPECT_EQ(Map("f").Get(L"IdCNT1", AcDbObjectId()), Id("b"));
    EXPECT_EQ(Map("f").Get(L"IdCNT2", AcDbObjectId()), Id("a"));
    // Only ducts, fittings and equipment are taken.
    EXPECT_EQ(link("f", {1000.00045, 0, 0}, "line", "a"), 0);
    EXPECT_EQ(Map("f").Get(L"IdCNT1", AcDbObjectId()), Id("b"));
    // A flange 50 long has no point at both its ports.
    addFlange("long", 50.0);
    EXPECT_EQ(link("long", {1000, 0, 0}, "a", "b"), 0);
}

TEST_F(SkirtedFittingTest, AFlangeDraggedByManyGripsMovesByItsEndsAndNeverStartsDrawing) {
    Do(R"({"do": "set", "context": {"HVacGripCmd": "FGHZ"}}
          {"do": "add", "as": "f", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9,
           "Pt0": [0, 0, 0], "Pt2": [50, 0, 0], "Normal": [0, 0, 1], "I0": 0, "I4": 2, "R2": 400.0, "R3": 300.0,
           "R22": 40.0}})");
    const auto ends = [&] {
        return std::vector{Map("f").Get(L"Pt0", AcGePoint3d()), Map("f").Get(L"Pt2", AcGePoint3d())};
    };
    // Grips 2 and 3 start drawing, each alone; among others they do not count, and with no end grip nothing happens.
    EXPECT_FALSE(Do(R"({"do": "grip", "of": "f", "index": [2, 3], "by": [0, 100, 0]})").Has("posted"));
    EXPECT_THAT(ends(), ElementsAre(IsAt(0, 0, 0), IsAt(50, 0, 0)));
    const struct {
        const char* indices;
        double y;
    } kCases[] = {{"[1, 2]", 100}, {"[0, 1]", 200}, {"[3, 0]", 300}};
    for (const auto& [indices, y] : kCases) {
        EXPECT_FALSE(Do(R"({"do": "grip", "of": "f", "index": $1, "by": [0, 100, 0]})", indices).Has("posted"))
            << indices;
        EXPECT_THAT(ends(), ElementsAre(IsAt(0, y, 0), IsAt(50, y, 0))) << indices;
    }
    EXPECT_THAT(Do(R"({"do": "grip", "of": "f", "index": 2, "by": [0, 100, 0]})")["posted"],
                JsonNear(R"(["\u001b", "FGHZ\n"])"));
}

}  // namespace
