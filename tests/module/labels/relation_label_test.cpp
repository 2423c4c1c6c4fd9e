// The relation label: its content from the labelled object's control points, its frame and text, and its filing.
#include <cmath>

#include "support/console_test.h"

namespace {

class RelationLabelTest : public ConsoleTest {
protected:
    void AddLabelled(std::string_view xdata) {
        Do(R"({"do": "add", "as": "box", "primitive": {"type": "line", "points": [[1000, 1000, 0], [2000, 1000, 0]]},
               "xdata": {$1}}
              {"do": "add", "as": "r", "class": "TDbEquRelativeDim", "labels": ["box"], "color": 2})",
           xdata);
    }
};

TEST_F(RelationLabelTest, ShowsTheControlPointsInAFrameBelowTheObject) {
    AddLabelled(R"("xdata_equip_di": "4", "xdata_equip_com": "1")");
    EXPECT_EQ(Map("r").Get(L"S0", L""), L"DI=4,COM=1,");
    // At print scale 100 the knee is 500 below the line's start; the text, 0.3 on paper, is 30 high, so the frame is
    // 1.5 × 1.2 × 30 = 54 high and the text's baseline 0.4 × 30 = 12 above its lower edge.
    const std::vector<JsonView> frames = AskPrimitives("r", "draw2d", "polyline");
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<AcGePoint3d> corners = PointsIn(frames[0]["points"]);
    ASSERT_EQ(corners.size(), 6u);
    EXPECT_THAT(corners[0], IsAt(1000, 1000, 0));
    EXPECT_THAT(corners[1], IsAt(1000, 500, 0));
    EXPECT_THAT(corners[4], IsAt(1000, 446, 0));
    const std::vector<JsonView> texts = AskPrimitives("r", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0]["at"].Point(), IsAt(1015, 458, 0));
    // The frame is as long as the text's box, 11 characters of 0.6 × 30 by 30, from corner to corner, and one text
    // height more.
    const double length = std::hypot(11 * 18.0, 30.0) + 30;
    EXPECT_THAT(corners[2], IsAt(1000 + length, 500, 0));
    EXPECT_NEAR(Map("r").Get(L"R2", 0.0), length / 100, 1e-9);

    // The knee's grip takes the frame and the text along; the base point's leaves them.
    ASSERT_THAT(AskPoints("r", "grips"), testing::ElementsAre(IsAt(1000, 1000, 0), IsAt(1000, 500, 0)));
    Do(R"({"do": "grip", "of": "r", "index": 1, "by": [300, -200, 0]})");
    EXPECT_THAT(AskPrimitives("r", "draw2d", "text")[0]["at"].Point(), IsAt(1315, 258, 0));
    Do(R"({"do": "grip", "of": "r", "index": 0, "by": [0, 100, 0]})");
    EXPECT_THAT(PointsIn(AskPrimitives("r", "draw2d", "polyline")[0]["points"]),
                testing::ElementsAre(IsAt(1000, 1100, 0), IsAt(1300, 300, 0), IsAt(1300 + length, 300, 0),
                                     IsAt(1300 + length, 246, 0), IsAt(1300, 246, 0), IsAt(1300, 300, 0)));
    // Scaled, its text and frame grow with it.
    Do(R"({"do": "scale", "of": "r", "about": [1000, 1100, 0], "factor": 2})");
    EXPECT_DOUBLE_EQ(Map("r").Get(L"R0", 0.0), 0.6);
    EXPECT_NEAR(Map("r").Get(L"R2", 0.0), 2 * length / 100, 1e-9);
    EXPECT_THAT(AskPoints("r", "grips"), testing::ElementsAre(IsAt(1000, 1100, 0), IsAt(1600, -500, 0)));
    // A stretch over both points moves the whole label.
    Do(R"({"do": "stretch", "of": "r", "index": [0, 1], "by": [0, 0, 50]})");
    EXPECT_THAT(AskPoints("r", "grips"), testing::ElementsAre(IsAt(1000, 1100, 50), IsAt(1600, -500, 50)));

    // It keeps what it was made with through a file, though the object changes.
    Do(R"({"do": "put", "of": "box", "xdata": {"xdata_equip_pos": "B3"}})");
    SaveAndOpen("dxf");
    EXPECT_EQ(Map("r").Get(L"S0", L""), L"DI=4,COM=1,");
    EXPECT_EQ(AskPrimitives("r", "draw2d", "text").size(), 1u);
}

TEST_F(RelationLabelTest, ATurnedLabelKeepsItsFrameAndTextAlongTheUcsX) {
    // The label keeps no direction: turned a quarter about the labelled point, the knee comes to lie 500 to its right,
    // level with it, and the frame still runs along X and hangs 54 below the knee line.
    AddLabelled(R"("xdata_equip_pos": "B3")");
    const double length = Map("r").Get(L"R2", 0.0) * 100;
    Do(R"({"do": "rotate", "of": "r", "about": [1000, 1000, 0], "degrees": 90})");
    EXPECT_THAT(PointsIn(AskPrimitives("r", "draw2d", "polyline")[0]["points"]),
                testing::ElementsAre(IsAt(1000, 1000, 0), IsAt(1500, 1000, 0), IsAt(1500 + length, 1000, 0),
                                     IsAt(1500 + length, 946, 0), IsAt(1500, 946, 0), IsAt(1500, 1000, 0)));
    EXPECT_DOUBLE_EQ(AskPrimitives("r", "draw2d", "text")[0]["rotation"].Real(), 0.0);
}

TEST_F(RelationLabelTest, APositionAloneEndsWithoutAComma) {
    AddLabelled(R"("xdata_equip_pos": "B3")");
    EXPECT_EQ(Map("r").Get(L"S0", L""), L"POS=B3");
    Restart();
    AddLabelled(R"("other": "x")");
    EXPECT_EQ(Map("r").Get(L"S0", L"(none)"), L"");
    EXPECT_EQ(Ask("r", "draw2d").size(), 0u);
}

}  // namespace
