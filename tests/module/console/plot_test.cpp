/*
 * Plots small drawings to SVG through console steps and compares exact pieces of the text; the
 * painting order of faces is checked by calling the sorting function directly. The fixture's Svg
 * runs one plot step into a fixed temporary file and hands back its whole text, so each call
 * overwrites the picture before it. The expected coordinates follow from the scale that fits the
 * shown extent into the picture, with y running down.
 */
#include "plot/depth_order.h"
#include "support/console_test.h"
#include "system/file_io.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class Plot : public ConsoleTest {
protected:
    // The fields are raw JSON spliced in right behind the path, so an argument that is not empty
    // has to begin with a comma.
    std::string Svg(std::string_view fields = {}) {
        Do(R"({"do": "plot", "path": "$1"$2})", TempPath("plot.svg"), fields);
        std::string svg;
        EXPECT_FALSE(ReadWholeFile(TempPath("plot.svg"), svg));
        return svg;
    }
};

// 3400 units fit 1700 pixels, within a margin of 50.
TEST_F(Plot, FitsWhatIsShownAndDrawsItWithItsLayersPen) {
    Do(R"({"do": "layer", "name": "hidden", "color": 1, "linetype": "DASHED"}
          {"do": "layer", "name": "off", "off": true}
          {"do": "block", "name": "b", "entities": [{"type": "line", "points": [[0, 0, 0], [1700, 500, 0]]}]}
          {"do": "add", "primitive": {"type": "insert", "block": "b", "at": [0, 0, 0], "scale": 2, "layer": "hidden"}}
          {"do": "add", "primitive": {"type": "polyline", "points": [[100, 500, 0], [300, 500, 0]], "width": 20, "color": 5}}
          {"do": "add", "as": "note", "primitive": {"type": "text", "text": "<%%C>", "at": [0, 0, 0], "height": 100}}
          {"do": "add", "primitive": {"type": "circle", "center": [0, 0, 0], "radius": 1e5, "layer": "off"}})");
    const std::string svg = Svg();
    // The block's line ends at (1700, 500), doubled to (3400, 1000). At half a pixel to the unit
    // the origin lands at (50, 550) and the far end at (1750, 50). Were the circle on the
    // switched-off layer counted, its radius of 100000 would shrink everything.
    EXPECT_THAT(svg,
                HasSubstr(R"(points="50.00,550.00 1750.00,50.00" stroke="#ff0000" stroke-width="0.90" stroke-dash)"));
    EXPECT_THAT(svg, HasSubstr(R"(points="100.00,300.00 200.00,300.00" stroke="#0000ff" stroke-width="10.00"/>)"));
    EXPECT_THAT(svg, HasSubstr("matrix(0.50000 0.00000 0.00000 0.50000 50.00 550.00)"));
    EXPECT_THAT(svg, testing::ContainsRegex(">&lt;[^%]+&gt;</text>"));
    EXPECT_THAT(svg, Not(HasSubstr(">note<")));
    EXPECT_THAT(Svg(R"(, "of": "note", "annotate": true)"),
                testing::AllOf(HasSubstr(">note<"), Not(HasSubstr("<polyline"))));
}

TEST_F(Plot, AViewFromTheSouthHasEastToTheRightAndZUp) {
    EXPECT_THAT(Svg(), HasSubstr("</svg>"));
    Do(R"({"do": "add", "primitive": {"type": "line", "points": [[0, 0, 0], [1700, 9000, 100]]}})");
    // Seen along y, the 9000 units are depth alone. The 1700 in x then fit at one pixel to the
    // unit, and the 100 in z rise from 150 to 50.
    EXPECT_THAT(Svg(R"(, "view": [0, -1, 0])"), HasSubstr(R"(points="50.00,150.00 1750.00,50.00")"));
}

TEST_F(Plot, APictureThatCannotBeWrittenNamesItsPathAsASaveDoes) {
    EXPECT_THAT(DoFailing(R"({"do": "plot", "path": "$1"})", TempPath("none/plot.svg")),
                testing::EndsWith("cannot write \"" + TempPath("none/plot.svg") + "\": No such file or directory"));
}

// A grid is 960 wide; with two columns a cell is 480 by 480 * 0.8 + 44 (its name and its scale bar). Each object
// fills its cell's drawing box, 14 in from each side and 29 down, 370 high, whatever its own size; y runs down.
TEST_F(Plot, AGridDrawsEachObjectInItsOwnNamedCellToItsOwnScale) {
    Do(R"({"do": "add", "as": "small", "primitive": {"type": "line", "points": [[0, 0, 0], [10, 0, 0]]}}
          {"do": "add", "as": "large", "primitive": {"type": "line", "points": [[0, 0, 0], [10000, 0, 0]]}}
          {"do": "add", "as": "third", "primitive": {"type": "line", "points": [[0, 0, 0], [0, 100, 0]]}})");
    const std::string svg = Svg(R"(, "grid": 2)");
    EXPECT_THAT(svg, HasSubstr(R"(width="960" height="856")"));
    EXPECT_THAT(svg, HasSubstr(R"(points="14.00,214.00 466.00,214.00")"));
    EXPECT_THAT(svg, HasSubstr(R"(points="494.00,214.00 946.00,214.00")"));
    // The third object opens the second row, 428 further down: its box runs from 428 + 29 = 457 to
    // 457 + 370 = 827, and x = 240 is the middle of the first cell.
    EXPECT_THAT(svg, HasSubstr(R"(points="240.00,827.00 240.00,457.00")"));
    EXPECT_THAT(svg,
                testing::AllOf(HasSubstr(">small</text>"), HasSubstr(">large</text>"), HasSubstr(">third</text>")));
    Do(R"({"do": "layer", "name": "off", "off": true}
          {"do": "add", "as": "hidden", "primitive": {"type": "line", "points": [[0, 0, 0], [1, 0, 0]], "layer": "off"}})");
    EXPECT_THAT(Svg(R"(, "of": ["small", "hidden"], "grid": 2)"), HasSubstr(">nothing in this view</text>"));
    EXPECT_THAT(DoFailing(R"({"do": "plot", "path": "$1", "grid": 0})", TempPath("plot.svg")),
                HasSubstr("must be a count of columns"));
}

TEST(DepthOrder, ASmallFaceBeforeTheFarEndOfALongOneIsPaintedAfterIt) {
    const auto ramp = [](double left, double right, double lift) {
        return cadhost::Patch{
            {{left, 0, left + lift}, {right, 0, right + lift}, {right, 1, right + lift}, {left, 1, left + lift}}};
    };
    // At x = 0 to 1 the first face lies 1 above the long one, and at x = 99 to 100 the last lies 1
    // below it. Sorting by mean height (1.5, 50 and 98.5) would give exactly the reverse order.
    EXPECT_THAT(cadhost::BackToFront({ramp(0, 1, 1), ramp(0, 100, 0), ramp(99, 100, -1)}), ElementsAre(2, 1, 0));
}

}  // namespace
