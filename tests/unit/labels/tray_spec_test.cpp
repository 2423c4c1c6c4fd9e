// The texts that a tray label shows of a tray or tray fitting, and size texts parsed back into its map.
#include <gmock/gmock.h>

#include "annotation/tray_spec/cable_tray_fitting_tool.h"
#include "cad/editor/host.h"
#include "electrical/electrical_cabletry.h"

namespace {

// All tests here work on one tray object's map: Tray() refills it, and Spec() and SetSpec() each
// make a new tool on the same tray. What one call stores is therefore what the next one reads.
// GoogleTest makes a new fixture for each test, so nothing carries over between tests.
class TraySpec : public testing::Test {
protected:
    /// A tray object whose map holds the pairs given; it need be no real run for the tool.
    TDbXDataMap& Tray(std::initializer_list<std::pair<const wchar_t*, TXData>> keys) {
        TDbXDataMap& map = *tray_.GetSpecialtyData();
        // The old pairs must go first. In the tables below a HaveClapboard left by one row would
        // otherwise still be set for the next row, which doesn't mention it.
        map.Empty();
        for (const auto& [key, value] : keys) map.SetAt(key, value);
        // The reference is to the tray's own map, not a copy. A later Tray() call in the same test
        // changes what earlier references see, so check each one before the next refill.
        return map;
    }
    // The first separator stands between width and height, the second between the channel widths
    // of a partitioned tray.
    CString Spec() { return TCableTrayFittingTool(&tray_).GetSpec(L"*", L"+"); }
    int SetSpec(const wchar_t* text) { return TCableTrayFittingTool(&tray_).SetSpec(text, L"*", L"+"); }

    // Declared before the tray so that it is constructed first and destroyed last; swapping the
    // two members would let the tray outlive the host.
    const Host host_;
    TDbECabletry tray_;
};

// A partition list holds width*number pairs joined by semicolons. The text shows only the widths,
// and parsing replaces these while each channel keeps its number: 100*1;200*2 with the widths 150
// and 250 becomes 150*1;250*2.
TEST_F(TraySpec, ARunWithPartitionsShowsAndTakesItsChannelWidths) {
    TDbXDataMap& map = Tray({{L"Runtime", 1},
                             {L"HaveClapboard", 1},
                             {L"ClapboardData", CString(L"100*1;200*2")},
                             {L"B", 300.0},
                             {L"H", 100.0}});
    EXPECT_EQ(Spec(), L"(100+200)*100");
    ASSERT_EQ(SetSpec(L"(150+250)*120"), 1);
    EXPECT_EQ(map.Get(L"ClapboardData", L""), L"150*1;250*2");
    EXPECT_EQ(map.Get(L"H", 0.0), 120);
    // The total width follows the channels: 150 + 250 = 400.
    EXPECT_EQ(map.Get(L"B", 0.0), 400);

    // One width for two channels is refused, and nothing changes.
    EXPECT_EQ(SetSpec(L"(150)*130"), 0);
    EXPECT_EQ(map.Get(L"ClapboardData", L""), L"150*1;250*2");
    // 130 would be a usable height, so the old 120 shows that a refused text doesn't get even its
    // height stored.
    EXPECT_EQ(map.Get(L"H", 0.0), 120);
}

TEST_F(TraySpec, SizeTextsOfEveryKind) {
    const CString twoLists = L"100*1;200*2";
    const struct {
        // An initializer_list only refers to its pairs. They live as long as kCases because the
        // braces initialise it directly; a list copied out of a function would dangle.
        std::initializer_list<std::pair<const wchar_t*, TXData>> keys;
        const wchar_t* spec;
    } kCases[] = {
        {{{L"Runtime", 1}, {L"B", 300.0}, {L"H", 100.0}}, L"300*100"},
        {{{L"Runtime", 1}, {L"HaveClapboard", 1}, {L"H", 100.0}}, L"()*100"},
        {{{L"Runtime", 2}, {L"bTransFit", 1}, {L"MajBrB", 400.0}, {L"MinBrB", 200.0}, {L"H", 100.0}},
         L"400*100 - 200*100"},
        {{{L"Runtime", 2},
          {L"HaveClapboard", 1},
          {L"ClapboardData", twoLists},
          {L"ClapboardData2", twoLists},
          {L"H", 100.0}},
         L"(100+200)*100 - (100+200)*100"},
        {{{L"Runtime", 4}, {L"B1", 400.0}, {L"H1", 150.0}, {L"B2", 200.0}, {L"H2", 100.0}}, L"400*150 - 200*100"},
        // A reducing tee whose third width is 0 shows its main width there.
        {{{L"Runtime", 5}, {L"bTransFit", 1}, {L"MajBrB", 400.0}, {L"MinBrB", 200.0}, {L"H", 100.0}},
         L"400*100 - 200*100 - 400*100"},
        // A symmetric reducing cross shows two parts, any other four.
        {{{L"Runtime", 7},
          {L"bTransFit", 1},
          {L"db1", 400.0},
          {L"db2", 200.0},
          {L"db3", 400.0},
          {L"db4", 200.0},
          {L"H", 100.0}},
         L"400*100 - 200*100"},
        {{{L"Runtime", 7},
          {L"bTransFit", 1},
          {L"db1", 400.0},
          {L"db2", 200.0},
          {L"db3", 300.0},
          {L"db4", 200.0},
          {L"H", 100.0}},
         L"400*100 - 200*100 - 300*100 - 200*100"},
        {{{L"Runtime", 30}, {L"B", 300.0}, {L"H", 100.0}}, L""},
    };
    for (const auto& row : kCases) {
        Tray(row.keys);
        EXPECT_EQ(Spec(), row.spec) << row.spec;
    }
}

TEST_F(TraySpec, ParsedSizesGoWhereTheyBelong) {
    TDbXDataMap& cross = Tray({{L"Runtime", 7}, {L"bTransFit", 1}, {L"H", 100.0}});
    // A two-part text for a reducing cross has fewer parts than it has branches.
    EXPECT_EQ(SetSpec(L"400*100 - 200*100"), 0);
    // The map started without db1, so finding it here would mean that the first part was stored
    // before the parts were counted.
    EXPECT_FALSE(cross.Has(L"db1"));
    // The parts go to the branches in order, the third one's 300 to db3. All four heights are
    // equal, so this case doesn't tell which of them is kept.
    ASSERT_EQ(SetSpec(L"400*120 - 200*120 - 300*120 - 250*120"), 1);
    EXPECT_EQ(cross.Get(L"db3", 0.0), 300);
    EXPECT_EQ(cross.Get(L"H", 0.0), 120);

    // An elbow whose two partitioned ends sum alike gets their mean as its width and keeps its branch widths.
    TDbXDataMap& elbow = Tray({{L"Runtime", 2},
                               {L"HaveClapboard", 1},
                               {L"ClapboardData", CString(L"100*1;200*2")},
                               {L"ClapboardData2", CString(L"100*1;200*2")},
                               {L"MajBrB", 7.0}});
    ASSERT_EQ(SetSpec(L"(120+180)*150 - (150+150)*150"), 1);
    // Both ends sum to 300, 120 + 180 and 150 + 150, and so does their mean.
    EXPECT_EQ(elbow.Get(L"B", 0.0), 300);
    // The 7 is a marker that matches no width in the text, so any write to this key would show.
    EXPECT_EQ(elbow.Get(L"MajBrB", 0.0), 7);
    EXPECT_EQ(elbow.Get(L"ClapboardData2", L""), L"150*1;150*2");

    // A second list that is refused leaves the first one as it was too.
    EXPECT_EQ(SetSpec(L"(110+190)*150 - (300)*150"), 0);
    // The first half of the refused text, 110 and 190, fits its list by itself. The values from
    // the earlier call must still stand because the second half has one width for two channels.
    EXPECT_EQ(elbow.Get(L"ClapboardData", L""), L"120*1;180*2");

    TDbXDataMap& reducer = Tray({{L"Runtime", 4}});
    // Each end has its own width and height here, and the keys are created by the call, since the
    // map held only Runtime.
    ASSERT_EQ(SetSpec(L"400*150 - 200*100"), 1);
    EXPECT_EQ(reducer.Get(L"B1", 0.0), 400);
    EXPECT_EQ(reducer.Get(L"H2", 0.0), 100);
}

TEST_F(TraySpec, NamesTypesAndUnits) {
    Tray({{L"Runtime", 10}, {L"Style", 2}, {L"Offset", 3}, {L"HaveClapboard", 1}});
    // One tool serves all the refills below: it reads the map when asked, not when constructed, so
    // its answers change with each Tray() call.
    TCableTrayFittingTool tool(&tray_);
    // The first letter follows Style (2 gives T, 0 gives C) and the last follows Offset (3 gives
    // J, 2 gives L).
    EXPECT_EQ(tool.GetType(), L"T-20J");
    EXPECT_EQ(tool.GetName(), L"隔板梯式垂直偏移等径乙字弯通");
    EXPECT_EQ(tool.GetRunTimeName(), L"乙字弯");
    EXPECT_EQ(tool.GetUnit(), L"件");
    Tray({{L"Runtime", 10}, {L"Style", 0}, {L"Offset", 2}});
    EXPECT_EQ(tool.GetType(), L"C-20L");
    Tray({{L"Runtime", 5}, {L"Style", 1}, {L"Tee", 1}, {L"InclineFit", 1}, {L"bTransFit", 1}});
    EXPECT_EQ(tool.GetName(), L"盘式水平异径斜向三通");
    Tray({{L"Runtime", 30}, {L"Style", 0}, {L"HaveClapboard", 1}});
    // This Runtime has no word for its kind, so the name stops after the partition and style
    // words.
    EXPECT_EQ(tool.GetName(), L"隔板槽式");
    EXPECT_EQ(tool.GetRunTimeName(), L"");
    EXPECT_EQ(tool.GetUnit(), L"");
    EXPECT_EQ(TCableTrayFittingTool(nullptr).GetName(), L"");
}

// bTransFit changes the name only for some sub-kinds: elbows 1 and 2 and cross 1 become 异径, while
// elbow 3 and cross 2 stay 等径 with the flag set. A sub-kind without a name, such as elbow 16 or
// reducer 5, leaves just the style word, and Style 5 adds no style word.
TEST_F(TraySpec, TheNameOfEachKindAndSubKind) {
    const struct {
        std::initializer_list<std::pair<const wchar_t*, TXData>> keys;
        const wchar_t* name;
    } kCases[] = {
        {{{L"Runtime", 1}, {L"Style", 0}, {L"BigSpan", 1}}, L"槽式大跨距直通桥架"},
        {{{L"Runtime", 1}, {L"Style", 2}}, L"梯式直通桥架"},
        {{{L"Runtime", 2}, {L"Style", 1}, {L"Elbow", 1}, {L"bTransFit", 1}}, L"盘式水平异径弯通"},
        {{{L"Runtime", 2}, {L"Style", 1}, {L"Elbow", 2}}, L"盘式135度水平等径弯通"},
        {{{L"Runtime", 2}, {L"Style", 0}, {L"Elbow", 2}, {L"bTransFit", 1}}, L"槽式135度水平异径弯通"},
        {{{L"Runtime", 2}, {L"Style", 0}, {L"Elbow", 3}, {L"bTransFit", 1}}, L"槽式垂直等径上弯通"},
        {{{L"Runtime", 2}, {L"Style", 0}, {L"Elbow", 12}}, L"槽式垂直等径Z字右偏弯通"},
        {{{L"Runtime", 2}, {L"Style", 0}, {L"Elbow", 15}}, L"槽式垂直等径下弯通(左方向)"},
        {{{L"Runtime", 2}, {L"Style", 0}, {L"Elbow", 16}}, L"槽式"},
        {{{L"Runtime", 4}, {L"Style", 2}, {L"Reducer", 2}}, L"梯式水平普通异径接头"},
        {{{L"Runtime", 4}, {L"Style", 2}, {L"Reducer", 4}, {L"HaveClapboard", 1}}, L"隔板梯式水平偏移(右)异径接头"},
        {{{L"Runtime", 4}, {L"Style", 2}, {L"Reducer", 5}}, L"梯式"},
        {{{L"Runtime", 5}, {L"Style", 0}, {L"Tee", 1}}, L"槽式水平等径三通"},
        {{{L"Runtime", 5}, {L"Style", 0}, {L"Tee", 8}}, L"槽式下边中间垂直等径三通"},
        {{{L"Runtime", 7}, {L"Style", 0}, {L"Cross", 0}, {L"InclineFit", 1}}, L"槽式水平等径斜向四通"},
        {{{L"Runtime", 7}, {L"Style", 0}, {L"Cross", 1}, {L"bTransFit", 1}}, L"槽式水平异径四通"},
        {{{L"Runtime", 7}, {L"Style", 0}, {L"Cross", 2}, {L"bTransFit", 1}}, L"槽式垂直等径四通"},
        {{{L"Runtime", 10}, {L"Style", 5}, {L"Offset", 1}}, L"水平左偏移等径乙字弯通"},
    };
    for (const auto& row : kCases) {
        Tray(row.keys);
        EXPECT_EQ(TCableTrayFittingTool(&tray_).GetName(), row.name) << row.name;
    }
}

TEST_F(TraySpec, PartitionListsAreWrittenWholeOrNotAtAll) {
    TDbXDataMap& map = Tray({{L"Runtime", 1}, {L"ClapboardData", CString(L"100*1;200*2")}});
    TCableTrayFittingTool tool(&tray_);
    // Each pair is a width and its channel number, written in the order given and not sorted by
    // number.
    ASSERT_EQ(tool.SetClapWidtdAisle({{L"150", L"2"}, {L"50", L"1"}, {L"100", L"3"}}, L"ClapboardData2"), 1);
    EXPECT_EQ(map.Get(L"ClapboardData2", L""), L"150*2;50*1;100*3");
    // No channels store nothing; nor do widths whose count is not the list's.
    EXPECT_EQ(tool.SetClapWidtdAisle(TCableTrayFittingTool::ChannelList{}, L"ClapboardData3"), 0);
    EXPECT_FALSE(map.Has(L"ClapboardData3"));
    // This overload takes widths alone. The numbers come from the list already stored under the
    // key, so the counts must agree.
    CStringArray widths;
    widths.Add(L"120");
    EXPECT_EQ(tool.SetClapWidtdAisle(widths, L"ClapboardData"), 0);
    EXPECT_EQ(map.Get(L"ClapboardData", L""), L"100*1;200*2");
    widths.Add(L"80");
    ASSERT_EQ(tool.SetClapWidtdAisle(widths, L"ClapboardData"), 1);
    EXPECT_EQ(map.Get(L"ClapboardData", L""), L"120*1;80*2");
    // The two widths would fit the list, so it is the null tray that gives 0.
    EXPECT_EQ(TCableTrayFittingTool(nullptr).SetClapWidtdAisle(widths, L"ClapboardData"), 0);
}

TEST_F(TraySpec, AnOffsetBendTakesItsSizeAsItsPartitionsAllow) {
    const CString list = L"100*1;200*2";
    // Without partitions, or without a first list: a plain size.
    TDbXDataMap& plain = Tray({{L"Runtime", 10}, {L"HaveClapboard", 1}});
    ASSERT_EQ(SetSpec(L"300*150"), 1);
    EXPECT_EQ(plain.Get(L"B", 0.0), 300);
    EXPECT_EQ(plain.Get(L"H", 0.0), 150);
    // One list: its widths, and their sum as the width.
    TDbXDataMap& one = Tray({{L"Runtime", 10}, {L"HaveClapboard", 1}, {L"ClapboardData", list}});
    ASSERT_EQ(SetSpec(L"(150+250)*120"), 1);
    EXPECT_EQ(one.Get(L"ClapboardData", L""), L"150*1;250*2");
    EXPECT_EQ(one.Get(L"B", 0.0), 400);
    EXPECT_EQ(one.Get(L"H", 0.0), 120);
    // Two: both lists, the mean of their sums even when they differ, the second part's height.
    TDbXDataMap& two =
        Tray({{L"Runtime", 10}, {L"HaveClapboard", 1}, {L"ClapboardData", list}, {L"ClapboardData2", list}});
    // The sums are 300 and 400, so the width is 350; of the heights 100 and 140 the second is
    // kept.
    ASSERT_EQ(SetSpec(L"(100+200)*100 - (150+250)*140"), 1);
    EXPECT_EQ(two.Get(L"ClapboardData2", L""), L"150*1;250*2");
    EXPECT_EQ(two.Get(L"B", 0.0), 350);
    EXPECT_EQ(two.Get(L"H", 0.0), 140);
    EXPECT_FALSE(two.Has(L"MajBrB"));
    // With two lists stored, a text of one part is refused.
    EXPECT_EQ(SetSpec(L"(100+200)*100"), 0);

    // An end cap takes no size at all.
    TDbXDataMap& cap = Tray({{L"Runtime", 30}, {L"B", 300.0}});
    EXPECT_EQ(SetSpec(L"400*100"), 0);
    EXPECT_EQ(cap.Get(L"B", 0.0), 300);
}

TEST(TraySpecText, SplittingAndJoining) {
    CStringArray pieces;
    TCableTrayFittingTool::StringSplit(L"a;;b", L";", pieces, 0);
    EXPECT_THAT(pieces, testing::ElementsAre(L"a", L"b"));
    // The last argument keeps empty pieces, including the one after a trailing separator. The
    // array is refilled, not appended to: four pieces, not six.
    TCableTrayFittingTool::StringSplit(L"a;;b;", L";", pieces, 1);
    EXPECT_THAT(pieces, testing::ElementsAre(L"a", L"", L"b", L""));
    // An empty separator gives the whole text back as one piece.
    TCableTrayFittingTool::StringSplit(L"a;b", L"", pieces, 0);
    EXPECT_THAT(pieces, testing::ElementsAre(L"a;b"));
    // With a last argument of 1 the separator also follows the final piece.
    EXPECT_EQ(TCableTrayFittingTool::StringJoin(pieces, L"+", 1), L"a;b+");

    // A closing parenthesis is no part of the last width.
    double height = -1;
    // The text is cut at the first separator, then the part before it at the second, without its
    // opening parenthesis. Nothing follows the closing one, so the height is set to 0, replacing
    // the -1.
    ASSERT_EQ(SplitSpecPair(L"(200*100)", pieces, height, L")", L"*"), 1);
    EXPECT_THAT(pieces, testing::ElementsAre(L"200", L"100"));
    EXPECT_EQ(height, 0);
    ASSERT_EQ(SplitSpecPair(L"(100+200)*50", pieces, height, L"*", L"+"), 1);
    EXPECT_THAT(pieces, testing::ElementsAre(L"100", L"200"));
    EXPECT_EQ(height, 50);
    // Without the first separator there is no pair to split.
    EXPECT_EQ(SplitSpecPair(L"300", pieces, height, L"*", L"+"), 0);
}

}  // namespace
