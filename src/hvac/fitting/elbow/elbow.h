#pragma once

#include "hvac/common/duct_fitting.h"
#include "hvac/common/fitting_description.h"
#include "hvac/fitting/elbow/elbow_shape.h"

/// The fitting that turns a duct run through an angle. Its legs meet at the bend point "Pt1"; its ports sit on them
/// as far from it as the bend's radius needs, which `IsValid` keeps so.
class THImpHvacElbow : public DuctFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;
    /// (Pt0 − Pt1) × (Pt2 − Pt1), not a unit vector.
    AcGeVector3d normal() const override;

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
    /// The outline grown by the hide width, outward whatever the width's sign.
    Status GetClipBoundary(QXGePoly2D& boundary) const override;

    /// The ports, the bend (the middle of an arc style's centre line), and a start-drawing grip beyond each of the
    /// three; beyond the end port of an elbow in a vertical plane it stands aside, so as not to hide the port in plan.
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The ports and the bend grip: an elbow is stretched only as a whole.
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    /// Places each port on its leg where the bend ends, plus a straight piece of 50. Answers 0, and moves nothing,
    /// for legs that point the same way.
    int IsValid(TDbXDataMap* target) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

protected:
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

private:
    ElbowParams Params() const { return ElbowParams::Read(Map()); }
    /// Where the bend grip, the mid snap and the third stretch point lie.
    AcGePoint3d BendGripPoint() const;
    void EditRadius(PaletteRequest& request);
    void EditSection(PaletteRequest& request);
};
