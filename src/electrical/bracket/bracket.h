// The implementation of the hangers (kind 26) and supports (kind 27) that carry cable trays: a pillar, the arms on
// which the trays sit, and under a hanger's pillar a base plate. In plan it is the arm line and a symbol block.
//
// A bracket has no ports and sends no messages: it moves and turns whole, and nothing follows it.
#pragma once

#include "electrical/bracket/bracket_shape.h"
#include "entity/imp_spec_equipment.h"

class TEImpBracket : public TImpSpecEquipment {
public:
    BracketShape Shape() const { return BracketShape::Read(Map()); }

    void GetKindName(CString& name) const override { name = L"VYX_BRACKET"; }
    void GetGripText(int index, CString& text) const override;

    /// The arm lines and the symbols; a double-row hanger's two rows reach out from its pillar.
    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    /// eInvalidInput for a kind that is neither a hanger nor a support.
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;
    /// The pillar's foot and the arm line's start.
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

    /// The one grip, at "Start", and the one stretch point, "Mid". Either moves the whole bracket.
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// Carries every point and direction, and the sizes; the symbols turn as the arm line does.
    Status TransformBy(const AcGeMatrix3d& transform) override;
    /// Only the nearest point, on the arm line or the symbols' lines.
    /// The box of the body's faces, which the geometric extents are.
    int GetBodyBox(AcDbExtents& box) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    Status subGetClassID(CLSID* classId) const override;

private:
    void DrawArm(const AcGePoint3d& from, const AcGePoint3d& to, QXGiExplodeDrawBase& stream) const;
    void DrawSymbol(const AcGePoint3d& at, keys::Key rotation, QXGiExplodeDrawBase& stream) const;
};
