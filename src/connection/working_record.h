// The way to a drawing's connection record, and the updates that objects make in it as they are edited.
#pragma once

#include <optional>

#include "cad/database/open.h"
#include "connection/interface_record.h"
#include "core/export.h"

class AcDbDatabase;

/// A drawing's connection record for the length of a scope: its working copy when it has one, else the record stored
/// in it. Empty when there is neither.
class WorkingRecord {
public:
    /// Null is the working drawing.
    explicit WorkingRecord(AcDb::OpenMode mode, const AcDbDatabase* database = nullptr);
    WorkingRecord(const WorkingRecord&) = delete;
    WorkingRecord& operator=(const WorkingRecord&) = delete;

    explicit operator bool() const { return record_ != nullptr; }
    TDbInterfaceRecord* operator->() const { return record_; }
    TDbInterfaceRecord& operator*() const { return *record_; }

private:
    TDbInterfaceRecord* record_;
    /// Opened only for a drawing without a working copy: the record is reached hundreds of thousands of times in a
    /// pass over a building's objects, nearly always through the working copy.
    std::optional<TAcDbObjectPtr<TDbInterfaceRecord>> stored_;
};

/// While one lives, the object has no entries in any drawing's connection record, as while a pass enters it free
/// straight after removing them: asking a record who is joined at one of its ports would find no one, and
/// `TDbImpBase::IsJoinedUnder` and `IsConnectedTo` answer so without asking. Scopes do not nest: a checked build stops
/// at one opened inside another. Exported only for the module's tests, which load the module as a sibling does and
/// check the free answers against the joined ones; a sibling has no use for it, since it answers wrongly for an object
/// that still has entries.
class PIPEBASE_API PortsAskedFree {
public:
    explicit PortsAskedFree(AcDbObjectId owner);
    ~PortsAskedFree();
    PortsAskedFree(const PortsAskedFree&) = delete;
    PortsAskedFree& operator=(const PortsAskedFree&) = delete;

    /// Whether the owner's ports are being asked free. Asked at every port's question, so answered here.
    static bool Holds(AcDbObjectId owner) { return owner == askedFree_ && !owner.isNull(); }

private:
    /// The object whose ports are being asked free, or null.
    static AcDbObjectId askedFree_;
};

/// The working copy of the working drawing's record, or null. It stays the module's and needs no closing.
PIPEBASE_API TDbInterfaceRecord* GetInterfacePtr();

/// The id of the record stored in a drawing; null when it has none.
AcDbObjectId StoredRecordId(const AcDbDatabase* database);
/// Stores an empty record in a drawing that has none, and answers whether it did.
bool AddStoredRecord(AcDbDatabase& database);

/// Transforms the owner's recorded ports, or only the one at `port`, and answers whether there were any. An owner
/// that the record does not know yet is entered with the ports that `source` has now, and the answer is 0.
int TransformRecordedPorts(const PortSource& source, AcDbObjectId owner, const AcGeMatrix3d& transform,
                           const AcGePoint3d* port = nullptr);

/// The same, but while several objects are edited as a batch it is left for the end of the command and answers 1.
int UpdateIntfRecordTransform(const PortSource& source, AcDbObjectId owner, const AcGeMatrix3d& transform,
                              const AcGePoint3d* port = nullptr);

/// Moves one recorded port. Answers 1 when that was left for the end of a batch, else 0.
int UpdateIntfRecordMove(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to);

/// Notes that a first draw's upgrade has moved the owner's port from one place to another, for each joint at the old
/// place that an erased neighbour set aside: see `DrawingState::setAsidePortsUpgraded`.
void NoteSetAsidePortUpgraded(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to);
