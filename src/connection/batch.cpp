#include "connection/batch.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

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

/// Whether the record joins the two objects at any entry of either.
bool AreJoined(const TDbInterfaceRecord& record, AcDbObjectId one, AcDbObjectId other) {
    const auto names = [&](AcDbObjectId owner, AcDbObjectId partner) {
        TInterfaces entries;
        record.Find(owner, entries);
        return std::ranges::any_of(entries,
                                   [&](const TInterface& entry) { return entry.GetConnectObject() == partner; });
    };
    return names(one, other) || names(other, one);
}

/// A copy's partner keys name the copies of its original's partners. Where two copies entered together came out with
/// no joint between them, the keys of either that name the other go, so that no key names half a joint, also in a
/// saved file: a copied run starts free, and is joined again only where a port faces it, which none of a run
/// stretched to nothing does, since its ports face no way.
void ForgetEnteredPartnersNotJoined(const AcDbObjectIdArray& entered) {
    const std::unordered_set<AcDbObjectId> together(entered.begin(), entered.end());
    for (const AcDbObjectId id : entered) {
        std::vector<std::wstring> keys;
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) {
            const WorkingRecord record(AcDb::kForRead, id.database());
            if (!record) return;
            for (int index = 0; index < object->GetInterfaceCount(); ++index) {
                const std::wstring key = object->PartnerKey(index);
                const auto partner = object->GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(key);
                if (partner && *partner != id && together.contains(*partner) && !AreJoined(*record, id, *partner)) {
                    keys.push_back(key);
                }
            }
        }
        if (keys.empty()) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> object{id, AcDb::kForWrite};
        if (!object) continue;
        for (const std::wstring& key : keys) object->SetAt(key, AcDbObjectId());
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
    ForgetEnteredPartnersNotJoined(entering);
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
