#pragma once

#include "hvac/hvac_duct.h"
#include "support/console_test.h"

class DuctTest : public ConsoleTest {
protected:
    /// A rectangular duct of 400 × 300, unless `moreKeys` says otherwise.
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "layer": "duct", "map": {"FitSrv": "HvacFit",
               "Runtime": 1, "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 400.0, "R3": 300.0 $4 $5}})",
           name, start, end, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// "a", "b" and "c", each 2000 long and joined end to start along the X axis.
    void AddRun() {
        AddDuct("a", {0, 0, 0}, {2000, 0, 0});
        AddDuct("b", {2000, 0, 0}, {4000, 0, 0});
        AddDuct("c", {4000, 0, 0}, {6000, 0, 0});
    }

    /// From the origin to (2000, 0, 0). A bulge of ±0.5 gives a radius of 1250 about (1000, ±750, 0).
    void AddArc(const char* name, double bulge) {
        AddDuct(name, {0, 0, 0}, {2000, 0, 0}, Fill(R"("I4": 2, "R23": $1)", bulge));
    }
};
