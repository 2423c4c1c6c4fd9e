// The polygons that a section cuts from the upright and side elbows, worked by hand on one set of sizes.
#include <gmock/gmock.h>

#include "electrical/elbow/elbow_body.h"
#include "kernel/xdata_map.h"

namespace {

using namespace elbow;
using P = AcGePoint3d;
using V = AcGeVector3d;

// Builds the extended data of one elbow, has ElbowShape read it and compares the polygons that
// SectionPolygons cuts with corners worked out by hand. Upright makes the map, Cut passes it
// through both calls, and Is turns a list of corners into a matcher. The tests pick polygons by
// index, so the order in which they are cut is part of what they check. Two corners match when
// they lie less than 1e-3 apart.
MATCHER_P(Near, expected, "") {
    return arg.distanceTo(expected) < 1e-3;
}

testing::Matcher<Polygon> Is(const std::vector<P>& expected) {
    std::vector<testing::Matcher<P>> each;
    for (const P& point : expected) each.push_back(Near(point));
    // ElementsAreArray checks count and order, so a polygon that begins at another corner or runs
    // the other way round does not match.
    return testing::ElementsAreArray(each);
}

/// At the origin, 1000 long (1100 and 1300 for the side elbows), 300 wide and 100 high, opening up, covered.
TDbXDataMap Upright(int code, const V& minor, const V& minorOpening, int cover = 1) {
    TDbXDataMap map;
    map.SetAt(L"Elbow", code);
    map.SetAt(L"Mid", P(0, 0, 0));
    map.SetAt(L"MajBr", V(1, 0, 0));
    map.SetAt(L"MinBr", minor);
    map.SetAt(L"MajNor", V(0, 0, 1));
    map.SetAt(L"MinNor", minorOpening);
    map.SetAt(L"L", 1000.0);
    map.SetAt(L"L1", 1100.0);
    map.SetAt(L"L2", 1300.0);
    map.SetAt(L"B", 300.0);
    map.SetAt(L"H", 100.0);
    map.SetAt(L"Cover", cover);
    return map;
}

// No result becomes an empty list, which the tests then see as a size of 0. The map must be one
// that Read accepts, as its result is dereferenced at once.
std::vector<Polygon> Cut(const TDbXDataMap& map) {
    return SectionPolygons(*ElbowShape::Read(map)).value_or(std::vector<Polygon>());
}

TEST(ElbowSection, UpNinetyWithAndWithoutCover) {
    const std::vector<Polygon> cut = Cut(Upright(3, V(0, 0, -1), V(1, 0, 0)));
    // A wrong count ends the test here, before the fixed indices below could run past the end.
    ASSERT_EQ(cut.size(), 7u);
    // L is counted from the outer face at x = 100, so the main leg ends at 100 − 1000 = −900. The
    // inside chamfer starts at −400, halfway between the two.
    EXPECT_THAT(cut[0], Is({{-900, -150, 100},
                            {100, -150, 100},
                            {100, -150, -900},
                            {0, -150, -900},
                            {0, -150, -400},
                            {-400, -150, 0},
                            {-900, -150, 0}}));
    EXPECT_THAT(cut[3], Is({{-400, -150, 0}, {0, -150, -400}, {0, 150, -400}, {-400, 150, 0}}));
    // The covers come last: the main leg's, then the minor leg's.
    EXPECT_THAT(cut[5], Is({{-900, -150, 100}, {100, -150, 100}, {100, 150, 100}, {-900, 150, 100}}));
    EXPECT_THAT(cut[6], Is({{100, -150, 100}, {100, -150, -900}, {100, 150, -900}, {100, 150, 100}}));
    EXPECT_EQ(Cut(Upright(3, V(0, 0, -1), V(1, 0, 0), 0)).size(), 5u);
}

TEST(ElbowSection, DownNinetyFloorPassesItsCommonEdgeTwice) {
    const std::vector<Polygon> cut = Cut(Upright(5, V(0, 0, 1), V(1, 0, 0)));
    ASSERT_EQ(cut.size(), 6u);
    // One ring holds both floor plates: down the minor leg, over the common edge, round the main
    // leg, and back over the same edge as corners 5 and 6.
    EXPECT_THAT(cut[0], Is({{0, -150, 1000},
                            {0, -150, 0},
                            {0, 150, 0},
                            {1000, 150, 0},
                            {1000, -150, 0},
                            {0, -150, 0},
                            {0, 150, 0},
                            {0, 150, 1000}}));
    EXPECT_THAT(cut[1], Is({{0, -150, 1000},
                            {0, -150, 0},
                            {1000, -150, 0},
                            {1000, -150, 100},
                            {500, -150, 100},
                            {100, -150, 500},
                            {100, -150, 1000}}));
    EXPECT_EQ(Cut(Upright(5, V(0, 0, 1), V(1, 0, 0), 0)).size(), 3u);
}

TEST(ElbowSection, SideDown) {
    // Both codes must give the same polygons. A wrong count for the first ends the whole test, so
    // the second is then not tried.
    for (const int code : {7, 8}) {
        const std::vector<Polygon> cut = Cut(Upright(code, V(0, 0, 1), V(0, 1, 0)));
        ASSERT_EQ(cut.size(), 9u) << code;
        EXPECT_THAT(cut[0], Is({{950, 150, 0}, {-150, 150, 0}, {-150, -150, 0}, {950, -150, 0}}));
        // L1 counts from the minor leg's outer side, 1100 − 150 = 950, and L2 from the floor. The
        // chamfer joins the midpoints (950 + 150) / 2 = 550 and (1300 + 100) / 2 = 700.
        EXPECT_THAT(cut[3], Is({{950, -150, 0},
                                {950, -150, 100},
                                {550, -150, 100},
                                {150, -150, 700},
                                {150, -150, 1300},
                                {-150, -150, 1300},
                                {-150, -150, 0}}));
        EXPECT_THAT(cut[8],
                    Is({{-150, -50, 100}, {-150, -50, 1300}, {150, -50, 1300}, {150, -50, 700}, {550, -50, 100}}));
        EXPECT_EQ(Cut(Upright(code, V(0, 0, 1), V(0, 1, 0), 0)).size(), 7u) << code;
    }
}

TEST(ElbowSection, SideUp) {
    for (const int code : {9, 10}) {
        const std::vector<Polygon> cut = Cut(Upright(code, V(0, 0, -1), V(0, 1, 0)));
        ASSERT_EQ(cut.size(), 9u) << code;
        // L2 counts down from the top edge here: 100 − 1300 = −1200. The slant ends halfway down,
        // at −600, where the leg is H = 100 deep, from −150 to −50.
        EXPECT_THAT(cut[0], Is({{-150, -150, 100},
                                {-150, 150, 100},
                                {-150, 150, 0},
                                {-150, -50, -600},
                                {-150, -50, -1200},
                                {-150, -150, -1200}}));
        EXPECT_THAT(cut[5], Is({{550, 150, 0}, {550, -150, 0}, {950, -150, 0}, {950, 150, 0}}));
        EXPECT_EQ(Cut(Upright(code, V(0, 0, -1), V(0, 1, 0), 0)).size(), 8u) << code;
    }
}

TEST(ElbowSection, DownOutward) {
    const std::vector<Polygon> cut = Cut(Upright(15, V(0, 0, 1), V(1, 0, 0)));
    ASSERT_EQ(cut.size(), 8u);
    // Corners 2 and 4 lie in the middle of straight edges, opposite the two ends of the chamfer,
    // and belong to the ring all the same.
    EXPECT_THAT(cut[0], Is({{0, -150, 1000},
                            {100, -150, 1000},
                            {100, -150, 500},
                            {100, -150, 0},
                            {-400, -150, 0},
                            {-900, -150, 0},
                            {-900, -150, 100},
                            {-400, -150, 100},
                            {0, -150, 500}}));
    EXPECT_EQ(Cut(Upright(15, V(0, 0, 1), V(1, 0, 0), 0)).size(), 5u);
}

}  // namespace
