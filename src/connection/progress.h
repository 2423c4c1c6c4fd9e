#pragma once

#include "cad/database/object_id.h"
#include "cad/editor/transcript.h"

/// Calls `work(id)` for each id while the status bar shows that relations are being worked out.
template <class Work>
void ForEachWithProgress(const AcDbObjectIdArray& ids, Work work) {
    acedSetStatusBarProgressMeter(L"管线关系处理中...", 0, ids.length());
    for (int index = 0; index < ids.length(); ++index) {
        work(ids[index]);
        acedSetStatusBarProgressMeterPos(index);
    }
    acedRestoreStatusBar();
}
