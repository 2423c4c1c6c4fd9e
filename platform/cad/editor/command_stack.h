// The commands that modules have registered. Names are compared without regard to case.
#pragma once

#include <vector>

#include "cad/runtime/status.h"
#include "system/wide_string.h"

inline constexpr int ACRX_CMD_MODAL = 0;
/// The pick-first set becomes the command's selection.
inline constexpr int ACRX_CMD_USEPICKSET = 2;
inline constexpr int ACRX_CMD_REDRAW = 4;

struct AcEdCommand {
    CString group;
    CString globalName;
    CString localName;
    int flags = ACRX_CMD_MODAL;
    void (*function)() = nullptr;
};

class AcEdCommandStack {
public:
    /// eDuplicateKey when the group already has a command of that global name.
    Acad::ErrorStatus addCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName, int flags,
                                 void (*function)());

    /// eKeyNotFound when the group has no commands.
    Acad::ErrorStatus removeGroup(const wchar_t* group);

    /// By global or local name; null when there is none.
    const AcEdCommand* lookupCmd(const wchar_t* name) const;

private:
    std::vector<AcEdCommand> commands_;
};

/// Never null.
AcEdCommandStack* acedRegCmds();
