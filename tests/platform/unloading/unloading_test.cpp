// Loading and unloading the module itself, with drawings of its objects opened, saved and closed, a hundred times
// over: each time the library goes from the process, and nothing that it made stays behind. This program does not
// link the module, so that unloading it really unmaps it. Under the sanitize build LeakSanitizer looks for memory
// that nothing refers to any more; in the others the objects that the global operator new makes and operator delete
// frees may not grow in number from one round to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "cad/editor/host.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

long liveObjects = 0;

bool IsMapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.ends_with("/" + library)) return true;
    }
    return false;
}

/// One host: the module loaded, a drawing of its objects opened from DXF, saved and opened again in both formats.
void Round(const std::string& folder) {
    Host host;
    ASSERT_TRUE(host.LoadModule(L"vyx_PipeBase.arx"));
    const FileReport read = host.Open(folder + "/tees.dxf");
    ASSERT_TRUE(read.ok()) << read.error;
    for (const char* name : {"/a.drw", "/a.dxf"}) {
        const FileReport saved = host.Save(folder + name);
        ASSERT_TRUE(saved.ok()) << saved.error;
        const FileReport opened = host.Open(folder + name);
        ASSERT_TRUE(opened.ok()) << opened.error;
    }
    host.New();
}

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

TEST(Unloading, AHundredLoadsOfTheModuleLeaveNothingBehind) {
    const std::string folder = fs::temp_directory_path() / ("unloading-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The catalogue of tees, joined to ducts, as the console saves it.
    fs::copy_file(PIPEBASE_SOURCE_DIR "/fuzz/corpus/fuzz_dxf/duct_tee", folder + "/tees.dxf");
    constexpr int kRounds = 100;
    constexpr int kWarmUp = 5;
    long settled = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Round(folder));
        ASSERT_FALSE(IsMapped("vyx_PipeBase.arx")) << "the module stays in the process";
        ASSERT_FALSE(IsMapped("vyx_kernal.arx")) << "the kernel stays in the process";
        // The first rounds fill what the platform keeps for good.
        if (round == kWarmUp) settled = liveObjects;
    }
    fs::remove_all(folder);
#if defined(__SANITIZE_ADDRESS__)
    static_cast<void>(settled);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    EXPECT_GT(settled, 100) << "the count sees the platform's objects";
    EXPECT_EQ(liveObjects, settled) << "over " << kRounds - kWarmUp - 1 << " rounds";
#endif
}

}  // namespace
