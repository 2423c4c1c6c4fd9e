#include "hvac/fitting/elbow/elbow_plan_pen.h"

#include "core/round_section.h"
#include "core/ucs.h"
#include "hvac/common/line_styles.h"
#include "kernel/xdata_map.h"

namespace elbow {

PlanPen::PlanPen(const TDbXDataMap& map, AcDbObjectId ownerLayer, PlanPart part, TComplexCurve& chain)
    : params_(ElbowParams::Read(map)), inside_(part == PlanPart::kInside), chain_(chain) {
    const double edge = GetEdgeLineWidth(map);
    edge_ = {.width = edge};
    end_ = {.width = GetEndLineWidth(map), .layer = map.Get(keys::kEndLineLayer, AcDbObjectId())};
    ownerEdge_ = {.width = edge, .layer = ownerLayer};
    // A single-line elbow draws its centre line as wide as its edges; in a vertical plane it keeps its own width.
    center_ = {.marker = kCenterLineMarker, .width = params_.singleLine ? edge : GetCenLineWidth(map)};
    verticalCenter_ = {.marker = kCenterLineMarker, .width = GetCenLineWidth(map)};
}

void PlanPen::DrawArcCenterLine(const Bend& bend) {
    Line(bend.start, bend.startStub, center_);
    Arc(bend.startStub, bend.CenterMiddle(), bend.endStub, center_);
    Line(bend.endStub, bend.end, center_);
}

void PlanPen::DrawSection(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis,
                          const AcGeVector3d& side, std::optional<ElementStyle> style) {
    AcGePoint3dArray points;
    const SectionView view = MakeRoundSectionPoints(points, center, diameter, axis, GetUcsZAxis(), side);
    const ElementStyle& chosen = style ? *style : view == SectionView::kEdgeOn ? end_ : edge_;
    if (view == SectionView::kFaceOn && points.length() == 3) {
        Arc(points[0], points[1], points[2], chosen);
    } else {
        // Seen edge-on, the last point repeats the second: the section's second line has no length, and is kept.
        for (int i = 0; i + 1 < points.length(); ++i) Line(points[i], points[i + 1], chosen);
    }
}

}  // namespace elbow
