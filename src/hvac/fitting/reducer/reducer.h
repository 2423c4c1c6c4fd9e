#pragma once

#include "entity/palette.h"
#include "hvac/common/duct_fitting.h"
#include "hvac/fitting/reducer/reducer_shape.h"

/// Joins two duct ends of different sizes or sections, round to rectangular included, concentric or eccentric. Its
/// length follows from its sizes by one of three modes, so its end point is derived: `IsValid` places it.
class THImpHvacReducer : public DuctFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;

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

    /// Places the end point by the length mode, and moves its joint in the connection record. `target` gets it too.
    int IsValid(TDbXDataMap* target) override;
    Status subTransformBy(const AcGeMatrix3d& transform) override;
    /// An end grip hands the reducer over to the command that re-places fittings; the grip outside it starts a duct.
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

protected:
    /// Takes the size of the neighbour at the addressed port, grows or shrinks, and has the neighbours follow.
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

private:
    ReducerShape Shape(AbsentSize absent = AbsentSize::kDrawn) const { return ReducerShape::Read(Map(), absent); }
    /// Writes the end point that the length mode gives, and leaves the connection record to the caller.
    void PlaceEnd();
    /// A change of the length's angle or value: the reducer takes its new length, and the neighbour at its end moves.
    void EditLength(PaletteRequest& request, double toStored);
};
