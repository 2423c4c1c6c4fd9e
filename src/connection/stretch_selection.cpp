/*
 * Holds the picked ids in one set shared by all drawings; adding an id twice changes nothing, and
 * ids stay until cleared.
 */
#include "connection/stretch_selection.h"

#include <unordered_set>

namespace {

std::unordered_set<AcDbObjectId> g_stretchSelection;

}  // namespace

bool IsInStretchSelection(AcDbObjectId id) {
    return g_stretchSelection.contains(id);
}

void AddToStretchSelection(AcDbObjectId id) {
    g_stretchSelection.insert(id);
}

void ClearStretchSelection() {
    std::unordered_set<AcDbObjectId>().swap(g_stretchSelection);  // Clearing would keep a large table.
}
