#pragma once

#include <array>
#include <memory>
#include <vector>

#include "hvac/equipment/stored_ports.h"

class TDbHvacEquipment;

/// An air-handling unit put together from box segments laid along its main direction. A vertical unit turns up at
/// its bend segment and runs back above its lower run. It shows as a side view only, or as a plan view with a 3D
/// counterpart; each segment is drawn from its own block by an equipment entity that the unit keeps for the purpose.
class THImpHvacEGroup : public StoredPortEquipment {
public:
    THImpHvacEGroup();
    ~THImpHvacEGroup() override;

    int GetInterface(int index, TInterface& port) const override;
    using StoredPortEquipment::GetInterface;
    /// Follows a neighbour that moved a joined port: segments, ports and label go along.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    int ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override;
    Status ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override;
    int MakePolyCurveFaces(std::vector<Quad>&) const override { return 0; }
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;

    Status TransformBy(const AcGeMatrix3d& transform) override;
    /// Both ends of the run, which move it, and in a plan view a start-drawing grip at each port.
    EquipmentGrips Grips() const override;
    TDb::Position ExplainGripIndex(int index) const override;
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The unit has no stretch points.
    Status subGetStretchPoints(AcGePoint3dArray&) const override { return Acad::eOk; }
    Status subMoveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d&) override { return Acad::eOk; }
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    int OPMInfo(const wchar_t* key, TDb::OPMInfo* info) override;
    void subList() const override;
    CString GetXml(const AcGeMatrix3d& transform) const override;

    // The unit's measures, in metres as its segments keep them.
    int GetSegmentCount() const;
    const TDbXDataMap* Segment(int index) const;
    /// The segment, or an empty map where it cannot be read, so that each of its keys takes its default.
    const TDbXDataMap& SegmentOrEmpty(int index) const;
    /// The bend segment of a vertical unit, or -1.
    int BendIndex() const;
    double GetUnitLength() const;
    double GetUnitWidth() const;
    double GetUnitHeight() const;
    /// The segment's centre, then its corners: start left, end left, end right, start right, in millimetres. Unless
    /// `full`, the far end moves by `extension` along the main direction.
    std::array<AcGePoint3d, 5> GetSegmentFootprint(const TDbXDataMap& segment, double extension, bool full) const;

protected:
    double PortReach() const override { return kPortTolerance; }
    /// Port 0's neighbour is under "IdCNT0".
    std::wstring PartnerKey(int port) const override;
    bool AcceptsPartner(const AcDbObject& partner) const override;

private:
    /// Moves or turns the whole unit: its segments, its ports and its points.
    void CarryUnit(const AcGeMatrix3d& transform) const;

    struct Body {
        AcGePoint3d start;  ///< the centre of its start face
        AcGeVector3d along;
        double length, width, height;
    };
    /// One box for a straight unit, the lower and the upper run for one with a bend.
    std::vector<Body> Bodies(bool boxOfBoth) const;

    void DrawSegment(QXGiExplodeDrawBase& stream, int index, const TDbXDataMap& copy, const AcGeMatrix3d* mirror,
                     bool in3d) const;
    /// A segment's sub-map, as read, with its place in the list, whose block key it keeps.
    struct SegmentCopy {
        int index;
        TDbXDataMap map;
    };
    /// The segments that can be read, in order.
    std::vector<SegmentCopy> SegmentCopies() const;
    /// The segment's footprint as four lines: A to B, C2 to D, A to D, B to C2.
    void DrawSegmentFootprint(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment, double extension,
                              bool full) const;
    /// Its label, then its footprint; nothing for a segment without a name.
    void DrawSegmentOutline(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment, double extension, bool full) const;
    /// Every segment's footprint, then every segment's label.
    void DrawSegmentOutlines(QXGiExplodeDrawBase& stream, const std::vector<SegmentCopy>& segments) const;
    /// The side view from the segments' blocks, each segment turned already.
    void DrawSideViewBlocks(QXGiExplodeDrawBase& stream, std::vector<SegmentCopy>& segments) const;
    void DrawSegmentLabel(QXGiExplodeDrawBase& stream, const TDbXDataMap& segment) const;
    void DrawPlanView(QXGiExplodeDrawBase& stream) const;
    void DrawUnitLabel(QXGiExplodeDrawBase& stream) const;

    std::unique_ptr<TDbHvacEquipment> segment_;
};
