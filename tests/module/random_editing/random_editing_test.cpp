// Seeded random sequences of editing commands on a mixed network. The fixture checks after every step that nothing is
// left open and that the connection record holds exactly the objects' ports; here, undoing everything since the
// drawing was last opened must give it back as it was. A failure names its seed and its steps.
//
// RANDOM_EDITING_SEEDS sets how many seeds run (default 3), RANDOM_EDITING_FIRST_SEED the first of them (default 1),
// and RANDOM_EDITING_STEPS how many steps each takes (default 200). RANDOM_EDITING_REPLAY runs printed steps again.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include "connection/interfaces_obj.h"
#include "hvac/duct/duct_keys.h"
#include "support/console_test.h"

namespace {

int FromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : otherwise;
}

class RandomEditingTest : public ConsoleTest {
protected:
    /// A fitting of the catalogue with a run joined at each of its ports, moved out of the others' way.
    void AddNetwork(const std::string& catalogue, const std::string& fitting, const AcGeVector3d& offset) {
        AddFromCatalogue(catalogue, fitting);
        std::string names = Fill(R"("$1")", fitting);
        const std::vector<Port> ports = Ports(fitting);
        const AcGeVector3d up = Open<TDbInterfacesObj>(fitting)->normal();
        const bool isTray = Map(fitting).Get(L"FitSrv", L"") == L"CabFit";
        for (int i = 0; i < std::ssize(ports); ++i) {
            if (!ports[i].joined.empty()) continue;
            const std::string run = fitting + "-run" + std::to_string(i);
            const std::string section =
                isTray ? Fill(R"("FitSrv": "CabFit", "B": $1, "H": $2)", ports[i].width, ports[i].height)
                       : Fill(R"("FitSrv": "HvacFit", "R2": $1, "R3": $2, "I0": $3)", ports[i].width, ports[i].height,
                              ports[i].type);
            Do(R"({"do": "add", "as": "$1", "class": "$2", "map": {"Runtime": 1, "Start": $3, "End": $4,
                   "Normal": $5, $6}})",
               run, isTray ? "TDbECabletry" : "TDbHvacDuct", ports[i].at, ports[i].at + ports[i].out.normal() * 1500,
               up, section);
            names += Fill(R"(, "$1")", run);
        }
        Do(R"({"do": "move", "of": [$1], "by": $2})", names, offset);
    }

    void Draw() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        const std::pair<const char*, const char*> fittings[] = {
            {"duct_elbow", "elbow-level-rect-arc"}, {"duct_tee", "tee-rect-normal"},
            {"duct_reducer", "reducer-rect"},       {"duct_flange", "flange-rect-open"},
            {"hvac_equipment", "valve-damper"},     {"tray_cross", "cross-trough"},
            {"tray_elbow", "elbow-trough-flat-90"}, {"tray_offset", "offset-z-left"},
        };
        for (int i = 0; i < std::ssize(fittings); ++i) {
            AddNetwork(fittings[i].first, fittings[i].second, AcGeVector3d(0, 100000.0 + 20000.0 * i, 0));
        }
    }

    /// Everything about the drawing that an edit and its undoing may touch: each object's class, map and ports.
    std::string Snapshot() {
        std::string text;
        for (const JsonView& object : Ask("", "objects").Items()) {
            const std::string name = object["id"].Text();
            const bool isDuct = object["class"].Text() == "TDbHvacDuct";
            text += name + " " + object["class"].Text() + "\n ";
            for (const JsonView& field : Ask(name, "map").Fields()) {
                if (!isDuct || !IsDrawingNote(field.Name())) text += " " + field.Name() + ": " + field.Dump();
            }
            text += "\n  " + Ask(name, "ports").Dump() + "\n";
        }
        return text;
    }

    /// Whether a duct's key holds what its drawing last found at one of its ends. Each drawing writes these afresh,
    /// leaving no undo record, and only an explosion reads them back: they tell when the duct was last drawn, not what
    /// the drawing holds, and undo has nothing of theirs to give back.
    static bool IsDrawingNote(std::string_view key) {
        for (const auto& notes : {duct_keys::kCarriesOn, duct_keys::kPortJoined}) {
            for (const keys::Key note : notes) {
                if (std::ranges::equal(key, note)) return true;
            }
        }
        return false;
    }

    std::vector<std::string> Objects() {
        std::vector<std::string> names;
        for (const JsonView& object : Ask("", "objects").Items()) names.push_back(object["id"].Text());
        return names;
    }

    /// The next step: an edit of a random object by a random amount, or an undo, redo, save and open.
    std::string NextStep(std::mt19937& random) {
        const std::vector<std::string> objects = Objects();
        const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        const std::string of = objects.empty() ? "" : objects[pick(std::ssize(objects))];
        const auto by = [&] {
            return AcGeVector3d(100.0 * (pick(41) - 20), 100.0 * (pick(41) - 20), pick(4) == 0 ? 100.0 * pick(7) : 0);
        };
        for (;;) {
            switch (pick(13)) {
                case 0:
                case 1: {
                    const int grips = std::ssize(Ask(of, "grips").Items());
                    if (grips > 0)
                        return Fill(R"({"do": "grip", "of": "$1", "index": $2, "by": $3})", of, pick(grips), by());
                    break;
                }
                case 2: {
                    const int points = std::ssize(Ask(of, "stretchPoints").Items());
                    if (points > 0)
                        return Fill(R"({"do": "stretch", "of": "$1", "index": $2, "by": $3})", of, pick(points), by());
                    break;
                }
                case 3: return Fill(R"({"do": "move", "of": "$1", "by": $2})", of, by());
                case 4: return Fill(R"({"do": "copy", "of": "$1", "by": $2})", of, by());
                case 5: {
                    const std::vector<Port> ports = Ports(of);
                    if (ports.empty()) break;
                    return Fill(R"({"do": "mirror", "of": "$1", "about": $2, "normal": $3})", of, ports[0].at,
                                pick(2) ? AcGeVector3d::kXAxis : AcGeVector3d::kYAxis);
                }
                case 6:
                    if (objects.size() > 10) return Fill(R"({"do": "erase", "of": "$1"})", of);
                    break;
                case 7: return Fill(R"({"do": "move", "of": "$1", "by": $2, "end": "cancel"})", of, by());
                case 8:
                case 9: return R"({"do": "undo"})";
                case 10: return R"({"do": "redo"})";
                case 11:
                case 12:
                    // The two formats take turns; DXF holds no record, so opening it joins the drawing again.
                    if (pick(4) == 0)
                        return Fill(R"({"do": "save", "path": "$1"} {"do": "open", "path": "$1"})",
                                    TempPath(saves_++ % 2 == 0 ? "edited.drw" : "edited.dxf"));
                    break;
            }
        }
    }

    /// Runs a step, and gives why it failed, if it did. An object may refuse an edit, such as a grip that does not
    /// apply to its shape; the drawing must then be as it was, which the checks after an ask and the final undoing
    /// show.
    std::string Try(const std::string& step) {
        try {
            Do(step);
            return "";
        } catch (const std::runtime_error& error) {
            const std::string what = error.what();
            const std::size_t answer = what.find("answered ");
            if (answer == std::string::npos) throw;
            Ask("", "state");
            return what.substr(answer + 9);
        }
    }

    /// Draws the network, opens it afresh, runs the steps that `next` gives until it gives none, and undoes everything.
    /// `name` names the run in a failure, with its steps.
    void Edit(const std::string& name, const std::function<std::optional<std::string>()>& next) {
        std::vector<std::string> steps;
        const auto told = [&] {
            std::ostringstream text;
            text << name << ", steps:";
            for (const std::string& step : steps) text << "\n  " << step;
            return text.str();
        };
        try {
            Draw();
            SaveAndOpen("drw");
            first_ = Snapshot();
            while (!HasFailure()) {
                const std::optional<std::string> step = next();
                if (!step) break;
                steps.push_back(*step);
                if (const std::string refusal = Try(steps.back()); !refusal.empty()) {
                    steps.back() += "  (refused: " + refusal + ")";
                } else if (steps.back().find(R"("open")") != std::string::npos) {
                    first_ = Snapshot();
                }
            }
            // Opening a drawing starts its undo history afresh.
            for (int undone = 0, done = std::ssize(steps); !HasFailure(); ++undone) {
                steps.push_back(R"({"do": "undo"})");
                if (const std::string refusal = Try(steps.back()); !refusal.empty()) {
                    EXPECT_THAT(refusal, testing::HasSubstr("nothing to undo"));
                    break;
                }
                ASSERT_LE(undone, done) << "More is undone than was done";
            }
            if (!HasFailure()) {
                EXPECT_EQ(Snapshot(), first_) << "Undoing everything does not give the drawing back";
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        if (HasFailure()) ADD_FAILURE() << told();
    }

    std::string first_;  ///< The drawing as it was last opened.
    int saves_ = 0;
};

// With 200 steps, seeds 1 to 2200 keep every joint on both sides and give the drawing back.
TEST_F(RandomEditingTest, EditsKeepTheRecordAndUndoGivesTheDrawingBack) {
    const int first = FromEnvironment("RANDOM_EDITING_FIRST_SEED", 1);
    const int seeds = FromEnvironment("RANDOM_EDITING_SEEDS", 3);
    const int count = FromEnvironment("RANDOM_EDITING_STEPS", 200);
    for (int seed = first; seed < first + seeds && !HasFailure(); ++seed) {
        Restart();
        std::mt19937 random(static_cast<unsigned>(seed));
        int taken = 0;
        Edit("seed " + std::to_string(seed), [&]() -> std::optional<std::string> {
            if (taken++ == count) return std::nullopt;
            return NextStep(random);
        });
    }
}

// A duct notes in its map what its drawing found at each end. With its neighbour erased it is drawn, as the erasure's
// covers are looked for, and notes that its start is free; undoing the erasure does not draw it again, so the note
// stays until its next drawing.
TEST_F(RandomEditingTest, UndoGivesTheDrawingBackWhateverItsDuctsLastNoted) {
    Do(R"({"do": "add", "as": "a", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [0, 0, 3000], "End": [4000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}}
          {"do": "add", "as": "b", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
           "Start": [4000, 0, 3000], "End": [8000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}})");
    SaveAndOpen("drw");
    const std::string first = Snapshot();
    ASSERT_EQ(Map("b").Get(L"I17", 0), 1);

    Do(R"({"do": "erase", "of": "a"} {"do": "undo"})");
    EXPECT_EQ(Snapshot(), first);
    EXPECT_EQ(Joined("b"), (std::vector<std::string>{"a", ""}));
    Ask("b", "draw2d");
    EXPECT_EQ(Map("b").Get(L"I17", 0), 1) << "Drawing the duct again notes its start as joined once more";
}

// Runs again the steps that a failure printed, one a line, from the file that RANDOM_EDITING_REPLAY names: to cut a
// failing sequence down by hand or by a script. Where the steps saved and opened, this run's own folder is used.
TEST_F(RandomEditingTest, ReplaysTheStepsOfAFailure) {
    const char* path = std::getenv("RANDOM_EDITING_REPLAY");
    if (!path) GTEST_SKIP() << "RANDOM_EDITING_REPLAY names no file of steps";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path << " cannot be read";
    std::vector<std::string> steps;
    const std::regex savedAt(R"re("path": "[^"]*(\.[a-z]+)")re");
    // In the format that it was saved in.
    const std::string here = R"("path": ")" + TempPath("edited") + R"($1")";
    for (std::string line; std::getline(file, line);) {
        if (const std::size_t refused = line.find("  (refused"); refused != std::string::npos) line.resize(refused);
        if (line.find('{') != std::string::npos) steps.push_back(std::regex_replace(line, savedAt, here));
    }
    std::size_t next = 0;
    Edit(std::string("replayed ") + path, [&]() -> std::optional<std::string> {
        if (next == steps.size()) return std::nullopt;
        return steps[next++];
    });
}

}  // namespace
