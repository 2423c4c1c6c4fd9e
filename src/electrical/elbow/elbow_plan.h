// The plan outline of a tray elbow: the contour, then the lines across it, by family and by the plane of the legs.
//
// Where the legs lie in the drawing's plane the outline is the tray seen from above; where they stand upright, the
// band of the level leg with lines where the other one rises or falls. A tray on its side shows its wall's profile.
#pragma once

#include <array>
#include <optional>

#include "core/curve_chain.h"
#include "electrical/elbow/elbow_shape.h"

namespace elbow {

struct Outline {
    TComplexCurve curve;
    /// How many of the leading elements are the contour. The rest are lines across it.
    int edges = 0;
    /// The ports as the outline placed them, where it did; the map keeps them for the XML.
    std::optional<std::array<AcGePoint3d, 2>> ports;
    /// Those of the round corners of a reducing elbow: the middles of its centre line and of its outer arc.
    std::optional<AcGePoint3d> centerArcPoint, cornerArcPoint;
    /// The walk round the contour, element by element, where the outline lists its edges otherwise: a reducing
    /// elbow's round corners stand in the outline where its straight elements were, both running from the first leg
    /// to the second. The polyline and the strip between two arcs follow the walk.
    std::optional<TComplexCurve> contour;
};

/// The plane by which the plan is drawn: that of the legs. An elbow whose legs stand upright is drawn in the manner of
/// the world plane that they stand in; turned about the vertical, it keeps the manner of the plane whose horizontal
/// leg it shares, rather than lose its lines.
LegPlane PlanPlane(const ElbowShape& shape);

/// Nothing when the map lacks a key that the shape needs, or the code has no shape.
Outline PlanOutline(const ElbowShape& shape, const TDbXDataMap& map);

/// The outline of a right-angled elbow as if its legs lay in the drawing's plane, by its corner style.
Outline FlatOutline(const ElbowShape& shape, const TDbXDataMap& map);

/// The outline of a flat right-angled elbow whose legs meet at less than a radian: mitred, with no corner style.
Outline SharpOutline(const ElbowShape& shape, const TDbXDataMap& map);

/// Writes what the outline placed: "connectPoint1", "connectPoint2" and the points of the round corners.
void StoreOutlinePoints(const Outline& outline, TDbXDataMap& map);

}  // namespace elbow
