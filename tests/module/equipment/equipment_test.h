#pragma once

#include "support/console_test.h"

class EquipmentTest : public ConsoleTest {
protected:
    /// A plan block 500 long and 1000 wide about its origin, as gallery valves are drawn.
    void AddGalleryBlock(const char* name, double length = 500, double width = 1000) {
        Do(R"({"do": "block", "name": "$1", "entities": [{"type": "polyline", "closed": true,
               "points": [[$2, $3, 0], [$4, $3, 0], [$4, $5, 0], [$2, $5, 0]]}]})",
           name, -length / 2, -width / 2, length / 2, width / 2);
    }

    /// A level rectangular duct of 500 × 250.
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}})",
           name, start, end);
    }

    /// A valve on the block "gallery", 0.64 × 500 = 320 long and 0.5 × 1000 = 500 wide, along the X axis.
    void AddValve(const char* name, const AcGePoint3d& centre, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 6,
               "Pt0": $2, "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 0.64, "R2": 0.5, "R3": 250.0,
               "Id3": {"block": "gallery"}, "Id4": {"block": "gallery"} $3 $4}})",
           name, centre, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// Ducts "a" from the origin to x 2000 and "b" from x 2320 to 5000, with the valve "v" between them.
    void AddValveInRun() {
        AddGalleryBlock("gallery");
        AddDuct("a", {0, 0, 0}, {2000, 0, 0});
        AddValve("v", {2160, 0, 0});
        AddDuct("b", {2320, 0, 0}, {5000, 0, 0});
    }
};
