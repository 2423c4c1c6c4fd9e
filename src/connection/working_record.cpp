/*
 * Finds a drawing's connection record, creates the stored one, and carries objects' port edits
 * into it. The stored record lies two dictionary entries deep, both under the same name, and a
 * working copy held in the drawing's state takes precedence over it. Transforms and moves go
 * straight into the record unless a batch is being edited, when they are queued in the state
 * instead. Upgrades of ports whose joints are set aside are noted in that state too, not in the
 * record.
 */
#include "connection/working_record.h"

#include <algorithm>

#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/runtime/rx_object.h"
#include "connection/drawing_state.h"
#include "connection/interface_record.h"

namespace {

// The name of the record's dictionary among the named objects, and of the record in that dictionary.
constexpr std::wstring_view kRecordName = L"IRecord";

// A dictionary that cannot be opened gives a null id, just as a missing entry does, so lookups can
// be chained without a test between them.
AcDbObjectId EntryOf(AcDbObjectId dictionaryId) {
    const TAcDbObjectPtr<AcDbDictionary> dictionary(dictionaryId);
    return dictionary ? dictionary->idAt(kRecordName) : AcDbObjectId();
}

template <class T>
AcDbObjectId AddEntry(AcDbObjectId dictionaryId) {
    const TAcDbObjectPtr<AcDbDictionary> dictionary(dictionaryId, AcDb::kForWrite);
    auto entry = std::make_unique<T>();
    AcDbObjectId id;
    // The dictionary takes ownership only when setAt succeeds, and the new object must then be
    // closed, not deleted. On failure the unique_ptr still deletes it.
    if (dictionary && dictionary->setAt(kRecordName, entry.get(), id) == Acad::eOk) entry.release()->close();
    return id;
}

}  // namespace

AcDbObjectId PortsAskedFree::askedFree_;

PortsAskedFree::PortsAskedFree(AcDbObjectId owner) {
    // An inner scope would end the outer one's as it ended.
    if constexpr (kCheckOffers) {
        if (!askedFree_.isNull()) acrx_abort(L"A PortsAskedFree scope was opened inside another");
    }
    askedFree_ = owner;
}

PortsAskedFree::~PortsAskedFree() {
    askedFree_ = AcDbObjectId::kNull;
}

WorkingRecord::WorkingRecord(AcDb::OpenMode mode, const AcDbDatabase* database)
    : record_(StateOf(database).workingRecord.get()) {
    // With a working copy nothing is opened, so the mode has no effect.
    if (record_) return;
    stored_.emplace(StoredRecordId(database ? database : acdbCurDwg()), mode);
    record_ = stored_->get();
}

TDbInterfaceRecord* GetInterfacePtr() {
    return StateOf().workingRecord.get();
}

AcDbObjectId StoredRecordId(const AcDbDatabase* database) {
    return database ? EntryOf(EntryOf(database->namedObjectsDictionaryId())) : AcDbObjectId();
}

bool AddStoredRecord(AcDbDatabase& database) {
    AcDbObjectId dictionary = EntryOf(database.namedObjectsDictionaryId());
    if (dictionary.isNull()) dictionary = AddEntry<AcDbDictionary>(database.namedObjectsDictionaryId());
    // If the dictionary could not be made, its id is null and so is that of the record, which
    // makes the answer false.
    return EntryOf(dictionary).isNull() && !AddEntry<TDbInterfaceRecord>(dictionary).isNull();
}

int TransformRecordedPorts(const PortSource& source, AcDbObjectId owner, const AcGeMatrix3d& transform,
                           const AcGePoint3d* port) {
    // A copy made for dragging or measuring is in no drawing, and has no business in the record.
    if (owner.isNull()) return 0;
    const WorkingRecord record(AcDb::kForWrite, owner.database());
    if (!record) return 0;
    if (record->Find(owner)) {
        return port ? record->TransformBy(owner, *port, transform) : record->TransformBy(owner, transform);
    }
    // The transform is not applied to these ports: they are entered as the source gives them.
    for (TInterface& present : source.Ports()) {
        present.SetOwnerId(owner);
        record->Add(present);
    }
    return 0;
}

int UpdateIntfRecordTransform(const PortSource& source, AcDbObjectId owner, const AcGeMatrix3d& transform,
                              const AcGePoint3d* port) {
    if (!IsEditingBatch()) return TransformRecordedPorts(source, owner, transform, port);
    const auto point = port ? std::optional(*port) : std::nullopt;
    StateOf().batchedUpdates.push_back({TDb::IntfRecordOp::kTransform, point, transform, owner});
    return 1;
}

int UpdateIntfRecordMove(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to) {
    if (IsEditingBatch()) {
        // A move is queued as a translation by the difference: from (100, 0, 0) to (100, 50, 0)
        // becomes (0, 50, 0), with the old place kept to tell which port is meant.
        StateOf().batchedUpdates.push_back(
            {TDb::IntfRecordOp::kMove, from, AcGeMatrix3d::translation(to - from), owner});
        return 1;
    }
    if (const WorkingRecord record{AcDb::kForWrite, owner.database()}) record->Update(owner, from, to);
    return 0;
}

void NoteSetAsidePortUpgraded(AcDbObjectId owner, const AcGePoint3d& from, const AcGePoint3d& to) {
    if (owner.isNull()) return;
    DrawingState& state = StateOf(owner.database());
    for (const auto& [erased, joints] : state.jointsSetAside) {
        // Tested before the notes are fetched, because the subscript below creates an empty list
        // for a key that it does not find.
        if (std::ranges::none_of(
                joints, [&](const TInterface& entry) { return entry.GetOwnerId() == owner && LiesAt(from)(entry); })) {
            continue;
        }
        // An edit of the owner that is undone, and drawn again, upgrades the port again: one note of each move is
        // enough.
        std::vector<TDb::PortUpgraded>& notes = state.setAsidePortsUpgraded[erased];
        const bool noted = std::ranges::any_of(notes, [&](const TDb::PortUpgraded& note) {
            return note.owner == owner && note.from.isEqualTo(from) && note.to.isEqualTo(to);
        });
        if (!noted) notes.push_back({owner, from, to});
    }
}
