// Hangers, supports and electrical equipment.
#include "cad/geometry/angles.h"
#include "electrical/electrical_equipment.h"
#include "tray_test.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

// Builds hangers and supports through one JSON template, so that the tests differ only in kind,
// type and the keys they add. With the shared sizes, expected values can be worked out by hand: a
// pillar of 60 reaches 30 from its axis, a plate of 150 reaches 75.
class BracketTest : public TrayTest {
protected:
    /// Arms 50 wide and 40 high, a pillar 60 square and a base plate 150 square and 10 thick.
    void AddBracket(const char* name, int kind, int type, std::string_view moreKeys) {
        // The block is defined before the equipment that names it in Block_2d. Its single diagonal
        // line is what the snap test picks on. The last placeholder follows a comma, so moreKeys
        // must hold at least one key.
        Do(R"({"do": "block", "name": "base", "entities": [{"type": "line", "points": [[-50, -50, 0], [50, 50, 0]]}]}
              {"do": "add", "as": "$1", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": $2,
               "Type": $3, "Normal": [0, 0, 1], "W": 50.0, "H": 40.0, "B2": 60.0, "L2": 60.0, "B1": 150.0,
               "H1": 10.0, "L1": 150.0, "Block_2d": {"block": "base"}, $4}})",
           name, kind, type, moreKeys);
    }

    /// A single-arm hanger from the ceiling at 4000, its arm line 600 long at 3000.
    void AddHanger(const char* name, std::string_view moreKeys = {}) {
        // The pillar ends at 2900, 100 below the arm line. The comma before the extra keys is
        // filled in only when there are some, which keeps the default call valid JSON.
        AddBracket(name, 26, 2,
                   Fill(R"("Start": [0, 0, 3000], "End": [600, 0, 3000], "Pillar_Start": [0, 0, 4000],
                           "Pillar_End": [0, 0, 2900], "Support_ptlist": {"points": [[0, 0, 3000]]} $1 $2)",
                        moreKeys.empty() ? "" : ",", moreKeys));
    }

    // The order of the faces matters to callers: a single-arm hanger gives 18, of which the last
    // six are the arm's.
    std::vector<JsonView> Faces(const char* name) { return AskPrimitives(name, "draw3d", "face"); }
};

// Counts faces to show which boxes each type is built from, six to a box, so a box too many or too
// few shows up as a difference of six.
TEST_F(BracketTest, BodiesAreBoxesOfSixFaces) {
    // Two points in Support_ptlist give two arms, which with the pillar make three boxes, hence 18
    // faces.
    AddBracket("support", 27, 0, R"("Start": [0, 0, 1500], "End": [600, 0, 1500], "Pillar_Start": [0, 0, 0],
        "Pillar_End": [0, 0, 2000], "Support_ptlist": {"points": [[0, 0, 1500], [0, 0, 1900]]})");
    // The second pillar has its own pair of keys and stands at the far end of the arm line, x =
    // 800.
    AddBracket("double-arm", 26, 1, R"("Start": [0, 0, 3000], "End": [800, 0, 3000], "Pillar_Start": [0, 0, 4000],
        "Pillar_End": [0, 0, 2900], "Pillar_Start2": [800, 0, 4000], "Pillar_End2": [800, 0, 2900],
        "Support_ptlist": {"points": [[0, 0, 3000]]})");
    // There is no Support_ptlist here: the arms come from DRow_height, one on each side of the
    // pillar for each of the two heights.
    AddBracket("double-row", 26, 3, R"("Start": [0, 0, 4000], "End": [500, 0, 4000], "Pillar_Start": [0, 0, 4000],
        "Pillar_End": [0, 0, 1400], "DRow_Length": 500.0, "DRow_height": {"reals": [2000.0, 1500.0]})");
    // A support has no base plate.
    EXPECT_THAT(Faces("support"), SizeIs(18));
    // Two pillars, two base plates and the one arm that the single support point gives.
    EXPECT_THAT(Faces("double-arm"), SizeIs(2 * 6 + 2 * 6 + 6));
    // One pillar, one base plate and four arms. In the extents below, 530 is 30 to the pillar's
    // side plus the arm length of 500, and 75 is half the base plate.
    EXPECT_THAT(Faces("double-row"), SizeIs(6 + 6 + 4 * 6));

    // The double-row hanger's arms leave the pillar's sides, 30 from its axis, at the heights given.
    EXPECT_THAT(AskPoints("double-row", "geomExtents"), PointsAre({{-530, -75, 1400}, {530, 75, 4000}}));
}

// The arm's length is the larger of L and the arm line's 600, and any excess is shared equally
// between both ends. With L = 800 the arm stays centred on x = 300 and reaches 400 each way, from
// −100 to 700.
TEST_F(BracketTest, AnArmIsAtLeastAsLongAsTheArmLine) {
    AddHanger("short", R"("L": 100.0)");
    AddHanger("long", R"("L": 800.0)");
    // The arm's near end face (its ring) lies at the start of its length: 0 for the short, −100 for the long.
    const auto armEnds = [&](const char* name) {
        // Faces 16 and 17 are the arm's two ends. Each lies square to X, so the x of its first
        // corner stands for the whole face.
        const std::vector<JsonView> faces = Faces(name);
        return std::pair(PointsIn(faces[16]["points"])[0].x, PointsIn(faces[17]["points"])[0].x);
    };
    EXPECT_THAT(armEnds("short"), testing::Pair(testing::DoubleNear(0, 1e-9), testing::DoubleNear(600, 1e-9)));
    EXPECT_THAT(armEnds("long"), testing::Pair(testing::DoubleNear(-100, 1e-9), testing::DoubleNear(700, 1e-9)));
}

// The plan depends on the type: a single arm line or outline, symbols at the pillars, or two
// separate arms for a double row.
TEST_F(BracketTest, ThePlanIsTheArmAndTheSymbols) {
    // With IsDrawPedestal at 0 the symbol is dropped and the arm line is the only element left.
    AddHanger("plain", R"("IsDrawPedestal": 0)");
    AddHanger("rectangular", R"("BracketArmType": 2, "RectArmWidth": 0.5)");
    AddBracket("double-arm", 26, 1, R"("Start": [0, 0, 3000], "End": [800, 0, 3000])");
    AddBracket("double-row", 26, 3, R"("Start": [0, 0, 100], "End": [100, 0, 100], "DRow_Start1": [300, 0, 0],
        "DRow_Start2": [-300, 0, 0], "DRow_Length": 500.0)");

    EXPECT_THAT(Ask("plain", "draw2d"),
                JsonNear(R"([{"type": "polyline", "points": [[0, 0, 3000], [600, 0, 3000]]}])"));
    // Only the first element is compared, the closed outline 25 to either side of the arm line.
    EXPECT_THAT(Ask("rectangular", "draw2d")[0],
                JsonNear(R"({"points": [[0, -25, 3000], [0, 25, 3000], [600, 25, 3000], [600, -25, 3000]],
                             "closed": true})"));
    // No pillar points are given, so the symbols take their places from Start and End.
    EXPECT_THAT(Ask("double-arm", "draw2d"), JsonNear(R"([{"type": "polyline"}, {"type": "insert", "at": [0, 0, 3000]},
                                                           {"type": "insert", "at": [800, 0, 3000]}])"));
    // The arms run outward from DRow_Start1 and DRow_Start2 by DRow_Length, 300 to 800 and −300 to
    // −800. Their height of 100 is that of Start, although both row points are given at 0.
    EXPECT_THAT(Ask("double-row", "draw2d"), JsonNear(R"([{"type": "insert", "at": [0, 0, 100]},
                                                           {"points": [[300, 0, 100], [800, 0, 100]]},
                                                           {"points": [[-300, 0, 100], [-800, 0, 100]]}])"));
}

// The stored points are separate keys, so a move or turn has to update each of them; one left
// behind would pull the body apart from its plan.
TEST_F(BracketTest, AGripMovesEverythingStoredAndATurnTurnsTheSymbols) {
    AddBracket("double-arm", 26, 1, R"("Start": [0, 0, 3000], "End": [800, 0, 3000], "Pillar_Start": [0, 0, 4000],
        "Pillar_End": [0, 0, 2900], "Pillar_Start2": [800, 0, 4000], "Pillar_End2": [800, 0, 2900],
        "Mid": [400, 0, 3000], "Support_ptlist": {"points": [[0, 0, 3000]]}, "Block_Roateangle": 0.5)");
    AddBracket("double-row", 26, 3, R"("Start": [0, 0, 4000], "End": [500, 0, 4000], "Pillar_Start": [0, 0, 4000],
        "Pillar_End": [0, 0, 1400], "DRow_height": {"reals": [2000.0, 1500.0]})");
    // The grip takes its x and y from the start but stands at height 0, not at 4000.
    EXPECT_THAT(AskPoints("double-row", "stretchPoints"), PointsAre({{0, 0, 0}}));

    Drag("double-arm", 0, {10, 0, 0});
    for (const wchar_t* key : {L"Start", L"End", L"Pillar_Start", L"Pillar_End", L"Pillar_Start2", L"Pillar_End2"}) {
        // The keys at the far end began at x = 800 and the others at 0, so a drag of 10 leaves
        // them at 810 and 10.
        EXPECT_DOUBLE_EQ(Point("double-arm", key).x,
                         key == std::wstring_view(L"End") || std::wstring_view(key).ends_with(L"2") ? 810 : 10);
    }
    EXPECT_THAT(Point("double-arm", L"Mid"), IsAt(410, 0, 3000));
    EXPECT_THAT(Map("double-arm").Get(L"Support_ptlist", AcGePoint3dArray())[0], IsAt(10, 0, 3000));

    // A lift carries the double-row hanger's arms with it.
    Do(R"({"do": "move", "of": "double-row", "by": [0, 0, 100]})");
    // The arm heights are stored as elevations, not as offsets from Start, so a lift of 100 has to
    // be added to each.
    const AcGeDoubleArray heights = Map("double-row").Get(L"DRow_height", AcGeDoubleArray());
    EXPECT_THAT(std::vector<double>(heights.begin(), heights.end()), testing::ElementsAre(2100, 1600));

    Do(R"({"do": "rotate", "of": "double-arm", "about": [0, 0, 0], "degrees": 90})");
    // The turn is added to the stored angle in radians. The second symbol's angle was not given
    // and starts from 0, so it ends at exactly a quarter turn.
    EXPECT_NEAR(Map("double-arm").Get(L"Block_Roateangle", 0.0), 0.5 + kHalfPi, 1e-12);
    EXPECT_NEAR(Map("double-arm").Get(L"Block_Roateangle2", 0.0), kHalfPi, 1e-12);
}

TEST_F(BracketTest, OnlyTheNearestPointSnaps) {
    AddHanger("hanger");
    const auto snap = [&](int mode, const AcGePoint3d& pick) {
        return AskPoints("hanger", "snap", Fill(R"("mode": $1, "pick": $2, "last": [0, 0, 0])", mode, pick));
    };
    // Mode 1 finds nothing even with the pick exactly on the arm's end, while mode 10 gives the
    // foot of the pick on the nearest line.
    EXPECT_THAT(snap(1, {600, 0, 3000}), SizeIs(0));
    // The foot on the line y = x has the mean of both coordinates, (−40 − 20) / 2 = −30. The
    // diagonal is about 14 away and the arm about 45, so the symbol wins.
    EXPECT_THAT(snap(10, {300, 40, 3000}), PointsAre({{300, 0, 3000}}));
    // On the symbol's diagonal, from (−50, −50) to (50, 50) about the start.
    EXPECT_THAT(snap(10, {-40, -20, 3000}), PointsAre({{-30, -30, 3000}}));
}

TEST_F(BracketTest, TheXmlWritesEveryPointAsStored) {
    AddHanger("single");
    AddBracket("double-row", 26, 3, R"("Start": [0, 0, 4000], "End": [500, 0, 4000], "DRow_Length": 500.0)");
    AddBracket("double-arm", 26, 1, R"("Start": [0, 0, 3000], "End": [800, 0, 3000], "Block_Roateangle2": 1.0)");
    // The matrix would shift x by 1000, yet the points expected below keep their stored x of 0.
    // The second pillar, which was not given, is still written, as zeros.
    const std::string single = Ask("single", "xml", R"("matrix": [1,0,0,1000, 0,1,0,0, 0,0,1,0, 0,0,0,1])").Text();
    EXPECT_THAT(
        single,
        AllOf(HasSubstr(R"(<VYX_EQUIPMENT name="26" comment="26:吊架 27:支架">)"),
              HasSubstr(">0.000000,0.000000,3000.000000</Start>"), HasSubstr("<Support_ptlist_H></Support_ptlist_H>"),
              HasSubstr(">0.000000,0.000000,0.000000</Pillar_Start2>"),
              HasSubstr(">0.000000,0.000000,3000.000000</Support_ptlist>"), HasSubstr(">base</BLOCK2d>"),
              Not(HasSubstr("DRow_Length")), Not(HasSubstr("Block_Roateangle2"))));
    // DRow_Length appears for this type but not for the single-arm hanger. The list of heights is
    // written even when empty.
    EXPECT_THAT(Ask("double-row", "xml").Text(),
                AllOf(HasSubstr(">500.000</DRow_Length>"),
                      HasSubstr(R"(<Support_ptlist_H name="托臂高度" comment="托臂高度"></)")));
    // The angle is written with 16 decimals, where the length above has three.
    EXPECT_THAT(Ask("double-arm", "xml").Text(),
                HasSubstr(R"(<Block_Roateangle2 name="底座图块2旋转角度" comment="角度">1.0000000000000000</)"));
}

TEST_F(TrayTest, ElectricalEquipmentJoinsNothing) {
    AddRun("run", {0, 0, 0}, {2000, 0, 0});
    Do(R"({"do": "add", "as": "cabinet", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 8,
           "Intf": {"list": ["(1,0,0)(0,0,0)(out),400,150,0"]}}})");
    // The cabinet has an Intf entry and the run begins at the origin, but neither side records a
    // joint.
    EXPECT_THAT(Ports("cabinet"), SizeIs(0));
    // The fallback is itself a null id, so the check holds both for a key that is absent and for
    // one that stores null.
    EXPECT_EQ(Map("run").Get(L"IdCNT1", AcDbObjectId()), AcDbObjectId());
    EXPECT_EQ(AskResult("cabinet", "draw3d"), 0);
    EXPECT_THAT(AskPoints("cabinet", "snap", R"("mode": 1, "pick": [0, 0, 0], "last": [0, 0, 0])"), SizeIs(0));
    const auto grip = [&](int index) { return Open<TDbEEquipment>("cabinet")->ExplainGripIndex(index); };
    EXPECT_EQ(grip(0), TDb::kMoveGrip);
    EXPECT_EQ(grip(3), 9);
    EXPECT_EQ(grip(4), TDb::kStartGrip);
}

TEST_F(TrayTest, ElectricalEquipmentMovesAndTurnsWithItsPlacement) {
    // The body's text contains a parenthesis followed by a quote, which would end a plain raw
    // string early, hence the js delimiter.
    Do(R"js({"do": "add", "as": "cabinet", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 8,
           "Xform": {"matrix": [1, 0, 0, 1000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]},
           "Body": {"list": [{"CUBE": "800,400,1800(0,0,0)(1,0,0),(0,1,0),(0,0,1)"}]}}})js");
    // The box is read back rather than worked out from Xform and Body, so the later checks concern
    // only the change in placement.
    const std::vector<AcGePoint3d> placed = AskPoints("cabinet", "bodyBox");
    ASSERT_THAT(placed, SizeIs(2));
    Do(R"({"do": "move", "of": "cabinet", "by": [0, 500, 0]})");
    EXPECT_THAT(AskPoints("cabinet", "bodyBox"),
                PointsAre({placed[0] + AcGeVector3d(0, 500, 0), placed[1] + AcGeVector3d(0, 500, 0)}));
    // A quarter turn about the origin takes (x, y) to (−y, x).
    Do(R"({"do": "rotate", "of": "cabinet", "about": [0, 0, 0], "degrees": 90})");
    // The turn follows the move, so 500 is first added to y. The smallest new x comes from the
    // largest old y, which is why the two corners swap their y values, while z stays as it was.
    EXPECT_THAT(AskPoints("cabinet", "bodyBox"), PointsAre({{-placed[1].y - 500, placed[0].x, placed[0].z},
                                                            {-placed[0].y - 500, placed[1].x, placed[1].z}}));
}

}  // namespace
