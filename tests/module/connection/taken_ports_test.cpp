// Tray ports that come to lie on other ports: a free copy that a fitting is moved back onto, a copied run that takes a
// port over, a mirrored cross that turns onto its copy, the two ends of a run stretched to nothing. Each joint stays
// known to both of its objects and to the record, which the fixture checks after every step, and undo gives back the
// joints as they were.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keys.h"
#include "support/console_test.h"

namespace {

using testing::ElementsAre;

class TakenPortsTest : public ConsoleTest {
protected:
    TakenPortsTest() { Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})"); }

    /// A flat elbow named "e" whose legs reach L − B/2 = 850 from its middle at the origin: its ports are at
    /// (-850, 0, 0) and (0, 850, 0).
    void AddElbow() {
        Do(R"({"do": "add", "as": "e", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1,
               "Style": 0, "Mid": [0, 0, 0], "MajBr": [1, 0, 0], "MinBr": [0, 1, 0], "MajNor": [0, 0, 1],
               "L": 1000.0, "B": 300.0, "H": 100.0, "Normal": [0, 0, 1]}})");
    }

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": $4, "H": 100.0}})",
           name, start, end, width);
    }
};

TEST_F(TakenPortsTest, UndoKeepsAJointOnWhichAFreeCopyLies) {
    AddElbow();
    AddRun("a", {-850, 0, 0}, {-2350, 0, 0}, 300);
    AddRun("b", {0, 850, 0}, {0, 2350, 0}, 300);
    Do(R"({"do": "copy", "of": "e", "as": ["e2"], "by": [-1400, 0, 0]})");
    // Sliding the far run sideways carries the elbow with it, onto its copy, and stretches the near run to meet it.
    Do(R"({"do": "grip", "of": "b", "index": 1, "by": [-1400, 0, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-2250, 0, 0));
    EXPECT_THAT(Ports("e")[1].at, IsAt(-1400, 850, 0));
    EXPECT_THAT(Ports("a")[0].at, IsAt(-2250, 0, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    EXPECT_THAT(Joined("e2"), ElementsAre("", ""));

    // Mirrored about its joined end, the near run turns the elbow and the far run over to x = -3100.
    Do(R"({"do": "mirror", "of": "a", "about": [-2250, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Ports("b")[0].at, IsAt(-3100, 850, 0));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));

    // The far run comes back onto both the elbow and its free copy, and keeps the elbow, as often as it is undone.
    for (const char* again : {R"({"do": "undo"})", R"({"do": "redo"} {"do": "undo"})"}) {
        Do(again);
        EXPECT_THAT(Ports("b")[0].at, IsAt(-1400, 850, 0));
        EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
        EXPECT_THAT(Joined("b"), ElementsAre("e", ""));
        EXPECT_THAT(Joined("e2"), ElementsAre("", ""));
    }
}

// The elbow, carried 1500 along its first leg onto the far end of that leg's run, which keeps its own place and
// stays joined to the elbow by its near end.
TEST_F(TakenPortsTest, AJointMadeWhereTheObjectsNowMeetReplacesTheirJointApart) {
    AddElbow();
    AddRun("a", {-850, 0, 0}, {-2350, 0, 0}, 300);
    AddRun("b", {0, 850, 0}, {0, 2350, 0}, 300);
    Do(R"({"do": "grip", "of": "b", "index": 1, "by": [-1500, -1500, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(-2350, 0, 0));
    EXPECT_THAT(Ports("a")[0].at, IsAt(-850, 0, 0));
    EXPECT_THAT(Joined("a"), ElementsAre("e", ""));

    // Mirrored about that port, the elbow faces the run's far end there, and the run's near end lets it go.
    Do(R"({"do": "mirror", "of": "e", "about": [-2350, 0, 0], "normal": [1, 0, 0]})");
    const auto expectMirrored = [&] {
        EXPECT_THAT(Ports("e")[0].out, IsAlong(1, 0, 0));
        EXPECT_THAT(Ports("b")[0].at, IsAt(-3200, 850, 0));
        EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
        EXPECT_THAT(Joined("a"), ElementsAre("", "e"));
    };
    expectMirrored();
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("a"), ElementsAre("e", ""));
    EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
    Do(R"({"do": "redo"})");
    expectMirrored();
}

// A level offset from (0, 0, 0) to (1000, -300, 0), with a run at each end.
TEST_F(TakenPortsTest, UndoGivesBackAJointThatACopiedRunTookOver) {
    Do(R"({"do": "add", "as": "o", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 10, "Offset": 1,
           "Start": [0, 0, 0], "End": [1000, -300, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "B": 200.0,
           "H": 100.0}})");
    AddRun("a", {0, 0, 0}, {-1500, 0, 0}, 200);
    AddRun("b", {1000, -300, 0}, {2500, -300, 0}, 200);
    // The run's end is dragged off the offset, which stays put; the two stay joined.
    Do(R"({"do": "grip", "of": "a", "index": 0, "by": [-300, 700, 0]})");
    EXPECT_THAT(Ports("a")[0].at, IsAt(-300, 700, 0));
    EXPECT_THAT(Ports("o")[0].at, IsAt(0, 0, 0));
    EXPECT_THAT(Joined("o"), ElementsAre("a", "b"));

    // The copy runs from (900, 1400, 0) back to (-300, 700, 0), where it meets the run's dragged end and takes it over.
    Do(R"({"do": "copy", "of": "a", "as": ["a2"], "by": [1200, 700, 0]})");
    EXPECT_THAT(Ports("a2")[1].at, IsAt(-300, 700, 0));
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("a2"), ElementsAre("", "a"));
        EXPECT_THAT(Joined("a"), ElementsAre("a2", ""));
        EXPECT_THAT(Joined("o"), ElementsAre("", "b"));
    };
    expectTakenOver();

    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("o"), ElementsAre("a", "b"));
    EXPECT_THAT(Joined("a"), ElementsAre("o", ""));
    Do(R"({"do": "redo"})");
    expectTakenOver();
}

// A level cross with its middle at the origin and arms of 500: ports at (-500, 0, 0), (500, 0, 0), (0, 500, 0) and
// (0, -500, 0), in that order, each with a run.
TEST_F(TakenPortsTest, AMirroredCrossThatMeetsItsCopyLetsItsFormerRunGoAndUndoGivesItBack) {
    Do(R"({"do": "add", "as": "x", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7, "Mid": [0, 0, 0],
           "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0}})");
    AddRun("w", {-500, 0, 0}, {-2000, 0, 0}, 300);
    AddRun("e", {500, 0, 0}, {2000, 0, 0}, 300);
    AddRun("n", {0, 500, 0}, {0, 2000, 0}, 300);
    AddRun("s", {0, -500, 0}, {0, -2000, 0}, 300);
    // The west run's end is stretched across to (1000, -500, 0), away from the cross, which keeps it.
    Do(R"({"do": "stretch", "of": "w", "index": 0, "by": [1500, -500, 0]})");
    EXPECT_THAT(Ports("w")[0].at, IsAt(1000, -500, 0));
    EXPECT_THAT(Joined("x"), ElementsAre("w", "e", "n", "s"));

    // A copy laid on the cross takes over the runs that meet it; the west run does not.
    Do(R"({"do": "copy", "of": "x", "as": ["x2"], "by": [0, 0, 0]})");
    EXPECT_THAT(Joined("x2"), ElementsAre("", "e", "n", "s"));
    EXPECT_THAT(Joined("x"), ElementsAre("w", "", "", ""));

    // Mirrored about its west port, the cross spans x = -1500 to -500 and that port faces +X, onto the copy's free
    // one. They join, and the west run, whose port that was, lets the cross go.
    Do(R"({"do": "mirror", "of": "x", "about": [-500, 0, 0], "normal": [1, 0, 0]})");
    const auto expectMirrored = [&] {
        const std::vector<Port> mirrored = Ports("x");
        EXPECT_THAT(mirrored[0].at, IsAt(-500, 0, 0));
        EXPECT_THAT(mirrored[0].out, IsAlong(1, 0, 0));
        EXPECT_THAT(mirrored[1].at, IsAt(-1500, 0, 0));
        EXPECT_THAT(Joined("x"), ElementsAre("x2", "", "", ""));
        EXPECT_THAT(Joined("x2"), ElementsAre("x", "e", "n", "s"));
        EXPECT_THAT(Joined("w"), ElementsAre("", ""));
    };
    expectMirrored();

    // Undo frees the two ports that the mirror joined, though the record offers each its partner of then.
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ports("x")[0].out, IsAlong(-1, 0, 0));
    EXPECT_THAT(Joined("x"), ElementsAre("w", "", "", ""));
    EXPECT_THAT(Joined("x2"), ElementsAre("", "e", "n", "s"));
    EXPECT_THAT(Joined("w"), ElementsAre("x", ""));
    Do(R"({"do": "redo"})");
    expectMirrored();
}

// The elbow and its two runs copied in place: each copy lies on its original, and the copies name one another.
TEST_F(TakenPortsTest, ANetworkCopiedOntoItselfKeepsItsJointsAndItsCopysJoints) {
    AddElbow();
    AddRun("a", {-850, 0, 0}, {-2350, 0, 0}, 300);
    AddRun("b", {0, 850, 0}, {0, 2350, 0}, 300);
    Do(R"({"do": "copy", "of": ["e", "a", "b"], "as": ["e2", "a2", "b2"], "by": [0, 0, 0]})");
    const auto expectTwoNetworks = [&] {
        EXPECT_THAT(Joined("e"), ElementsAre("a", "b"));
        EXPECT_THAT(Joined("a"), ElementsAre("e", ""));
        EXPECT_THAT(Joined("b"), ElementsAre("e", ""));
        EXPECT_THAT(Joined("e2"), ElementsAre("a2", "b2"));
        EXPECT_THAT(Joined("a2"), ElementsAre("e2", ""));
        EXPECT_THAT(Joined("b2"), ElementsAre("e2", ""));
    };
    expectTwoNetworks();
    // Moved off together, the originals leave the copies joined as they were: the elbow's ports are then at
    // (4150, 0, 0) and (5000, 850, 0).
    Do(R"({"do": "move", "of": ["e", "a", "b"], "by": [5000, 0, 0]})");
    EXPECT_THAT(Ports("e")[0].at, IsAt(4150, 0, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(5000, 850, 0));
    expectTwoNetworks();
    Do(R"({"do": "undo"} {"do": "undo"} {"do": "redo"})");
    expectTwoNetworks();
    // The copies lie on their originals again. DXF holds no record: what each object names itself tells the networks
    // apart.
    SaveAndOpen("dxf");
    expectTwoNetworks();
}

// A run from the elbow's port at (-850, 0, 0) to (-2350, 0, 0), its far end stretched back onto the near one.
TEST_F(TakenPortsTest, ARunStretchedToNothingKeepsOneJoint) {
    AddElbow();
    AddRun("a", {-850, 0, 0}, {-2350, 0, 0}, 300);
    Do(R"({"do": "stretch", "of": "a", "index": 2, "by": [1500, 0, 0]})");
    EXPECT_THAT(Ports("a")[1].at, IsAt(-850, 0, 0));
    // The next command that looks the run's entries over, here one that its drawing grip starts, matches both ends
    // to the one place.
    Do(R"({"do": "grip", "of": "a", "index": 5, "by": [1100, 0, 0]})");
    EXPECT_THAT(Joined("a"), ElementsAre("e", ""));
    EXPECT_THAT(Joined("e"), ElementsAre("a", ""));
}

// The elbow, and a run a from its port at (-850, 0, 0) to (-2350, 0, 0), joined there, copied together in place or
// 5000 along X. A copied run forgets its original's partners, since they may not come along, but takes back the copy
// of one that came along and names it back: the copies come out joined as their originals are, in their keys as in
// the record, and the originals keep their joint. Both hold through either format:
// - a stretched to nothing at the elbow's port: both its ports lie at (-850, 0, 0) and face no way, so that only their
//   names join the copies there, at a's start;
// - a moved 1000 along -Y while "MoveAss" is "0", with a run b from the elbow's other port at (0, 850, 0) to
//   (0, 2350, 0): the joint is held apart, a's start at (-850, -1000, 0), and the copies hold theirs apart as well;
// - the same arrayed twice, 5000 and 10000 along X: each copy of a run takes back the elbow's copy that lies with it,
//   the one that names it back, and not the first of the elbow's copies. (Arrayed in place, the copies would lie on
//   each other, and only their order would tell them apart.)
// - a also joined at its end to a second elbow f, whose middle at (-3200, 0, 0) and first leg along +X put its first
//   port at (-2350, 0, 0), then moved 1000 along -Y while "MoveAss" is "0": both joints are held apart, a's ends at
//   (-850, -1000, 0) and (-2350, -1000, 0). Copied once and arrayed twice, each copy of a takes back at each end the
//   copy of the elbow that its original has there, though the copies of both elbows name it.
TEST_F(TakenPortsTest, AnElbowCopiedWithItsRunComesOutJoinedAsTheOriginals) {
    struct Entry {
        const char* owner;
        AcGePoint3d at;
        const char* partner;
    };
    const struct {
        const char* name;
        const char* moveAss;
        const char* edit;
        std::vector<const char*> copied;
        std::vector<std::pair<const char*, std::vector<std::string>>> joined;
        std::vector<Entry> entries;
        /// How many copies an array makes, or 0 for one copy by COPY, each named after its original with a "2".
        int arrayed = 0;
    } cases[] = {
        {"a run stretched to nothing",
         "1",
         R"({"do": "stretch", "of": "a", "index": 2, "by": [1500, 0, 0]})",
         {"e", "a"},
         {{"e", {"a", ""}}, {"a", {"e", ""}}},
         {{"e", {-850, 0, 0}, "a"}, {"a", {-850, 0, 0}, "e"}}},
        {"a joint held apart",
         "0",
         R"({"do": "move", "of": "a", "by": [0, -1000, 0]})",
         {"e", "a", "b"},
         {{"e", {"a", "b"}}, {"a", {"e", ""}}, {"b", {"e", ""}}},
         {{"e", {-850, 0, 0}, "a"}, {"e", {0, 850, 0}, "b"}, {"a", {-850, -1000, 0}, "e"}, {"b", {0, 850, 0}, "e"}}},
        {"a joint held apart, arrayed twice",
         "0",
         R"({"do": "move", "of": "a", "by": [0, -1000, 0]})",
         {"e", "a", "b"},
         {{"e", {"a", "b"}}, {"a", {"e", ""}}, {"b", {"e", ""}}},
         {{"e", {-850, 0, 0}, "a"}, {"e", {0, 850, 0}, "b"}, {"a", {-850, -1000, 0}, "e"}, {"b", {0, 850, 0}, "e"}},
         2},
        {"a run between two elbows, both joints held apart",
         "0",
         R"({"do": "move", "of": "a", "by": [0, -1000, 0]})",
         {"e", "a", "f"},
         {{"e", {"a", ""}}, {"f", {"a", ""}}, {"a", {"e", "f"}}},
         {{"e", {-850, 0, 0}, "a"},
          {"f", {-2350, 0, 0}, "a"},
          {"a", {-850, -1000, 0}, "e"},
          {"a", {-2350, -1000, 0}, "f"}}},
        {"a run between two elbows, both joints held apart, arrayed twice",
         "0",
         R"({"do": "move", "of": "a", "by": [0, -1000, 0]})",
         {"e", "a", "f"},
         {{"e", {"a", ""}}, {"f", {"a", ""}}, {"a", {"e", "f"}}},
         {{"e", {-850, 0, 0}, "a"},
          {"f", {-2350, 0, 0}, "a"},
          {"a", {-850, -1000, 0}, "e"},
          {"a", {-2350, -1000, 0}, "f"}},
         2},
    };
    for (const auto& row : cases) {
        for (const double along : {0.0, 5000.0}) {
            if (row.arrayed > 0 && along == 0) continue;
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(along);
            Restart();
            Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "$1"}})", row.moveAss);
            const auto copying = [&](std::string_view name) {
                return std::ranges::find(row.copied, name) != row.copied.end();
            };
            AddElbow();
            if (copying("f")) {
                Do(R"({"do": "add", "as": "f", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2,
                       "Elbow": 1, "Style": 0, "Mid": [-3200, 0, 0], "MajBr": [-1, 0, 0], "MinBr": [0, 1, 0],
                       "MajNor": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0, "Normal": [0, 0, 1]}})");
            }
            AddRun("a", {-850, 0, 0}, {-2350, 0, 0}, 300);
            if (copying("b")) AddRun("b", {0, 850, 0}, {0, 2350, 0}, 300);
            Do(row.edit);
            std::string of;
            std::string as;
            for (const char* name : row.copied) {
                of += Fill(R"($1"$2")", of.empty() ? "" : ", ", name);
                as += Fill(R"($1"$2")", as.empty() ? "" : ", ", std::string(name) + "2");
            }
            if (row.arrayed > 0) {
                Do(R"({"do": "array", "of": [$1], "by": [$2, 0, 0], "count": $3})", of, along, row.arrayed);
            } else {
                Do(R"({"do": "copy", "of": [$1], "as": [$2], "by": [$3, 0, 0]})", of, as, along);
            }
            // The name of the original's copy that lies `nth` times `along` off it: for an array's, which have none of
            // their own, the object of its class whose first port lies there.
            const auto copyOf = [&](const std::string& original, int nth) {
                if (original.empty()) return original;
                if (row.arrayed == 0) return original + "2";
                const std::string kind = Ask(original, "kind").Text();
                const AcGePoint3d at = Ports(original)[0].at + AcGeVector3d(nth * along, 0, 0);
                for (const JsonView& object : Ask("", "objects").Items()) {
                    const std::string name = object["id"].Text();
                    if (Ask(name, "kind").Text() == kind && Ports(name)[0].at.isEqualTo(at)) return name;
                }
                ADD_FAILURE() << "no copy of " << original << " at " << Fill("$1", at);
                return original;
            };
            const int copies = std::max(row.arrayed, 1);
            const auto expectJoinedAsTheOriginals = [&] {
                std::vector<std::string> expected;
                for (const Entry& entry : row.entries) {
                    expected.push_back(Fill("$1 $2 $3", entry.owner, entry.at, entry.partner));
                    for (int nth = 1; nth <= copies; ++nth) {
                        const AcGePoint3d copied = entry.at + AcGeVector3d(nth * along, 0, 0);
                        expected.push_back(
                            Fill("$1 $2 $3", copyOf(entry.owner, nth), copied, copyOf(entry.partner, nth)));
                    }
                }
                std::vector<std::string> entries;
                for (const JsonView& entry : Ask("", "record").Items()) {
                    if (!entry["joined"].IsNull()) {
                        entries.push_back(
                            Fill("$1 $2 $3", entry["owner"].Text(), entry["at"].Point(), entry["joined"].Text()));
                    }
                }
                EXPECT_THAT(entries, testing::UnorderedElementsAreArray(expected));
                const auto named = [&](const std::string& partner) {
                    return partner.empty() ? AcDbObjectId() : Id(partner);
                };
                for (const auto& [name, partners] : row.joined) {
                    EXPECT_EQ(Joined(name), partners) << name;
                    for (std::size_t port = 0; port < partners.size(); ++port) {
                        EXPECT_EQ(Map(name).Get(keys::kPartner[port], AcDbObjectId()), named(partners[port]))
                            << name << port;
                    }
                    for (int nth = 1; nth <= copies; ++nth) {
                        const std::string copy = copyOf(name, nth);
                        std::vector<std::string> copiedPartners;
                        for (const std::string& partner : partners) copiedPartners.push_back(copyOf(partner, nth));
                        EXPECT_EQ(Joined(copy), copiedPartners) << copy;
                        for (std::size_t port = 0; port < partners.size(); ++port) {
                            EXPECT_EQ(Map(copy).Get(keys::kPartner[port], AcDbObjectId()), named(copiedPartners[port]))
                                << copy << port;
                        }
                    }
                }
            };
            expectJoinedAsTheOriginals();
            SaveAndOpen("drw");
            expectJoinedAsTheOriginals();
            SaveAndOpen("dxf");
            expectJoinedAsTheOriginals();
        }
    }
}

// A run whose two ports both leave their entries, one of them turning where it lies. That one keeps its own entry's
// joint, though the other port's entry faces its way nearer than its own does:
// - a level cross with its middle at (0, 0, 3000) and arms of 500, its south port at (0, -500, 3000) joined to a run r
//   south to (0, -2000, 3000). The cross moved 1700 south takes the run's start along to (0, -2200, 3000), past its
//   end: r runs north, its start facing -Y, its end at (0, -2000, 3000) turned to face +Y. The end keeps its free entry
//   there, facing -Y 200 off the start, and the start, whose former entry faced +Y, keeps the cross;
// - a run d from (0, 0, 3000) to (2000, 0, 3000), between runs a and b, its end stretched 2500 back to
//   (-500, 0, 3000): d runs -X, its start turned at (0, 0, 3000) to face +X, as the end's former entry 2000 off does.
//   The start keeps a, and the end, facing -X as the start's former entry 500 off does, keeps b, apart.
TEST_F(TakenPortsTest, APortTurnedWhereItLiesKeepsItsOwnJoint) {
    const struct {
        const char* name;
        std::vector<std::string> drawing;
        std::string edit;
        const char* run;
        AcGePoint3d start;
        AcGePoint3d end;
        std::vector<std::pair<const char*, std::vector<std::string>>> joined;
    } cases[] = {
        {"a cross moved past its run's far end",
         {R"({"do": "add", "as": "x", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7,
              "Mid": [0, 0, 3000], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0,
              "Style": 0, "Corner": 0, "Cover": 0, "Type": "CT-300x100"}})",
          Fill(R"({"do": "add", "as": "r", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
              "Start": $1, "End": $2, "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})",
               AcGePoint3d(0, -500, 3000), AcGePoint3d(0, -2000, 3000))},
         R"({"do": "move", "of": "x", "by": [0, -1700, 0]})",
         "r",
         {0, -2200, 3000},
         {0, -2000, 3000},
         {{"r", {"x", ""}}, {"x", {"", "", "", "r"}}}},
        {"a run stretched past its start",
         {},
         R"({"do": "stretch", "of": "d", "index": 2, "by": [-2500, 0, 0]})",
         "d",
         {0, 0, 3000},
         {-500, 0, 3000},
         {{"d", {"a", "b"}}, {"a", {"", "d"}}, {"b", {"d", ""}}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Restart();
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})");
        for (const std::string& step : row.drawing) Do(step);
        if (row.drawing.empty()) {
            AddRun("a", {-2000, 0, 3000}, {0, 0, 3000}, 300);
            AddRun("d", {0, 0, 3000}, {2000, 0, 3000}, 300);
            AddRun("b", {2000, 0, 3000}, {4000, 0, 3000}, 300);
        }
        const std::vector<std::string> before = Joined(row.run);
        Do(row.edit);
        EXPECT_THAT(Ports(row.run)[0].at, IsAt(row.start.x, row.start.y, row.start.z));
        EXPECT_THAT(Ports(row.run)[1].at, IsAt(row.end.x, row.end.y, row.end.z));
        for (const auto& [name, partners] : row.joined) {
            EXPECT_EQ(Joined(name), partners) << name;
            for (std::size_t port = 0; port < partners.size(); ++port) {
                const AcDbObjectId named = Map(name).Get(keys::kPartner[port], AcDbObjectId());
                EXPECT_EQ(named, partners[port].empty() ? AcDbObjectId() : Id(partners[port])) << name << port;
            }
        }
        Do(R"({"do": "undo"})");
        EXPECT_EQ(Joined(row.run), before);
    }
}

}  // namespace
