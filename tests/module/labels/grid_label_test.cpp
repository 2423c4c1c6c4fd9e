// The equipment grid label in a drawing: its fields from the labelled equipment, its two-row table with merged and
// balanced columns, its frame and half arrow, and its texts edited in place.
#include <cmath>

#include "annotation/grid_label/grid_label.h"
#include "cad/editor/command.h"
#include "cad/geometry/angles.h"
#include "kernel/text.h"
#include "support/console_test.h"

namespace {

class GridLabelTest : public ConsoleTest {
protected:
    /// A fan 1200 long, 800 wide and 600 high, and a framed label on it whose leader runs up and to the right.
    void AddLabel(std::string_view format, std::string_view more = {}) {
        Do(R"({"do": "add", "as": "fan", "class": "TDbHvacEquipment",
               "map": {"FitSrv": "HvacFit", "Runtime": 12, "Pt0": [13000, 2000, 3000], "Vt5": [1, 0, 0],
                       "Normal": [0, 0, 1], "R2": 800.0, "R3": 600.0, "R28": 1200.0, "S5": "FAN-1", "R27": 5000.0}}
              {"do": "add", "as": "g", "class": "TDbHvacDimensionEx", "labels": ["fan"],
               "properties": {"FormatStr": "$1", "Type": 4, "TextHeigh": 3.5, "BasePoint": [13000, 2000, 3000],
                              "LeadPoint": [13600, 3500, 3000], "ArrowStyle": 4, "ArrowLen": 3.0 $2 $3}})",
           format, more.empty() ? "" : ",", more);
    }

    std::vector<std::pair<std::string, AcGePoint3d>> Texts() {
        std::vector<std::pair<std::string, AcGePoint3d>> texts;
        for (const JsonView& text : AskPrimitives("g", "draw2d", "text")) {
            texts.emplace_back(text["text"].Text(), text["at"].Point());
        }
        return texts;
    }
};

// At print scale 100 the text is 350 high, a character other than a Chinese one 0.6 × 350 = 210 wide, and the gap m
// between a text and its cell 0.2 × 350 = 70; a row is 350 + 2m = 490 high. The leader point is L = (13600, 3500).

TEST_F(GridLabelTest, AHalfFilledColumnIsSpreadOverTheTable) {
    // Upper cells FAN-1 (1050) and 1200×800 (1680), one lower cell 5000 (840). The lower cell is scaled to the upper
    // row's 2730 and the gaps go to the cells: 1050 + 140 and 1680 + 140 above, 2730 + 280 below, 3010 in all.
    AddLabel("DV_NAME|DV_SIZE00|DV_AIRVOL", R"("ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 0])");
    EXPECT_EQ(Map("g").Get(L"S1", L""), L"FAN-1|1200\u00D7800|5000");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_THAT(texts[0].second, IsAt(13600 + 1190 / 2.0, 3500 + 245, 3000));
    EXPECT_THAT(texts[1].second, IsAt(13600 + (1190 + 3010) / 2.0, 3500 + 245, 3000));
    EXPECT_THAT(texts[2].second, IsAt(13600 + 3010 / 2.0, 3500 - 245, 3000));
    {
        const auto label = Open<TDbHvacDimensionEx>("g");
        std::vector<double> up;
        std::vector<double> down;
        EXPECT_DOUBLE_EQ(label->GetTextsLen({L"FAN-1", L"1200\u00D7800", L"5000"}, up, down), 3010);
        EXPECT_THAT(up, testing::ElementsAre(testing::DoubleEq(1190), testing::DoubleEq(1820)));
        EXPECT_THAT(down, testing::ElementsAre(testing::DoubleEq(3010)));
        EXPECT_THAT(label->GetTextBasePt(2), IsAt(13600 + 3010 / 2.0, 3500 - 245, 3000));
        CUIntArray upper;
        CUIntArray lower;
        EXPECT_EQ(label->GetValidGridFlag(upper, lower), 2);
    }

    // The frame, the middle line, one divider in the upper row and none in the lower, and the leader.
    const std::vector<JsonView> frames = AskPrimitives("g", "draw2d", "polyline");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_THAT(PointsIn(frames[0]["points"]), testing::ElementsAre(IsAt(13600, 3990, 3000), IsAt(16610, 3990, 3000),
                                                                    IsAt(16610, 3010, 3000), IsAt(13600, 3010, 3000)));
    std::vector<std::vector<AcGePoint3d>> lines;
    for (const JsonView& line : AskPrimitives("g", "draw2d", "line")) lines.push_back(PointsIn(line["points"]));
    EXPECT_THAT(lines,
                testing::UnorderedElementsAre(testing::ElementsAre(IsAt(13000, 2000, 3000), IsAt(13600, 3500, 3000)),
                                              testing::ElementsAre(IsAt(13600, 3500, 3000), IsAt(16610, 3500, 3000)),
                                              testing::ElementsAre(IsAt(14790, 3990, 3000), IsAt(14790, 3500, 3000))));

    // The half arrow: 300 along the leader u = (600, 1500) / 1615.5, and 300 tan 8° = 42.16 to its left.
    const std::vector<JsonView> heads = AskPrimitives("g", "draw2d", "hatch");
    ASSERT_EQ(heads.size(), 1u);
    const double along = 300 / std::hypot(600.0, 1500.0);
    const double aside = 300 * std::tan(8 * kPi / 180) / std::hypot(600.0, 1500.0);
    EXPECT_THAT(
        PointsIn(heads[0]["points"]),
        testing::ElementsAre(IsAt(13000, 2000, 3000), IsAt(13000 + 600 * along, 2000 + 1500 * along, 3000),
                             IsAt(13000 + 600 * along - 1500 * aside, 2000 + 1500 * along + 600 * aside, 3000)));
}

TEST_F(GridLabelTest, ALeaderStraightAboveItsBaseKeepsItsHalfArrowShrunkToTheBase) {
    // Seen in plan the leader has no direction, so the half arrow's three corners all stand at the base point; the
    // head is drawn all the same, as the one hatch it always is.
    AddLabel("DV_NAME|DV_SIZE00|DV_AIRVOL", R"("ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 0])");
    Do(R"({"do": "put", "of": "g", "properties": {"LeadPoint": [13000, 2000, 4500]}})");
    const std::vector<JsonView> heads = AskPrimitives("g", "draw2d", "hatch");
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_THAT(PointsIn(heads[0]["points"]),
                testing::ElementsAre(IsAt(13000, 2000, 3000), IsAt(13000, 2000, 3000), IsAt(13000, 2000, 3000)));
}

TEST_F(GridLabelTest, CellsCloseUpAndEmptyColumnsGo) {
    // The lower cell moves into the first column and the second, now empty, goes: AB above CDE, each cell as wide as
    // the wider text, 630, and the gaps, 770.
    AddLabel("AB|CDE", R"("ColumnCount": 2, "UpGrid": [1, 0], "DownGrid": [0, 1])");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_THAT(texts[0].second, IsAt(13600 + 385, 3745, 3000));
    EXPECT_THAT(texts[1].second, IsAt(13600 + 385, 3255, 3000));

    // Hidden, the leader takes its arrow along; the frame stays.
    Do(R"({"do": "put", "of": "g", "properties": {"LeadShow": 0}})");
    EXPECT_TRUE(AskPrimitives("g", "draw2d", "hatch").empty());
    EXPECT_EQ(AskPrimitives("g", "draw2d", "polyline").size(), 1u);
    EXPECT_EQ(AskPrimitives("g", "draw2d", "line").size(), 1u);
}

TEST_F(GridLabelTest, ATurnedLabelTurnsItsTableWithIt) {
    // Columns of max(A, CCC) + 2m = 630 + 140 = 770 and max(BB, DDDD) + 140 = 980; each text in its cell's middle.
    AddLabel("A|BB|CCC|DDDD", R"("ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 1])");
    // Turned by 30° about its base point, the leader runs at 98° from the X axis, but still within a right angle of
    // the text, which turned with it: the table turns and keeps its rows and the order of its columns.
    Do(R"({"do": "rotate", "of": "g", "about": [13000, 2000, 3000], "degrees": 30})");
    const double c = std::cos(kPi / 6);
    const double s = std::sin(kPi / 6);
    const auto turned = [&](double x, double y) {
        return AcGePoint3d(13000 + (600 + x) * c - (1500 + y) * s, 2000 + (600 + x) * s + (1500 + y) * c, 3000);
    };
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_THAT(texts[0].second, IsAt(turned(385, 245)));
    EXPECT_THAT(texts[1].second, IsAt(turned(770 + 490, 245)));
    EXPECT_THAT(texts[2].second, IsAt(turned(385, -245)));
    EXPECT_THAT(texts[3].second, IsAt(turned(770 + 490, -245)));
    const std::vector<JsonView> frames = AskPrimitives("g", "draw2d", "polyline");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_THAT(PointsIn(frames[0]["points"]), testing::ElementsAre(IsAt(turned(0, 490)), IsAt(turned(1750, 490)),
                                                                    IsAt(turned(1750, -490)), IsAt(turned(0, -490))));
}

TEST_F(GridLabelTest, ALabelSurvivesFilesAndFindsItsEquipment) {
    for (const char* format : {"drw", "dxf"}) {
        Restart();
        AddLabel("DV_NAME|DV_SIZE00|DV_AIRVOL", R"("ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 0])");
        const auto before = Texts();
        SaveAndOpen(format);
        EXPECT_EQ(Texts(), before) << format;
        EXPECT_EQ(Map("g").Get(L"S9", L""), L"1,0") << format;
        EXPECT_EQ(Do(R"({"do": "call", "of": "g", "name": "InitDuctXData"})")["result"].Int(), 1) << format;
        // The equipment's new size reaches the label when it regenerates.
        Do(R"({"do": "put", "of": "fan", "map": {"R28": 1500.0}})");
        Do(R"({"do": "call", "of": "g", "name": "TransTextToResult"})");
        EXPECT_EQ(Map("g").Get(L"S1", L""), L"FAN-1|1500\u00D7800|5000") << format;
    }
}

TEST_F(GridLabelTest, TextsOfOtherThanFourPiecesAreEditedInPlace) {
    AddLabel("DV_NAME|DV_SIZE00|DV_AIRVOL", R"("ColumnCount": 2, "UpGrid": [1, 1], "DownGrid": [1, 0])");
    {
        const auto label = Open<TDbHvacDimensionEx>("g");
        EXPECT_EQ(label->GetSubTextNum(), 3);
        const std::unique_ptr<TDbText> third = label->GetSubText(2);
        ASSERT_TRUE(third);
        EXPECT_EQ(third->GetText(), L"5000");
        // Outside a two-by-two table the texts stand at the base point.
        EXPECT_THAT(third->GetLocation(), IsAt(13000, 2000, 3000));
        EXPECT_FALSE(label->GetSubText(3));
    }
    Do(R"({"do": "edittext", "of": "g", "index": 1, "text": "1300×900"})");
    EXPECT_EQ(Map("g").Get(L"S1", L""), L"FAN-1|1300\u00D7900|5000");

    RunCommand(L"FIND", {}, [&] {
        const auto label = Open<TDbHvacDimensionEx>("g", AcDb::kForWrite);
        TTextPosition from;
        TTextRange range;
        const TTextPosition found = label->FindSubText(L"00", from, &range);
        EXPECT_EQ(found, (TTextPosition{1, 2}));
        EXPECT_EQ(label->ReplaceSubText(found, L"50", &range), (TTextPosition{1, 4}));
        // The rest of the second text, then the third.
        EXPECT_EQ(label->FindSubText(L"00", from, &range), (TTextPosition{1, 6}));
        EXPECT_EQ(label->FindSubText(L"00", from, &range), (TTextPosition{2, 1}));
        return Acad::eOk;
    });
    EXPECT_EQ(Map("g").Get(L"S1", L""), L"FAN-1|1350\u00D7900|5000");
}

TEST_F(GridLabelTest, ThePaletteOffersTheLeaderKindsAndTheHalfArrow) {
    AddLabel("DV_NAME||", R"("TextAngle": 0.5)");
    EXPECT_THAT(
        Ask("g", "palette", R"("key": "I4")"),
        JsonNear(R"({"flags": [1, 1], "choices": [["无边框引出标注", 3], ["有边框引出标注", 4]], "value": null})"));
    EXPECT_THAT(Ask("g", "palette", R"("key": "I9")")["choices"],
                JsonNear(R"([["无箭头", 0], ["常规箭头", 1], ["十字", 2], ["圆点", 3], ["半箭头", 4]])"));
    // The leader kind chosen, the text is level again.
    Do(R"({"do": "palette", "of": "g", "key": "I4", "value": 3})");
    EXPECT_EQ(Map("g").Get(L"I4", -1), 3);
    EXPECT_DOUBLE_EQ(Map("g").Get(L"R25", -1.0), 0);
    // A text height is stored and the label stays where it is; the elevation kind is not the equipment's.
    Do(R"({"do": "palette", "of": "g", "key": "R24", "value": 5.0})");
    EXPECT_DOUBLE_EQ(Map("g").Get(L"R24", 0.0), 5);
    EXPECT_THAT(Map("g").Get(L"Pt6", AcGePoint3d()), IsAt(13000, 2000, 3000));
    EXPECT_EQ(AskResult("g", "palette", R"("key": "I10")"), 0);
    EXPECT_EQ(AskResult("g", "palette", R"("key": "R26")"), 1);
}

}  // namespace
