#include "module/commands.h"

#include "cad/editor/command_stack.h"
#include "connection/reselection.h"
#include "connection/working_record.h"

namespace {

constexpr const wchar_t* kGroup = L"PipeBase";

/// A place to stop in a debugger: one lookup in the connection record, to no effect.
void PBTest() {
    TInterface port;
    if (const WorkingRecord record{AcDb::kForRead}) {
        record->Find(AcGePoint3d(22804.81, 10126.16, 3338.72), AcGeVector3d::kXAxis, port);
    }
}

}  // namespace

void RegisterCommands() {
    acedRegCmds()->addCommand(kGroup, L"PBTest", L"PBTest", ACRX_CMD_USEPICKSET, PBTest);
    acedRegCmds()->addCommand(kGroup, L"ReSelOrig", L"ReSelOrig", ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW, ReSelOrig);
}

void UnregisterCommands() {
    acedRegCmds()->removeGroup(kGroup);
}
