// What is joined to the ends of a duct, as far as it decides whether a line is drawn across them.
//
// Each answer is noted in the duct's map. While a duct is exploded its neighbours are not opened, and the notes answer.
// The duct's own port at each end is worked out once, at the first question about that end, from the duct's shape as
// its map gives it, which the plan is read with (not the flattened shape that a leaning arc's plan is drawn from): what
// is drawn with one set of joints is drawn at once, and drawing changes no port.
#pragma once

#include <array>
#include <optional>

#include "cad/database/object_id.h"
#include "core/keys.h"
#include "hvac/duct/duct_shape.h"

class THImpHvacDuct;
class TDbInterfacesObj;

class DuctJoints {
public:
    /// Those of a duct that is joined to nothing.
    DuctJoints() = default;
    /// Those of the duct as it has just been read into `shape`.
    DuctJoints(const THImpHvacDuct& duct, const DuctShape& shape) : duct_(&duct), shape_(shape) {}

    bool IsInDrawing() const;
    /// Whether the neighbour has a port at this end.
    bool IsPortJoined(DuctEnd which) const;
    /// Whether the neighbour only sits on the run, as a saddle tee or a break symbol does, so that there is no seam.
    bool IsThroughJoined(DuctEnd which) const;
    /// Whether it is such a neighbour, or another duct.
    bool IsContinued(DuctEnd which) const;

private:
    using Test = bool (*)(const TDbInterfacesObj& neighbour, const AcGePoint3d& joint);
    /// What the duct's port at one end says: who is joined there, and where.
    struct Joint {
        AcDbObjectId neighbour;
        AcGePoint3d at;
    };

    bool Ask(DuctEnd which, keys::Key note, Test test) const;
    const Joint& JointAt(DuctEnd which) const;

    const THImpHvacDuct* duct_ = nullptr;
    DuctShape shape_;
    mutable std::array<std::optional<Joint>, 2> joints_;
};
