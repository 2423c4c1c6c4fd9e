#include "entity/imp_spec_fitting.h"

#include "cad/database/curves/polyline.h"
#include "connection/kept_shape.h"

AcGeVector3d TImpSpecFitting::FittingNormal(const TDbXDataMap& map) {
    return map.Get(keys::kNormal, map.Get(keys::kMainBranch, AcGeVector3d::kZAxis));
}

std::unique_ptr<AcDbCurve> TImpSpecFitting::MakeQueryCurve() const {
    return MakePolyCurve();
}

Acad::ErrorStatus TImpSpecFitting::subGetGeomExtents(AcDbExtents& extents) const {
    // The query curve is the owner's polyline, which a pass over many objects keeps with its extents. This family's
    // `CurveAnswer` answers eOk for any polyline, also one without extents, which leaves the extents as they were, and
    // eNotImplementedYet without one: what the polyline's own answer was is not passed on.
    PolyCurveWithExtents fresh;
    const PolyCurveWithExtents& made = PolyCurveOf(Owner(), fresh);
    if (made.extents) extents = *made.extents;
    return CurveAnswer(made.polyline ? std::optional(made.extents ? Acad::eOk : Acad::eInvalidExtents) : std::nullopt);
}

Acad::ErrorStatus TImpSpecFitting::getSplitCurves(const AcGeDoubleArray&, AcDbVoidPtrArray&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TImpSpecFitting::getSplitCurves(const AcGePoint3dArray&, AcDbVoidPtrArray&) const {
    return Acad::eNotImplementedYet;
}

Acad::ErrorStatus TImpSpecFitting::CurveAnswer(std::optional<Status> fromCurve) const {
    return fromCurve ? Acad::eOk : Acad::eNotImplementedYet;
}
