// The families' tables of cases: console scripts in tests/conformance, each step of which may carry the answer that
// it must give. Every value in them was worked by hand from the geometry, so a table fails when an outline, a mesh
// or an edit comes out in another order, direction or number of elements, or changes other keys.
//
// A table is a script (docs/console.md) cut into cases. A case begins with {"case": NAME} and runs in a drawing of
// its own. Any step may carry
//   "expect":       the `value` that it answers, compared as described below;
//   "expectResult": its `result`;
//   "expectAnswer": fields of the whole answer, such as "posted" or "printed";
//   "expectError":  a text that the error of a step that must fail contains;
//   "tolerance":    for the reals of this step (default: the case's "tolerance", else 1e-6);
//   "exactFields":  true where the expected objects name every field (a whole map after an edit, so that a key
//                   that the edit should have left alone, or should not have written, shows).
// A case may also give "why": what it shows, for its reader. In an expected text, {oldid:NAME} stands for the
// number of the object's id reduced to 31 bits, as descriptions give it: ids run on from case to case. In a step,
// {temp} stands for a folder of the case's own, for the files that it saves and opens.
//
// An expected list must have exactly the actual list's length, and each element must match in turn. An expected
// object names only the fields that matter: a primitive's "type" and "points" say where a line runs without its
// layer. Reals match within the tolerance; texts, ints, booleans and null exactly.
//
//     module_conformance_tests --gtest_filter='tray_run.*'
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "script/script_reader.h"
#include "support/console_test.h"

namespace {

const std::filesystem::path kFolder = "tests/conformance";
constexpr double kDefaultTolerance = 1e-6;

struct Step {
    cadhost::Json step;  ///< Without the expectations, as the console takes it.
    int line = 0;
    std::optional<cadhost::Json> value;
    std::optional<cadhost::Json> result;
    std::optional<cadhost::Json> answer;
    std::optional<std::string> error;
    double tolerance = kDefaultTolerance;
    bool exactFields = false;
};

struct Case {
    std::string table;
    std::string name;
    int line = 0;
    std::vector<Step> steps;
};

std::string Describe(const cadhost::Json& json) {
    std::string text = json.dump();
    return text.size() > 400 ? text.substr(0, 400) + "..." : text;
}

/// Where the actual value first departs from the expected one, or empty where it does not.
struct Comparison {
    double tolerance = kDefaultTolerance;
    bool exactFields = false;
};

std::string Departure(const cadhost::Json& actual, const cadhost::Json& expected, const Comparison& how,
                      const std::string& path) {
    const auto differs = [&](const std::string& how) {
        return (path.empty() ? std::string("the value") : path) + " " + how + "\n  expected " + Describe(expected) +
               "\n  actual   " + Describe(actual);
    };
    if (expected.is_number()) {
        if (!actual.is_number()) return differs("is not a number");
        const double difference = std::abs(actual.get<double>() - expected.get<double>());
        return difference <= how.tolerance ? "" : differs("is off by " + std::to_string(difference));
    }
    if (expected.is_array()) {
        if (!actual.is_array()) return differs("is not a list");
        if (actual.size() != expected.size()) {
            return differs("has " + std::to_string(actual.size()) + " elements, not " +
                           std::to_string(expected.size()));
        }
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const std::string found = Departure(actual[i], expected[i], how, path + "[" + std::to_string(i) + "]");
            if (!found.empty()) return found;
        }
        return "";
    }
    if (expected.is_object()) {
        if (!actual.is_object()) return differs("is not an object");
        if (how.exactFields) {
            for (const auto& [field, value] : actual.items()) {
                if (!expected.contains(field)) return differs("has the field " + field + ", not expected");
            }
        }
        for (const auto& [field, value] : expected.items()) {
            if (!actual.contains(field)) return differs("has no field " + field);
            const std::string found = Departure(actual[field], value, how, path + "." + field);
            if (!found.empty()) return found;
        }
        return "";
    }
    return actual == expected ? "" : differs("differs");
}

std::string TestName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

std::optional<cadhost::Json> Take(cadhost::Json& step, const char* field) {
    if (!step.contains(field)) return std::nullopt;
    cadhost::Json value = step[field];
    step.erase(field);
    return value;
}

std::vector<Case> ReadTable(const std::filesystem::path& path) {
    std::ifstream file(path);
    cadhost::ScriptReader reader(file);
    const std::string table = path.stem();
    std::vector<Case> cases;
    std::set<std::string> names;
    double caseTolerance = kDefaultTolerance;
    const auto fail = [&](const std::string& complaint) {
        throw std::runtime_error(path.string() + ":" + std::to_string(reader.Line()) + ": " + complaint);
    };
    try {
        while (const auto read = reader.Next()) {
            cadhost::Json step = read->Raw();
            if (step.contains("case")) {
                const std::string name = step["case"].get<std::string>();
                if (!names.insert(TestName(name)).second) fail("a second case named " + name);
                cases.push_back({table, name, reader.Line(), {}});
                caseTolerance = step.value("tolerance", kDefaultTolerance);
                continue;
            }
            if (cases.empty()) fail("a step before the first case");
            Step parsed{{}, reader.Line(), Take(step, "expect"), Take(step, "expectResult"), Take(step, "expectAnswer"),
                        {}, caseTolerance};
            if (const auto error = Take(step, "expectError")) parsed.error = error->get<std::string>();
            if (const auto tolerance = Take(step, "tolerance")) parsed.tolerance = tolerance->get<double>();
            if (const auto exact = Take(step, "exactFields")) parsed.exactFields = exact->get<bool>();
            parsed.step = std::move(step);
            cases.back().steps.push_back(std::move(parsed));
        }
    } catch (const cadhost::StepError& error) {
        fail(error.what());
    }
    return cases;
}

std::vector<Case> AllCases() {
    std::set<std::filesystem::path> paths;
    std::error_code noFolder;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, noFolder)) {
        if (entry.path().extension() == ".json") paths.insert(entry.path());
    }
    std::vector<Case> cases;
    for (const auto& path : paths) {
        for (Case& read : ReadTable(path)) cases.push_back(std::move(read));
    }
    return cases;
}

class TableCase : public ConsoleTest {
public:
    explicit TableCase(const Case& read) : case_(read) {}

    void TestBody() override {
        for (const Step& step : case_.steps) {
            const std::source_location where = std::source_location::current();
            const JsonView answer = RunStep(JsonView(InTempFolder(step.step)), where, step.error.has_value());
            const std::string place = (kFolder / (case_.table + ".json")).string();
            if (step.error && answer["error"].Text().find(*step.error) == std::string::npos) {
                ADD_FAILURE_AT(place.c_str(), step.line) << "the error is " << answer["error"].Text();
            }
            if (step.value) Check(answer.Raw().value("value", cadhost::Json()), *step.value, step, place);
            if (step.result) Check(answer.Raw().value("result", cadhost::Json()), *step.result, step, place);
            if (step.answer) Check(answer.Raw(), *step.answer, step, place);
        }
    }

private:
    /// The step with {temp} in its texts replaced by the case's own folder.
    cadhost::Json InTempFolder(cadhost::Json step) {
        if (step.is_string()) {
            std::string text = step.get<std::string>();
            if (text.find("{temp}") == std::string::npos) return step;
            const std::string folder = std::filesystem::path(TempPath("-")).parent_path().string();
            for (std::size_t at = text.find("{temp}"); at != std::string::npos; at = text.find("{temp}", at)) {
                text.replace(at, 6, folder);
                at += folder.size();
            }
            return text;
        }
        if (step.is_structured()) {
            for (auto& item : step) item = InTempFolder(item);
        }
        return step;
    }

    /// The expectation with each {oldid:NAME} in its texts replaced by that object's number.
    cadhost::Json WithIds(cadhost::Json expected) const {
        if (expected.is_string()) {
            std::string text = expected.get<std::string>();
            for (std::size_t at = text.find("{oldid:"); at != std::string::npos; at = text.find("{oldid:", at)) {
                const std::size_t end = text.find('}', at);
                if (end == std::string::npos) break;
                const std::string name = text.substr(at + 7, end - at - 7);
                const std::string number = std::to_string(Id(name).asOldId() & 0x7fffffff);
                text.replace(at, end + 1 - at, number);
                at += number.size();
            }
            return text;
        }
        if (expected.is_structured()) {
            for (auto& item : expected) item = WithIds(item);
        }
        return expected;
    }

    void Check(const cadhost::Json& actual, const cadhost::Json& expected, const Step& step,
               const std::string& place) const {
        if (const std::string found = Departure(actual, WithIds(expected), {step.tolerance, step.exactFields}, "");
            !found.empty()) {
            ADD_FAILURE_AT(place.c_str(), step.line) << "case \"" << case_.name << "\", " << Describe(step.step) << "\n"
                                                     << found;
        }
    }

    Case case_;
};

/// A table that cannot be read fails as a test of its own, rather than ending the program before any test runs.
class Unreadable : public testing::Test {
public:
    explicit Unreadable(std::string complaint) : complaint_(std::move(complaint)) {}
    void TestBody() override { FAIL() << complaint_; }

private:
    std::string complaint_;
};

/// One test for each case, named TABLE.CASE.
const bool kRegistered = [] {
    std::vector<Case> cases;
    try {
        cases = AllCases();
        if (cases.empty()) throw std::runtime_error("no case in " + kFolder.string());
    } catch (const std::exception& error) {
        testing::RegisterTest(
            "tables", "Read", nullptr, nullptr, __FILE__, __LINE__,
            [complaint = std::string(error.what())]() -> testing::Test* { return new Unreadable(complaint); });
        return false;
    }
    for (const Case& read : cases) {
        const std::string file = (kFolder / (read.table + ".json")).string();
        testing::RegisterTest(read.table.c_str(), TestName(read.name).c_str(), nullptr, nullptr, file.c_str(),
                              read.line, [read]() -> testing::Test* { return new TableCase(read); });
    }
    return true;
}();

}  // namespace
