#pragma once

#include "hvac/common/skirted_fitting.h"

/// Marks where a duct is drawn as broken off: a zig-zag across a rectangular duct, an S across a round one. It has
/// one port and exists in plan only.
class THImpHvacBroSymbol : public SkirtedFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;

    int MakeCurves(TComplexCurve& outline) const override;
    /// The stroke of single-line display, in which no outline is drawn.
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    bool IsMeClip() const override { return false; }

    Status subTransformBy(const AcGeMatrix3d& transform) override;
    Status subGetGripPoints(AcGePoint3dArray& points) const override { return subGetStretchPoints(points); }
    TDb::Position ExplainGripIndex(int index) const override { return index == 0 ? TDb::kMoveGrip : TDb::kStartGrip; }
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode, const AcGePoint3d&, const AcGePoint3d&,
                             AcGePoint3dArray&) const override {
        return Acad::eOk;
    }
    int IsValid(TDbXDataMap*) override { return 1; }

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
};
