// Seeded random sequences of editing commands on a mixed network. The fixture checks after every step that nothing is
// left open and that the connection record holds exactly the objects' ports; here, saving and opening the drawing must
// keep it as it was, in either format, and undoing everything since the drawing was last opened must give it back as
// it was. A failure names its seed and its steps.
//
// RANDOM_EDITING_SEEDS sets how many seeds run (default 3), RANDOM_EDITING_FIRST_SEED the first of them (default 1),
// and RANDOM_EDITING_STEPS how many steps each takes (default 200). RANDOM_EDITING_REPLAY runs printed steps again.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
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

    /// What an edit, its undoing or a save and open may touch of one object: its class, its map, key by key in its
    /// order, and its ports with their partners.
    struct ObjectState {
        std::string className;
        std::vector<std::pair<std::string, std::string>> map;
        std::vector<std::string> ports;
        bool operator==(const ObjectState&) const = default;
    };
    /// Each object of model space, in its order, by name.
    using DrawingState = std::vector<std::pair<std::string, ObjectState>>;

    DrawingState Snapshot() {
        DrawingState drawing;
        for (const JsonView& object : Ask("", "objects").Items()) {
            const std::string name = object["id"].Text();
            ObjectState state{object["class"].Text()};
            const bool isDuct = state.className == "TDbHvacDuct";
            for (const JsonView& field : Ask(name, "map").Fields()) {
                if (!isDuct || !IsDrawingNote(field.Name()))
                    state.map.emplace_back(field.Name(), Rounded(field.Dump()));
            }
            for (const JsonView& port : Ask(name, "ports").Items()) state.ports.push_back(Rounded(port.Dump()));
            drawing.emplace_back(name, std::move(state));
        }
        return drawing;
    }

    /// The text with its reals to ten places. A fitting's map keeps points that each drawing works out afresh from its
    /// others, and a save and open may draw it again: they may come back a last digit off.
    static std::string Rounded(const std::string& text) {
        static const std::regex real(R"(-?[0-9]+\.[0-9]+(e[-+]?[0-9]+)?)");
        std::string rounded;
        auto from = text.cbegin();
        for (std::sregex_iterator found(text.begin(), text.end(), real), end; found != end; ++found) {
            rounded.append(from, (*found)[0].first);
            std::array<char, 32> digits{};
            std::snprintf(digits.data(), digits.size(), "%.10g", std::stod((*found)[0].str()));
            rounded += digits.data();
            from = (*found)[0].second;
        }
        return rounded.append(from, text.cend());
    }

    /// Each object's ports, by name.
    std::map<std::string, std::vector<Port>> PortsByName() {
        std::map<std::string, std::vector<Port>> ports;
        for (const JsonView& object : Ask("", "objects").Items())
            ports[object["id"].Text()] = Ports(object["id"].Text());
        return ports;
    }

    /// A drawing opened without its record joins free ports where they meet, as it must: it cannot tell them from
    /// ports joined there. Two such ports, both free before the save, may come back joined to each other, with the
    /// partner keys that say so; the reopened drawing is given back their former state for the comparison.
    static void ForgiveMeetingFreePorts(const DrawingState& saved,
                                        const std::map<std::string, std::vector<Port>>& before,
                                        const std::map<std::string, std::vector<Port>>& after, DrawingState& reopened) {
        const std::map<std::string, const ObjectState*> was = ByName(saved);
        // Free as saved: a port joined to an erased object counts as free, as the file keeps no erased object.
        const auto freeBefore = [&](const std::string& name, const AcGePoint3d& at) {
            const auto ports = before.find(name);
            const auto state = was.find(name);
            if (ports == before.end() || state == was.end()) return false;
            for (std::size_t i = 0; i < ports->second.size() && i < state->second->ports.size(); ++i) {
                if (ports->second[i].at.isEqualTo(at, AcGeTol()) &&
                    state->second->ports[i].find(R"("joined":null)") != std::string::npos) {
                    return true;
                }
            }
            return false;
        };
        for (auto& [name, state] : reopened) {
            const auto ours = after.find(name);
            const auto then = was.find(name);
            if (ours == after.end() || then == was.end() || then->second->ports.size() != state.ports.size()) continue;
            for (std::size_t i = 0; i < ours->second.size() && i < state.ports.size(); ++i) {
                const Port& port = ours->second[i];
                const auto theirs = after.find(port.joined);
                if (port.joined.empty() || theirs == after.end() || !freeBefore(name, port.at)) continue;
                const bool meets = std::ranges::any_of(theirs->second, [&](const Port& other) {
                    return other.joined == name && other.at.isEqualTo(port.at, AcGeTol()) &&
                           other.out.normal().isEqualTo(-port.out.normal(), AcGeTol()) &&
                           freeBefore(port.joined, other.at);
                });
                if (!meets) continue;
                state.ports[i] = then->second->ports[i];
                // A partner key that the joint wrote goes back to what it held, or goes where the object had none,
                // as a run's far end that was never joined has none.
                std::erase_if(state.map, [&](std::pair<std::string, std::string>& entry) {
                    auto& [key, value] = entry;
                    if (!key.starts_with("IdCNT") || value.find('"' + port.joined + '"') == std::string::npos) {
                        return false;
                    }
                    const auto old =
                        std::ranges::find(then->second->map, key, &std::pair<std::string, std::string>::first);
                    if (old == then->second->map.end()) return true;
                    value = old->second;
                    return false;
                });
            }
        }
    }

    /// What differs between two states of the drawing, object by object: for a failure to show.
    static std::string Differences(const DrawingState& before, const DrawingState& after) {
        const std::map<std::string, const ObjectState*> was = ByName(before);
        const std::map<std::string, const ObjectState*> is = ByName(after);
        std::ostringstream text;
        for (const auto& [name, then] : was) {
            const auto now = is.find(name);
            if (now == is.end()) {
                text << "\n  " << name << " " << then->className << " is gone";
            } else if (*now->second != *then) {
                text << "\n  " << name << " " << then->className << ":";
                Compare(*then, *now->second, text);
            }
        }
        for (const auto& [name, now] : is) {
            if (!was.contains(name)) text << "\n  " << name << " " << now->className << " is new";
        }
        if (text.str().empty() && before != after) text << "\n  the objects are in another order";
        return text.str();
    }

    /// The drawing as a save files it. A save writes no erased object, so an id that names one, in a map or as a
    /// port's partner, comes back null; a port joined to an erased object already counts as free.
    static DrawingState AsSaved(DrawingState drawing) {
        const std::map<std::string, const ObjectState*> live = ByName(drawing);
        const std::regex named(R"re(("id":|"joined":)"([^"]*)")re");
        const auto filed = [&](const std::string& value) {
            std::string text;
            auto from = value.cbegin();
            for (std::sregex_iterator found(value.begin(), value.end(), named), end; found != end; ++found) {
                text.append(from, (*found)[0].first);
                text += live.contains((*found)[2].str()) ? (*found)[0].str() : (*found)[1].str() + "null";
                from = (*found)[0].second;
            }
            return text.append(from, value.cend());
        };
        for (auto& [name, state] : drawing) {
            for (auto& [key, value] : state.map) value = filed(value);
            for (std::string& port : state.ports) port = filed(port);
        }
        return drawing;
    }

    /// Whether the drawing is as it was, and if not, how it differs.
    static testing::AssertionResult Same(const DrawingState& was, const DrawingState& is) {
        if (was == is) return testing::AssertionSuccess();
        return testing::AssertionFailure() << Differences(was, is);
    }

    static std::map<std::string, const ObjectState*> ByName(const DrawingState& drawing) {
        std::map<std::string, const ObjectState*> objects;
        for (const auto& [name, state] : drawing) objects[name] = &state;
        return objects;
    }

    static void Compare(const ObjectState& then, const ObjectState& now, std::ostringstream& text) {
        if (then.className != now.className) text << "\n    class " << then.className << " -> " << now.className;
        const std::map<std::string, std::string> was(then.map.begin(), then.map.end());
        const std::map<std::string, std::string> is(now.map.begin(), now.map.end());
        for (const auto& [key, value] : was) {
            const auto found = is.find(key);
            if (found == is.end()) {
                text << "\n    " << key << ": " << value << " -> (none)";
            } else if (found->second != value) {
                text << "\n    " << key << ": " << value << " -> " << found->second;
            }
        }
        for (const auto& [key, value] : is) {
            if (!was.contains(key)) text << "\n    " << key << ": (none) -> " << value;
        }
        if (was == is && then.map != now.map) text << "\n    the map's keys are in another order";
        for (std::size_t i = 0; i < std::max(then.ports.size(), now.ports.size()); ++i) {
            const std::string a = i < then.ports.size() ? then.ports[i] : "(none)";
            const std::string b = i < now.ports.size() ? now.ports[i] : "(none)";
            if (a != b) text << "\n    port " << i << ": " << a << "\n         -> " << b;
        }
    }

    /// Whether a duct's key holds what its drawing last found at one of its ends. Each drawing writes these afresh,
    /// leaving no undo record, and only an explosion reads them back: they tell when the duct was last drawn, not what
    /// the drawing holds, and undo has nothing of theirs to give back.
    static bool IsDrawingNote(std::string_view key) {
        for (const auto& notes : {duct_keys::kCarriesOn, duct_keys::kPortJoined}) {
            for (const keys::Key note : notes) {
                if (std::ranges::equal(key, note.view())) return true;
            }
        }
        return false;
    }

    /// Model space's objects by name, with their classes.
    std::vector<std::pair<std::string, std::string>> Objects() {
        std::vector<std::pair<std::string, std::string>> objects;
        for (const JsonView& object : Ask("", "objects").Items()) {
            objects.emplace_back(object["id"].Text(), object["class"].Text());
        }
        return objects;
    }

    /// The next step: an edit of a random object by a random amount, or an undo, redo, save and open. Three edits
    /// that random amounts almost never make come with odds of their own: copying an object with its neighbours onto
    /// themselves, which leaves two joints at each place, turning an object alone about one of its ports, and moving a
    /// fitting alone off its runs.
    std::string NextStep(std::mt19937& random) {
        const std::vector<std::pair<std::string, std::string>> objects = Objects();
        const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        const auto [of, ofClass] =
            objects.empty() ? std::pair<std::string, std::string>() : objects[pick(std::ssize(objects))];
        const auto by = [&] {
            return AcGeVector3d(100.0 * (pick(41) - 20), 100.0 * (pick(41) - 20), pick(4) == 0 ? 100.0 * pick(7) : 0);
        };
        for (;;) {
            switch (pick(16)) {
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
                case 13: {
                    std::vector<std::string> network{of};
                    for (const Port& port : Ports(of)) {
                        if (!port.joined.empty() && std::ranges::find(network, port.joined) == network.end()) {
                            network.push_back(port.joined);
                        }
                    }
                    if (network.size() == 1) break;
                    std::string names;
                    for (const std::string& name : network) names += Fill(R"($1"$2")", names.empty() ? "" : ", ", name);
                    return Fill(R"({"do": "copy", "of": [$1], "by": [0, 0, 0]})", names);
                }
                case 14: {
                    const std::vector<Port> ports = Ports(of);
                    if (ports.empty()) break;
                    return Fill(R"({"do": "rotate", "of": "$1", "about": $2, "degrees": $3})", of,
                                ports[pick(std::ssize(ports))].at, 45 * (1 + pick(7)));
                }
                case 15: {
                    if (ofClass == "TDbHvacDuct" || ofClass == "TDbECabletry") break;
                    const std::vector<Port> ports = Ports(of);
                    if (std::ranges::none_of(ports, [](const Port& port) { return !port.joined.empty(); })) break;
                    return Fill(R"({"do": "move", "of": "$1", "by": $2})", of, by());
                }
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
                const bool reopens = step->find(R"("open")") != std::string::npos;
                const DrawingState saved = reopens ? AsSaved(Snapshot()) : DrawingState();
                const auto portsSaved = reopens ? PortsByName() : std::map<std::string, std::vector<Port>>();
                if (const std::string refusal = Try(steps.back()); !refusal.empty()) {
                    steps.back() += "  (refused: " + refusal + ")";
                } else if (reopens) {
                    first_ = Snapshot();
                    DrawingState reopened = first_;
                    if (step->find(".dxf") != std::string::npos) {
                        ForgiveMeetingFreePorts(saved, portsSaved, PortsByName(), reopened);
                    }
                    EXPECT_TRUE(Same(saved, reopened))
                        << "Opening the drawing saved "
                        << (step->find(".dxf") != std::string::npos ? "as DXF" : "in the host's format")
                        << " gives it back otherwise, at step " << steps.size();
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
                EXPECT_TRUE(Same(first_, Snapshot())) << "Undoing everything does not give the drawing back";
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        if (HasFailure()) ADD_FAILURE() << told();
    }

    DrawingState first_;  ///< The drawing as it was last opened.
    int saves_ = 0;
};

// CI runs three seeds of 200 steps; with 200 steps, seeds 1 to 1000 keep every joint through every save and open and
// give the drawing back. A run stops at its first failing seed, so a survey of many seeds runs one seed to a process.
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
    const DrawingState first = Snapshot();
    ASSERT_EQ(Map("b").Get(L"I17", 0), 1);

    Do(R"({"do": "erase", "of": "a"} {"do": "undo"})");
    EXPECT_TRUE(Same(first, Snapshot()));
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
