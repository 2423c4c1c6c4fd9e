#pragma once

#include "core/export.h"
#include "entity/imp_base.h"

class PaletteRequest;
struct PaletteRow;

/// The base of every piece of equipment, and a working generic one itself: its ports are the texts under "Intf" and
/// its body the shapes under "Body", placed by "Xform". Equipment is no curve: it answers curve queries with eOk and
/// nothing. Exported, as a sibling's equipment derives from it.
class PIPEBASE_API TImpSpecEquipment : public TDbImpBase {
public:
    int GetInterfaceCount() const override;
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;

    virtual Status setNormal(const AcGeVector3d& /*normal*/) { return Acad::eOk; }
    /// An absent "Normal" lies along neither.
    int IsNormalAlongUcsX() const;
    int IsNormalAlongUcsY() const;

    /// Answers 1 when it has drawn the plan itself. On 0 the entity draws `MakeCurves` and `GetCurvesInSide`.
    virtual int ExplodeOrDraw2d(QXGiExplodeDrawBase& /*stream*/) const { return 0; }
    /// Follows the plan in either case.
    virtual int DrawLabel2d(QXGiExplodeDrawBase& /*stream*/) const { return 0; }
    /// What `subGetOsnapPoints` snaps to.
    virtual int DrawSnapGeometry(QXGiExplodeDrawBase& /*stream*/) const { return 0; }
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;

    /// These three go by the body box and the shell. The last two are offered in some editions only.
    Status subGetGeomExtents(AcDbExtents& extents) const final;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    virtual Status TransformBy(const AcGeMatrix3d& /*transform*/) { return Acad::eOk; }
    Status subTransformBy(const AcGeMatrix3d& transform) final { return TransformBy(transform); }
    Status subGetGripPoints(AcGePoint3dArray& /*points*/) const override { return Acad::eOk; }
    Status subMoveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d&) override { return Acad::eOk; }
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    void GetKindName(CString& name) const override { name = L"VYX_sEEQUIPMENT"; }
    virtual void GetGripText(int /*index*/, CString& /*text*/) const {}
    virtual void SetSubText(long /*index*/, const CString& /*text*/) {}

protected:
    /// Moves the placement of the generic ports and body along with a transform of the equipment.
    void CarryPlacement(const AcGeMatrix3d& transform) const;
    /// The palette's row of the insertion point "Pt0": a point entered there moves the whole equipment to it.
    PaletteRow OriginRow(PaletteRequest& request);

    Status CurveAnswer(std::optional<Status> /*fromCurve*/) const override { return Acad::eOk; }

private:
    bool GetShellSection(const QXGeSectionPlane& cut, TObjSectionRecords& records) const;
    bool GetBlockSection(const QXGeSectionPlane& cut, TSectionFills& fills) const;
};
