// Real ducts and fittings joined into a network, edited by the commands that a user gives.
#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>

#include "cad/editor/command.h"
#include "connection/interfaces_obj.h"
#include "connection/working_record.h"
#include "support/console_test.h"
#include "support/file_bytes.h"
#include "support/record_check.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A duct from (-3000, 0, 0) to an elbow at (-1000, 0, 0), which turns through the origin to (0, 1000, 0), where a
/// second duct runs on to (0, 3000, 0).
class NetworkTest : public ConsoleTest {
protected:
    NetworkTest() { Draw(); }

    void Draw() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        AddDuct("a", {-3000, 0, 0}, {-1000, 0, 0});
        Do(R"({"do": "add", "as": "e", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2, "I4": 1,
               "I0": 0, "Pt0": [-1000, 0, 0], "Pt1": [0, 0, 0], "Pt2": [0, 1000, 0], "R5": 400.0, "R7": 400.0,
               "R3": 200.0}})");
        AddDuct("b", {0, 1000, 0}, {0, 3000, 0});
    }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": 400.0, "R3": 200.0}})",
           name, start, end);
    }

    /// The record's entries as "owner (x, y, z) partner", in the record's order, which is the order that a save files.
    std::vector<std::string> Record() {
        std::vector<std::string> entries;
        for (const JsonView& entry : Ask("", "record").Items()) {
            const AcGePoint3d at = entry["at"].Point();
            entries.push_back(Fill("$1 ($2, $3, $4) $5", entry["owner"].Text(), at.x, at.y, at.z,
                                   entry["joined"].IsNull() ? "free" : entry["joined"].Text()));
        }
        return entries;
    }

    /// The same, each owner's in the order of its ports.
    std::vector<std::string> RecordByOwner() {
        std::vector<std::string> entries = Record();
        std::ranges::stable_sort(entries, {}, [](const std::string& entry) { return entry.front(); });
        return entries;
    }

    void ExpectJoined() {
        EXPECT_THAT(Joined("a"), ElementsAre("", "e"));
        EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
        EXPECT_THAT(Joined("b"), ElementsAre("e", ""));
    }
};

TEST_F(NetworkTest, UndoAndRedoOfAMoveKeepTheJoints) {
    ExpectJoined();
    Do(R"({"do": "move", "of": "a", "by": [0, -500, 0]})");
    // The elbow and the far duct follow the moved end.
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 500, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 500, 0));
    ExpectJoined();
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ports("e")[1].at, IsAt(0, 1000, 0));
    ExpectJoined();
    Do(R"({"do": "redo"})");
    EXPECT_THAT(Ports("b")[0].at, IsAt(0, 500, 0));
    ExpectJoined();
}

TEST_F(NetworkTest, ObjectsMovedApartStayJoinedThroughUndoAndRedo) {
    Do(R"({"do": "set", "context": {"MoveAss": "0"}} {"do": "move", "of": "a", "by": [0, -500, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-1000, 0, 0));
    ExpectJoined();
    Do(R"({"do": "undo"} {"do": "redo"})");
    EXPECT_THAT(Ports("a")[1].at, IsAt(-1000, -500, 0));
    ExpectJoined();
}

// Two ducts joined end to start at (2000, 0, 3000), with no object following another. The first, "d", is turned alone
// by 180 degrees about its middle, so that its ends change places: its start comes to (2000, 0, 3000), facing +X, onto
// the start of "p", which faces it, and stays free, while its end comes to (0, 0, 3000) and stays joined to "p" apart,
// as the turn leaves it. Carrying both by one transform changes nothing that they are to each other, so each step
// below leaves every joint and key where it was, and undo and redo give back the drawing before and after it.
TEST_F(NetworkTest, DuctsCarriedTogetherKeepTheJointThatATurnLeftApart) {
    // Where the two ducts meet, where the turned one's end lies, and the far end of "p", each as a step leaves them.
    const auto expectJointLeftApart = [&](const AcGePoint3d& meeting, const AcGePoint3d& turnedEnd,
                                          const AcGePoint3d& farEnd) {
        EXPECT_THAT(Ports("d")[0].at, IsAt(meeting));
        EXPECT_THAT(Ports("d")[0].out, IsAlong(farEnd - meeting));
        EXPECT_THAT(Ports("p")[0].at, IsAt(meeting));
        EXPECT_THAT(Ports("d")[1].at, IsAt(turnedEnd));
        EXPECT_THAT(Joined("d"), ElementsAre("", "p"));
        EXPECT_THAT(Joined("p"), ElementsAre("d", ""));
        const TDbXDataMap turned = Map("d");
        EXPECT_FALSE(turned.Has(L"IdCNT1"));
        EXPECT_EQ(turned.Get(L"IdCNT2", AcDbObjectId()), Id("p"));
        EXPECT_EQ(Map("p").Get(L"IdCNT1", AcDbObjectId()), Id("d"));
        EXPECT_THAT(RecordByOwner(), ElementsAre(Fill("d ($1, $2, $3) free", meeting.x, meeting.y, meeting.z),
                                                 Fill("d ($1, $2, $3) p", turnedEnd.x, turnedEnd.y, turnedEnd.z),
                                                 Fill("p ($1, $2, $3) d", meeting.x, meeting.y, meeting.z),
                                                 Fill("p ($1, $2, $3) free", farEnd.x, farEnd.y, farEnd.z)));
    };
    const struct {
        const char* step;
        AcGePoint3d meeting;
        AcGePoint3d turnedEnd;
        AcGePoint3d farEnd;
    } carries[] = {
        {R"({"do": "move", "of": ["d", "p"], "by": [500, 300, 0]})",
         {2500, 300, 3000},
         {500, 300, 3000},
         {4500, 300, 3000}},
        {R"({"do": "move", "of": ["p", "d"], "by": [0, 0, 700]})", {2000, 0, 3700}, {0, 0, 3700}, {4000, 0, 3700}},
        // A quarter turn about (0, 0, 3000), which the turned end lies on.
        {R"({"do": "rotate", "of": ["d", "p"], "about": [0, 0, 3000], "degrees": 90})",
         {0, 2000, 3000},
         {0, 0, 3000},
         {0, 4000, 3000}},
        // Mirrored across y = 1000.
        {R"({"do": "mirror", "of": ["d", "p"], "about": [0, 1000, 3000], "normal": [0, 1, 0]})",
         {2000, 2000, 3000},
         {0, 2000, 3000},
         {4000, 2000, 3000}},
        {R"({"do": "scale", "of": ["d", "p"], "about": [0, 0, 3000], "factor": 2})",
         {4000, 0, 3000},
         {0, 0, 3000},
         {8000, 0, 3000}},
    };
    for (const auto& [step, meeting, turnedEnd, farEnd] : carries) {
        SCOPED_TRACE(step);
        Restart();
        Do(R"({"do": "set", "context": {"AutoOffset": 0}})");
        AddDuct("d", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("p", {2000, 0, 3000}, {4000, 0, 3000});
        Do(R"({"do": "rotate", "of": "d", "about": [1000, 0, 3000], "degrees": 180})");
        expectJointLeftApart({2000, 0, 3000}, {0, 0, 3000}, {4000, 0, 3000});
        Do(step);
        expectJointLeftApart(meeting, turnedEnd, farEnd);
        Do(R"({"do": "undo"})");
        expectJointLeftApart({2000, 0, 3000}, {0, 0, 3000}, {4000, 0, 3000});
        Do(R"({"do": "redo"})");
        expectJointLeftApart(meeting, turnedEnd, farEnd);
    }
}

// The two ducts of the test before, with the joint left apart, and "d" then moved alone by (0, 500, 0): its free start
// lies at (2000, 500, 3000) and its end, joined to "p" apart, at (0, 500, 3000). Moving "p" by (0, 500, 0) too brings
// its start onto the free start, where the joint is made again and the end set free, however the move and the
// transforms after it are settled: by one command each, by a holding command that settles the batches of several at
// its end, or with messages that wait while undo runs and are settled at once. In the last two, one settling meets
// two transforms of "p" and one of "d", the same as the last of "p"'s: the two must not pass for carried together.
TEST_F(NetworkTest, APortMovedOntoAFreePortTakesItHoweverItsTransformsAreSettled) {
    const std::vector<std::string> rotated = {"d (-500.0, 2000.0, 3000.0) p", "d (-500.0, 0.0, 3000.0) free",
                                              "p (-500.0, 2000.0, 3000.0) d", "p (-500.0, 4000.0, 3000.0) free"};
    const struct {
        const char* name;
        std::function<void()> steps;
        std::vector<std::string> record;
    } cases[] = {
        // The same offset as the move of "d" before, which that command has settled and forgotten.
        {"one command",
         [&] { Do(R"({"do": "move", "of": "p", "by": [0, 500, 0]})"); },
         {"d (2000.0, 500.0, 3000.0) p", "d (0.0, 500.0, 3000.0) free", "p (2000.0, 500.0, 3000.0) d",
          "p (4000.0, 500.0, 3000.0) free"}},
        // A quarter turn of both about (0, 0, 3000) takes (x, y) to (-y, x).
        {"one command each",
         [&] {
             Do(R"({"do": "move", "of": "p", "by": [0, 500, 0]})");
             Do(R"({"do": "rotate", "of": ["d", "p"], "about": [0, 0, 3000], "degrees": 90})");
         },
         rotated},
        {"messages waiting while undo runs",
         [&] {
             Do(R"({"do": "set", "context": {"undo": 1}})");
             Do(R"({"do": "move", "of": "p", "by": [0, 500, 0]})");
             Do(R"({"do": "rotate", "of": ["d", "p"], "about": [0, 0, 3000], "degrees": 90})");
             Do(R"({"do": "set", "context": {"undo": 0}})");
             Do(R"({"do": "command", "name": "regen"})");
         },
         rotated},
        // Two objects make each move a batch, which the holding command keeps until it ends; both are then raised by
        // 700.
        {"batches held until a holding command ends",
         [&] {
             CheckRecordAfterSteps(false);
             RunCommand(L"wmpe", {}, [&] {
                 Do(R"({"do": "move", "of": ["p", "q"], "by": [0, 500, 0]})");
                 Do(R"({"do": "move", "of": ["d", "p"], "by": [0, 0, 700]})");
                 return Acad::eOk;
             });
             CheckRecordAfterSteps(true);
             Do(R"({"do": "command", "name": "regen"})");
         },
         {"d (2000.0, 500.0, 3700.0) p", "d (0.0, 500.0, 3700.0) free", "p (2000.0, 500.0, 3700.0) d",
          "p (4000.0, 500.0, 3700.0) free"}},
    };
    for (const auto& [name, steps, record] : cases) {
        SCOPED_TRACE(name);
        Restart();
        Do(R"({"do": "set", "context": {"AutoOffset": 0}})");
        AddDuct("d", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("p", {2000, 0, 3000}, {4000, 0, 3000});
        // Far off, to be moved with "p" alone.
        AddDuct("q", {0, 9000, 3000}, {2000, 9000, 3000});
        Do(R"({"do": "rotate", "of": "d", "about": [1000, 0, 3000], "degrees": 180})");
        Do(R"({"do": "move", "of": "d", "by": [0, 500, 0]})");
        EXPECT_THAT(Joined("d"), ElementsAre("", "p"));
        steps();
        EXPECT_THAT(Joined("d"), ElementsAre("p", ""));
        EXPECT_THAT(Joined("p"), ElementsAre("d", ""));
        EXPECT_THAT(Joined("q"), ElementsAre("", ""));
        std::vector<std::string> entries = RecordByOwner();
        std::erase_if(entries, [](const std::string& entry) { return entry.front() == 'q'; });
        EXPECT_EQ(entries, record);
    }
}

// Undo gives the record back as it was, entry for entry in its order, which is the order that a save files and the
// order in which a search at a place meets the ports there. Two drawings: ducts "d" from (0, 0) to (2000, 0) and "p"
// on to (4000, 0), joined at (2000, 0); and a tee "t" with its main ports at (0, 0) facing -X and (1200, 0) facing
// +X and its branch at (600, 700) facing +Y, with a duct from each: "w" from (-1500, 0), "e" on to (2700, 0) and "n"
// on to (600, 2200). All at the height 3000. Each is entered in the order it is added, each in the order of its ports.
TEST_F(NetworkTest, UndoGivesTheRecordBackInItsOrder) {
    const auto drawPair = [&] {
        AddDuct("d", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("p", {2000, 0, 3000}, {4000, 0, 3000});
    };
    const std::vector<std::string> pair = {"d (0.0, 0.0, 3000.0) free", "d (2000.0, 0.0, 3000.0) p",
                                           "p (2000.0, 0.0, 3000.0) d", "p (4000.0, 0.0, 3000.0) free"};
    const auto drawTee = [&] {
        Do(R"({"do": "add", "as": "t", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5,
               "Pt0": [0, 0, 3000], "Vt0": [-1, 0, 0], "Pt2": [1200, 0, 3000], "Vt1": [1, 0, 0],
               "Pt3": [600, 700, 3000], "Vt2": [0, 1, 0], "I4": 1, "I0": 0, "R5": 400.0, "R7": 400.0, "R9": 400.0,
               "R3": 200.0}})");
        AddDuct("w", {-1500, 0, 3000}, {0, 0, 3000});
        AddDuct("e", {1200, 0, 3000}, {2700, 0, 3000});
        AddDuct("n", {600, 700, 3000}, {600, 2200, 3000});
    };
    // BREAK hands the duct's id to its first piece, so that once undone the name of that piece names the duct.
    const auto tee = [](const char* east) {
        return std::vector<std::string>{Fill("t (0.0, 0.0, 3000.0) w"),
                                        Fill("t (1200.0, 0.0, 3000.0) $1", east),
                                        Fill("t (600.0, 700.0, 3000.0) n"),
                                        Fill("w (-1500.0, 0.0, 3000.0) free"),
                                        Fill("w (0.0, 0.0, 3000.0) t"),
                                        Fill("$1 (1200.0, 0.0, 3000.0) t", east),
                                        Fill("$1 (2700.0, 0.0, 3000.0) free", east),
                                        Fill("n (600.0, 700.0, 3000.0) t"),
                                        Fill("n (600.0, 2200.0, 3000.0) free")};
    };
    const struct {
        const char* edit;
        bool ofTee;
        std::vector<std::string> undone;
    } cases[] = {
        {R"({"do": "move", "of": ["p", "d"], "by": [500, 300, 0]})", false, pair},
        {R"({"do": "rotate", "of": ["p", "d"], "about": [0, 0, 3000], "degrees": 90})", false, pair},
        {R"({"do": "mirror", "of": ["p", "d"], "about": [0, 1000, 3000], "normal": [0, 1, 0]})", false, pair},
        {R"({"do": "scale", "of": ["p", "d"], "about": [0, 0, 3000], "factor": 2})", false, pair},
        {R"({"do": "erase", "of": "d"})", false, pair},
        {R"({"do": "move", "of": "t", "by": [0, 300, 0]})", true, tee("e")},
        {R"({"do": "rotate", "of": ["n", "t"], "about": [600, 0, 3000], "degrees": 90})", true, tee("e")},
        {R"({"do": "erase", "of": "t"})", true, tee("e")},
        {R"({"do": "erase", "of": ["w", "e"]})", true, tee("e")},
        {R"({"do": "put", "of": "t", "map": {"R9": 320.0}})", true, tee("e")},
        {R"({"do": "grip", "of": "e", "index": 0, "by": [300, 0, 0]})", true, tee("e")},
        {R"({"do": "break", "of": "e", "at": [[2000, 0, 3000]], "as": ["e1", "e2"]})", true, tee("e1")},
    };
    for (const auto& [edit, ofTee, undone] : cases) {
        SCOPED_TRACE(edit);
        Restart();
        Do(R"({"do": "set", "context": {"AutoOffset": 0}})");
        ofTee ? drawTee() : drawPair();
        ASSERT_EQ(Record(), ofTee ? tee("e") : pair);
        Do(edit);
        Do(R"({"do": "undo"})");
        EXPECT_EQ(Record(), undone);
    }
}

// Ducts "d" from (-2000, 0) and "p" from (-1000, 0) both end at the origin facing +X, so that their free ends lie one
// on the other; a duct "q" laid from the origin to (2000, 0) joins the one whose end the record meets there first,
// which is the one entered first, "d", however the two were carried away and back, and also once the drawing is saved
// and opened again, since the file holds the record in its order.
TEST_F(NetworkTest, ADuctLaidAgainstStackedEndsJoinsTheOneEnteredFirst) {
    const char* const edits[] = {
        R"({"do": "move", "of": ["p", "d"], "by": [500, 300, 0]} {"do": "undo"})",
        R"({"do": "move", "of": "d", "by": [0, 3000, 0]} {"do": "move", "of": "d", "by": [0, -3000, 0]})",
        R"({"do": "erase", "of": "d"} {"do": "undo"})",
    };
    for (const bool reopened : {false, true}) {
        for (const char* edit : edits) {
            SCOPED_TRACE(Fill("$1$2", edit, reopened ? ", saved and opened" : ""));
            Restart();
            Do(R"({"do": "set", "context": {"AutoOffset": 0}})");
            AddDuct("d", {-2000, 0, 3000}, {0, 0, 3000});
            AddDuct("p", {-1000, 0, 3000}, {0, 0, 3000});
            Do(edit);
            if (reopened) SaveAndOpen("drw");
            AddDuct("q", {0, 0, 3000}, {2000, 0, 3000});
            EXPECT_THAT(Joined("q"), ElementsAre("d", ""));
        }
    }
}

// Opening a DXF file rebuilds the joints and then the covers, outside any command, and the covers write the edges of
// the objects that they cover. The first command after the open is not to take those objects for its own: an undo or a
// redo, which has nothing to take back in a drawing just opened, and a command that is cancelled or fails before it has
// changed anything, change nothing, so the record keeps the order that the rebuild gave it, each object's entries in
// the order of the drawing and of its ports, and a save files it as before. Ducts "a" from (0, 0) to (2000, 0) and "b"
// on to (4000, 0), joined at (2000, 0), at the height 3000; "x" crosses over "a" at the height 3600, from
// (1000, -1000) to (1000, 1000), and covers it.
TEST_F(NetworkTest, AStepThatChangesNothingAfterADxfOpenLeavesTheRecordInItsOrder) {
    const std::vector<std::string> opened = {"a (0.0, 0.0, 3000.0) free",        "a (2000.0, 0.0, 3000.0) b",
                                             "b (2000.0, 0.0, 3000.0) a",        "b (4000.0, 0.0, 3000.0) free",
                                             "x (1000.0, -1000.0, 3600.0) free", "x (1000.0, 1000.0, 3600.0) free"};
    const struct {
        const char* step;
        const char* refusal;  ///< Null for a step that is done, and ends as it says.
    } steps[] = {{R"({"do": "undo"})", "nothing to undo"},
                 {R"({"do": "redo"})", "nothing to redo"},
                 {R"({"do": "move", "of": ["b"], "by": [0, 500, 0], "end": "cancel"})", nullptr},
                 {R"({"do": "move", "of": ["b"], "by": [0, 500, 0], "end": "fail"})", nullptr},
                 {R"({"do": "erase", "of": ["x"], "end": "fail"})", nullptr}};
    for (const auto& [step, refusal] : steps) {
        SCOPED_TRACE(step);
        Restart();
        AddDuct("a", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("b", {2000, 0, 3000}, {4000, 0, 3000});
        AddDuct("x", {1000, -1000, 3600}, {1000, 1000, 3600});
        SaveAndOpen("dxf");
        const std::vector<JsonView> covered = Ask("x", "covers")["covers"].Items();
        ASSERT_EQ(covered.size(), 1U);
        ASSERT_EQ(covered[0].Text(), "a");
        ASSERT_EQ(Record(), opened);
        const std::string before = TempPath("before.drw");
        const std::string after = TempPath("after.drw");
        Do(R"({"do": "save", "path": "$1"})", before);
        if (refusal) {
            EXPECT_THAT(DoFailing(step), HasSubstr(refusal));
        } else {
            Do(step);
        }
        EXPECT_EQ(Record(), opened);
        Do(R"({"do": "save", "path": "$1"})", after);
        EXPECT_TRUE(FileBytes(after) == FileBytes(before)) << "a save after the step differs from one before it";
    }
}

// A DXF file holds no record, and a joint whose ports have moved apart is not found again where ports meet. A tray run
// names its partner itself, and a tray fitting, which says who is joined by the record, has its side offered back.
TEST_F(NetworkTest, ATrayRunMovedApartFromItsElbowStaysJoinedThroughADxfFile) {
    Restart();
    Do(R"({"do": "add", "as": "run", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1, "Style": 0,
           "Start": [500, 0, 0], "End": [2150, 0, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}}
          {"do": "add", "as": "elbow", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1,
           "Style": 0, "Mid": [2500, 0, 0], "MajBr": [1, 0, 0], "MinBr": [0, -1, 0], "MajNor": [0, 0, 1], "L": 500.0,
           "Corner": 0, "B": 300.0, "H": 100.0, "Normal": [0, 0, 1], "Cover": 0}}
          {"do": "move", "of": "run", "by": [0, 800, 0]})");
    SaveAndOpen("dxf");
    EXPECT_THAT(Ports("run")[1].at, IsAt(2150, 800, 0));
    EXPECT_THAT(Joined("run"), ElementsAre("", "elbow"));
    EXPECT_THAT(Joined("elbow"), ElementsAre("run", ""));
}

// A file from elsewhere may name a partner that does not name the object back. Opened, the object lets it go.
TEST_F(NetworkTest, ATrayRunThatNamesAnElbowWhichDoesNotNameItIsFreedWhenADxfFileIsOpened) {
    Restart();
    Do(R"({"do": "add", "as": "elbow", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1,
           "Style": 0, "Mid": [2500, 5000, 0], "MajBr": [1, 0, 0], "MinBr": [0, -1, 0], "MajNor": [0, 0, 1],
           "L": 500.0, "Corner": 0, "B": 300.0, "H": 100.0, "Normal": [0, 0, 1], "Cover": 0}}
          {"do": "add", "as": "run", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1, "Style": 0,
           "Start": [500, 0, 0], "End": [2150, 0, 0], "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
    CheckRecordAfterSteps(false);
    CheckJointsAfterSteps(false);
    Do(R"({"do": "put", "of": "run", "map": {"IdCNT2": {"id": "elbow"}}} {"do": "save", "path": "$1"})",
       TempPath("elsewhere.dxf"));
    EXPECT_THAT(Joined("run"), ElementsAre("", "elbow"));
    CheckRecordAfterSteps(true);
    CheckJointsAfterSteps(true);
    Do(R"({"do": "open", "path": "$1"})", TempPath("elsewhere.dxf"));
    EXPECT_THAT(Joined("run"), ElementsAre("", ""));
    EXPECT_THAT(Joined("elbow"), ElementsAre("", ""));
}

// A stretch joins nothing, so a port can lie free on a facing one; undoing a later edit leaves it as it was.
TEST_F(NetworkTest, UndoLeavesFreeAPortThatWasFreeOnAFacingOne) {
    AddDuct("c", {0, 5000, 0}, {0, 3500, 0});
    Do(R"({"do": "stretch", "of": "c", "index": 1, "by": [0, -500, 0]})");
    EXPECT_THAT(Ports("c")[1].at, IsAt(0, 3000, 0));
    EXPECT_THAT(Joined("c"), ElementsAre("", ""));
    Do(R"({"do": "move", "of": "c", "by": [300, 0, 0]} {"do": "undo"})");
    EXPECT_THAT(Ports("c")[1].at, IsAt(0, 3000, 0));
    EXPECT_THAT(Joined("c"), ElementsAre("", ""));
    ExpectJoined();
}

TEST_F(NetworkTest, AJointLostOnOneSideIsSeenThoughTheRecordAgreesWithTheObjects) {
    // Freeing the far duct's entry frees its port too, since it reads its partner there; the elbow still names it.
    GetInterfacePtr()->Update(Id("b"), {0, 1000, 0}, AcDbObjectId::kNull);
    EXPECT_EQ(RecordMismatch(Session()), "");
    const std::string mismatch = JointMismatch(Session());
    EXPECT_THAT(mismatch, HasSubstr(R"("e" at [0.0,1000.0,0.0])"));
    EXPECT_THAT(mismatch, HasSubstr(R"(is joined to "b" at 1 of its ports)"));
    GetInterfacePtr()->Update(Id("b"), {0, 1000, 0}, Id("e"));
    EXPECT_EQ(JointMismatch(Session()), "");
}

// Dragging the far duct aside pulls the elbow, and the near duct's end after it, past that duct's start; dragged back
// onto the start, the elbow's port faces the duct's start, since the end could not follow without leaving the duct no
// length. The joint goes over to the start.
TEST_F(NetworkTest, AJointMovesToTheOtherEndOfADuctThatAPortComesToFace) {
    Do(R"({"do": "grip", "of": "b", "index": 2, "by": [-2500, 0, 0]})");
    ASSERT_THAT(Ports("a")[1].at, IsAt(-3500, 0, 0));
    ExpectJoined();
    Do(R"({"do": "grip", "of": "b", "index": 2, "by": [500, 0, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-3000, 0, 0));
    EXPECT_THAT(Ports("a")[1].at, IsAt(-3500, 0, 0));
    EXPECT_THAT(Joined("a"), ElementsAre("e", ""));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-3500, 0, 0));
    ExpectJoined();
}

// A copy of a joined fitting still names its original's partners. Laid on a copy of its own and mirrored, it faces
// that copy and joins it; undoing the mirror gives both back facing the same way, free as they were.
TEST_F(NetworkTest, UndoingAMirrorThatJoinedTwoCopiesLeavesThemFree) {
    Do(R"({"do": "copy", "of": "e", "by": [0, -5000, 0], "as": ["c1"]}
          {"do": "copy", "of": "c1", "by": [0, 0, 0], "as": ["c2"]}
          {"do": "mirror", "of": "c1", "about": [-1000, -5000, 0], "normal": [1, 0, 0]})");
    ASSERT_THAT(Joined("c1"), ElementsAre("c2", ""));
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("c1"), ElementsAre("", ""));
    EXPECT_THAT(Joined("c2"), ElementsAre("", ""));
    ExpectJoined();
}

// A drawing notes in a duct's map whether each end is joined ("I17" at the start, "I18" at the end) and, where it is,
// whether the neighbour sits on the run there ("I15", "I16"). Undo and redo give objects back without drawing them or
// their neighbours, and a duct's own state given back may hold the notes of a drawing made during the edit; yet undo
// gives back the notes that every duct had before the edit, and redo those that it had after. Nothing follows with
// AutoOffset 0, and an edit's joints are kept apart.
class DuctEndNotesTest : public ConsoleTest {
protected:
    /// "I15" to "I18", each -1 where the map has none.
    using Notes = std::array<int, 4>;
    using NotesByName = std::map<std::string, Notes>;

    DuctEndNotesTest() { Start(); }

    void Start() { Do(R"({"do": "set", "context": {"AutoOffset": 0}} {"do": "layer", "name": "ends"})"); }

    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width = 400) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "R2": $4, "R3": 200.0, "Id0": {"layer": "ends"}}})",
           name, start, end, width);
    }

    /// Ducts "d" from (0, 0, 3000) to (2000, 0, 3000) and "p" on to (4000, 0, 3000), joined end to start.
    void AddTwoDucts() {
        AddDuct("d", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("p", {2000, 0, 3000}, {4000, 0, 3000});
    }

    NotesByName NotesOf(const NotesByName& names) {
        NotesByName notes;
        for (const auto& [name, expected] : names) {
            const TDbXDataMap map = Map(name);
            Notes& of = notes[name];
            for (int i = 0; i < 4; ++i) of[i] = map.Get(kNotes[i], -1);
        }
        return notes;
    }

    static constexpr std::array<const wchar_t*, 4> kNotes = {L"I15", L"I16", L"I17", L"I18"};
};

TEST_F(DuctEndNotesTest, UndoAndRedoGiveBackWhatTheDuctsNoteOfTheirEnds) {
    // A tee with its main ports at (0, 0, 3000) facing -X and (1200, 0, 3000) facing +X, and its branch at
    // (600, 700, 3000) facing +Y, and a duct from each: "w" from (-1500, 0, 3000), "e" to (2700, 0, 3000) and "n" to
    // (600, 2200, 3000). A tee of style 8 is set into the wall of a run, so its main ports sit on it; one of style 1
    // does not.
    const auto addTee = [&](int style) {
        Do(R"({"do": "add", "as": "t", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5,
               "Pt0": [0, 0, 3000], "Vt0": [-1, 0, 0], "Pt2": [1200, 0, 3000], "Vt1": [1, 0, 0],
               "Pt3": [600, 700, 3000], "Vt2": [0, 1, 0], "I4": $1, "I0": 0, "R5": 500.0, "R7": 500.0, "R9": 320.0,
               "R3": 320.0}})",
           style);
        AddDuct("w", {-1500, 0, 3000}, {0, 0, 3000}, 500);
        AddDuct("e", {1200, 0, 3000}, {2700, 0, 3000}, 500);
        AddDuct("n", {600, 700, 3000}, {600, 2200, 3000}, 320);
    };
    // A run of four ducts 2000 long from (0, 0, 3000) along X, each joined to the next.
    const auto addRun = [&] {
        AddDuct("a", {0, 0, 3000}, {2000, 0, 3000});
        AddDuct("b", {2000, 0, 3000}, {4000, 0, 3000});
        AddDuct("c", {4000, 0, 3000}, {6000, 0, 3000});
        AddDuct("d", {6000, 0, 3000}, {8000, 0, 3000});
    };
    const struct {
        const char* name;
        std::function<void()> draw;
        /// Each its own command, undone and done again one by one.
        std::vector<const char*> edits;
        NotesByName before;
        /// Of the ducts that are still there.
        NotesByName after;
    } cases[] = {
        // The start of "p" no longer meets a port of "d", nor "d"'s end one of "p". A free end's neighbour is not
        // asked whether it sits on the run.
        {"a duct moved up apart from its neighbour",
         [&] { AddTwoDucts(); },
         {R"({"do": "move", "of": "d", "by": [0, 0, 500]})"},
         {{"d", {-1, 0, 0, 1}}, {"p", {0, -1, 1, 0}}},
         {{"d", {-1, 0, 0, 0}}, {"p", {0, -1, 0, 0}}}},
        // The second move changes no note, and undoing it leaves the first one's notes; undoing the first as well
        // gives back those from before it.
        {"a duct moved up apart, then a free one moved",
         [&] {
             AddTwoDucts();
             AddDuct("q", {0, 5000, 3000}, {2000, 5000, 3000});
         },
         {R"({"do": "move", "of": "d", "by": [0, 0, 500]})", R"({"do": "move", "of": "q", "by": [0, 1000, 0]})"},
         {{"d", {-1, 0, 0, 1}}, {"p", {0, -1, 1, 0}}, {"q", {-1, -1, 0, 0}}},
         {{"d", {-1, 0, 0, 0}}, {"p", {0, -1, 0, 0}}, {"q", {-1, -1, 0, 0}}}},
        {"a tee of style 1 moved up",
         [&] { addTee(1); },
         {R"({"do": "move", "of": "t", "by": [0, 0, 500]})"},
         {{"w", {-1, 0, 0, 1}}, {"e", {0, -1, 1, 0}}, {"n", {0, -1, 1, 0}}},
         {{"w", {-1, 0, 0, 0}}, {"e", {0, -1, 0, 0}}, {"n", {0, -1, 0, 0}}}},
        {"a tee of style 8 moved up",
         [&] { addTee(8); },
         {R"({"do": "move", "of": "t", "by": [0, 0, 500]})"},
         {{"w", {-1, 1, 0, 1}}, {"e", {1, -1, 1, 0}}, {"n", {0, -1, 1, 0}}},
         {{"w", {-1, 1, 0, 0}}, {"e", {1, -1, 0, 0}}, {"n", {0, -1, 0, 0}}}},
        // The copy of "d" from (2000, 0, 3000) to (4000, 0, 3000) meets the free end of "d" and the free start of
        // "p"; undo takes it away and frees both again.
        {"a duct copied between two free ends",
         [&] {
             AddDuct("d", {0, 0, 3000}, {2000, 0, 3000});
             AddDuct("p", {4000, 0, 3000}, {6000, 0, 3000});
         },
         {R"({"do": "copy", "of": "d", "by": [2000, 0, 0], "as": ["c"]})"},
         {{"d", {-1, -1, 0, 0}}, {"p", {-1, -1, 0, 0}}},
         {{"d", {-1, 0, 0, 1}}, {"p", {0, -1, 1, 0}}, {"c", {0, 0, 1, 1}}}},
        // A joint to an object that is gone is free.
        {"two ducts erased together",
         addRun,
         {R"({"do": "erase", "of": ["a", "c"]})"},
         {{"a", {-1, 0, 0, 1}}, {"b", {0, 0, 1, 1}}, {"c", {0, 0, 1, 1}}, {"d", {0, -1, 1, 0}}},
         {{"b", {0, 0, 0, 0}}, {"d", {0, -1, 0, 0}}}},
    };
    const auto repeat = [&](const char* step, std::size_t times) {
        for (std::size_t i = 0; i < times; ++i) Do(step);
    };
    for (const auto& [name, draw, edits, before, after] : cases) {
        SCOPED_TRACE(name);
        Restart();
        Start();
        draw();
        EXPECT_EQ(NotesOf(before), before);
        for (const char* edit : edits) Do(edit);
        EXPECT_EQ(NotesOf(after), after);
        repeat(R"({"do": "undo"})", edits.size());
        EXPECT_EQ(NotesOf(before), before);
        repeat(R"({"do": "redo"})", edits.size());
        EXPECT_EQ(NotesOf(after), after);
        repeat(R"({"do": "undo"})", edits.size());
        EXPECT_EQ(NotesOf(before), before);
    }
}

// Ducts "d" and "p" of the test before, "d" moved up apart and the move undone: "p" is saved as it was before the move,
// and exploded with the line across its joined start in end-line style, on the layer of its end lines, and the line
// across its free end in the style of its sides.
TEST_F(DuctEndNotesTest, AnUndoneMoveLeavesAJoinedEndDrawnAndSavedAsJoined) {
    AddTwoDucts();
    const std::string before = TempPath("before.drw");
    const std::string after = TempPath("after.drw");
    Do(R"({"do": "save", "path": "$1"})", before);
    Do(R"({"do": "move", "of": "d", "by": [0, 0, 500]} {"do": "undo"} {"do": "save", "path": "$1"})", after);
    EXPECT_EQ(FileBytes(after), FileBytes(before));

    Do(R"({"do": "explode", "of": "p"})");
    std::map<double, std::string> layerOfEndLineAt;
    for (const JsonView& object : Ask("", "objects").Items()) {
        if (object["class"].Text() != "AcDbLine") continue;
        const JsonView line = Ask(object["id"].Text(), "draw2d").Items()[0];
        const std::vector<AcGePoint3d> ends = PointsIn(line["points"]);
        if (ends[0].x == ends[1].x) layerOfEndLineAt[ends[0].x] = line["layer"].Text();
    }
    EXPECT_THAT(layerOfEndLineAt, ElementsAre(std::pair(2000.0, "ends"), std::pair(4000.0, "0")));
}

// A port joins one that faces it only as near as either object takes a partner at a place: both sides or neither.
TEST_F(NetworkTest, APortJoinsAFacingOneWithinWhatBothSidesTakeForItsPlace) {
    const struct {
        double apart;
        bool joined;
    } cases[] = {{0.0, true}, {0.0005, true}, {0.0018, false}, {0.004, false}, {0.02, false}};
    for (const auto& [apart, joined] : cases) {
        SCOPED_TRACE(apart);
        Restart();
        Draw();
        AddDuct("c", {0, 3000 + apart, 0}, {0, 5000, 0});
        EXPECT_THAT(Joined("c"), ElementsAre(joined ? "b" : "", ""));
        EXPECT_THAT(Joined("b"), ElementsAre("e", joined ? "c" : ""));
    }
}

TEST_F(NetworkTest, ANewSizeTravelsToTheElbowAndEveryoneStaysJoined) {
    Do(R"({"do": "set", "context": {"AutoSize": 1}} {"do": "grip", "of": "a", "index": 3, "by": [0, 100, 0]})");
    // The size grip moves one wall: 400 wide becomes 500, and the axis moves over by 50.
    EXPECT_EQ(Ports("a")[1].width, 500);
    EXPECT_EQ(Ports("e")[0].width, 500);
    EXPECT_EQ(Ports("e")[0].at.y, 50);
    ExpectJoined();
    Do(R"({"do": "undo"})");
    EXPECT_EQ(Ports("e")[0].width, 400);
    ExpectJoined();
}

TEST_F(NetworkTest, CopiesJoinEachOtherAndStayJoinedThroughUndoAndRedo) {
    Do(R"({"do": "copy", "of": ["a", "e", "b"], "as": ["a2", "e2", "b2"], "by": [0, 10000, 0]})");
    const auto expectCopiesJoined = [&] {
        EXPECT_THAT(Joined("a2"), ElementsAre("", "e2"));
        EXPECT_THAT(Joined("e2"), ElementsAre("a2", "b2"));
        EXPECT_THAT(Joined("b2"), ElementsAre("e2", ""));
        ExpectJoined();
    };
    expectCopiesJoined();
    Do(R"({"do": "undo"} {"do": "redo"})");
    EXPECT_THAT(Ports("e2")[1].at, IsAt(0, 11000, 0));
    expectCopiesJoined();
}
TEST_F(NetworkTest, ACopyLaidOnItsOriginalTakesItsJointsOverAndUndoGivesThemBack) {
    Do(R"({"do": "copy", "of": "e", "as": ["e2"], "by": [0, 0, 0]})");
    EXPECT_THAT(Joined("e2"), ElementsAre("a", "b"));
    EXPECT_THAT(Joined("e"), ElementsAre("", ""));
    EXPECT_THAT(Joined("a"), ElementsAre("", "e2"));
    Do(R"({"do": "undo"})");
    ExpectJoined();
}

TEST_F(NetworkTest, AWrittenBlockOpensJoinedAsItWasDrawn) {
    Do(R"({"do": "wblock", "of": ["a", "e", "b"], "path": $1} {"do": "open", "path": $1})",
       Fill(R"("$1")", TempPath("network.drw")));
    // The block's objects have handles of their own. The duct that starts at the elbow's end is joined there only.
    std::map<std::string, std::vector<std::string>> joints;
    for (const JsonView& object : Ask("", "objects").Items()) joints[object["id"].Text()] = Joined(object["id"].Text());
    ASSERT_EQ(joints.size(), 3U);
    int joined = 0;
    for (const auto& [name, partners] : joints) {
        for (const std::string& partner : partners) {
            if (partner.empty()) continue;
            ++joined;
            EXPECT_THAT(joints[partner], testing::Contains(name)) << name << " names " << partner;
        }
    }
    EXPECT_EQ(joined, 4);
}

TEST_F(NetworkTest, BothFilingVersionsInBothFormatsKeepTheNetworkFollowing) {
    for (const int saveVersion : {9, 10}) {
        for (const char* format : {"drw", "dxf"}) {
            SCOPED_TRACE(Fill("$1, save version $2", format, saveVersion));
            Restart();
            Draw();
            Do(R"({"do": "set", "saveVersion": $1})", saveVersion);
            SaveAndOpen(format);
            ExpectJoined();
            Do(R"({"do": "move", "of": "a", "by": [0, -500, 0]})");
            EXPECT_THAT(Ports("b")[0].at, IsAt(0, 500, 0));
            ExpectJoined();
        }
    }
}

TEST_F(NetworkTest, ADuctOfANewerVersionIsKeptAsAProxyAndWrittenBackAsItCame) {
    const std::string older = TempPath("older.dxf");
    const std::string newer = TempPath("newer.dxf");
    const std::string again = TempPath("again.dxf");
    Do(R"({"do": "save", "path": "$1"})", older);
    std::string text = FileBytes(older);
    // The first duct's own level says that it is of version 3.
    const std::string level = "TDbPipeBase\n 70\n2\n";
    ASSERT_NE(text.find(level), std::string::npos);
    text.replace(text.find(level), level.size(), "TDbPipeBase\n 70\n3\n");
    std::ofstream(newer) << text;

    Do(R"({"do": "open", "path": "$1"} {"do": "save", "path": "$2"} {"do": "open", "path": "$2"})", newer, again);
    std::vector<std::string> classes;
    for (const JsonView& object : Ask("", "objects").Items()) classes.push_back(object["class"].Text());
    EXPECT_THAT(classes, ElementsAre("AcDbProxyEntity", "TDbHvacFitting", "TDbHvacDuct"));
    // The elbow and the far duct are still joined, and the end that faced the proxy is free.
    EXPECT_THAT(Joined("e"), ElementsAre("", "b"));
    EXPECT_THAT(Joined("b"), ElementsAre("e", ""));
    EXPECT_NE(FileBytes(again).find("TDbPipeBase\n 70\n3\n"), std::string::npos);
}

/// A fitting of each family with a run joined at every port.
class FittingNetworkTest : public ConsoleTest {
protected:
    std::vector<std::string> Join(const std::string& catalogue, const std::string& fitting) {
        AddFromCatalogue(catalogue, fitting);
        std::vector<std::string> names = {fitting};
        const std::vector<Port> ports = Ports(fitting);
        const AcGeVector3d up = Open<TDbInterfacesObj>(fitting)->normal();
        for (int i = 0; i < std::ssize(ports); ++i) {
            const std::string run = "run" + std::to_string(i);
            const AcGeVector3d along = ports[i].out.normal();
            const bool isTray = Map(fitting).Get(L"FitSrv", L"") == L"CabFit";
            const std::string section =
                isTray ? Fill(R"("FitSrv": "CabFit", "B": $1, "H": $2)", ports[i].width, ports[i].height)
                       : Fill(R"("FitSrv": "HvacFit", "R2": $1, "R3": $2, "I0": $3)", ports[i].width, ports[i].height,
                              ports[i].type);
            Do(R"({"do": "add", "as": "$1", "class": "$2", "map": {"Runtime": 1, "Start": $3, "End": $4,
                   "Normal": $5, $6}})",
               run, isTray ? "TDbECabletry" : "TDbHvacDuct", ports[i].at, ports[i].at + along * 1000, up, section);
            names.push_back(run);
        }
        return names;
    }

    std::map<std::string, std::vector<std::string>> Joints(const std::vector<std::string>& names) {
        std::map<std::string, std::vector<std::string>> joints;
        for (const std::string& name : names) joints[name] = Joined(name);
        return joints;
    }
};

TEST_F(FittingNetworkTest, EveryFamilyKeepsItsJointsThroughEditsUndoAndRedo) {
    const std::pair<const char*, const char*> fittings[] = {
        {"duct_elbow", "elbow-level-rect-arc"}, {"duct_tee", "tee-rect-normal"}, {"duct_reducer", "reducer-rect"},
        {"duct_flange", "flange-rect-open"},    {"tray_cross", "cross-trough"},
    };
    for (const auto& [catalogue, fitting] : fittings) {
        SCOPED_TRACE(fitting);
        Restart();
        const std::vector<std::string> names = Join(catalogue, fitting);
        const auto joints = Joints(names);
        for (const auto& [name, partners] : joints) {
            if (name != fitting) {
                EXPECT_EQ(partners[0], fitting) << name;
            }
        }
        Do(R"({"do": "move", "of": "*", "by": [300, 200, 0]} {"do": "undo"} {"do": "redo"})");
        EXPECT_EQ(Joints(names), joints);
        Do(R"({"do": "rotate", "of": "*", "about": [0, 0, 0], "degrees": 30} {"do": "undo"} {"do": "redo"})");
        EXPECT_EQ(Joints(names), joints);
        Do(R"({"do": "copy", "of": "*", "by": [0, 20000, 0]} {"do": "undo"} {"do": "redo"} {"do": "undo"})");
        EXPECT_EQ(Joints(names), joints);
        Do(R"({"do": "erase", "of": "$1"} {"do": "undo"} {"do": "redo"} {"do": "undo"})", fitting);
        EXPECT_EQ(Joints(names), joints);
    }
}

}  // namespace
