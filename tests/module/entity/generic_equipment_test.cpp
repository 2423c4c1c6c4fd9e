// The generic equipment: ports from "Intf" and a body from "Body". "Xform" places the ports, the boxes and the
// rectangular frustums; round bodies and heads stand where their own texts put them.
#include "connection/interface.h"
#include "entity/equipment_base.h"
#include "entity/imp_base.h"
#include "kernel/draw_stream.h"
#include "support/console_test.h"

namespace {

using testing::SizeIs;

class GenericEquipmentTest : public ConsoleTest {
protected:
    /// Electrical equipment, whose implementation keeps the generic body and carries "Xform" under a transform.
    void AddEquipment(const char* name, std::string_view placement, std::string_view shape) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 8,
               "Xform": {"matrix": $2}, "Body": {"list": [{$3}]}}})",
           name, placement, shape);
    }
};

constexpr const char* kShiftedBy1000AlongX = "[1, 0, 0, 1000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]";

TEST_F(GenericEquipmentTest, RoundBodiesAndHeadsAreCarriedInTheirOwnTexts) {
    // The placement does not reach a round body or a head, so a transform carries them in their texts: the bases
    // move, the axes turn and the sizes scale. A text that draws nothing (a cone of one size) stays as it was.
    AddEquipment("tank", kShiftedBy1000AlongX,
                 R"js("CYLL": "100,200(100,0,0)(1,0,0)", "HESP": "100,50,(0,0,10)(0,0,1)",
                    "ECONE": "50,25,100(0,0,0)(0,1,0)", "HELB": "80,40,(5,0,0)(0,0,-1)", "CONE": "50(0,0,0)(0,0,1)")js");
    Do(R"({"do": "scale", "of": "tank", "about": [0, 0, 0], "factor": 2})");
    TDbXDataMap body;
    ASSERT_TRUE(Map("tank").GetAt(keys::kBodyParts, 0, body));
    EXPECT_EQ(body.Get(L"CYLL", CString()), L"200,400(200,0,0)(1,0,0)");
    EXPECT_EQ(body.Get(L"HESP", CString()), L"200,100,(0,0,20)(0,0,1)");
    EXPECT_EQ(body.Get(L"ECONE", CString()), L"100,50,200(0,0,0)(0,1,0)");
    EXPECT_EQ(body.Get(L"HELB", CString()), L"160,80,(10,0,0)(0,0,-1)");
    EXPECT_EQ(body.Get(L"CONE", CString()), L"50(0,0,0)(0,0,1)");
    // The placement itself is scaled about the same point: the shift doubles.
    EXPECT_EQ(Map("tank").Get(keys::kPlacement, AcGeMatrix3d()).entry[0][3], 2000);
}

TEST_F(GenericEquipmentTest, ATankStaysWholeWhenItIsMovedTurnedAndScaled) {
    // A box 200 square and 100 high, placed at (1000, 0, 0), with a cylinder of radius 100 on it and a half sphere
    // on that, which stand where their own texts put them.
    AddEquipment("tank", kShiftedBy1000AlongX,
                 R"js("CUBE": "200,200,100(0,0,0)(1,0,0,0,1,0,0,0,1)", "CYLL": "100,300(1000,0,100)(0,0,1)",
                    "HESP": "100,100,(1000,0,400)(0,0,1)")js");
    EXPECT_THAT(AskPoints("tank", "bodyBox"), PointsAre({{900, -100, 0}, {1100, 100, 500}}));
    Do(R"({"do": "move", "of": "tank", "by": [0, 500, 0]})");
    EXPECT_THAT(AskPoints("tank", "bodyBox"), PointsAre({{900, 400, 0}, {1100, 600, 500}}));
    // A quarter turn about the origin takes (x, y) to (−y, x).
    Do(R"({"do": "rotate", "of": "tank", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(AskPoints("tank", "bodyBox"), PointsAre({{-600, 900, 0}, {-400, 1100, 500}}));
    // Twice as large about the foot of its axis, (−500, 1000, 0).
    Do(R"({"do": "scale", "of": "tank", "about": [-500, 1000, 0], "factor": 2})");
    EXPECT_THAT(AskPoints("tank", "bodyBox"), PointsAre({{-700, 800, 0}, {-300, 1200, 1000}}));
    // Every face of the cylinder still has its corners at radius 200 from that axis, or on it.
    const std::vector<JsonView> faces = AskPrimitives("tank", "draw3d", "face");
    ASSERT_THAT(faces, SizeIs(6 + 3 * 40 + 36 * 29));
    for (int face = 6; face < 6 + 3 * 40; ++face) {
        for (const AcGePoint3d& corner : PointsIn(faces[face]["points"])) {
            const double radius = std::hypot(corner.x + 500, corner.y - 1000);
            EXPECT_TRUE(std::abs(radius - 200) < 1e-6 || radius < 1e-6) << face << ": " << radius;
        }
    }
}

TEST_F(GenericEquipmentTest, EachFaceCarriesTheNumberOfItsBody) {
    // The first body is an ellipsoidal head, which numbers nothing; the second a box of six faces, body 2.
    Do(R"js({"do": "add", "as": "pair", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 8,
             "Body": {"list": [{"HELB": "100,40,(0,0,0)(0,0,1)"},
                               {"CUBE": "200,200,100(0,0,0)(1,0,0,0,1,0,0,0,1)"}]}}})js");
    QXGiExplodeDraw stream;
    ASSERT_EQ(Open<TDbEquipmentBase>("pair")->Imp()->ExplodeOrDraw3d(stream), Acad::eOk);
    const std::size_t faces = stream.Collected().size();
    ASSERT_GT(faces, 6u);
    for (std::size_t i = 0; i < faces; ++i) EXPECT_EQ(stream.MarkerOf(i), i < faces - 6 ? 0 : 2) << i;
}

TEST_F(GenericEquipmentTest, PortsAreReadFromTheirTextsAndPlaced) {
    // A tray support keeps the generic ports. Each text is "(direction)(position)(name),width,height,type".
    Do(R"js({"do": "add", "as": "support", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 27,
             "Type": 0, "Xform": {"matrix": [1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]},
             "Intf": {"list": ["(1,0,0)(100,0,0)(A),200,100,1", "(0,-1,0)(0,-50,0)(B),200,100",
                               "(0,0,1)(0,0,10)", "0,0,1)(0,0,10)(D)", "(0,0,1)(oops)(E),1,2,3"]}}})js");
    const std::vector<Port> ports = Ports("support");
    ASSERT_THAT(ports, SizeIs(3));
    EXPECT_THAT(ports[0].at, IsAt(110, 0, 0));
    EXPECT_THAT(ports[0].out, IsAt(1, 0, 0));
    EXPECT_EQ(std::tuple(ports[0].width, ports[0].height, ports[0].type, ports[0].name), std::tuple(200, 100, 1, "A"));
    // Without all three of width, height and type the port keeps its own; a position that does not read is the
    // origin, and placed like any other.
    EXPECT_EQ(std::tuple(ports[1].width, ports[1].height, ports[1].type, ports[1].name), std::tuple(0, 0, 0, "B"));
    EXPECT_THAT(ports[2].at, IsAt(10, 0, 0));
    EXPECT_EQ(ports[2].name, "E");

    // A port is found within 0.001 of its position, and a miss leaves the record as it was.
    const auto support = Open<TDbEquipmentBase>("support");
    TInterface port;
    EXPECT_EQ(support->GetInterface(AcGePoint3d(110.0005, 0, 0), port), 1);
    EXPECT_THAT(port.GetPosition(), IsAt(110, 0, 0));
    TInterface untouched;
    EXPECT_EQ(support->GetInterface(AcGePoint3d(110.002, 0, 0), untouched), 0);
    EXPECT_THAT(untouched.GetPosition(), IsAt(0, 0, 0));
    EXPECT_EQ(support->HasInterface(AcGePoint3d(110, 0, 0), AcGeVector3d(-2, 0, 0)), 1);
    EXPECT_EQ(support->HasInterface(AcGePoint3d(110, 0, 0), AcGeVector3d(0, 1, 0)), 0);
}

TEST_F(GenericEquipmentTest, APortFollowsItsSupport) {
    Do(R"js({"do": "add", "as": "support", "class": "TDbEEquipment", "map": {"FitSrv": "CabFit", "Runtime": 27,
             "Type": 0, "Start": [0, 0, 1500], "End": [600, 0, 1500], "Normal": [0, 0, 1],
             "Pillar_Start": [-50, 0, 0], "Pillar_End": [-50, 0, 2000],
             "Intf": {"list": ["(1,0,0)(100,0,0)(A),200,100,1"]}}})js");
    Do(R"({"do": "move", "of": "support", "by": [0, 500, 0]})");
    EXPECT_THAT(Ports("support")[0].at, IsAt(100, 500, 0));
    // A quarter turn about the origin takes (x, y) to (−y, x).
    Do(R"({"do": "rotate", "of": "support", "about": [0, 0, 0], "degrees": 90})");
    EXPECT_THAT(Ports("support")[0].at, IsAt(-500, 100, 0));
    EXPECT_THAT(Ports("support")[0].out, IsAt(0, 1, 0));
}

}  // namespace
