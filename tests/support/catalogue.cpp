/*
 * Reads console scripts into lists of steps and picks from a list the ones that a single object
 * needs. `Named` keeps what it has read in a map that lives as long as the process, and
 * `ReadSteps` fills it. `StepsFor` walks the steps backwards with a growing set of names: `Shapes`
 * tells whether a step makes or edits one of them, and `CollectReferences` adds the names that a
 * chosen step refers to.
 */
#include "support/catalogue.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "script/script_reader.h"

namespace {

const std::filesystem::path kFolder = "examples/catalogue";

using NameSet = std::set<std::string>;

bool IsAnyOf(const JsonView& step, std::initializer_list<std::string_view> kinds) {
    return std::find(kinds.begin(), kinds.end(), step["do"].Text()) != kinds.end();
}

bool Mentions(const JsonView& step, std::string_view field, const NameSet& names) {
    if (!step.Has(field)) return false;
    const std::vector<JsonView> mentioned = step[field].OneOrMany();
    // `*` stands for every object, so it matches whatever names are asked for.
    return std::any_of(mentioned.begin(), mentioned.end(),
                       [&](const JsonView& name) { return name.Text() == "*" || names.contains(name.Text()); });
}

void CollectReferences(const cadhost::Json& json, bool holdsNames, NameSet& names) {
    if (holdsNames && json.is_string()) names.insert(json.get<std::string>());
    if (!json.is_structured()) return;
    for (const auto& [key, value] : json.items()) {
        const bool isNameField = key == "id" || key == "of" || key == "from" || key == "labels";
        // The keys of a list are its indices, so its items inherit the flag: `"of": ["a", "b"]`
        // yields both names.
        CollectReferences(value, json.is_array() ? holdsNames : isNameField, names);
    }
}

bool Shapes(const JsonView& step, const NameSet& names) {
    if (IsAnyOf(step, {"ask", "plot", "wblock"})) return false;
    // A step with `as` counts for the name that it makes: `as` b `of` a shapes b, not a.
    return Mentions(step, step.Has("as") ? "as" : "of", names);
}

}  // namespace

std::vector<JsonView> ReadSteps(std::istream& script, const std::string& scriptName) {
    cadhost::ScriptReader reader(script);
    std::vector<JsonView> steps;
    try {
        while (const auto step = reader.Next()) steps.push_back(*step);
    } catch (const cadhost::StepError& error) {
        throw std::runtime_error(scriptName + ":" + std::to_string(reader.Line()) + ": " + error.what());
    }
    return steps;
}

std::vector<std::string> Catalogue::Names() {
    NameSet names;
    std::error_code noFolder;
    // With the error code a missing folder gives no names instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(kFolder, noFolder)) {
        if (entry.path().extension() == ".json") names.insert(entry.path().stem());
    }
    return {names.begin(), names.end()};
}

const Catalogue& Catalogue::Named(const std::string& name) {
    static std::map<std::string, Catalogue> catalogues;
    Catalogue& catalogue = catalogues[name];
    // A failed read leaves the entry without steps, so the next call tries the file again.
    if (catalogue.steps_.empty()) {
        const std::string path = kFolder / (name + ".json");
        std::ifstream file(path);
        if (!file) throw std::runtime_error(path + " cannot be read; tests run from the project's root");
        catalogue.steps_ = ReadSteps(file, path);
    }
    return catalogue;
}

std::vector<std::string> Catalogue::Objects() const {
    std::vector<std::string> names;
    for (const JsonView& step : steps_) {
        if (IsAnyOf(step, {"add"}) && step.Has("class")) names.push_back(step.Has("as") ? step["as"].Text() : "");
    }
    return names;
}

std::vector<JsonView> Catalogue::StepsFor(const std::string& object) const {
    // A step refers to earlier objects only, so one pass from the end finds all that are needed.
    NameSet needed{object};
    std::vector<JsonView> chosen;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        // For c in the steps set, add a, add b, add c that refers to a, this takes c, a and set. A
        // set after c is dropped.
        if (IsAnyOf(*step, {"set", "layer", "block"}) ? chosen.empty() : !Shapes(*step, needed)) continue;
        CollectReferences(step->Raw(), false, needed);
        chosen.push_back(*step);
    }
    if (chosen.empty()) throw std::runtime_error("the catalogue has no object \"" + object + "\"");
    return {chosen.rbegin(), chosen.rend()};
}
