// The tray offset: a short piece whose two ends lie on parallel lines, to one side of the run ("Offset" 1 and 2) or
// higher or lower ("Offset" 3). It keeps its shape when it is edited: every edit moves or turns it whole.
#pragma once

#include "electrical/common/tray_fitting.h"

class TEImpCabOffset : public TEImpTrayFitting {
public:
    int GetInterfaceCount() const override { return 2; }
    /// Frees one port at a time, the start first.
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// Round the eight corners, whatever edges the outline leaves out or what it shows besides.
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    /// The two straight parts and the slanted one.
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;

    /// Its own transform carries the normal and the boards' direction as the vectors they are, scaled with it, and
    /// writes either where it had none, as a zero vector. The run's direction turns with it but keeps its length,
    /// since the start-drawing grips stand off the ports by it as stored.
    Status subTransformBy(const AcGeMatrix3d& transform) override;

    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// The closed prism over the eight corners, also for a ladder. It answers 0 with or without them.
    int GetXBaseShell(TXShell& shell) const override;
    /// The box of that prism.
    int GetBodyBox(AcDbExtents& box) const override;
    /// The lower port, and the higher one raised by the height.
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;

    /// An offset has no stretch points.
    Status subGetStretchPoints(AcGePoint3dArray&) const override { return Acad::eOk; }
    Status subMoveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d&) override { return Acad::eOk; }
    /// Its end points are the corners of the straight band from port to port, and the ports.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    void GetKindName(CString& name) const override;
    void GetTips(CMapStringToString& tips) const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    CString GetXmlUntransformed() const { return GetXml(AcGeMatrix3d()); }

protected:
    tray::Ports PlacePorts() const override;
    int MakeOutline(TComplexCurve& outline) const override;
    /// Only the edges at ports joined to tray runs.
    void RemoveConnectedEndEdges(TComplexCurve& outline) const override;
    /// A mirror also makes a level offset of the other hand, so that it keeps its shape.
    void TransformKeys(const AcGeMatrix3d& transform) override;
    std::optional<AcGePoint3d> Center() const override;
    std::span<const TDb::Position> GripOrder() const override;
    /// Along Mndir as stored.
    AcGePoint3d DrawGripPoint(const tray::Port& port) const override;
    /// Whichever grip was dragged, the start where it now is.
    AcGePoint3d DragMessagePoint(const AcGePoint3d&) const override { return Map().Get(keys::kStart, AcGePoint3d()); }
    /// Its body, since a ladder's shell is closed.
    std::vector<Quad> SectionFaces() const override;

private:
    CString GetDisplayName() const;
};
