#pragma once

#include "hvac/equipment/grip_list.h"
#include "hvac/equipment/inline_equipment.h"
#include "hvac/equipment/placement.h"

/// A box or drum fan inline in a duct run, with a port at each end of its axis. It draws a plan symbol, a plain
/// body in 3D and, on request, its two long sides as thickened lines.
class THImpHvacFan : public InlineEquipment {
public:
    DuctPorts ReadPorts() const override;
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int DrawSnapGeometry(QXGiExplodeDrawBase& stream) const override { return ExplodeOrDraw2d(stream); }
    int MakeCurves(TComplexCurve& outline) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;

    Status TransformBy(const AcGeMatrix3d& transform) override;
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    void GetGripText(int index, CString& text) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
        return subMoveGripPointsAt(indices, offset);
    }
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    void GetKindName(CString& name) const override { name = L"VYX_HFAN"; }
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    Status subGetClassID(CLSID* classId) const override;

    /// Both ends, which move the whole fan, the start-drawing grips beyond them and the direction grip.
    EquipmentGrips Grips() const;
    /// About the middle of the axis: x along it, z up; sizes that are absent are `absent`.
    Placement Shape(double absent) const;
};
