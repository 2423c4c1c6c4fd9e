// How a valve is moved, turned, stretched and dragged by its grips, and how that reaches the run it sits in.
#include <algorithm>

#include "cad/database/curves/line.h"
#include "cad/database/open.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/common/connected_moves.h"
#include "hvac/common/orientation.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "hvac/hvac_duct.h"

using namespace valve_keys;
using Status = TDbImpBase::Status;

namespace {

/// How far beyond a port its start-drawing grip stands.
constexpr double kDrawGripOffset = 100;
/// How much duct must stay beside a valve that slides along its run.
constexpr double kRunClearance = 50;

/// The first of the text grips, which follow the direction grip.
constexpr int kFirstText = 6;

// One text of the valve: the key of its words, the key of the point where it stands, and the grip
// that drags it.
struct TextSlot {
    Key text;
    Key point;
    TDb::Position grip;
};

/// The three texts in the order of their grips. Each has a grip only while it is not empty.
constexpr TextSlot kTexts[] = {
    {kLabel, kLabelPoint, TDb::Nth(TDb::kLabelGrip, 1)},
    {kDimension, kDimensionPoint, TDb::kLastLabelGrip},
    {kCode, kCodePoint, TDb::kLabelGrip},
};

// A text that was never stored and one that was cleared count alike: neither has a grip.
bool HasText(const TDbXDataMap& map, const TextSlot& slot) {
    return !map.Get(slot.text, L"").IsEmpty();
}

// An object without specialty data, or whose data names no kind, passes for a run. Callers that
// need a real duct must still check the class when they open it.
bool IsRun(const TDbXDataMap* map) {
    return !map || map->Get(keys::kKind, TDb::kRun) == TDb::kRun;
}

/// The duct joined at a port, looking beyond a flange there.
AcDbObjectId DuctAt(AcDbObjectId partner, AcDbObjectId valve) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(partner);
    if (!object) return {};
    const TDbXDataMap* map = object->GetSpecialtyData();
    if (IsRun(map)) return partner;
    // The map cannot be null here, because IsRun has already accepted a null one.
    if (map->Get(keys::kKind, TDb::kNoKind) != TDb::kFlange) return {};
    for (int port = 0; port < 2; ++port) {
        TInterface flangePort;
        // The flange port that leads back to the valve is skipped, which leaves the far side.
        if (!object->GetInterface(port, flangePort) || flangePort.GetConnectObject() == valve) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> beyond(flangePort.GetConnectObject());
        if (beyond && IsRun(beyond->GetSpecialtyData())) return flangePort.GetConnectObject();
    }
    return {};
}

}  // namespace

// The pair keeps the port order, the start's duct first and the end's second. An entry is null
// when nothing is joined there or when the neighbour is neither a run nor a flange with a run
// behind it.
std::pair<AcDbObjectId, AcDbObjectId> THImpHvacValve::FindAdjacentDucts() const {
    AcDbObjectId ducts[2];
    for (int port = 0; port < 2; ++port) {
        TInterface answer;
        GetInterface(port, answer);
        ducts[port] = DuctAt(answer.GetConnectObject(), OwnerId());
    }
    return {ducts[0], ducts[1]};
}

// The offset is added to the centre in the map, so this must be asked before the valve is moved;
// afterwards the offset would count twice.
bool THImpHvacValve::CanSlideAlongRun(const AcGeVector3d& offset) const {
    const auto [before, after] = FindAdjacentDucts();
    if (before.isNull() || after.isNull()) return false;
    // The run reaches from the farthest duct end against the axis to the farthest along it.
    const ValveShape shape = Shape();
    std::vector<AcGePoint3d> ends;
    for (const AcDbObjectId id : {before, after}) {
        const TAcDbObjectPtr<TDbHvacDuct> duct(id);
        if (!duct) return false;
        ends.insert(ends.end(), {duct->StartPoint(), duct->EndPoint()});
    }
    // For ducts that reach from 0 to 2000 and from 2400 to 5000 along the axis, the run goes from
    // 0 to 5000, and the gap that the valve fills is part of it.
    const ExtremePoints extremes = FindExtremePoints(ends, shape.box.x);
    const AcGePoint3d& first = ends[extremes.against];
    const AcGePoint3d& last = ends[extremes.along];
    // With both extremes at one point there is no line to slide on.
    if (first.isEqualTo(last)) return false;

    const AcGePoint3d centre = shape.box.origin + offset;
    double param = 0;
    const AcDbLine run(first, last);
    const double clearance = shape.box.length / 2 + kRunClearance;
    // The parameter itself is not used; asking for it tests whether the new centre lies on the
    // line, so a sideways move fails. The clearance then keeps duct on both sides: a valve 400
    // long needs 200 + 50 = 250, so on a run of 5000 its centre must stay between 250 and 4750.
    return run.getParamAtPoint(centre, param) == Acad::eOk && centre.distanceTo(first) > clearance &&
           centre.distanceTo(last) > clearance;
}

// A point that is not stored stays absent, so that moving a valve does not invent a text position
// at the offset.
void THImpHvacValve::MoveTexts(const AcGeVector3d& offset, bool withCodeText) {
    for (const Key key : {kLabelPoint, kDimensionPoint, kCodePoint}) {
        if (key == kCodePoint && !withCodeText) continue;
        if (const auto point = Map().Find<AcGePoint3d>(key)) Map().SetAt(key, *point + offset);
    }
}

// The old ports and the joints are taken before the factor changes, because the connection entries
// are found by the old points. The entries move first, then the connected objects.
void THImpHvacValve::ResizeFromPalette(Key stored, double factor) {
    const DuctPorts before = ReadPorts();
    const JointsBeforeEdit joints(*this);
    Map().SetAt(stored, factor);
    // A valve that is not yet in the database keeps the new factor, and there are no neighbours to
    // bring along.
    if (OwnerId().isNull()) return;
    const DuctPorts after = ReadPorts();
    for (std::size_t port = 0; port < std::min(before.size(), after.size()); ++port) {
        // The valve grows about its centre, so each end takes half the change. On a block 500
        // long, a length factor going from 0.4 to 0.6 moves each port outwards by 50. A new width
        // leaves both points where they were.
        UpdateIntfRecordMove(before[port].at, after[port].at);
    }
    joints.MoveConnectedObjects();
    Owner().FlashCoverDisplay();
}

void THImpHvacValve::CarryValve(const AcGeMatrix3d& transform, bool withSizes, bool withCodeText) {
    ShapeKeys shape = {{kOrigin, kLabelPoint, kDimensionPoint}, {kLengthDirection, kNormal}, {}};
    if (withCodeText) shape.points.push_back(kCodePoint);
    // Without the sizes in the list, the valve keeps its dimensions even under a transform that
    // scales.
    if (withSizes) shape.sizes = {kLength, kWidth, kHeight};
    CarryShape(shape, transform);
}

// The slide test, the old axis and the old centre are taken before the valve is carried, since all
// three come from the map that CarryValve overwrites.
Status THImpHvacValve::TransformBy(const AcGeMatrix3d& transform) {
    const bool slides = CanSlideAlongRun(transform.translation());
    const AcGeVector3d axis = Map().Get(kLengthDirection, AcGeVector3d());
    const AcGePoint3d centre = Map().Get(kOrigin, AcGePoint3d());
    CarryValve(transform, true, true);
    const AcGeVector3d turnedAxis = Map().Get(kLengthDirection, AcGeVector3d());
    // Only an axis that came out as the plain turn of the old one adds to the text rotation;
    // otherwise the rotation stays as stored.
    if (turnedAxis.isCodirectionalTo(Turned(axis, transform))) {
        // The texts turn with the valve, but are never mirrored.
        const double turn = turnedAxis.angleTo(axis, -AcGeVector3d::kZAxis);
        // Measuring from the new axis back to the old one about the negative Z axis gives the turn
        // counterclockwise about Z: from X to Y it is +90 degrees.
        Map().SetAt(kTextRotation, NormalizeAngle(Map().Get(kTextRotation, 0.0) + turn));
    }
    // Outside model space, or before the valve is in the database, the geometry alone changes: no
    // message is sent and the connection record is left alone.
    if (OwnerId().isNull() || !IsInModelSpace()) return Acad::eOk;
    if (IsAutoConnect()) {
        WriteMessage(TransformedMessage(OwnerId(), transform));
        if (!slides) {
            // A move that leaves the run is also handed to the tool kit, with the centre from
            // before the move as its point.
            TInterfaceModifyMsg handOver = ToolKitMessage(OwnerId(), transform);
            handOver.SetMsgPoint(centre);
            WriteMessage(handOver);
        }
    }
    // The entries follow even when automatic connection is off, so that later lookups by port
    // point still find them.
    UpdateIntfRecordTransform(transform);
    return Acad::eOk;
}

AcGePoint3d THImpHvacValve::DirectionGrip() const {
    const ValveShape shape = Shape();
    const double length = Map().Get(kLength, 1.0) * GetBlockLength(Map());
    const double width = Map().Get(kWidth, 1.0) * 1000;
    // The grip marks which way the valve faces: at the corner towards the end port normally,
    // towards the start port when mirrored, on the same side of the axis in both cases.
    const double along = Map().Get(kMirrored, 0) == 1 ? -length / 2 : length / 2;
    return shape.box.At(along, width / 2, 0);
}

EquipmentGrips THImpHvacValve::Grips() const {
    const ValveShape shape = Shape();
    // A cap offers a single grip at its centre, and it is given the start grip's position so that
    // dragging it moves the whole.
    if (shape.isCap) return {{shape.box.origin, TDb::kStartGrip, L"移动"}};
    // These six come first and in this order; kFirstText counts them, so a grip added here has to
    // raise it too.
    EquipmentGrips grips = {
        {shape.Start(), TDb::kStartGrip, L"移动"},
        {shape.End(), TDb::kEndGrip, L"移动"},
        {shape.box.origin, TDb::kMoveGrip, L"移动"},
        {shape.Start() - shape.box.x * kDrawGripOffset, TDb::kDrawGrip, L"启动绘制命令"},
        {shape.End() + shape.box.x * kDrawGripOffset, TDb::Nth(TDb::kDrawGrip, 1), L"启动绘制命令"},
        {DirectionGrip(), TDb::kAdjustGrip, L"改变方向"},
    };
    for (const TextSlot& slot : kTexts) {
        // Empty texts are left out, so the index of a text grip depends on the texts before it:
        // with only the code text filled in, its grip has index 6.
        if (HasText(Map(), slot)) grips.push_back({Map().Get(slot.point, AcGePoint3d()), slot.grip, L"移动文字"});
    }
    return grips;
}

Status THImpHvacValve::subGetGripPoints(AcGePoint3dArray& points) const {
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

TDb::Position THImpHvacValve::ExplainGripIndex(int index) const {
    // Beyond the list, the last text grips stand for the code text, whichever texts are there.
    const bool isTextGrip = index >= kFirstText && index < kFirstText + std::ssize(kTexts);
    // With no texts at all, index 7 still answers the label grip, while index 9 answers the move
    // grip.
    return GripPosition(Grips(), index).value_or(isTextGrip ? TDb::kLabelGrip : TDb::kMoveGrip);
}

void THImpHvacValve::GetGripText(int index, CString& text) const {
    GripText(Grips(), index, text);
}

// The first index alone decides what the drag does; further selected grips of the same valve are
// ignored.
Status THImpHvacValve::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const TDb::Position grip = ExplainGripIndex(indices[0]);
    // This relies on the order of the positions: whatever does not come after the end grip shifts
    // the whole valve.
    if (grip <= TDb::kEndGrip) {
        const bool slides = CanSlideAlongRun(offset);
        Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
        MoveTexts(offset, true);
        if (OwnerId().isNull()) return Acad::eOk;
        if (IsAutoConnect()) {
            if (slides) {
                // The origin is already updated, so the message carries the new centre.
                WriteMovedMessage(OwnerId(), Map().Get(kOrigin, AcGePoint3d()), grip, offset);
            } else {
                WriteMessage(ToolKitMessage(OwnerId(), AcGeMatrix3d::translation(offset)));
            }
        }
        UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
        return Acad::eOk;
    }
    if (TDb::IsDrawGrip(grip)) {
        // Nothing on the valve changes here; the drag only starts a drawing command at port 0 or
        // port 1.
        return StartDrawingAtPort(grip == TDb::kDrawGrip ? 0 : 1, grip, offset, TDb::kValve);
    }
    for (const TextSlot& slot : kTexts) {
        if (grip != slot.grip) continue;
        // Only this text's point moves, and neither the valve nor its neighbours are touched.
        Map().SetAt(slot.point, Map().Get(slot.point, AcGePoint3d()) + offset);
        return Acad::eOk;
    }
    if (grip == TDb::kAdjustGrip) TurnTo(DirectionGrip() + offset);
    return Acad::eOk;
}

// Only the quadrant of the dragged point about the centre counts, not its distance. Quadrants 2
// and 4 set the mirror flag, and 3 and 4 reverse the axis, so 4 does both and 1 does neither. The
// point is not stored: the grip goes back to a corner worked out from the flag and the axis.
void THImpHvacValve::TurnTo(const AcGePoint3d& directionGrip) {
    const ValveShape shape = Shape();
    const int quadrant = GetVectorQuadrant(shape.box.origin, directionGrip, shape.box.x, shape.box.z);
    Map().SetAt(kMirrored, quadrant == 2 || quadrant == 4 ? 1 : 0);
    if (quadrant >= 3) ReverseAxis();
}

Status THImpHvacValve::subGetStretchPoints(AcGePoint3dArray& points) const {
    // The centre is the only stretch point, so a stretch that catches it moves the valve whole and
    // never lengthens it.
    points.append(Map().Get(kOrigin, AcGePoint3d()));
    return Acad::eOk;
}

Status THImpHvacValve::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
    MoveTexts(offset, false);
    // A stretch sends the neighbours no message; it only keeps the valve's own connection entries
    // in step with its ports.
    if (!OwnerId().isNull()) UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
    return Acad::eOk;
}
