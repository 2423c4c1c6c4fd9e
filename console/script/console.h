// The console: a host with the module loaded, driven by the steps that docs/console.md describes.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "script/json_view.h"

namespace cadhost {

class Session;

struct RunOptions {
    bool keepGoing = false;  ///< A failed step does not end the run.
    bool timed = false;      ///< Each answer tells how long its step took.
};

/// The program's exit status.
enum Outcome { kSucceeded = 0, kStepFailed = 1, kBadInput = 2 };

/// One console runs at a time. When it ends, the settings that its steps changed are as they were before.
class Console {
public:
    explicit Console(RunOptions options = {});
    ~Console();

    /// Runs one step and gives its answer, which for a failed step names `place` and what is wrong.
    JsonView Run(const JsonView& step, const std::string& place = {});

    /// Runs a script's steps as they arrive, and writes each answer on a line of its own.
    Outcome RunScript(std::istream& script, const std::string& scriptName, std::ostream& answers);

    Session& GetSession() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cadhost
