// All that the connection system keeps for an open drawing, and the batch mode of commands that edit many objects.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "connection/id_set.h"
#include "connection/interface_record.h"
#include "connection/messages.h"

namespace TDb {

/// An update of the record that waits for the end of a batch.
struct IntfRecordOp {
    enum Kind { kTransform = 1, kMove = 4 };

    Kind kind = kTransform;
    std::optional<AcGePoint3d> point;  ///< The port that is meant; none for all the owner's.
    AcGeMatrix3d matrix;
    AcDbObjectId owner;
};

/// A port on the far side of a joint set aside, moved by its object's first draw after the joint was set aside.
struct PortUpgraded {
    AcDbObjectId owner;
    AcGePoint3d from;
    AcGePoint3d to;
};

}  // namespace TDb

struct DrawingState {
    /// Edits work on this copy of the record, out of the reach of undo. It is written back before a save.
    std::unique_ptr<TDbInterfaceRecord> workingRecord;

    std::vector<TInterfaceModifyMsg> changeMessages;
    std::vector<TMakeObjAssocMsg> assocMessages;
    std::vector<TInterfaceModifyMsg> updateMessages;
    std::vector<TDb::IntfRecordOp> batchedUpdates;
    OrderedIdSet batchedAppends;
    /// The copies that the batch's clones made, each with its original and whether it forgot its original's partners
    /// as it was made, so that it can take back those whose copies came along (`ApplyBatchQueues`).
    struct CopyMade {
        AcDbObjectId original;
        bool forgotPartners = false;
    };
    std::unordered_map<AcDbObjectId, CopyMade> batchedCopies;
    AcDbObjectIdArray erased;

    /// The joints of objects that have left the drawing, each as the entries on both sides of it, so that undo and redo
    /// can give them back: the record is out of their reach, and an object that comes back where its neighbours no
    /// longer face it cannot find them again by place.
    std::unordered_map<AcDbObjectId, TInterfaces> jointsSetAside;
    /// For each object in `jointsSetAside`, the ports on the far side of its joints that a first draw's upgrade has
    /// moved since. The undo of an edit of the object that owns the port takes back an upgrade that the edit's draw
    /// made; nothing takes back one that the cover pass of another object's edit, a save or a plot made. So a joint is
    /// given back at whichever of the port's two places the record holds then.
    std::unordered_map<AcDbObjectId, std::vector<TDb::PortUpgraded>> setAsidePortsUpgraded;

    /// The entries that undo or redo has given back with each object that it restored: the record is out of its reach,
    /// and only these tell which partner was at which port of an object that joins either partner at either port.
    std::unordered_map<AcDbObjectId, TInterfaces> entriesGivenBack;
    /// The keys that ordered those entries in the record then, for the record to list and index them by once it is
    /// final again.
    std::unordered_map<AcDbObjectId, std::vector<std::uint64_t>> ordersGivenBack;

    /// The objects that the running command has changed, whose entries in the record are checked when it ends.
    OrderedIdSet touched;
    /// The blocks other than model space that hold objects the running command has changed. The objects whose ports
    /// follow them have their entries checked after the touched objects' (`FollowChangedBlocks`).
    OrderedIdSet changedBlocks;

    /// For each object whose drawing has changed what its map notes of its joints, the count of commands started when
    /// it last did, and the greatest of these. Such a note is written while the object is open for read, out of the
    /// reach of undo, so undo and redo have the objects that they concern note their joints again where a drawing has
    /// changed those notes since the command that they take back or do again began. Any other object notes what it
    /// noted then: no drawing has changed that, and its own state given back holds the same. The map is not pruned:
    /// it holds at most one entry for each duct whose notes a drawing of this one has ever changed, erased ones
    /// among them, and goes with the drawing's state.
    std::unordered_map<AcDbObjectId, int> jointNotesChangedIn;
    int lastJointNotesChange = -1;

    /// The objects that have been transformed whole since the record was last brought up to date, each with its
    /// transform: two that one transform carried lie to each other as they did, and keep the joints that they had
    /// between them. One settling may take in the transforms of several commands (batches held until a holding command
    /// ends, a nested command's, messages that waited while undo ran), so an object noted twice keeps no transform:
    /// the last would not say where it came from. Written through `NoteCarried` only.
    std::unordered_map<AcDbObjectId, std::optional<AcGeMatrix3d>> carried;

    /// Makes the working record if there is none.
    TDbInterfaceRecord& EnsureWorkingRecord();
};

/// Made on first use. Null is the working drawing.
DrawingState& StateOf(const AcDbDatabase* database = nullptr);
void ForgetDrawing(const AcDbDatabase* database);
void ForgetAllDrawings();

/// The commands started so far, in any drawing. Undo files this count with each object's state, and reading it back
/// tells which command undo or redo takes back or does again.
int CommandsStarted();
void CountCommandStarted();
/// Undo or redo has read back an object's state filed while `count` commands had started.
void NoteGivenBackFrom(int count);
/// An object appended while `count` commands had started has been erased. Where undo reads back no state, it takes
/// back a command that only appended objects, and erasing them is all that tells which.
void NoteErasedAppendedIn(int count);
/// The count of the command that undo or redo takes back or does again: the least count read back since the running
/// command started, or where it has read none, the least of the objects that it erased. None where it has done
/// neither.
std::optional<int> GivenBackFrom();

/// Notes, in the state of the object's own drawing, that its drawing has changed a note of its joints.
void NoteJointNotesChanged(AcDbObjectId id);
/// Whether the object's drawing has changed a note of its joints since the command counted `since` began.
bool JointNotesChangedSince(AcDbObjectId id, int since);

/// Notes, in the state of the object's own drawing, that `transform` has carried it whole.
void NoteCarried(AcDbObjectId id, const AcGeMatrix3d& transform);
/// Whether both objects are noted, each once, with one transform. A genuine pair holds copies of one matrix, so they
/// are compared entry for entry, not within a tolerance.
bool CarriedTogether(AcDbObjectId id, AcDbObjectId other);
/// Forgets the notes of every drawing: at the start and end of each command, and once its record has been settled.
void ForgetCarried();

bool IsBatchMode();
void SetBatchMode(bool on);
/// Whether batch mode is on and the command has several objects in hand. They keep their joints among themselves,
/// so nothing is passed from one to the next, and the record is brought up to date when the command ends.
bool IsEditingBatch();
