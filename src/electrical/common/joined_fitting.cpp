/*
 * Keeps a fitting's joints to its neighbours and moves the fitting with them. PlacePorts says
 * where the ports are, and the map holds the partners' ids under the kPartner keys; the interface
 * queries combine the two. Incoming messages go through NotifyInterfaceToModify to Follow, which
 * first addresses messages to the joined neighbours and then transforms the fitting's own map. A
 * direct transform takes the same TransformCarrying step but is announced instead.
 */
#include "electrical/common/joined_fitting.h"

#include "cad/database/open.h"
#include "connection/kept_ports.h"
#include "electrical/common/partitions.h"
#include "entity/edit_messages.h"
#include "entity/fitting_base.h"
#include "entity/pipe_base.h"
#include "entity/shape_keys.h"

using namespace tray;

namespace {

// Sorts the keys by how a transform treats them: points, directions or sizes. TransformKeys hands
// this one list to TransformShape, so a new geometric key of a fitting needs a place here or other
// handling. It is built once, on the first call.
const ShapeKeys& FittingShape() {
    static const ShapeKeys kShape = {
        .points = {keys::kStart, keys::kEnd, keys::kMid, kConnectPoint[0], kConnectPoint[1], kConnectPoint[2],
                   kConnectPoint[3]},
        .directions = {keys::kNormal, kMainDirection, kSideDirection, kMainBranch, kMinorBranch, kMinorBranch2,
                       kMainOpening, kMinorOpening, kMinorOpening2, kPartitionDirection, kPartitionDirection2},
        .sizes = {kWidth, kHeight, kLength, kLength1, kLength2, kWidth1, kWidth2, kWidth3, kHeight1, kHeight2,
                  kMainWidth, kBranchWidth, kArmWidth[0], kArmWidth[1], kArmWidth[2], kArmWidth[3]},
    };
    return kShape;
}

// False when the id opens no object. Otherwise the partner must be a pipe or fitting and itself
// confirm a port at this place and direction.
bool CanBeJoined(AcDbObjectId id, const AcGePoint3d& at, const AcGeVector3d& direction) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    return object && (object->isKindOf(TDbPipeBase::desc()) || object->isKindOf(TDbFittingBase::desc())) &&
           object->HasInterface(at, direction);
}

}  // namespace

std::optional<Port> TEImpJoinedFitting::PortAt(const AcGePoint3d& point) const {
    std::optional<Port> found;
    for (const Port& port : PlacePorts()) {
        // The loop runs on after a match, so of several ports at one point the last is returned.
        if (IsAtPort(point, port.at)) found = port;
    }
    return found;
}

// Tests that a key exists, not that its id is set. ForgetFirstPartner leaves a null id behind, so
// a fitting that has lost its partners that way still counts as once joined.
bool TEImpJoinedFitting::WasEverJoined() const {
    return std::ranges::any_of(keys::kPartner, [&](Key key) { return Map().Has(key); });
}

bool TEImpJoinedFitting::FindJoint(const Port& port, TInterface& joint) const {
    return std::ranges::any_of(port.partnerKeys, [&](Key key) { return IsJoinedUnder(key, port.at, port.out, joint); });
}

void TEImpJoinedFitting::Describe(const Port& port, TInterface& description) const {
    description.SetPosition(port.at);
    description.SetOutDir(port.out);
    description.SetOwnerId(OwnerId());
}

MapReading<tray::Ports> TEImpJoinedFitting::KeptPlacePorts() const {
    return KeptReading(Owner(), Map(), [this] { return PlacePorts(); });
}

int TEImpJoinedFitting::GetInterface(int index, TInterface& port) const {
    return DescribePort(*KeptPlacePorts(), index, port);
}

int TEImpJoinedFitting::DescribePort(const tray::Ports& ports, int index, TInterface& port) const {
    if (index < 0 || index >= std::ssize(ports)) return 0;
    // The result is ignored on purpose: a port without a joint is still described by its place,
    // direction and owner.
    FindJoint(ports[index], port);
    // The record says who is joined; where the port is and faces, the map knows best.
    Describe(ports[index], port);
    return 1;
}

int TEImpJoinedFitting::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const std::optional<Port> found = PortAt(at);
    if (!found) return 0;
    // Once a partner key exists, a port without a joint yields 0, whereas a never joined fitting
    // describes its bare port and yields 1. The Port made here takes the type's default partner
    // keys, not those of the port found.
    if (WasEverJoined()) return FindJoint({found->at, found->out}, port);
    Describe(*found, port);
    return 1;
}

int TEImpJoinedFitting::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const std::optional<Port> port = PortAt(at);
    // Parallel includes opposite, so a neighbour's direction facing the port matches as well as
    // the port's own.
    return port && port->out.isParallelTo(direction);
}

int TEImpJoinedFitting::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const tray::Ports ports = PlacePorts();
    int stored = 0;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        if (!IsAtPort(at, ports[i].at) || !CanBeJoined(partner, at, ports[i].out)) continue;
        // The port's index picks the key, so the order of PlacePorts must stay stable while
        // partners are stored. If several ports share the point, each one that passes the check
        // records the partner.
        Map().SetAt(keys::kPartner.at(i), partner);
        stored = 1;
    }
    return stored;
}

// The position is ignored; the partner is forgotten by its id alone.
int TEImpJoinedFitting::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    return ForgetPartner(partner, Map());
}

// Clears one key per call, so a partner joined at two ports keeps its second entry. An absent key
// never matches, not even for a null id.
int TEImpJoinedFitting::ForgetFirstPartner(AcDbObjectId partner) {
    for (const Key key : keys::kPartner) {
        if (Map().Find<AcDbObjectId>(key) != partner) continue;
        Map().SetAt(key, AcDbObjectId());
        return 1;
    }
    return 0;
}

void TEImpJoinedFitting::TransformKeys(const AcGeMatrix3d& transform) {
    TransformShape(FittingShape(), transform, Map());
    ScalePartitions(Map(), transform.scale());
}

Acad::ErrorStatus TEImpJoinedFitting::subTransformBy(const AcGeMatrix3d& transform) {
    // A refused transform still reports eOk and leaves the map untouched.
    if (!CanTransform()) return Acad::eOk;
    TransformCarrying(transform, VectorKeys(), UnitsVectorKeys());
    AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

// The vectors must be read before TransformKeys, which may rewrite the same keys, and are put back
// after it. Keys the map lacks are skipped, so none is created. With unitFirst a vector of length
// 5 under a scale of 2 ends with length 2, otherwise with 10.
void TEImpJoinedFitting::TransformCarrying(const AcGeMatrix3d& transform, std::span<const Key> vectorKeys,
                                           bool unitFirst) {
    std::vector<std::pair<Key, AcGeVector3d>> vectors;
    for (const Key key : vectorKeys) {
        if (const auto vector = Map().Find<AcGeVector3d>(key)) {
            vectors.emplace_back(key, transform * (unitFirst ? vector->normal() : *vector));
        }
    }
    TransformKeys(transform);
    for (const auto& [key, vector] : vectors) {
        // The family may have turned the direction round, as a mirror does to a cross's minor branch.
        const bool reversed = Map().Get(key, AcGeVector3d()).dotProduct(vector) < 0;
        Map().SetAt(key, reversed ? -vector : vector);
    }
}

int TEImpJoinedFitting::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    int passedOn = 0;
    if (message.GetInterfaceOper() == TDb::kOperRelation) {
        passedOn = FollowDrag(message, answers);
    } else if (message.GetInterfaceOper() == TDb::kOperTransform && !PlacePorts().empty()) {
        const TInterfaceModifyMsg onward = FollowTransformMessage({}, {}, message.GetTransform());
        passedOn = Follow(message.GetTransform(), &onward, answers);
    }
    // Runs for every message, including those that moved nothing.
    Owner().recordGraphicsModified(true);
    return passedOn;
}

// Needs at least one port, which FollowDrag checks before calling. A drag oblique to the first
// port's direction moves the fitting without its neighbours.
Following TEImpJoinedFitting::HowToFollow(const TInterfaceModifyMsg& message) const {
    const bool aligned = IsAlongOrAcross(message.GetMoveGripOffset(), PlacePorts().front().out);
    return aligned ? Following::kCarry : Following::kAlone;
}

// A neighbour that merely touches the port is not enough; its id must be recorded under one of
// that port's keys.
bool TEImpJoinedFitting::PassesChangesTo(AcDbObjectId neighbour, const Port& port) const {
    return std::ranges::any_of(port.partnerKeys, [&](Key key) { return Map().Find<AcDbObjectId>(key) == neighbour; });
}

int TEImpJoinedFitting::FollowDrag(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    const AcGeVector3d offset = message.GetMoveGripOffset();
    if (message.GetMsgOperateOn() != OwnerId() || offset.isZeroLength()) return 0;
    if (message.GetGripPosition() > TDb::kLastFittingPortGrip || PlacePorts().empty()) return 0;

    const Following following = HowToFollow(message);
    if (following == Following::kStay) return 0;
    const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
    const TInterfaceModifyMsg onward =
        following == Following::kPull ? FollowOffsetMessage({}, {}, offset) : FollowTransformMessage({}, {}, move);
    // In all three remaining cases the fitting itself moves by the offset. They differ in what
    // neighbours get: the offset for kPull, a transform for kCarry, and nothing for kAlone.
    return Follow(move, following == Following::kAlone ? nullptr : &onward, answers);
}

int TEImpJoinedFitting::Follow(const AcGeMatrix3d& transform, const TInterfaceModifyMsg* passedOn,
                               TInterfaceModifyMsgs& answers) {
    // The neighbours are looked up, and addressed, where the ports still are.
    const int before = answers.length();
    // Without a message to pass on the loop has no ports to visit, and the fitting is still
    // transformed below.
    for (const Port& port : passedOn ? PlacePorts() : tray::Ports()) {
        const AcDbObjectId neighbour = FindConnectObject(port.at, port.out);
        if (neighbour.isNull() || !PassesChangesTo(neighbour, port)) continue;
        answers.append(passedOn->AddressedTo(neighbour, port.at));
    }
    TransformCarrying(transform, FollowedVectorKeys(), false);
    UpdateIntfRecordTransform(transform);
    // Compares with the earlier length because answers may already hold other messages. The result
    // tells whether a neighbour was addressed, not whether the fitting moved.
    return answers.length() > before;
}
