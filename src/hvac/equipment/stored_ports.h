// Equipment whose ports are records in its map ("XData1", counted by "I13"), each with its point, direction, type,
// size and name, and whose neighbours are kept under "IdCNT1", "IdCNT2", .... Block-based equipment, dust hoods,
// air-handling units and VRV units share these answers; each overrides where it differs.
#pragma once

#include "entity/imp_spec_equipment.h"
#include "entity/object_kind.h"
#include "entity/palette.h"

#include <array>
#include <string>
#include "hvac/equipment/grip_list.h"
#include "hvac/equipment/placement.h"

/// One port as its record holds it. What the record lacks is zero or empty.
struct PortRecord {
    AcGePoint3d at;
    AcGeVector3d out;
    int type = 0;
    double width = 0;
    /// A negative height marks a round port.
    double height = 0;
    CString name;
};

class StoredPortEquipment : public TImpSpecEquipment {
public:
    /// The stored count, but never more than there are records.
    int GetInterfaceCount() const override;
    /// The records' values; the connection record's where it holds the port joined to its neighbour. Always 1.
    int GetInterface(int index, TInterface& port) const override;
    int GetInterface(const AcGePoint3d& at, TInterface& port) const override;
    int HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const override;
    using TImpSpecEquipment::SetInterfaceRelation;
    int SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    int RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) override;
    /// Follows a neighbour that moved one of the joined ports: the whole equipment moves, and its other neighbours
    /// are asked to follow where the move runs along or across their ports.
    int NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) override;

    void GetKindName(CString& name) const override { name = L"VYX_DBHEQUIPMENT"; }
    /// The whole-object grip, a start-drawing grip at each port, the four corners of the footprint and the label.
    virtual EquipmentGrips Grips() const;
    Status subGetGripPoints(AcGePoint3dArray& points) const override;
    TDb::Position ExplainGripIndex(int index) const override;
    void GetGripText(int index, CString& text) const override;

    /// The rectangle that the equipment stands on, in the UCS plane.
    int MakePolyCurveFaces(std::vector<Quad>& faces) const override;
    int GetXBaseShell(TXShell& shell) const override;
    int GetBodyBox(AcDbExtents& box) const override;
    Status subGetStretchPoints(AcGePoint3dArray& points) const override;
    Status subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) override;
    Status subGetClassID(CLSID* classId) const override;
    void subList() const override;

    /// Zero and empty values, and false, for an index without a record.
    PortRecord ReadPort(int index) const;
    /// Every record's point, in order; a record without one is left out.
    AcGePoint3dArray PortPoints() const;
    /// "Pt0", "Vt5" and "Normal" with "R28", "R2" and "R3" (absolute; each `absent` when missing).
    Placement ReadPlacement(double absent) const;

protected:
    /// How close to a port's point a point must lie to name it.
    virtual double PortReach() const { return 0.3; }
    /// Gives the port the record's size, direction, point and name, and this equipment as its owner.
    void Describe(const PortRecord& stored, TInterface& port) const;
    /// The first port that the point names, or -1.
    int FindPortAt(const AcGePoint3d& at) const;

    /// Whether a neighbour of that class may join. The base takes ducts, duct fittings, equipment and pipes.
    virtual bool AcceptsPartner(const AcDbObject& partner) const;

    /// Queues the message that the neighbours follow a move of the whole object by the grip, if every port runs
    /// along or across the move, and moves the entries in the connection record.
    void AnnounceMove(TDb::Position grip, const AcGeVector3d& offset) const;
    /// Starts the drawing command of the port's type at it, with the preview of `kind`; `eNotApplicable` when the
    /// global context holds no command for the type.
    Status StartDrawingAtPort(int port, const AcGeVector3d& offset, TDb::ObjectKind kind) const;
    /// A port's draw grip dragged by `offset`: starts drawing at the port, or with Alt held moves the port's record on
    /// the equipment.
    Status DragDrawGrip(int port, const AcGeVector3d& offset, TDb::ObjectKind kind) const;

    /// Where the footprint's corners stand when the box is seen from above: all at the height of "Pt0", or each
    /// at its own height, which differs when the up direction leans. Seen from the side they always take "Pt0"'s.
    enum class PlanCorners { kLevel, kOwnHeight };
    /// The outline of the box that the equipment stands in, seen along the UCS Z axis through its corners: its
    /// footprint, or its side when it lies on its side. Null when it stands oblique.
    std::unique_ptr<AcDbPolyline> UprightBoxOutline(PlanCorners plan = PlanCorners::kLevel) const;
    /// The four corners of the footprint, in the order that grips and end snaps give them: from the back left
    /// across the back, then along the length and back across the front.
    std::array<AcGePoint3d, 4> FootprintCorners() const;
    /// "Pt0", the ports and the four corners of the footprint.
    EquipmentGrips BodyGrips() const;
    /// The end snaps at the ports and the footprint's corners, and "Pt0" for `centreMode`.
    void AppendBodySnaps(AcDb::OsnapMode mode, AcDb::OsnapMode centreMode, AcGePoint3dArray& points) const;
    /// Shifts a port on the equipment, and its entry in the connection record with it.
    void MovePortRecord(int port, const AcGeVector3d& offset) const;
    /// The label's grip, when it is shown, or nothing.
    virtual std::optional<AcGePoint3d> LabelGrip() const;

    /// The palette of sizes: a new length, width or height scales the whole equipment about "Pt0", ports, label and
    /// neighbours too. `kinds` are the choices of "Runtime".
    int AnswerSizePalette(const wchar_t* key, TDb::OPMInfo* info, const PaletteChoices& kinds);
    /// Scales the equipment about "Pt0" so that the size under `key` becomes `size`; false when refused.
    bool Resize(keys::Key key, double size);

    /// Carries "Pt0", "Pt1", the two directions and the port records by the transform, the sizes that are there
    /// by its scale. Answers whether it mirrors. "Vt5" and "Normal" keep their lengths: the footprint's corners
    /// stand off "Pt0" by them times the sizes, so a scale that lengthened them too would push the corners out twice.
    bool CarryPlacement(const AcGeMatrix3d& transform, bool withSizes) const;
    /// Transforms the records' points and directions, the directions as the vectors they are.
    void CarryPorts(const AcGeMatrix3d& transform) const;
};

/// The context key of the drawing command for a port type, or empty for a type that has none.
std::wstring_view GripCommandOfType(int type);
