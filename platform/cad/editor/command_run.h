// Commands with the options that only the host's own edits need. Private to this folder.
#pragma once

#include "cad/editor/command.h"
#include "system/wide_string.h"

struct CommandSpec {
    CString name;
    AcDbObjectIdArray selection;
    CommandEnd end = CommandEnd::kNormal;
    /// Whether a cancel comes only after the work is done.
    bool cancelsAfterWork = false;
    /// False for undo and redo themselves, and for commands that only read: what reactors note in the drawing during
    /// those is no step that a user would want to take back.
    bool isUndoStep = true;
};

using CommandWork = std::function<Acad::ErrorStatus()>;

/// A command that fails or runs out of memory is taken back. Memory running out does not always throw: part of it is
/// held in reserve, and this tells that the reserve has been given up during the present command, which is then to
/// stop as soon as it can; it ends as failed with eOutOfMemory.
Acad::ErrorStatus RunCommand(const CommandSpec& spec, const CommandWork& work);
bool MemoryRanShort();
