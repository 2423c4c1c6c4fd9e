#pragma once

#include "support/console_test.h"

/// Most tests turn a quarter bend at the origin: from (-1000, 0, 0) through the origin to (0, 1000, 0). Its stubs end
/// at (-950, 0, 0) and (0, 950, 0), and its bend centre is (-950, 950, 0) with a radius of 950.
class ElbowTest : public ConsoleTest {
protected:
    void AddElbow(const char* name, int style, std::string_view moreKeys = {}, const AcGePoint3d& start = {-1000, 0, 0},
                  const AcGePoint3d& corner = {0, 0, 0}, const AcGePoint3d& end = {0, 1000, 0}) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "layer": "elbow", "map": {"FitSrv": "HvacFit",
               "Runtime": 2, "I4": $2, "I0": 0, "Pt0": $3, "Pt1": $4, "Pt2": $5, "R5": 400.0, "R7": 300.0, "R3": 200.0
               $6 $7}})",
           name, style, start, corner, end, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width = 400) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 200.0}})",
           name, start, end, width);
    }

    /// The three points of each element, one list after another.
    std::vector<AcGePoint3d> Outline(const char* name) { return AskPoints(name, "outline"); }
    std::vector<AcGePoint3d> Inner(const char* name) { return AskPoints(name, "inner"); }

    /// The points of a chain as `Outline` gives them: a line keeps its end as its second point.
    struct Chain {
        std::vector<AcGePoint3d> points;
        Chain& Line(const AcGePoint3d& a, const AcGePoint3d& b) {
            points.insert(points.end(), {a, b, b});
            return *this;
        }
        Chain& Arc(const AcGePoint3d& a, const AcGePoint3d& middle, const AcGePoint3d& b) {
            points.insert(points.end(), {a, middle, b});
            return *this;
        }
        operator std::vector<AcGePoint3d>() const { return points; }
    };
};
