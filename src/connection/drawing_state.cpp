#include "connection/drawing_state.h"

#include <map>

#include "cad/database/database.h"
#include "cad/editor/selection.h"
#include "core/settings.h"
#include "kernel/xdata_map.h"

namespace {

constexpr int kBatchModeOn = 2;

std::map<const AcDbDatabase*, DrawingState> g_drawings;

}  // namespace

TDbInterfaceRecord& DrawingState::EnsureWorkingRecord() {
    if (!workingRecord) {
        workingRecord = std::make_unique<TDbInterfaceRecord>();
        workingRecord->MarkAsWorkingCopy();
    }
    return *workingRecord;
}

DrawingState& StateOf(const AcDbDatabase* database) {
    return g_drawings[database ? database : acdbCurDwg()];
}

void ForgetDrawing(const AcDbDatabase* database) {
    g_drawings.erase(database);
}

void ForgetAllDrawings() {
    g_drawings.clear();
}

bool IsBatchMode() {
    return ContextValue(context::kBatchMode, 0) == kBatchModeOn;
}

void SetBatchMode(bool on) {
    GetGlobalContext()->SetAt(context::kBatchMode, on ? kBatchModeOn : 0);
}

bool IsEditingBatch() {
    return IsBatchMode() && acedGetCurrentSelectionSet().length() > 1;
}
