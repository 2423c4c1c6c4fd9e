/*
 * Checks that kernel text is sized by paper height times print scale, splits into rows, and can be
 * searched and replaced step by step with a position carried from call to call.
 */
#include "kernel/text.h"

#include "cad/database/entities/text.h"
#include "cad/geometry/angles.h"
#include "kernel/document.h"
#include "kernel_fixture.h"

namespace {

using P = AcGePoint3d;
using KernelText = KernelTest;

TEST_F(KernelText, IsDrawnAtItsPaperHeightTimesThePrintScale) {
    DocSetPScale(50);
    TDbText text;
    text.SetText(L"风管%%C1");
    text.SetHeight(2, true);
    text.SetLocation({1000, 500, 0});
    text.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
    text.SetRotation(-3 * kHalfPi);
    EXPECT_NEAR(text.GetRotation(), kHalfPi, 1e-12);
    // The height is 2 x 50 = 100; the two Chinese characters take 100 each and %%C1 the other 120.
    // Turned a quarter and centred on (1000, 500), the text fills x 950 to 1050 and y 340 to 660
    // in the box below.
    EXPECT_EQ(text.GetExtents(), P(320, 100, 0));

    AcDbExtents box;
    ASSERT_EQ(text.getGeomExtents(box), Acad::eOk);
    EXPECT_EQ(box.minPoint(), P(950, 340, 0));
    EXPECT_EQ(box.maxPoint(), P(1050, 660, 0));
    EXPECT_NE(text.HitTestText({1040, 650, 0}), nullptr);
    EXPECT_EQ(text.HitTestText({1060, 500, 0}), nullptr);
}

TEST_F(KernelText, AParagraphHangsRowByRowFromItsTop) {
    TDbMText paragraph;
    paragraph.SetText(L"过\\P滤\n段");
    paragraph.SetHeight(3, true);
    paragraph.SetAlignment(QXGiExplodeDrawBase::kTopCenter);
    // Both the \P code and the newline end a row, so the three characters make rows 0 to 2, and
    // row 3 gives null.
    ASSERT_EQ(paragraph.GetSubTextNum(), 3);
    EXPECT_EQ(paragraph.GetSubText(2)->GetText(), L"段");
    EXPECT_EQ(paragraph.GetSubText(2)->GetLocation(), P(-150, -900, 0));
    EXPECT_EQ(paragraph.GetSubText(3), nullptr);
}

TEST_F(KernelText, FindsAndReplacesUntilItIsUsedUp) {
    TDbText text;
    text.SetText(L"500x500");
    TTextPosition from = TTextPosition::StartOfRow(2);
    TTextRange range;
    const TTextPosition first = text.FindSubText(L"500", from, &range);
    EXPECT_EQ(first, (TTextPosition{2, 0}));
    EXPECT_EQ(from, (TTextPosition{2, 3}));

    // The search goes on behind the inserted 1500, at column 4, so the 500 inside it is not found
    // again. The next hit ends the text, which empties `from`.
    from = text.ReplaceSubText(first, L"1500", &range);
    EXPECT_EQ(from, (TTextPosition{2, 4}));
    const TTextPosition second = text.FindSubText(L"500", from, &range);
    EXPECT_TRUE(!from);
    EXPECT_TRUE(!text.ReplaceSubText(second, L"80", &range));
    EXPECT_EQ(text.GetText(), L"1500x80");

    from = TTextPosition::StartOfRow(0);
    EXPECT_TRUE(!text.FindSubText(L"630", from, &range));
}

}  // namespace
