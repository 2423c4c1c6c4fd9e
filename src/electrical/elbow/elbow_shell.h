// The envelope of a tray elbow: a closed body of flat faces, each leg a box as wide and high as the tray, closed at the
// bend by a mitre, a chamfer or the piece that turns one leg into the other. Style, cover, boards, corner style and
// reducing widths play no part. The shell, its box and its sections all come from these corners.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/quad.h"
#include "electrical/elbow/elbow_shape.h"

namespace elbow {

struct Envelope {
    std::vector<AcGePoint3d> corners;
    /// Each face by the indices of its corners; a triangle repeats one.
    std::vector<std::array<int, 4>> faces;

    std::vector<Quad> Faces() const;
};

/// Nothing for a code without a shape, and for a right-angled flat elbow whose legs meet at less than a radian.
std::optional<Envelope> EnvelopeOf(const ElbowShape& shape);

}  // namespace elbow
