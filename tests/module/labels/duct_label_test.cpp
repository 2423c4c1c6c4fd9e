// Duct labels in a drawing: they follow their duct, regenerate from it, are edited by grips and the palette, and
// survive files.
#include <cmath>

#include "annotation/duct_label/duct_label.h"
#include "cad/editor/command.h"
#include "cad/geometry/angles.h"
#include "kernel/text.h"
#include "support/console_test.h"

namespace {

class DuctLabelTest : public ConsoleTest {
protected:
    /// A duct of 1000 × 400 drawn with two lines along the X axis, at 2600 and 4000 long.
    void AddDuct() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1}}
              {"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": [0, 0, 2600], "End": [4000, 0, 2600], "Normal": [0, 0, 1], "I4": 1, "I0": 0,
               "R2": 1000.0, "R3": 400.0, "R27": 7200.0, "Single": 0}})");
    }

    /// The print scale is 100, so the text is 350 high in the drawing.
    void AddLabel(int type, std::string_view format, std::string_view more = {}) {
        Do(R"({"do": "add", "as": "a", "class": "TDbHvacDimension", "labels": ["d"],
               "properties": {"FormatStr": "$1", "Type": $2, "TextHeigh": 3.5 $3 $4}})",
           format, type, more.empty() ? "" : ",", more);
    }

    AcGePoint3d Base() { return Map("a").Get(L"Pt6", AcGePoint3d(-1, -1, -1)); }
    double Angle() { return Map("a").Get(L"R25", -1.0); }
    CString Text() { return Map("a").Get(L"S1", L"(none)"); }
};

TEST_F(DuctLabelTest, FollowsItsDuctWhenItIsMovedResizedTurnedAndErased) {
    AddDuct();
    AddLabel(1, "DV_WIDTH0xDV_HEIGH0|||");
    EXPECT_EQ(Text(), L"1000x400|||");

    // Beside the duct: half the text height, 175, and half the duct's width, 500, off its axis.
    Do(R"({"do": "call", "of": "a", "name": "ResetDimLoct"})");
    EXPECT_THAT(Base(), IsAt(2000, 675, 2600));
    EXPECT_DOUBLE_EQ(Angle(), 0);

    // The duct's move grip drags it sideways, and the label goes along.
    Do(R"({"do": "grip", "of": "d", "index": 2, "by": [0, 1000, 0]})");
    EXPECT_THAT(Base(), IsAt(2000, 1675, 2600));

    Do(R"({"do": "palette", "of": "d", "key": "R2", "value": 800.0})");
    EXPECT_EQ(Text(), L"800x400|||");

    // Its end dragged up by 4000 turns the duct by 45° about its start (0, 1000): the base point, 2000 along and 675
    // beside the axis, comes to (2000 cos 45° − 675 sin 45°, 1000 + 2000 sin 45° + 675 cos 45°).
    Do(R"({"do": "grip", "of": "d", "index": 1, "by": [0, 4000, 0]})");
    const double c = std::sqrt(0.5);
    EXPECT_THAT(Base(), IsAt(2000 * c - 675 * c, 1000 + 2000 * c + 675 * c, 2600));
    EXPECT_NEAR(Angle(), kPi / 4, 1e-9);

    // Erased, the duct leaves the label with its last text and nothing to regenerate it from.
    Do(R"({"do": "erase", "of": "d"})");
    EXPECT_EQ(Text(), L"800x400|||");
    EXPECT_EQ(Do(R"({"do": "call", "of": "a", "name": "TransTextToResult"})")["result"].Int(), 0);
    EXPECT_EQ(Do(R"({"do": "call", "of": "a", "name": "InitDuctXData"})")["result"].Int(), 0);
}

TEST_F(DuctLabelTest, ALeaderLabelDrawsItsTableFromItsLeaderPoint) {
    AddDuct();
    AddLabel(4, "DV_WIDTH0xDV_HEIGH0|DV_VELOCITY1||",
             R"("BasePoint": [1500, 0, 2600], "LeadPoint": [2000, 1000, 2600], "ArrowStyle": 0)");
    EXPECT_EQ(Text(), L"1000x400|5.0||");
    // The texts are 350 high with a gap of 0.2 × 350 = 70 round them, so a row is 490 high; "1000x400" is
    // 8 × 0.6 × 350 = 1680 wide and its column 1820, "5.0" 630 wide in a column of 770.
    const std::vector<JsonView> texts = AskPrimitives("a", "draw2d", "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(2910, 1245, 2600));
    EXPECT_THAT(texts[1]["at"].Point(), IsAt(4205, 1245, 2600));
    // The leader, the middle line and the upper frame's divider; the lower row is empty and has no frame.
    const std::vector<JsonView> lines = AskPrimitives("a", "draw2d", "line");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(PointsIn(lines[1]["points"]), testing::ElementsAre(IsAt(2000, 1000, 2600), IsAt(4590, 1000, 2600)));
    EXPECT_THAT(PointsIn(lines[2]["points"]), testing::ElementsAre(IsAt(3820, 1490, 2600), IsAt(3820, 1000, 2600)));
    const std::vector<JsonView> frames = AskPrimitives("a", "draw2d", "polyline");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_THAT(PointsIn(frames[0]["points"]), testing::ElementsAre(IsAt(2000, 1000, 2600), IsAt(2000, 1490, 2600),
                                                                    IsAt(4590, 1490, 2600), IsAt(4590, 1000, 2600)));
}

TEST_F(DuctLabelTest, ATurnedLeaderLabelTurnsItsTableWithIt) {
    AddDuct();
    AddLabel(4, "DV_WIDTH0xDV_HEIGH0|DV_VELOCITY1||",
             R"("BasePoint": [1500, 0, 2600], "LeadPoint": [2000, 1000, 2600], "ArrowStyle": 0)");
    // Turned by 30° about its base point, the leader runs at 93° from the X axis, within a right angle of the text,
    // which turned with it; the two upper cells, 1820 and 770 long and 490 high, turn with the table.
    Do(R"({"do": "rotate", "of": "a", "about": [1500, 0, 2600], "degrees": 30})");
    EXPECT_NEAR(Angle(), kPi / 6, 1e-9);
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    const auto turned = [&](double x, double y) {
        return AcGePoint3d(1500 + (500 + x) * c - (1000 + y) * s, (500 + x) * s + (1000 + y) * c, 2600);
    };
    const std::vector<JsonView> texts = AskPrimitives("a", "draw2d", "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(turned(910, 245)));
    EXPECT_THAT(texts[1]["at"].Point(), IsAt(turned(1820 + 385, 245)));
    const std::vector<JsonView> frames = AskPrimitives("a", "draw2d", "polyline");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_THAT(PointsIn(frames[0]["points"]), testing::ElementsAre(IsAt(turned(0, 0)), IsAt(turned(0, 490)),
                                                                    IsAt(turned(2590, 490)), IsAt(turned(2590, 0))));
}

TEST_F(DuctLabelTest, ALevelTextWithItsLeaderToTheLeftHasItsTableTurnedRound) {
    AddDuct();
    AddLabel(4, "DV_WIDTH0xDV_HEIGH0|DV_VELOCITY1||",
             R"("BasePoint": [1500, 0, 2600], "LeadPoint": [1000, 1000, 2600], "ArrowStyle": 0)");
    // The text angle stays 0: the table of columns 1820 and 770 still spans from L to the right, but is laid out
    // from its far end, turned half round, so that part 0 lands in the far lower cell.
    const std::vector<JsonView> texts = AskPrimitives("a", "draw2d", "text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(1000 + 2590 - 910, 1000 - 245, 2600));
    EXPECT_THAT(texts[1]["at"].Point(), IsAt(1000 + 385, 1000 - 245, 2600));
}

TEST_F(DuctLabelTest, GripsKeepTheTextRunningTowardsTheLeader) {
    AddDuct();
    AddLabel(3, "DV_WIDTH0|||", R"("BasePoint": [1000, 0, 2600], "LeadPoint": [2000, 1000, 2600])");
    EXPECT_THAT(Ask("a", "grips"), JsonNear(R"([{"at": [1000, 0, 2600], "position": null, "text": "标注基点"},
                                                {"at": [2000, 1000, 2600], "position": null, "text": "引线点"}])"));
    // The palette offers a leader label its arrow, and an on-duct label its text angle.
    EXPECT_THAT(Ask("a", "palette", R"("key": "I9")")["flags"], JsonNear("[1, 1]"));
    EXPECT_THAT(Ask("a", "palette", R"("key": "R25")")["flags"], JsonNear("[0, 0]"));
    Do(R"({"do": "grip", "of": "a", "index": 1, "by": [-3000, 0, 0]})");
    EXPECT_NEAR(Angle(), kPi, 1e-9);
    Do(R"({"do": "grip", "of": "a", "index": 1, "by": [3000, 0, 0]})");
    EXPECT_NEAR(Angle(), 0, 1e-9);

    // An on-duct label has its base point only.
    AddLabel(0, "DV_WIDTH0|||", R"("BasePoint": [2000, 0, 2600])");
    EXPECT_EQ(Ask("a", "grips").size(), 1u);
    EXPECT_THAT(Ask("a", "palette", R"("key": "R25")")["flags"], JsonNear("[1, 1]"));

    // Chosen in the palette, an on-duct type places the label beside its duct.
    Do(R"({"do": "palette", "of": "a", "key": "I4", "value": 2})");
    EXPECT_THAT(Base(), IsAt(2000, -675, 2600));
}

TEST_F(DuctLabelTest, FindAndReplaceGoPartByPart) {
    AddDuct();
    // 7200 m³/h through 1.0 × 0.4 m² is 5.0 m/s; the duct is 4.00 m long and has no material.
    AddLabel(3, "DV_WIDTH0xDV_HEIGH0|v=DV_VELOCITY1m/s|L=DV_LENGTH2m|DV_MATERIAL",
             R"("BasePoint": [1000, 0, 2600], "LeadPoint": [2000, 1000, 2600])");
    ASSERT_EQ(Text(), L"1000x400|v=5.0m/s|L=4.00m|");
    RunCommand(L"FIND", {}, [&] {
        const auto label = Open<TDbHvacDimension>("a", AcDb::kForWrite);
        TTextPosition from;
        TTextRange range;
        EXPECT_EQ(label->FindSubText(L"m", from, &range), (TTextPosition{1, 5}));
        EXPECT_EQ(from, (TTextPosition{1, 6}));
        // A match that ends its part sends the next search on to the following part.
        const TTextPosition last = label->FindSubText(L"m", from, &range);
        EXPECT_EQ(last, (TTextPosition{2, 6}));
        EXPECT_EQ(from, TTextPosition::StartOfRow(3));
        EXPECT_TRUE(!label->FindSubText(L"m", from, &range));
        EXPECT_TRUE(!label->FindSubText(L"", from, &range));
        EXPECT_EQ(label->ReplaceSubText(last, L"米", &range), TTextPosition::StartOfRow(3));
        EXPECT_TRUE(!label->ReplaceSubText({4, 0}, L"x", &range));
        EXPECT_TRUE(!label->ReplaceSubText({0, 0}, nullptr, &range));
        // The parts keep their cells: the first column is the wider of 1000x400 and L=4.00米, 8 × 210 = 1680, and
        // the gaps 2 × 70, so the lower left cell runs from L to (2000 + 1820, 1000 − 490).
        EXPECT_EQ(label->GetSubTextNum(), 4);
        EXPECT_THAT(label->GetSubText(2)->GetLocation(), IsAt(2910, 755, 2600));
        return Acad::eOk;
    });
    EXPECT_EQ(Text(), L"1000x400|v=5.0m/s|L=4.00米|");
    Do(R"({"do": "edittext", "of": "a", "index": 4, "text": "x"})");
    EXPECT_EQ(Text(), L"1000x400|v=5.0m/s|L=4.00米|");
}

TEST_F(DuctLabelTest, AScaledLabelKeepsItsProportions) {
    AddDuct();
    AddLabel(4, "AB|||", R"("BasePoint": [1000, 0, 2600], "LeadPoint": [2000, 1000, 2600], "ArrowLen": 3.0)");
    Do(R"({"do": "scale", "of": "a", "about": [1000, 0, 2600], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("a").Get(L"R24", 0.0), 7);
    EXPECT_DOUBLE_EQ(Map("a").Get(L"R26", 0.0), 6);
    EXPECT_THAT(Map("a").Get(L"Pt7", AcGePoint3d()), IsAt(3000, 2000, 2600));
    // AB, 2 × 0.6 × 700 = 840 wide, in a cell with gaps of 0.2 × 700 = 140: 840 + 280 long and 700 + 280 high.
    const std::vector<JsonView> texts = AskPrimitives("a", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0]["height"].Real(), 700);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(3000 + 1120 / 2.0, 2000 + 980 / 2.0, 2600));
}

TEST_F(DuctLabelTest, AnUprightLeaderIsNoLeftwardOneForARoundingError) {
    AddDuct();
    // The leader runs up, a millionth of a millimetre to the left: the table still starts at the leader point and
    // its upper row holds part 0, in a cell 2 × 0.6 × 350 + 2 × 70 = 560 long and 350 + 2 × 70 = 490 high.
    AddLabel(3, "AB|||", R"("BasePoint": [1000, 0, 2600], "LeadPoint": [999.999999, 2000, 2600])");
    const std::vector<JsonView> texts = AskPrimitives("a", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(1000 + 280, 2000 + 245, 2600, 1e-5));
    // Nor does a drag that leaves it upright turn the text round.
    Do(R"({"do": "grip", "of": "a", "index": 1, "by": [0.000001, 500, 0]})");
    EXPECT_DOUBLE_EQ(Map("a").Get(L"R25", 0.0), 0);
}

TEST_F(DuctLabelTest, TheLinkAndTheTextSurviveFiles) {
    for (const char* format : {"dxf", "drw"}) {
        Restart();
        AddDuct();
        AddLabel(0, "DV_WIDTH0xDV_HEIGH0|||", R"("BasePoint": [2000, 0, 2600])");
        SaveAndOpen(format);
        EXPECT_EQ(Text(), L"1000x400|||") << format;
        Do(R"({"do": "palette", "of": "d", "key": "R3", "value": 500.0})");
        EXPECT_EQ(Text(), L"1000x500|||") << format;
    }
}

TEST_F(DuctLabelTest, AnOldRecordCarriesItsOwnMap) {
    AddDuct();
    AddLabel(0, "DV_WIDTH0|||", R"("BasePoint": [2000, 0, 2600])");
    Do(R"({"do": "set", "saveVersion": 9})");
    SaveAndOpen("drw");
    EXPECT_EQ(Text(), L"1000|||");
    EXPECT_EQ(Map("a").Get(L"Thisid", AcDbObjectId()), Id("a"));
}

TEST_F(DuctLabelTest, OnABentDuctItSitsAtTheMiddleOfTheArc) {
    // From (0, 0) to (4000, 0) with bulge ±1: half circles of radius 2000 about (2000, 0), bowing to the right of
    // travel (y −2000) for +1 and to the left for −1. At the arc's middle the tangent runs along X either way, so
    // the text is level and the label stands 175 + 500 = 675 beside that point.
    const struct {
        double bulge;
        int type;
        AcGePoint3d middle;
        AcGePoint3d base;
    } kCases[] = {{1, 1, {2000, -2000, 2600}, {2000, -1325, 2600}}, {-1, 2, {2000, 2000, 2600}, {2000, 1325, 2600}}};
    for (const auto& [bulge, type, middle, base] : kCases) {
        Restart();
        Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": [0, 0, 2600], "End": [4000, 0, 2600], "Normal": [0, 0, 1], "I4": 2, "I0": 0,
               "R2": 1000.0, "R3": 400.0, "R23": $1, "Single": 0}})",
           bulge);
        AddLabel(type, "DV_WIDTH0xDV_HEIGH0|||");
        Do(R"({"do": "call", "of": "a", "name": "ResetDimLoct"})");
        EXPECT_THAT(Base(), IsAt(base)) << bulge;
        EXPECT_NEAR(Angle(), 0, 1e-9) << bulge;
        const auto label = Open<TDbHvacDimension>("a");
        EXPECT_THAT(label->GetArcDuctCenter(), IsAt(2000, 0, 2600)) << bulge;
        // The closest point of the arc itself: its middle for a point beyond it, its end for one beyond the end across
        // the chord.
        AcGePoint3d closest;
        EXPECT_EQ(label->GetArcDuctClosePt(middle + (middle - AcGePoint3d(2000, 0, 2600)), closest), 1);
        EXPECT_THAT(closest, IsAt(middle)) << bulge;
        EXPECT_EQ(label->GetArcDuctClosePt({5000, -2 * middle.y, 2600}, closest), 1);
        EXPECT_THAT(closest, IsAt(4000, 0, 2600)) << bulge;
    }
    // A straight duct has no arc.
    Restart();
    AddDuct();
    AddLabel(1, "DV_WIDTH0|||");
    AcGePoint3d closest(7, 7, 7);
    EXPECT_EQ(Open<TDbHvacDimension>("a")->GetArcDuctClosePt({0, 0, 0}, closest), 0);
    EXPECT_THAT(Open<TDbHvacDimension>("a")->GetArcDuctCenter(), IsAt(0, 0, 0));
}

TEST_F(DuctLabelTest, ThePaletteSetsTheElevationKindAndTheTextStyle) {
    // The duct's centre line lies at 2600 and it is 400 high: its top at 2.80 m, its bottom at 2.40 m.
    AddDuct();
    AddLabel(0, "H=DV_ELEVATION2m|||", R"("BasePoint": [2000, 0, 2600])");
    EXPECT_EQ(Text(), L"H=2.80m|||");
    EXPECT_THAT(
        Ask("a", "palette", R"("key": "I10")"),
        JsonNear(R"({"flags": [1, 1], "choices": [["顶标高", 0], ["中线标高", 1], ["底标高", 2]], "value": null})"));
    const struct {
        int kind;
        const wchar_t* text;
    } kKinds[] = {{1, L"H=2.60m|||"}, {2, L"H=2.40m|||"}, {0, L"H=2.80m|||"}};
    for (const auto& [kind, text] : kKinds) {
        Do(R"({"do": "palette", "of": "a", "key": "I10", "value": $1})", kind);
        EXPECT_EQ(Text(), text) << kind;
    }

    // A style chosen by name is made when the drawing lacks it, and the palette shows it by name.
    Do(R"({"do": "palette", "of": "a", "key": "Id1", "value": "HZTXT"})");
    EXPECT_EQ(Ask("a", "palette", R"("key": "Id1")")["value"].Text(), "HZTXT");
    EXPECT_EQ(Map("a").Get(L"Id1", AcDbObjectId()), Open<TDbHvacDimension>("a")->GetTextStyle());
}

}  // namespace
