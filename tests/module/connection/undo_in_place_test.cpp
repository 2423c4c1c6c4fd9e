// Undo and redo where several ports share one place, as where objects are copied onto themselves. The record alone
// cannot tell which of the objects there was joined to which; what undo gives back with each object can, where both
// sides of a joint say the same. The fixture checks after every step that the record holds exactly the objects' ports
// and that each joint is known to both of its objects.
#include <cmath>
#include <utility>

#include "connection/interfaces_obj.h"
#include "support/console_test.h"

namespace {

using testing::ElementsAre;

class UndoInPlaceTest : public ConsoleTest {
protected:
    UndoInPlaceTest() { Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})"); }

    /// A fitting of the catalogue with a 1500 long run from each of its ports, named r0, r1, ... in port order.
    void AddWithRuns(const std::string& catalogue, const std::string& fitting) {
        AddFromCatalogue(catalogue, fitting);
        const AcGeVector3d up = Open<TDbInterfacesObj>(fitting)->normal();
        const bool isTray = Map(fitting).Get(L"FitSrv", L"") == L"CabFit";
        const std::vector<Port> ports = Ports(fitting);
        for (int i = 0; i < std::ssize(ports); ++i) {
            const std::string section =
                isTray ? Fill(R"("FitSrv": "CabFit", "B": $1, "H": $2)", ports[i].width, ports[i].height)
                       : Fill(R"("FitSrv": "HvacFit", "R2": $1, "R3": $2, "I0": $3)", ports[i].width, ports[i].height,
                              ports[i].type);
            Do(R"({"do": "add", "as": "r$1", "class": "$2", "map": {"Runtime": 1, "Start": $3, "End": $4,
                   "Normal": $5, $6}})",
               i, isTray ? "TDbECabletry" : "TDbHvacDuct", ports[i].at, ports[i].at + ports[i].out.normal() * 1500, up,
               section);
        }
    }

    /// Every object of model space by name, with the names joined at its ports.
    using Joints = std::vector<std::pair<std::string, std::vector<std::string>>>;
    Joints AllJoints() {
        Joints joints;
        for (const JsonView& object : Ask("", "objects").Items()) {
            joints.emplace_back(object["id"].Text(), Joined(object["id"].Text()));
        }
        return joints;
    }
};

// The reducer's ports: (1000, 0, 3000) facing +X, with r0, and (705, 0, 3000) facing −X, with r1. The first copy lays
// a reducer and r0 on themselves; the second another reducer and r1. Each place then holds three reducer ports and
// two or three run ends, and only which was joined to which tells the drawing apart from another.
TEST_F(UndoInPlaceTest, RedoOfCopiesInPlaceGivesBackWhichReducerEachRunWasJoinedTo) {
    AddWithRuns("duct_reducer", "reducer-rect");
    Do(R"({"do": "copy", "of": ["r0", "reducer-rect"], "by": [0, 0, 0], "as": ["r0c", "rc"]})");
    // The copied reducer takes the copied run at its wide end and the uncopied r1 at its narrow one.
    const auto expectFirstCopy = [&] {
        EXPECT_THAT(Joined("reducer-rect"), ElementsAre("r0", ""));
        EXPECT_THAT(Joined("rc"), ElementsAre("r0c", "r1"));
        EXPECT_THAT(Joined("r0"), ElementsAre("reducer-rect", ""));
        EXPECT_THAT(Joined("r0c"), ElementsAre("rc", ""));
        EXPECT_THAT(Joined("r1"), ElementsAre("rc", ""));
    };
    expectFirstCopy();
    Do(R"({"do": "copy", "of": ["r1", "reducer-rect"], "by": [0, 0, 0], "as": ["r1c", "rcc"]})");
    // The second copied reducer takes the free ends of both original runs; the copied r1 joins the original reducer,
    // and the first copy lets r1 go.
    const auto expectSecondCopy = [&] {
        EXPECT_THAT(Joined("reducer-rect"), ElementsAre("", "r1c"));
        EXPECT_THAT(Joined("rc"), ElementsAre("r0c", ""));
        EXPECT_THAT(Joined("rcc"), ElementsAre("r0", "r1"));
        EXPECT_THAT(Joined("r0"), ElementsAre("rcc", ""));
        EXPECT_THAT(Joined("r1"), ElementsAre("rcc", ""));
        EXPECT_THAT(Joined("r0c"), ElementsAre("rc", ""));
        EXPECT_THAT(Joined("r1c"), ElementsAre("reducer-rect", ""));
    };
    expectSecondCopy();
    for (int round = 0; round < 2; ++round) {
        Do(R"({"do": "undo"})");
        expectFirstCopy();
        EXPECT_EQ(CountOf("TDbHvacFitting"), 2);
        Do(R"({"do": "redo"})");
        expectSecondCopy();
    }
}

// The elbow turns from (950, 0, 3000) facing −X and (1500, 550, 3000) facing +Y. Copied onto itself with both runs,
// it is turned 90° about its second port, which then faces −X: r0 goes with it, and r1 stays joined to it apart,
// facing the copy's port there. Moving r1 off and back must not hand it to the copy, which r1's own copy holds.
TEST_F(UndoInPlaceTest, UndoOfAMoveGivesARunBackToTheTurnedElbowAndNotToItsCopy) {
    AddWithRuns("duct_elbow", "elbow-level-rect-arc");
    Do(R"({"do": "copy", "of": ["elbow-level-rect-arc", "r0", "r1"], "by": [0, 0, 0], "as": ["ec", "r0c", "r1c"]}
          {"do": "rotate", "of": "elbow-level-rect-arc", "about": [1500, 550, 3000], "degrees": 90})");
    const std::vector<Port> turned = Ports("elbow-level-rect-arc");
    EXPECT_THAT(turned[0].at, IsAt(2050, 0, 3000));
    EXPECT_THAT(turned[1].at, IsAt(1500, 550, 3000));
    EXPECT_THAT(turned[1].out, IsAlong(-1, 0, 0));
    const auto expectTurned = [&] {
        EXPECT_THAT(Ports("r1")[0].at, IsAt(1500, 550, 3000));
        EXPECT_THAT(Joined("elbow-level-rect-arc"), ElementsAre("r0", "r1"));
        EXPECT_THAT(Joined("ec"), ElementsAre("r0c", "r1c"));
        EXPECT_THAT(Joined("r1"), ElementsAre("elbow-level-rect-arc", ""));
        EXPECT_THAT(Joined("r1c"), ElementsAre("ec", ""));
    };
    expectTurned();

    Do(R"({"do": "move", "of": "r1", "by": [-1900, 200, 0]})");
    const auto expectMoved = [&] {
        EXPECT_THAT(Ports("r1")[0].at, IsAt(-400, 750, 3000));
        EXPECT_THAT(Joined("elbow-level-rect-arc"), ElementsAre("r0", "r1"));
        EXPECT_THAT(Joined("ec"), ElementsAre("r0c", "r1c"));
    };
    expectMoved();
    for (int round = 0; round < 2; ++round) {
        Do(R"({"do": "undo"})");
        expectTurned();
        Do(R"({"do": "redo"})");
        expectMoved();
    }
}

// Turned 315° about (400, 550, 3000), the elbow's ports go to (400, −227.8) and (1177.8, −227.8), off its runs, which
// stay joined to it apart. A copy of its own copy and run laid where it was keeps its own run at (950, 0), where the
// elbow keeps r0 and its copy r0c, and takes over r1, the first run that meets its other port; undoing that copy gives
// r1 back to the elbow, though neither meets it.
TEST_F(UndoInPlaceTest, UndoGivesRunsBackToAnElbowTheyAreJoinedToApart) {
    AddWithRuns("duct_elbow", "elbow-level-rect-arc");
    Do(R"({"do": "copy", "of": ["elbow-level-rect-arc", "r0", "r1"], "by": [0, 0, 0], "as": ["ec", "r0c", "r1c"]}
          {"do": "rotate", "of": "elbow-level-rect-arc", "about": [400, 550, 3000], "degrees": 315})");
    EXPECT_THAT(Ports("elbow-level-rect-arc")[0].at, IsAt(400, 550 - 550 * std::sqrt(2.0), 3000));
    EXPECT_THAT(Ports("r0")[0].at, IsAt(950, 0, 3000));
    const auto expectApart = [&] {
        EXPECT_THAT(Joined("elbow-level-rect-arc"), ElementsAre("r0", "r1"));
        EXPECT_THAT(Joined("r0"), ElementsAre("elbow-level-rect-arc", ""));
        EXPECT_THAT(Joined("r1"), ElementsAre("elbow-level-rect-arc", ""));
        EXPECT_THAT(Joined("ec"), ElementsAre("r0c", "r1c"));
        EXPECT_THAT(Joined("r0c"), ElementsAre("ec", ""));
    };
    expectApart();

    Do(R"({"do": "copy", "of": ["r0c", "ec"], "by": [0, 0, 0], "as": ["r0cc", "ecc"]})");
    EXPECT_THAT(Joined("elbow-level-rect-arc"), ElementsAre("r0", ""));
    EXPECT_THAT(Joined("ecc"), ElementsAre("r0cc", "r1"));
    EXPECT_THAT(Joined("ec"), ElementsAre("r0c", "r1c"));
    EXPECT_THAT(Joined("r0c"), ElementsAre("ec", ""));
    const Joints copied = AllJoints();
    for (int round = 0; round < 2; ++round) {
        Do(R"({"do": "undo"})");
        expectApart();
        Do(R"({"do": "redo"})");
        EXPECT_EQ(AllJoints(), copied);
    }
}

// The same two edits for fittings of every kind, ducts and trays: each undo gives back the joints of the step before,
// and each redo those of the step after, exactly.
TEST_F(UndoInPlaceTest, UndoAndRedoOfEditsAtSharedPlacesGiveTheJointsBackExactly) {
    const std::pair<const char*, const char*> fittings[] = {
        {"duct_elbow", "elbow-level-rect-arc"}, {"duct_tee", "tee-rect-normal"},  {"tray_cross", "cross-trough"},
        {"tray_elbow", "elbow-trough-flat-90"}, {"tray_offset", "offset-z-left"}, {"duct_flange", "flange-rect-open"},
        {"duct_reducer", "reducer-rect"},
    };
    for (const auto& [catalogue, fitting] : fittings) {
        SCOPED_TRACE(fitting);
        Restart();
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        AddWithRuns(catalogue, fitting);
        const AcGePoint3d pivot = Ports(fitting)[1].at;
        const std::string edits[] = {
            Fill(R"({"do": "copy", "of": ["r0", "$1"], "by": [0, 0, 0], "as": ["r0c", "fc"]})", fitting),
            Fill(R"({"do": "copy", "of": ["r1", "$1"], "by": [0, 0, 0], "as": ["r1c", "fcc"]})", fitting),
            Fill(R"({"do": "rotate", "of": "$1", "about": $2, "degrees": 90})", fitting, pivot),
            R"({"do": "move", "of": "r1", "by": [-1900, 200, 0]})",
        };
        std::vector<Joints> states = {AllJoints()};
        for (const std::string& edit : edits) {
            Do(edit);
            states.push_back(AllJoints());
        }
        for (int step = std::ssize(edits); step > 0; --step) {
            Do(R"({"do": "undo"})");
            EXPECT_EQ(AllJoints(), states[step - 1]) << "undoing " << edits[step - 1];
        }
        for (int step = 1; step <= std::ssize(edits); ++step) {
            Do(R"({"do": "redo"})");
            EXPECT_EQ(AllJoints(), states[step]) << "redoing " << edits[step - 1];
        }
    }
}

}  // namespace
