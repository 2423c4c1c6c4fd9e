/*
 * Checks the equipment with "Runtime" 15, whose ports come from a list in its map instead of from
 * its shape. The tests follow its footprint, block scale, text point and ports through edits,
 * scaling, mirroring and grip drags, and its joints through a turn and a round trip to file. Ports
 * are read by their index in that list, so the order of the entries decides which duct is expected
 * where.
 */
#include "equipment_test.h"

namespace {

class VrvUnitTest : public EquipmentTest {
protected:
    // The gallery block measures 1 × 1, so "Vt7" is at once the block's scale and the unit's size.
    // The single port lies at x 500, the end of the 1000 length, and at z 150, half the height.
    // "I13" equals the number of entries in "XData1" and has to change with them.
    void AddUnit(std::string_view moreKeys = {}) {
        AddGalleryBlock("unit", 1, 1);
        Do(R"({"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 15,
               "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1000, 600, 300], "R28": 1000.0,
               "R2": 600.0, "R3": 300.0, "Id3": {"block": "unit"}, "HVRV_HasText": 1, "HVRV_TextPoint": [0, 500, 0],
               "I13": 1, "XData1": {"list": [{"HEQUIF_ptPoint": [500, 0, 150], "HEQUIF_ptVector": [1, 0, 0],
               "HEQUIF_nType": 3, "HEQUIF_dWidht": 20.0, "HEQUIF_dHeight": -1.0}]} $1 $2}})",
           moreKeys.empty() ? "" : ",", moreKeys);
    }
};

TEST_F(VrvUnitTest, TheOutlineIsTheFootprintAndNeverShorterThanOne) {
    AddUnit();
    EXPECT_THAT(AskPoints("u", "polyline"),
                PointsAre({{-500, 300, 0}, {-500, -300, 0}, {500, -300, 0}, {500, 300, 0}}));
    // A length of 0.5 would give ends at ±0.25; the outline is held at a length of 1, so they lie
    // at ±0.5, while the width stays 600.
    Do(R"({"do": "put", "of": "u", "map": {"R28": 0.5}})");
    EXPECT_THAT(AskPoints("u", "polyline"),
                PointsAre({{-0.5, 300, 0}, {-0.5, -300, 0}, {0.5, -300, 0}, {0.5, 300, 0}}));
}

TEST_F(VrvUnitTest, ATransformScalesTheBlockScaleAndAMirrorNegatesItsWidth) {
    AddUnit();
    // The scale doubles (1000, 600, 300) to (2000, 1200, 600), and the mirror then turns the width
    // to -1200. The port goes from x 500 to 1000 and then to -1000, its height from 150 to 300.
    // The text lies in the mirror plane, so only the scaling shows on it.
    Do(R"({"do": "scale", "of": "u", "about": [0, 0, 0], "factor": 2}
          {"do": "mirror", "of": "u", "about": [0, 0, 0], "normal": [1, 0, 0]})");
    EXPECT_THAT(Map("u").Get(L"Vt7", AcGeVector3d()), IsAt(2000, -1200, 600));
    EXPECT_DOUBLE_EQ(Real("u", L"R28"), 2000);
    EXPECT_THAT(Map("u").Get(L"HVRV_TextPoint", AcGePoint3d()), IsAt(0, 1000, 0));
    EXPECT_THAT(Ports("u")[0].at, IsAt(-1000, 0, 300));
    // Moved by its grip, the unit leaves its text behind.
    Drag("u", 0, {100, 0, 0});
    EXPECT_THAT(Map("u").Get(L"HVRV_TextPoint", AcGePoint3d()), IsAt(0, 1000, 0));
    EXPECT_THAT(Ports("u")[0].at, IsAt(-900, 0, 300));
}

TEST_F(VrvUnitTest, APortIsFoundOnlyAtItsPointAndStartsItsTypesCommand) {
    AddUnit();
    // The duct starts 0.0005 beyond the port, close enough to be joined.
    AddDuct("pipe", {500.0005, 0, 150}, {1500, 0, 150});
    EXPECT_EQ(Joined("u")[0], "pipe");
    // The port's "HEQUIF_nType" of 3 selects this context entry; grip 1 belongs to the port, as
    // grip 0 moves the unit.
    Do(R"({"do": "set", "context": {"HVacHeatGripCmd": "RSG"}})");
    EXPECT_THAT(Drag("u", 1, {100, 0, 0})["posted"], JsonNear(R"(["\u001b", "RSG\n"])"));
    // An indoor unit shows "R33", an outdoor one "I20".
    EXPECT_EQ(AskResult("u", "palette", R"("key": "R33")"), 1);
    Do(R"({"do": "put", "of": "u", "map": {"I4": 1}})");
    EXPECT_EQ(AskResult("u", "palette", R"("key": "R33")"), 0);
    EXPECT_EQ(AskResult("u", "palette", R"("key": "I20")"), 1);
}

// A unit with a port at (500, 0, 150) facing +X and one at (-500, 0, 150) facing -X, a duct at each, turned half round
// about its middle while the ducts stay: each port now lies on the other's duct end, and stays joined to its own.
// A file without a record must give that back, not the pairs that meet.
TEST_F(VrvUnitTest, AUnitTurnedAwayFromItsDuctsComesBackJoinedApart) {
    AddGalleryBlock("unit", 1, 1);
    // "MoveAss" is "0" so that the ducts stay behind when the unit turns; if they followed, no
    // port would end up on the other's duct.
    Do(R"({"do": "set", "context": {"AutoOffset": 1, "MoveAss": "0"}}
          {"do": "add", "as": "u", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 15,
           "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "Vt7": [1000, 600, 300], "R28": 1000.0,
           "R2": 600.0, "R3": 300.0, "Id3": {"block": "unit"}, "I13": 2, "XData1": {"list": [
           {"HEQUIF_ptPoint": [500, 0, 150], "HEQUIF_ptVector": [1, 0, 0], "HEQUIF_nType": 3,
            "HEQUIF_dWidht": 20.0, "HEQUIF_dHeight": -1.0},
           {"HEQUIF_ptPoint": [-500, 0, 150], "HEQUIF_ptVector": [-1, 0, 0], "HEQUIF_nType": 3,
            "HEQUIF_dWidht": 20.0, "HEQUIF_dHeight": -1.0}]}}})");
    AddDuct("a", {500, 0, 150}, {1500, 0, 150});
    AddDuct("b", {-500, 0, 150}, {-1500, 0, 150});
    ASSERT_THAT(Joined("u"), testing::ElementsAre("a", "b"));
    Do(R"({"do": "rotate", "of": "u", "about": [0, 0, 0], "degrees": 180})");
    // These checks make sure the awkward state exists before saving: port 0 now lies where "b"
    // starts, yet is still joined to "a".
    ASSERT_THAT(Ports("u")[0].at, IsAt(-500, 0, 150));
    ASSERT_THAT(Joined("u"), testing::ElementsAre("a", "b"));
    for (const char* format : {"drw", "dxf"}) {
        SCOPED_TRACE(format);
        // Nothing is rebuilt between the formats, so the second round trip starts from what the
        // first gave back.
        SaveAndOpen(format);
        EXPECT_THAT(Joined("u"), testing::ElementsAre("a", "b"));
        EXPECT_THAT(Joined("a"), testing::ElementsAre("u", ""));
        EXPECT_THAT(Joined("b"), testing::ElementsAre("u", ""));
    }
}

}  // namespace
