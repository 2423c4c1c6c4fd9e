#pragma once

#include <cstdlib>

#include "hvac/hvac_fitting.h"
#include "support/console_test.h"
#include "support/matchers.h"

/// A rectangular tee whose main run goes from the origin to (1200, 0, 0), 500 wide and 300 high, with a branch 300
/// wide whose port stands at (600, 700, 0). Its normal is −Z, so that side B, the branch's, is +Y.
class TeeTest : public ConsoleTest {
protected:
    void AddTee(const char* name, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "layer": "fitting", "centerLayer": "axis",
               "map": {"FitSrv": "HvacFit", "Runtime": 5, "Id0": {"layer": "ends"},
                       "Pt0": [0, 0, 0], "Vt0": [-1, 0, 0], "Pt2": [1200, 0, 0], "Vt1": [1, 0, 0],
                       "Pt3": [600, 700, 0], "Vt2": [0, 1, 0], "I4": 1, "I0": 0,
                       "R5": 500.0, "R7": 500.0, "R9": 300.0, "R3": 300.0 $2 $3}})",
           name, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width = 500) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 300.0}})",
           name, start, end, width);
    }

    /// The tee with a duct at each port: "start", "end" and "branch", each 1000 long.
    void AddJoinedTee(std::string_view moreKeys = {}) {
        AddTee("tee", moreKeys);
        AddDuct("start", {-1000, 0, 0}, {0, 0, 0});
        AddDuct("end", {1200, 0, 0}, {2200, 0, 0});
        AddDuct("branch", {600, 700, 0}, {600, 1700, 0}, 300);
    }

    int Validate(const char* name) { return Do(R"({"do": "validate", "of": "$1"})", name)["result"].Int(); }
};

/// Makes the host's stand-in of the HVAC command module answer as a test needs, while it lives.
class StandInAnswer {
public:
    explicit StandInAnswer(const char* answer) { setenv("VYX_STANDIN_TEE", answer, 1); }
    ~StandInAnswer() { unsetenv("VYX_STANDIN_TEE"); }
    StandInAnswer(const StandInAnswer&) = delete;
    StandInAnswer& operator=(const StandInAnswer&) = delete;
};
