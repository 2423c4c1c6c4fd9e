// What the builders of an elbow's plan share: its parameters, the part that is asked for, the line styles and the chain
// they append to. The level builders are in "elbow_plan.cpp", those of risers and sloped bends in
// "elbow_riser_plan.cpp".
#pragma once

#include <optional>
#include <vector>

#include "core/curve_chain.h"
#include "hvac/fitting/elbow/elbow_plan.h"
#include "hvac/fitting/elbow/elbow_shape.h"

namespace elbow {

class PlanPen {
public:
    PlanPen(const TDbXDataMap& map, AcDbObjectId ownerLayer, PlanPart part, TComplexCurve& chain);

protected:
    bool Drawn() const { return !chain_.isEmpty(); }
    bool WantsCenterLine() const { return params_.centerLine || params_.singleLine; }
    void Line(const AcGePoint3d& a, const AcGePoint3d& b, const ElementStyle& style) {
        chain_.append(LineElement(a, b, style));
    }
    void Arc(const AcGePoint3d& a, const AcGePoint3d& m, const AcGePoint3d& b, const ElementStyle& style) {
        chain_.append(ArcElement(a, m, b, style));
    }
    void Path(const std::vector<AcGePoint3d>& points, const ElementStyle& style) { AppendPath(points, style, chain_); }

    /// Stub, arc, stub.
    void DrawArcCenterLine(const Bend& bend);
    /// A round port's section seen from above: an end line where it is seen edge-on, else an edge, unless a style
    /// is given.
    void DrawSection(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis, const AcGeVector3d& side,
                     std::optional<ElementStyle> style = std::nullopt);

    ElbowParams params_;
    ElbowStyle style_{};
    bool inside_;
    TComplexCurve& chain_;
    ElementStyle edge_, end_, ownerEdge_, center_, verticalCenter_;
};

/// An elbow whose bend plane is not level: a riser, seen as its level leg and the footprint of the rising one, or a
/// round elbow in a sloped plane, seen as the silhouette of its body.
class RiserPlan : public PlanPen {
public:
    explicit RiserPlan(const PlanPen& pen) : PlanPen(pen) {}

    /// The arc styles, and style 3, in a vertical plane.
    int DrawVerticalArc();
    /// The level leg running into the far side of the riser's footprint, which for an arc style is as tall as the
    /// riser and else meets halfway between both heights.
    int DrawRiser(bool arcStyle, std::optional<double> startHeight = {}, std::optional<double> endHeight = {});
    /// Its casing and lining are not drawn.
    int DrawSlopedRound(bool segmented);

private:
    bool FallsStraightDown() const;
    int DrawRiserByEndCorner();
    int DrawVerticalRound();
};

}  // namespace elbow
