// The end-of-command work on the working drawing's change messages.
#pragma once

#include <vector>

#include "system/wide_string.h"

class TToolKitBase;

/// The tool kits of sibling modules, which own them.
struct ToolKits {
    /// In the order of their registration, each once.
    std::vector<TToolKitBase*> all;
    /// The one registered last, which is offered free ports; null once it has gone.
    TToolKitBase* last = nullptr;

    void Add(TToolKitBase* toolKit);
    void Remove(TToolKitBase* toolKit);
};

/// Empties the queue through the managers and tool kits, then redoes the covers and joints of what has changed.
/// The command's name decides how much of that is done.
void ProcessModifyMsgs(const CString& command, const ToolKits& toolKits);
