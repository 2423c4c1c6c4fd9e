/*
 * Checks the readers and transforms of port records kept in a data map, the equipment footprint,
 * and a few orientation tests. The record and footprint tests each build a fresh map with
 * Equipment(), so changes in one never reach another. The readers return 1 or 0 and write through
 * reference arguments, which the tests seed beforehand to show what a miss leaves alone.
 */
#include <gmock/gmock.h>

#include "cad/editor/host.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/matrix.h"
#include "hvac/common/orientation.h"
#include "hvac/common/port_records.h"
#include "kernel/xdata_map.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;

TDbXDataMap Equipment() {
    TDbXDataMap port;
    port.SetAt(port_keys::kPoint, P(100, 0, 0));
    port.SetAt(port_keys::kDirection, V(1, 0, 0));
    TDbXDataMap map;
    map.SetAt(port_keys::kRecords, 0, port);
    // Far above the one record stored, so a loop that trusted this number would run two billion
    // times.
    map.SetAt(port_keys::kCount, 2'000'000'000);
    map.SetAt(keys::kOrigin, P(10, 20, 30));
    map.SetAt(keys::kNormal, V(0, 0, 1));
    map.SetAt(keys::kLengthDirection, V(1, 0, 0));
    map.SetAt(keys::kLength, 200.0);
    map.SetAt(keys::kWidth, 60.0);
    map.SetAt(keys::kHeight, 500.0);
    return map;
}

TEST(PortRecords, OnlyRecordsThatExistCount) {
    TDbXDataMap map = Equipment();
    TransformInterfaceRecords(map, AcGeMatrix3d::rotation(kHalfPi, V::kZAxis));
    EXPECT_EQ(map.Count(port_keys::kRecords), 1);

    // Neither look-up yields 7, so a hit must write 0 and a miss -1. The quarter turn took the
    // port to (0, 100, 0): 0.29 away matches, 0.31 does not.
    int index = 7;
    EXPECT_EQ(FindInterfaceRecordByPoint(map, index, {0.29, 100, 0}), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindInterfaceRecordByPoint(map, index, {0.31, 100, 0}), 0);
    EXPECT_EQ(index, -1);

    V direction;
    GetInterfaceRecordVector(map, 0, direction);
    EXPECT_EQ(direction, V(0, 1, 0));
    P top;
    // One past the last record still answers: the origin raised by the height, 30 + 500 = 530. The
    // transform turned the records, not the origin.
    EXPECT_EQ(GetInterfaceRecordPoint(map, 1, top), 1);
    EXPECT_EQ(top, P(10, 20, 530));
}

TEST(PortRecords, AReaderAnswersForAKeyThatTheRecordHoldsAndLeavesItsOutputOtherwise) {
    TDbXDataMap map = Equipment();
    int type = 9;
    CString name = L"kept";
    EXPECT_EQ(GetInterfaceRecordType(map, 0, type), 0);
    EXPECT_EQ(GetInterfaceRecordName(map, 0, name), 0);
    EXPECT_EQ(type, 9);
    EXPECT_EQ(name, L"kept");
    // A record without a height has a size all the same, its height 0.
    double width = -1, height = -1;
    EXPECT_EQ(GetInterfaceRecordSize(map, 1, width, height), 0);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    TDbXDataMap port = *map.MapAt(port_keys::kRecords, 0);
    port.SetAt(port_keys::kWidth, 250.0);
    map.SetAt(port_keys::kRecords, 0, port);
    EXPECT_EQ(GetInterfaceRecordSize(map, 0, width, height), 1);
    EXPECT_EQ(width, 250);
    EXPECT_EQ(height, 0);

    port.SetAt(port_keys::kType, 3);
    port.SetAt(port_keys::kName, CString(L"回风"));
    map.SetAt(port_keys::kRecords, 0, port);
    EXPECT_EQ(GetInterfaceRecordType(map, 0, type), 1);
    EXPECT_EQ(GetInterfaceRecordName(map, 0, name), 1);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(name, L"回风");
}

TEST(PortRecords, TheFootprintBeginsAtTheBackLeft) {
    // Centred on the origin: x is 10 ± 100, y is 20 ± 30.
    EXPECT_EQ(GetEquipFootprint(Equipment()), (Quad{P(-90, 50, 30), P(-90, -10, 30), P(110, -10, 30), P(110, 50, 30)}));
}

TEST(Orientation, APlaneIsHorizontalUpToSixtyDegrees) {
    const Host host;
    TDbXDataMap map;
    map.SetAt(L"Vt0", V(1, 0, 0));
    for (const auto& [degrees, horizontal] : {std::pair(59, true), {61, false}, {180, true}}) {
        // Vt0 and Vt3 span the plane, so this angle is its tilt; at 180 degrees it is level again,
        // facing down.
        map.SetAt(L"Vt3", V(0, std::cos(Radians(degrees)), std::sin(Radians(degrees))));
        EXPECT_EQ(IsPlaneHorizontal(map), horizontal) << degrees;
    }
    EXPECT_TRUE(IsArcClockwiseInUcs({0, 0, 0}, {1, 1, 5}, {2, 0, 9}));
}

TEST(Orientation, ExtremePointsKeepTheEarlierOfEquals) {
    // Along X these measure 0, 5, -2, 5 and -3; indexes 1 and 3 tie.
    const std::array points = {P(0, 0, 0), P(5, 1, 0), P(-2, 9, 0), P(5, 7, 0), P(-3, 0, 0)};
    const auto [along, against] = FindExtremePoints(points, {2, 0, 0});
    EXPECT_EQ(along, 1);
    EXPECT_EQ(against, 4);
}

}  // namespace
