// The four-way tray cross. Two of its ports lie on the main axis and two on the minor one; it may reduce, giving each
// arm a width of its own, and its minor axis may run at a slant. It lies level, or stands upright ("Cross" 2).
#pragma once

#include "electrical/common/tray_fitting.h"

class TEImpCabCross : public TEImpTrayFitting {
public:
    int GetInterfaceCount() const override { return 4; }
    using TEImpTrayFitting::GetInterface;
    /// Names only a partner that the map keeps for the port's axis, so that a run kept for a minor port is never taken
    /// at a main one, nor the other way round; and one kept for the other port of the axis only while that port is
    /// joined elsewhere.
    int GetInterface(int index, TInterface& port) const override;
    /// Only a partner that one of the port's keys holds.
    bool MayAnswerPartner(int index, AcDbObjectId partner) const override;
    /// Any neighbour's direction will do at a port that lies on one of the axes.
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    /// Frees the first port that holds the partner, and only that one.
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;

    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    /// Rounded corners are arcs in it.
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    std::unique_ptr<CoverArea> MakeCoverArea() const override;
    /// The middle, and the middle raised by the height.
    Status GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const override;

    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    /// The closed box of a square cross of one width, whatever its corners, slant or reduction.
    int GetXBaseShell(TXShell& shell) const override;

    void GetKindName(CString& name) const override;
    void GetTips(CMapStringToString& tips) const override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;
    CString GetXmlUntransformed() const;

private:
    /// What the covering polyline and faces are both worked out from: the outline, which notes values in the map as it
    /// is made.
    struct CoverReading {
        /// The cross's own, which outlives the reading.
        const TDbXDataMap* map = nullptr;
        TComplexCurve outline;
        int edgeCount = 0;
    };
    CoverReading ReadCover() const;
    static std::unique_ptr<AcDbPolyline> CoverBoundary(const CoverReading& reading);
    static int AppendCoverFaces(const CoverReading& reading, std::vector<Quad>& faces);

protected:
    tray::Ports PlacePorts() const override;
    int MakeOutline(TComplexCurve& outline) const override;
    std::span<const TDb::Position> GripOrder() const override;
    /// On the arms as drawn: a level cross drawn with a slanted minor branch shows its minor grips at that branch's
    /// ends, even where its ports lie square to the main axis. An upright cross shows them on "MajBr" and "MinBr".
    tray::Ports GripPorts() const override;
    /// A drag is told from where its grip stood and tested against the axes that the grips stand on: an upright
    /// cross's "MajBr" and "MinBr", every other cross's ports.
    tray::Ports DragPorts() const override;
    bool AnnouncesDrag(TDb::Position grip, const AcGeVector3d& offset) const override;
    /// An upright cross tells of its grips' ports, facing along "MajBr" or "MinBr".
    std::optional<TInterfaceModifyMsg> DrawingMessage(int port) const override;
    /// A neighbour's drag always takes the whole cross, and its other neighbours, along.
    tray::Following HowToFollow(const TInterfaceModifyMsg&) const override { return tray::Following::kCarry; }
    /// The minor ports lie to either hand of the main axis, so a mirror exchanges what belongs to them.
    void TransformKeys(const AcGeMatrix3d& transform) override;
    /// Every reader takes the axes' sense only; the normal keeps its length, since the walls rise by it times H.
    std::span<const keys::Key> VectorKeys() const override;
    /// The middle, the main direction and the normal, whatever its kind.
    bool CanTransform() const override {
        return tray::HasKeys(Map(), {keys::kMid, tray::kMainDirection, keys::kNormal});
    }

private:
    CString GetDisplayName() const;
    tray::Ports UprightGripPorts(tray::Ports ports) const;
};
