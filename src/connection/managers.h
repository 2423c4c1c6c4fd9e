// The managers carry a change from the object that a message names to the objects joined to it, and on from those.
//
// A change spreads depth first, in the order of each object's ports and answers, and reaches each object once. The
// length of a run is no limit: nothing here recurses.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "connection/id_set.h"
#include "connection/messages.h"

class TToolKitBase;

/// The objects that the changes of one command have reached, and that are therefore not notified again.
class VisitedObjects {
public:
    void Add(AcDbObjectId id);
    bool Has(AcDbObjectId id) const { return layers_.back().contains(id); }
    /// Every object reached so far, whether or not a flow-back has forgotten it.
    const AcDbObjectIdArray& Ids() const { return all_.Ids(); }

    /// Forgets all visits until `EndFlowBack`, so that the answers of `sender` can go back the way the change came.
    /// Refused once a sender has asked too often, for two objects could send a change to and fro for ever.
    bool BeginFlowBack(AcDbObjectId sender);
    void EndFlowBack() { layers_.pop_back(); }

private:
    OrderedIdSet all_;
    std::vector<std::unordered_set<AcDbObjectId>> layers_{1};
    std::unordered_map<AcDbObjectId, int> flowBacks_;
};

/// The protocol of the three managers: each handles the messages of one operation and leaves the others alone. A
/// drain builds them on its stack and hands each message to the one for its operation.
class TInterfaceManager {
public:
    virtual ~TInterfaceManager() = default;

    virtual void DealRelationMsg(const TInterfaceModifyMsg& /*message*/, VisitedObjects& /*visited*/) const {}
    virtual void DealTransformMsg(const TInterfaceModifyMsg& /*message*/, VisitedObjects& /*visited*/) const {}
    virtual void DealSizeMsg(const TInterfaceModifyMsg& /*message*/, VisitedObjects& /*visited*/) const {}
};

/// A port has moved. Ports that this leaves free are joined if they can be, else offered to the tool kit, when there
/// is one.
class TInterfaceReleationManager final : public TInterfaceManager {
public:
    explicit TInterfaceReleationManager(TToolKitBase* toolKit = nullptr) : toolKit_(toolKit) {}

    void DealRelationMsg(const TInterfaceModifyMsg& message, VisitedObjects& visited) const override;

private:
    TToolKitBase* toolKit_;
};

/// An object has been transformed. Its neighbours follow only under the setting "MoveAss"; either way its ports are
/// joined to those that they now face.
class TInterfaceTransformByManager final : public TInterfaceManager {
public:
    void DealTransformMsg(const TInterfaceModifyMsg& message, VisitedObjects& visited) const override;
};

/// An object has changed its size.
class TInterfaceSizeReleationManger final : public TInterfaceManager {
public:
    void DealSizeMsg(const TInterfaceModifyMsg& message, VisitedObjects& visited) const override;
};
