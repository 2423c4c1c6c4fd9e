#include "connection/relation_reactor.h"

#include <optional>
#include <utility>

#include "cad/database/database.h"
#include "cad/editor/editor.h"
#include "connection/association_reactor.h"
#include "connection/batch.h"
#include "connection/command_names.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/kept_ports.h"
#include "connection/reselection.h"
#include "connection/stretch_selection.h"
#include "connection/working_record.h"
#include "core/settings.h"

namespace {

constexpr std::wstring_view kMatchProperties = L"matchprop";
constexpr std::wstring_view kStretch = L"stretch";
constexpr std::wstring_view kHoldingCommand = L"wmpe";

TDbRelInterfaceReactor* g_reactor = nullptr;

bool IsBatchCommand(const CString& command) {
    return IsAnyOf(command,
                   {L"move", L"mirror", L"copy", L"copybase", L"copyclip", L"pasteclip", L"pasteblock", L"array"});
}

void Watch(AcEdInputContextReactor& reactor) {
    if (AcApDocument* document = curDoc()) document->inputPointManager()->addInputContextReactor(&reactor);
}

void StopWatching(AcEdInputContextReactor& reactor) {
    if (AcApDocument* document = curDoc()) document->inputPointManager()->removeInputContextReactor(&reactor);
}

void StoreWorkingRecord(const AcDbDatabase* database) {
    const TDbInterfaceRecord* working = StateOf(database).workingRecord.get();
    if (!working) return;
    const TAcDbObjectPtr<TDbInterfaceRecord> stored(StoredRecordId(database), AcDb::kForWrite);
    if (!stored) return;
    stored->disableUndoRecording(true);
    stored->CopyFrom(*working);
    stored->disableUndoRecording(false);
}

void CheckTouchedObjects(void (*check)(AcDbObjectId)) {
    const OrderedIdSet touched = std::exchange(StateOf().touched, {});
    for (const AcDbObjectId id : touched.Ids()) check(id);
}

// The working record is out of the reach of undo, so it is put back by hand.
void RestoreTouchedObjects() {
    const OrderedIdSet touched = StateOf().touched;
    if (!PutBackEntriesAsGivenBack(touched)) {
        for (const AcDbObjectId id : touched.Ids()) CarryEntriesToPorts(id, touched);
        // Once every entry lies at its port again, each object can take the word of its neighbours for which is where.
        for (const AcDbObjectId id : touched.Ids()) CarryEntriesToPorts(id, {});
    }
    CheckTouchedObjects(RestoreEntries);
}

}  // namespace

TDbRelInterfaceReactor::TDbRelInterfaceReactor() {
    g_reactor = this;
    acedEditor()->addReactor(this);
}

TDbRelInterfaceReactor::~TDbRelInterfaceReactor() {
    acedEditor()->removeReactor(this);
    StopWatching(matchReactor_);
    StopWatching(stretchReactor_);
    ClearStretchSelection();
    CancelReselection();
    ForgetAllDrawings();
    g_reactor = nullptr;
}

TDbRelInterfaceReactor* TDbRelInterfaceReactor::Instance() {
    return g_reactor;
}

void TDbRelInterfaceReactor::databaseConstructed(AcDbDatabase* database) {
    StateOf(database).EnsureWorkingRecord();
}

void TDbRelInterfaceReactor::databaseToBeDestroyed(AcDbDatabase* database) {
    ForgetDrawing(database);
}

void TDbRelInterfaceReactor::endDwgOpen(const wchar_t*, AcDbDatabase* database) {
    TDbInterfaceRecord& working = StateOf(database).EnsureWorkingRecord();
    if (const TAcDbObjectPtr<TDbInterfaceRecord> stored{StoredRecordId(database)}) {
        // The stored record is written afresh from the working one before every save, so while the drawing is open
        // it need not hold a second copy of every port; it hands them over where it can be written.
        if (stored->upgradeOpen() == Acad::eOk) {
            stored->disableUndoRecording(true);
            working.TakeFrom(*stored);
            stored->disableUndoRecording(false);
        } else {
            working.CopyFrom(*stored);
        }
    } else {
        // A drawing written by WBLOCK has no record. Its objects are joined again from what they name themselves, and
        // where their ports meet, as those of a DXF file are.
        RebuildRelations(database->entitiesOfClass(TDbInterfacesObj::desc()));
    }
    AttachAssocReactor(database);
}

void TDbRelInterfaceReactor::beginSave(AcDbDatabase* database, const wchar_t*) {
    StoreWorkingRecord(database);
}

void TDbRelInterfaceReactor::beginWblock(AcDbDatabase* target, AcDbDatabase* source) {
    StoreWorkingRecord(source);
    if (StoredRecordId(target).isNull()) StateOf(target).EnsureWorkingRecord();
    DetachAssocReactor(target);
}

void TDbRelInterfaceReactor::endWblock(AcDbDatabase* target) {
    AttachAssocReactor(target);
    StateOf(target).changeMessages = {};
}

void TDbRelInterfaceReactor::commandWillStart(const wchar_t* command) {
    // Notes that an earlier command left, should an exception have cut it short between noting and forgetting, are
    // not this one's.
    ForgetCarried();
    SetBatchMode(IsBatchCommand(command));
    if (IsAnyOf(command, {kHoldingCommand})) holdBatches_ = true;
    if (IsAnyOf(command, {kStretch})) Watch(stretchReactor_);
    if (IsAnyOf(command, {kMatchProperties})) {
        matchReactor_.ForgetSource();
        Watch(matchReactor_);
    }
}

void TDbRelInterfaceReactor::commandEnded(const wchar_t* name) {
    const CString command = name;
    StopWatchingPicks(command);
    CancelReselection();
    SetBatchMode(false);
    if (IsAnyOf(command, {kHoldingCommand})) holdBatches_ = false;

    ApplyErasedObjects();
    // Putting the record back after undo or redo, rejoining what their messages ask and checking every object's
    // entries each ask an object for its ports; an object answers from itself and its own entries, which the kept ports
    // are checked against. A command given up on keeps none, since it may have run out of memory.
    std::optional<KeepPorts> keep;
    if (IsUndo(command) || IsRedo(command)) {
        keep.emplace();
        RestoreTouchedObjects();
    }
    if (!holdBatches_) ApplyBatchQueues();
    if (ContextValue(context::kUndo, 0) == 0) ProcessModifyMsgs(command);
    if (!holdBatches_) CheckTouchedObjects(ReconcileEntries);
    StateOf().entriesGivenBack.clear();
    ForgetCarried();
}

void TDbRelInterfaceReactor::commandCancelled(const wchar_t* command) {
    // Escape is how a user leaves these two when their work is done.
    if (IsAnyOf(command, {L"copy", kHoldingCommand})) {
        commandEnded(command);
    } else {
        Abandon(command);
    }
}

void TDbRelInterfaceReactor::commandFailed(const wchar_t* command) {
    Abandon(command);
    commandEnded(command);
}

void TDbRelInterfaceReactor::StopWatchingPicks(const CString& command) {
    if (IsAnyOf(command, {kMatchProperties})) StopWatching(matchReactor_);
    if (IsAnyOf(command, {kStretch})) {
        StopWatching(stretchReactor_);
        ClearStretchSelection();
    }
}

void TDbRelInterfaceReactor::Abandon(const CString& command) {
    StopWatchingPicks(command);
    SetBatchMode(false);
    // What is held belongs to earlier commands, which did end well.
    if (holdBatches_) return;
    DiscardBatchQueues();
    // However much of the command's work the host has taken back, the objects now say what is true.
    RestoreTouchedObjects();
    StateOf().entriesGivenBack.clear();
}
