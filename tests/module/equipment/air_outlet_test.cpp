#include <cmath>
#include <numbers>

#include "equipment_test.h"

namespace {

using testing::HasSubstr;

class AirOutletTest : public EquipmentTest {
protected:
    /// A 400 × 400 outlet, 100 thick, facing up from (2000, 0, 2775) to the bottom of a duct at 3000.
    void AddOutlet(const char* name, std::string_view moreKeys = {}) {
        Do(R"({"do": "block", "name": "square", "entities": [{"type": "polyline", "closed": true,
               "points": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]]}]})");
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
               "Pt0": [2000, 0, 2775], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1, 1, 1], "R28": 400.0,
               "R2": 400.0, "R3": 100.0, "I11": 0, "HVAC_ENTVER": "8.5", "Id3": {"block": "square"},
               "Id4": {"block": "square"} $2 $3}})",
           name, moreKeys.empty() ? "" : ",", moreKeys);
    }

    void AddLevelDuct(const char* name) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": [0, 0, 3000], "End": [4000, 0, 3000], "Normal": [0, 0, 1], "R2": 500.0, "R3": 250.0}})",
           name);
    }
};

TEST_F(AirOutletTest, ThePortLiesAtTheFaceOfASideOutletAndElseAtTheBack) {
    AddOutlet("flat");
    EXPECT_THAT(Ports("flat")[0].at, IsAt(2000, 0, 2875));
    AddOutlet("side", R"("I11": 1)");
    EXPECT_THAT(Ports("side")[0].at, IsAt(2000, 0, 2775));
    Do(R"({"do": "put", "of": "side", "map": {"I11": null}})");
    EXPECT_THAT(Ports("side")[0].at, IsAt(2000, 0, 2775));
    const std::string xml = Ask("side", "xml").Text();
    EXPECT_THAT(xml, HasSubstr(R"(<IsConverse name="是否反向" comment="0/不是、1/是">0</IsConverse>)"));
    EXPECT_THAT(xml, HasSubstr(R"(<IsSide name="是否侧风口" comment="0/不是、1/是">0</IsSide>)"));
}

TEST_F(AirOutletTest, ItsDescriptionTakesTheGivenMatrixOnTheRightOfItsBlocks) {
    // The block stands at (2000, 0, 2775) unturned; a quarter turn given on the right turns the block about its own
    // base point, where on the left it would carry the base point round the origin to (0, 2000, 2775).
    AddOutlet("o");
    const std::string xml = Ask("o", "xml", R"("matrix": [0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])").Text();
    EXPECT_THAT(xml, HasSubstr(">0 -1 0 2000 1 0 0 0 0 0 1 2775 0 0 0 1"));
}

TEST_F(AirOutletTest, AnOutletFollowsItsDuctOnItsFaceAndAtItsEnd) {
    AddLevelDuct("d");
    AddOutlet("below");
    // At the duct's end, facing back along it, the outlet is joined.
    AddOutlet("end", R"("Pt0": [4100, 0, 3000], "Vt5": [0, 1, 0], "Normal": [-1, 0, 0], "R28": 250.0, "R2": 500.0)");
    EXPECT_EQ(Joined("end")[0], "d");
    EXPECT_EQ(Joined("below")[0], "");
    SwitchOn("AutoOffset");

    Drag("d", 2, {0, 300, 0});
    EXPECT_THAT(Ports("below")[0].at, IsAt(2000, 300, 2875));
    EXPECT_THAT(Ports("end")[0].at, IsAt(4000, 300, 3000));
    Drag("d", 1, {500, 0, 0});
    EXPECT_THAT(Ports("end")[0].at, IsAt(4500, 300, 3000));
    EXPECT_THAT(Ports("below")[0].at, IsAt(2000, 300, 2875));
}

TEST_F(AirOutletTest, MirrorsNegateTheWidthFactorAndScalesKeepThePortOnTheImage) {
    AddOutlet("o", R"("S6": "S-1", "Pt8": [2000, -400, 2775], "R25": 0.5)");
    for (const double y : {-1.0, 1.0}) {
        Do(R"({"do": "mirror", "of": "o", "about": [2000, 0, 0], "normal": [0, 1, 0]})");
        EXPECT_THAT(Map("o").Get(L"Vt7", AcGeVector3d()), IsAt(1, y, 1));
    }
    // The label is never mirrored: twice across the X axis turns it back to where it was.
    EXPECT_NEAR(Real("o", L"R25"), 0.5, 1e-9);
    Do(R"({"do": "rotate", "of": "o", "about": [2000, 0, 0], "degrees": 90})");
    EXPECT_NEAR(Real("o", L"R25"), 0.5 + std::numbers::pi / 2, 1e-9);

    Do(R"({"do": "scale", "of": "o", "about": [2000, 0, 0], "factor": 2})");
    for (const auto& [key, size] : {std::pair(L"R28", 800.0), {L"R2", 800.0}, {L"R3", 200.0}}) {
        EXPECT_DOUBLE_EQ(Real("o", key), size) << key;
    }
    EXPECT_THAT(Ports("o")[0].at, IsAt(2000, 0, 5750));
}

TEST_F(AirOutletTest, TheGripsAreTheCentreTheCornerAndTheLabel) {
    AddOutlet("o", R"("Vt7": [-1, 1, 1])");
    // The corner lies towards the negative length when the length factor is negative.
    EXPECT_THAT(AskPoints("o", "grips"), PointsAre({{2000, 0, 2775}, {1800, 200, 2775}}));
    Drag("o", 1, {100, 0, 0});
    EXPECT_THAT(Ports("o")[0].at, IsAt(2000, 0, 2875));
    Do(R"({"do": "put", "of": "o", "map": {"S6": "S-1", "Pt8": [2000, -400, 2775]}})");
    Drag("o", 0, {100, 0, 0});
    EXPECT_THAT(AskPoints("o", "grips"), PointsAre({{2100, 0, 2775}, {1900, 200, 2775}, {2100, -400, 2775}}));
    // The label's grip moves the label alone; the corner's starts the drawing command once there is one.
    Drag("o", 2, {0, -100, 0});
    EXPECT_THAT(AskPoints("o", "grips"), PointsAre({{2100, 0, 2775}, {1900, 200, 2775}, {2100, -500, 2775}}));
    Do(R"({"do": "set", "context": {"HVacGripCmd": "FGHZ"}})");
    EXPECT_THAT(Drag("o", 1, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "FGHZ\n"])"));
    EXPECT_THAT(AskPoints("o", "grips"), PointsAre({{2100, 0, 2775}, {1900, 200, 2775}, {2100, -500, 2775}}));
}

TEST_F(AirOutletTest, AFlatOutletsFootprintIsItsFace) {
    // Facing up, 400 long along X and 300 wide: the face's corners from the one back and to the left, clockwise.
    AddOutlet("o", R"("R2": 300.0)");
    EXPECT_THAT(Ask("o", "polyline"), JsonNear(R"({"points": [[1800, 150, 2775], [1800, -150, 2775], [2200, -150, 2775],
                                                   [2200, 150, 2775]], "closed": true})"));
}

TEST_F(AirOutletTest, ARoundSideOutletsFootprintIsItsDepthAcrossItsFace) {
    // Facing +X with its axis along Y: 400 across along Y, 100 deep towards its face.
    AddOutlet("o", R"("I0": 1, "I11": 1, "Vt5": [0, 1, 0], "Normal": [1, 0, 0])");
    EXPECT_THAT(Ask("o", "polyline"), JsonNear(R"({"points": [[2000, 200, 2775], [2000, -200, 2775], [2100, -200, 2775],
                                                   [2100, 200, 2775]], "closed": true})"));
    // With its axis along X it is seen as its round section, 400 across.
    AddOutlet("along", R"("I0": 1, "I11": 1, "Vt5": [1, 0, 0], "Normal": [0, 1, 0])");
    const std::vector<AcGePoint3d> section = PointsIn(Ask("along", "polyline")["points"]);
    ASSERT_FALSE(section.empty());
    for (const AcGePoint3d& point : section) EXPECT_NEAR(std::abs(point.x - 2000), 200, 1e-6);
}

TEST_F(AirOutletTest, APaletteWidthKeepsTheStoredSign) {
    AddOutlet("o", R"("R2": -400.0)");
    EXPECT_THAT(Ask("o", "palette", R"("key": "R2")")["value"], IsNear(400));
    Do(R"({"do": "palette", "of": "o", "key": "R2", "value": 600.0})");
    EXPECT_DOUBLE_EQ(Real("o", L"R2"), -600);
    const std::string list = Ask("o", "list").Text();
    EXPECT_THAT(list, HasSubstr("宽度: 600mm"));
    EXPECT_THAT(list, HasSubstr("标高: 3m"));
}

TEST_F(AirOutletTest, AFixedLengthOutletStretchesItsBodyAndAddsItsExtension) {
    Do(R"({"do": "block", "name": "body", "entities": [
            {"type": "line", "points": [[0, 0, 0], [1000, 0, 0]]}, {"type": "point", "points": [[1000, 0, 0]]}]}
          {"do": "block", "name": "extension", "entities": [{"type": "line", "points": [[0, 0, 0], [100, 0, 0]]}]}
          {"do": "block", "name": "slot", "entities": [{"type": "insert", "block": "body", "at": [-500, 0, 0]},
            {"type": "insert", "block": "extension", "at": [0, 0, 0]}, {"type": "text", "text": "L", "at": [0, 0, 0], "height": 10}]}
          {"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
           "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [-1, 1, 1], "R28": 1000.0, "R2": 100.0,
           "R3": 50.0, "R26": 200.0, "I0": 0, "HVAC_ENTVER": "8.5", "Id3": {"block": "slot"},
           "Id4": {"block": "slot"}}})");
    // Turned round along its length, the 1000 of body runs from 500 to -500 and the extension on to -700.
    const std::vector<JsonView> parts = AskPrimitives("o", "draw2d", "insert");
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0]["block"].Text(), "extension");
    // Both take the width factor of 100 × 1 across.
    EXPECT_THAT(parts[0]["at"], JsonNear("[-500, 0, 0]"));
    EXPECT_THAT(parts[0]["scale"], JsonNear("[-2, 100, 1]"));
    EXPECT_THAT(parts[1]["at"], JsonNear("[500, 0, 0]"));
    EXPECT_THAT(parts[1]["scale"], JsonNear("[-1, 100, 1]"));
    // The box takes the 200 along too: 1200 long about a centre 100 towards -Vt5.
    AcGePoint3d low(1e9, 1e9, 1e9);
    AcGePoint3d high(-1e9, -1e9, -1e9);
    for (const JsonView& face : AskPrimitives("o", "draw3d", "face")) {
        for (const AcGePoint3d& corner : PointsIn(face["points"])) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], corner[axis]);
                high[axis] = std::max(high[axis], corner[axis]);
            }
        }
    }
    EXPECT_THAT(low, IsAt(-700, -50, 0));
    EXPECT_THAT(high, IsAt(500, 50, 50));
}

TEST_F(AirOutletTest, TheFirstPlanDrawTakesTheSymbolsTextAsTheLabel) {
    Do(R"({"do": "block", "name": "labelled", "entities": [
            {"type": "line", "points": [[-0.5, 0, 0], [0.5, 0, 0]]},
            {"type": "text", "text": "S-2", "at": [0, -0.6, 0], "height": 0.1}]}
          {"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
           "Pt0": [0, 0, 0], "Vt5": [0, 1, 0], "Normal": [1, 0, 0], "Vt7": [1, 1, 2], "R28": 600.0, "R2": 400.0,
           "I11": 1, "Id3": {"block": "labelled"}}})");
    const std::vector<JsonView> texts = AskPrimitives("o", "draw2d", "text");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0]["text"].Text(), "S-2");
    // Facing sideways, its thickness comes from its length factor, and its symbol shows that thickness.
    EXPECT_EQ(Map("o").Get(L"HVAC_ENTVER", L""), L"8.5");
    EXPECT_DOUBLE_EQ(Real("o", L"R3"), 300);
    EXPECT_EQ(Map("o").Get(L"S6", L""), L"S-2");
    EXPECT_THAT(PointsIn(AskPrimitives("o", "draw2d", "line")[0]["points"]), PointsAre({{-300, 0, 0}, {300, 0, 0}}));
}

TEST_F(AirOutletTest, ASymbolWithATextDrawsItsCirclesAsSplines) {
    // Scaled 400 both ways, the circle of radius 0.5 becomes four quarters of radius 200 about the outlet's point.
    Do(R"({"do": "block", "name": "round", "entities": [
            {"type": "circle", "center": [0, 0, 0], "normal": [0, 0, 1], "radius": 0.5},
            {"type": "text", "text": "S-3", "at": [0, -0.6, 0], "height": 0.1}]}
          {"do": "add", "as": "o", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 11,
           "Pt0": [1000, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1, 1, 1], "R28": 400.0,
           "R2": 400.0, "R3": 100.0, "HVAC_ENTVER": "8.5", "Id3": {"block": "round"}}})");
    EXPECT_THAT(AskPrimitives("o", "draw2d", "circle"), testing::IsEmpty());
    const std::vector<JsonView> splines = AskPrimitives("o", "draw2d", "spline");
    ASSERT_EQ(splines.size(), 1u);
    EXPECT_EQ(splines[0]["degree"].Int(), 2);
    const std::vector<AcGePoint3d> points = PointsIn(splines[0]["points"]);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_THAT(points[0], IsAt(1200, 0, 0));
    EXPECT_THAT(points[1], IsAt(1200, 200, 0));
    EXPECT_THAT(points[2], IsAt(1000, 200, 0));
}

}  // namespace
