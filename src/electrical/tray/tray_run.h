// The implementation of a cable-tray run: a straight or arc-shaped trough, tray or ladder with two ports, optionally
// covered and divided by partition boards, with the cables laid in it.
//
// Every operation reads the map into a `TrayRunShape` and answers from that. The class holds what needs the drawing:
// the joined neighbours, the connection record and the messages that carry an edit over to the network.
#pragma once

#include "electrical/tray/tray_run_shape.h"
#include "entity/imp_pipe_base.h"

class TDbECabletry;
struct RunLook;

class TEImpCabletry : public TDbImpPipeBase {
public:
    TrayRunShape Shape() const { return TrayRunShape::Read(Map()); }

    /// "槽式直通电缆桥架", with the word for the style.
    CString GetDisplayName() const;
    /// The unit direction of the boards at a point of an arc run: along its radial, the way that the boards face at
    /// "Mid". Left as it is without a board direction.
    void GetClapboardDirAt(const AcGePoint3d& point, AcGeVector3d& direction) const;

    // Ports and shape (tray_run.cpp).
    /// Also gives the port the run's width and height.
    int GetInterface(int index, TInterface& port) const override;
    using TDbImpPipeBase::GetInterface;
    /// A run's port names whatever its map keeps for that end, whoever the record names there.
    bool MayAnswerPartner(int index, AcDbObjectId partner) const override;
    /// Turns "Normal" with the run when one end moves out of the plane that it shared with the other.
    void UpdateNormal(const AcGePoint3d& from, const AcGePoint3d& to) override;
    void CopyPropertiesFrom(AcDbEntity* source, unsigned flags) override;
    /// A fresh copy starts free: the partners in its map are its original's, and its ports report them as they
    /// stand.
    std::int64_t UserCall(long code, void* data) override;

    int MakeCurves(TComplexCurve& outline) const override;
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// Both from one reading of the shape and the look: drawing the outline writes nothing.
    void MakePlanCurves(TComplexCurve* outline, TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    std::unique_ptr<CoverArea> MakeCoverArea() const override;
    /// Where "ShowCntLine" is 0, drops the end edge at each port that is joined to anything but another run. A
    /// partner cleared to the null id joins nothing.
    void RemoveConnectedEndEdges(TComplexCurve& outline) const;
    Status subIntersectWith(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                            AcGePoint3dArray& points) const override;
    /// Where the other entity meets the centre line or an edge of the outline, arcs included.
    Status IntersectWithOutline(const AcDbEntity* other, AcDb::Intersect type, const AcGePlane* projection,
                                AcGePoint3dArray& points) const;

    // The body (tray_run_body.cpp in this folder draws it).
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// The straight box between the ends, also for an arc; none for a run with a single grip.
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    /// The lower end, and the higher one raised by the height of the walls as seen from above.
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;
    /// The body's faces and the laid cables that the cut meets.
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    // The user's edits (tray_run_editing.cpp).
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subTransformBy(const AcGeMatrix3d& transform) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    // Following a neighbour (tray_run_following.cpp).
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    // Tips, list text and XML (tray_run_description.cpp).
    void GetTips(CMapStringToString& tips) const override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    CString GetXmlUntransformed() const;
    Status subGetClassID(CLSID* classId) const override;

private:
    /// What `MakeCurves` and `GetCurvesInSide` append, and answer, for the shape and look read from the map.
    int AppendOutline(const TrayRunShape& run, const RunLook& look, TComplexCurve& outline) const;
    static int AppendInnerLines(const TrayRunShape& run, const RunLook& look, TComplexCurve& innerLines);

    /// The names of the cables laid in the tray, in the order stored.
    std::vector<CString> LaidCables() const;

    // The steps that edits are made of.

    /// Puts one end elsewhere. The arc still passes through its middle point, which `recentre` moves to the middle of
    /// the new arc.
    void MoveEnd(int index, const AcGePoint3d& to, bool recentre) const;
    /// Moves the whole run and its entry in the record, and tells the neighbours if `grip` says how.
    void MoveWhole(const AcGeVector3d& offset, std::optional<TDb::Position> announcedAs) const;
    /// Turns the boards' direction as the chord turns from `before` to `after`.
    void RotateClapboardMainBr(const AcGeVector3d& before, const AcGeVector3d& after) const;
    void MoveEndGrip(int index, const AcGeVector3d& offset, bool recentre) const;
    void MoveMiddleGrip(const AcGeVector3d& offset) const;
    void StartDrawingAtGrip(TDb::Position grip) const;
    /// The direction that a drag of the middle grip may not move along: square to the branches of the elbows, tees
    /// and crosses that the run joins. Nothing when there are none, or they disagree.
    std::optional<AcGeVector3d> GetNeighbourMoveDir() const;

    int OnPortMoved(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    int OnTransformed(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
};
