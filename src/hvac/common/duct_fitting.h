// The base of the duct fittings. A family states its layout once and says where its ports are:
//
//     const FittingLayout& Layout() const override {
//         static const FittingLayout kLayout = {
//             TDb::kOffset, L"VYX_HOFFSET", {kStartPoint, kEndPoint},
//             {.points = {kStartPoint, kEndPoint}, .directions = {kStartDirection, kEndDirection}, .sizes = {...}}};
//         return kLayout;
//     }
//     DuctPorts ReadPorts() const override { return {StoredPort(kStartPoint, out, kStartWidth, keys::kHeight), ...}; }
//
// Joining, following a neighbour, transforms, stretching, grips, end snaps and the clip boundary follow from those two.
// A family overrides where it differs, and adds `FollowSizeMsg` (see "port_change.h"), its shape and its description
// (see "fitting_description.h").
#pragma once

#include "connection/kept_ports.h"
#include "entity/imp_spec_fitting.h"
#include "entity/object_kind.h"
#include "entity/port_positions.h"
#include "entity/shape_keys.h"
#include "hvac/common/connected_moves.h"
#include "hvac/common/duct_ports.h"
#include "hvac/common/fitting_keys.h"

struct FittingLayout {
    TDb::ObjectKind kind;
    const wchar_t* kindName;
    /// The key of each port's position, in port order.
    std::vector<keys::Key> portPoints;
    /// Everything that a transform carries, the port positions included.
    ShapeKeys shape;
    /// Whether `ReadPorts` puts each port at the map's point under its key, so that a port is found at a point from
    /// those points alone, without reading the rest of the ports.
    bool portsAtPoints = false;
};

class DuctFitting : public TImpSpecFitting, public PortPositionSource {
public:
    /// The implementation as a duct fitting, or null. Each type of implementation is cast once: a later one of that
    /// type is told by its type alone, where a cast across the fitting's bases would cost some hundreds of instructions
    /// at every draw.
    static const DuctFitting* Of(const TDbImpBase* imp);

    virtual const FittingLayout& Layout() const = 0;
    /// One for each of the layout's port positions.
    virtual DuctPorts ReadPorts() const = 0;
    /// `ReadPorts`, kept while the joints are rebuilt.
    MapReading<DuctPorts> KeptPorts() const;

    /// Rectangular when the map does not say.
    SectionShape Section() const { return Map().Get(keys::kSection, SectionShape::kRectangular); }
    bool IsRound() const { return Section() == SectionShape::kRound; }

    int GetInterfaceCount() const override { return static_cast<int>(Layout().portPoints.size()); }
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterfaceAt(const AcGePoint3d& at) const override;
    /// From one reading of the ports, which `GetInterface` by index reads again for each.
    std::vector<AcGePoint3d> PortPositions() const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TImpSpecFitting::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    /// The outline of `MakePolyCurve`, grown by the drawing's margin.
    Status GetClipBoundary(QXGePoly2D& boundary) const override;
    bool IsMeClip() const override { return true; }

    Status subTransformBy(const AcGeMatrix3d& transform) override;
    /// A new port point from the palette: the whole fitting moves by its own transform, and the neighbours joined to
    /// it follow.
    virtual void MoveWhole(const AcGeMatrix3d& translation);
    /// The ports, then a start-drawing grip outside each.
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    /// The first index counts: `HandOverGrip` for a port, `StartDrawingAt` for the grip outside it.
    Status subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The ports.
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    /// A fitting moves whole when all of its stretch points are caught, and else not at all.
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    /// The ports, for the end snap.
    Status subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                             AcGePoint3dArray& points) const override;

    /// Without outline widths, whatever "EdageWeight" says.
    Status DrawOutline2d(QXGiExplodeDrawBase& stream) const override { return DrawOutlineEdge(stream, 0); }

    void GetKindName(CString& name) const override { name = Layout().kindName; }
    Status subGetClassID(CLSID* classId) const override;

protected:
    /// A port of the fitting's own section. What the map lacks is zero.
    DuctPort StoredPort(keys::Key point, const AcGeVector3d& out, keys::Key width, keys::Key height) const;

    // Following a neighbour. The first two are called only while "AutoOffset" is on and for messages addressed to this
    // fitting, the first only for an offset that is not zero. They answer whether they passed anything on.

    /// `MoveAndPassOn`, when the message comes from a grip that moves a port.
    virtual int FollowMoveMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    virtual int FollowTransformMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers);
    /// Is called for every size message: test `IsAddressee` where that matters.
    virtual int FollowSizeMsg(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) = 0;

    bool IsAddressee(const TInterfaceModifyMsg& message) const { return message.GetMsgOperateOn() == OwnerId(); }
    /// Moves the whole fitting and asks each partner to follow.
    int MoveAndPassOn(const AcGeVector3d& offset, TInterfaceModifyMsgs& answers) const;
    /// Appends a copy of the message for each partner, at its port. Call it before the ports move.
    int PassOn(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) const;

    // The fitting's own edits.

    /// Moves the whole fitting and its entries in the connection record, and tells nobody.
    void Translate(const AcGeVector3d& offset) const;
    /// Queues the message that has the neighbours follow a grip which moved the whole fitting.
    void AnnounceGripMove(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset) const;

    /// Calls `edit`, which may move ports. Their entries in the record and their partners go along.
    template <class Edit>
    void Reshape(Edit edit) const;
    /// Ends a palette edit that has moved other objects: the owner cannot be drawn while the palette holds it open.
    void CloseAndRedraw() const;

    // Grips.

    /// The grip that stands for a port: start, end, first branch, second branch.
    static TDb::Position PortGrip(int port);
    /// The port of such a grip or of a start-drawing grip, provided that the fitting has it.
    std::optional<int> PortOfGrip(TDb::Position grip) const;

    struct DraggedGrip {
        TDb::Position grip;
        /// A second grip of the main run is dragged with it.
        bool withAnother = false;
    };
    /// The only grip, or of several the last two that belong to the main run, named by the earlier one.
    std::optional<DraggedGrip> ChooseGrip(const AcDbIntArray& indices) const;

    /// What a sibling module's command is to preview.
    struct Preview {
        TDb::ObjectKind kind;
        int variant = 0;
    };
    TInterfaceModifyMsg PreviewMessage(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset,
                                       Preview preview) const;
    /// Leaves the fitting as it is and hands the drag over to the sibling module's command that re-places fittings.
    void HandOverGrip(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset) const;
    /// Starts the duct drawing command. When none is set it does nothing and answers `eNotApplicable`.
    Status StartDrawingAt(const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset,
                          Preview preview) const;
};

template <class Edit>
void DuctFitting::Reshape(Edit edit) const {
    const DuctPorts before = ReadPorts();
    const JointsBeforeEdit joints(*this);
    edit();
    RecordPortMoves(*this, before, ReadPorts());
    joints.MoveConnectedObjects();
}
