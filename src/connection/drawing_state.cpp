/*
 * Keeps one DrawingState for each drawing, made at the first question about it, beside counters
 * that span all drawings. Notes about an object go to the state of the object's own database. Each
 * command start raises the command count and clears what undo has reported, so that a count stored
 * with a note can later be compared with that of a command. Batch mode lives in the global context
 * instead.
 */
#include "connection/drawing_state.h"

#include <algorithm>
#include <map>

#include "cad/database/database.h"
#include "cad/editor/selection.h"
#include "core/settings.h"
#include "kernel/xdata_map.h"

namespace {

constexpr int kBatchModeOn = 2;

std::map<const AcDbDatabase*, DrawingState> g_drawings;
/// The drawing whose state was asked for last, and where that state lies, which stays where it is until it is
/// forgotten: nearly every question asks about the drawing that the one before it asked about, as each port that
/// answers from the record does, and comparing the drawing costs less than finding it among the others.
const AcDbDatabase* g_lastDrawing = nullptr;
DrawingState* g_lastState = nullptr;
int g_commandsStarted = 0;
std::optional<int> g_givenBackFrom;
std::optional<int> g_erasedAppendedIn;

}  // namespace

TDbInterfaceRecord& DrawingState::EnsureWorkingRecord() {
    if (!workingRecord) {
        workingRecord = std::make_unique<TDbInterfaceRecord>();
        workingRecord->MarkAsWorkingCopy();
    }
    return *workingRecord;
}

DrawingState& StateOf(const AcDbDatabase* database) {
    const AcDbDatabase* const drawing = database ? database : acdbCurDwg();
    if (!g_lastState || drawing != g_lastDrawing) {
        g_lastState = &g_drawings[drawing];
        g_lastDrawing = drawing;
    }
    return *g_lastState;
}

void ForgetDrawing(const AcDbDatabase* database) {
    // The remembered pointer goes first, whichever drawing it concerns: left in place, it could
    // point into the erased entry, and a new database at the same address would match it.
    g_lastState = nullptr;
    g_drawings.erase(database);
}

void ForgetAllDrawings() {
    g_lastState = nullptr;
    g_drawings.clear();
}

int CommandsStarted() {
    return g_commandsStarted;
}

void CountCommandStarted() {
    ++g_commandsStarted;
    g_givenBackFrom.reset();
    g_erasedAppendedIn.reset();
}

void NoteGivenBackFrom(int count) {
    // With 7, then 5, then 6 reported, 5 stays: the first report is compared with itself, and
    // later ones can only lower it.
    g_givenBackFrom = std::min(g_givenBackFrom.value_or(count), count);
}

void NoteErasedAppendedIn(int count) {
    g_erasedAppendedIn = std::min(g_erasedAppendedIn.value_or(count), count);
}

std::optional<int> GivenBackFrom() {
    return g_givenBackFrom ? g_givenBackFrom : g_erasedAppendedIn;
}

void NoteJointNotesChanged(AcDbObjectId id) {
    const AcDbDatabase* database = id.database();
    // Without this, StateOf would take the null for the working drawing and file the note there.
    if (!database) return;
    DrawingState& state = StateOf(database);
    state.jointNotesChangedIn[id] = g_commandsStarted;
    state.lastJointNotesChange = g_commandsStarted;
}

bool JointNotesChangedSince(AcDbObjectId id, int since) {
    const auto& changed = StateOf(id.database()).jointNotesChangedIn;
    const auto found = changed.find(id);
    // A change noted at count 5 answers yes for `since` 5 and no for 6.
    return found != changed.end() && found->second >= since;
}

void NoteCarried(AcDbObjectId id, const AcGeMatrix3d& transform) {
    auto& carried = StateOf(id.database()).carried;
    // A second note empties the transform but leaves the entry, so that a third cannot pass for a
    // first.
    if (const auto [noted, isFirst] = carried.try_emplace(id, transform); !isFirst) noted->second.reset();
}

bool CarriedTogether(AcDbObjectId id, AcDbObjectId other) {
    const auto& carried = StateOf(id.database()).carried;
    const auto first = carried.find(id);
    const auto second = carried.find(other);
    if (first == carried.end() || second == carried.end() || !first->second || !second->second) return false;
    const AcGeMatrix3d& a = *first->second;
    const AcGeMatrix3d& b = *second->second;
    return std::equal(&a.entry[0][0], &a.entry[0][0] + 16, &b.entry[0][0]);
}

void ForgetCarried() {
    for (auto& [database, state] : g_drawings) state.carried.clear();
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
