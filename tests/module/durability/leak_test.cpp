// Starting and stopping the module, and opening and closing drawings, a hundred times over leak nothing. Under the
// sanitize build LeakSanitizer looks for memory that nothing refers to any more; in the others the objects that the
// program holds, counted as the global operator new makes and operator delete frees them, may not grow in number from
// one round to the next.
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "cad/runtime/dynamic_linker.h"
#include "script/console.h"
#include "support/catalogue.h"
#include "support/console_test.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
long LiveObjects() {
    return 0;
}
#else
long liveObjects = 0;

long LiveObjects() {
    return liveObjects;
}
#endif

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

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
// For the whole test program and the libraries that it loads, which call the global operator new through it.
void* operator new(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    ++liveObjects;
    return memory;
}
void operator delete(void* memory) noexcept {
    if (memory) --liveObjects;
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    if (memory) --liveObjects;
    std::free(memory);
}
#endif

namespace {

TEST_F(LeakTest, AHundredHostsLeakNothing) {
    constexpr int kRounds = 100;
    constexpr int kWarmUp = 5;
    [[maybe_unused]] long settled = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Round());
        // The console's own steps link the module, so its library stays mapped; it is started and stopped each round.
        ASSERT_FALSE(acrxDynamicLinker()->isModuleLoaded(L"vyx_PipeBase.arx"));
        // The first rounds fill what the process keeps for good: caches of the platform, the catalogues once read.
        if (round == kWarmUp) settled = LiveObjects();
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    EXPECT_GT(settled, 1000) << "the count sees the host's objects";
    EXPECT_EQ(LiveObjects(), settled) << "over " << kRounds - kWarmUp - 1 << " rounds";
#endif
}

}  // namespace
