#pragma once

#include "connection/interfaces_obj.h"
#include "connection/messages.h"
#include "support/console_test.h"

/// Offsets that bend in plan at the origin: port 0 faces −X, port 1 faces +X, and the ducts beside them run on.
class OffsetTest : public ConsoleTest {
protected:
    /// Two quarter arcs of radius 150 from the origin to (300, 300, 0), 200 × 100, without seams. `moreKeys` override.
    void AddOffset(const char* name, std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "layer": "duct", "map": {"FitSrv": "HvacFit",
               "Runtime": 10, "Pt0": [0, 0, 0], "Pt2": [300, 300, 0], "Vt0": [-1, 0, 0], "Vt1": [1, 0, 0], "I4": 1,
               "I0": 0, "R5": 200.0, "R7": 200.0, "R3": 100.0, "R0": 0.0, "R34": 1.5707963267948966 $2 $3}})",
           name, moreKeys.empty() ? "" : ",", moreKeys);
    }

    /// A duct 200 × 100, level.
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 200.0, "R3": 100.0}})",
           name, start, end);
    }

    /// "a" up to port 0 and "b" on from port 1 of the offset "off".
    void AddJoinedOffset(std::string_view moreKeys = {}) {
        AddDuct("a", {-2000, 0, 0}, {0, 0, 0});
        AddOffset("off", moreKeys);
        AddDuct("b", {300, 300, 0}, {2300, 300, 0});
    }

    /// What the offset does with a message about the joint at `at`, addressed to it, and what it passes on.
    int Notify(TInterfaceModifyMsg message, const AcGePoint3d& at, TInterfaceModifyMsgs& answers) {
        return Open<TDbInterfacesObj>("off", AcDb::kForWrite)
            ->NotifyInterfaceToModify(message.AddressedTo(Id("off"), at), answers);
    }
};
