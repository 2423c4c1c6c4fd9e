#pragma once

#include "entity/imp_spec_equipment.h"
#include "hvac/common/duct_ports.h"
#include "hvac/common/section_shape.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/grip_list.h"
#include "hvac/equipment/placement.h"

/// An outlet for supply or return air, fixed to a duct by its one port. It draws a plan symbol and a 3D block that a
/// sibling module chose, or a plain box or disc where the symbol has no 3D block of its own.
class THImpHvacAirlets : public TImpSpecEquipment {
public:
    int GetInterfaceCount() const override { return 1; }
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TImpSpecEquipment::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// Follows a duct that moved, and tells nobody.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int DrawSnapGeometry(QXGiExplodeDrawBase& stream) const override { return ExplodeOrDraw2d(stream); }
    /// The symbol is the plan: there is no outline to draw.
    int MakeCurves(TComplexCurve&) const override { return 1; }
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

    void GetKindName(CString& name) const override { name = L"VYX_HAIRLETS"; }
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    Status subGetClassID(CLSID* classId) const override;

    /// The centre, which moves it, a corner of its face, which starts drawing, and its label.
    EquipmentGrips Grips() const;
    /// Where the port lies: at the face for a side outlet, else the thickness above it, along "Normal".
    AcGePoint3d PortPoint() const;
    /// Its one port: at `PortPoint`, facing along "Normal".
    DuctPort Port() const;

private:
    /// The outlet's frame: x along "Vt5", z along "Normal", with its length, absolute width and height.
    Placement Frame(double absent) const;
    /// Whether the outlet faces sideways: its normal lies square to the UCS Z axis.
    bool FacesSideways() const;
    /// The placement of its blocks, which lie in the plan and face the duct. Writes the first-draw upgrade, and moves
    /// the port's entry in the connection record, and notes its new place for any joint set aside for undo, where that
    /// moves the port.
    BlockInsert PlaceBlock() const;
    void DrawPartBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, bool inPlan) const;
    /// The body stretched to the length, and the extension set at the body's point.
    void DrawFixedLenBlock(QXGiExplodeDrawBase& stream, AcDbObjectId block, const BlockInsert& insert) const;
    void DrawLabelText(QXGiExplodeDrawBase& stream) const;
    void Draw3dBody(QXGiExplodeDrawBase& stream) const;
    /// The block's text, which becomes the outlet's label.
    void CaptureLabelText(const AcDbEntity& text) const;
};

/// Whether the block is a fixed-length outlet's: beside its texts, two references, one of which holds a single point
/// (the body, which is stretched to the outlet's length) and the other none (the extension, set at that point).
PIPEBASE_API bool IsPartFixedLenArilets(const AcDbObjectId& block);
