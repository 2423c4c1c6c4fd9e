#include "connection/relation_reactor.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "cad/database/database.h"
#include "cad/editor/editor.h"
#include "connection/association_reactor.h"
#include "connection/batch.h"
#include "connection/changed_blocks.h"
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

/// Counts a command out of those running once its end has been handled, whatever that end does.
class Leaving {
public:
    explicit Leaving(int& running) : running_(running) {}
    Leaving(const Leaving&) = delete;
    Leaving& operator=(const Leaving&) = delete;
    ~Leaving() {
        if (running_ > 0) --running_;
    }

private:
    int& running_;
};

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

/// Brings the touched objects' entries up to their ports, with those of the objects whose ports follow a block that a
/// touched object lies in.
void ReconcileTouchedObjects() {
    CheckTouchedObjects(ReconcileEntries);
    FollowChangedBlocks();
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

/// Counted from before the first command: where undo or redo has neither read back a state nor erased an object that a
/// command appended, it cannot tell which command it takes back, and the ducts concerned note their joints again if a
/// drawing has ever changed their notes.
constexpr int kEveryCommand = 0;

/// Adds those of the objects, and of the objects that the record or the joints set aside join to them, whose drawing
/// has changed a note of their joints since the command counted `since` began.
void AddNotesChangedNear(const OrderedIdSet& objects, int since, OrderedIdSet& near) {
    const auto add = [&](AcDbObjectId id) {
        if (!id.isNull() && JointNotesChangedSince(id, since)) near.Add(id);
    };
    const auto addPartner = [&](const TInterface& entry) {
        add(entry.GetConnectObject());
        return false;
    };
    const auto addOwner = [&](const TInterface& entry) {
        add(entry.GetOwnerId());
        return false;
    };
    const auto& setAside = StateOf().jointsSetAside;
    const WorkingRecord record(AcDb::kForRead);
    for (const AcDbObjectId id : objects.Ids()) {
        add(id);
        if (record) {
            record->AnyPortOf(id, addPartner);
            record->AnyPortJoinedTo(id, addOwner);
        }
        // The entries on both sides of each joint.
        if (const auto found = setAside.find(id); found != setAside.end()) {
            std::ranges::for_each(found->second, addOwner);
            std::ranges::for_each(found->second, addPartner);
        }
    }
}

void NoteJointsAgain(const OrderedIdSet& objects) {
    for (const AcDbObjectId id : objects.Ids()) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) object->NoteJointsAgain();
    }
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
    if (runningCommands_++ == 0) {
        CountCommandStarted();
        // What changed outside any command, as the covers that opening a DXF file rebuilds, is none of this command's
        // work: it is settled first, as the end of a command settles it. Left among the command's objects, it would be
        // carried to its ports as given back where an undo or a redo ends, or the command is cancelled or fails, and
        // entered in the record again.
        ReconcileTouchedObjects();
    }
    SetBatchMode(IsBatchCommand(command));
    if (IsAnyOf(command, {kHoldingCommand})) holdBatches_ = true;
    if (IsAnyOf(command, {kStretch})) Watch(stretchReactor_);
    if (IsAnyOf(command, {kMatchProperties})) {
        matchReactor_.ForgetSource();
        Watch(matchReactor_);
    }
}

void TDbRelInterfaceReactor::commandEnded(const wchar_t* name) {
    const Leaving leaving(runningCommands_);
    const CString command = name;
    StopWatchingPicks(command);
    CancelReselection();
    SetBatchMode(false);
    if (IsAnyOf(command, {kHoldingCommand})) holdBatches_ = false;

    // Undo and redo give objects back, or take them away, without drawing them or their neighbours, and a drawing
    // notes in an object's map what is joined to it. An object that undo gives back holds the notes of its state when
    // the edit first wrote it, which may be those of a drawing of the edit's. So the objects concerned, and those
    // joined to them before and after, note their joints again once the record is final, where a drawing has changed
    // their notes since the command that is taken back or done again began. Inside a command that holds batches the
    // record is not final until that command ends, so none note there.
    const bool givesBack = IsUndo(command) || IsRedo(command);
    const int since = GivenBackFrom().value_or(kEveryCommand);
    const bool notesAgain = givesBack && !holdBatches_ && StateOf().lastJointNotesChange >= since;
    OrderedIdSet concerned;
    OrderedIdSet noteAgain;
    if (notesAgain) {
        concerned = StateOf().touched;
        AddNotesChangedNear(concerned, since, noteAgain);
    }
    ApplyErasedObjects();
    // Putting the record back after undo or redo, rejoining what their messages ask and checking every object's
    // entries each ask an object for its ports; an object answers from itself and its own entries, which the kept ports
    // are checked against. A command given up on keeps none, since it may have run out of memory.
    std::optional<KeepPorts> keep;
    if (givesBack) {
        keep.emplace();
        RestoreTouchedObjects();
    }
    if (!holdBatches_) ApplyBatchQueues();
    if (ContextValue(context::kUndo, 0) == 0) ProcessModifyMsgs(command);
    if (notesAgain) {
        for (const AcDbObjectId id : StateOf().touched.Ids()) concerned.Add(id);
    }
    if (!holdBatches_) ReconcileTouchedObjects();
    PutEntriesBackInOrder();
    StateOf().entriesGivenBack.clear();
    if (notesAgain) {
        AddNotesChangedNear(concerned, since, noteAgain);
        NoteJointsAgain(noteAgain);
    }
    ForgetCarried();
}

void TDbRelInterfaceReactor::commandCancelled(const wchar_t* command) {
    // Escape is how a user leaves these two when their work is done.
    if (IsAnyOf(command, {L"copy", kHoldingCommand})) {
        commandEnded(command);
    } else {
        const Leaving leaving(runningCommands_);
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
    PutEntriesBackInOrder();
    StateOf().entriesGivenBack.clear();
}
