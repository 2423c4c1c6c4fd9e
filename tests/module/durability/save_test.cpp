// A save that fails at any of its writes, or whose process is killed while it saves, leaves the old file or the
// complete new one, and a failure is reported as one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "support/console_test.h"
#include "system/file_io.h"

namespace {

namespace fs = std::filesystem;

class SaveTest : public ConsoleTest {
protected:
    /// A mixed network: a tee, an elbow, a tray cross and a tray elbow, with a run of ducts after them.
    void Draw(int ducts) {
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        AddFromCatalogue("duct_tee", "tee-rect-normal");
        AddFromCatalogue("duct_elbow", "elbow-level-rect-arc");
        AddFromCatalogue("tray_cross", "cross-trough");
        AddFromCatalogue("tray_elbow", "elbow-trough-flat-90");
        AddDucts(0, ducts);
    }
    void AddDucts(int from, int to) {
        CheckRecordAfterSteps(false);
        for (int i = from; i < to; ++i) {
            Do(R"({"do": "add", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": $1,
                   "End": $2, "Normal": [0, 0, 1], "R2": 400.0, "R3": 200.0}})",
               AcGePoint3d(i * 1000.0, -50000, 3000), AcGePoint3d(i * 1000.0 + 1000, -50000, 3000));
        }
        CheckRecordAfterSteps(true);
    }

    static std::string Contents(const std::string& path) {
        std::string bytes;
        EXPECT_FALSE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
    /// What the folder holds besides the file itself: a save's temporary file left behind.
    static int Others(const std::string& path) {
        int others = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(path).parent_path()))
            others += entry.path() != path;
        return others;
    }
};

TEST_F(SaveTest, AFailureAtEachWriteKeepsTheOldFileAndIsReported) {
    for (const char* extension : {"drw", "dxf"}) {
        SCOPED_TRACE(extension);
        Restart();
        Draw(20);
        const std::string path = TempPath(std::string("drawing.") + extension);
        Do(R"({"do": "save", "path": "$1"})", path);
        const std::string old = Contents(path);
        AddDucts(20, 400);
        // The complete new file, saved elsewhere, tells how many pieces a save writes.
        const std::string fresh = TempPath(std::string("fresh.") + extension);
        Do(R"({"do": "save", "path": "$1"})", fresh);
        const std::string complete = Contents(fresh);
        fs::remove(fresh);
        const std::size_t objects = Ask("", "objects").size();
        ASSERT_GT(complete.size(), 3 * kFileWriteSize);

        // Each piece, then the sync, then the rename.
        const int steps = static_cast<int>((complete.size() + kFileWriteSize - 1) / kFileWriteSize) + 2;
        for (int step = 1; step <= steps; ++step) {
            SCOPED_TRACE(step);
            const ScopedWriteFailure failure(step);
            EXPECT_EQ(DoFailing(R"({"do": "save", "path": "$1"})", path),
                      "cannot save \"" + path + "\": No space left on device");
            EXPECT_TRUE(failure.Happened());
            EXPECT_EQ(Contents(path), old);
            EXPECT_EQ(Others(path), 0);
        }
        // The drawing itself is untouched by the failures: the next save writes all of it.
        const ScopedWriteFailure late(steps + 1);
        Do(R"({"do": "save", "path": "$1"})", path);
        EXPECT_FALSE(late.Happened());
        EXPECT_EQ(Contents(path), complete);
        Do(R"({"do": "open", "path": "$1"})", path);
        EXPECT_EQ(Ask("", "objects").size(), objects);
        fs::remove(path);
    }
}

TEST_F(SaveTest, AKilledSaveLeavesTheOldFileOrTheCompleteNewOne) {
    Draw(20);
    const std::string path = TempPath("drawing.drw");
    Do(R"({"do": "save", "path": "$1"})", path);
    const std::string old = Contents(path);
    AddDucts(20, 3000);
    const std::string fresh = TempPath("fresh.drw");
    const auto start = std::chrono::steady_clock::now();
    Do(R"({"do": "save", "path": "$1"})", fresh);
    const auto saving = std::chrono::steady_clock::now() - start;
    const std::string complete = Contents(fresh);
    fs::remove(fresh);
    ASSERT_NE(complete, old);

    // Killed at moments spread over a little more than a whole save; the last child is left to finish.
    constexpr int kRounds = 40;
    int kept = 0, replaced = 0;
    for (int round = 0; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Do(R"({"do": "save", "path": "$1"})", path);
            _exit(HasFailure() ? 1 : 0);
        }
        if (round < kRounds) {
            std::this_thread::sleep_for(saving * round * 5 / (4 * kRounds));
            kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (round == kRounds) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string now = Contents(path);
        ASSERT_TRUE(now == old || now == complete) << "a file of " << now.size() << " bytes";
        if (now == old) {
            ++kept;
        } else {
            ++replaced;
            ASSERT_FALSE(WriteFileSafely(path, old));
        }
        // A killed save may leave its temporary file, under a name of its own, which no later save takes for the
        // drawing; the next one removes it.
        EXPECT_LE(Others(path), 1);
    }
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
    Do(R"({"do": "save", "path": "$1"})", path);
    EXPECT_EQ(Others(path), 0);
}

/// The number of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(SaveTest, SavingOrOpeningRemovesOnlyTheStaleTemporariesOfThatDrawing) {
    Draw(4);
    const fs::path path = TempPath("plan.drw");
    const fs::path folder = path.parent_path();
    Do(R"({"do": "save", "path": "$1"})", path.string());
    const std::string ended = std::to_string(EndedProcess());
    const auto plant = [&](const std::string& name) {
        std::ofstream(folder / name) << "left";
        return name;
    };
    const auto names = [&] {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename());
        return found;
    };

    for (const char* step : {"save", "open"}) {
        SCOPED_TRACE(step);
        plant(".plan.drw.saving-" + ended + "-0");
        plant(".plan.drw.saving-" + ended + "-3");
        // Another drawing's, the old unnamed form, a live process's, and names that only look alike.
        const std::set<std::string> kept = {
            "plan.drw",
            plant(".other.drw.saving-" + ended + "-0"),
            plant(".saving-" + ended + "-0"),
            plant(".plan.drw.saving-1-0"),
            plant(".plan.drw.saving-" + ended + "-0.bak"),
            plant(".plan.drw.saving-" + ended + "-"),
            plant(".plan.drw.saving-" + ended),
            plant(".plan.drw.saving-x" + ended + "-0"),
            plant("plan.drw.saving-" + ended + "-0"),
            ".plan.drw.saving-" + ended + "-7",
            ".plan.drw.saving-" + ended + "-8",
        };
        // Neither a folder nor a link of the very name is a temporary of the host's.
        fs::create_directory(folder / (".plan.drw.saving-" + ended + "-7"));
        fs::create_symlink(folder / "plan.drw", folder / (".plan.drw.saving-" + ended + "-8"));

        Do(R"({"do": "$1", "path": "$2"})", step, path.string());
        EXPECT_EQ(names(), kept);
        for (const std::string& name : kept) {
            if (name != "plan.drw") fs::remove(folder / name);
        }
    }
    // The drawing opens whole after all of it.
    Do(R"({"do": "open", "path": "$1"})", path.string());
    EXPECT_EQ(Ask("", "objects").size(), 8u);
}

}  // namespace
