#pragma once

#include "support/console_test.h"

class TrayTeeTest : public ConsoleTest {
protected:
    /// An open trough reducer of the kind from `start` to `end`, 300 by 100 at the start and 200 by 80 at the end, its
    /// axis along X, unless `moreKeys` says otherwise.
    void AddReducer(const char* name, int kind, const AcGePoint3d& start, const AcGePoint3d& end,
                    std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 4,
               "Reducer": $2, "Style": 0, "Start": $3, "End": $4, "L": 1000.0, "B1": 300.0, "B2": 200.0,
               "H1": 100.0, "H2": 80.0, "Mndir": [1, 0, 0], "Brdir": [0, 1, 0], "Normal": [0, 0, 1],
               "Cover": 0 $5 $6}})",
           name, kind, start, end, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// An open trough tee of the kind about `mid`, its main run 600 long along X and its branch 400 along Y, 200 wide
    /// and 100 high, unless `moreKeys` says otherwise.
    void AddTee(const char* name, int kind, const AcGePoint3d& mid, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 5,
               "Tee": $2, "Style": 0, "Mid": $3, "MajBr": [1, 0, 0], "MinBr": [0, 1, 0], "MajNor": [0, 0, 1],
               "MinNor": [0, 0, 1], "L1": 600.0, "L2": 400.0, "B": 200.0, "H": 100.0, "Cover": 0 $4 $5}})",
           name, kind, mid, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": $4, "H": 100.0}})",
           name, start, end, width);
    }

    /// The first point of each element.
    std::vector<AcGePoint3d> Starts(const char* name, const char* what) {
        std::vector<AcGePoint3d> starts;
        for (const JsonView& element : Ask(name, what).Items()) starts.push_back(PointsIn(element["points"])[0]);
        return starts;
    }
};
