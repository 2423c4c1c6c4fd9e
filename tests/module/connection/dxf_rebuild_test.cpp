// Opening a DXF file rebuilds the joints and the covers, which the file does not hold. On a floor of joined ducts and
// trays that cross in plan, the rebuild must give each object the joints and the covers that it had when it was saved,
// the covers in the same order, and so the same plan: the cover pass is tuned for speed, and this keeps it honest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/floor.h"
#include "script/console.h"
#include "support/file_bytes.h"

namespace {

using cadhost::Console;
using cadhost::JsonView;

std::string Ask(Console& console, const std::string& of, const std::string& what) {
    return bench::Run(console, R"({"do": "ask", "of": ")" + of + R"(", "what": ")" + what + R"("})")["value"].Dump();
}

/// Each object's covers both ways, and what it draws in plan, where the pieces under others lie on the dash layer.
std::string Covers(Console& console) {
    std::string text;
    for (const JsonView& object : bench::Run(console, R"({"do": "ask", "what": "objects"})")["value"].Items()) {
        const std::string id = object["id"].Text();
        text += id + " " + Ask(console, id, "covers") + "\n  " + Ask(console, id, "draw2d") + "\n";
    }
    return text;
}

/// Each object's ports with their partners, and the record's entries. The record is a set, so its entries are sorted.
std::string Joints(Console& console) {
    std::string text;
    for (const JsonView& object : bench::Run(console, R"({"do": "ask", "what": "objects"})")["value"].Items()) {
        const std::string id = object["id"].Text();
        text += id + " " +
                bench::Run(console, R"({"do": "ask", "of": ")" + id + R"(", "what": "kind"})")["value"].Text() + " " +
                Ask(console, id, "ports") + "\n";
    }
    std::vector<std::string> entries;
    for (const JsonView& entry : bench::Run(console, R"({"do": "ask", "what": "record"})")["value"].Items()) {
        entries.push_back(entry.Dump());
    }
    std::ranges::sort(entries);
    for (const std::string& entry : entries) text += entry + "\n";
    return text;
}

std::string PathOfTest(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pipebase-" + name + "-" + std::to_string(getpid()) + ".dxf"))
        .string();
}

/// The floor comes back without a warning, and saved again it is the same file.
void SaveAndOpen(Console& console, const std::string& path) {
    bench::Run(console, R"({"do": "save", "path": ")" + path + R"("})");
    bench::Run(console, R"({"do": "new"})");
    const JsonView opened = bench::Run(console, R"({"do": "open", "path": ")" + path + R"("})");
    EXPECT_FALSE(opened.Has("warnings")) << opened["warnings"].Dump();
    const std::string again = path + ".again.dxf";
    bench::Run(console, R"({"do": "save", "path": ")" + again + R"("})");
    EXPECT_TRUE(FileBytes(again) == FileBytes(path)) << "saved again, the floor's file differs";
    std::filesystem::remove(path);
    std::filesystem::remove(again);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// The first line in which the two differ, from each; empty when they are the same.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    const std::vector<std::string> a = Lines(actual);
    const std::vector<std::string> e = Lines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string lineA = i < a.size() ? a[i] : "(nothing)";
        const std::string lineE = i < e.size() ? e[i] : "(nothing)";
        if (lineA != lineE) return "rebuilt:\n  " + lineA + "\nsaved:\n  " + lineE;
    }
    return "";
}

// Every kind of the floor is joined to its neighbours on both sides, whichever of them comes first in the file.
TEST(DxfOpening, RebuildsTheJointsThatTheFloorWasSavedWith) {
    Console console;
    bench::AddFloor(console, 2 * bench::kObjectsPerBay);
    const std::string saved = Joints(console);
    // The air outlet hangs under its duct, joined to nothing.
    for (const std::string& line : Lines(saved)) {
        if (line.starts_with("{") || line.find(" VYX_HAIRLETS ") != std::string::npos) continue;
        ASSERT_NE(line.find(R"("joined":")"), std::string::npos) << "an object of the floor is joined to nothing:\n"
                                                                 << line;
    }

    SaveAndOpen(console, PathOfTest("joints"));
    EXPECT_EQ(FirstDifference(Joints(console), saved), "");
}

// Copied in place, every port of the floor lies on its copy's, facing the same partners: only what each object names
// itself tells the two floors apart.
TEST(DxfOpening, RebuildsTheJointsOfAFloorCopiedOntoItself) {
    Console console;
    bench::AddFloor(console, bench::kObjectsPerBay);
    bench::Run(console, R"({"do": "copy", "of": "*", "by": [0, 0, 0]})");
    const std::string saved = Joints(console);
    SaveAndOpen(console, PathOfTest("copied"));
    EXPECT_EQ(FirstDifference(Joints(console), saved), "");
}

/// Saves the floor in the console as DXF and opens it again: each object must come back with the covers, in the same
/// order, and the plan that it had.
void ExpectCoversRebuilt(Console& console, const std::string& name) {
    const std::string saved = Covers(console);
    ASSERT_NE(saved.find(R"("coveredBy":["#)"), std::string::npos) << "the floor has no covers to rebuild";

    SaveAndOpen(console, PathOfTest(name));
    const std::string rebuilt = Covers(console);
    EXPECT_TRUE(rebuilt == saved) << "they part at character "
                                  << std::ranges::mismatch(rebuilt, saved).in1 - rebuilt.begin() << " of "
                                  << saved.size();
}

TEST(DxfOpening, RebuildsTheCoversThatTheFloorWasSavedWith) {
    Console console;
    // More objects than the cover pass keeps the shapes of.
    bench::AddFloor(console, 6 * bench::kObjectsPerBay);
    ExpectCoversRebuilt(console, "covers");
}

// Each object of a crowded bay crosses six others, and a bay holds more objects than the cover pass keeps the shapes
// of, so the pass meets each crossing from both sides with much made and dropped in between.
TEST(DxfOpening, RebuildsTheCoversOfACrowdedFloor) {
    Console console;
    bench::AddCrowdedFloor(console, 2 * bench::kObjectsPerCrowdedBay);
    ExpectCoversRebuilt(console, "crowded");
}

}  // namespace
