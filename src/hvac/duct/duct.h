// The implementation of a duct: one straight or bent run of rectangular, round or flat-oval section.
//
// Every operation reads the map into a `DuctShape` and answers from that. The class itself holds what needs the
// drawing: the connection record, the messages to neighbours and the attached labels.
#pragma once

#include "connection/kept_ports.h"
#include "entity/imp_pipe_base.h"
#include "hvac/duct/duct_shape.h"

class AcDbArc;
class DuctPlan;
class PaletteRequest;
class TDbHvacDuct;

class THImpHvacDuct : public TDbImpPipeBase {
public:
    DuctShape Shape() const { return DuctShape::Read(Map()); }
    /// `Shape`, kept while the joints are rebuilt.
    MapReading<DuctShape> KeptShape() const;

    // Ports and shape (duct.cpp).
    int GetInterface(int index, TInterface& port) const final;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    /// The port at that end, as `GetInterface` answers it, of the duct as it was read into `duct`.
    int PortOf(const DuctShape& duct, DuctEnd which, TInterface& port) const;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// Both from one plan. Drawing the outline notes whether each end is joined; a plan reads those notes only while
    /// exploding, and then writes none, and otherwise asks the neighbours as the inner lines would have asked them.
    void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const override;
    /// Notes whether each end is joined, as drawing the outline does, without drawing it.
    void NoteJoints() const;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    std::unique_ptr<CoverArea> MakeCoverArea() const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// Without outline widths, whatever "EdageWeight" says.
    Status DrawOutline2d(QXGiExplodeDrawBase& stream) const override { return DrawOutlineEdge(stream, 0); }
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;
    Status GetClipBoundary(QXGePoly2D& boundary) const override;
    bool IsMeClip() const override { return true; }
    bool IsClipMe(const TEntityBase* other) const override { return other == nullptr; }

    // The duct as a curve (duct_curve.cpp).

    /// The axis of a bent duct; else 0. The arc runs counter-clockwise, so with a negative bulge it starts at "End".
    int InitArc(AcDbArc& arc) const;
    std::unique_ptr<AcDbCurve> MakeQueryCurve() const override;
    Status getPointAtParam(double param, AcGePoint3d& point) const override;
    Status getParamAtPoint(const AcGePoint3d& point, double& param) const override;
    Status getDistAtParam(double param, double& distance) const override;
    Status getDistAtPoint(const AcGePoint3d& point, double& distance) const override;
    Status getOffsetCurves(double distance, AcDbVoidPtrArray& curves) const override;
    Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                            AcGePoint3dArray& points) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    Status extend(bool atStart, const AcGePoint3d& to) override;
    Status extend(double param) override;

    // The user's edits (duct_editing.cpp).
    Status subTransformBy(const AcGeMatrix3d& transform) override;
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    void CopyPropertiesTo(const AcDbObjectIdArray& targets, unsigned flags) override;

    // Following a neighbour (duct_following.cpp).
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    // Palette, list text and XML (duct_description.cpp).
    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    Status subGetClassID(CLSID* classId) const override;

private:
    enum class Drag { kGrip, kStretch };

    std::unique_ptr<DuctPlan> Plan() const;
    /// The plan as far as its covering area goes, which of the look takes only whether the duct is one line.
    std::unique_ptr<DuctPlan> CoverPlan() const;
    Mesh Walls(double step) const;

    // The steps that edits are made of (duct_changes.cpp).

    /// Null for the plain pipe entity that a transformed copy can be.
    TDbHvacDuct* OwnerDuct() const;
    void SetEnd(DuctEnd which, const AcGePoint3d& point) const;
    /// Keeps an arc on its side when the normal turns over.
    void ChangeNormal(const AcGeVector3d& normal) const;
    /// Carries the ends, the directions and the bulge, but not the sizes.
    void Place(const AcGeMatrix3d& transform) const;
    /// Brings the entries in the connection record from where they were to the ports as they are now.
    void RecordPorts(const DuctShape& before) const;
    AcDbObjectId PartnerAt(const DuctShape& recorded, DuctEnd which) const;
    void MoveAirOutlets(const AcGeVector3d& offset) const;
    void UpdateLabels() const;
    void MoveAttachedLabels(const AcGeVector3d& offset) const;
    void TurnAttachedLabels(DuctEnd moved, const AcGeVector3d& offset) const;

    void MoveGrip(TDb::Position grip, const AcGeVector3d& offset) const;
    void MoveEndGrip(DuctEnd which, const AcGeVector3d& offset, Drag drag) const;
    void MoveWholeDuct(const AcGeVector3d& offset, Drag drag) const;
    void MoveSizeGrip(TDb::Position grip, const AcGeVector3d& offset) const;
    void MoveBulgeGrip(const AcGeVector3d& offset) const;
    void StartDrawingAtGrip(TDb::Position grip, const AcGeVector3d& offset) const;
    void ExtendArc(DuctEnd which, const AcGePoint3d& onCircle) const;

    bool FollowOffset(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const;
    void FollowSideways(const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const;
    void FollowObliquely(DuctEnd which, const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const;
    bool FollowTransform(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const;
    bool FollowSize(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const;

    void EditSize(PaletteRequest& request, keys::Key storedKey) const;
    void EditEnd(PaletteRequest& request, DuctEnd which) const;
};
