// How a duct fan draws: its plan symbol, its side lines, its body, and the outline that it covers with.
#include <array>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/common/line_styles.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/fan/fan.h"
#include "kernel/draw_stream.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kAbsentSize = 50;
/// The symbol is drawn 1000 long and wide, and as high as the fan.
constexpr double kSymbolUnit = 0.001;
constexpr double kAbsentSymbolSize = 10;
constexpr Key kEdgeLineLayer = L"Id6";

}  // namespace

int THImpHvacFan::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    const TDbXDataMap& map = Map();
    AcGeScale3d scale(map.Get(kLength, kAbsentSymbolSize) * kSymbolUnit,
                      map.Get(kWidth, kAbsentSymbolSize) * kSymbolUnit, map.Get(kHeight, kAbsentSymbolSize));
    if (map.Get(kReversed, 0) == 1) scale.sx = -scale.sx;
    const double rotation =
        AngleAboutUnlessLeaning(map.Get(kLengthDirection, AcGeVector3d()), map.Get(kNormal, AcGeVector3d()));
    DrawPlacedBlock(stream, map.Get(kPlanBlock, AcDbObjectId()), {map.Get(kOrigin, AcGePoint3d()), scale, rotation});
    return 0;
}

Status THImpHvacFan::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    ExplodeOrDraw2d(stream);
    const Placement fan = Shape(kAbsentSize);
    if (Map().Get(keys::kSection, 0) == 0) {
        const Quad top = fan.Rectangle(fan.height / 2);
        const Quad bottom = fan.Rectangle(-fan.height / 2);
        // Corners: 0 end left, 1 end right, 2 start right, 3 start left.
        stream.DrawMesh(2, 5,
                        {top[3], top[2], bottom[2], bottom[3], top[3], top[0], top[1], bottom[1], bottom[0], top[0]});
        stream.DrawMesh(2, 2, {top[3], bottom[3], top[2], bottom[2]});
        stream.DrawMesh(2, 2, {top[0], bottom[0], top[1], bottom[1]});
        return Acad::eOk;
    }
    const double step = GetMinDiffAng();
    const int count = 1 + StepCount(kTwoPi, step);
    std::vector<AcGePoint3d> rings;
    for (const double along : {fan.length / 2, -fan.length / 2}) {
        for (int i = 0; i < count; ++i) {
            const double angle = i * step;
            rings.push_back(fan.At(along, -fan.width / 2 * std::sin(angle), fan.width / 2 * std::cos(angle)));
        }
    }
    stream.DrawMesh(2, count, rings);
    return Acad::eOk;
}

int THImpHvacFan::MakeCurves(TComplexCurve& outline) const {
    if (Map().Get(keys::kEdgeWeight, 0) == 0) return 0;
    const Quad footprint = Shape(kAbsentSize).Rectangle(0);
    const ElementStyle edge{.width = GetEdgeLineWidth(Map()), .layer = Map().Get(kEdgeLineLayer, AcDbObjectId())};
    // Start to end on the left, end to start on the right.
    outline.append(LineElement(footprint[3], footprint[0], edge));
    outline.append(LineElement(footprint[1], footprint[2], edge));
    return 1;
}

std::unique_ptr<AcDbPolyline> THImpHvacFan::MakePolyCurve() const {
    Placement fan = Shape(kAbsentSize);
    fan.length = std::max(fan.length, 1.0);
    fan.width = std::max(fan.width, 1.0);
    // Seen from the side it is as high as it is wide.
    fan.height = fan.width;
    const AcGeVector3d view = GetUcsZAxis();
    const double l = fan.length / 2;
    const double w = fan.width / 2;
    // Each corner is offset from the base point in plan only, and keeps the base point's height.
    const auto flat = [&](double u, double v, double h) { return WithZ(fan.At(u, v, h), fan.origin.z); };
    // The outline lies across the view, through its second corner, so that it moves with the fan.
    const auto outline = [&](const std::array<AcGePoint3d, 4>& corners) {
        return MakePolyline(corners, PlaneThroughCorner(corners, view, fan.origin), Closure::kClosed);
    };
    const double axisToView = fan.x.angleTo(view);
    if (axisToView < kPi / 4 || axisToView > 3 * kPi / 4) {
        // The axis points at the viewer: a circle about the start, drawn from its -y side across to its +y side.
        const std::array<AcGePoint3d, 4> end{flat(-l, -w, w), flat(-l, -w, -w), flat(-l, w, -w), flat(-l, w, w)};
        return MakePolyline({{Midpoint(end[0], end[1]), 1.0}, {Midpoint(end[2], end[3]), 1.0}},
                            PlaneThroughCorner(end, view, fan.origin), Closure::kClosed);
    }
    if (fan.z.angleTo(view) >= kPi / 4 && fan.z.angleTo(-view) >= kPi / 4) {
        return outline({flat(-l, w, w), flat(-l, w, -w), flat(l, w, -w), flat(l, w, w)});
    }
    // The footprint at the bottom of a body as high as it is wide, which shows where the up direction leans.
    return outline({flat(-l, w, -w), flat(-l, -w, -w), flat(l, -w, -w), flat(l, w, -w)});
}

int THImpHvacFan::GetXBaseShell(TXShell& shell) const {
    const Placement fan = Shape(0);
    if (Map().Get(keys::kSection, 0) == 1) {
        const DuctPorts ports = ReadPorts();
        MakeRoundFrustumShell(ports[1].at, ports[0].at, fan.width, fan.width, shell);
    } else {
        fan.AppendShell(true, shell);
    }
    return 1;
}

int THImpHvacFan::GetBodyBox(AcDbExtents& box) const {
    Placement fan = Shape(0);
    fan.length = Shape(kAbsentSize).length;
    if (Map().Get(keys::kSection, 0) == 1) fan.height = fan.width;
    fan.Extents(true, box);
    return 1;
}
