// The tray reducer: a straight piece that joins two trays of different width, and maybe height, with their floors in
// one plane. It keeps its shape when it is edited: every edit moves or turns it whole.
#pragma once

#include "electrical/common/named_fitting.h"

class TEImpCabReducer : public TEImpNamedTrayFitting {
public:
    int GetInterfaceCount() const override { return 2; }

    /// The centre line, in plan only, and the partition boards. 0 when the two lists of boards differ in length.
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// A face for each part between two stations in plan; end-on, the faces between the two sections' walls.
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;

    /// Only a reducer of a kind that it knows moves, or starts drawing from a port.
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;

    /// Its end points are the starts of every line it draws, cover and inner section lines included, then its ports.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    /// None: a stretch that takes one end leaves the reducer, whose length is fixed, where it is. So the tray
    /// fittings' stretch is passed by for the implementation base's, which has no points.
    // NOLINTBEGIN(bugprone-parent-virtual-call)
    Status subGetStretchPoints(AcGePoint3dArray& points) const override {
        return TDbImpBase::subGetStretchPoints(points);
    }
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override {
        return TDbImpBase::subMoveStretchPointsAt(indices, offset);
    }
    // NOLINTEND(bugprone-parent-virtual-call)

    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// The closed hull of the plain and offset kinds; the flat-bottom kind has none.
    int GetXBaseShell(TXShell& shell) const override;
    /// The start, and the end raised by "H".
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;

    CString GetXml(const AcGeMatrix3d& transform) const override;
    /// As stored, with the boards' rows whether they are shown or not.
    CString GetXmlUntransformed() const;

protected:
    const tray::FittingDescription& Description() const override;
    tray::Ports PlacePorts() const override;
    /// Its axis, offset and board directions: every reader takes their sense only.
    std::span<const keys::Key> VectorKeys() const override;
    int MakeOutline(TComplexCurve& outline) const override;
    std::optional<AcGePoint3d> Center() const override;
    /// Only a reducer that names a kind and has its normal has grips; the move grip stands between its ports, whatever
    /// the kind.
    tray::Ports GripPorts() const override;
    /// The way to draw on is the reducer's axis, and the new tray takes the port's size.
    std::optional<TInterfaceModifyMsg> DrawingMessage(int port) const override;
    /// What the body draws, also for a ladder.
    std::vector<Quad> SectionFaces() const override;
};
