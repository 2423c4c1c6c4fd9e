// What the package's module of common services, vyx_public.arx, offers to others. They load it by name and look the
// function up; nothing links against it.
#pragma once

#include "system/wide_string.h"

enum SystemClass { kPowerSystem, kLowVoltageSystem, kFireSystem, kOtherSystem };

/// The `SystemClass` of a cable tray's system.
extern "C" int GetSysType(CString systemName);
