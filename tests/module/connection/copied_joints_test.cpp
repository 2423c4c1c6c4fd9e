// Copies of a tray cross and its runs, among joints that are made apart and where ports meet. A copy that takes a port
// over takes only the joint at that place. The fixture checks after
// every step that the record holds exactly the objects' ports and that each joint is known to both of its objects and
// to both their entries.
#include "support/console_test.h"

namespace {

using testing::ElementsAre;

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
};

// The cross copied in place with r1: the copy's third port meets r3's end and takes it over from the cross, which stays
// joined to r3's start at its fourth port. The copied run lies on r1, facing the same way, and meets nobody.
TEST_F(CopiedJointsTest, ACopyTakesOverOnlyTheJointWhereItMeetsARunJoinedTwice) {
    JoinTheLastRunTwice();
    Do(R"({"do": "copy", "of": ["r1", "cross"], "by": [0, 0, 0], "as": ["r1c", "crossc"]})");
    const auto expectTakenOver = [&] {
        EXPECT_THAT(Joined("cross"), ElementsAre("r0", "r1", "", "r3"));
        EXPECT_THAT(Joined("crossc"), ElementsAre("", "", "r3", ""));
        EXPECT_THAT(Joined("r3"), ElementsAre("cross", "crossc"));
        EXPECT_THAT(Joined("r1c"), ElementsAre("", ""));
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

}  // namespace
