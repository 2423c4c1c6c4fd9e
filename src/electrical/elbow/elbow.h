// The implementation of a cable-tray elbow: a trough, tray or ladder that turns a run flat or upright, by 90° or 135°,
// sideways, or with arms of two widths. It is rigid: it moves and turns whole, by itself or with a neighbour.
//
// Every operation reads the map into an `ElbowShape`; the outline, the body and the envelope are computed from it. A
// code without a shape (11 to 14) has a name and two ports at the origin, and draws nothing.
#pragma once

#include "electrical/common/tray_fitting.h"
#include "electrical/elbow/elbow_plan.h"
#include "electrical/elbow/elbow_shape.h"

class TEImpCabElbow : public TEImpTrayFitting {
public:
    std::optional<elbow::ElbowShape> Shape() const { return elbow::ElbowShape::Read(Map()); }

    /// The code's name with the word for the style; empty for a code outside 1 to 15.
    CString GetElbowName() const;
    void GetKindName(CString& name) const override;

    int GetInterfaceCount() const override { return 2; }
    // Ports. Those found by a point also accept the plan place of a code-4 elbow's sloping end, and find what is
    // joined at the real one.
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    using TEImpTrayFitting::GetInterface;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TEImpTrayFitting::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// The vertical span only: x and y are those of "Mid".
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;

    // Plan (elbow_plan.cpp draws it).
    int MakeCurves(TComplexCurve& outline) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    std::unique_ptr<CoverArea> MakeCoverArea() const override;
    /// Boards in "EdageWidth", every other line in "CenLineWidth", those that were there before included.
    int GetCurvesInSide(TComplexCurve& lines) const override;

    // Body and envelope.
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int GetXBaseShell(TXShell& shell) const override;
    /// The box of the envelope's corners.
    int GetBodyBox(AcDbExtents& box) const override;
    /// The upright elbows whose walls are one profile, and the side elbows, are cut as their sheet-metal body in every
    /// style, face by whole face; the others as their body is drawn.
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    // Editing. A code without a shape answers status 3 to grips and snaps.
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    /// Those of a plain level elbow whatever the code: M − a·(L − B/2), M, M + b·(L − B/2). Only their index counts,
    /// since a stretch point moves as the grip of its index, and every grip moves the elbow whole.
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    // Tips, list text and XML (elbow_description.cpp).
    void GetTips(CMapStringToString& tips) const override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    /// Writes the legs' vectors and "Mid" back also where they were absent, as the zero vector and the origin they
    /// were read as; the legs' vectors are carried as the vectors they are, their length being read by nothing.
    Status subTransformBy(const AcGeMatrix3d& transform) override;
    /// The stored values, without the ports.
    CString GetXmlUntransformed() const;

protected:
    tray::Ports PlacePorts() const override;
    /// Its legs and boards: every reader takes their sense only.
    std::span<const keys::Key> VectorKeys() const override;
    int MakeOutline(TComplexCurve& outline) const override;
    tray::Ports GripPorts() const override;
    tray::Ports SnapPorts() const override;
    std::optional<TInterfaceModifyMsg> DrawingMessage(int port) const override;
    /// A right-angled elbow follows only drags along or across its first leg, and carries its neighbours whole; any
    /// other elbow follows every drag and pulls its neighbours' ends.
    /// The faces of the body as drawn.
    std::vector<Quad> SectionFaces() const override;
    tray::Following HowToFollow(const TInterfaceModifyMsg& message) const override;
    /// When it runs along one leg and across the other.
    bool AnnouncesDrag(TDb::Position grip, const AcGeVector3d& offset) const override;
    /// Where they lie in plan; a 135° elbow's as wide as "MinBrB" where that exceeds "MajBrB", else as "B".
    tray::Ports DragPorts() const override;

private:
    /// Where a code-4 elbow's sloping end lies in plan, level with "Mid"; nothing for any other code.
    std::optional<AcGePoint3d> SlopedPortInPlan() const;
    /// The real port for the plan place of a code-4 elbow's sloping end; any other point as it is.
    AcGePoint3d RealPortPoint(const AcGePoint3d& at) const;
    elbow::Outline Outline() const;

    /// What the covering polyline and faces are both worked out from: the outline only where there is a shape, which
    /// notes its points in the map as it is worked out.
    struct CoverReading {
        std::optional<elbow::ElbowShape> shape;
        elbow::Outline outline;
    };
    CoverReading ReadCover() const;
    static std::unique_ptr<AcDbPolyline> CoverBoundary(const CoverReading& reading);
    static int AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces);
};
