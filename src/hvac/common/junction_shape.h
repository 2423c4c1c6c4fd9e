// What a fitting whose ports meet in one junction is, as read once from its map: its style and section, its ports
// about its normal, their directions as stored, and the sizes that its outlines and body share. A family derives its
// own shape from this, with its style and port enums and what it reads besides.
#pragma once

#include <cstddef>

#include "hvac/common/junction.h"
#include "hvac/common/section_shape.h"

template <typename StyleKind, typename PortIndex, std::size_t kPortCount>
struct JunctionShape {
    /// How many ports the fitting has.
    static constexpr std::size_t kPorts = kPortCount;

    /// As stored.
    int style = 1;
    int section = 0;
    /// The ports with their stored points and unit directions, the sides formed about the fitting's normal.
    Junction junction;
    /// The directions as stored, not made unit vectors.
    AcGeVector3d storedOut[kPortCount];
    double curvature = 1.0;
    double mainHeight = 0;

    bool Is(StyleKind kind) const { return style == static_cast<int>(kind); }
    bool IsRound() const { return section == static_cast<int>(SectionShape::kRound); }
    bool IsRectangular() const { return section == static_cast<int>(SectionShape::kRectangular); }

    const JunctionPort& Port(PortIndex port) const { return junction.ports[port]; }
    const AcGePoint3d& At(PortIndex port) const { return Port(port).at; }
    const AcGeVector3d& Out(PortIndex port) const { return Port(port).direction; }
    const AcGeVector3d& Normal() const { return junction.normal; }
};
