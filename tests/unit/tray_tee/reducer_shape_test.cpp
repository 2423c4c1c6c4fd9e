// The stations and directions of tray reducers, as values.
#include <gmock/gmock.h>

#include "electrical/reducer/reducer_shape.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

namespace {

using namespace tray::reducer;

constexpr double kNear = 1e-9;

MATCHER_P3(IsAt, x, y, z, "") {
    return std::abs(arg.x - x) < kNear && std::abs(arg.y - y) < kNear && std::abs(arg.z - z) < kNear;
}

/// A flat reducer from the origin to (1000, 0, 0), 300 by 100 at the start and 200 by 80 at the end.
TDbXDataMap Reducer(int kind, std::initializer_list<std::pair<const wchar_t*, TXData>> more = {}) {
    TDbXDataMap map;
    map.SetAt(L"Reducer", kind);
    map.SetAt(L"Start", P(0, 0, 0));
    map.SetAt(L"End", P(1000, 0, 0));
    map.SetAt(L"L", 600.0);
    map.SetAt(L"B1", 300.0);
    map.SetAt(L"B2", 200.0);
    map.SetAt(L"H1", 100.0);
    map.SetAt(L"H2", 80.0);
    map.SetAt(L"Mndir", V(2, 0, 0));
    map.SetAt(L"Brdir", V(0, 3, 0));
    map.SetAt(L"Normal", V(0, 0, 5));
    map.SetAt(L"Cover", 0);
    for (const auto& [key, value] : more) map.SetAt(key, value);
    return map;
}

TEST(ReducerShape, EachKindHasItsStations) {
    // Flat-bottom: the neck at the narrower end, half of L long, with the start's height.
    const auto flat = ReducerShape::Read(Reducer(1));
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->stations.size(), 3u);
    EXPECT_THAT(flat->stations[1].at, IsAt(700, 0, 0));
    EXPECT_EQ(flat->stations[1].width, 200);
    EXPECT_EQ(flat->stations[1].height, 100);
    const auto widening = ReducerShape::Read(Reducer(1, {{L"B2", 400.0}}));
    EXPECT_THAT(widening->stations[1].at, IsAt(300, 0, 0));
    EXPECT_EQ(widening->stations[1].width, 300);

    EXPECT_EQ(ReducerShape::Read(Reducer(2))->stations.size(), 2u);

    // Offset: a third of L straight at each end.
    const auto offset = ReducerShape::Read(Reducer(4, {{L"End", P(1000, 50, 0)}}));
    ASSERT_EQ(offset->stations.size(), 4u);
    EXPECT_THAT(offset->stations[1].at, IsAt(200, 0, 0));
    EXPECT_THAT(offset->stations[2].at, IsAt(800, 50, 0));
    EXPECT_THAT(offset->across, IsAt(0, 1, 0));
    EXPECT_THAT(offset->At(offset->stations[2], SectionCorner::kTopMinus), IsAt(800, -50, 80));
}

TEST(ReducerShape, AnUprightReducerTakesItsWidthAlongMndirAndRisesTowardsItsNormal) {
    const auto upright =
        ReducerShape::Read(Reducer(2, {{L"End", P(0, 0, 1000)}, {L"Normal", V(0, -1, 0)}, {L"Mndir", V(1, 0, 0)}}));
    ASSERT_TRUE(upright);
    EXPECT_TRUE(upright->upright);
    EXPECT_THAT(upright->along, IsAt(0, 0, 1));
    EXPECT_THAT(upright->across, IsAt(1, 0, 0));
    // A quarter turn of X about Z gives +Y, which a mirrored normal turns over.
    EXPECT_THAT(upright->up, IsAt(0, -1, 0));

    const auto side =
        ReducerShape::Read(Reducer(3, {{L"Normal", V(0, 1, 0)}, {L"Brdir", V(0, 0, 1)}, {L"End", P(1000, 0, 50)}}));
    EXPECT_TRUE(side->upright);
    EXPECT_THAT(side->up, IsAt(0, 1, 0));
}

TEST(ReducerShape, AKindLacksTheKeysItNeeds) {
    TDbXDataMap noLength = Reducer(1);
    noLength.Remove(L"L");
    EXPECT_FALSE(ReducerShape::Read(noLength));
    noLength.SetAt(L"Reducer", 2);
    EXPECT_TRUE(ReducerShape::Read(noLength));

    TDbXDataMap noSide = Reducer(3);
    noSide.Remove(L"Brdir");
    EXPECT_FALSE(ReducerShape::Read(noSide));
    noSide.SetAt(L"Reducer", 1);
    EXPECT_TRUE(ReducerShape::Read(noSide));

    TDbXDataMap noCover = Reducer(2);
    noCover.Remove(L"Cover");
    EXPECT_FALSE(ReducerShape::Read(noCover));
    EXPECT_TRUE(ReducerShape::Read(noCover, false));

    EXPECT_FALSE(ReducerShape::Read(Reducer(0)));
    EXPECT_FALSE(ReducerShape::Read(Reducer(5)));
}

}  // namespace
