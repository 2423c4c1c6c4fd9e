// Starting and stopping the module, and opening and closing drawings, a hundred times over leak nothing.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cad/runtime/dynamic_linker.h"
#include "memory/live_objects.h"
#include "script/console.h"
#include "support/catalogue.h"
#include "support/console_test.h"

namespace {

namespace fs = std::filesystem;

class LeakTest : public testing::Test {
protected:
    ~LeakTest() override { fs::remove_all(folder_); }

    void Step(cadhost::Console& console, const std::string& step) {
        const JsonView answer = console.Run(JsonView::Parse(step), "leak test");
        ASSERT_TRUE(answer["ok"].Bool()) << step << "\n" << answer.Dump();
    }

    /// One host with the module loaded: a mixed network drawn, saved and opened in both formats, and closed.
    void Round() {
        cadhost::Console console;
        for (const char* catalogue : {"duct_tee", "duct_elbow", "tray_cross", "labels"}) {
            for (const JsonView& step : Catalogue::Named(catalogue).Steps()) {
                const JsonView answer = console.Run(step, catalogue);
                ASSERT_TRUE(answer["ok"].Bool()) << answer.Dump();
            }
            for (const char* extension : {".drw", ".dxf"}) {
                const std::string path = folder_ / (std::string(catalogue) + extension);
                Step(console, R"({"do": "save", "path": ")" + path + R"("})");
                Step(console, R"({"do": "open", "path": ")" + path + R"("})");
                Step(console, R"({"do": "plot", "path": ")" + (folder_ / "plan.svg").string() + R"("})");
            }
            Step(console, R"({"do": "new"})");
        }
    }

    const fs::path folder_ = [] {
        const fs::path folder = fs::temp_directory_path() / ("leak-test-" + std::to_string(getpid()));
        fs::create_directories(folder);
        return folder;
    }();
};

TEST_F(LeakTest, AHundredHostsLeakNothing) {
    ExpectNothingLeftOver(
        [this] {
            ASSERT_NO_FATAL_FAILURE(Round());
            // The console's own steps link the module, so its library stays mapped; it is started and stopped.
            ASSERT_FALSE(acrxDynamicLinker()->isModuleLoaded(L"vyx_PipeBase.arx"));
        },
        1000, "the host's objects");
}

}  // namespace
