// The elbow's shape, as the entity asks for it.
#include "hvac/fitting/elbow/elbow.h"

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "cad/database/extents.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/shell.h"
#include "entity/sections.h"
#include "hvac/fitting/elbow/elbow_body.h"
#include "hvac/fitting/elbow/elbow_cover.h"
#include "hvac/fitting/elbow/elbow_keys.h"
#include "hvac/fitting/elbow/elbow_plan.h"
#include "kernel/globals.h"
#include "kernel/section.h"
#include "kernel/vyx_export.h"

using namespace fitting_keys;
using namespace elbow_keys;
using Status = TDbImpBase::Status;

namespace {

/// The shell is coarse: a round section is an octagon.
constexpr double kShellStep = kPi / 4;

}  // namespace

// The layout is a function-local static, built on the first call and then shared by every elbow,
// so the returned reference stays valid and must hold nothing that differs between elbows.
const FittingLayout& THImpHvacElbow::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kElbow,
        L"VYX_HELBOW",
        {kStartPoint, kEndPoint},
        {{kStartPoint, kBendPoint, kEndCorner, kEndPoint},
         {keys::kNormal},
         {kStartWidth, kEndWidth, keys::kHeight, kEndHeight}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

// Each port's direction is its point minus the bend, so it points away from the bend and keeps the
// leg's length: a bend at (100, 0, 0) and a start at (400, 0, 0) give (300, 0, 0). A point absent
// from the map counts as the origin.
DuctPorts THImpHvacElbow::ReadPorts() const {
    const AcGePoint3d corner = Map().Get(kBendPoint, AcGePoint3d());
    return {StoredPort(kStartPoint, Map().Get(kStartPoint, AcGePoint3d()) - corner, kStartWidth, keys::kHeight),
            StoredPort(kEndPoint, Map().Get(kEndPoint, AcGePoint3d()) - corner, kEndWidth, kEndHeight)};
}

AcGeVector3d THImpHvacElbow::normal() const {
    return Params().Normal();
}

// The outline and the inner lines come from the same plan routine and differ just in the part
// asked for.
int THImpHvacElbow::MakeCurves(TComplexCurve& outline) const {
    return elbow::AppendPlan(Map(), Owner().layerId(), elbow::PlanPart::kOutline, outline);
}

int THImpHvacElbow::GetCurvesInSide(TComplexCurve& innerLines) const {
    return elbow::AppendPlan(Map(), Owner().layerId(), elbow::PlanPart::kInside, innerLines);
}

std::unique_ptr<AcDbPolyline> THImpHvacElbow::MakePolyCurve() const {
    return elbow::MakeOutline(Map());
}

int THImpHvacElbow::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    return elbow::AppendCoverFaces(Map(), faces);
}

Status THImpHvacElbow::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    elbow::BodyMesh(Map()).Draw(stream);
    return Acad::eOk;
}

int THImpHvacElbow::GetXBaseShell(TXShell& shell) const {
    // A step that was not set is written back as the default that every reader takes for it, so no later drawing
    // changes.
    const ScopedMinDiffAng coarse(kShellStep);
    // `coarse` has to be in place before the first face is built, and it lasts until the return,
    // so body and caps are made under the same step.
    for (const Quad& face : BodyFaces(*this)) shell.AppendFace(face);
    for (const Quad& cap : elbow::EndCaps(Map())) shell.AppendFace(cap);
    return 1;
}

int THImpHvacElbow::GetBodyBox(AcDbExtents& box) const {
    box = elbow::BodyBox(Map());
    return 1;
}

Status THImpHvacElbow::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    AcGePoint3d first, second;
    elbow::HeightExtents(Map(), first, second);
    low = first;
    high = second;
    return Acad::eOk;
}

// Without an outline the boundary is left untouched and the status tells the caller so.
Status THImpHvacElbow::GetClipBoundary(QXGePoly2D& boundary) const {
    const auto outline = MakePolyCurve();
    if (!outline) return Acad::eNotImplementedYet;
    const double width = DrawingSetting(context::kPipeHideWidth, 0.0);
    if (std::abs(width) <= g_fZero) {
        VyxExport2::PolyConvert(*outline, boundary);
        return Acad::eOk;
    }
    // Of the two offsets, the larger is the one grown outward.
    AcDbVoidPtrArray offsets[2];
    const AcDbPolyline* grown = nullptr;
    double grownArea = 0;
    // Which way a positive distance goes depends on the direction the polyline runs, so both signs
    // are tried. For a 100 by 100 square and a width of 10 the areas are 14400 and 6400, and the
    // first is kept.
    for (int side = 0; side < 2; ++side) {
        outline->getOffsetCurves(side == 0 ? width : -width, offsets[side]);
        if (offsets[side].isEmpty()) continue;
        const AcDbPolyline* offset = AcDbPolyline::cast(static_cast<AcDbEntity*>(offsets[side][0]));
        double area = 0;
        if (offset) offset->getArea(area);
        // The first offset found is taken even at zero area; a failed cast leaves `grown` null, so
        // the other side can still replace it.
        if (!grown || area > grownArea) {
            grown = offset;
            grownArea = area;
        }
    }
    // `grown` points into `offsets`, so it must be converted before the curves are released. With
    // no usable offset the plain outline serves.
    VyxExport2::PolyConvert(grown ? *grown : *outline, boundary);
    for (AcDbVoidPtrArray& curves : offsets) VyxExport::ReleaseEntSet(curves);
    return Acad::eOk;
}

bool THImpHvacElbow::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    for (const QXGePoly2D& face : elbow::EnvelopeFaces(Map())) writer.AddPolygon(face);
    return true;
}
