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

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": $4, "H": 100.0}})",
           name, start, end, width);
    }

    JsonView Drag(const char* name, int grip, const AcGeVector3d& by) {
        return Do(R"({"do": "grip", "of": "$1", "index": $2, "by": $3})", name, grip, by);
    }

    AcGePoint3d Point(const char* name, const wchar_t* key) { return Map(name).Get(key, AcGePoint3d(-1, -1, -1)); }

    /// The first point of each element.
    std::vector<AcGePoint3d> Starts(const char* name, const char* what) {
        std::vector<AcGePoint3d> starts;
        for (const JsonView& element : Ask(name, what).Items()) starts.push_back(PointsIn(element["points"])[0]);
        return starts;
    }
};
