// What a program can ask of the user's desktop: the keyboard, the screen and the temporary folder.
// The host has no desktop, so the answers are settings.
#pragma once

#include <string_view>

#include "system/wide_string.h"

enum VirtualKey { VK_MENU = 0x12 };  ///< Alt.

/// Negative while the key is held.
short GetKeyState(VirtualKey key);
void SetAltKeyDown(bool down);

enum SystemMetric { SM_CXSCREEN };

/// In pixels.
int GetSystemMetrics(SystemMetric metric);

/// Ends with a separator, so that a file name can follow directly.
CString GetTempPathW();
/// An empty folder brings back the user's own.
void SetTempPath(std::wstring_view folder);
