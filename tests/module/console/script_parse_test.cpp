// Reading a step's JSON: bounded in depth, and linear in its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "script/json_view.h"

namespace {

using cadhost::JsonView;

std::string Nested(int depth) {
    return std::string(depth, '[') + "0" + std::string(depth, ']');
}

/// A block of as many point primitives, each an object of its own in one list.
std::string BlockOf(int count) {
    std::string text = R"({"do": "block", "name": "b", "entities": [)";
    for (int i = 0; i < count; ++i) {
        text += (i ? ",\n" : "") + std::string(R"({"type": "point", "points": [[)") + std::to_string(i) + ", 0, 0]]}";
    }
    return text + "]}";
}

/// The least of a few timings, in seconds, since a busy machine only ever adds to them.
double ParseTime(const std::string& text) {
    double least = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        const JsonView parsed = JsonView::Parse(text);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(parsed["entities"].empty());
        least = std::min(least, took.count());
    }
    return least;
}

TEST(ScriptParse, AtMostSixtyFourListsAndObjectsNest) {
    EXPECT_EQ(JsonView::Parse(Nested(64)).Dump(), Nested(64));
    try {
        JsonView::Parse(Nested(65));
        FAIL() << "65 lists were read";
    } catch (const cadhost::StepError& error) {
        EXPECT_STREQ(error.what(), "not JSON: nested too deeply");
    }
}

TEST(ScriptParse, AListTenTimesAsLongTakesAboutTenTimesAsLong) {
    // Linear reading gives about 10; reading that looks back through the list at each object gives about 100.
    constexpr double kMostRatio = 30;
    const double shortList = ParseTime(BlockOf(10'000));
    const double longList = ParseTime(BlockOf(100'000));
    EXPECT_LT(longList / shortList, kMostRatio)
        << shortList << " s for 10,000 objects, " << longList << " s for 100,000";
    EXPECT_EQ(JsonView::Parse(BlockOf(100'000))["entities"].size(), 100'000);
}

}  // namespace
