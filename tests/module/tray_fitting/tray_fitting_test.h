#pragma once

#include "support/console_test.h"

class TrayFittingTest : public ConsoleTest {
protected:
    /// A trough cross of 1000 by 300 by 100 about `mid`, its main axis along X, unless `moreKeys` says otherwise.
    void AddCross(const char* name, const AcGePoint3d& mid, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7,
               "Mid": $2, "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0 $3 $4}})",
           name, mid, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// A level offset from `start` to `end`, 200 wide and 100 high, running along X at both ends.
    void AddOffset(const char* name, int kind, const AcGePoint3d& start, const AcGePoint3d& end,
                   std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 10,
               "Offset": $2, "Start": $3, "End": $4, "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "B": 200.0,
               "H": 100.0 $5 $6}})",
           name, kind, start, end, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// A trough's end cap of 300 by 100 whose port lies at `mid` and faces `out`.
    void AddCap(const char* name, const AcGePoint3d& mid, const AcGeVector3d& out, int type = 1) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 30,
               "Type": $4, "Style": 0, "Mid": $2, "Mndir": $3, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
           name, mid, out, type);
    }

    /// The first point of each element of the outline.
    std::vector<AcGePoint3d> OutlineStarts(const char* name) {
        std::vector<AcGePoint3d> starts;
        for (const JsonView& element : Ask(name, "outline").Items()) starts.push_back(PointsIn(element["points"])[0]);
        return starts;
    }
};
