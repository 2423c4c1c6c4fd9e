#pragma once

#include <optional>

#include "core/keys.h"
#include "hvac/equipment/stored_ports.h"

namespace dust_hood {

/// Where the port stands, under "I1": on the top, on the top against the nearest side, or on the front.
inline constexpr keys::Key kHoodForm = L"I1";
enum HoodForm : int { kTop = 1, kTopAgainstSide = 2, kSide = 3 };

}  // namespace dust_hood

/// The plan of a dust hood: where its port stands against its rectangular base.
struct HoodOutline {
    enum class Form { kTopPort, kSidePort };
    Form form = Form::kTopPort;
    /// Top port: the centre, then the base's corners, start left first. Side port: the centre, the start-drawing
    /// point, the port's centre, its two edges and the base's two far corners.
    std::vector<AcGePoint3d> points;

    bool HasTopPort() const { return form == Form::kTopPort && points.size() == 5; }
    bool HasSidePort() const { return form == Form::kSidePort && points.size() == 7; }
};

/// A hood that collects dust over a rectangular base and leads it to one round port, on its top or on its front.
/// Its geometry comes from its map alone.
class THImpHvacDeDustCover : public StoredPortEquipment {
public:
    /// "I13", but no more than there are records, except that port 0 counts without one.
    int GetInterfaceCount() const override;
    int GetInterface(int index, TInterface& port) const override;
    using StoredPortEquipment::GetInterface;

    int MakeCurves(TComplexCurve& outline) const override;
    /// For a hood whose port stands against its nearest side, this places the port there first.
    int GetCurvesInSide(TComplexCurve& innerLines) const override;
    std::unique_ptr<AcDbPolyline> MakePolyCurve() const override;
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    bool GetSection(const AcDbFace& cut, const AcGeVector3d& view, TObjSectionRecords& records,
                    TSectionFills& fills) const override;

    /// The centre, a start-drawing grip and a move grip for the port, the base's corners and the label.
    EquipmentGrips Grips() const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;
    Status TransformBy(const AcGeMatrix3d& transform) override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

    HoodOutline GetOutlinePoints() const;

protected:
    bool AcceptsPartner(const AcDbObject& partner) const override;

private:
    /// The 3D block as the description places it: at "Pt0", turned as "Vt5" in plan, scaled by "Vt7".
    AcGeMatrix3d DescribedBlock() const;
    /// Where the port is: its record's point, or the middle of the hood's top when there is no record.
    AcGePoint3d PortAt() const;
    void SnapPortToNearestSide() const;
    void MovePort(const AcGePoint3d& to) const;
    void MovePortGrip(const AcGeVector3d& offset) const;
};
