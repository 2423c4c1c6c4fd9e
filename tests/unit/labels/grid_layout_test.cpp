// The cells and column widths of an equipment grid label's table.
#include <gmock/gmock.h>

#include "annotation/grid_label/grid_layout.h"

namespace {

TEST(GridLayout, HalfFilledColumnsWhoseCellsPairUpAreMerged) {
    GridFlags up{1, 1, 0};
    GridFlags down{1, 0, 1};
    EXPECT_EQ(ResolveGridFlags(up, down, 3), 2);
    EXPECT_THAT(up, testing::ElementsAre(1, 1));
    EXPECT_THAT(down, testing::ElementsAre(1, 1));

    // A lower cell in the second column moves into the empty first one, and the empty column goes.
    GridFlags upper{1, 0};
    GridFlags lower{0, 1};
    EXPECT_EQ(ResolveGridFlags(upper, lower, 2), 1);
    EXPECT_THAT(upper, testing::ElementsAre(1));
    EXPECT_THAT(lower, testing::ElementsAre(1));

    GridFlags few{1, 1};
    GridFlags three{1, 1, 1};
    EXPECT_EQ(ResolveGridFlags(few, three, 3), 0);
}

TEST(GridLayout, ColumnsAreAsWideAsTheirWiderTextAndRowsAsLongAsEachOther) {
    // Three full columns: each the wider of its two texts and a gap of 10 on either side.
    const GridWidths full = GridColumnWidths({1, 1, 1}, {1, 1, 1}, 3, {100, 50, 80, 120, 40, 90}, 10);
    EXPECT_THAT(full.up, testing::ElementsAre(140, 70, 110));
    EXPECT_THAT(full.down, testing::ElementsAre(140, 70, 110));
    EXPECT_EQ(full.total, 320);

    // Two upper cells over one lower cell: the lower cell takes the whole width of the upper row.
    const GridWidths half = GridColumnWidths({1, 1}, {1, 0}, 2, {100, 60, 50}, 10);
    EXPECT_THAT(half.up, testing::ElementsAre(120, 80));
    ASSERT_EQ(half.down.size(), 1u);
    EXPECT_EQ(half.down[0], 200);

    const GridTable table = LayGridTable(half, {0, 0, 0}, {0, 100, 0}, 0, 30);
    ASSERT_EQ(table.textPoints.size(), 3u);
    EXPECT_TRUE(table.textPoints[0].isEqualTo({60, 115, 0}));
    EXPECT_TRUE(table.textPoints[2].isEqualTo({100, 85, 0}));
    // One upper divider and no lower one.
    EXPECT_EQ(table.keyPoints.size(), 6u + 2);
    EXPECT_EQ(GridColumnWidths({1, 1}, {1, 0}, 2, {100, 60}, 10).total, 0);
}

}  // namespace
