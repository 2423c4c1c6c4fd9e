// Matchers for geometry and for the console's answers. Those for points take points, vectors and JSON alike, and fit
// inside `ElementsAre`, `Contains` and the other container matchers.
#pragma once

#include <gtest/gtest.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geometry/point.h"
#include "script/json_view.h"

using cadhost::JsonView;

/// Enough for expected values that are worked by hand to three decimals.
inline constexpr double kNear = 1e-3;

struct Xyz {
    Xyz(double x, double y, double z) : point(x, y, z) {}
    Xyz(const AcGePoint3d& place) : point(place) {}
    Xyz(const AcGeVector3d& vector) : point(AsPoint(vector)) {}
    Xyz(const JsonView& json) : point(json.Point()) {}

    AcGePoint3d point;
};

struct Number {
    Number(double real) : value(real) {}
    Number(const JsonView& json) : value(json.Real()) {}

    double value;
};

testing::Matcher<Xyz> IsAt(Xyz expected, double tolerance = kNear);
testing::Matcher<Xyz> IsAt(double x, double y, double z, double tolerance = kNear);
/// Points the same way, whatever the two lengths.
testing::Matcher<Xyz> IsAlong(Xyz direction, double tolerance = kNear);
testing::Matcher<Xyz> IsAlong(double x, double y, double z, double tolerance = kNear);
testing::Matcher<Number> IsNear(double expected, double tolerance = kNear);

using PointsMatcher = testing::Matcher<const std::vector<AcGePoint3d>&>;

/// These points, in this order.
PointsMatcher PointsAre(std::vector<AcGePoint3d> expected, double tolerance = kNear);
/// These points and no others, in any order and however often.
PointsMatcher PointSetIs(std::vector<AcGePoint3d> expected, double tolerance = kNear);
/// These points among others.
PointsMatcher HasPoints(std::vector<AcGePoint3d> expected, double tolerance = kNear);
/// The box around the points has these corners.
PointsMatcher SpanBox(const AcGePoint3d& low, const AcGePoint3d& high, double tolerance = kNear);

/// Equal to this JSON, numbers within the tolerance. An object may have fields that the expected one leaves out.
testing::Matcher<const JsonView&> JsonNear(std::string_view expected, double tolerance = kNear);
/// Equal to an earlier answer in every field, numbers within the tolerance.
testing::Matcher<const JsonView&> SameJson(const JsonView& expected, double tolerance = kNear);

/// The first value in which `actual` differs as `JsonNear` has it, with its path; empty when there is none.
std::string JsonDifference(const JsonView& actual, const JsonView& expected, double tolerance);

/// "(x, y, z)", to six decimals at most.
std::string PointText(const Xyz& xyz);

void PrintTo(const AcGePoint3d& point, std::ostream* out);
void PrintTo(const AcGeVector3d& vector, std::ostream* out);
void PrintTo(const Xyz& xyz, std::ostream* out);
void PrintTo(const Number& number, std::ostream* out);
