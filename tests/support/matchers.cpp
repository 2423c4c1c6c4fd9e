/*
 * Builds GoogleTest matchers out of functions that return a complaint, where an empty string means
 * a match. Each factory captures the expected value by copy in such a function and wraps it in a
 * `Complainer`, which GoogleTest calls later. Geometry is compared by distance through `Miss` and
 * `Absent`, and JSON by `Difference`, which walks two values side by side. `PointText` and
 * `RealText` word the complaints as well as the values that `PrintTo` shows.
 */
#include "support/matchers.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "cad/database/extents.h"
#include "system/utf8.h"

namespace {

using cadhost::Json;
using Points = std::vector<AcGePoint3d>;

/// A matcher made of a function that says what is wrong with a value, or nothing.
template <class T>
struct Complainer {
    using is_gtest_matcher = void;

    std::string description;
    // The text follows the printed value in a failure message, which is why complaints start with
    // "which" or "whose" where they describe the whole value.
    std::function<std::string(const T&)> complaint;

    bool MatchAndExplain(const T& value, std::ostream* out) const {
        const std::string wrong = complaint(value);
        if (out) *out << wrong;
        return wrong.empty();
    }
    void DescribeTo(std::ostream* out) const { *out << description; }
    void DescribeNegationTo(std::ostream* out) const { *out << "not: " << description; }
};

// Zeros go before the point: 2.5 passes through `2.500000` to `2.5`, and 100 through `100.` to
// `100`. In the other order the point would stay.
std::string RealText(double value) {
    return ToUtf8(Format(L"%.6f", value).TrimRight(L"0").TrimRight(L"."));
}

std::string PointsText(const Points& points) {
    std::string text;
    for (const AcGePoint3d& point : points) text += " " + PointText(point);
    return text;
}

std::string Miss(double distance, double tolerance) {
    // The limit itself still matches. A distance that is not a number fails the comparison and so
    // counts as a miss.
    return distance <= tolerance ? "" : "which is off by " + RealText(distance);
}

/// Names the first of `sought` that is not among `points`.
std::string Absent(const Points& sought, const Points& points, double tolerance, const std::string& complaint) {
    for (const AcGePoint3d& point : sought) {
        // One point may answer for several sought ones, so repeats are not counted: two equal
        // sought points are both found in a single one.
        const auto isIt = [&](const AcGePoint3d& other) { return point.distanceTo(other) <= tolerance; };
        if (std::none_of(points.begin(), points.end(), isIt)) return complaint + PointText(point);
    }
    return "";
}

// Stops at the first difference and lengthens the path on the way down, as in `value.size[0] is
// 401, not 400`. It goes by the expected fields only, so extra ones in `actual` pass unnoticed;
// `SameJson` relies on a second, swapped call to find them.
std::string Difference(const Json& actual, const Json& expected, double tolerance, const std::string& path) {
    if (actual.is_object() && expected.is_object()) {
        for (const auto& [name, value] : expected.items()) {
            // Must come before the lookup below, since `[]` on a constant JSON object requires
            // that the key exists.
            if (!actual.contains(name)) return path + "." + name + " is missing";
            if (auto wrong = Difference(actual[name], value, tolerance, path + "." + name); !wrong.empty())
                return wrong;
        }
        return "";
    }
    if (actual.is_array() && expected.is_array()) {
        // With equal sizes the loop can index both lists by `i`.
        if (actual.size() != expected.size()) {
            return path + " has " + std::to_string(actual.size()) + " elements, not " + std::to_string(expected.size());
        }
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const std::string element = path + "[" + std::to_string(i) + "]";
            if (auto wrong = Difference(actual[i], expected[i], tolerance, element); !wrong.empty()) return wrong;
        }
        return "";
    }
    // Numbers are compared as reals, so 500 equals 500.0. Everything else, including two values of
    // different kinds, must be exactly equal.
    const bool same = actual.is_number() && expected.is_number()
                          ? std::abs(actual.get<double>() - expected.get<double>()) <= tolerance
                          : actual == expected;
    return same ? "" : path + " is " + actual.dump() + ", not " + expected.dump();
}

}  // namespace

testing::Matcher<Xyz> IsAt(Xyz expected, double tolerance) {
    return Complainer<Xyz>{"is at " + PointText(expected),
                           [=](const Xyz& xyz) { return Miss(xyz.point.distanceTo(expected.point), tolerance); }};
}

testing::Matcher<Xyz> IsAt(double x, double y, double z, double tolerance) {
    return IsAt({x, y, z}, tolerance);
}

testing::Matcher<Xyz> IsAlong(Xyz direction, double tolerance) {
    // Both sides are brought to length 1, so the tolerance applies to the gap between unit
    // vectors, about the angle in radians when small. (0, 0, 5) matches (0, 0, 200), while the
    // opposite direction is off by 2.
    const AcGeVector3d unit = direction.point.asVector().normal();
    return Complainer<Xyz>{"points along " + PointText(direction), [=](const Xyz& xyz) {
                               return Miss((xyz.point.asVector().normal() - unit).length(), tolerance);
                           }};
}

testing::Matcher<Xyz> IsAlong(double x, double y, double z, double tolerance) {
    return IsAlong({x, y, z}, tolerance);
}

testing::Matcher<Number> IsNear(double expected, double tolerance) {
    return Complainer<Number>{"is near " + RealText(expected),
                              [=](const Number& number) { return Miss(std::abs(number.value - expected), tolerance); }};
}

PointsMatcher PointsAre(Points expected, double tolerance) {
    const auto complaint = [=](const Points& points) -> std::string {
        // A different count is reported first, which also keeps `expected[i]` in range below.
        if (points.size() != expected.size()) return "which are " + std::to_string(points.size()) + " points";
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].distanceTo(expected[i]) <= tolerance) continue;
            return "whose point " + std::to_string(i) + " is " + PointText(points[i]) + ", not " +
                   PointText(expected[i]);
        }
        return "";
    };
    return Complainer<Points>{"are" + PointsText(expected), complaint};
}

PointsMatcher PointSetIs(Points expected, double tolerance) {
    const auto complaint = [=](const Points& points) {
        // Looks both ways, missing points first. With A and B expected, A, A, B matches, while A,
        // C is said to lack B and C is not mentioned.
        const std::string lack = Absent(expected, points, tolerance, "which lack ");
        return lack.empty() ? Absent(points, expected, tolerance, "which also have ") : lack;
    };
    return Complainer<Points>{"are, in any order," + PointsText(expected), complaint};
}

PointsMatcher HasPoints(Points expected, double tolerance) {
    // Looks one way only, so further points do not matter.
    return Complainer<Points>{"include" + PointsText(expected),
                              [=](const Points& points) { return Absent(expected, points, tolerance, "which lack "); }};
}

PointsMatcher SpanBox(const AcGePoint3d& low, const AcGePoint3d& high, double tolerance) {
    const auto complaint = [=](const Points& points) {
        AcDbExtents box;
        // Only the extremes count: points inside the box change nothing, and no given point has to
        // stand on a corner.
        for (const AcGePoint3d& point : points) box.addPoint(point);
        const bool same = box.minPoint().distanceTo(low) <= tolerance && box.maxPoint().distanceTo(high) <= tolerance;
        return same ? "" : "which span" + PointsText({box.minPoint(), box.maxPoint()});
    };
    return Complainer<Points>{"span" + PointsText({low, high}), complaint};
}

testing::Matcher<const JsonView&> JsonNear(std::string_view expected, double tolerance) {
    // Parsed once, when the matcher is made, and reused for each value that it is tried on.
    const JsonView json = JsonView::Parse(expected);
    return Complainer<JsonView>{"is near " + json.Dump(),
                                [=](const JsonView& actual) { return JsonDifference(actual, json, tolerance); }};
}

testing::Matcher<const JsonView&> SameJson(const JsonView& expected, double tolerance) {
    const auto complaint = [=](const JsonView& actual) {
        if (std::string wrong = JsonDifference(actual, expected, tolerance); !wrong.empty()) return wrong;
        // The swapped call finds fields that only `actual` has. For `{"a": 1, "b": 2}` against
        // `{"a": 1}` the first call finds nothing and this one gives `value.b is missing`, hence
        // the words put before it.
        const std::string extra = JsonDifference(expected, actual, tolerance);
        return extra.empty() ? extra : "in the expected one, " + extra;
    };
    return Complainer<JsonView>{"is " + expected.Dump(), complaint};
}

std::string JsonDifference(const JsonView& actual, const JsonView& expected, double tolerance) {
    return Difference(actual.Raw(), expected.Raw(), tolerance, "value");
}

std::string PointText(const Xyz& xyz) {
    return "(" + RealText(xyz.point.x) + ", " + RealText(xyz.point.y) + ", " + RealText(xyz.point.z) + ")";
}

// GoogleTest finds these overloads by the argument's type and uses them to print values in failure
// messages.
void PrintTo(const AcGePoint3d& point, std::ostream* out) {
    *out << PointText(point);
}

void PrintTo(const AcGeVector3d& vector, std::ostream* out) {
    *out << PointText(vector);
}

void PrintTo(const Xyz& xyz, std::ostream* out) {
    *out << PointText(xyz);
}

void PrintTo(const Number& number, std::ostream* out) {
    *out << RealText(number.value);
}
