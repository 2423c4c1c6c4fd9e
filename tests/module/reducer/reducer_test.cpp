// The reducer in a drawing: joined to ducts, edited, resized by its neighbours and described.
#include <cmath>

#include "cad/geometry/angles.h"
#include "connection/messages.h"
#include "hvac/hvac_fitting.h"
#include "support/console_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Drives a drawing through JSON commands: a test adds objects, runs an edit with Do, then compares
// the stored map values, the ports and the joints. The name given as "as" is the handle for later
// commands and the one that Joined reports. Keys such as R7 are read from the object's own map,
// while ports come through the connection record, so checking both shows that an edit reached
// both.
class ReducerTest : public ConsoleTest {
protected:
    // The keys are pasted into the map after a comma, so they must be bare JSON members without
    // braces, and at least one. "Normal" may be given again, as the upright reducer does, whose
    // numbers rest on the later entry winning. Vt0 points out of the start, away from the end:
    // with the start at 0 and the end at x = −250 it is (1, 0, 0).
    void AddReducer(const char* name, std::string_view keys) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 4,
               "Normal": [0, 0, 1], $2}})",
           name, keys);
    }
    // Port 0 of a duct is its Start and port 1 its End. It joins a reducer by lying with one of
    // them on the reducer's port, whichever of the two was added first.
    void AddDuct(const char* name, const AcGePoint3d& start, const AcGePoint3d& end, std::string_view size) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": $2, "End": $3, "Normal": [0, 0, 1], $4}})",
           name, start, end, size);
    }
    JsonView Palette(const char* name, const char* key) { return Ask(name, "palette", Fill(R"("key": "$1")", key)); }
};

/// A round 300 at the origin that opens to a rectangle 400 × 250 along X, with a duct at each end.
constexpr const char* kTransition = R"("Pt0": [2000, 0, 0], "Pt2": [2250, 0, 0], "Vt0": [-1, 0, 0],
    "I0": 1, "I7": 0, "R5": 300.0, "R7": 400.0, "R8": 250.0)";

TEST_F(ReducerTest, ValidatingPlacesTheEndByTheLengthModeAndItsPortGoesAlong) {
    // 400 × 300 to 300 × 300 with seams of 5: 2 · 5 + 1.5 · 100 + 100 long, offset 50 aside.
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-900, 0, 0], "Vt0": [1, 0, 0], "Vt6": [0, 50, 0], "R0": 5.0,
                       "R5": 400.0, "R6": 300.0, "R7": 300.0, "R8": 300.0)");
    // The end is stored 900 away, so the next check holds only if validating computes the place
    // afresh from the sizes, the seams and Vt6.
    EXPECT_EQ(Do(R"({"do": "validate", "of": "r"})")["result"].Int(), 1);
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-260, 50, 0));
    // The fixture has found the port in the connection record at its new place.
    EXPECT_THAT(Ports("r")[1].at, IsAt(-260, 50, 0));
}

// The transition's 250 already fits the length rule without seams, 1.5 · (400 − 300) + 100, so a
// later shift of its end comes from the new size alone.
TEST_F(ReducerTest, ASizeAtTheRectangularEndOfATransitionKeepsThatEndsHeight) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, R"("I0": 1, "R2": 300.0, "R3": 300.0)");
    AddReducer("r", kTransition);
    AddDuct("b", {2250, 0, 0}, {4250, 0, 0}, R"("R2": 400.0, "R3": 250.0)");
    // Joints are listed in port order, start first, and a free port gives an empty name.
    EXPECT_THAT(Joined("r"), ElementsAre("a", "b"));

    // The size is edited on the duct, not on the reducer. AutoSize is switched on first so that
    // the edit is handed on to the neighbour.
    SwitchOn("AutoSize");
    Do(R"({"do": "palette", "of": "b", "key": "R2", "value": 500.0})");
    EXPECT_EQ(Real("r", L"R7"), 500);
    EXPECT_EQ(Real("r", L"R8"), 250);
    EXPECT_EQ(Real("r", L"R5"), 300);
    // The difference grows to 500 − 300: 1.5 · 200 + 100 = 400 long, and the duct at the end gives way.
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(2400, 0, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2400, 0, 0));
    // Only the joined end of the duct gives way: its length drops from 2000 to 1850 and its far
    // end stays.
    EXPECT_THAT(Ports("b")[1].at, IsAt(4250, 0, 0));
    EXPECT_THAT(Joined("b"), ElementsAre("r", ""));
}

TEST_F(ReducerTest, ASizeAtTheStartMovesTheStartAndKeepsTheEndOnItsAxis) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, 0, 0], "Vt0": [1, 0, 0], "I0": 0, "I7": 0,
                       "R5": 400.0, "R6": 300.0, "R7": 300.0, "R8": 300.0)");
    TInterfaceModifyMsg resize;
    resize.SetSize(500, 300);
    // The width of 500 is meant along Y and the height of 300 along Z, both across the reducer's
    // axis, which runs along X.
    resize.SetSizeDir({0, 1, 0}, {0, 0, 1});
    resize.SetMoveGripOffset({0, 40, 0});
    resize.SetInterfaceOper(TDb::kOperSize);  // the offset made it a move
    TInterfaceModifyMsgs answers;
    const auto notify = [&](AcDbObjectId to, const AcGePoint3d& at) {
        // The object is opened for write just for this call. The pointer is a temporary, so it is
        // released when the statement ends and the checks that follow can read the object.
        return Open<TDbHvacFitting>("r", AcDb::kForWrite)->NotifyInterfaceToModify(resize.AddressedTo(to, at), answers);
    };
    // The point lies half a unit off the start port and must still be taken as that port, so ports
    // are matched with a tolerance.
    EXPECT_EQ(notify(Id("r"), {0, 0.5, 0}), 1);
    EXPECT_THAT(Point("r", L"Pt0"), IsAt(0, 40, 0));
    // Vt6 is the end's offset aside from the start. The start went to y = 40 and the end stays at
    // y = 0, hence −40.
    EXPECT_THAT(Vector("r", L"Vt6"), IsAt(0, -40, 0));
    EXPECT_EQ(Real("r", L"R5"), 500);
    EXPECT_EQ(Real("r", L"R6"), 300);
    // 1.5 · 200 + 100 = 400 long, with the end where the old axis ran.
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-400, 0, 0));

    // A message for another object, or for a point at neither port, changes no size.
    EXPECT_EQ(notify(AcDbObjectId(), {0, 40, 0}), 0);
    // The call before this one used the right point with a wrong address; this one uses the right
    // address with a wrong point. Either alone must be enough to turn the message down.
    EXPECT_EQ(notify(Id("r"), {100, 100, 0}), 0);
    EXPECT_EQ(Real("r", L"R5"), 500);
    EXPECT_EQ(answers.length(), 0);
}

TEST_F(ReducerTest, AChangedTaperTakesTheDuctAtTheEndAlongWhileTheStartIsFree) {
    // Concentric 800 → 500: half of 300 over tan(15°) is 559.808 long.
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-559.8076211, 0, 0], "Vt0": [1, 0, 0], "I0": 0, "I7": 0,
                       "R5": 800.0, "R6": 400.0, "R7": 500.0, "R8": 400.0, "I21": 2, "R34": 0.5235987755982988)");
    AddDuct("b", {-559.8076211, 0, 0}, {-2559.8076211, 0, 0}, R"("R2": 500.0, "R3": 400.0)");
    // R34 holds the full angle between the two sides in radians, and the palette shows it in
    // degrees: π/6 is stored, 30 is shown. Each side takes half of it, hence the 15° in the length
    // above.
    EXPECT_THAT(Palette("r", "R34"), JsonNear(R"({"flags": [1, 1], "value": 30})"));

    EXPECT_THAT(Do(R"({"do": "palette", "of": "r", "key": "R34", "value": 45.0})")["posted"],
                JsonNear(R"(["redraw\n"])"));
    EXPECT_NEAR(Real("r", L"R34"), kPi / 4, 1e-12);
    // Half of 300 over tan(22.5°).
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-362.132, 0, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(-362.132, 0, 0));
    EXPECT_THAT(Joined("r"), ElementsAre("", "b"));

    // I21 chooses what sets the length. At 2 it is the angle in R34; at 3 it is the length in R28,
    // and the palette has no entry for R34 any more.
    Do(R"({"do": "put", "of": "r", "map": {"I21": 3}})");
    EXPECT_EQ(AskResult("r", "palette", R"("key": "R34")"), 0);
    Do(R"({"do": "palette", "of": "r", "key": "R28", "value": 900.0})");
    EXPECT_THAT(Ports("b")[0].at, IsAt(-900, 0, 0));
}

TEST_F(ReducerTest, EndGripsHandTheReducerOverAndTheGripsBeyondStartADuct) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, 0, 0], "Vt0": [1, 0, 0], "R5": 400.0, "R7": 300.0)");
    // Grips 0 and 1 stand on the ends, 2 and 3 lie 100 beyond the start and the end. The drags
    // below rely on this order.
    EXPECT_THAT(AskPoints("r", "grips"), PointsAre({{0, 0, 0}, {-250, 0, 0}, {100, 0, 0}, {-350, 0, 0}}));
    const auto drag = [&](int grip) { return Do(R"({"do": "grip", "of": "r", "index": $1, "by": [70, 0, 0]})", grip); };

    // Dragging an end leaves the geometry alone: it posts an escape and then a command, which is
    // to carry out the edit.
    EXPECT_THAT(drag(1)["posted"], JsonNear(R"(["\u001b", "znyd\n"])"));
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-250, 0, 0));
    // Without a command set, the grip edit still ends.
    EXPECT_THAT(drag(2)["posted"], JsonNear(R"(["\u001b"])"));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "HVDRAW"}})");
    EXPECT_THAT(drag(3)["posted"], JsonNear(R"(["\u001b", "HVDRAW\n"])"));
    EXPECT_THAT(Point("r", L"Pt0"), IsAt(0, 0, 0));
}

TEST_F(ReducerTest, AStretchMovesItWholeOrNotAtAllAndItSnapsAtItsEnds) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, 0, 0], "Vt0": [1, 0, 0], "R5": 400.0, "R7": 300.0)");
    // Index 1 alone is one end of two. Moving it would change the length and the offset aside, so
    // nothing moves until both are picked.
    Do(R"({"do": "stretch", "of": "r", "index": [1], "by": [0, 80, 0]})");
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-250, 0, 0));
    Do(R"({"do": "stretch", "of": "r", "index": [0, 1], "by": [0, 80, 0]})");
    EXPECT_THAT(Point("r", L"Pt0"), IsAt(0, 80, 0));
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-250, 80, 0));

    const auto snap = [&](int mode) {
        return AskPoints("r", "snap", Fill(R"("mode": $1, "pick": [0, 0, 0], "last": [0, 0, 0])", mode));
    };
    EXPECT_THAT(snap(1), PointsAre({{0, 80, 0}, {-250, 80, 0}}));
    EXPECT_THAT(snap(2), PointsAre({}));
}

TEST_F(ReducerTest, ATurnCarriesTheOffsetAsideAndAScaleTheSizesThatArePresent) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, -50, 0], "Vt0": [1, 0, 0], "Vt6": [0, -50, 0],
                       "I0": 1, "I7": 1, "R5": 400.0, "R7": 300.0, "R0": 10.0, "R28": 600.0)");
    // A quarter turn takes (x, y) to (−y, x): the offset (0, −50) becomes (50, 0) and the end
    // (−250, −50) becomes (50, −250).
    Do(R"({"do": "rotate", "of": "r", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Vector("r", L"Vt0"), IsAt(0, 1, 0));
    EXPECT_THAT(Vector("r", L"Vt6"), IsAt(50, 0, 0));
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(50, -250, 0));

    Do(R"({"do": "mirror", "of": "r", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Vector("r", L"Vt6"), IsAt(-50, 0, 0));

    Do(R"({"do": "scale", "of": "r", "about": [0, 0, 0], "factor": 2})");
    EXPECT_EQ(Real("r", L"R5"), 800);
    EXPECT_EQ(Real("r", L"R7"), 600);
    // Scaling must not write a height that was absent, not even as zero. The seam R0 and the set
    // length R28 keep their values, though the end does move twice as far out.
    EXPECT_FALSE(Map("r").Has(L"R6"));
    EXPECT_FALSE(Map("r").Has(L"R8"));
    EXPECT_EQ(Real("r", L"R0"), 10);
    EXPECT_EQ(Real("r", L"R28"), 600);
    EXPECT_THAT(Vector("r", L"Vt6"), IsAt(-100, 0, 0));
    EXPECT_THAT(Point("r", L"Pt2"), IsAt(-100, -500, 0));
}

TEST_F(ReducerTest, ItFollowsItsNeighbourAndPassesTheMoveOn) {
    AddDuct("a", {0, 0, 0}, {2000, 0, 0}, R"("I0": 1, "R2": 300.0, "R3": 300.0)");
    AddReducer("r", kTransition);
    AddDuct("b", {2250, 0, 0}, {4250, 0, 0}, R"("R2": 400.0, "R3": 250.0)");
    SwitchOn("AutoOffset");
    // The reducer moves whole by 300 and keeps its length of 250. The duct beyond absorbs the
    // move, its far end staying at 4250.
    Do(R"({"do": "grip", "of": "a", "index": 1, "by": [300, 0, 0]})");
    EXPECT_THAT(Ports("r")[0].at, IsAt(2300, 0, 0));
    EXPECT_THAT(Ports("r")[1].at, IsAt(2550, 0, 0));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2550, 0, 0));
    EXPECT_THAT(Ports("b")[1].at, IsAt(4250, 0, 0));
}

TEST_F(ReducerTest, EverySizeEntryFollowsTheStartSection) {
    AddReducer("r", kTransition);
    EXPECT_THAT(Palette("r", "I4"), JsonNear(R"({"flags": [1, 0], "choices": [["天圆地方", 0]]})"));
    EXPECT_THAT(Palette("r", "R15"), JsonNear(R"({"flags": [1, 1], "value": 300})"));
    EXPECT_THAT(Palette("r", "R5"), JsonNear(R"({"flags": [0, 0]})"));
    // The end is rectangular, but the round start decides: its sizes are offered as a diameter too.
    EXPECT_THAT(Palette("r", "R7"), JsonNear(R"({"flags": [0, 0]})"));
    EXPECT_THAT(Palette("r", "R8"), JsonNear(R"({"flags": [0, 0]})"));
    // R15 and R16 show the widths R5 and R7 as diameters, so an edit of R16 has to arrive in R7,
    // as checked below.
    EXPECT_THAT(Palette("r", "R16"), JsonNear(R"({"flags": [1, 1]})"));
    EXPECT_THAT(Palette("r", "I6"), JsonNear(R"({"flags": [1, 1], "value": 1})"));
    EXPECT_EQ(AskResult("r", "palette", R"("key": "R28")"), 0);

    Do(R"({"do": "palette", "of": "r", "key": "Runtime", "value": 5}
          {"do": "palette", "of": "r", "key": "R16", "value": 350.0})");
    // The palette edit of Runtime to 5 must leave the stored value at 4.
    EXPECT_EQ(Map("r").Get(L"Runtime", 0), 4);
    EXPECT_EQ(Real("r", L"R7"), 350);
}

TEST_F(ReducerTest, TheBoxTakesEachEndsOwnSectionAndALevelReducerReachesItsEnds) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, 0, 0], "Vt0": [1, 0, 0], "I0": 1, "I7": 0,
                       "R5": 300.0, "R7": 400.0, "R8": 500.0)");
    // The rectangle at the end is 500 high, not as high as it is wide.
    EXPECT_THAT(AskPoints("r", "bodyBox"), PointsAre({{-250, -200, -250}, {0, 200, 250}}));
    // The sizes do not widen the extents: they span just the two end points, unlike the body's
    // box.
    EXPECT_THAT(AskPoints("r", "extents"), PointsAre({{-250, 0, 0}, {0, 0, 0}}));
}

TEST_F(ReducerTest, TheClipBoundaryGrowsOutwardAlsoWhenMirrored) {
    AddReducer("r", R"("Pt0": [0, 0, 0], "Pt2": [-250, 0, 0], "Vt0": [1, 0, 0], "R5": 400.0, "R6": 300.0,
                       "R7": 300.0, "R8": 300.0)");
    Do(R"({"do": "set", "context": {"PipeHideWidth": 30.0}}
          {"do": "mirror", "of": "r", "about": [0, 0, 0], "normal": [0, 0, 1]})");
    // The sides slope by 1 in 5, so their offset lines lie 30 · √26 / 5 further out across the axis.
    const double side = 30 * std::sqrt(26.0) / 5;
    // The boundary also runs 30 past both ends, along the sloping sides: 200 + 30 / 5 = 206 at x =
    // 30 and 150 − 30 / 5 = 144 at x = −280.
    EXPECT_THAT(PointsIn(Ask("r", "clip")["points"]),
                PointSetIs({{30, 206 + side, 0}, {30, -206 - side, 0}, {-280, 144 + side, 0}, {-280, -144 - side, 0}}));

    // Upright and mirrored to point down, it is seen as its larger end, 400 × 300, whose outline now runs clockwise.
    AddReducer("u", R"("Pt0": [0, 0, 0], "Pt2": [0, 0, -250], "Vt0": [0, 0, 1], "Normal": [0, 1, 0], "R5": 400.0,
                       "R6": 300.0, "R7": 300.0, "R8": 300.0)");
    Do(R"({"do": "mirror", "of": "u", "about": [0, 0, 0], "normal": [0, 0, 1]})");
    // The order of the corners matters here, as it shows the outline running clockwise seen from
    // +Z. The clip boundary must still grow by 30 each way, to 230 and 180, rather than shrink.
    EXPECT_THAT(PointsIn(Ask("u", "polyline")["points"]),
                ElementsAre(IsAt(-200, 150, 0), IsAt(200, 150, 0), IsAt(200, -150, 0), IsAt(-200, -150, 0)));
    EXPECT_THAT(PointsIn(Ask("u", "clip")["points"]),
                PointSetIs({{230, 180, 0}, {230, -180, 0}, {-230, 180, 0}, {-230, -180, 0}}));
}

TEST_F(ReducerTest, DescribesItselfInTextAndXml) {
    AddReducer("r", kTransition);
    EXPECT_THAT(Ask("r", "list").Text(),
                HasSubstr("始端截面：圆形\n\t\t\t\t\t\t\t\t\t  末端截面：矩形\n\t\t\t\t\t\t\t\t\t始端直径：300.00\n"
                          "\t\t\t\t\t\t\t\t\t末端宽度：400.00  末端厚度：250.00\n"));
    // The matrix shifts by 5 along X. The end point takes the shift, 2250 to 2255, but a direction
    // must not, so Vt0 is written unchanged.
    const std::string xml = Ask("r", "xml", R"("matrix": [1,0,0,5, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<Start_direction name="起点方向">-1.000000,0.000000,0.000000</Start_direction>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<End_point name="终点位置">2255.000000,0.000000,0.000000</End_point>)"));
    // A round start has no R6 in its map, and the absent height is written as 0.
    EXPECT_THAT(xml, HasSubstr(R"(<Height_Start name="起始端高度">0</Height_Start>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<System name="管线类型" comment="回风/送风/通风..."></System>)"));
}

}  // namespace
