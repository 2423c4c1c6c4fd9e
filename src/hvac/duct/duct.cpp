/*
 * Answers what others ask of a duct: its ports, its plan curves, its covering area, its body and
 * its section. Plan curves come from a full `DuctPlan`, while the covering area and the clip
 * boundary use the lighter `CoverPlan`. The 3D drawing, the shell and the section cut all take
 * their facets from `Walls`, so a plan-only duct gives none of them walls. A port asked for by
 * position is first resolved to an index and then takes the same path as one asked for by index.
 */
#include "hvac/duct/duct.h"

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "connection/kept_ports.h"
#include "core/settings.h"
#include "core/shell.h"
#include "entity/cover_area.h"
#include "hvac/common/clip_boundary.h"
#include "hvac/duct/duct_body.h"
#include "hvac/duct/duct_keys.h"
#include "hvac/duct/duct_plan.h"
#include "hvac/duct/duct_section.h"

using Status = TDbImpBase::Status;

namespace {

/// The shell of a straight round duct is an octagon, however finely its body is drawn.
constexpr double kStraightShellStep = kPi / 4;

using CoverPlanReading = std::unique_ptr<DuctPlan>;

// Serves both `MakePolyCurve` and `MakeCoverArea`, so the two cannot come to different boundaries.
// `AppendCoverFaces` does the same for the faces.
std::unique_ptr<AcDbPolyline> CoverBoundary(const CoverPlanReading& plan) {
    return plan->Boundary();
}

int AppendCoverFaces(const CoverPlanReading& plan, std::vector<Quad>& faces) {
    for (const Quad& face : plan->Faces()) faces.push_back(face);
    // Speaks of the whole list, so faces that the caller had in it before also make the answer 1.
    return !faces.empty();
}

}  // namespace

MapReading<DuctShape> THImpHvacDuct::KeptShape() const {
    return KeptReading(Owner(), Map(), [this] { return Shape(); });
}

int THImpHvacDuct::GetInterface(int index, TInterface& port) const {
    // Checked before the cast below, which would turn any other number into an end that the duct
    // does not have.
    if (index != kDuctStart && index != kDuctEnd) return 0;
    return PortOf(*KeptShape(), static_cast<DuctEnd>(index), port);
}

int THImpHvacDuct::PortOf(const DuctShape& duct, DuctEnd which, TInterface& port) const {
    const AcGePoint3d at = duct.At(which);
    const AcGeVector3d direction = duct.PortDirection(which);

    // The record knows who is joined here. The map's two partners may stand either way round.
    const auto isRecordedWith = [&](keys::Key key) { return IsJoinedUnder(key, at, direction, port); };
    // The second partner is asked only if the first is not joined at this end. If neither is, the
    // port is a free one and gets the duct's own position, direction and owner.
    if (!isRecordedWith(keys::kPartner[0]) && !isRecordedWith(keys::kPartner[1])) {
        port.SetPosition(at);
        port.SetOutDir(direction);
        port.SetOwnerId(OwnerId());
    }
    // Set for joined and free ports alike, so type and size are the duct's own, whatever the
    // record put into `port`.
    port.SetType(static_cast<short>(duct.section));
    port.SetSize(duct.width, duct.height);
    return 1;
}

int THImpHvacDuct::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const auto index = PortIndexAt(at);
    return index && GetInterface(*index, port);
}

int THImpHvacDuct::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const auto kept = KeptShape();
    const DuctShape& duct = *kept;
    const auto which = duct.EndAt(at);
    // Parallel includes opposite, so a direction pointing into the duct is accepted as well as one
    // pointing out. The tolerance is the angular snap. `which` must be tested first, as it is
    // empty when no end lies at the point.
    return which && direction.isParallelTo(duct.PortDirection(*which), AcGeTol(VyxGeLib::_angSnap));
}

std::unique_ptr<DuctPlan> THImpHvacDuct::Plan() const {
    // Read once and given to both the plan and its joints, so that they describe the same duct.
    const DuctShape duct = Shape();
    return DuctPlan::Of(duct, DuctLook::Read(Map(), Owner().CenterLayer()), DuctJoints(*this, duct));
}

std::unique_ptr<DuctPlan> THImpHvacDuct::CoverPlan() const {
    // The covering area asks nothing of the joints, and they are worked out only when asked.
    const DuctShape duct = Shape();
    return DuctPlan::Of(duct, {.singleLine = IsSingleLine(Map())}, DuctJoints(*this, duct));
}

int THImpHvacDuct::MakeCurves(TComplexCurve& outline) const {
    return Plan()->Outline(outline);
}

int THImpHvacDuct::GetCurvesInSide(TComplexCurve& innerLines) const {
    return Plan()->InnerLines(innerLines);
}

void THImpHvacDuct::MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const {
    const std::unique_ptr<DuctPlan> plan = Plan();
    if (outline) plan->Outline(*outline);
    plan->InnerLines(innerLines);
}

void THImpHvacDuct::NoteJoints() const {
    Plan()->NoteJoints();
}

std::unique_ptr<AcDbPolyline> THImpHvacDuct::MakePolyCurve() const {
    return CoverBoundary(CoverPlan());
}

int THImpHvacDuct::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return AppendCoverFaces(CoverPlan(), faces);
}

std::unique_ptr<CoverArea> THImpHvacDuct::MakeCoverArea() const {
    return MakeReadCoverArea(CoverPlan(), &CoverBoundary, &AppendCoverFaces);
}

Status THImpHvacDuct::GetClipBoundary(QXGePoly2D& boundary) const {
    // The temporary polyline lives until the end of this statement, which is long enough for the
    // call. Its raw pointer must not be kept any longer.
    return MakeClipBoundary(MakePolyCurve().get(), boundary);
}

Mesh THImpHvacDuct::Walls(double step) const {
    return Map().Get(keys::kDimension, 1) == keys::kPlanOnly ? Mesh() : DuctWalls(Shape(), step);
}

Status THImpHvacDuct::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    Walls(GetMinDiffAng()).Draw(stream);
    return Acad::eOk;
}

int THImpHvacDuct::GetXBaseShell(TXShell& shell) const {
    const DuctShape duct = Shape();
    // A bent duct keeps the fine step, because the step also divides its arc and not just its
    // round section. For a straight rectangular duct the step has no effect.
    for (const Quad& wall : Walls(duct.IsBent() ? GetMinDiffAng() : kStraightShellStep).Cells()) shell.AppendFace(wall);
    AppendEndCaps(duct, shell);
    return 1;
}

int THImpHvacDuct::GetBodyBox(AcDbExtents& box) const {
    box = DuctBodyBox(Shape());
    return 1;
}

Status THImpHvacDuct::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    GetDuctExtents(Shape(), low, high);
    return Acad::eOk;
}

bool THImpHvacDuct::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                               TSectionFills& fills) const {
    const RiserMark mark = Map().Get(duct_keys::kRiserMark, RiserMark::kOld);
    const auto section = CutDuct(Shape(), Walls(GetMinDiffAng()), mark, QXGeSectionPlane(cut, view));
    // Left before anything is appended, so a duct that the plane misses changes neither `records`
    // nor `fills`.
    if (!section) return false;

    for (const auto& [polygon, depth] : section->outlines) {
        records.push_back({OwnerId(), Owner().layerId(), TObjSectionRecord::kDuct, depth, polygon});
    }
    if (section->mark) {
        TSectionFill& fill = fills.emplace_back();
        fill.SetLayer(Owner().layerId());
        // The outlines must be in `records` by now: the mark takes the depth of the last one
        // added.
        fill.SetDepth(records.back().depth);
        for (const TDb::TCurveElement& line : *section->mark) fill.InsertLine({line.start, line.end});
    }
    return true;
}
