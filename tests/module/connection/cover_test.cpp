// Crossing objects cover each other through real commands: the lower one draws what lies under the upper one on its
// dash layer, and draws it whole again once the upper one has gone.
#include "cad/database/curves/line.h"
#include "cad/database/database.h"
#include "connection/interfaces_obj.h"
#include "entity/imp_base.h"
#include "entity/implemented_entity.h"
#include "kernel/draw_stream.h"
#include "support/console_test.h"
#include "system/utf8.h"

namespace {

class Covers : public ConsoleTest {
protected:
    /// A duct of 4000 × 400 along X at the height 0, and a tray run 300 wide across it along Y at the height 1000.
    void AddCrossing() {
        Do(R"({"do": "layer", "name": "dash", "linetype": "DASHED"}
              {"do": "add", "as": "duct", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
               "centerLayer": "axis", "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [0, 0, 0], "End": [4000, 0, 0],
                       "Normal": [0, 0, 1], "R2": 400.0, "R3": 300.0}}
              {"do": "add", "as": "tray", "class": "TDbECabletry", "layer": "tray", "dashLayer": "dash",
               "map": {"FitSrv": "CabFit", "Runtime": 1, "Start": [2000, -1000, 1000], "End": [2000, 1000, 1000],
                       "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}})");
    }

    /// The ends of the lines drawn in plan on the dash layer.
    std::vector<std::vector<AcGePoint3d>> Dashed(std::string_view name) {
        std::vector<std::vector<AcGePoint3d>> lines;
        for (const JsonView& line : AskPrimitives(name, "draw2d", "line")) {
            if (line["layer"].IsText() && line["layer"].Text() == "dash") lines.push_back(PointsIn(line["points"]));
        }
        return lines;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(Covers, TheLowerObjectIsDashedUnderTheUpperOneUntilItMovesAway) {
    AddCrossing();
    EXPECT_THAT(Ask("duct", "covers"), JsonNear(R"({"coveredBy": ["tray"], "covers": []})"));
    EXPECT_THAT(Ask("tray", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["duct"]})"));
    // The duct's sides at y = ±200 between the tray's sides at x = 2000 ± 150.
    EXPECT_THAT(Dashed("duct"), ElementsAre(PointsAre({{1850, -200, 0}, {2150, -200, 0}}),
                                            PointsAre({{2150, 200, 0}, {1850, 200, 0}})));
    EXPECT_THAT(Dashed("tray"), IsEmpty());

    Do(R"({"do": "move", "of": "tray", "by": [5000, 0, 0]})");
    EXPECT_THAT(Ask("duct", "covers")["coveredBy"], JsonNear("[]"));
    EXPECT_THAT(Dashed("duct"), IsEmpty());

    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ask("duct", "covers")["coveredBy"], JsonNear(R"(["tray"])"));
    EXPECT_EQ(Dashed("duct").size(), 2U);
}

TEST_F(Covers, AreFoundForAShapeThatDrawingSettles) {
    // A round mitred tee settles its collar when its lines are first drawn. The stored one, too wide for the branch,
    // gives no outline to look for neighbours around; the settled one does, and the tray above crosses the centre
    // lines that the tee shows.
    Do(R"({"do": "add", "as": "tray", "class": "TDbECabletry", "layer": "tray",
           "map": {"FitSrv": "CabFit", "Runtime": 1, "Start": [2800, -5000, 4000], "End": [2800, -3000, 4000],
                   "Normal": [0, 0, 1], "B": 300.0, "H": 100.0}}
          {"do": "add", "as": "tee", "class": "TDbHvacFitting", "layer": "fitting",
           "map": {"FitSrv": "HvacFit", "Runtime": 5, "Pt0": [2500, -4000, 3000], "Vt0": [-1, 0, 0],
                   "Pt2": [3700, -4000, 3000], "Vt1": [1, 0, 0], "Pt3": [3100, -3300, 3000], "Vt2": [0, 1, 0],
                   "I4": 2, "I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0, "R0": 700.0, "I2": 1}})");
    EXPECT_EQ(Real("tee", L"R0"), 0.1);
    EXPECT_THAT(Ask("tee", "covers"), JsonNear(R"({"coveredBy": ["tray"], "covers": []})"));
}

TEST_F(Covers, OfARoundMitredTeeAreThoseOfItsDrawingFromTheFirstPass) {
    // Such a tee is drawn with a collar of 0.1 whatever collar it is stored with, and settles that in its map when it
    // is first drawn. Its main run, 400 across at the height 3000, has its sides at y = -4000 ± 200 from x = 2500 to
    // 3700, and its mitre and branch keep to x < 3250. Ducts 150 wide run across the main run along Y, one at x = 3325
    // above it, the other at x = 3525 below it.
    for (const char* collar : {R"("R0": 700.0,)", R"("R0": 50.0,)", R"("R0": 0.1,)", ""}) {
        SCOPED_TRACE(collar);
        Restart();
        Do(R"({"do": "layer", "name": "dash", "linetype": "DASHED"}
              {"do": "add", "as": "over", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
               "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [3325, -5000, 4000], "End": [3325, -3000, 4000],
                       "Normal": [0, 0, 1], "R2": 150.0, "R3": 100.0}}
              {"do": "add", "as": "under", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
               "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [3525, -5000, 2000], "End": [3525, -3000, 2000],
                       "Normal": [0, 0, 1], "R2": 150.0, "R3": 100.0}}
              {"do": "add", "as": "tee", "class": "TDbHvacFitting", "layer": "fitting", "dashLayer": "dash",
               "map": {"FitSrv": "HvacFit", "Runtime": 5, "Pt0": [2500, -4000, 3000], "Vt0": [-1, 0, 0],
                       "Pt2": [3700, -4000, 3000], "Vt1": [1, 0, 0], "Pt3": [3100, -3300, 3000], "Vt2": [0, 1, 0],
                       "I4": 2, "I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0, $1 "I2": 0}})",
           collar);
        // The first pass, and a second one over the same shapes.
        for (const char* pass : {"first", "second"}) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(Real("tee", L"R0"), 0.1);
            EXPECT_THAT(Ask("tee", "covers"), JsonNear(R"({"coveredBy": ["over"], "covers": ["under"]})"));
            EXPECT_THAT(Ask("over", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["tee"]})"));
            EXPECT_THAT(Ask("under", "covers"), JsonNear(R"({"coveredBy": ["tee"], "covers": []})"));
            // The tee's two sides between the upper duct's at x = 3325 ± 75, each the way its wall runs; the lower
            // duct's sides at x = 3525 ± 75 between the tee's.
            EXPECT_THAT(Dashed("tee"), ElementsAre(PointsAre({{3250, -3800, 0}, {3400, -3800, 0}}),
                                                   PointsAre({{3400, -4200, 0}, {3250, -4200, 0}})));
            EXPECT_THAT(Dashed("under"), ElementsAre(PointsAre({{3600, -4200, 0}, {3600, -3800, 0}}),
                                                     PointsAre({{3450, -3800, 0}, {3450, -4200, 0}})));
            EXPECT_THAT(Dashed("over"), IsEmpty());
            Do(R"({"do": "move", "of": ["tee", "over", "under"], "by": [0, 0, 0]})");
        }
    }
}

TEST_F(Covers, AreFoundUnderTheUcsOfEachPass) {
    // The windows are turned into the UCS of their pass. The first pass runs under a UCS whose origin lies 100 m along
    // X: a duct 500 wide along X at the height 3000 covers one 400 wide across it at x = 2000, 500 lower.
    Do(R"({"do": "layer", "name": "dash", "linetype": "DASHED"}
          {"do": "set", "ucs": {"origin": [100000, 0, 0], "x": [1, 0, 0], "y": [0, 1, 0]}}
          {"do": "add", "as": "upper", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
           "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [0, 0, 3000], "End": [6000, 0, 3000],
                   "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}}
          {"do": "add", "as": "moved", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
           "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [2000, -3000, 2500], "End": [2000, 3000, 2500],
                   "Normal": [0, 0, 1], "R2": 400.0, "R3": 400.0}})");
    EXPECT_THAT(Ask("upper", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["moved"]})"));
    EXPECT_THAT(Ask("moved", "covers"), JsonNear(R"({"coveredBy": ["upper"], "covers": []})"));

    // Under the world's UCS a third duct goes in across the upper one at x = 4000, lower still, and the second moves
    // along X by 700, to x = 2700, still under the upper one and clear of the third.
    Do(R"({"do": "set", "ucs": {"origin": [0, 0, 0], "x": [1, 0, 0], "y": [0, 1, 0]}}
          {"do": "add", "as": "added", "class": "TDbHvacDuct", "layer": "duct", "dashLayer": "dash",
           "map": {"FitSrv": "HvacFit", "Runtime": 1, "Start": [4000, -3000, 2000], "End": [4000, 3000, 2000],
                   "Normal": [0, 0, 1], "R2": 400.0, "R3": 400.0}}
          {"do": "move", "of": "moved", "by": [700, 0, 0]})");
    EXPECT_THAT(Ask("upper", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["moved", "added"]})"));
    EXPECT_THAT(Ask("moved", "covers"), JsonNear(R"({"coveredBy": ["upper"], "covers": []})"));
    EXPECT_THAT(Ask("added", "covers"), JsonNear(R"({"coveredBy": ["upper"], "covers": []})"));
    // Each lower duct's sides, 200 either side of its axis, between the upper duct's at y = ±250.
    EXPECT_THAT(Dashed("moved"), ElementsAre(PointsAre({{2900, -250, 0}, {2900, 250, 0}}),
                                             PointsAre({{2500, 250, 0}, {2500, -250, 0}})));
    EXPECT_THAT(Dashed("added"), ElementsAre(PointsAre({{4200, -250, 0}, {4200, 250, 0}}),
                                             PointsAre({{3800, 250, 0}, {3800, -250, 0}})));
}

TEST_F(Covers, SurviveSavingAndOpeningInBothFormats) {
    AddCrossing();
    SaveAndOpen("drw");
    EXPECT_THAT(Ask("duct", "covers"), JsonNear(R"({"coveredBy": ["tray"], "covers": []})"));
    EXPECT_EQ(Dashed("duct").size(), 2U);
    SaveAndOpen("dxf");
    EXPECT_THAT(Ask("duct", "covers"), JsonNear(R"({"coveredBy": ["tray"], "covers": []})"));
    EXPECT_THAT(Ask("tray", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["duct"]})"));
    EXPECT_THAT(Dashed("duct"), ElementsAre(PointsAre({{1850, -200, 0}, {2150, -200, 0}}),
                                            PointsAre({{2150, 200, 0}, {1850, 200, 0}})));
    const auto duct = Open<TDbInterfacesObj>("duct");
    EXPECT_EQ(duct->CenterLayer(), duct->database()->findLayer(L"axis"));
    EXPECT_EQ(Open<TDbInterfacesObj>("tray")->CenterLayer(), duct->database()->findLayer(L"tray"));
}

TEST_F(Covers, APasteCoversWhatItLandsOnAndKeepsNoPartnerLeftBehind) {
    AddCrossing();
    // The tray alone, 1000 further along the duct: its copy crosses the duct at x = 3000 ± 150, still 1000 above it.
    // The duct it covered was not pasted with it, so the copy covers the duct through the pass, not through the clone.
    Do(R"({"do": "paste", "of": "tray", "by": [1000, 0, 0], "as": "copy"})");
    const auto afterPaste = [&] {
        EXPECT_THAT(Ask("copy", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["duct"]})"));
        EXPECT_THAT(Ask("tray", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["duct"]})"));
        EXPECT_THAT(Ask("duct", "covers"), JsonNear(R"({"coveredBy": ["tray", "copy"], "covers": []})"));
    };
    afterPaste();
    Do(R"({"do": "undo"})");
    EXPECT_THAT(Ask("duct", "covers"), JsonNear(R"({"coveredBy": ["tray"], "covers": []})"));
    Do(R"({"do": "redo"})");
    afterPaste();
    SaveAndOpen("drw");
    afterPaste();
    SaveAndOpen("dxf");
    afterPaste();

    // Pasted together, 5000 away across the duct, the two keep their relation as copies of each other.
    Do(R"({"do": "paste", "of": ["duct", "tray"], "by": [0, 5000, 0], "as": ["lowerCopy", "upperCopy"]})");
    EXPECT_THAT(Ask("upperCopy", "covers"), JsonNear(R"({"coveredBy": [], "covers": ["lowerCopy"]})"));
    EXPECT_THAT(Ask("lowerCopy", "covers"), JsonNear(R"({"coveredBy": ["upperCopy"], "covers": []})"));
    EXPECT_THAT(Dashed("lowerCopy"), ElementsAre(PointsAre({{1850, 4800, 0}, {2150, 4800, 0}}),
                                                 PointsAre({{2150, 5200, 0}, {1850, 5200, 0}})));

    // Written out alone, as the clipboard is, the tray takes along no id of the duct that it covers here.
    Do(R"({"do": "wblock", "of": "tray", "path": "$1"} {"do": "open", "path": "$1"})", TempPath("tray.drw"));
    EXPECT_THAT(Ask("*", "covers"), JsonNear(R"({"coveredBy": [], "covers": []})"));
}

TEST_F(Covers, MovingTheLowerObjectAwayOrAboveTurnsTheCoverRound) {
    AddCrossing();
    Do(R"({"do": "move", "of": "duct", "by": [0, 3000, 0]})");
    EXPECT_THAT(Ask("duct", "covers")["coveredBy"], JsonNear("[]"));
    EXPECT_THAT(Dashed("duct"), IsEmpty());

    // Back across, and then up (a move in plan keeps the height): the tray's sides at x = 1850 and 2150 are now
    // dashed between the duct's at y = ±200.
    Do(R"({"do": "move", "of": "duct", "by": [0, -3000, 0]}
          {"do": "move", "of": "duct", "by": [0, 0, 2000]})");
    EXPECT_THAT(Ask("duct", "covers")["coveredBy"], JsonNear("[]"));
    EXPECT_THAT(Ask("tray", "covers")["coveredBy"], JsonNear(R"(["duct"])"));
    EXPECT_THAT(Dashed("duct"), IsEmpty());
    const auto dashed = Dashed("tray");
    ASSERT_EQ(dashed.size(), 2U);
    for (const auto& line : dashed) {
        EXPECT_TRUE(line[0].x == 1850 || line[0].x == 2150) << line[0].x;
        EXPECT_EQ(line[0].x, line[1].x);
        EXPECT_EQ(std::abs(line[0].y - line[1].y), 400);
    }
}

TEST_F(Covers, TheOutlineAloneIsDrawnAsTheEdgeOfItsOwner) {
    AddCrossing();
    // The bare outline on the owner's layer, flat: what the tray covers is the cover state's to draw.
    const auto drawn = [&](const char* name) {
        QXGiExplodeDraw stream;
        EXPECT_EQ(Open<ImplementedEntity>(name)->Imp()->DrawOutline2d(stream), Acad::eOk);
        std::vector<std::vector<AcGePoint3d>> lines;
        for (const auto& entity : stream.Collected()) {
            const AcDbLine* line = AcDbLine::cast(entity.get());
            EXPECT_TRUE(line && line->layer() == Open<AcDbEntity>(name)->layer());
            if (line) lines.push_back({line->startPoint(), line->endPoint()});
        }
        return lines;
    };
    EXPECT_THAT(drawn("duct"),
                ElementsAre(PointsAre({{0, -200, 0}, {4000, -200, 0}}), PointsAre({{4000, -200, 0}, {4000, 200, 0}}),
                            PointsAre({{4000, 200, 0}, {0, 200, 0}}), PointsAre({{0, 200, 0}, {0, -200, 0}})));
    const auto tray = drawn("tray");
    ASSERT_FALSE(tray.empty());
    for (const auto& line : tray) {
        for (const AcGePoint3d& end : line) EXPECT_TRUE(end.z == 0 && std::abs(end.x - 2000) <= 150) << end.x;
    }
}

}  // namespace
