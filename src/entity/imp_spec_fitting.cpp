#include "entity/imp_spec_fitting.h"

#include "cad/database/curves/polyline.h"

AcGeVector3d TImpSpecFitting::FittingNormal(const TDbXDataMap& map) {
    return map.Get(keys::kNormal, map.Get(keys::kMainBranch, AcGeVector3d::kZAxis));
}

std::unique_ptr<AcDbCurve> TImpSpecFitting::MakeQueryCurve() const {
    return MakePolyCurve();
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
