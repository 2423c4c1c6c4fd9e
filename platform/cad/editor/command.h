// Runs one command on the current drawing: will-start, the work, then ended, cancelled or failed.
#pragma once

#include <functional>
#include <string>

#include "cad/database/object_id.h"
#include "cad/runtime/status.h"

/// How the user lets a command end.
enum class CommandEnd { kNormal, kCancel, kFail };

/// Runs the work as the named command. "CMDNAMES" holds the name and the selection stays current until the reactors
/// have heard of the end, and all that the work and the reactors change is one undo step.
///
/// When the work answers an error the command fails and that error is the answer; whatever it had changed is then
/// taken back by a command "U". A command asked to cancel or fail does so without doing its work, and answers eOk. A
/// command run inside another is a part of the outer one's undo step, and is taken back only with it.
Acad::ErrorStatus RunCommand(const std::wstring& name, const AcDbObjectIdArray& selection,
                             const std::function<Acad::ErrorStatus()>& work, CommandEnd end = CommandEnd::kNormal);
