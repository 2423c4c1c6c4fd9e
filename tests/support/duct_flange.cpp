/*
 * Runs one `add` step for a fitting with one end on the port.
 */
#include "support/duct_flange.h"

// `out` needs unit length: (1, 0, 0) from x 1000 puts Pt0 at 1050.
void AddDuctFlange(ConsoleTest& test, const char* name, const AcGePoint3d& at, const AcGeVector3d& out, double width) {
    test.Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 9,
                 "Pt0": $2, "Pt2": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 300.0, "I4": 2}})",
            name, at + out * 50, at, width);
}
