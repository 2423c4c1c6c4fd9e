// What all steps share. Each subject has a table of its steps, in a file of its own.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cad/editor/command.h"
#include "script/json_view.h"
#include "script/session.h"

namespace cadhost {

/// What a step has to say beyond that it succeeded.
struct Reply {
    std::string handle;
    std::optional<int> result;
    std::optional<JsonView> value;
    std::vector<std::string> warnings;
};

/// A step in progress. It fails by throwing, and must then have left the drawing as it was.
struct Step {
    Session& session;
    const JsonView& fields;
    Reply& reply;

    JsonView operator[](std::string_view field) const { return fields[field]; }
    std::optional<JsonView> Find(std::string_view field) const { return fields.Find(field); }

    /// The objects that "of" names.
    AcDbObjectIdArray Selection() const { return session.Objects(fields["of"]); }
    /// The same, for a step that takes just one.
    AcDbObjectId OneObject() const;
    /// How "end" asks the command to end.
    CommandEnd End() const;
    /// Runs the work as a host command. When it throws, its changes are taken back and the step fails.
    void AsCommand(const wchar_t* name, const AcDbObjectIdArray& selection, const std::function<void()>& work) const;
};

struct StepKind {
    std::string_view name;
    std::string_view fields;  ///< Those allowed beside "do", with spaces between.
    void (*run)(const Step& step);
};

using StepTable = std::span<const StepKind>;

StepTable FileSteps();
StepTable SettingSteps();
StepTable TableSteps();
StepTable ObjectSteps();
StepTable EditSteps();
StepTable PropertySteps();
StepTable AskSteps();
StepTable LabelSteps();

/// Finds the step's kind by "do", checks its fields and runs it.
void RunStep(const Step& step);

}  // namespace cadhost
