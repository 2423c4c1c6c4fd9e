// The offset's shape, as the entity asks for it.
#include "hvac/fitting/offset/offset.h"

#include "cad/database/curves/polyline.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "entity/fitting_base.h"
#include "entity/sections.h"
#include "hvac/fitting/offset/offset_body.h"
#include "hvac/fitting/offset/offset_plan.h"
#include "kernel/draw_stream.h"

using namespace fitting_keys;
using Status = TDbImpBase::Status;

namespace {

/// The shell and the body box are coarser than the drawn body.
constexpr double kShellStep = kPi / 4;

// An owner that is not a fitting gives the null id, and the line styles are then read with that in
// place of a layer.
AcDbObjectId CenterLayerOf(const TDbInterfacesObj& owner) {
    return TDbFittingBase::cast(&owner) ? owner.CenterLayer() : AcDbObjectId();
}

}  // namespace

const FittingLayout& THImpHvacOffset::Layout() const {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid for callers.
    static const FittingLayout kLayout = {
        TDb::kOffset,
        L"VYX_OFFSET",
        {kStartPoint, kEndPoint},
        // The seams and the lengths scale with the rest, so that a scaled offset still ends where its angle or its
        // lengths put port 1.
        {{kStartPoint, kEndPoint},
         {kStartDirection, kEndDirection},
         {kStartWidth, kEndWidth, keys::kHeight, kSeam, offset_keys::kAxialLength, offset_keys::kLateral}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

// A round offset has a single diameter, kept as the start width, so port 1 ignores the stored end
// width: with 200 at the start and 300 at the end, both ports report 200. A direction that is not
// stored reads as the zero vector.
DuctPorts THImpHvacOffset::ReadPorts() const {
    const auto out = [this](Key key) { return Map().Get(key, AcGeVector3d()); };
    return {StoredPort(kStartPoint, out(kStartDirection), kStartWidth, keys::kHeight),
            StoredPort(kEndPoint, out(kEndDirection), IsRound() ? kStartWidth : kEndWidth, keys::kHeight)};
}

int THImpHvacOffset::MakeCurves(TComplexCurve& outline) const {
    const TTempGeTol tolerance(g_globalTol.equalVector());
    const offset::PlanLook look{.lines = LineStyles::Read(Map(), CenterLayerOf(Owner())),
                                .showsCenterLine = ShowsCenterLine(Map()),
                                .symbol = Map().Get(offset_keys::kSymbol, 0),
                                .symbolReversed = Map().Get(offset_keys::kSymbolReversed, 0) != 0};
    return offset::AppendPlan(Shape(), look, offset::PlanPart::kOutline, outline);
}

// The symbol settings stay at their defaults here; only the outline reads them from the map.
int THImpHvacOffset::GetCurvesInSide(TComplexCurve& innerLines) const {
    const offset::PlanLook look{.lines = LineStyles::Read(Map(), CenterLayerOf(Owner())),
                                .showsCenterLine = ShowsCenterLine(Map())};
    return offset::AppendPlan(Shape(), look, offset::PlanPart::kInside, innerLines);
}

std::unique_ptr<AcDbPolyline> THImpHvacOffset::MakePolyCurve() const {
    return offset::CoverPolyline(Shape());
}

// Appends to what the caller already holds, and answers 1 only if this offset added a face of its
// own.
int THImpHvacOffset::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const std::vector<Quad> own = offset::CoverFaces(Shape());
    faces.insert(faces.end(), own.begin(), own.end());
    return !own.empty();
}

// Draws the walls alone, without end caps. Where `BodyWalls` gives none, it returns before the
// stream is touched, colour included.
Status THImpHvacOffset::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const auto walls = offset::BodyWalls(Shape());
    if (!walls) return Acad::eNotImplementedYet;
    stream.SetColor(Owner().colorIndex());
    walls->Draw(stream);
    return Acad::eOk;
}

int THImpHvacOffset::GetXBaseShell(TXShell& shell) const {
    // Must be set before `BodyWalls` runs, since the number of steps round a circle is worked out
    // from the current angle step.
    const ScopedMinDiffAng coarse(kShellStep);
    const OffsetShape shape = Shape();
    if (const auto walls = offset::BodyWalls(shape)) {
        for (const Quad& cell : walls->Cells()) shell.AppendFace(cell);
    }
    // The caps do not depend on the walls: a rectangular or round offset of a style without walls
    // still gets its two ends, and the answer is 1 either way.
    offset::AddEndCaps(shape, shell);
    return 1;
}

int THImpHvacOffset::GetBodyBox(AcDbExtents& box) const {
    // The box takes the corner points, which no step changes; the step is set all the same, as the shell sets it.
    const ScopedMinDiffAng coarse(kShellStep);
    box = offset::BodyBox(Shape());
    return 1;
}

Status THImpHvacOffset::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const OffsetShape shape = Shape();
    // Half the duct's height; any section but the rectangular one counts as high as it is wide.
    const double reach = (shape.section == SectionShape::kRectangular ? shape.height : shape.startWidth) / 2;
    const AcGeVector3d up = (shape.View() == OffsetView::kPlan ? shape.Normal() : GetUcsZAxis()) * reach;
    // Orders the ports by z, and ports at equal height take the end as the low one. With a height
    // of 200 and `up` along +z, ports at z 0 and 500 give -100 and 600.
    const bool rises = shape.end.z > shape.start.z;
    low = (rises ? shape.start : shape.end) - up;
    high = (rises ? shape.end : shape.start) + up;
    return Acad::eOk;
}

bool THImpHvacOffset::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                 TSectionFills&) const {
    // The writer gets the cutting face and the view, and puts its records into the caller's list.
    // The fills are left untouched, and the answer is true even when the style yields no polygon.
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    for (const QXGePoly2D& polygon : offset::SectionPolygons(Shape())) writer.AddPolygon(polygon);
    return true;
}
