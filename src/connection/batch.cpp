#include "connection/batch.h"

#include <utility>

#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/named_joints.h"
#include "connection/working_record.h"

namespace {

void Apply(const TDb::IntfRecordOp& update) {
    if (update.kind == TDb::IntfRecordOp::kMove) {
        const WorkingRecord record(AcDb::kForWrite);
        if (record) record->Update(update.owner, *update.point, update.matrix * *update.point);
    } else if (const TAcDbObjectPtr<TDbInterfacesObj> owner{update.owner}) {
        if (!update.point) NoteCarried(update.owner, update.matrix);
        TransformRecordedPorts(*owner, update.owner, update.matrix, update.point ? &*update.point : nullptr);
        owner->UpdateCoverDisplay();
    }
}

}  // namespace

void ApplyBatchQueues() {
    const OrderedIdSet appended = std::exchange(StateOf().batchedAppends, {});
    for (const TDb::IntfRecordOp& update : std::exchange(StateOf().batchedUpdates, {})) {
        // A new object is entered below, as it lies now.
        if (!appended.Has(update.owner)) Apply(update);
    }
    AcDbObjectIdArray entering;
    for (const AcDbObjectId id : appended.Ids()) {
        const TAcDbObjectPtr<TDbInterfacesObj> object(id);
        if (object && !IsFreshClone(*object)) entering.append(id);
    }
    // All are entered before any is joined, so that objects that come together, as copies do, can find each other.
    // Copies of a network name each other as its objects did, and keep those joints wherever their ports lie, as a
    // drawing opened without its record does; the rest are joined where they meet.
    const HeldPorts held = JoinNamedPartners(entering);
    for (const AcDbObjectId id : entering) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) EnterAndJoin(*object, &held);
    }
}

void DiscardBatchQueues() {
    StateOf().batchedAppends = {};
    StateOf().batchedUpdates = {};
}

void ApplyErasedObjects() {
    const AcDbObjectIdArray erased = std::exchange(StateOf().erased, {});
    if (erased.isEmpty()) return;
    const WorkingRecord record(AcDb::kForWrite);
    if (!record) return;
    for (const AcDbObjectId id : erased) {
        if (!id.isLive()) RemoveFromRecord(*record, id);
    }
}
