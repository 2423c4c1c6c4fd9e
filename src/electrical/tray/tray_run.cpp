/*
 * Answers ports, plan curves, intersections, solid body and sections for a cable-tray run, from a
 * shape read afresh out of the property map on each call. Nothing is cached here, so an edit to
 * the map shows in the next answer. The plan methods share `AppendOutline` and `AppendInnerLines`,
 * and intersection and joint handling build on the same outline and ports. Body and section
 * geometry is left to free functions that take the shape, while this code supplies what needs the
 * owner entity: its colour, its extended data and its joined neighbours.
 */
#include "electrical/tray/tray_run.h"

#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/database/resbuf.h"
#include "core/arcs.h"
#include "core/shell.h"
#include "core/text.h"
#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/electrical_cabletry.h"
#include "electrical/tray/tray_run_body.h"
#include "electrical/tray/tray_run_keys.h"
#include "electrical/tray/tray_run_plan.h"
#include "entity/cover_area.h"
#include "entity/sections.h"
#include "kernel/draw_stream.h"

using Status = TDbImpBase::Status;

namespace {

/// The radius in a cable's name: the number between the first "[" and the "]" after it; 0 without one.
double CableRadius(const CString& name) {
    // The closing bracket is looked for only after the opening one, so "A[12.5]" gives 12.5 and
    // "]5[" gives 0. Text between the brackets that is not a number also gives 0.
    const int open = name.Find(L'[');
    const int close = open < 0 ? -1 : name.Find(L']', open + 1);
    return close < 0 ? 0.0 : _wtof(name.Mid(open + 1, close - open - 1));
}

// A null id, or an object that cannot be opened, counts as no run.
bool IsTrayRun(AcDbObjectId id) {
    const TAcDbObjectPtr<AcDbObject> object(id);
    return object && object->isKindOf(TDbECabletry::desc());
}

int AppendFootprintFace(const TrayRunShape& run, std::vector<Quad>& faces) {
    faces.push_back(RunFootprintFace(run));
    return 1;
}

}  // namespace

CString TEImpCabletry::GetDisplayName() const {
    return tray::StyledName(L"槽式直通电缆桥架", Map());
}

void TEImpCabletry::GetClapboardDirAt(const AcGePoint3d& point, AcGeVector3d& direction) const {
    const auto boards = Map().Find<AcGeVector3d>(tray::kPartitionDirection);
    const TrayRunShape run = Shape();
    // Three points in line have no valid circle, so a straight run leaves the direction as it was.
    const AcGeCircArc3d circle(run.start, run.mid, run.end);
    if (!boards || !circle.isValid()) return;
    // With the centre at the origin, "Mid" at (0, 100, 0) and boards facing (0, 1, 0), the boards
    // face outward, and the point (100, 0, 0) gets (1, 0, 0). Boards facing (0, -1, 0) would give
    // it (-1, 0, 0).
    const bool outward = Direction(circle.center(), run.mid).isCodirectionalTo(boards->normal());
    direction = outward ? Direction(circle.center(), point) : Direction(point, circle.center());
}

int TEImpCabletry::GetInterface(int index, TInterface& port) const {
    if (!TDbImpPipeBase::GetInterface(index, port)) return 0;
    // The size alone, as the shape reads it: a port is asked for far more often than the shape is drawn.
    port.SetSize(Map().Get(tray::kWidth, 0.0), Map().Get(tray::kHeight, 0.0));
    return 1;
}

bool TEImpCabletry::MayAnswerPartner(int index, AcDbObjectId partner) const {
    // `TDbImpPipeBase::GetInterface` answers a port at either end alone, with the partner that the map keeps there.
    return (index != 0 && index != 1) || PartnerAtEnd(index) == partner;
}

// Must run while the moved end still stands at `from`: the end is recognised by its port position,
// and the old chord is taken from the stored ends. If no port is at `from`, the normal stays.
void TEImpCabletry::UpdateNormal(const AcGePoint3d& from, const AcGePoint3d& to) {
    const AcGePoint3d start = StartPoint();
    const AcGePoint3d end = EndPoint();
    const AcGeVector3d chord = end - start;
    const auto index = PortIndexAt(from);
    if (!index) return;
    const AcGePoint3d fixed = *index == 0 ? end : start;
    // Both cases point from start to end, like `chord`, so the angle between them is the turn of
    // the run itself.
    const AcGeVector3d turned = *index == 0 ? end - to : to - start;
    // A run without a normal of its own keeps the default one.
    const auto stored = Map().Find<AcGeVector3d>(keys::kNormal);
    // A run that is only stretched or shortened along its chord keeps its normal.
    if (!stored || turned.isParallelTo(chord)) return;
    // The plane through the fixed end and both places of the moved one; the turn is about its normal.
    const AcGeVector3d axis = (fixed - from).crossProduct(to - from);
    // The axis has zero length when the three points are in line. When it is parallel to the
    // normal, the run turns within its own plane and the normal would not change.
    if (axis.isZeroLength() || axis.isParallelTo(*stored)) return;
    const double angle = turned.angleTo(chord);
    // `angleTo` gives no sign, so the turn is tried backwards to find it. With the start at the
    // origin and the end going from (100, 0, 0) to (100, 0, 100), the axis is +Y and the angle
    // 45°. Turning the chord by -45° lands on the new direction, so the sense is -1 and a normal
    // of +Z leans to (-0.71, 0, 0.71), square to the run again.
    const double sense = Rotated(chord, -angle, axis).isCodirectionalTo(turned) ? -1 : 1;
    Map().SetAt(keys::kNormal, Rotated(*stored, sense * angle, axis));
}

void TEImpCabletry::CopyPropertiesFrom(AcDbEntity* source, unsigned) {
    const auto* run = TDbPipeBase::cast(source);
    if (!run || !TDbPipeBase::cast(&Owner())) return;
    // Only the layer name is taken over, and a source without one leaves this run's own in place.
    if (const auto layer = run->GetSpecialtyData()->Find<CString>(tray::kLayerName)) {
        Map().SetAt(tray::kLayerName, *layer);
    }
}

std::int64_t TEImpCabletry::UserCall(long code, void*) {
    if (code != kClonedCode) return 0;
    for (const keys::Key key : keys::kPartner) {
        // Only keys already present are cleared, so a map that never had a partner gains no entry.
        if (Map().Has(key)) Map().SetAt(key, AcDbObjectId());
    }
    return 1;
}

// Plan.

int TEImpCabletry::MakeCurves(TComplexCurve& outline) const {
    return AppendOutline(Shape(), RunLook::Read(Map()), outline);
}

int TEImpCabletry::AppendOutline(const TrayRunShape& run, const RunLook& look, TComplexCurve& outline) const {
    // Edges are gathered apart from `outline`, so that removing and styling cannot touch curves
    // the caller already put there.
    TComplexCurve own = RunOutlineEdges(run);
    // End edges are dropped before the ticks are added, so the removal sees the outline's own
    // edges alone.
    if (!run.IsArc() && tray::HidesJointLines(Map())) RemoveConnectedEndEdges(own);
    // A straight run's ticks keep the plain style; an arc's take the outline's.
    if (run.IsArc()) AppendTicks(run, look, own);
    StyleAsOutline(look, own);
    if (!run.IsArc()) AppendTicks(run, look, own);
    outline.append(own);
    return 1;
}

void TEImpCabletry::RemoveConnectedEndEdges(TComplexCurve& outline) const {
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        TInterface port;
        if (!GetInterface(index, port)) continue;
        const AcGePoint3d at = port.GetPosition();
        const AcDbObjectId partner = tray::JoinedObjectAt(*this, at);
        // Where two runs meet, the edge between them stays.
        if (partner.isNull() || IsTrayRun(partner)) continue;
        tray::RemoveEdgeAt(at, outline);
    }
}

int TEImpCabletry::GetCurvesInSide(TComplexCurve& innerLines) const {
    return AppendInnerLines(Shape(), RunLook::Read(Map()), innerLines);
}

int TEImpCabletry::AppendInnerLines(const TrayRunShape& run, const RunLook& look, TComplexCurve& innerLines) {
    const TComplexCurve lines = RunInnerLines(run, look);
    innerLines.append(lines);
    // An arc answers 1 even with no inner lines; a straight run answers 0 then.
    return run.IsArc() || !lines.isEmpty();
}

void TEImpCabletry::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    const TrayRunShape run = Shape();
    const RunLook look = RunLook::Read(Map());
    if (outline) AppendOutline(run, look, *outline);
    AppendInnerLines(run, look, innerLines);
}

std::unique_ptr<AcDbPolyline> TEImpCabletry::MakePolyCurve() const {
    return RunFootprint(Shape());
}

int TEImpCabletry::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return AppendFootprintFace(Shape(), faces);
}

std::unique_ptr<CoverArea> TEImpCabletry::MakeCoverArea() const {
    // Passes the same footprint and face makers that `MakePolyCurve` and `MakePolyCurveFaces` use,
    // so the covered area agrees with both.
    return MakeReadCoverArea(Shape(), &RunFootprint, &AppendFootprintFace);
}

Status TEImpCabletry::subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                       AcGePoint3dArray& points) const {
    return IntersectWithOutline(other, type, projection, points);
}

Status TEImpCabletry::IntersectWithOutline(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                           AcGePoint3dArray& points) const {
    if (!other) return Acad::eOk;
    const TrayRunShape run = Shape();
    std::unique_ptr<AcDbCurve> axis = std::make_unique<AcDbLine>(run.start, run.end);
    if (run.IsArc()) axis = MakeArcBy3Points(run.start, run.mid, run.end);
    // If no arc can be made through the three points, the axis is skipped and the outline is still
    // tested.
    if (axis) Intersect(*axis, other, type, projection, points);
    TComplexCurve outline;
    MakeCurves(outline);
    for (const TDb::TCurveElement& edge : outline) {
        if (const auto curve = MakeCurve(edge)) Intersect(*curve, other, type, projection, points);
    }
    return Acad::eOk;
}

// Body.

Status TEImpCabletry::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const TPushProperty keep(stream);
    stream.SetColor(Owner().colorIndex());
    DrawRunBody(Shape(), stream);
    return Acad::eOk;
}

int TEImpCabletry::GetXBaseShell(TXShell& shell) const {
    const TrayRunShape run = Shape();
    if (run.form == RunForm::kSingleGrip) return 0;
    for (const Quad& face : RunBoxFaces(run)) shell.AppendFace(face);
    return 1;
}

int TEImpCabletry::GetBodyBox(AcDbExtents& box) const {
    box = RunBodyBox(Shape());
    return 1;
}

Status TEImpCabletry::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    // Below this, "Normal" counts as upright, and the walls as seen edge-on.
    constexpr double kUpright = 0.001;
    const TrayRunShape run = Shape();
    // Ends at equal height count the start as the lower one.
    const bool startIsLower = run.start.z <= run.end.z;
    const AcGePoint3d lower = startIsLower ? run.start : run.end;
    AcGePoint3d higher = startIsLower ? run.end : run.start;
    const double slant = run.up.angleTo(AcGeVector3d::kZAxis);
    const double cosine = std::cos(slant);
    // The rise is the vertical measure through the slanted walls: a height of 100 with "Normal"
    // 60° off the vertical gives 100 / 0.5 = 200. Near 90° the cosine approaches 0, and the rise
    // is set to 0 instead of growing without bound.
    higher.z += slant < kUpright ? run.height : std::abs(cosine) >= kUpright ? run.height / cosine : 0.0;
    low = lower;
    high = higher;
    return Acad::eOk;
}

std::vector<CString> TEImpCabletry::LaidCables() const {
    std::vector<CString> names;
    const ResbufPtr data(Owner().xData(run_keys::kLaidCables));
    // Extended data opens with the application's name, itself not a cable, so reading starts at
    // the second item.
    for (const resbuf* item = data ? data->rbnext : nullptr; item; item = item->rbnext) {
        if (item->restype == AcDb::kDxfXdAsciiString) names.emplace_back(item->resval.rstring);
    }
    return names;
}

bool TEImpCabletry::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                               TSectionFills&) const {
    const TrayRunShape run = Shape();
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kCableTray, records);
    writer.AddFaces(BodyFaces(*this));

    // A cable is cut where its axis, which runs the whole length of the tray, meets the cut.
    constexpr double kCableDepth = 1.0;
    std::vector<double> radii;
    // A name without a radius still adds an entry of 0, which takes its share of the gaps.
    for (const CString& name : LaidCables()) radii.push_back(CableRadius(name));
    // Cables are laid from the largest down with equal gaps, whatever order the names are stored
    // in. In a tray 200 wide, radii 10 and 20 leave (200 - 60) / 3, about 46.7, for each of three
    // gaps.
    for (const LaidCable& cable : GetCableCentres(run, radii)) {
        QXGeLine projected;
        AcGePoint3d meeting;
        // The centres are given at the run's end, so taking away the chord leads back to its
        // start.
        const QXGeLine axis{cable.center, cable.center - run.Chord()};
        // A cable without a usable meeting point is left out, and the rest are still tried.
        if (SectionUtility::Projection_line2plane(writer.Cut(), axis, projected, meeting) != 1) continue;
        writer.AddOutline(QXGePoly2D(MakeCableCircle(run, meeting, cable.radius)), kCableDepth);
    }
    return true;
}
