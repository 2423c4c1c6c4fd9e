#include "fuzz_host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

/// The catalogues are named from there, so the fuzzer needs absolute paths. The host loads and unloads modules as
/// it runs; they stay mapped here, because the fuzzer keeps counters inside each one.
cadhost::RunOptions InSourceFolder(cadhost::RunOptions options) {
    std::filesystem::current_path(PIPEBASE_SOURCE_DIR);
    for (const auto& file : std::filesystem::directory_iterator(PIPEBASE_MODULE_DIR)) {
        if (file.path().extension() == ".arx") dlopen(file.path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    }
    return options;
}

}  // namespace

cadhost::Console& Host() {
    // Ended at exit before the host's own state, which it starts, as a host unloads its modules before it ends.
    static cadhost::Console console(InSourceFolder({.keepGoing = true}));
    return console;
}

cadhost::JsonView Run(std::string_view step) {
    return Host().Run(cadhost::JsonView::Parse(step), "fuzz");
}

std::string Scratch(std::string_view name) {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("pipebase-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return (folder / name).string();
}

std::string WriteScratch(std::string_view name, std::string_view bytes) {
    const std::string path = Scratch(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void DrawAndWriteOut() {
    const std::string plot = Scratch("plot.svg");
    Run(R"({"do": "plot", "path": ")" + plot + R"("})");
    Run(R"({"do": "plot", "path": ")" + plot + R"(", "view": [1, -1, 1]})");
    Run(R"({"do": "save", "path": ")" + Scratch("out.drw") + R"("})");
    Run(R"({"do": "save", "path": ")" + Scratch("out.dxf") + R"("})");
}

}  // namespace fuzz
