// Handing command text to the CAD program.
#pragma once

#include <string_view>

/// Sends the text to the current document, if there is one. Always true.
bool SendCommandToCurrentDoc(const wchar_t* text);

/// Starts the drawing command that a sibling module has stored in the global context under `contextKey`, if any.
void SendGripCommand(std::wstring_view contextKey);

/// Ends whatever is running, such as a grip edit, as the Escape key would.
inline void SendEscape() {
    SendCommandToCurrentDoc(L"\x1b");
}
