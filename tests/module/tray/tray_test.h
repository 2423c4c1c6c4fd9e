#pragma once

#include "electrical/electrical_cabletry.h"
#include "support/console_test.h"

class TrayTest : public ConsoleTest {
protected:
    /// A covered trough 400 wide and 150 high, unless `moreKeys` says otherwise.
    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "layer": "tray", "map": {"FitSrv": "CabFit",
               "Runtime": 1, "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 400.0, "H": 150.0 $4 $5}})",
           name, start, end, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// A quarter circle of radius 2000 about the origin, from (2000, 0, 0) to (0, 2000, 0).
    void AddQuarterArc(const char* name, std::string_view moreKeys = {}) {
        const std::string keys = std::string(R"("TCable": 2, "Mid": [1414.213562373095, 1414.213562373095, 0])") +
                                 (moreKeys.empty() ? "" : ", ") + std::string(moreKeys);
        AddRun(name, {2000, 0, 0}, {0, 2000, 0}, keys);
    }

    /// The lines that the run draws within its outline.
    std::vector<JsonView> Inner(const char* name) { return Ask(name, "inner").Items(); }
};
