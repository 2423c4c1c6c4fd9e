// A dust hood's geometry: its plan outline and inner lines, the outline that covers, its 3D body and its sections.
#include "hvac/equipment/dust_hood/dust_hood.h"

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/geometry/angles.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/sections.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"
#include "kernel/draw_stream.h"

using namespace dust_hood;
using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kAbsentSize = 50;
constexpr double kAbsentBodyWidth = 400;
constexpr double kAbsentPortWidth = 200;
/// How far beyond a side port its start-drawing point lies.
constexpr double kDrawGripOffset = 100;

}  // namespace

AcGePoint3d THImpHvacDeDustCover::PortAt() const {
    AcGePoint3d at;
    GetInterfaceRecordPoint(Map(), 0, at);
    return at;
}

// The port's direction against the UCS Z axis decides the form, not the stored "I1". A missing,
// zero or leaning direction leaves the points empty, so HasTopPort and HasSidePort are both false;
// callers must test them before indexing.
HoodOutline THImpHvacDeDustCover::GetOutlinePoints() const {
    const TDbXDataMap& map = Map();
    const Placement base = ReadPlacement(kAbsentSize);
    HoodOutline outline;
    AcGeVector3d out;
    if (!GetInterfaceRecordVector(map, 0, out) || out.isZeroLength()) return outline;
    const AcGeVector3d up = GetUcsZAxis();
    // Parallel holds for both senses, so a port that faces straight down counts as a top port too.
    if (out.isParallelTo(up)) {
        const Quad corners = base.Rectangle(0);
        outline.points = {base.origin, corners[3], corners[0], corners[1], corners[2]};
        return outline;
    }
    if (!out.isPerpendicularTo(up)) return outline;
    outline.form = HoodOutline::Form::kSidePort;
    const PortRecord port = ReadPort(0);
    const AcGeVector3d facing = out.normal();
    const AcGeVector3d across = up.crossProduct(facing).normal();
    // In plan the height serves as the hood's depth: origin (0, 0), facing +X and height 400 put
    // the back edge's middle at (-200, 0).
    const AcGePoint3d back = base.origin - facing * (base.height / 2);
    outline.points = {base.origin,
                      port.at + facing * kDrawGripOffset,
                      port.at,
                      port.at + across * (port.width / 2),
                      port.at - across * (port.width / 2),
                      back - across * (base.width / 2),
                      back + across * (base.width / 2)};
    return outline;
}

int THImpHvacDeDustCover::MakeCurves(TComplexCurve& outline) const {
    const HoodOutline hood = GetOutlinePoints();
    const auto& p = hood.points;
    if (hood.HasTopPort()) {
        // The edges come as two opposite pairs, not head to tail.
        for (const auto& [from, to] : {std::pair(1, 2), {3, 4}, {1, 4}, {2, 3}})
            outline.append(LineElement(p[from], p[to]));
        return 1;
    }
    if (hood.form == HoodOutline::Form::kSidePort) {
        if (!hood.HasSidePort()) return 0;
        for (const auto& [from, to] : {std::pair(3, 4), {4, 5}, {5, 6}, {6, 3}})
            outline.append(LineElement(p[from], p[to]));
    }
    return 1;
}

// Though const, this rewrites the port's record in the map and may report the move.
void THImpHvacDeDustCover::SnapPortToNearestSide() const {
    const HoodOutline hood = GetOutlinePoints();
    if (!hood.HasTopPort()) return;
    const auto& p = hood.points;
    const Placement base = ReadPlacement(kAbsentSize);
    const AcGePoint3d at = PortAt();
    const AcGePoint3d middles[] = {MidPoint(p[1], p[2]), MidPoint(p[2], p[3]), MidPoint(p[3], p[4]),
                                   MidPoint(p[4], p[1])};
    // Matched to the middles by index, so the two lists must keep the same order of sides.
    const AcGeVector3d inwards[] = {-base.y, -base.x, base.y, base.x};
    int nearest = 0;
    for (int side = 1; side < 4; ++side) {
        // The strict comparison lets the earlier side win when two are equally near.
        if (middles[side].distanceTo(at) < middles[nearest].distanceTo(at)) nearest = side;
    }
    // Half the port's width inwards makes its rim touch the side from within: a side middle at (0,
    // 250) and a width of 200 put the port at (0, 150).
    const AcGePoint3d snapped = middles[nearest] + inwards[nearest] * (ReadPort(0).width / 2);
    const AcGePoint3d to(snapped.x, snapped.y, at.z);
    // A port already in place is neither written nor reported again, which matters because
    // GetCurvesInSide calls this each time for such a hood.
    if (to.isEqualTo(at)) return;
    MovePort(to);
    if (!OwnerId().isNull()) UpdateIntfRecordMove(at, to);
}

// The record is read into a local map, changed there and stored back; without a record 0 nothing
// happens.
void THImpHvacDeDustCover::MovePort(const AcGePoint3d& to) const {
    TDbXDataMap record;
    if (!Map().GetAt(port_keys::kRecords, 0, record)) return;
    record.SetAt(port_keys::kPoint, to);
    Map().SetAt(port_keys::kRecords, 0, record);
}

int THImpHvacDeDustCover::GetCurvesInSide(TComplexCurve& innerLines) const {
    // Must come before the outline and the port are read, so that the lines below show the port
    // where it ends up.
    if (Map().Get(kHoodForm, kTop) == kTopAgainstSide) SnapPortToNearestSide();
    const HoodOutline hood = GetOutlinePoints();
    const auto& p = hood.points;
    if (p.size() < 5) return 0;
    if (hood.HasTopPort()) {
        // The port's rim, and lines from its quarter points to the base's corners.
        const Placement base = ReadPlacement(kAbsentSize);
        const double radius = ReadPort(0).width / 2;
        // The port is brought to the height of the base's first corner, so the rim is drawn at
        // that level rather than at the port's own.
        const AcGePoint3d at = WithZ(PortAt(), p[1].z);
        const AcGePoint3d a = at + base.y * radius, b = at - base.y * radius, c = at - base.x * radius,
                          d = at + base.x * radius;
        // Each half of the rim runs from its first point through the second to the third; together
        // they close the circle.
        innerLines.append(ArcElement(a, c, b));
        innerLines.append(ArcElement(b, d, a));
        // Eight lines, two at each corner: the first corner, for example, is joined to a and c,
        // the quarter points on its two sides.
        for (const auto& [from, to] :
             {std::pair(p[1], a), {a, p[2]}, {p[2], d}, {d, p[3]}, {p[3], b}, {b, p[4]}, {p[4], c}, {c, p[1]}}) {
            innerLines.append(LineElement(from, to));
        }
        return 1;
    }
    if (!hood.HasSidePort()) return 0;
    // From the port's centre to the two back corners.
    innerLines.append(LineElement(p[2], p[5]));
    innerLines.append(LineElement(p[2], p[6]));
    return 1;
}

std::unique_ptr<AcDbPolyline> THImpHvacDeDustCover::MakePolyCurve() const {
    const HoodOutline hood = GetOutlinePoints();
    const AcGeVector3d z = GetUcsZAxis();
    const AcGePoint3d origin = Map().Get(kOrigin, AcGePoint3d());
    const PolylinePlane plane{origin, z};
    if (hood.HasSidePort()) {
        const auto& p = hood.points;
        // The port's two edges and the base's two back corners, in the order that MakeCurves
        // follows around the outline.
        return MakePolyline(std::vector<AcGePoint3d>{p[3], p[4], p[5], p[6]}, plane, Closure::kClosed);
    }
    // Seen from above, a leaning hood's base corners keep their own heights.
    return hood.HasTopPort() ? UprightBoxOutline(PlanCorners::kOwnHeight) : nullptr;
}

// A side port gives a single face, the same four points as its outline; a top port leaves the work
// to the base class.
int THImpHvacDeDustCover::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const HoodOutline hood = GetOutlinePoints();
    if (hood.HasTopPort()) return StoredPortEquipment::MakePolyCurveFaces(faces);
    if (!hood.HasSidePort()) return 0;
    faces.push_back({hood.points[3], hood.points[4], hood.points[5], hood.points[6]});
    return 1;
}

// Only the label is drawn here; the plan's lines are given by MakeCurves and GetCurvesInSide.
int THImpHvacDeDustCover::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    DrawEquipmentLabel(Owner(), Map(), stream);
    return 0;
}

// Builds the body as one mesh between the round rim and the rectangular base. The form here is the
// stored "I1". The axis runs from base to port, and along is the base's length direction.
Status THImpHvacDeDustCover::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const TDbXDataMap& map = Map();
    const int form = map.Get(kHoodForm, kTop);
    AcGeVector3d axis;
    AcGeVector3d along;
    AcGePoint3d centre = map.Get(kOrigin, AcGePoint3d());
    double length = std::abs(map.Get(kLength, kAbsentSize));
    const double width = std::abs(map.Get(kWidth, kAbsentBodyWidth));
    // A form other than the three leaves both vectors zero, and then no body is drawn.
    if (form == kTop || form == kTopAgainstSide) {
        axis = UnitUnlessZero(map.Get(kNormal, AcGeVector3d()));
        along = UnitUnlessZero(map.Get(kLengthDirection, AcGeVector3d()));
    } else if (form == kSide) {
        AcGeVector3d out;
        if (!GetInterfaceRecordVector(map, 0, out) || out.isZeroLength()) return Acad::eNotImplementedYet;
        axis = out.normal();
        along = UnitUnlessZero(map.Get(kNormal, AcGeVector3d()));
        length = std::abs(map.Get(kHeight, kAbsentSize));
        // The origin is the hood's middle, so the base lies half the depth behind it, level with
        // the back corners of GetOutlinePoints.
        centre -= axis * (length / 2);
    }
    // Without an axis the hood has no body to draw.
    if (axis.isZeroLength() || along.isZeroLength() || along.isParallelTo(axis)) return Acad::eOk;

    const PortRecord port = ReadPort(0);
    const TDbXDataMap* record = GetInterfaceCount() > 0 ? map.MapAt(port_keys::kRecords, 0) : nullptr;
    // The fallback applies only when the record has no width of its own or there is no port.
    const double rim = record && record->Has(port_keys::kWidth) ? port.width : kAbsentPortWidth;
    const int quarter = 1 + StepCount(kHalfPi, GetMinDiffAng());
    const double step = kHalfPi / quarter;
    const AcGeVector3d side = along.crossProduct(axis).normal();
    const AcGePoint3d at = PortAt();
    std::vector<AcGePoint3d> circle;
    // The points run from side towards along, then on around the axis. With 4 steps a quarter, 16
    // points are made 22.5 degrees apart, and the repeated first makes 17.
    for (int i = 0; i < 4 * quarter; ++i) circle.push_back(Rotated(at + side * (rim / 2), i * step, axis, at));
    circle.push_back(circle.front());
    // The corners follow the rim's sense of turn, and the first is repeated so that corners[i + 1]
    // also holds for the last quarter.
    const AcGePoint3d b0 = centre + side * (width / 2) - along * (length / 2);
    const AcGePoint3d corners[] = {b0, b0 + along * length, b0 + along * length - side * width, b0 - side * width, b0};

    std::vector<AcGePoint3d> rows;
    const auto row = [&](const AcGePoint3d& onRim, const AcGePoint3d& corner) {
        // Both ends are doubled to fill the mesh's four columns; only the strip between the second
        // and third has any area.
        rows.insert(rows.end(), {onRim, onRim, corner, corner});
    };
    for (int i = 0; i < 4; ++i) {
        // This rim point is joined to the corner before it here and to the next one below, which
        // makes a flat triangle over a whole base edge; the rest of the quarter fans out to that
        // next corner.
        row(circle[i * quarter], corners[i]);
        for (int j = 0; j < quarter; ++j) row(circle[i * quarter + j], corners[i + 1]);
    }
    // Repeats the first row, which closes the last corner's fan and the mesh.
    row(circle[0], corners[0]);
    // With 4 steps a quarter there are 4 * (1 + 4) + 1 = 21 rows, or 84 points.
    stream.DrawMesh(static_cast<int>(rows.size() / 4), 4, rows);
    return Acad::eOk;
}

// Draws the 3D body into a collector and cuts the faces that come out, so the section follows
// ExplodeOrDraw3d. Entities other than faces are ignored, and a hood without a body adds no faces
// yet still returns true.
bool THImpHvacDeDustCover::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                      TSectionFills&) const {
    QXGiExplodeDraw collector;
    ExplodeOrDraw3d(collector);
    std::vector<Quad> faces;
    for (const auto& entity : collector.Collected()) {
        if (const AcDbFace* face = AcDbFace::cast(entity.get())) faces.push_back(CornersOf(*face));
    }
    SectionWriter(Owner(), {cut, view}, TObjSectionRecord::kHvacEquipment, records).AddFaces(faces);
    return true;
}
