#include "cad/editor/command.h"
#include "connection/interfaces_obj.h"
#include "equipment_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class FanTest : public EquipmentTest {
protected:
    /// Ducts "a" to x 2000 and "b" from x 2800, with an 800 × 500 × 400 fan "f" between them.
    void AddFanInRun(std::string_view moreKeys = {}) {
        AddGalleryBlock("symbol", 1000, 1000);
        AddDuct("a", {0, 0, 0}, {2000, 0, 0});
        Do(R"({"do": "add", "as": "f", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 12,
               "Pt0": [2400, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 800.0, "R2": 500.0, "R3": 400.0,
               "Id3": {"block": "symbol"} $1 $2}})",
           moreKeys.empty() ? "" : ",", moreKeys);
        AddDuct("b", {2800, 0, 0}, {5000, 0, 0});
    }
};

TEST_F(FanTest, AFanBetweenTwoDuctsJoinsBothAndMovesThemWithIt) {
    AddFanInRun();
    EXPECT_THAT(Joined("f"), ElementsAre("a", "b"));
    EXPECT_THAT(Ports("f")[0].out, IsAt(-400, 0, 0));
    SwitchOn("AutoOffset");
    // The end grip moves the whole fan; the ducts give way along their axis.
    Drag("f", 1, {300, 0, 0});
    EXPECT_THAT(Ends("f"), PointsAre({{2300, 0, 0}, {3100, 0, 0}}));
    EXPECT_THAT(Ends("a"), PointsAre({{0, 0, 0}, {2300, 0, 0}}));
    EXPECT_THAT(Ends("b"), PointsAre({{3100, 0, 0}, {5000, 0, 0}}));

    // A duct end dragged along the run pushes the fan, which pushes the other duct.
    Drag("a", 1, {-500, 0, 0});
    EXPECT_THAT(Ends("f"), PointsAre({{1800, 0, 0}, {2600, 0, 0}}));
    EXPECT_THAT(Ports("b")[0].at, IsAt(2600, 0, 0));
}

TEST_F(FanTest, ACopyLaidOnItTakesBothItsDuctsAndLetsItGo) {
    AddFanInRun();
    Do(R"({"do": "copy", "of": "f", "by": [0, 0, 0], "as": ["copy"]})");
    EXPECT_THAT(Joined("copy"), ElementsAre("a", "b"));
    EXPECT_THAT(Joined("f"), ElementsAre("", ""));
    // Letting go of an object that it does not hold changes nothing.
    RunCommand(L"JOIN", {}, [&] {
        EXPECT_EQ(Open<TDbInterfacesObj>("copy", AcDb::kForWrite)->RemoveInterfaceRelation({}, Id("f")), 0);
        return Acad::eOk;
    });
    EXPECT_THAT(Joined("copy"), ElementsAre("a", "b"));
}

TEST_F(FanTest, TheDirectionGripMirrorsTheSymbolBehindTheCentre) {
    AddFanInRun();
    EXPECT_THAT(AskPoints("f", "grips"),
                PointsAre({{2000, 0, 0}, {2800, 0, 0}, {1900, 0, 0}, {2900, 0, 0}, {2600, 0, 0}}));
    Drag("f", 4, {-400, 100, 0});
    EXPECT_EQ(Map("f").Get(L"I11", -1), 1);
    EXPECT_THAT(AskPoints("f", "grips")[4], IsAt(2200, 0, 0));
    // Beside the centre, on the near side again, it is drawn as it stands.
    Drag("f", 4, {300, -300, 0});
    EXPECT_EQ(Map("f").Get(L"I11", -1), 0);
    EXPECT_THAT(Joined("f"), ElementsAre("a", "b"));
}

TEST_F(FanTest, AScaledFanKeepsAUnitAxisAndScalesItsSizes) {
    AddFanInRun(R"("Vt5": [2, 0, 0])");
    Do(R"({"do": "scale", "of": "f", "about": [2400, 0, 0], "factor": 2})");
    for (const auto& [key, size] : {std::pair(L"R28", 1600.0), {L"R2", 1000.0}, {L"R3", 800.0}}) {
        EXPECT_DOUBLE_EQ(Real("f", key), size) << key;
    }
    EXPECT_THAT(Map("f").Get(L"Vt5", AcGeVector3d()), IsAt(2, 0, 0));
    EXPECT_THAT(Ends("f"), PointsAre({{1600, 0, 0}, {3200, 0, 0}}));
    EXPECT_THAT(Ask("f", "bodyBox"), JsonNear("[[1600, -500, -400], [3200, 500, 400]]"));
}

TEST_F(FanTest, TheOutlineFollowsTheView) {
    AddFanInRun(R"("EdageWeight": 1)");
    EXPECT_THAT(AskPoints("f", "polyline"),
                PointsAre({{2000, 250, 0}, {2000, -250, 0}, {2800, -250, 0}, {2800, 250, 0}}));
    EXPECT_EQ(Ask("f", "outline").Items().size(), 2);
    // Upright, the axis points at the viewer, and a circle as wide as the fan stands for it, drawn from the -s side
    // of its width (here -X) to the +s side.
    // Its turned ports meet the ducts no more, and the ducts let it go.
    Do(R"({"do": "put", "of": "f", "map": {"Vt5": [0, 0, 1], "Normal": [0, 1, 0]}})");
    EXPECT_THAT(Joined("f"), ElementsAre("", ""));
    EXPECT_THAT(Joined("a"), ElementsAre("", ""));
    EXPECT_THAT(Joined("b"), ElementsAre("", ""));
    const JsonView circle = Ask("f", "polyline");
    EXPECT_THAT(circle["bulges"], JsonNear("[1, 1]"));
    EXPECT_THAT(PointsIn(circle["points"]), PointsAre({{2150, 0, 0}, {2650, 0, 0}}));
    const std::string list = Ask("f", "list").Text();
    EXPECT_THAT(list, HasSubstr("长度: 800mm"));
    EXPECT_THAT(list, HasSubstr("直径: 500mm"));
}

}  // namespace
