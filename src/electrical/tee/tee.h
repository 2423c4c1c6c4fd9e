// The tray tee: a main run and one branch, in eight shapes. It keeps its shape when it is edited: every edit moves or
// turns it whole.
#pragma once

#include "electrical/common/named_fitting.h"

class TEImpCabTee : public TEImpNamedTrayFitting {
public:
    int GetInterfaceCount() const override { return 3; }
    using TEImpNamedTrayFitting::GetInterface;
    /// Only a port that the record holds joined to one of the stored partners: a tee never joined has none.
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    /// At a port, along the main run or the branch, whichever port it is.
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    /// The neighbour is asked about the direction of the arm at that port.
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    using TEImpNamedTrayFitting::SetInterfaceRelation;
    /// Judges the neighbour's change, and finds its own neighbours, to a thousandth for the whole call.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    /// The centre lines that the view shows, then the lines within the outline, all as centre lines.
    int GetCurvesInSide(TComplexCurve& innerLines) const override;

    /// Through the corners of the outline; a level tee's round corners become quarter circles.
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    /// The faces that cover the outline, by kind and by the axis that the plane of its arms is square to.
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;

    /// Nothing for kind 6; 3, and nothing, for a "Tee" of no kind.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    /// The sheet-metal body of a trough or tray, or the rails and rungs of a ladder; kind 7 has no ladder.
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// The closed hull. It answers 0 also when it appended the faces, but for kind 7.
    int GetXBaseShell(TXShell& shell) const override;
    /// The box of the corners of the trough or tray body, in every style: the level tee's outline raised along
    /// "Normal" where it lies in plan, and the upright kinds' main box, opening and branch as an equal tee of width
    /// "B".
    int GetBodyBox(AcDbExtents& box) const override;
    /// Kinds 2, 4, 8 and 9 are cut as polygons of their own, the others as the faces of their body.
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    /// From "Mid" up by "H", and on along an upright branch.
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;

    CString GetXml(const AcGeMatrix3d& transform) const override;
    CString GetXmlUntransformed() const;

protected:
    const tray::FittingDescription& Description() const override;
    tray::Ports PlacePorts() const override;
    /// Its main run, branch and branch opening, taken as unit vectors first: every reader takes their sense only.
    std::span<const keys::Key> VectorKeys() const override;
    bool UnitsVectorKeys() const override { return true; }
    /// A neighbour's transform carries them as they are stored.
    std::span<const keys::Key> FollowedVectorKeys() const override { return VectorKeys(); }
    int MakeOutline(TComplexCurve& outline) const override;
    /// The line across each joined port's arm, or else the first edge through the port.
    void RemoveConnectedEndEdges(TComplexCurve& outline) const override;
    /// Its edges keep their own colour whatever "LineColor" holds.
    bool HasLineColor() const override { return false; }
    std::span<const TDb::Position> GripOrder() const override;
    /// The start-drawing grips lie along the arms, also where a branch's port leans off its axis.
    tray::Ports GripPorts() const override;
    /// Only a drag along the main run or the branch.
    bool AnnouncesDrag(TDb::Position grip, const AcGeVector3d& offset) const override;
    tray::Following HowToFollow(const TInterfaceModifyMsg& message) const override;
    /// The way on is from "Mid" to the port.
    std::optional<TInterfaceModifyMsg> DrawingMessage(int port) const override;
    /// What the body draws.
    std::vector<Quad> SectionFaces() const override;

private:
    /// The box of the trough or tray body's corners; 0, and the box as it was, when it draws nothing.
    int GetSolidBox(AcDbExtents& box) const;
};
