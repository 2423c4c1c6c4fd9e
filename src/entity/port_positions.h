// Where an implementation's ports lie, for one that can say so more cheaply than by describing each port in turn.
//
// The snap markers of a fitting are drawn at every port on every draw, and a family that reads all of its ports at
// once would otherwise read them again for each index. This is the module's own hook: it is no part of the
// implementations' installed base, whose table of virtual functions siblings are built against, so an implementation
// offers it by deriving from it too, and `ImplementedEntity::PortPositions` asks for it.
#pragma once

#include <vector>

#include "cad/geometry/point.h"

class PortPositionSource {
public:
    /// Where each port that `GetInterface` by index answers lies, as it answers, in index order.
    virtual std::vector<AcGePoint3d> PortPositions() const = 0;

protected:
    ~PortPositionSource() = default;
};
