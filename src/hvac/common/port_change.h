// A duct fitting that changes its shape because a neighbour resized or moved the end that is joined to it:
//
//     const PortChange change(*this, message);
//     if (const auto port = change.Addressed()) ... store SizeFromMessage(...), move that port by change.Offset() ...
//     IsValid(nullptr);
//     change.MovePartners();
//     change.RecordMoves();
#pragma once

#include "hvac/common/duct_ports.h"

class DuctFitting;

struct PortSize {
    double width = 0;
    double height = 0;
};

/// The message's size for a port whose height runs along `normal`. A rectangular one swaps the two when the sender's
/// height runs another way; any other takes the width for both.
PortSize SizeFromMessage(const TInterfaceModifyMsg& message, SectionShape section, const AcGeVector3d& normal);

/// The fitting's ports and partners as they were when the message came.
class PortChange {
public:
    /// The message addresses the first port that is closer to its point than `reach`.
    PortChange(const DuctFitting& fitting, const TInterfaceModifyMsg& message, double reach = 1e-6);

    std::optional<int> Addressed() const { return addressed_; }
    /// How far the neighbour has already moved the addressed joint.
    const AcGeVector3d& Offset() const { return offset_; }
    const DuctPort& Before(int port) const { return before_[port]; }
    /// How far the port has moved since.
    AcGeVector3d Displacement(int port) const;

    /// Whether the map's partner for the port did have a port there, the message's offset allowed for.
    bool IsJoined(int port) const { return !partners_[port].isNull(); }
    /// That partner; null where `IsJoined` is false.
    AcDbObjectId Partner(int port) const { return partners_[port]; }
    /// Displaces such a partner, whose own port lies at `joint`. A negligible displacement does nothing.
    void MovePartner(int port, const AcGeVector3d& displacement, const AcGePoint3d& joint) const;
    /// Has every partner follow its port. The sender (with none, the first partner) has made the message's move
    /// already, and gives way along the port's axis only.
    void MovePartners() const;
    /// Brings every partner's port onto the fitting's port as it is now: the sender's from where the message's
    /// offset has put it, the others' from where they were. A partner that cannot take its move stays.
    void BringPartnersAlong() const;
    /// Brings the connection record up to date.
    void RecordMoves() const;

private:
    const DuctFitting& fitting_;
    DuctPorts before_;
    std::optional<int> addressed_;
    AcGeVector3d offset_;
    std::vector<AcDbObjectId> partners_;
};
