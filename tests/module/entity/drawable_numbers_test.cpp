// An object whose map holds a number that no shape can be made of draws nothing and is not valid, whichever family it
// is of; its ports and the texts that describe it stay.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "connection/interfaces_obj.h"
#include "kernel/entity_base.h"
#include "script/session.h"
#include "steps/objects.h"
#include "support/console_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class DrawableNumbersTest : public ConsoleTest {
protected:
    /// A level quarter bend, 400 wide and 200 high, from (0, 2000) to (1000, 3000).
    void AddElbow(const char* extra = "") {
        Do(R"({"do": "add", "as": "e", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 2,
               "I4": 1, "I0": 0, "Pt0": [0, 2000, 3000], "Pt1": [1000, 2000, 3000], "Pt2": [1000, 3000, 3000],
               "R5": 400.0, "R7": 300.0, "R3": 200.0, "R8": 200.0 $1}})",
           extra);
    }

    /// The same for a duct along x from the origin, 500 wide and 250 high.
    void AddDuct(const char* name) {
        Do(R"({"do": "add", "as": "$1", "class": "TDbHvacDuct", "map": {"FitSrv": "HvacFit", "Runtime": 1,
               "Start": [0, 0, 3000], "End": [4000, 0, 3000], "Normal": [0, 0, 1], "R2": 500, "R3": 250}})",
           name);
    }

    /// What a sibling module does: it writes the map and has the object rebuilt.
    void PutAsASibling(const wchar_t* key, const TXData& value) {
        auto entity = Open<AcDbEntity>("e", AcDb::kForWrite);
        TEntityBase::From(entity.get())->GetSpecialtyData()->SetAt(key, value);
        cadhost::Rebuild(*entity);
    }

    int Validate() { return Do(R"({"do": "validate", "of": "e"})")["result"].Int(); }

    /// Not even the marks of its ports, in plan or in 3D, nor a grip or a snap point.
    void ExpectDrawsNothing() {
        for (const char* what : {"outline", "inner", "faces", "shell", "draw2d", "draw3d", "grips", "stretchPoints"}) {
            EXPECT_THAT(Ask("e", what), JsonNear("[]")) << what;
        }
        for (const char* what : {"polyline", "clip", "bodyBox"}) EXPECT_THAT(Ask("e", what), JsonNear("null")) << what;
        for (const AcGePoint3d& port : {Ports("e").front().at, Ports("e").back().at}) {
            for (const int mode : {1, 4, 10}) {
                EXPECT_THAT(Ask("e", "snap", Fill(R"("mode": $1, "pick": $2, "last": [0, 0, 0])", mode, port)),
                            JsonNear("[]"))
                    << mode;
            }
        }
        EXPECT_EQ(Validate(), 0);
    }

    /// The DXF group codes of the named entity, in a saved file.
    std::multiset<int> GroupsOf(const std::string& path, const char* name) {
        const std::string handle = cadhost::HandleText(Id(name));
        std::ifstream file(path);
        std::multiset<int> groups;
        bool within = false;
        for (std::string code, value; std::getline(file, code) && std::getline(file, value);) {
            const int group = std::stoi(code);
            if (group == 0) within = false;
            if (group == 5 && value == handle) within = true;
            if (within) groups.insert(group);
        }
        return groups;
    }
};

/// An elbow 1e300 wide, and a duct whose width a sibling has made not a number: neither draws anything in plan or in
/// 3D, in a plot, or in the graphics that a DXF file carries for other programs, while a sound duct beside them does.
/// Their extents are the box of their ports, which stay.
TEST_F(DrawableNumbersTest, AnObjectThatCannotBeDrawnLeavesNothingInAViewAPlotOrAFile) {
    const auto hugeElbow = [this] {
        AddElbow();
        Do(R"({"do": "put", "of": "e", "map": {"R5": -1e300}})");
        return "[[0, 2000, 3000], [1000, 3000, 3000]]";
    };
    const auto ductWithoutAWidth = [this] {
        AddDuct("e");
        PutAsASibling(L"R2", std::numeric_limits<double>::quiet_NaN());
        return "[[0, 0, 3000], [4000, 0, 3000]]";
    };
    const auto occurrences = [](const std::string& text, const std::string& word) {
        int count = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
        return count;
    };
    for (const auto& [what, make] :
         {std::pair<const char*, std::function<const char*()>>{"elbow", hugeElbow}, {"duct", ductWithoutAWidth}}) {
        SCOPED_TRACE(what);
        Restart();
        const char* portBox = make();
        ExpectDrawsNothing();
        EXPECT_THAT(Ask("e", "geomExtents"), JsonNear(portBox));
        AddDuct("sound");
        // Each object alone in a cell of its own, seen from above and from aside.
        for (const char* view : {"[0, 0, 1]", "[1, -1, 1]"}) {
            const std::string picture = TempPath("e.svg");
            Do(R"({"do": "plot", "path": "$1", "of": ["e", "sound"], "view": $2, "grid": 2})", picture, view);
            std::stringstream svg;
            svg << std::ifstream(picture).rdbuf();
            EXPECT_EQ(occurrences(svg.str(), "nothing in this view"), 1) << view;
        }
        const std::string path = TempPath("e.dxf");
        Do(R"({"do": "save", "path": "$1"})", path);
        const std::multiset<int> groups = GroupsOf(path, "e");
        EXPECT_EQ(groups.count(92) + groups.count(310), 0);
        EXPECT_GT(GroupsOf(path, "sound").count(310), 0);
    }
}

/// JSON has no NaN and no infinity, and would write null, which reads as a key without a value. A number that is not
/// finite is answered as the text "nan", "inf" or "-inf" in its own place, and a warning names each place: the answer
/// stays JSON and says what is wrong. Past ten places the rest are counted.
TEST_F(DrawableNumbersTest, AnAnswerGivesANumberThatIsNotFiniteAsTextAndWarnsOfIt) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    AddDuct("e");
    PutAsASibling(L"R2", kNaN);
    PutAsASibling(L"R3", kInfinity);
    // A key that the duct does not read, as a sibling may keep its own.
    PutAsASibling(L"Gaps", AcGeDoubleArray{1.5, -kInfinity, kNaN});
    const JsonView answer = Do(R"({"do": "ask", "of": "e", "what": "map"})");
    std::stringstream line;
    line << answer;
    const JsonView reread(cadhost::Json::parse(line.str()));
    EXPECT_THAT(reread["value"], JsonNear(R"({"Start": [0, 0, 3000], "End": [4000, 0, 3000], "R2": "nan", "R3": "inf",
                                              "Gaps": {"reals": [1.5, "-inf", "nan"]}})"));
    EXPECT_THAT(reread["warnings"], JsonNear(R"(["value.R2 is nan, which is not a finite number",
                                                 "value.R3 is inf, which is not a finite number",
                                                 "value.Gaps.reals[1] is -inf, which is not a finite number",
                                                 "value.Gaps.reals[2] is nan, which is not a finite number"])"));
    // Its ports stay where they were, at finite points: only the map's answer warns.
    EXPECT_FALSE(Do(R"({"do": "ask", "of": "e", "what": "ports"})").Find("warnings"));

    AcGeDoubleArray many;
    for (int i = 0; i < 12; ++i) many.append(kNaN);
    PutAsASibling(L"Gaps", many);
    const JsonView warnings = Do(R"({"do": "ask", "of": "e", "what": "map"})")["warnings"];
    ASSERT_EQ(warnings.Items().size(), 11);
    EXPECT_EQ(warnings.Items()[9].Text(), "value.Gaps.reals[7] is nan, which is not a finite number");
    EXPECT_EQ(warnings.Items()[10].Text(), "4 more numbers are not finite");
}

TEST_F(DrawableNumbersTest, AHugeSizeDrawsNothingAndIsNotValid) {
    AddElbow();
    EXPECT_EQ(Validate(), 1);
    EXPECT_FALSE(Ask("e", "outline").empty());
    // -1e300 wide: its square, and the bend's walls, are beyond the doubles.
    Do(R"({"do": "put", "of": "e", "map": {"R5": -1e300}})");
    ExpectDrawsNothing();
    // Finite still, it keeps its ports.
    EXPECT_EQ(Ports("e").size(), 2);
    // The bound is a million kilometres, for sizes; a point's coordinates may be far larger.
    Do(R"({"do": "put", "of": "e", "map": {"R5": 1e12}})");
    EXPECT_FALSE(Ask("e", "outline").empty());
    Do(R"({"do": "put", "of": "e", "map": {"R5": 1.000001e12}})");
    EXPECT_THAT(Ask("e", "outline"), JsonNear("[]"));
    // Put back, it draws again.
    Do(R"({"do": "put", "of": "e", "map": {"R5": 400.0}})");
    EXPECT_EQ(Validate(), 1);
    EXPECT_FALSE(Ask("e", "outline").empty());
}

TEST_F(DrawableNumbersTest, ANumberThatIsNotFiniteFromASiblingDrawsNothingAndLeavesNoFile) {
    for (const double notFinite :
         {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        Restart();
        AddElbow();
        PutAsASibling(L"R7", notFinite);
        ExpectDrawsNothing();
        // Its ports stay where they are, since the connection record keeps them.
        ASSERT_EQ(Ports("e").size(), 2);
        EXPECT_THAT(Ports("e")[1].at, IsAt(1000, 3000, 3000));
        for (const char* what : {"list", "xml"}) {
            EXPECT_THAT(Ask("e", what).Text(), Not(HasSubstr("nan"))) << what;
            EXPECT_THAT(Ask("e", what).Text(), Not(HasSubstr("inf"))) << what;
        }
        // The files hold 0 in its place.
        for (const char* extension : {".dxf", ".drw"}) {
            Do(R"({"do": "save", "path": "$1"})", TempPath(std::string("e") + extension));
            std::stringstream text;
            text << std::ifstream(TempPath(std::string("e") + extension)).rdbuf();
            EXPECT_THAT(text.str(), Not(HasSubstr("nan"))) << extension;
            EXPECT_THAT(text.str(), Not(HasSubstr("inf"))) << extension;
        }
    }
}

TEST_F(DrawableNumbersTest, IsValidRefusesAMapWithAHugeSize) {
    AddElbow();
    auto entity = Open<TDbInterfacesObj>("e", AcDb::kForWrite);
    TDbXDataMap map = *entity->GetSpecialtyData();
    EXPECT_EQ(entity->IsValid(&map), 1);
    map.SetAt(L"R3", 1e300);
    EXPECT_EQ(entity->IsValid(&map), 0);
}

}  // namespace
