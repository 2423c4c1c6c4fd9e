// The module's speed and memory on generated floors. Each benchmark runs at a small and a large size in one run, and
// scripts/bench prints the ratios between them. `--tiny` runs every benchmark once at a few objects, for CI.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "floor.h"

namespace {

using bench::Run;
using cadhost::Console;

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("pipebase-bench-" + std::to_string(getpid()) + "-" + name))
        .string();
}

/// One grip drag, move, erase and undo of them, each a whole command, on a floor of the given size.
void EditAmong(benchmark::State& state) {
    Console console;
    bench::AddFloor(console, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Run(console, R"({"do": "grip", "of": "duct", "index": 2, "by": [0, 100, 0]})");
        Run(console, R"({"do": "move", "of": "cross", "by": [0, 0, 50]})");
        Run(console, R"({"do": "erase", "of": "elbow"})");
        Run(console, R"({"do": "undo"} )");
        Run(console, R"({"do": "undo"} )");
        Run(console, R"({"do": "undo"} )");
    }
}

/// Appending and joining a floor, drawing it in plan, saving it and opening it again; per object.
void AppendDrawSaveOpen(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string path = TempPath("floor.drw"), picture = TempPath("floor.svg");
    for (auto _ : state) {
        Console console;
        bench::AddFloor(console, objects);
        Run(console, R"({"do": "plot", "path": ")" + picture + R"("})");
        Run(console, R"({"do": "save", "path": ")" + path + R"("})");
        Run(console, R"({"do": "open", "path": ")" + path + R"("})");
    }
    state.SetItemsProcessed(state.iterations() * objects);
    std::filesystem::remove(path);
    std::filesystem::remove(picture);
}

/// A sideways drag of the first duct of a run, which every duct of the run follows.
void DragAlongARun(benchmark::State& state) {
    Console console;
    bench::AddDuctRun(console, static_cast<int>(state.range(0)));
    double side = 100;
    for (auto _ : state) {
        Run(console, R"({"do": "grip", "of": "first", "index": 2, "by": [0, )" + std::to_string(side) + R"(, 0]})");
        side = -side;
    }
}

/// MOVE of every object of a floor; per object.
void MoveAll(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    Console console;
    bench::AddFloor(console, objects);
    double by = 500;
    for (auto _ : state) {
        Run(console, R"({"do": "move", "of": "*", "by": [)" + std::to_string(by) + R"(, 0, 0]})");
        by = -by;
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

/// The seconds, on the clock and of processor time, that a step takes.
struct Timed {
    double real = 0, cpu = 0;
};

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

Timed Time(Console& console, const std::string& step) {
    const double real = Seconds(CLOCK_MONOTONIC), cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    Run(console, step);
    return {Seconds(CLOCK_MONOTONIC) - real, Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

/// An edit of every object of a floor and its undo, each timed on its own, so that scripts/bench can set the undo
/// against the edit of the same run: the counters are each one's seconds (edit, undo) and processor seconds
/// (edit_cpu, undo_cpu), averaged over the iterations, which time both.
void EditAndUndo(benchmark::State& state, const std::string& edit) {
    const int objects = static_cast<int>(state.range(0));
    Console console;
    bench::AddFloor(console, objects);
    Timed edits, undos;
    for (auto _ : state) {
        const Timed done = Time(console, edit), undone = Time(console, R"({"do": "undo"})");
        edits.real += done.real;
        edits.cpu += done.cpu;
        undos.real += undone.real;
        undos.cpu += undone.cpu;
    }
    const auto average = [](double seconds) { return benchmark::Counter(seconds, benchmark::Counter::kAvgIterations); };
    state.counters["edit"] = average(edits.real);
    state.counters["edit_cpu"] = average(edits.cpu);
    state.counters["undo"] = average(undos.real);
    state.counters["undo_cpu"] = average(undos.cpu);
    state.SetItemsProcessed(state.iterations() * objects);
}

/// The resident memory that opening a drawing of a joined run of ducts adds, per duct.
void OpenedRunMemory(benchmark::State& state) {
    const int ducts = static_cast<int>(state.range(0));
    const std::string path = TempPath("run.drw");
    {
        Console console;
        bench::AddDuctRun(console, ducts);
        Run(console, R"({"do": "save", "path": ")" + path + R"("})");
    }
    for (auto _ : state) {
        Console console;
        malloc_trim(0);
        const long before = bench::ResidentBytes();
        Run(console, R"({"do": "open", "path": ")" + path + R"("})");
        state.counters["bytes_per_duct"] = static_cast<double>(bench::ResidentBytes() - before) / ducts;
    }
    std::filesystem::remove(path);
}

/// Opening a file written from a floor, as DXF or in the host's own format, with the joints and covers rebuilt after
/// a DXF file; its size in lines is a counter, so that other readers can be timed on the same file. Where BENCH_DIR
/// names a folder, the file is kept there as floor-OBJECTS.EXTENSION (scripts/bench does, for the other readers).
void OpenSaved(benchmark::State& state, const std::string& extension, const std::string& floor,
               void (*add)(Console&, int)) {
    const std::string name = floor + "-" + std::to_string(state.range(0)) + "." + extension;
    const std::string path = TempPath(name);
    const char* kept = std::getenv("BENCH_DIR");
    {
        Console console;
        add(console, static_cast<int>(state.range(0)));
        Run(console, R"({"do": "save", "path": ")" + path + R"("})");
    }
    // Only the opening is timed: not starting the host and loading the module before it, nor closing the drawing
    // and stopping the host after it, which the other readers do not do either.
    for (auto _ : state) {
        state.PauseTiming();
        auto console = std::make_unique<Console>();
        state.ResumeTiming();
        Run(*console, R"({"do": "open", "path": ")" + path + R"("})");
        state.PauseTiming();
        console.reset();
        state.ResumeTiming();
    }
    std::ifstream file(path);
    state.counters["lines"] = static_cast<double>(std::count(std::istreambuf_iterator<char>(file), {}, '\n'));
    if (kept != nullptr && *kept != '\0') {
        std::filesystem::copy_file(path, std::filesystem::path(kept) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove(path);
}

/// Opening the DXF file of a crowded floor, whose objects each cross six others, timed as `OpenSaved` times it;
/// per object. Kept as crowded-OBJECTS.dxf where BENCH_DIR names a folder.
void OpenCrowdedDxf(benchmark::State& state) {
    OpenSaved(state, "dxf", "crowded", bench::AddCrowdedFloor);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

int main(int argc, char** argv) {
    bool tiny = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tiny") == 0) {
            tiny = true;
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            --i;
        }
    }
    const auto size = [&](long full) { return tiny ? 40 : full; };
    const auto once = [&](benchmark::internal::Benchmark* benchmark) {
        benchmark->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    const auto few = [&](benchmark::internal::Benchmark* benchmark) {
        if (tiny) benchmark->Iterations(1);
        benchmark->Unit(benchmark::kMillisecond);
    };
    for (const long objects : {1'000L, 100'000L})
        few(benchmark::RegisterBenchmark("edit", EditAmong)->Arg(size(objects)));
    for (const long objects : {10'000L, 100'000L}) {
        once(benchmark::RegisterBenchmark("append_draw_save_open", AppendDrawSaveOpen)->Arg(size(objects)));
    }
    for (const long ducts : {10'000L, 100'000L})
        few(benchmark::RegisterBenchmark("drag", DragAlongARun)->Arg(size(ducts)));
    for (const long objects : {1'000L, 10'000L}) few(benchmark::RegisterBenchmark("move", MoveAll)->Arg(size(objects)));
    // The copy lands clear of the floor, whose rows of bays run along X and go on along Y.
    for (const long objects : {1'000L, 10'000L}) {
        few(benchmark::RegisterBenchmark("undo_move", EditAndUndo,
                                         std::string(R"({"do": "move", "of": "*", "by": [500, 0, 0]})"))
                ->Arg(size(objects)));
        few(benchmark::RegisterBenchmark("undo_copy", EditAndUndo,
                                         std::string(R"({"do": "copy", "of": "*", "by": [0, -1000000, 0]})"))
                ->Arg(size(objects)));
    }
    for (const long objects : {10'000L, 100'000L}) {
        for (const char* format : {"dxf", "drw"}) {
            once(benchmark::RegisterBenchmark((std::string("open_") + format).c_str(), OpenSaved, format, "floor",
                                              bench::AddFloor)
                     ->Arg(size(objects)));
        }
    }
    for (const long objects : {10'000L, 100'000L}) {
        once(benchmark::RegisterBenchmark("open_crowded_dxf", OpenCrowdedDxf)->Arg(size(objects)));
    }
    once(benchmark::RegisterBenchmark("memory", OpenedRunMemory)->Arg(size(100'000)));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
