#include "kernel/xdata_map.h"

#include <gmock/gmock.h>

#include "cad/geometry/matrix.h"

namespace {

TEST(XDataMap, TellsAbsentFromZeroAndLeavesDefaultsAlone) {
    TDbXDataMap map;
    map.SetAt(L"I0", 0);
    map.SetAt(L"Id0", AcDbObjectId(), 1);
    EXPECT_EQ(map.Find<int>(L"I0"), 0);
    EXPECT_EQ(map.Find<AcDbObjectId>(L"Id0"), AcDbObjectId());
    EXPECT_EQ(map.Get(L"i0", 7), 7);
    EXPECT_EQ(map.Get(L"S0", L"none"), L"none");
}

TEST(XDataMap, ConvertsOnlyIntToRealAndPointToVector) {
    TDbXDataMap map;
    map.SetAt(L"int", 3);
    map.SetAt(L"real", 2.5);
    map.SetAt(L"point", AcGePoint3d(1, 2, 3), 0);
    EXPECT_EQ(map.Get(L"int", 0.0), 3.0);
    EXPECT_EQ(map.Find<AcGeVector3d>(L"point"), AcGeVector3d(1, 2, 3));
    EXPECT_FALSE(map.Find<int>(L"real"));
    EXPECT_FALSE(map.Find<CString>(L"int"));
    EXPECT_FALSE(map.Find<double>(L"point"));
}

TEST(XDataMap, AWriteReplacesValueAndTypeAndKeepsItsPlace) {
    TDbXDataMap map;
    for (const wchar_t* key : {L"c", L"a", L"gone", L"b"}) map.SetAt(key, 1);
    map.SetAt(L"c", L"text");
    EXPECT_TRUE(map.Remove(L"gone"));
    EXPECT_FALSE(map.Remove(L"gone"));

    std::wstring keys;
    for (const auto& entry : map) keys += entry.key();
    EXPECT_EQ(keys, L"cab");
    EXPECT_FALSE(map.Find<int>(L"c"));
    EXPECT_EQ(map.Lookup(L"c")->GetType(), TXData::kString);
}

TEST(XDataMap, CopiesDoNotSeeEachOthersListWrites) {
    TDbXDataMap port;
    port.SetAt(L"R2", 500.0);
    TDbXDataMap original;
    original.SetAt(L"Ports", 2, port);
    ASSERT_EQ(original.Count(L"Ports"), 3);
    EXPECT_TRUE(original.MapAt(L"Ports", 1)->IsEmpty());
    EXPECT_EQ(original.MapAt(L"Ports", 3), nullptr);

    TDbXDataMap copy = original;
    port.SetAt(L"R2", 320.0);
    copy.SetAt(L"Ports", 2, port);
    EXPECT_EQ(original.MapAt(L"Ports", 2)->Get(L"R2", 0.0), 500);
    EXPECT_NE(copy, original);

    // A map may be put into itself, and be replaced by one of its own elements.
    copy.SetAt(L"Ports", 0, copy);
    ASSERT_TRUE(copy.GetAt(L"Ports", 0, copy));
    ASSERT_TRUE(copy.GetAt(L"Ports", 2, copy));
    EXPECT_EQ(copy, port);
}

TEST(XDataMap, EqualityIsExactAndIgnoresOrder) {
    TDbXDataMap a;
    TDbXDataMap b;
    a.SetAt(L"Start", AcGePoint3d(1, 0, 0));
    a.SetAt(L"Matrix", AcGeMatrix3d::scaling(2));
    b.SetAt(L"Matrix", AcGeMatrix3d::scaling(2));
    b.SetAt(L"Start", AcGePoint3d(1, 0, 0));
    EXPECT_EQ(a, b);
    b.SetAt(L"Start", AcGePoint3d(1, 1e-9, 0));
    EXPECT_NE(a, b);
}

// A drawing holds millions of these.
static_assert(sizeof(TDbXDataMap::Entry) <= 40);

}  // namespace
