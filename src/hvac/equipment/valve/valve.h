#pragma once

#include "hvac/equipment/grip_list.h"
#include "hvac/equipment/inline_equipment.h"
#include "hvac/equipment/valve/valve_shape.h"

/// An inline duct accessory placed from the symbol gallery: a damper, a fire valve, a silencer or a duct cap. It sits
/// between two duct ends, slides along its run with them, and draws itself from its gallery blocks.
class THImpHvacValve : public InlineEquipment {
public:
    // Joints.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;
    void subErase(bool erasing) override;
    /// Forgets both neighbours, whatever the code.
    std::int64_t UserCall(long code, void* data) override;

    // Plan and body.
    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// The two from one reading of the shape: the inner lines leave out what the outline draws.
    void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    Status GetClipBoundary(QXGePoly2D& boundary) const override;
    bool IsMeClip() const override { return true; }
    int GetBodyBox(AcDbExtents& box) const override;
    int GetXBaseShell(TXShell& shell) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    // Editing.
    Status TransformBy(const AcGeMatrix3d& transform) override;
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    void GetGripText(int index, CString& text) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

    // Description.
    void GetKindName(CString& name) const override { name = L"VYX_HVALVE"; }
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    void SetSubText(long index, const CString& text) override;
    Status subGetClassID(CLSID* classId) const override;

    /// Both ends and the centre, which move it, the start-drawing grips, the direction grip and its texts.
    EquipmentGrips Grips() const;
    ValveShape Shape() const { return ValveShape::Read(Map(), GetBlockLength(Map())); }
    /// The ports lie at the ends of `Shape`, whose length is the plan block's extents: neither the map nor the valve's
    /// change count holds it, so that their kept reading (`KeptPorts`) holds only because a pass that keeps ports
    /// leaves blocks as they are (see `KeepPorts`).
    DuctPorts ReadPorts() const override;

private:
    /// A neighbour's rounding may leave its end a little off.
    double LookupReach() const override { return 0.16; }

    /// Appends the outline lines of `shape`, unless it is a cap; answers 1 when it is not a cap, 0 for a cap.
    int AppendOutline(const ValveShape& shape, TComplexCurve& outline) const;
    /// Appends the lines of the plan block drawn for `shape`, its hatches giving their boundaries, less those that
    /// repeat a line of `outline`, which is the outline of `shape`.
    void AppendInnerLines(const ValveShape& shape, const TComplexCurve& outline, TComplexCurve& innerLines) const;

    /// Each follows a neighbour: it moved, was transformed, or changed its size.
    int FollowMove(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    int FollowTransform(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    int FollowSize(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    /// Appends `message` for each neighbour, addressed at its port and with that port's grip.
    int PassOn(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const;

    /// Carries the points and directions; the sizes too when asked.
    void CarryValve(const AcGeMatrix3d& transform, bool withSizes, bool withCodeText);
    void MoveTexts(const AcGeVector3d& offset, bool withCodeText);
    /// Stores a size factor typed in the palette, moving the ports' entries and the neighbours with the ends.
    void ResizeFromPalette(keys::Key stored, double factor);

    /// Whether the ducts to either side, or beyond a flange, form a run along which the centre may move by `offset`.
    bool CanSlideAlongRun(const AcGeVector3d& offset) const;
    /// The duct on each side, or null.
    std::pair<AcDbObjectId, AcDbObjectId> FindAdjacentDucts() const;
    /// Where the direction grip stands.
    AcGePoint3d DirectionGrip() const;
    void TurnTo(const AcGePoint3d& directionGrip);
};
