#pragma once

/// The command group "PipeBase". The commands that draw and edit belong to sibling modules.
void RegisterCommands();
void UnregisterCommands();
