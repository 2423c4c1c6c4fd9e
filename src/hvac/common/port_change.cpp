/*
 * Carries a neighbour's change through a duct fitting to whatever else is joined to it. The
 * constructor records ports and partners first; the fitting's map is changed afterwards, and the
 * later calls compare the recorded ports with freshly read ones. The object must therefore be made
 * before the map changes, and it must not outlive the fitting it refers to.
 */
#include "hvac/common/port_change.h"

#include "cad/database/open.h"
#include "core/vectors.h"
#include "hvac/common/duct_fitting.h"

PortSize SizeFromMessage(const TInterfaceModifyMsg& message, SectionShape section, const AcGeVector3d& normal) {
    PortSize size;
    message.GetSize(size.width, size.height);
    // A section that is not rectangular ignores the message's height.
    if (section != SectionShape::kRectangular) return {size.width, size.width};
    AcGeVector3d widthDirection;
    AcGeVector3d heightDirection;
    message.GetSizeDir(widthDirection, heightDirection);
    // A sender's 400 by 200 becomes 200 by 400 here when its height runs across the normal.
    return heightDirection.isParallelTo(normal) ? size : PortSize{size.height, size.width};
}

PortChange::PortChange(const DuctFitting& fitting, const TInterfaceModifyMsg& message, double reach)
    : fitting_(fitting),
      before_(fitting.ReadPorts()),
      addressed_(FindPort(before_, message.GetMsgPoint(), reach)),
      offset_(message.GetMoveGripOffset()) {
    for (int index = 0; index < std::ssize(before_); ++index) {
        const AcDbObjectId id = fitting.Map().Get(keys::kPartner[index], AcDbObjectId());
        // The sender has already moved its end, so its port is looked for at the shifted place;
        // the others are still where they were.
        const AcGePoint3d joint = index == addressed_ ? before_[index].at + offset_ : before_[index].at;
        const TAcDbObjectPtr<TDbInterfacesObj> partner(id);
        TInterface port;
        // A null id keeps the place of a partner that has no port there, so the list stays in step
        // with the port numbers.
        partners_.push_back(partner && partner->GetInterface(joint, port) ? id : AcDbObjectId());
    }
}

AcGeVector3d PortChange::Displacement(int port) const {
    return fitting_.ReadPorts()[port].at - before_[port].at;
}

void PortChange::MovePartner(int port, const AcGeVector3d& displacement, const AcGePoint3d& joint) const {
    // `joint` is where the partner's port lies now, before this displacement.
    if (!IsJoined(port) || displacement.length() <= g_fZero) return;
    MoveConnectedObjectRecursive(partners_[port], displacement, fitting_.OwnerId(), joint);
}

void PortChange::MovePartners() const {
    for (int index = 0; index < std::ssize(before_); ++index) {
        const DuctPort& port = before_[index];
        if (index == addressed_.value_or(0)) {
            // If the port faces +x and has moved by (10, 3, 0), the sender is moved by (10, 0, 0)
            // only.
            MovePartner(index, ComponentAlong(Displacement(index), port.out), port.at + offset_);
        } else {
            MovePartner(index, Displacement(index), port.at);
        }
    }
}

void PortChange::BringPartnersAlong() const {
    const DuctPorts now = fitting_.ReadPorts();
    for (int index = 0; index < std::ssize(before_); ++index) {
        const AcGePoint3d joint = before_[index].at + (index == addressed_ ? offset_ : AcGeVector3d());
        // If the sender's port was at x = 100 with an offset of 10 and the fitting's port is now
        // at 104, the sender moves by -6.
        MovePartner(index, now[index].at - joint, joint);
    }
}

void PortChange::RecordMoves() const {
    // Moves are taken against the ports as first recorded, so this belongs after the fitting's
    // last change.
    RecordPortMoves(fitting_, before_, fitting_.ReadPorts());
}
