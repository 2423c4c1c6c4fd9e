// The little that modules ask of the keyboard and the monitor.
#pragma once

/// The Alt key.
inline constexpr int VK_MENU = 0x12;

/// Negative while the key is held.
short GetKeyState(int key);
void HoldAltKey(bool held);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

/// The monitor measures 1920 × 1080 pixels.
int GetSystemMetrics(int metric);
