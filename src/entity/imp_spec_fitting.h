#pragma once

#include "entity/imp_base.h"

/// The base of every duct and tray fitting. A fitting is drawn in plan from `MakeCurves` and `GetCurvesInSide`, and as
/// a curve it is the outline of `MakePolyCurve`.
class TImpSpecFitting : public TDbImpBase {
public:
    AcGeVector3d normal() const override { return FittingNormal(Map()); }
    /// "Normal", else the direction of the main branch, else the world's Z axis.
    static AcGeVector3d FittingNormal(const TDbXDataMap& map);

    /// The outline polyline, `MakePolyCurve`.
    std::unique_ptr<AcDbCurve> MakeQueryCurve() const final;
    /// The extents of that polyline.
    Status subGetGeomExtents(AcDbExtents& extents) const final;
    /// A fitting cannot be broken.
    Status getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces) const override;
    Status getSplitCurves(const AcGePoint3dArray& points, AcDbVoidPtrArray& pieces) const override;

protected:
    /// Having an outline is success enough, whatever it answered.
    Status CurveAnswer(std::optional<Status> fromCurve) const override;
};
