// Opening a DXF file rebuilds the covers, which the file does not hold. On a floor of joined ducts and trays that
// cross in plan, the rebuild must give each object the covers that it had when it was saved, in the same order, and
// so the same plan: the cover pass is tuned for speed, and this keeps it honest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/floor.h"
#include "script/console.h"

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

TEST(DxfOpening, RebuildsTheCoversThatTheFloorWasSavedWith) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("pipebase-rebuild-" + std::to_string(getpid()) + ".dxf")).string();
    Console console;
    // More objects than the cover pass keeps the shapes of.
    bench::AddFloor(console, 6 * bench::kObjectsPerBay);
    const std::string saved = Covers(console);
    ASSERT_NE(saved.find(R"("coveredBy":["#)"), std::string::npos) << "the floor has no covers to rebuild";

    bench::Run(console, R"({"do": "save", "path": ")" + path + R"("})");
    bench::Run(console, R"({"do": "new"})");
    bench::Run(console, R"({"do": "open", "path": ")" + path + R"("})");
    std::filesystem::remove(path);
    const std::string rebuilt = Covers(console);
    EXPECT_TRUE(rebuilt == saved) << "they part at character "
                                  << std::ranges::mismatch(rebuilt, saved).in1 - rebuilt.begin() << " of "
                                  << saved.size();
}

}  // namespace
