#pragma once

#include "hvac/common/skirted_fitting.h"
#include "hvac/fitting/flange/flange_shape.h"

/// A short collar between two duct ends, or between a duct and another fitting. It slides along its run, and the
/// ducts to either side give way.
class THImpHvacFlange : public SkirtedFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;

    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using SkirtedFitting::SetInterfaceRelation;
    /// Joins both neighbours at once to a flange that has no thickness yet.
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId first, AcDbObjectId second) override;

    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    Status subTransformBy(const AcGeMatrix3d& transform) override;
    /// Its own transform, which has the neighbours follow only while "AutoConnect" is on; a palette edit takes them
    /// along whatever it holds.
    void MoveWhole(const AcGeMatrix3d& translation) override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// Gives the flange its style's thickness, by moving the end that gives way best. `target` gets that end too.
    int IsValid(TDbXDataMap* target) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

private:
    FlangeShape Shape() const { return FlangeShape::Read(Map(), ScaledSkirt()); }
    /// None where the flange reaches beyond any number.
    std::optional<FlangeShape> MeasurableShape() const {
        const FlangeShape shape = Shape();
        return shape.IsMeasurable() ? std::optional(shape) : std::nullopt;
    }

    /// Whether the flange would still sit in the run of the ducts at its ports after the transform.
    bool CheckMoveOnHostDuct(const AcGeMatrix3d& transform) const;
    void EditStyle(PaletteRequest& request);
};
