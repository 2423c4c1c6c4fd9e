// The flat right-angle tray elbow that these tests work by hand.
#pragma once

#include "cad/geometry/point.h"
#include "kernel/xdata_map.h"

/// A code-1 elbow at (1000, 2000), its first leg along +X towards "Mid" and its second along +Y, 500 long, 200 wide
/// and 100 high, with the corner style `corner` and, where asked, a cover plate.
inline TDbXDataMap FlatElbow(int corner, bool withCover) {
    TDbXDataMap map;
    map.SetAt(L"Elbow", 1);
    map.SetAt(L"Mid", AcGePoint3d(1000, 2000, 0));
    map.SetAt(L"MajBr", AcGeVector3d(1, 0, 0));
    map.SetAt(L"MinBr", AcGeVector3d(0, 1, 0));
    map.SetAt(L"MajNor", AcGeVector3d(0, 0, 1));
    map.SetAt(L"L", 500.0);
    map.SetAt(L"B", 200.0);
    map.SetAt(L"H", 100.0);
    map.SetAt(L"Corner", corner);
    if (withCover) map.SetAt(L"Cover", 1);
    return map;
}
