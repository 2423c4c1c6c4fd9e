// Tray fittings whose ports meet another object's: a free copy that the fitting is moved back onto, a copied run that
// takes a port over, a mirrored cross that turns onto its copy. Each joint stays known to both of its objects, which
// the fixture checks after every step, and undo gives back the joints as they were.
#include "support/console_test.h"

namespace {

using testing::ElementsAre;

class TakenPortsTest : public ConsoleTest {
protected:
    TakenPortsTest() { Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "1"}})"); }

    void AddRun(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, double width) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbECabletry", "map": {"FitSrv": "CabFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], "B": $4, "H": 100.0}})",
           name, start, end, width);
    }
};

// A flat elbow's legs reach L − B/2 = 850 from its middle at the origin: its ports are at (-850, 0, 0) and (0, 850, 0).
TEST_F(TakenPortsTest, UndoKeepsAJointOnWhichAFreeCopyLies) {
    Do(R"({"do": "add", "as": "e", "class": "TDbEFitting", "map": {"FitSrv": "CabFit", "Runtime": 2, "Elbow": 1,
           "Style": 0, "Mid": [0, 0, 0], "MajBr": [1, 0, 0], "MinBr": [0, 1, 0], "MajNor": [0, 0, 1], "L": 1000.0,
           "B": 300.0, "H": 100.0, "Normal": [0, 0, 1]}})");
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

}  // namespace
