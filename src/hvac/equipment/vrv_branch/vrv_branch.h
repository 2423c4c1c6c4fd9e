#pragma once

#include <array>

#include "entity/imp_spec_equipment.h"
#include "hvac/equipment/grip_list.h"

/// The characteristic points of a branch pipe: an equilateral triangle whose apex is the inlet, with the two outlet
/// stubs behind its base.
struct BranchPoints {
    AcGePoint3d apex;  ///< the inlet, port 0
    AcGePoint3d baseMiddle;
    AcGePoint3d baseLeft;  ///< the base's corner to the side of the side direction
    AcGePoint3d baseRight;
    AcGePoint3d mainOutlet;    ///< port 1
    AcGePoint3d branchStart;   ///< where the branch stub leaves the base
    AcGePoint3d branchOutlet;  ///< port 2
    AcGePoint3d drawGrip;      ///< where the inlet's start-drawing grip is shown
    AcGePoint3d bendStart;     ///< where the bent tube leaves the axis
    AcGePoint3d bendCorner;    ///< the corner that the bent tube rounds
    /// Unit vectors: from the outlets towards the inlet, to the branch's side, and the normal.
    AcGeVector3d along;
    AcGeVector3d side;
    AcGeVector3d normal;
};

/// The Y joint that splits a refrigerant line of a multi-split system in two: one inlet and two outlets.
class THImpHvacVRVBrPipe : public TImpSpecEquipment {
public:
    int GetInterfaceCount() const override { return 3; }
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TImpSpecEquipment::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int MakeCurves(TComplexCurve& outline) const override;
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

    void GetKindName(CString& name) const override { name = L"VYX_DBHEQUIPMENT"; }
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    Status subGetClassID(CLSID* classId) const override;

    /// The apex, which moves it, and a start-drawing grip beyond the inlet and at each outlet.
    EquipmentGrips Grips() const;
    /// In the oblique view the directions are projected, unless `flat`.
    BranchPoints ComputeBranchPoints(bool flat = false) const;

private:
    struct Port {
        AcGePoint3d at;
        AcGeVector3d out;
    };
    std::array<Port, 3> Ports() const;
    /// The first port within reach of the point, or -1.
    int FindPortAt(const AcGePoint3d& at) const;
    void DrawBranchBend3d(QXGiExplodeDrawBase& stream, const BranchPoints& points) const;
};
