// The fixture for tests of the loaded module. It runs console steps (docs/console.md) in process:
//
//     TEST_F(DuctTest, EndGripMovesTheEnd) {
//         Do(R"({"do": "add", "as": "a", "class": "TDbHvacDuct", "map": {..., "End": $1, "R2": $2}}
//               {"do": "grip", "of": "a", "index": 1, "by": [600, 0, 0]})", AcGePoint3d(4000, 0, 0), 500.0);
//         EXPECT_THAT(Ports("a")[1].at, IsAt(4600, 0, 0));
//         EXPECT_THAT(Ask("a", "bodyBox"), JsonNear("[[0, -250, -125], [4600, 250, 125]]"));
//         EXPECT_EQ(Map("a").Get(L"R2", 0.0), 500);
//     }
//
// A step that fails ends the test. After every step the fixture checks that no object is left open, that the global
// tolerance is restored, that the connection record holds exactly the objects' ports and that every joint is known to
// both of its objects.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "cad/database/open.h"
#include "kernel/xdata_map.h"
#include "script/json_view.h"
#include "support/matchers.h"

namespace cadhost {
class Console;
class Session;
}  // namespace cadhost

/// One or more steps, and the line of the test that they stand on.
struct Script {
    template <std::convertible_to<std::string_view> Text>
    Script(const Text& steps, std::source_location place = std::source_location::current())
        : text(steps), where(place) {}

    std::string_view text;
    std::source_location where;
};

/// What takes the place of $1 to $9 in a script. A double is always a real and an int an int; text goes in as it
/// stands, so it can be a name between the script's own quotes or a whole piece of JSON.
struct ScriptArgument {
    ScriptArgument(int value);
    ScriptArgument(double value);
    ScriptArgument(const AcGePoint3d& point);
    ScriptArgument(const AcGeVector3d& vector);
    ScriptArgument(const JsonView& json);
    template <std::convertible_to<std::string_view> Text>
    ScriptArgument(const Text& verbatim) : text(verbatim) {}

    std::string text;
};

std::string Substitute(std::string_view text, std::initializer_list<ScriptArgument> arguments);

/// Builds a piece of script, or an expected answer: `Fill(R"("pick": $1)", point)`.
template <class... Arguments>
std::string Fill(std::string_view text, const Arguments&... arguments) {
    return Substitute(text, {ScriptArgument(arguments)...});
}

/// Every point within a JSON value, in order.
std::vector<AcGePoint3d> PointsIn(const JsonView& json);

class ConsoleTest : public testing::Test {
public:
    struct Port {
        AcGePoint3d at;
        AcGeVector3d out;  ///< As the object gives it, not normalised.
        double width = 0;
        double height = 0;
        int type = 0;
        std::string joined;  ///< Empty for a free port.
        std::string name;
    };

    ConsoleTest();
    ~ConsoleTest() override;

    /// Runs the steps and gives the whole answer of the last.
    template <class... Arguments>
    JsonView Do(Script script, const Arguments&... arguments) {
        return RunSteps(Fill(script.text, arguments...), script.where, false);
    }
    /// The same, but the last step must fail. Gives its error.
    template <class... Arguments>
    std::string DoFailing(Script script, const Arguments&... arguments) {
        return RunSteps(Fill(script.text, arguments...), script.where, true)["error"].Text();
    }
    /// Adds one object of examples/catalogue/CATALOGUE.json under its own name, with whatever it depends on.
    void AddFromCatalogue(const std::string& catalogue, const std::string& name);
    /// Starts afresh, with a new host and no names or settings: for the rows of a table of cases.
    void Restart();

    /// The `value` of an `ask`. An empty name asks about the drawing; `fields` are further ones: R"("mode": 1)".
    JsonView Ask(std::string_view name, Script what, std::string_view fields = {});
    /// Its `result`.
    int AskResult(std::string_view name, Script what, std::string_view fields = {});
    /// Every point in its value, in order: the grips' places, a box's corners, the corners of all faces.
    std::vector<AcGePoint3d> AskPoints(std::string_view name, Script what, std::string_view fields = {});
    /// The primitives of one type ("line", "arc", ...) that "draw2d" or "draw3d" gives.
    std::vector<JsonView> AskPrimitives(std::string_view name, Script what, std::string_view type);
    std::vector<Port> Ports(std::string_view name);
    /// The names joined at the ports, by index.
    std::vector<std::string> Joined(std::string_view name);
    /// How many objects of a class the drawing holds.
    int CountOf(std::string_view className);
    /// A copy of the object's parameter map.
    TDbXDataMap Map(std::string_view name);
    /// Drags the object's grip by `by`, and gives the step's answer.
    JsonView Drag(std::string_view name, int grip, const AcGeVector3d& by) {
        return Do(R"({"do": "grip", "of": "$1", "index": $2, "by": $3})", name, grip, by);
    }
    /// Sets a flag of the global context.
    void SwitchOn(std::string_view flag) { Do(R"({"do": "set", "context": {"$1": 1}})", flag); }
    /// Where the first two ports stand.
    std::vector<AcGePoint3d> Ends(std::string_view name) { return {Ports(name)[0].at, Ports(name)[1].at}; }
    /// A point, vector or real of the map; (−1, −1, −1), zero or −1 where it has none.
    AcGePoint3d Point(std::string_view name, const wchar_t* key) { return Map(name).Get(key, AcGePoint3d(-1, -1, -1)); }
    AcGeVector3d Vector(std::string_view name, const wchar_t* key) { return Map(name).Get(key, AcGeVector3d()); }
    double Real(std::string_view name, const wchar_t* key) { return Map(name).Get(key, -1.0); }

    AcDbObjectId Id(std::string_view name) const;
    const cadhost::Session& Session() const;
    /// The exported entity. It must be closed again before the next step.
    template <class T>
    TAcDbObjectPtr<T> Open(std::string_view name, AcDb::OpenMode mode = AcDb::kForRead) const {
        TAcDbObjectPtr<T> object(Id(name), mode);
        if (!object) throw std::runtime_error(std::string(name) + " does not open as that class");
        return object;
    }

    /// A path in a folder of this test's own, which is removed when the test ends.
    std::string TempPath(std::string_view fileName);
    /// Saves the drawing in the format of the extension ("drw" or "dxf") and opens it again.
    void SaveAndOpen(std::string_view extension);

    /// For a test that puts the record out of step on purpose, or has too many objects to compare after each step.
    void CheckRecordAfterSteps(bool check) { checksRecord_ = check; }
    /// For a test that leaves a joint known on one side only, through a fault that it names, while the record is
    /// still compared with the ports.
    void CheckJointsAfterSteps(bool check) { checksJoints_ = check; }

protected:
    JsonView RunStep(const JsonView& step, const std::source_location& where, bool mustFail = false);

private:
    JsonView RunSteps(const std::string& text, const std::source_location& where, bool lastMustFail);
    JsonView RunAsk(std::string_view name, const Script& what, std::string_view fields);

    std::unique_ptr<cadhost::Console> console_;
    std::string tempFolder_;
    bool checksRecord_ = true;
    bool checksJoints_ = true;
};
