#pragma once

#include "support/console_test.h"

class ElbowTest : public ConsoleTest {
protected:
    /// A covered code-1 trough at the origin, its first leg along +X towards "Mid" and its second along +Y, 500 long,
    /// 200 wide and 100 high, unless `moreKeys` says otherwise.
    void AddElbow(const char* name, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2,
               "Elbow": 1, "Style": 0, "Mid": [0, 0, 0], "MajBr": [1, 0, 0], "MinBr": [0, 1, 0], "MajNor": [0, 0, 1],
               "L": 500.0, "B": 200.0, "H": 100.0, "Corner": 0, "Cover": 1 $2 $3}})",
           name, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end,
                const AcGeVector3d& normal = {0, 0, 1}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": $4, "B": 200.0, "H": 100.0}})",
           name, start, end, normal);
    }
};
