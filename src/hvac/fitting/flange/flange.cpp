// The flange's shape, as the entity asks for it.
#include "hvac/fitting/flange/flange.h"

#include "cad/database/curves/polyline.h"
#include "core/shell.h"
#include "core/ucs.h"
#include "entity/sections.h"
#include "hvac/fitting/flange/flange_body.h"
#include "hvac/fitting/flange/flange_plan.h"

using namespace fitting_keys;
using Status = TDbImpBase::Status;

const FittingLayout& THImpHvacFlange::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kFlange,
        L"VYX_HFLANGE",
        {kStartPoint, kEndPoint},
        {{kStartPoint, kEndPoint}, {keys::kNormal}, {kSkirt, keys::kWidth, keys::kHeight}},
        /* portsAtPoints */ true,
    };
    return kLayout;
}

// The axis runs from start to end, so negating it for the start port makes both directions point
// out of the flange. Both ports read the same width and height keys, so they have equal sections.
DuctPorts THImpHvacFlange::ReadPorts() const {
    const AcGeVector3d along = Map().Get(kEndPoint, AcGePoint3d()) - Map().Get(kStartPoint, AcGePoint3d());
    return {StoredPort(kStartPoint, -along, keys::kWidth, keys::kHeight),
            StoredPort(kEndPoint, along, keys::kWidth, keys::kHeight)};
}

int THImpHvacFlange::MakeCurves(TComplexCurve& outline) const {
    const auto shape = MeasurableShape();
    if (!shape) return 0;
    flange::AppendOutline(*shape, outline);
    // The result tells whether the outline holds anything at all, including curves that the caller
    // had already put there.
    return !outline.isEmpty();
}

int THImpHvacFlange::GetCurvesInSide(TComplexCurve& innerLines) const {
    const auto shape = MeasurableShape();
    if (!shape) return 0;
    flange::AppendInnerLines(*shape, innerLines);
    return !innerLines.isEmpty();
}

// Gives null when the shape cannot be measured, so callers must check the result.
std::unique_ptr<AcDbPolyline> THImpHvacFlange::MakePolyCurve() const {
    const auto shape = MeasurableShape();
    return shape ? flange::CoverPolyline(*shape) : nullptr;
}

int THImpHvacFlange::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    constexpr double kDefaultSlopedDiameter = 300;
    auto shape = MeasurableShape();
    if (!shape) return 0;
    // A round flange seen from the side takes its width from the map again, with 300 when none is
    // stored. This follows the measurability check, so it cannot bring back a shape that was
    // turned down.
    if (shape->view == FlangeView::kSide && shape->IsRound())
        shape->width = Map().Get(keys::kWidth, kDefaultSlopedDiameter);
    const std::vector<Quad> own = flange::CoverFaces(*shape);
    faces.insert(faces.end(), own.begin(), own.end());
    // Only the faces made here are counted, so faces already in the list do not affect the result.
    return !own.empty();
}

// A shape that cannot be measured draws nothing and still reports success.
Status THImpHvacFlange::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    // The body is the real thing, so the print scale has no say in it.
    const FlangeShape body = FlangeShape::Read(Map(), Map().Get(kSkirt, 0.0));
    if (body.IsMeasurable()) flange::DrawBody(body, stream);
    return Acad::eOk;
}

// The result is 1 even when no shell is made, so it does not tell whether the shell was filled.
// GetBodyBox, by contrast, returns 0 for a shape that cannot be measured.
int THImpHvacFlange::GetXBaseShell(TXShell& shell) const {
    const FlangeShape shape = Shape();
    if (!shape.IsMeasurable()) return 1;
    // The shell makers get full sizes, so an outer half width of 230 is passed as 460. The same
    // sizes go to both ends, which keeps the body straight.
    const double width = 2 * shape.OuterHalfWidth();
    const double height = 2 * shape.OuterHalfHeight();
    if (shape.IsRound()) {
        MakeRoundFrustumShell(shape.start, shape.end, width, width, shell);
    } else if (shape.CountsAsRectangular()) {
        MakeRectFrustumShell(shape.start, shape.end, shape.up, width, height, width, height, shell);
    }
    return 1;
}

int THImpHvacFlange::GetBodyBox(AcDbExtents& box) const {
    const FlangeShape shape = Shape();
    if (!shape.IsMeasurable()) return 0;
    std::vector<AcGePoint3d> corners;
    // The rims at both ends are gathered first, so the box spans the flange's whole length.
    for (const Quad& rim : {shape.Rim(shape.start), shape.Rim(shape.end)}) {
        corners.insert(corners.end(), rim.begin(), rim.end());
    }
    GetPointsExtents(corners, box);
    return 1;
}

// When the flange's normal is parallel to the UCS Z axis, both points lie on that axis through the
// start point; a reach of 200 sets them 400 apart. In every other case, and for a shape that
// cannot be measured, the two ports themselves are returned.
Status THImpHvacFlange::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const FlangeShape shape = Shape();
    if (const AcGeVector3d up = GetUcsZAxis(); normal().isParallelTo(up) && shape.IsMeasurable()) {
        const double reach = shape.CountsAsRectangular() ? shape.OuterHalfHeight() : shape.OuterHalfWidth();
        low = shape.start - up * reach;
        high = shape.start + up * reach;
    } else {
        // The ports are ordered by z alone, so low may have the larger x or y. At equal heights
        // the end port becomes low.
        const bool rises = shape.start.z < shape.end.z;
        low = rises ? shape.start : shape.end;
        high = rises ? shape.end : shape.start;
    }
    return Acad::eOk;
}

// A shape that cannot be measured adds no records and still returns true.
bool THImpHvacFlange::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                 TSectionFills&) const {
    const auto shape = MeasurableShape();
    if (!shape) return true;
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    for (const QXGePoly2D& polygon : flange::SectionPolygons(*shape, normal(), view)) writer.AddPolygon(polygon);
    return true;
}
