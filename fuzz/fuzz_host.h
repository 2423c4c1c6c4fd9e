// What the fuzz targets share: one console with the module loaded, kept for the whole run, and a scratch folder.
#pragma once

#include <string>
#include <string_view>

#include "script/console.h"

namespace fuzz {

/// The console, started on first use in the source folder, where the catalogues are.
cadhost::Console& Host();

/// Runs one step given as JSON text; a step that fails is no fault of the target's.
cadhost::JsonView Run(std::string_view step);

/// A path in a folder of this process's own, for a file name such as "input.dxf".
std::string Scratch(std::string_view name);

/// Writes the bytes to a scratch file of that name and gives its path.
std::string WriteScratch(std::string_view name, std::string_view bytes);

/// Draws the drawing in plan and tilted, and saves it in both formats: what is read must also draw and write.
void DrawAndWriteOut();

}  // namespace fuzz
