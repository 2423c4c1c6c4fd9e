// The reducer's shape, as the entity asks for it.
#include "hvac/fitting/reducer/reducer.h"

#include "cad/database/curves/polyline.h"
#include "cad/geometry/tolerance.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/sections.h"
#include "hvac/fitting/reducer/reducer_body.h"
#include "hvac/fitting/reducer/reducer_plan.h"

using namespace reducer_keys;
using Status = TDbImpBase::Status;

// The ports stand in the same order as in ReadPorts: the start is port 0, the end port 1.
// FollowSizeMsg tells the ends apart by that index, so the order must stay.
const FittingLayout& THImpHvacReducer::Layout() const {
    static const FittingLayout kLayout = {
        TDb::kReducer,
        L"VYX_HREDUCER",
        {kStartPoint, kEndPoint},
        {{kStartPoint, kEndPoint},
         {keys::kNormal, kMainDirection, kEccentricity},
         {kStartWidth, kStartHeight, kEndWidth, kEndHeight}},
    };
    return kLayout;
}

// The axis points out of the body at the start, so the end's outward direction is its opposite.
// With the start at x = 0 and the end at x = 500, the ports face -x and +x.
DuctPorts THImpHvacReducer::ReadPorts() const {
    const ReducerShape shape = Shape(AbsentSize::kZero);
    const auto port = [](const ReducerEnd& end, const AcGeVector3d& out) {
        return DuctPort{end.center, out, static_cast<SectionShape>(end.section), end.width, end.height};
    };
    return {port(shape.start, shape.axis), port(shape.end, -shape.axis)};
}

int THImpHvacReducer::MakeCurves(TComplexCurve& outline) const {
    // A named local, so that it lives until the curves are appended.
    const TTempGeTol tolerance(g_globalTol.equalVector());
    return reducer::AppendPlanCurves(Shape(), false, LineStyles::Read(Map(), Owner().CenterLayer()), outline);
}

// Single-line display in plan gives the same symbol here as in MakeCurves. Two upright round ends
// in double-line display add nothing, yet the answer is still 1.
int THImpHvacReducer::GetCurvesInSide(TComplexCurve& innerLines) const {
    return reducer::AppendPlanCurves(Shape(), true, LineStyles::Read(Map(), Owner().CenterLayer()), innerLines);
}

std::unique_ptr<AcDbPolyline> THImpHvacReducer::MakePolyCurve() const {
    return reducer::CoverPolyline(Shape(), ContextValue(context::kHideWidth, 0.0));
}

int THImpHvacReducer::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    const auto own = reducer::CoverFaces(Shape(), ContextValue(context::kHideWidth, 0.0));
    // Without geometry `faces` stays untouched; otherwise the reducer's faces go behind those
    // already there.
    if (!own) return 0;
    faces.insert(faces.end(), own->begin(), own->end());
    return 1;
}

Status THImpHvacReducer::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    reducer::BodyMesh(Shape()).Draw(stream);
    return Acad::eOk;
}

int THImpHvacReducer::GetXBaseShell(TXShell& shell) const {
    return reducer::AppendShell(Shape(AbsentSize::kZero), shell);
}

int THImpHvacReducer::GetBodyBox(AcDbExtents& box) const {
    GetPointsExtents(reducer::BoxCorners(Shape(AbsentSize::kZero)), box);
    return 1;
}

// Gives the reducer's highest and lowest points rather than the corners of a box. With the normal
// along the UCS Z axis these are the two end centres, and at equal height the start counts as the
// higher.
Status THImpHvacReducer::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const ReducerShape shape = Shape(AbsentSize::kZero);
    const AcGePoint3d& start = shape.start.center;
    const AcGePoint3d& end = shape.end.center;
    const AcGeVector3d up = normal();
    if (up.isParallelTo(GetUcsZAxis())) {
        const bool startIsHigher = start.z >= end.z;
        high = startIsHigher ? start : end;
        low = startIsHigher ? end : start;
        return Acad::eOk;
    }
    // The start's section decides the reach of both ends.
    const bool rectangular = shape.start.IsRectangular();
    const AcGeVector3d startReach = up * ((rectangular ? shape.start.height : shape.start.width) / 2);
    const AcGeVector3d endReach = up * ((rectangular ? shape.end.height : shape.end.width) / 2);
    // With normal (0, 0.6, 0.8), heights 500 and 250 and both centres at z = 3000, the reaches
    // rise 200 and 100, so the start gives both points, at 3200 and 2800. On a tie the end gives
    // both.
    high = start.z + startReach.z > end.z + endReach.z ? start + startReach : end + endReach;
    low = start.z - startReach.z < end.z - endReach.z ? start - startReach : end - endReach;
    return Acad::eOk;
}

bool THImpHvacReducer::GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                                  TSectionFills&) const {
    SectionWriter writer(Owner(), {cut, view}, TObjSectionRecord::kDuctFitting, records);
    writer.AddFaces(reducer::SectionSides(Shape(AbsentSize::kZero)));
    return true;
}
