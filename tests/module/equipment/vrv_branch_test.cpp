/*
 * Checks the equipment with "Runtime" 14, a branch with three ports: where they lie, which
 * partners they take and let go, and what mirrors, grips and the 3D body give. The tests place it
 * as "y" through one helper and mostly read it back by port index, 0 being the apex and 1 and 2
 * lying behind the base. Expected positions follow from a triangle of side 300, whose height is
 * worked out once and shared.
 */
#include <cmath>

#include "cad/editor/command.h"
#include "connection/interfaces_obj.h"
#include "equipment_test.h"

namespace {

class BranchPipeTest : public EquipmentTest {
protected:
    // Extra keys are appended inside the map, with the comma supplied only when there are some, so
    // callers pass them without a leading comma.
    void AddBranch(std::string_view moreKeys = {}) {
        Do(R"({"do": "add", "as": "y", "class": "TDbHvacEquipment", "map": {"FitSrv": "HvacFit", "Runtime": 14,
               "Pt0": [0, 0, 0], "Vt5": [1, 0, 0], "Normal": [0, 0, 1], "R28": 300.0, "R2": 100.0 $1 $2}})",
           moreKeys.empty() ? "" : ",", moreKeys);
    }

    // Keeps the order of the ports, which the tests rely on when they pick one by index.
    std::vector<AcGePoint3d> PortPoints() {
        std::vector<AcGePoint3d> points;
        for (const Port& port : Ports("y")) points.push_back(port.at);
        return points;
    }
};

// The triangle's height: √3 / 2 × 300.
const double kHeight = std::sqrt(3.0) / 2 * 300;

// "I0" tells which port sits on the insertion point at the origin: 0, 1 or 2. The other two keep
// their places relative to it, as with "I0" 2, where the apex moves from (0, 0) to (kHeight + 100,
// 75). The side offset 75 is a quarter of 300, and "I11" flips its sign.
TEST_F(BranchPipeTest, ThePortsLieAtTheApexAndBehindTheBase) {
    const struct {
        const char* keys;
        std::vector<AcGePoint3d> ports;
    } cases[] = {
        {R"("I0": 0)", {{0, 0, 0}, {-kHeight - 100, 0, 0}, {-kHeight - 100, -75, 0}}},
        {R"("I0": 0, "I11": 1)", {{0, 0, 0}, {-kHeight - 100, 0, 0}, {-kHeight - 100, 75, 0}}},
        {R"("I0": 1)", {{kHeight + 100, 0, 0}, {0, 0, 0}, {0, -75, 0}}},
        {R"("I0": 2)", {{kHeight + 100, 75, 0}, {0, 75, 0}, {0, 0, 0}}},
    };
    for (const auto& [keys, ports] : cases) {
        Restart();
        AddBranch(keys);
        EXPECT_THAT(PortPoints(), PointsAre(ports)) << keys;
    }
    // The last case, "I0" 2, is still in the drawing: the grip stands 100 beyond its apex port at
    // kHeight + 100.
    EXPECT_THAT(AskPoints("y", "grips")[1], IsAt(kHeight + 200, 75, 0));
}

TEST_F(BranchPipeTest, ItHasNoPortWhereItHasNone) {
    AddBranch();
    // The duct starts 0.0005 short of the port and still joins, while the query below, 0.002 to
    // the side, finds nothing.
    AddDuct("pipe", {-kHeight - 100.0005, 0, 0}, {-2000, 0, 0});
    EXPECT_EQ(Joined("y")[1], "pipe");
    const auto branch = Open<TDbInterfacesObj>("y");
    EXPECT_EQ(branch->HasInterface({-kHeight - 100, 0.002, 0}, {1, 0, 0}), 0);
    EXPECT_EQ(branch->HasInterface({-kHeight - 100, 0, 0}, {-1, 0, 0}), 1);
}

TEST_F(BranchPipeTest, ItTakesAPartnerOnlyAtAPortAndLetsGoOnlyOfItsOwn) {
    AddBranch();
    AddDuct("pipe", {-kHeight - 100, 0, 0}, {-2000, 0, 0});
    AddDuct("stranger", {0, 3000, 0}, {0, 4000, 0});
    RunCommand(L"JOIN", {}, [&] {
        const auto branch = Open<TDbInterfacesObj>("y", AcDb::kForWrite);
        // The point (500, 500) lies at no port, so the call returns 0 and the third port stays
        // free.
        EXPECT_EQ(branch->SetInterfaceRelation({500, 500, 0}, Id("stranger")), 0);
        EXPECT_EQ(branch->RemoveInterfaceRelation({}, Id("stranger")), 0);
        return Acad::eOk;
    });
    EXPECT_THAT(Joined("y"), testing::ElementsAre("", "pipe", ""));
}

TEST_F(BranchPipeTest, ACopyLaidOnItTakesItsPipeAndLetsItGo) {
    AddBranch();
    AddDuct("pipe", {-kHeight - 100, 0, 0}, {-2000, 0, 0});
    // A copy moved by nothing has its ports exactly on those of "y". The pipe's end holds one
    // partner, so joining the copy releases "y", and all three records must agree.
    Do(R"({"do": "copy", "of": "y", "by": [0, 0, 0], "as": ["copy"]})");
    EXPECT_EQ(Joined("copy")[1], "pipe");
    EXPECT_EQ(Joined("y")[1], "");
    EXPECT_EQ(Joined("pipe")[0], "copy");
}

TEST_F(BranchPipeTest, AMirrorMovesTheBranchToTheOtherSide) {
    AddBranch();
    // The mirror plane contains the axis, so only the side port changes sides. Two passes bring
    // "I11" to 1 and back to 0, and the side port back to -75; the third mirror below leaves it at
    // 75.
    for (const int reversed : {1, 0}) {
        Do(R"({"do": "mirror", "of": "y", "about": [0, 0, 0], "normal": [0, 1, 0]})");
        EXPECT_EQ(Map("y").Get(L"I11", -1), reversed);
    }
    EXPECT_THAT(PortPoints()[2], IsAt(-kHeight - 100, -75, 0));
    Do(R"({"do": "mirror", "of": "y", "about": [0, 0, 0], "normal": [0, 1, 0]})");
    EXPECT_THAT(PortPoints()[2], IsAt(-kHeight - 100, 75, 0));
}

TEST_F(BranchPipeTest, TheInletsGripStartsTheDrawingAtTheInlet) {
    AddBranch();
    Do(R"({"do": "set", "context": {"HVacMediaGripCmd": "LMG"}})");
    // The drag posts an escape character and then the command from the context; the branch itself
    // must not move by the 50.
    EXPECT_THAT(Drag("y", 1, {50, 0, 0})["posted"], JsonNear(R"(["\u001b", "LMG\n"])"));
    EXPECT_THAT(PortPoints()[0], IsAt(0, 0, 0));
}

TEST_F(BranchPipeTest, TheBodyIsTwoTubesAndABend) {
    AddBranch();
    // 24 steps round: two straight tubes of 24 quads and a bend of 8 × 24.
    EXPECT_EQ(AskPrimitives("y", "draw3d", "face").size(), 24 + 24 + 8 * 24);
    // The box reaches 150 to both sides, half of 300, although the ports span only 0 to -75.
    EXPECT_THAT(Ask("y", "bodyBox"), JsonNear(Fill("[[$1, -150, -25], [0, 150, 25]]", -kHeight - 100)));
}

}  // namespace
