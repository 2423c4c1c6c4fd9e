#include "equipment_test.h"

namespace {

using testing::HasSubstr;

class AirHandlingUnitTest : public EquipmentTest {
protected:
    /// Three segments 1.2 m long, 1 m wide and 1.5 m high, drawn from a unit square: two below and, for a vertical
    /// unit, the third above the second.
    void AddUnit(bool horizontal, bool plan) {
        AddGalleryBlock("box", 1, 1);
        const auto segment = [](double x, double z) {
            return Fill(R"({"FitSrv": "HvacFit", "Runtime": 8, "S4": "段", "Pt0": [$1, 0, $2], "Vt5": [1, 0, 0],
                           "Normal": [0, 0, 1], "R28": 1.2, "R2": 1.0, "R3": 1.5, "Vt7": [500, 1000, 1000]})",
                        x, z);
        };
        Do(R"({"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 13,
               "Pt0": [0, 0, 0], "Normal": [0, 0, 1], "Vt0": [1, 0, 0], "Vt1": [1, 0, 0], "Vt2": [1, 0, 0],
               "I17": $1, "I8": $2, "I16": 1, "I19": $6, "I5": 3, "XData3": {"list": [$3, $4, $5]},
               "0": {"block": "box"}, "1": {"block": "box"}, "2": {"block": "box"}, "I13": 1, "XData1": {"list": [
               {"HEQUIF_ptPoint": [2400, 0, 750], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 1,
                "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "送风口"}]}}})",
           horizontal ? 1 : 0, plan ? 1 : 0, segment(600, 750), segment(1800, 750),
           horizontal ? segment(3000, 750) : segment(1800, 2250), horizontal ? -1 : 1);
    }
};

TEST_F(AirHandlingUnitTest, AVerticalUnitIsAsLongAsItsLowerRunAndAsHighAsItsBend) {
    AddUnit(false, true);
    const std::string list = Ask("u", "list").Text();
    EXPECT_THAT(list, HasSubstr("机组总长: 2400mm"));
    EXPECT_THAT(list, HasSubstr("高度: 3000mm"));
    EXPECT_THAT(list, HasSubstr("组合方式: 立式"));
    // The box covers both runs: 2400 long, from the floor to 3000.
    EXPECT_THAT(Ask("u", "bodyBox"), JsonNear("[[0, -500, 0], [2400, 500, 3000]]"));
    // In plan the upper run hides the lower one under it: two footprints of four sides.
    EXPECT_EQ(AskPrimitives("u", "draw2d", "line").size(), 8);

    Restart();
    AddUnit(true, true);
    EXPECT_THAT(Ask("u", "list").Text(), HasSubstr("高度: 1500mm"));
    EXPECT_THAT(Ask("u", "bodyBox"), JsonNear("[[0, -500, 0], [3600, 500, 1500]]"));
}

TEST_F(AirHandlingUnitTest, ThePortsNeighbourIsKeptUnderItsOwnIndex) {
    AddUnit(true, true);
    AddDuct("supply", {2400, 0, 750}, {4400, 0, 750});
    EXPECT_EQ(Joined("u")[0], "supply");
    EXPECT_EQ(Map("u").Get(L"IdCNT0", AcDbObjectId()), Id("supply"));
    EXPECT_THAT(AskPoints("u", "grips"), PointsAre({{0, 0, 0}, {3600, 0, 0}, {2400, 0, 750}}));
    // Moved by its grip, the whole unit goes, and its record entries with it.
    Drag("u", 0, {0, 100, 0});
    EXPECT_THAT(Ports("u")[0].at, IsAt(2400, 100, 750));
    const TDbXDataMap unit = Map("u");
    EXPECT_THAT(unit.MapAt(L"XData3", 0)->Get(L"Pt0", AcGePoint3d()), IsAt(600, 100, 750));
}

TEST_F(AirHandlingUnitTest, AUnitThatDoesNotSayWhichWayTheAirRunsRunsRightToLeftInItsGripAndItsList) {
    AddUnit(true, false);
    EXPECT_THAT(Ask("u", "list").Text(), HasSubstr("气流方向: 由左向右"));
    // Three segments of 1.2 m: the end grip lies 3600 along the main direction, or against it.
    EXPECT_THAT(AskPoints("u", "grips"), PointsAre({{0, 0, 0}, {3600, 0, 0}}));
    Do(R"({"do": "put", "of": "u", "map": {"I16": null}})");
    EXPECT_THAT(Ask("u", "list").Text(), HasSubstr("气流方向: 由右向左"));
    EXPECT_THAT(AskPoints("u", "grips"), PointsAre({{0, 0, 0}, {-3600, 0, 0}}));
}

TEST_F(AirHandlingUnitTest, AUnitPushedAsideByItsDuctGoesAlongAndTakesItsOtherDuctsWithIt) {
    AddUnit(true, true);
    Do(R"({"do": "put", "of": "u", "map": {"I13": 2, "XData1": {"list": [
           {"HEQUIF_ptPoint": [2400, 0, 750], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 1,
            "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "送风口"},
           {"HEQUIF_ptPoint": [0, 0, 750], "HEQUIF_ptVector": [-1, 0, 0], "HEQUIF_nType": 1,
            "HEQUIF_dWidht": 500.0, "HEQUIF_dHeight": 250.0, "HEQUIF_sName": "回风口"}]}}})");
    AddDuct("supply", {2400, 0, 750}, {4400, 0, 750});
    AddDuct("return", {-2000, 0, 750}, {0, 0, 750});
    ASSERT_THAT(Joined("u"), testing::ElementsAre("supply", "return"));
    SwitchOn("AutoOffset");
    // The supply duct moved 300 aside pushes the unit by as much, and the unit the return duct.
    Drag("supply", 2, {0, 300, 0});
    EXPECT_THAT(Ports("u")[0].at, IsAt(2400, 300, 750));
    EXPECT_THAT(Ports("u")[1].at, IsAt(0, 300, 750));
    EXPECT_THAT(Map("u").MapAt(L"XData3", 0)->Get(L"Pt0", AcGePoint3d()), IsAt(600, 300, 750));
    EXPECT_THAT(Ends("return")[1], IsAt(0, 300, 750));
    EXPECT_THAT(Joined("u"), testing::ElementsAre("supply", "return"));
    // Without the switch the unit stays where it is.
    Do(R"({"do": "set", "context": {"AutoOffset": 0}})");
    Drag("supply", 2, {0, 300, 0});
    EXPECT_THAT(Ports("u")[0].at, IsAt(2400, 300, 750));
}

TEST_F(AirHandlingUnitTest, TheSideViewTurnsEachSegmentDownIntoThePlan) {
    AddUnit(false, false);
    // The first segment: 2 × 1.2 × 500 = 1200 along, its 1.5 m height across, its centre 750 up turned to y 750.
    const std::vector<AcGePoint3d> corners = AskPoints("u", "draw2d");
    // Each side is a line from one corner to the next.
    EXPECT_THAT(std::vector(corners.begin(), corners.begin() + 4),
                PointsAre({{0, 0, 0}, {1200, 0, 0}, {1200, 0, 0}, {1200, 1500, 0}}));
    EXPECT_THAT(Ask("u", "draw3d"), JsonNear("[]"));
}

TEST_F(AirHandlingUnitTest, ASegmentThatIsNoMapIsPassedOver) {
    // A vertical unit whose segment list holds texts: each view passes the segments over, and the box has no size.
    Do(R"({"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 13,
           "Pt0": [0, 0, 0], "Normal": [0, 0, 1], "Vt0": [1, 0, 0], "I17": 0, "I8": 1, "I19": 0, "I5": 2,
           "XData3": {"list": ["a", "b"]}, "I13": 0}})");
    EXPECT_THAT(Ask("u", "draw2d"), JsonNear("[]"));
    EXPECT_THAT(Ask("u", "draw3d"), JsonNear("[]"));
    EXPECT_THAT(Ask("u", "bodyBox"), JsonNear("[[0, 0, 0], [0, 0, 0]]"));
    Do(R"({"do": "put", "of": "u", "map": {"I8": 0, "I14": 1}})");
    EXPECT_THAT(Ask("u", "draw2d"), JsonNear("[]"));
    EXPECT_THAT(Ask("u", "xml").Text(), HasSubstr("<Length name=\"长度\" comment=\"设备长度\">0</Length>"));
}

}  // namespace
