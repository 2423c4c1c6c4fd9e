// Copies of a tray cross and its runs, among joints that are made apart and where ports meet. A copy that takes a port
// over takes only the joint at that place; an erased copy takes no further part in editing. The fixture checks after
// every step that the record holds exactly the objects' ports and that each joint is known to both of its objects and
// to both their entries.
#include "support/console_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A level cross with its middle at the origin and arms of 500: ports at (-500, 0, 0), (500, 0, 0), (0, 500, 0) and
/// (0, -500, 0), in that order, each with a run of 1500 named r0 to r3, which starts at the port and leads away.
class CopiedJointsTest : public ConsoleTest {
protected:
    CopiedJointsTest() {
        Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}}
              {"do": "add", "as": "cross", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 7,
               "Mid": [0, 0, 0], "Mndir": [1, 0, 0], "Normal": [0, 0, 1], "L": 1000.0, "B": 300.0, "H": 100.0}})");
        const AcGeVector3d arms[] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        for (int i = 0; i < 4; ++i) {
            Do(R"({"do": "add", "as": "r$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
                   "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": 0.0, "H": 0.0}})",
               i, AcGePoint3d::kOrigin + arms[i] * 500, AcGePoint3d::kOrigin + arms[i] * 2000);
        }
        EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r2", "r3"));
    }

    /// The cross's middle dragged to (700, -900, 0), away from its runs, which stay joined to it where they are; then
    /// r3 moved by (700, 1600, 0), so that it runs from (700, 1100, 0) down to (700, -400, 0), where its end meets the
    /// cross's third port. The cross lets r2 go there, and r3 is joined to the cross at both of its ends: apart at its
    /// start, to the fourth port at (700, -1400, 0), and where they meet at its end.
    void JoinTheLastRunTwice() {
        Do(R"({"do": "grip", "of": "cross", "index": 0, "by": [700, -900, 0]}
              {"do": "move", "of": "r3", "by": [700, 1600, 0]})");
        ASSERT_THAT(Ports("cross")[2].at, IsAt(700, -400, 0));
        ASSERT_THAT(Ports("cross")[3].at, IsAt(700, -1400, 0));
        ASSERT_THAT(Ends("r3"), ElementsAre(IsAt(700, 1100, 0), IsAt(700, -400, 0)));
        ASSERT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r3", "r3"));
        ASSERT_THAT(Joined("r3"), ElementsAre("cross", "cross"));
        ASSERT_THAT(Joined("r2"), ElementsAre("", ""));
    }

    /// Each port's partner as the record holds it.
    std::vector<std::string> Recorded(std::string_view owner) {
        std::vector<std::string> partners;
        for (const JsonView& entry : Ask("", "record").Items()) {
            if (entry["owner"].Text() == owner)
                partners.push_back(entry["joined"].IsNull() ? "" : entry["joined"].Text());
        }
        return partners;
    }
};

// The cross copied in place with r1: the copy's third port meets r3's end and takes it over from the cross, which stays
// joined to r3's start at its fourth port. The copied run lies on r1, facing the same way, and meets nobody, but the
// two copies keep the joint that their originals hold apart, between the copy's second port at (1200, -900, 0) and
// the copied run's start at (500, 0, 0).
TEST_F(CopiedJointsTest, ACopyTakesOverOnlyTheJointWhereItMeetsARunJoinedTwice) {
    JoinTheLastRunTwice();
    Do(R"({"do": "copy", "of": ["r1", "cross"], "by": [0, 0, 0], "as": ["r1c", "crossc"]})");
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "", "r3"));
        EXPECT_THAT(Joined("crossc"), ElementsAre("", "r1c", "r3", ""));
        EXPECT_THAT(Joined("r3"), ElementsAre("cross", "crossc"));
        EXPECT_THAT(Joined("r1c"), ElementsAre("crossc", ""));
    };
    expectTakenOver();
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r3", "r3"));
    EXPECT_THAT(Joined("r3"), ElementsAre("cross", "cross"));
    Do(R"({"do": "redo"})");
    expectTakenOver();
    // Each object's own data says the same, so a file that holds no record joins them again as they were.
    SaveAndOpen("dxf");
    expectTakenOver();
}

// The other way round: r3 copied in place. The copy's end meets the cross's third port and takes it over from r3,
// which keeps the cross at its start, while the cross keeps r3 at its fourth port.
TEST_F(CopiedJointsTest, ACopiedRunTakesOverOnlyTheJointWhereItMeetsACrossJoinedTwice) {
    JoinTheLastRunTwice();
    Do(R"({"do": "copy", "of": "r3", "by": [0, 0, 0], "as": ["r3c"]})");
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r3c", "r3"));
        EXPECT_THAT(Joined("r3"), ElementsAre("cross", ""));
        EXPECT_THAT(Joined("r3c"), ElementsAre("", "cross"));
    };
    expectTakenOver();
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r3", "r3"));
    EXPECT_THAT(Joined("r3"), ElementsAre("cross", "cross"));
    Do(R"({"do": "redo"})");
    expectTakenOver();
    // Each object's own data says the same, so a file that holds no record joins them again as they were.
    SaveAndOpen("dxf");
    expectTakenOver();
}

// The cross copied 1000 along +X with r0, whose copy runs from the copy's first port at (500, 0, 0) to (-1000, 0, 0)
// and so lies on the cross's second port, facing the same way. The copied cross is erased, and the copied run is moved
// sideways by its middle stretch point: it keeps only the offset across its length, (0, 500, 0). No entry of the erased
// cross comes back, neither moved nor where it was.
TEST_F(CopiedJointsTest, AStretchedRunLeavesItsErasedNeighbourOutOfTheRecord) {
    Do(R"({"do": "copy", "of": ["cross", "r0"], "by": [1000, 0, 0], "as": ["crossc", "r0c"]}
          {"do": "erase", "of": "crossc"})");
    ASSERT_THAT(Recorded("r0c"), ElementsAre("", ""));
    Do(R"({"do": "stretch", "of": "r0c", "index": 1, "by": [-700, 500, 0]})");
    EXPECT_THAT(Ends("r0c"), ElementsAre(IsAt(500, 500, 0), IsAt(-1000, 500, 0)));
    EXPECT_THAT(Recorded("crossc"), IsEmpty());
    EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "r2", "r3"));

    // Brought back, the copy is where it was erased, and joined to its run again.
    Do(R"({"do": "undo"} {"do": "undo"})");
    EXPECT_THAT(Ports("crossc")[0].at, IsAt(500, 0, 0));
    EXPECT_THAT(Joined("crossc"), ElementsAre("r0c", "", "", ""));
    EXPECT_THAT(Joined("r0c"), ElementsAre("crossc", ""));
}

}  // namespace
