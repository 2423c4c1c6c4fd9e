#include "equipment_test.h"

namespace {

class DustHoodTest : public EquipmentTest {
protected:
    /// A 1000 × 600 base at the origin with a round port 300 wide 400 above it, or a hood of that form.
    void AddTopHood(int form = 1, const AcGePoint3d& port = {0, 0, 400}) {
        Do(R"({"do": "add", "as": "h", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 28,
               "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 1000.0, "R2": 600.0, "R3": 400.0,
               "I1": $1, "I15": 1, "Pt1": [0, 500, 0], "I13": 1, "XData1": {"list": [{"HEQUIF_ptPoint": $2,
               "HEQUIF_ptVector": [0, 0, 1], "HEQUIF_dWidht": 300.0, "HEQUIF_dHeight": -1.0}]}}})",
           form, port);
    }

    /// A front port 200 wide on a base 800 wide and 400 deep about the origin.
    void AddSideHood() {
        Do(R"({"do": "add", "as": "h", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 28,
               "Pt0": [0, 0, 0], "Vt5": [0, 1, 0], "Normal": [0, 0, 1], "R28": 800.0, "R2": 800.0, "R3": 400.0,
               "I1": 3, "I13": 1, "XData1": {"list": [{"HEQUIF_ptPoint": [200, 0, 0], "HEQUIF_ptVector": [1, 0, 0],
               "HEQUIF_dWidht": 200.0, "HEQUIF_dHeight": -1.0}]}}})");
    }

    AcGePoint3d PortPoint() { return Ports("h")[0].at; }
};

TEST_F(DustHoodTest, ATopHoodShowsItsBaseItsPortAndEightLinesBetween) {
    AddTopHood();
    // Each line is its start and its end twice.
    EXPECT_THAT(AskPoints("h", "outline"), PointsAre({{-500, 300, 0},
                                                      {500, 300, 0},
                                                      {500, 300, 0},
                                                      {500, -300, 0},
                                                      {-500, -300, 0},
                                                      {-500, -300, 0},
                                                      {-500, 300, 0},
                                                      {-500, -300, 0},
                                                      {-500, -300, 0},
                                                      {500, 300, 0},
                                                      {500, -300, 0},
                                                      {500, -300, 0}}));
    const JsonView inner = Ask("h", "inner");
    ASSERT_EQ(inner.Items().size(), 10);
    // The rim's two halves, from the +s quarter point through the start's to the -s one, and back through the end's.
    EXPECT_THAT(PointsIn(inner.Items()[0]["points"]), PointsAre({{0, 150, 0}, {-150, 0, 0}, {0, -150, 0}}));
    EXPECT_THAT(PointsIn(inner.Items()[2]["points"])[0], IsAt(-500, 300, 0));
    // The body: 4 × 7 rim segments and their corners make 33 rows of a four-column mesh.
    EXPECT_EQ(AskPrimitives("h", "draw3d", "face").size(), 32 * 3);
}

TEST_F(DustHoodTest, APortThatStandsAgainstASideIsPulledToTheNearestOne) {
    AddTopHood(2, {100, 200, 400});
    Ask("h", "inner");
    EXPECT_THAT(PortPoint(), IsAt(0, 150, 400));

    // Dragged freely by its grip, it goes back against the side at the next drawing.
    Drag("h", 2, {300, -500, 0});
    EXPECT_THAT(PortPoint(), IsAt(300, -350, 400));
    Ask("h", "inner");
    EXPECT_THAT(PortPoint(), IsAt(0, -150, 400));
}

TEST_F(DustHoodTest, AFrontPortStopsAtEitherEndOfTheFrontOrInItsMiddle) {
    AddSideHood();
    EXPECT_THAT(AskPoints("h", "polyline"),
                PointsAre({{200, 100, 0}, {200, -100, 0}, {-200, -400, 0}, {-200, 400, 0}}));
    EXPECT_THAT(
        AskPoints("h", "inner"),
        PointsAre({{200, 0, 0}, {-200, -400, 0}, {-200, -400, 0}, {200, 0, 0}, {-200, 400, 0}, {-200, 400, 0}}));
    const struct {
        AcGeVector3d by;
        AcGePoint3d port;
    } cases[] = {{{0, 350, 0}, {200, 300, 0}},
                 {{0, -250, 0}, {200, -300, 0}},
                 {{0, 150, 0}, {200, 0, 0}},
                 // Exactly halfway between the middle and an end it goes to the middle.
                 {{0, 200, 0}, {200, 0, 0}}};
    for (const auto& [by, port] : cases) {
        Restart();
        AddSideHood();
        Drag("h", 2, by);
        EXPECT_THAT(PortPoint(), IsAt(port)) << by.y;
    }
}

TEST_F(DustHoodTest, AMirroredHoodStoresANegativeWidthAndKeepsItsPlan) {
    AddTopHood();
    const JsonView before = Ask("h", "outline");
    for (const double width : {-600.0, 600.0}) {
        Do(R"({"do": "mirror", "of": "h", "about": [0, 0, 0], "normal": [0, 1, 0]})");
        EXPECT_DOUBLE_EQ(Real("h", L"R2"), width);
    }
    EXPECT_THAT(Ask("h", "outline"), JsonNear(before.Dump()));
    // The base grip takes the label along.
    Drag("h", 0, {100, 0, 0});
    EXPECT_THAT(Map("h").Get(L"Pt1", AcGePoint3d()), IsAt(100, 500, 0));
    EXPECT_THAT(PortPoint(), IsAt(100, 0, 400));
}

// The catalogue's side hood has its front port at (6200, −12000, 1500) facing +X, round, 200 wide, named 排风口. A
// round duct laid from it along +X takes it; both are moved 1000 along +Y and the move is undone, redone and undone
// again. Each time the record holds the hood's port and the duct's two ends where they stand, the hood's and the duct's
// near end joined to each other. A joined port of the hood is answered from the record, which keeps place, direction
// and partner only: no size, type or name. Undoing the duct frees the port, which then has its own size and name again
// (a hood sets no type on it).
TEST_F(DustHoodTest, UndoAndRedoOfAMoveGiveTheHoodAndItsDuctTheirJointBack) {
    AddFromCatalogue("hvac_equipment", "hood-side");
    Do(R"({"do": "add", "as": "d", "class": "TDbHvacDuct", "map": {"Runtime": 1, "Start": [6200, -12000, 1500],
           "End": [7700, -12000, 1500], "Normal": [0, 0, 1], "FitSrv": "HvacFit", "R2": 200, "R3": 200, "I0": 1}})");
    const auto expectAt = [&](double y) {
        EXPECT_THAT(Ask("", "record"),
                    JsonNear(Fill(R"([{"owner": "hood-side", "at": [6200, $1, 1500], "out": [1, 0, 0], "joined": "d"},
                                      {"owner": "d", "at": [6200, $1, 1500], "out": [-1500, 0, 0],
                                       "joined": "hood-side"},
                                      {"owner": "d", "at": [7700, $1, 1500], "out": [1500, 0, 0], "joined": null}])",
                                  y)));
        const std::vector<Port> ports = Ports("hood-side");
        ASSERT_EQ(ports.size(), 1);
        EXPECT_THAT(ports[0].at, IsAt(6200, y, 1500));
        EXPECT_THAT(ports[0].out, IsAlong(1, 0, 0));
        EXPECT_EQ(ports[0].joined, "d");
        EXPECT_EQ(ports[0].width, 0);
        EXPECT_EQ(ports[0].type, 0);
        EXPECT_EQ(ports[0].name, "");
    };
    expectAt(-12000);
    Do(R"({"do": "move", "of": ["hood-side", "d"], "by": [0, 1000, 0]})");
    expectAt(-11000);
    Do(R"({"do": "undo"})");
    expectAt(-12000);
    Do(R"({"do": "redo"})");
    expectAt(-11000);
    Do(R"({"do": "undo"})");
    expectAt(-12000);

    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ask("", "record"),
                JsonNear(R"([{"owner": "hood-side", "at": [6200, -12000, 1500], "out": [1, 0, 0], "joined": null}])"));
    const std::vector<Port> freed = Ports("hood-side");
    ASSERT_EQ(freed.size(), 1);
    EXPECT_EQ(freed[0].joined, "");
    EXPECT_EQ(freed[0].width, 200);
    EXPECT_EQ(freed[0].height, -1);
    EXPECT_EQ(freed[0].name, "排风口");
}

}  // namespace
