#pragma once

#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/stored_ports.h"

/// An indoor or outdoor unit of a multi-split air-conditioning system, drawn from blocks scaled by "Vt7", with the
/// unit's catalogue data and, in plan, its model as a text.
class THImpHvacVRVEqu : public StoredPortEquipment {
public:
    /// Joined objects are not followed.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg&, TInterfaceModifyMsgs&) override { return 0; }

    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int DrawSnapGeometry(QXGiExplodeDrawBase& stream) const override { return ExplodeOrDraw2d(stream); }
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override { return UprightBoxOutline(); }

    Status TransformBy(const AcGeMatrix3d& transform) override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    void GetKindName(CString& name) const override { name = L"VYX_DBHVRVEQUIPMENT"; }
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

protected:
    double PortReach() const override { return kPortTolerance; }
    /// The model text's.
    std::optional<AcGePoint3d> LabelGrip() const override;

private:
    AcGeScale3d BlockScale() const;
    /// The plan and the 3D block stand at "Pt0", turned from the world X axis to "Vt5" about "Normal".
    BlockInsert PlanInsert() const;
    /// Shows the block's drag markers, lines of colour 3 and length 98, only while the unit is dragged. This changes
    /// the block itself.
    void SetDragMarkersVisible() const;
    void DrawModelText(QXGiExplodeDrawBase& stream) const;
};
