#pragma once

#include "hvac/equipment/stored_ports.h"

/// A piece of equipment drawn from blocks: a fan coil, a radiator, an air-conditioning unit. Its plan is the plan
/// block, its body the 3D block, both placed at "Pt0", turned to "Vt5" and scaled to the equipment's size; its ports
/// are records in its map.
class THImpHvacEquipment : public StoredPortEquipment {
public:
    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int DrawSnapGeometry(QXGiExplodeDrawBase& stream) const override;
    int DrawLabel2d(QXGiExplodeDrawBase& stream) const override;
    /// Both are the plan block's lines, but for those of colour 3.
    int MakeCurves(TComplexCurve& outline) const override { return GetBlockCurves(outline); }
    int GetCurvesInSide(TComplexCurve& innerLines) const override { return GetBlockCurves(innerLines); }
    int GetBlockCurves(TComplexCurve& curves) const;
    /// The outer boundary of those lines.
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    Status GetClipBoundary(QXGePoly2D& boundary) const override;
    bool IsMeClip() const override { return true; }

    Status TransformBy(const AcGeMatrix3d& transform) override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

    /// Whether a port lies at either end of the line, seen in plan and within 2.
    int HasInterfaceAtLineEnd(const AcDbEntity& entity, const AcGeMatrix3d* transform) const;

private:
    /// Null while the owner is being dragged, which needs nothing but the whole block.
    bool IsDragged() const;
    /// The block's own coordinates onto the drawing's.
    AcGeMatrix3d GetBlockTransform() const;
};
