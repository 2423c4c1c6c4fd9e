// The catalogues: the console scripts in examples/catalogue, which add one named object of every shape.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "script/json_view.h"

using cadhost::JsonView;

/// All steps of a script. Throws, naming the script and the line, where it is not JSON.
std::vector<JsonView> ReadSteps(std::istream& script, const std::string& scriptName);

class Catalogue {
public:
    /// The file names without their extension, in order.
    static std::vector<std::string> Names();
    /// Each is read once.
    static const Catalogue& Named(const std::string& name);

    const std::vector<JsonView>& Steps() const { return steps_; }
    /// The names of the objects that it adds by class; empty for one that has none.
    std::vector<std::string> Objects() const;

    /// The steps that make one object in an empty drawing: its `add`, the later edits of it, the same for the objects
    /// that those refer to, and the settings, layers and blocks that come before any of them.
    std::vector<JsonView> StepsFor(const std::string& object) const;

private:
    std::vector<JsonView> steps_;
};
