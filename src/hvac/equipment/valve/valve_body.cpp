// A valve as a plain box: its outline in the current view, the face it stands on, the area it hides, its body box,
// its shell and its snap points. None of these looks at the gallery block's drawing.
#include "cad/database/curves/polyline.h"
#include "core/polylines.h"
#include "core/shell.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/clip_boundary.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/equipment/valve/valve_keys.h"

using namespace valve_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kNominalLength = 500;
constexpr double kWidthUnit = 1000;
constexpr double kAbsentFactor = 50;
/// The outline never shrinks below this in any direction, so that it always encloses something.
constexpr double kLeastOutlineSize = 1;
/// The size that the footprint keeps along an axis that points at the viewer.
constexpr double kEdgeOnSize = 50;

/// The box that the outline and the footprint stand for: nominally long, as the gallery draws it.
Placement NominalBox(const TDbXDataMap& map, double height) {
    return Placement::Make(map.Get(kOrigin, AcGePoint3d()), map.Get(kLengthDirection, AcGeVector3d()),
                           map.Get(kNormal, AcGeVector3d()), map.Get(kLength, kAbsentFactor) * kNominalLength,
                           map.Get(kWidth, kAbsentFactor) * kWidthUnit, height);
}

}  // namespace

std::unique_ptr<AcDbPolyline> THImpHvacValve::MakePolyCurve() const {
    const ValveShape shape = Shape();
    if (shape.isCap) return nullptr;
    Placement box = NominalBox(Map(), Map().Get(kHeight, kAbsentFactor));
    box.length = std::max(box.length, kLeastOutlineSize);
    box.width = std::max(box.width, kLeastOutlineSize);
    box.height = shape.IsRound() ? box.width : std::max(box.height, kLeastOutlineSize);

    // The outline lies at the valve's height, seen along the UCS Z axis.
    const AcGeVector3d view = GetUcsZAxis();
    const AcGePoint3d centre = box.origin;
    const auto flat = [&](double u, double v, double w) { return ProjectedOnPlane(box.At(u, v, w), centre, view); };
    const double l = box.length / 2;
    const double w = box.width / 2;
    const double h = box.height / 2;
    const PolylinePlane plane{centre, view};
    const double axisToView = box.x.angleTo(view);
    if (axisToView < kPi / 4 || axisToView > 3 * kPi / 4) {
        // The axis points at the viewer: the start face, a circle for a round valve.
        if (shape.IsRound())
            return MakePolyline({{flat(-l, -w, 0), 1.0}, {flat(-l, w, 0), 1.0}}, plane, Closure::kClosed);
        return MakePolyline(
            std::vector<AcGePoint3d>{flat(-l, -w, h), flat(-l, -w, -h), flat(-l, w, -h), flat(-l, w, h)}, plane,
            Closure::kClosed);
    }
    if (box.z.angleTo(view) < kPi / 4 || box.z.angleTo(-view) < kPi / 4) {
        return MakePolyline(std::vector<AcGePoint3d>{flat(-l, w, 0), flat(-l, -w, 0), flat(l, -w, 0), flat(l, w, 0)},
                            plane, Closure::kClosed);
    }
    return MakePolyline(std::vector<AcGePoint3d>{flat(-l, w, h), flat(-l, w, -h), flat(l, w, -h), flat(l, w, h)}, plane,
                        Closure::kClosed);
}

int THImpHvacValve::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    if (Map().Get(kCap, 0) == kDuctCap) return 0;
    faces.push_back(UcsFootprintFace(*this, Map().Get(kLength, kAbsentFactor) * kNominalLength,
                                     Map().Get(kWidth, kAbsentFactor) * kWidthUnit, kEdgeOnSize));
    return !faces.empty();
}

Status THImpHvacValve::GetClipBoundary(QXGePoly2D& boundary) const {
    return MakeClipBoundary(MakePolyCurve().get(), boundary);
}

int THImpHvacValve::GetBodyBox(AcDbExtents& box) const {
    ValveShape shape = Shape();
    shape.box.width = Map().Get(kWidth, 0.0) * WidthUnit(Map());
    shape.box.height = shape.IsRound() ? shape.box.width : Map().Get(kHeight, 0.0);
    shape.box.Extents(true, box);
    return 1;
}

int THImpHvacValve::GetXBaseShell(TXShell& shell) const {
    ValveShape shape = Shape();
    shape.box.width = Map().Get(kWidth, 0.0) * WidthUnit(Map());
    shape.box.height = Map().Get(kHeight, 0.0);
    if (shape.section == SectionShape::kRectangular) shape.box.AppendShell(true, shell);
    if (shape.IsRound()) MakeRoundFrustumShell(shape.Start(), shape.End(), shape.box.width, shape.box.width, shell);
    return 1;
}

Status THImpHvacValve::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                         AcGePoint3dArray& points) const {
    const ValveShape shape = Shape();
    if (mode == AcDb::kOsModeEnd) {
        points.append(shape.Start());
        points.append(shape.End());
    }
    if (mode == AcDb::kOsModeCen) points.append(shape.box.origin);
    return TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
}
