#pragma once

#include "entity/palette.h"
#include "hvac/common/duct_fitting.h"
#include "hvac/fitting/offset/offset_shape.h"

/// Carries a duct over to a parallel axis beside, above or below it: through two reverse arcs, or through a slanted
/// run between two kinks. Port 0 stays where it is; port 1 follows from the bend angle, or from the length.
class THImpHvacOffset : public DuctFitting {
public:
    const FittingLayout& Layout() const override;
    DuctPorts ReadPorts() const override;
    /// The normal of the plane in which it bends.
    AcGeVector3d normal() const override { return Shape().Normal(); }

    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    /// `eOk` when it drew a body, else `eNotImplementedYet`.
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    /// One end grip hands the drag over; both together move the whole offset.
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The ends, and the middle of the chord.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    /// Puts port 1 where the angle, or in the length mode the lengths, want it. An end that makes no proper offset
    /// is refused, and the map left as it was. `target` gets the new end too.
    int IsValid(TDbXDataMap* target) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

protected:
    /// Out of the bend's plane the whole offset follows; within it the moved end stays put and the offset reshapes.
    int FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    /// Takes the size at the addressed port, unless that makes no proper offset.
    int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

private:
    OffsetShape Shape() const { return OffsetShape::Read(Map()); }

    /// `IsValid` without the connection record: the caller moves the entries once it has moved both ends.
    bool PlaceEnd();
    /// Moves the whole offset, and has its neighbours follow.
    void MoveWholeOffset(const AcGeVector3d& offset);
    int FollowInPlane(const TInterfaceModifyMsg& message);

    void EditAngle(PaletteRequest& request);
    /// Keeps a new size only where the offset stays proper. Answers whether it is still pending.
    bool TrySetSizeKey(keys::Key key, PaletteRequest& request);
};
