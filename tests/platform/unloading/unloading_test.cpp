// Loading and unloading the module itself, with drawings of its objects opened, saved and closed, a hundred times
// over: each time the library goes from the process, and nothing that it made stays behind. This program does not
// link the module, so that unloading it really unmaps it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cad/editor/host.h"
#include "memory/live_objects.h"

namespace {

namespace fs = std::filesystem;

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

TEST(Unloading, AHundredLoadsOfTheModuleLeaveNothingBehind) {
    const std::string folder = fs::temp_directory_path() / ("unloading-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The catalogue of tees, joined to ducts, as the console saves it.
    fs::copy_file(PIPEBASE_SOURCE_DIR "/fuzz/corpus/fuzz_dxf/duct_tee", folder + "/tees.dxf");
    ExpectNothingLeftOver(
        [&folder] {
            ASSERT_NO_FATAL_FAILURE(Round(folder));
            ASSERT_FALSE(IsMapped("vyx_PipeBase.arx")) << "the module stays in the process";
            ASSERT_FALSE(IsMapped("vyx_kernal.arx")) << "the kernel stays in the process";
        },
        100, "the platform's objects");
    fs::remove_all(folder);
}

}  // namespace
