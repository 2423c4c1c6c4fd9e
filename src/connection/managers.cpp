#include "connection/managers.h"

#include <algorithm>
#include <optional>

#include "cad/database/database.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/tool_kit.h"
#include "connection/working_record.h"
#include "core/settings.h"

namespace {

using Message = TInterfaceModifyMsg;
using Connectable = TAcDbObjectPtr<TDbInterfacesObj>;

// The changed object is opened whether it is erased or not, since an erasure may send messages of its own. An erased
// neighbour takes no part in the edit: it would follow it and enter its moved ports in the record, which holds none of
// an erased object, and pass the change on to objects that it no longer meets.
constexpr bool kErasedToo = true;
// The followers test directions by the global tolerance, which a sibling module may have left coarse.
constexpr double kFollowTolerance = 1e-6;
// An object has a reason to send a change back once for each of its ports, and a cross has four.
constexpr int kMostFlowBacks = 4;

/// Hands a message to the object that it names, unless that has been visited or erased, and answers what the object
/// passes on. `changed` is an object that the caller holds open for write, if any.
TInterfaceModifyMsgs Notify(const Message& message, VisitedObjects& visited, TDbInterfacesObj* changed = nullptr) {
    TInterfaceModifyMsgs answers;
    const AcDbObjectId id = message.GetMsgOperateOn();
    if (id.isNull() || visited.Has(id)) return answers;

    if (changed && changed->objectId() == id) {
        changed->NotifyInterfaceToModify(message, answers);
    } else if (const Connectable object{id, AcDb::kForWrite, !kErasedToo}) {
        object->NotifyInterfaceToModify(message, answers);
    }
    visited.Add(id);
    return answers;
}

/// Delivers a message, then each of the answers that `deliver` gives with all that follows from it, and so on.
template <class Deliver>
void Spread(const Message& first, VisitedObjects& visited, Deliver deliver) {
    // The next to go is last. An empty entry is where a flow-back ends.
    std::vector<std::optional<Message>> pending{first};
    while (!pending.empty()) {
        const std::optional<Message> message = pending.back();
        pending.pop_back();
        if (!message) {
            visited.EndFlowBack();
            continue;
        }
        const TInterfaceModifyMsgs answers = deliver(*message);
        if (answers.IsFlowBackFlag() && visited.BeginFlowBack(message->GetMsgOperateOn())) pending.emplace_back();
        pending.insert(pending.end(), std::reverse_iterator(answers.end()), std::reverse_iterator(answers.begin()));
    }
}

TInterfaceModifyMsgs WithoutFlowBack(TInterfaceModifyMsgs answers) {
    answers.SetFlowBackFlag(0);
    return answers;
}

/// Asks for each port only when its turn comes, since the visit of one may change the next.
template <class Visit>
void ForEachPort(const TDbInterfacesObj& object, Visit visit) {
    for (int index = 0; index < object.GetInterfaceCount(); ++index) {
        TInterface port;
        if (object.GetInterface(index, port)) visit(port);
    }
}

/// Where a port was before the message's offset, provided that it has a partner and another object is still there.
std::optional<AcGePoint3d> JointBeforeOffset(const TInterface& port, const Message& message) {
    const AcGePoint3d joint = port.GetPosition() - message.GetMoveGripOffset();
    TInterfaces entries;
    if (const WorkingRecord record{AcDb::kForRead}) record->Find(joint, entries);

    const auto isOther = [&](AcDbObjectId id) { return id.isValid() && id != message.GetMsgOperateOn(); };
    const bool confirmed =
        !port.GetConnectObject().isNull() && std::ranges::any_of(entries, [&](const TInterface& entry) {
            return isOther(entry.GetConnectObject()) || isOther(entry.GetOwnerId());
        });
    return confirmed ? std::optional(joint) : std::nullopt;
}

/// Where a port was before the message's transform, provided that its partner is still there and names the object.
std::optional<AcGePoint3d> JointBeforeTransform(TInterface port, const Message& message) {
    port.OtherBeforeTransformBy(message);
    const WorkingRecord record(AcDb::kForRead);
    TInterface entry;
    const bool confirmed = record && record->Find(port.GetPosition(), port.GetOutDir(), port.GetOwnerId(), entry) &&
                           entry.GetConnectObject() == message.GetMsgOperateOn();
    return confirmed ? std::optional(port.GetPosition()) : std::nullopt;
}

bool IsLiveNeighbour(AcDbObjectId id) {
    return static_cast<bool>(Connectable(id, AcDb::kForRead, !kErasedToo));
}

void JoinFreePort(TDbInterfacesObj& object, TInterface& port, TToolKitBase* toolKit) {
    if (!JoinFacingPort(object, port).isNull() || !toolKit) return;
    // The tee must be joined as it is appended, so the association reactor has to be listening again.
    MakeSureDbHasAssocReactor(acdbCurDwg(), toolKit);
    toolKit->TrytoAddTeeOnInterface(&object, port);
}

bool NeighboursFollowTransforms() {
    return GetGlobalContext()->Get(context::kMoveAss, L"0") != L"0";
}

}  // namespace

void VisitedObjects::Add(AcDbObjectId id) {
    all_.Add(id);
    layers_.back().insert(id);
}

bool VisitedObjects::BeginFlowBack(AcDbObjectId sender) {
    if (++flowBacks_[sender] > kMostFlowBacks) return false;
    layers_.emplace_back();
    return true;
}

void TInterfaceReleationManager::DealRelationMsg(const Message& message, VisitedObjects& visited) const {
    const TTempGeTol tolerance(kFollowTolerance);
    const Connectable changed(message.GetMsgOperateOn(), AcDb::kForWrite, kErasedToo);
    if (!changed) return;

    ForEachPort(*changed, [&](TInterface& port) {
        const auto joint = JointBeforeOffset(port, message);
        if (!joint) {
            if (!changed->isErased()) JoinFreePort(*changed, port, toolKit_);
        } else if (IsLiveNeighbour(port.GetConnectObject())) {
            Spread(message.AddressedTo(port.GetConnectObject(), *joint), visited,
                   [&](const Message& next) { return Notify(next, visited, changed.get()); });
        }
    });
}

void TInterfaceTransformByManager::DealTransformMsg(const Message& message, VisitedObjects& visited) const {
    const bool neighboursFollow = NeighboursFollowTransforms();
    const Connectable changed(message.GetMsgOperateOn(), AcDb::kForRead, neighboursFollow);
    if (!changed) return;

    ForEachPort(*changed, [&](const TInterface& port) {
        const AcDbObjectId partner = neighboursFollow ? port.GetConnectObject() : AcDbObjectId();
        if (visited.Has(partner)) return;
        if (const auto joint = partner.isNull() ? std::nullopt : JointBeforeTransform(port, message)) {
            Spread(message.AddressedTo(partner, *joint), visited,
                   [&](const Message& next) { return WithoutFlowBack(Notify(next, visited)); });
        } else if (!changed->isErased()) {
            JoinFacingPort(*changed, port);
        }
    });
}

void TInterfaceSizeReleationManger::DealSizeMsg(const Message& message, VisitedObjects& visited) const {
    const TTempGeTol tolerance(kFollowTolerance);
    Connectable changed(message.GetMsgOperateOn(), AcDb::kForRead, kErasedToo);
    if (!changed) return;
    const TInterfaces ports = changed->Ports();
    changed.close();

    // An object that takes the new size may pass it on, or report that it has moved a port of the one that it names.
    const auto deliver = [&](const Message& next) {
        if (next.GetInterfaceOper() == TDb::kOperSize) return WithoutFlowBack(Notify(next, visited));
        if (next.GetInterfaceOper() == TDb::kOperRelation) TInterfaceReleationManager().DealRelationMsg(next, visited);
        return TInterfaceModifyMsgs();
    };
    for (const TInterface& port : ports) {
        const auto joint = JointBeforeOffset(port, message);
        if (joint && IsLiveNeighbour(port.GetConnectObject())) {
            Spread(message.AddressedTo(port.GetConnectObject(), *joint), visited, deliver);
        }
    }
}
