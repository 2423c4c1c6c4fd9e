// The rings of a round elbow: sections swept from the start port round the bend to the end port. They make its 3D
// body, and seen from above its silhouette, which is what a round elbow in a sloped plane shows in plan.
#pragma once

#include <optional>
#include <vector>

#include "hvac/fitting/elbow/elbow_shape.h"

namespace elbow {

struct RoundRings {
    /// Each closed: its last point is its first. At the start port, the arc's stations, the arc's end and the end port.
    std::vector<std::vector<AcGePoint3d>> rings;
};

/// `pieces` steps round the bend (at least one). The diameters change along the outer wall, which runs from
/// R + d0/2 to R + d2/2 from the centre on an ellipse. Empty when the legs do not turn.
std::optional<RoundRings> MakeRoundRings(const ElbowParams& params, double startDiameter, double endDiameter,
                                         int pieces);

/// The bend's pieces for a ring step of `step`: trunc(sweep / step), at least one.
std::optional<int> RoundPieces(const ElbowParams& params, double startDiameter, double endDiameter, double step);

/// The outer and the inner edge in plan, at the height of the corner, each from the start port to the end port.
struct Silhouette {
    std::vector<AcGePoint3d> outer;
    std::vector<AcGePoint3d> inner;
};

/// The silhouette of the elbow's rings, in pieces of half "MinDiffAng" ("I5" of them in style 3).
std::optional<Silhouette> MakeSlopedRoundSilhouette(const ElbowParams& params);

}  // namespace elbow
