// The base of the tray elbow, tee, cross, reducer and offset. A family supplies its ports, its bare outline and its
// shell; grips, snaps, the finished outline, the polyline, the body box and the section are derived from those here.
#pragma once

#include "electrical/common/joined_fitting.h"

class TEImpTrayFitting : public TEImpJoinedFitting {
public:
    /// The bare outline without the edges at joined ports, if the map says so, in the map's width and colour.
    int MakeCurves(TComplexCurve& outline) const override;
    /// Straight from corner to corner of the bare outline.
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    /// The box of the shell.
    int GetBodyBox(AcDbExtents& box) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    /// Only the first grip counts. It moves the whole fitting, unless it is one that starts drawing.
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The grips that move the fitting; they stretch as they drag.
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// End, middle, perpendicular and nearest points. The status is 1 with or without them.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    Status subGetClassID(CLSID* classId) const override;

protected:
    /// Fills an empty chain and answers how many of its leading elements are the outline proper. Any others are lines
    /// within it, which keep their own width and colour.
    virtual int MakeOutline(TComplexCurve& outline) const = 0;
    /// Removes the first edge through each port that answers by point with a partner.
    virtual void RemoveConnectedEndEdges(TComplexCurve& outline) const;
    /// Whether the outline takes "LineColor".
    virtual bool HasLineColor() const { return true; }
    /// What a section cuts: by default the shell.
    virtual std::vector<Quad> SectionFaces() const;

    /// The move grip and the middle snap: by default "Mid".
    virtual std::optional<AcGePoint3d> Center() const;
    /// What each grip does, by index. By default: first port, move, second port, and the two that start drawing.
    virtual std::span<const TDb::Position> GripOrder() const;
    /// The ports as the grips show them: a start-drawing grip lies ten pixels from its port, against `out`. A drag
    /// still moves and tells of the ports themselves.
    virtual tray::Ports GripPorts() const { return PlacePorts(); }
    /// Whether the neighbours are told of a drag; if not, they are left behind. By default when it runs along or across
    /// the first port.
    virtual bool AnnouncesDrag(TDb::Position grip, const AcGeVector3d& offset) const;
    /// The ports from which a drag of a port grip is told: by default where they are.
    virtual tray::Ports DragPorts() const { return PlacePorts(); }
    /// The point that the message of a drag carries, asked after the move: by default where the grip was.
    virtual AcGePoint3d DragMessagePoint(const AcGePoint3d& gripBefore) const { return gripBefore; }
    /// What the drawing command is told by the start-drawing grip of a port: by default its place and direction.
    /// Nothing, for a grip that is not to act when it is dragged.
    virtual std::optional<TInterfaceModifyMsg> DrawingMessage(int port) const;
    /// How far in from its port a start-drawing grip stands.
    static constexpr int kDrawGripPixels = 10;
    /// Where a port's start-drawing grip stands: by default a few pixels in from the port, against its unit direction.
    virtual AcGePoint3d DrawGripPoint(const tray::Port& port) const;
    /// The end snaps that follow the outline's corners.
    virtual tray::Ports SnapPorts() const { return PlacePorts(); }

    /// Both search the finished outline and the inner lines.
    int GetNearestOsnap(const AcGePoint3d& pick, AcGePoint3d& nearest) const;
    int GetPerpendicularOsnap(const AcGePoint3d& pick, const AcGePoint3d& last, AcGePoint3d& foot) const;

private:
    AcGePoint3d GripPoint(TDb::Position grip, const tray::Ports& ports) const;
    bool MakeSnapCurves(TComplexCurve& curves) const;
};
