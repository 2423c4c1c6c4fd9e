/*
 * Drives a console in process for the tests and checks its state after each step. Script text has
 * its `$` places filled by `Substitute`, is parsed by `ReadSteps` and goes step by step through
 * `RunStep`, which throws on an unexpected outcome and adds a non-fatal failure for broken state.
 * `RunAsk` builds an `ask` step that takes the same path, and the query methods unpack its answer.
 * `Restart` replaces the console, while the check switches and the temporary folder stay with the
 * fixture.
 */
#include "support/console_test.h"

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cad/database/database.h"
#include "connection/interfaces_obj.h"
#include "script/console.h"
#include "script/session.h"
#include "script/values.h"
#include "support/catalogue.h"
#include "support/record_check.h"

namespace {

bool IsPoint(const JsonView& json) {
    return json.IsList() && json.size() == 3 && json[0].IsNumber() && json[1].IsNumber() && json[2].IsNumber();
}

// A triple of numbers is tested for first, as it is a list too: one triple gives one point, a list
// of three triples gives three.
void CollectPoints(const JsonView& json, std::vector<AcGePoint3d>& points) {
    if (IsPoint(json)) {
        points.push_back(json.Point());
    } else if (json.IsList()) {
        for (const JsonView& item : json.Items()) CollectPoints(item, points);
    } else if (json.Raw().is_object()) {
        // Only these fields are searched, in this order, so a triple in another field, such as a
        // direction, is not taken for a point.
        for (const char* place : {"points", "at", "center", "start", "end"}) {
            if (const auto field = json.Find(place)) CollectPoints(*field, points);
        }
    }
}

std::string Place(const std::source_location& where) {
    return std::string(where.file_name()) + ":" + std::to_string(where.line());
}

}  // namespace

ScriptArgument::ScriptArgument(int value) : text(std::to_string(value)) {}
// The JSON writer keeps the fraction, so 500.0 goes in as `500.0` and stays a real.
ScriptArgument::ScriptArgument(double value) : text(cadhost::Json(value).dump()) {}
ScriptArgument::ScriptArgument(const AcGePoint3d& point) : text(cadhost::PointJson(point).dump()) {}
ScriptArgument::ScriptArgument(const AcGeVector3d& vector) : text(cadhost::PointJson(vector).dump()) {}
ScriptArgument::ScriptArgument(const JsonView& json) : text(json.Dump()) {}

std::string Substitute(std::string_view text, std::initializer_list<ScriptArgument> arguments) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // `$2` gives index 1. `$0`, a lone `$` or a number beyond the arguments gives an index out
        // of range, as −1 wraps to the largest size, and the text stays as it is. Filled text is
        // not scanned again, so a `$1` inside an argument survives.
        const auto index = static_cast<std::size_t>(text[i] == '$' && i + 1 < text.size() ? text[i + 1] - '1' : -1);
        if (index < arguments.size()) {
            filled += std::data(arguments)[index].text;
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

std::vector<AcGePoint3d> PointsIn(const JsonView& json) {
    std::vector<AcGePoint3d> points;
    CollectPoints(json, points);
    return points;
}

ConsoleTest::ConsoleTest() {
    Restart();
}

ConsoleTest::~ConsoleTest() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ignored);
}

void ConsoleTest::Restart() {
    // The old console goes before the new one is built, so the two never exist together.
    console_.reset();
    console_ = std::make_unique<cadhost::Console>();
}

JsonView ConsoleTest::RunStep(const JsonView& step, const std::source_location& where, bool mustFail) {
    // Copied before the step runs, to compare with the global one afterwards.
    const AcGeTol tolerance = AcGeContext::gTol;
    const JsonView answer = console_->Run(step);
    // True both for a step that failed unasked and for one that succeeded where `mustFail` expects
    // an error.
    if (answer["ok"].Bool() == mustFail) {
        throw std::runtime_error(Place(where) + ": " + step.Dump() + "\nanswered " + answer.Dump());
    }
    const auto complain = [&](const std::string& complaint) {
        ADD_FAILURE_AT(where.file_name(), where.line()) << complaint << "\nafter " << step;
    };
    const cadhost::Session& session = console_->GetSession();
    if (session.Drawing().openObjectCount() != 0) complain("An object is left open");
    if (AcGeContext::gTol.equalPoint() != tolerance.equalPoint() ||
        AcGeContext::gTol.equalVector() != tolerance.equalVector()) {
        complain("The global tolerance is not restored");
    }
    // A mismatch stays until the end of the test, and is worth telling once.
    if (const std::string mismatch = checksRecord_ ? RecordMismatch(session) : ""; !mismatch.empty()) {
        complain(mismatch);
        // This also turns off the joint check below, which runs only while the record still
        // agrees.
        checksRecord_ = false;
    }
    // A joint can be lost where the record and the objects still agree, since objects read their partners there.
    if (const std::string mismatch = checksRecord_ && checksJoints_ ? JointMismatch(session) : ""; !mismatch.empty()) {
        complain(mismatch);
        checksJoints_ = false;
    }
    return answer;
}

JsonView ConsoleTest::RunSteps(const std::string& text, const std::source_location& where, bool lastMustFail) {
    std::istringstream input(text);
    // The whole text is parsed before the first step runs, so a malformed later step leaves the
    // drawing untouched.
    const std::vector<JsonView> steps = ReadSteps(input, Place(where));
    if (steps.empty()) throw std::runtime_error(Place(where) + ": the script has no step");
    // Only the last step may be expected to fail; an earlier failure throws here and the rest do
    // not run.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) RunStep(steps[i], where);
    return RunStep(steps.back(), where, lastMustFail);
}

void ConsoleTest::AddFromCatalogue(const std::string& catalogue, const std::string& name) {
    for (const JsonView& step : Catalogue::Named(catalogue).StepsFor(name)) {
        // A failure is reported at this line, so the step's text in the message is what tells the
        // cases apart.
        RunStep(step, std::source_location::current());
    }
}

JsonView ConsoleTest::RunAsk(std::string_view name, const Script& what, std::string_view fields) {
    const std::string of = name.empty() ? "" : Fill(R"(, "of": "$1")", name);
    // Name a, `ports` and the field `"mode": 1` give `{"do": "ask", "what": "ports", "of": "a",
    // "mode": 1}`.
    return RunSteps(Fill(R"({"do": "ask", "what": "$1"$2$3$4})", what.text, of, fields.empty() ? "" : ", ", fields),
                    what.where, false);
}

JsonView ConsoleTest::Ask(std::string_view name, Script what, std::string_view fields) {
    return RunAsk(name, what, fields)["value"];
}

int ConsoleTest::AskResult(std::string_view name, Script what, std::string_view fields) {
    return RunAsk(name, what, fields)["result"].Int();
}

std::vector<AcGePoint3d> ConsoleTest::AskPoints(std::string_view name, Script what, std::string_view fields) {
    return PointsIn(Ask(name, what, fields));
}

std::vector<JsonView> ConsoleTest::AskPrimitives(std::string_view name, Script what, std::string_view type) {
    std::vector<JsonView> primitives = Ask(name, what).Items();
    std::erase_if(primitives, [&](const JsonView& primitive) { return primitive["type"].Text() != type; });
    return primitives;
}

std::vector<ConsoleTest::Port> ConsoleTest::Ports(std::string_view name) {
    std::vector<Port> ports;
    for (const JsonView& port : Ask(name, "ports").Items()) {
        ports.push_back({port["at"].Point(), port["out"].Vector(), port["size"][0].Real(), port["size"][1].Real(),
                         port["type"].Int(), port["joined"].IsNull() ? "" : port["joined"].Text(),
                         port["name"].Text()});
    }
    return ports;
}

std::vector<std::string> ConsoleTest::Joined(std::string_view name) {
    std::vector<std::string> names;
    for (const Port& port : Ports(name)) names.push_back(port.joined);
    return names;
}

int ConsoleTest::CountOf(std::string_view className) {
    int count = 0;
    for (const JsonView& object : Ask("", "objects").Items()) count += object["class"].Text() == className;
    return count;
}

TDbXDataMap ConsoleTest::Map(std::string_view name) {
    const auto entity = Open<AcDbEntity>(name);
    const TEntityBase* base = TEntityBase::From(entity.get());
    if (!base) throw std::runtime_error(std::string(name) + " has no map");
    // Copied while `entity` still holds the object, so the caller's map does not follow later
    // steps.
    return *base->GetSpecialtyDataReadOnly();
}

AcDbObjectId ConsoleTest::Id(std::string_view name) const {
    return console_->GetSession().Id(std::string(name));
}

const cadhost::Session& ConsoleTest::Session() const {
    return console_->GetSession();
}

std::string ConsoleTest::TempPath(std::string_view fileName) {
    // Made on first use and then shared by the later calls of the same test.
    if (tempFolder_.empty()) {
        // `mkdtemp` overwrites the six X in place, so the pattern must be writable, and afterwards
        // it holds the folder's real name.
        std::string pattern = std::filesystem::temp_directory_path() / "pipebase-test-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        tempFolder_ = pattern;
    }
    return tempFolder_ + "/" + std::string(fileName);
}

void ConsoleTest::SaveAndOpen(std::string_view extension) {
    // Both steps run as one script, so `opened` is the answer to `open`, not to `save`.
    const JsonView opened =
        Do(R"({"do": "save", "path": "$1.$2"} {"do": "open", "path": "$1.$2"})", TempPath("saved"), extension);
    // What the host wrote itself it reads whole.
    if (opened.Has("warnings")) ADD_FAILURE() << "Opening the saved file warns: " << opened["warnings"].Dump();
}
