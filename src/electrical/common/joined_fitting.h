// What makes a tray fitting part of the network. Such a fitting is rigid: it moves or turns whole, by itself or with a
// neighbour, and never takes a size from one. A family says where its ports are, and the rest follows.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "connection/kept_ports.h"
#include "electrical/common/tray_keys.h"
#include "entity/imp_spec_fitting.h"

namespace tray {

struct Port {
    AcGePoint3d at;
    /// As reported and filed; it need not be a unit vector.
    AcGeVector3d out;
    /// The keys under which the object joined here is looked for. Port i stores its own under the i-th "IdCNT" key.
    std::span<const Key> partnerKeys = keys::kPartner;
};

using Ports = std::vector<Port>;

/// What a fitting does when the neighbour at one of its ports is dragged.
enum class Following {
    kStay,
    kAlone,  ///< It moves and leaves its other neighbours behind.
    kCarry,  ///< It moves, and its neighbours move whole with it.
    kPull,   ///< It moves, and its neighbours move the ends that are joined to it.
};

inline bool IsAlongOrAcross(const AcGeVector3d& offset, const AcGeVector3d& axis) {
    return offset.isParallelTo(axis) || offset.isPerpendicularTo(axis);
}

}  // namespace tray

class TEImpJoinedFitting : public TImpSpecFitting {
public:
    int GetInterface(int index, TInterface& port) const override;
    /// Answers for a port that the record has joined to a stored partner, a null one included, and for every port of a
    /// fitting that has never been joined.
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    /// The direction may have either sense.
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;

    using TImpSpecFitting::SetInterfaceRelation;
    /// Takes runs and fittings that have a port there, and never equipment.
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// Clears every key that holds the partner.
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    Status subTransformBy(const AcGeMatrix3d& transform) override;

protected:
    /// In index order. Empty when the map does not place them.
    virtual tray::Ports PlacePorts() const = 0;
    /// `PlacePorts`, kept while the joints are rebuilt.
    MapReading<tray::Ports> KeptPlacePorts() const;
    /// `GetInterface` for the ports that `PlacePorts` gave, for a fitting that looks at them again.
    int DescribePort(const tray::Ports& ports, int index, TInterface& port) const;

    /// Carries every point, direction and size that a tray fitting may store, where present. Every move, turn, mirror
    /// and scale goes through here.
    virtual void TransformKeys(const AcGeMatrix3d& transform);
    /// The directions that the fitting's own transform carries as the vectors they are, so that a scale lengthens
    /// them; every other direction keeps its length. Only directions whose length nothing reads belong here.
    virtual std::span<const keys::Key> VectorKeys() const { return {}; }
    /// Whether its own transform takes those directions as unit vectors before it carries them.
    virtual bool UnitsVectorKeys() const { return false; }
    /// Likewise for a transform passed on by a neighbour.
    virtual std::span<const keys::Key> FollowedVectorKeys() const { return {}; }
    /// Whether the map holds what a transform of the whole fitting needs: by default what places its ports.
    virtual bool CanTransform() const { return !PlacePorts().empty(); }
    /// Asked for a drag that names this fitting, has an offset and comes from a port or move grip. By default the
    /// neighbours are carried when the offset runs along or across the first port, and else it moves alone.
    virtual tray::Following HowToFollow(const TInterfaceModifyMsg& message) const;
    /// Whether a change is passed on to the object that the record has joined at a port. By default only to one that is
    /// stored under the port's keys.
    virtual bool PassesChangesTo(AcDbObjectId neighbour, const tray::Port& port) const;

    /// The last port at the point, if any.
    std::optional<tray::Port> PortAt(const AcGePoint3d& point) const;
    bool WasEverJoined() const;
    /// Clears only the first key that holds the partner, for the families that free one port at a time.
    int ForgetFirstPartner(AcDbObjectId partner);

private:
    /// TransformKeys, with the given directions carried as the vectors they are.
    void TransformCarrying(const AcGeMatrix3d& transform, std::span<const keys::Key> vectorKeys, bool unitFirst);
    bool FindJoint(const tray::Port& port, TInterface& joint) const;
    void Describe(const tray::Port& port, TInterface& description) const;
    int FollowDrag(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    int Follow(const AcGeMatrix3d& transform, const TInterfaceModifyMsg* passedOn, TInterfaceModifyMsgs& answers);
};
