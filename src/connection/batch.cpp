#include "connection/batch.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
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

/// The partner that the object's own key names at each of its ports, null where it names none or holds no id. Unlike
/// `NamedPartners`, which tells who the object names under any partner key, this tells where: a copy takes a partner
/// back under the very key that it cleared.
std::vector<AcDbObjectId> PartnerAtEachPort(const TDbInterfacesObj& object) {
    std::vector<AcDbObjectId> partners(object.GetInterfaceCount());
    for (int index = 0; index < std::ssize(partners); ++index) {
        const auto partner = object.GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(object.PartnerKey(index));
        if (partner) partners[index] = *partner;
    }
    return partners;
}

/// A copy that an entered copy names, and the original of the copy that names it.
struct NamedCopy {
    AcDbObjectId named;
    AcDbObjectId originalOfNaming;

    bool operator==(const NamedCopy&) const = default;
};

struct NamedCopyHash {
    std::size_t operator()(const NamedCopy& key) const noexcept {
        const std::hash<AcDbObjectId> hash;
        return hash(key.named) ^ (hash(key.originalOfNaming) * kSpread);
    }
    /// Odd, and with its bits spread, so that the two ids do not cancel out.
    static constexpr std::size_t kSpread = 0x9e3779b97f4a7c15;
};

/// A copy that forgot its original's partners as it was made, as a tray run does since they may not come along, takes
/// back under each key that it cleared the copy of its original's partner there that came along with it and names it
/// back, as the copies of a network name each other: they are then joined as their originals were, wherever their
/// ports lie. Where its original had several copies made, as by an array, the one that names it back is its partner.
/// A copy that starts unconnected on purpose holds no id under those keys, and takes nothing back.
void TakeBackCopiedPartners(const AcDbObjectIdArray& entering, const std::unordered_set<AcDbObjectId>& together,
                            const std::unordered_map<AcDbObjectId, DrawingState::CopyMade>& copies) {
    struct Offer {
        AcDbObjectId copy;
        int port;
        AcDbObjectId originalPartner;
    };
    std::vector<Offer> offers;
    for (const AcDbObjectId id : entering) {
        const auto made = copies.find(id);
        if (made == copies.end() || !made->second.forgotPartners) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> copy{id};
        const TAcDbObjectPtr<TDbInterfacesObj> original{made->second.original};
        if (!copy || !original || copy->GetInterfaceCount() != original->GetInterfaceCount()) continue;
        const std::vector<AcDbObjectId> originals = PartnerAtEachPort(*original);
        for (int port = 0; port < std::ssize(originals); ++port) {
            const auto own = copy->GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(copy->PartnerKey(port));
            if (own && own->isNull() && !originals[port].isNull()) offers.push_back({id, port, originals[port]});
        }
    }
    if (offers.empty()) return;
    std::unordered_multimap<AcDbObjectId, AcDbObjectId> copiesOf;
    for (const auto& [copy, made] : copies) {
        if (together.contains(copy)) copiesOf.emplace(made.original, copy);
    }
    // Each copy is opened once, and each id that it names is noted with its original: the copy of an offer's partner
    // that names the offering copy back is then one lookup. Where several copies of that partner name it, the first
    // of them among the copies of their original is noted, as a search of those copies in turn would find.
    std::unordered_map<NamedCopy, AcDbObjectId, NamedCopyHash> namingCopy;
    std::vector<NamedPartner> named;
    for (const auto& [original, candidate] : copiesOf) {
        const TAcDbObjectPtr<TDbInterfacesObj> partner{candidate};
        if (!partner) continue;
        NamedPartners(*partner, named);
        for (const NamedPartner& each : named) namingCopy.try_emplace({each.id, original}, candidate);
    }
    for (const Offer& offer : offers) {
        const auto namesBack = namingCopy.find({offer.copy, offer.originalPartner});
        if (namesBack == namingCopy.end()) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> copy{offer.copy, AcDb::kForWrite};
        if (copy) copy->SetAt(copy->PartnerKey(offer.port), namesBack->second);
    }
}

/// A copy's partner keys name the copies of its original's partners where these came along, and its original's
/// partners themselves where they did not. Where two copies entered together came out with no joint between them, the
/// keys of either that name the other go, so that no key names half a joint among the copies, also in a saved file: a
/// port that faces no way, as those of a run stretched to nothing, is joined again only where both name each other.
/// A key that names an object outside the copies is left as the clone gave it.
void ForgetEnteredPartnersNotJoined(const AcDbObjectIdArray& entered,
                                    const std::unordered_set<AcDbObjectId>& together) {
    if (entered.isEmpty()) return;
    std::vector<std::pair<AcDbObjectId, std::vector<std::wstring>>> forgetting;
    if (const WorkingRecord record{AcDb::kForRead, entered.first().database()}) {
        const auto names = [&](AcDbObjectId owner, AcDbObjectId partner) {
            return record->AnyPortOf(owner,
                                     [&](const TInterface& entry) { return entry.GetConnectObject() == partner; });
        };
        for (const AcDbObjectId id : entered) {
            const TAcDbObjectPtr<TDbInterfacesObj> object{id};
            if (!object) continue;
            std::vector<std::wstring> keys;
            for (int index = 0; index < object->GetInterfaceCount(); ++index) {
                std::wstring key = object->PartnerKey(index);
                const auto partner = object->GetSpecialtyDataReadOnly()->Find<AcDbObjectId>(key);
                if (partner && *partner != id && together.contains(*partner) && !names(id, *partner) &&
                    !names(*partner, id)) {
                    keys.push_back(std::move(key));
                }
            }
            if (!keys.empty()) forgetting.emplace_back(id, std::move(keys));
        }
    }
    for (const auto& [id, keys] : forgetting) {
        const TAcDbObjectPtr<TDbInterfacesObj> object{id, AcDb::kForWrite};
        if (!object) continue;
        for (const std::wstring& key : keys) object->SetAt(key, AcDbObjectId());
    }
}

}  // namespace

void ApplyBatchQueues() {
    const OrderedIdSet appended = std::exchange(StateOf().batchedAppends, {});
    const auto copies = std::exchange(StateOf().batchedCopies, {});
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
    const std::unordered_set<AcDbObjectId> together(entering.begin(), entering.end());
    TakeBackCopiedPartners(entering, together, copies);
    const HeldPorts held = JoinNamedPartners(entering);
    for (const AcDbObjectId id : entering) {
        if (const TAcDbObjectPtr<TDbInterfacesObj> object{id}) EnterAndJoin(*object, &held);
    }
    ForgetEnteredPartnersNotJoined(entering, together);
}

void DiscardBatchQueues() {
    StateOf().batchedAppends = {};
    StateOf().batchedUpdates = {};
    StateOf().batchedCopies = {};
}

void NoteBatchedCopy(AcDbObjectId original, AcDbObjectId copy, bool forgotPartners) {
    if (IsEditingBatch()) StateOf(copy.database()).batchedCopies[copy] = {original, forgotPartners};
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
