/*
 * Runs equipment whose ports are stored as records in its map, each with a point, direction, type,
 * size and name, while the partner joined at a port sits under a separate key. Lookups by point
 * find the port's index first and then work by index. A move of the body must also carry the port
 * records and the connection record, since neither is derived from the origin. Neighbours are
 * looked up or noted before the ports move, while the old places still hold. Grips, snaps and the
 * listing are read from the same map at each call.
 */
#include "hvac/equipment/stored_ports.h"

#include <algorithm>

#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/angles.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/common/connected_moves.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"
#include "system/desktop.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

/// A relation message from a grip beyond these, or from none (-1), moves no port.
constexpr std::uint32_t kLastMovingGrip = 4;
/// The corners of the footprint follow the ports among the grips.
constexpr int kCornerGrips = 4;
// Also stands in for a missing size in the upright outline, so a box without sizes is drawn 50
// long and 50 wide there.
constexpr double kAbsentListSize = 50;
/// Sizes this small count as none: a piece of equipment that has none takes the new one as it stands.
constexpr double kNoSize = 1e-6;
constexpr PaletteChoice kIndoorOrOutdoor[] = {{L"室内机", 0}, {L"室外机", 1}};

const TDbXDataMap* Record(const TDbXDataMap& map, int index) {
    return index < GetInterfaceRecordCount(map) ? map.MapAt(port_keys::kRecords, index) : nullptr;
}

}  // namespace

// Gives the name of the setting that holds the command, not the command itself. An unknown type
// gives an empty name, which `StartDrawingAtPort` answers with `eNotApplicable`.
std::wstring_view GripCommandOfType(int type) {
    switch (type) {
        case 0: return L"HVacColdGripCmd";
        case 1:
        case 2: return context::kHvacGripCmd;
        case 3: return L"HVacHeatGripCmd";
        case 4: return L"HVacMediaGripCmd";
        case 5: return L"HVacFJSQGripCmd";
        default: return {};
    }
}

int StoredPortEquipment::GetInterfaceCount() const {
    return GetInterfaceRecordCount(Map());
}

PortRecord StoredPortEquipment::ReadPort(int index) const {
    PortRecord port;
    const TDbXDataMap* record = Record(Map(), index);
    if (!record) return port;
    port.at = record->Get(port_keys::kPoint, AcGePoint3d());
    port.out = record->Get(port_keys::kDirection, AcGeVector3d());
    port.type = record->Get(port_keys::kType, 0);
    port.width = record->Get(port_keys::kWidth, 0.0);
    port.height = record->Get(port_keys::kHeight, 0.0);
    port.name = record->Get(port_keys::kName, L"");
    return port;
}

AcGePoint3dArray StoredPortEquipment::PortPoints() const {
    AcGePoint3dArray points;
    GetInterfaceRecordPoints(Map(), points);
    return points;
}

// Sizes are taken without their sign, as a stored one may be negative: -1200 reads as 1200.
// `absent` differs by use: 0 gives a flat box, while the corners take 1 and the outline 50.
Placement StoredPortEquipment::ReadPlacement(double absent) const {
    const TDbXDataMap& map = Map();
    return Placement::Make(map.Get(kOrigin, AcGePoint3d()), map.Get(kLengthDirection, AcGeVector3d()),
                           map.Get(kNormal, AcGeVector3d()), std::abs(map.Get(kLength, absent)),
                           std::abs(map.Get(kWidth, absent)), std::abs(map.Get(kHeight, absent)));
}

int StoredPortEquipment::GetInterface(int index, TInterface& port) const {
    const PortRecord stored = ReadPort(index);
    // A port answers only the partner that its own key keeps, not whatever the record offers there: turned so that its
    // ports lie on each other's ducts, the equipment may be offered one port's partner at another.
    if (!IsJoinedUnder(PartnerKey(index), stored.at, stored.out, port)) port.SetConnectObject(AcDbObjectId::kNull);
    // Runs last, so that size, direction, owner, position and name come from the port's own record
    // whether or not a partner was found.
    Describe(stored, port);
    return 1;
}

void StoredPortEquipment::Describe(const PortRecord& stored, TInterface& port) const {
    port.SetSize(stored.width, stored.height);
    port.SetOutDir(stored.out);
    port.SetOwnerId(OwnerId());
    port.SetPosition(stored.at);
    port.SetDescr(stored.name);
}

// The first port in record order strictly within `PortReach` wins, and -1 means none. A record
// without a point is passed over; read with a default, it would be found at the world origin.
int StoredPortEquipment::FindPortAt(const AcGePoint3d& at) const {
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        const TDbXDataMap* record = Record(Map(), index);
        const auto point = record ? record->Find<AcGePoint3d>(port_keys::kPoint) : std::nullopt;
        if (point && point->distanceTo(at) < PortReach()) return index;
    }
    return -1;
}

int StoredPortEquipment::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const int index = FindPortAt(at);
    return index >= 0 && GetInterface(index, port);
}

int StoredPortEquipment::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const int index = FindPortAt(at);
    // Parallel also covers the opposite direction, so a line running into the port matches as well
    // as one running out.
    return index >= 0 && direction.isParallelTo(ReadPort(index).out);
}

bool StoredPortEquipment::AcceptsPartner(const AcDbObject& partner) const {
    // The pipe is matched by the exact name of its class, so a class derived from it is refused,
    // while the other three tests accept derived classes.
    return partner.isKindOf(TDbHvacDuct::desc()) || partner.isKindOf(TDbHvacFitting::desc()) ||
           partner.isKindOf(TDbHvacEquipment::desc()) || CString(partner.isA()->name()) == L"TDbPipe";
}

int StoredPortEquipment::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const TAcDbObjectPtr<AcDbObject> object(partner);
    const int index = FindPortAt(at);
    if (!object || !AcceptsPartner(*object) || index < 0) return 0;
    Map().SetAt(PartnerKey(index), partner);
    return 1;
}

// Frees the port found at the point, whichever partner it holds; the id passed in is not compared.
int StoredPortEquipment::RemoveInterfaceRelation(const AcGePoint3d& at, AcDbObjectId) {
    const int index = FindPortAt(at);
    if (index < 0) return 0;
    Map().SetAt(PartnerKey(index), AcDbObjectId());
    return 1;
}

int StoredPortEquipment::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetInterfaceOper() != TDb::kOperRelation) return 0;
    const AcGeVector3d offset = message.GetMoveGripOffset();
    int told = 0;
    // The cast to unsigned turns a grip of -1 into 4294967295, so one comparison rejects both no
    // grip and a grip beyond the last moving one.
    const bool follows = IsAutoOffset() && message.GetMsgOperateOn() == OwnerId() && !offset.isZeroLength() &&
                         static_cast<std::uint32_t>(message.GetGripPosition()) <= kLastMovingGrip;
    if (follows) {
        for (const Key key : {kOrigin, kLabelPoint}) {
            if (const auto point = Map().Find<AcGePoint3d>(key)) Map().SetAt(key, *point + offset);
        }
        // The ports still stand at their old places here, where the partners are looked up, so
        // this loop has to come before `CarryPorts`.
        for (int index = 0; index < GetInterfaceCount(); ++index) {
            TInterface port;
            if (!GetInterface(index, port)) continue;
            const AcDbObjectId partner = FindConnectObject(port.GetPosition(), port.GetOutDir());
            const AcGeVector3d out = port.GetOutDir();
            // A port facing X passes on offsets of (200, 0, 0) or (0, 200, 0), but not (100, 100,
            // 0). Its neighbour is then not told, though the equipment itself still moves.
            if (partner.isNull() || !(offset.isParallelTo(out) || offset.isPerpendicularTo(out))) continue;
            answers.append(FollowOffsetMessage(partner, port.GetPosition(), offset));
            told = 1;
        }
        const AcGeMatrix3d translation = AcGeMatrix3d::translation(offset);
        CarryPorts(translation);
        UpdateIntfRecordTransform(translation);
    }
    Owner().recordGraphicsModified(true);
    return told;
}

// The order matters, as `ExplainGripIndex` falls back on it. With two ports, 0 is the origin, 1
// and 2 the ports, 3 to 6 the corners and 7 the label if shown. A port record without a point
// gives no grip, and the later ones move down by one.
EquipmentGrips StoredPortEquipment::BodyGrips() const {
    EquipmentGrips grips = {{Map().Get(kOrigin, AcGePoint3d()), TDb::kMoveGrip, L"改变位置"}};
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        const TDbXDataMap* record = Record(Map(), index);
        if (const auto at = record ? record->Find<AcGePoint3d>(port_keys::kPoint) : std::nullopt) {
            grips.push_back({*at, TDb::kDrawGrip, ReadPort(index).name});
        }
    }
    for (const AcGePoint3d& corner : FootprintCorners()) grips.push_back({corner, TDb::kMoveGrip, L"改变位置"});
    return grips;
}

std::array<AcGePoint3d, 4> StoredPortEquipment::FootprintCorners() const {
    // Back left, back right, front right, front left, seen along the length.
    const Quad rectangle = ReadPlacement(1.0).Rectangle(0);
    return {rectangle[3], rectangle[2], rectangle[1], rectangle[0]};
}

std::optional<AcGePoint3d> StoredPortEquipment::LabelGrip() const {
    if (Map().Get(kLabelShown, 0) == 0) return std::nullopt;
    return EquipmentLabelPoint(Map());
}

EquipmentGrips StoredPortEquipment::Grips() const {
    EquipmentGrips grips = BodyGrips();
    if (const auto label = LabelGrip()) grips.push_back({*label, TDb::kStartGrip, L"改变文字位置"});
    return grips;
}

Status StoredPortEquipment::subGetGripPoints(AcGePoint3dArray& points) const {
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

TDb::Position StoredPortEquipment::ExplainGripIndex(int index) const {
    if (const auto position = GripPosition(Grips(), index)) return *position;
    // Beyond the list, by the count of ports.
    const int ports = GetInterfaceCount();
    if (index == 0) return TDb::kMoveGrip;
    if (index >= 1 && index <= ports) return TDb::kDrawGrip;
    return index > ports && index <= ports + kCornerGrips ? TDb::kMoveGrip : TDb::kStartGrip;
}

void StoredPortEquipment::GetGripText(int index, CString& text) const {
    GripText(Grips(), index, text);
}

int StoredPortEquipment::MakePolyCurveFaces(std::vector<Quad>& faces) const {
    constexpr double kEdgeOnSize = 50;
    faces.push_back(
        UcsFootprintFace(*this, Map().Get(kLength, kEdgeOnSize), Map().Get(kWidth, kEdgeOnSize), kEdgeOnSize));
    return !faces.empty();
}

int StoredPortEquipment::GetXBaseShell(TXShell& shell) const {
    // Missing sizes count as 0 here and in the body box, so equipment that lacks one has no
    // volume. The box stands on the origin instead of being centred on it.
    ReadPlacement(0).AppendShell(false, shell);
    return 1;
}

int StoredPortEquipment::GetBodyBox(AcDbExtents& box) const {
    ReadPlacement(0).Extents(false, box);
    return 1;
}

Status StoredPortEquipment::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(kOrigin, AcGePoint3d()));
    return Acad::eOk;
}

Status StoredPortEquipment::subMoveStretchPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // The single stretch point is the origin, which is index 0 among the grips too, so the indices
    // can be passed on unchanged.
    return subMoveGripPointsAt(indices, offset);
}

Status StoredPortEquipment::subGetClassID(CLSID* classId) const {
    return GetEquipmentClassID(classId);
}

void StoredPortEquipment::subList() const {
    const TDbXDataMap& map = Map();
    acutPrintf(L"\t\t\t\t\t\t\t\t%s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    ListExtraLines(map);
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", std::abs(map.Get(kLength, kAbsentListSize)));
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", std::abs(map.Get(kWidth, kAbsentListSize)));
    acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", std::abs(map.Get(kHeight, kAbsentListSize)));
    acutPrintf(L"\n\t\t\t\t\t标高: %.0fm", map.Get(kOrigin, AcGePoint3d()).z * 0.001);
    const int ports = GetInterfaceCount();
    if (ports < 1) acutPrintf(L"\n\t\t\t\t\t接口:无");
    for (int index = 0; index < ports; ++index) {
        // A value that a record lacks shows as the default, never as the previous port's.
        const PortRecord port = ReadPort(index);
        acutPrintf(L"\n\t\t\t\t\t接口: %d", index);
        acutPrintf(L"\n\t\t\t\t\t接口名称: %s", port.name.GetString());
        acutPrintf(L"\n\t\t\t\t\t接口位置: (%.0f,%.0f,%.0f)", port.at.x, port.at.y, port.at.z);
        acutPrintf(L"\n\t\t\t\t\t接口方向: %.0f度",
                   Degrees(port.out.angleTo(AcGeVector3d::kXAxis, AcGeVector3d::kZAxis)));
        // A negative height marks a round port, whose width is then its diameter: width 200 with
        // height -1 lists a diameter of 200mm.
        if (port.height < 0) {
            acutPrintf(L"\n\t\t\t\t\t接口直径: %.0fmm", port.width);
        } else {
            acutPrintf(L"\n\t\t\t\t\t接口宽度: %.0fmm", port.width);
            acutPrintf(L"\n\t\t\t\t\t接口长度: %.0fmm", port.height);
        }
    }
}

void StoredPortEquipment::AnnounceMove(TDb::Position grip, const AcGeVector3d& offset) const {
    if (OwnerId().isNull()) return;
    // The neighbours are told of the move if the offset suits the ports' axes, but the connection
    // record is shifted either way, so that it keeps up with the ports.
    if (AreInterfacesAxisAligned(*this, offset)) {
        WriteMovedMessage(OwnerId(), Map().Get(kOrigin, AcGePoint3d()), grip, offset);
    }
    UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
}

Status StoredPortEquipment::StartDrawingAtPort(int port, const AcGeVector3d& offset, TDb::ObjectKind kind) const {
    const PortRecord stored = ReadPort(port);
    const std::wstring_view command = GripCommandOfType(stored.type);
    if (command.empty() || GetGlobalContext()->Get(command, L"").IsEmpty()) return Acad::eNotApplicable;
    TInterfaceModifyMsg message = StartDrawingMessage(*this, stored.at, TDb::kDrawGrip, offset);
    message.SetPreviewObjToCreate(kind, 0);
    StartDrawing(message, command);
    return Acad::eOk;
}

Status StoredPortEquipment::DragDrawGrip(int port, const AcGeVector3d& offset, TDb::ObjectKind kind) const {
    // `GetKeyState` is negative while the key is down. Without Alt the drag draws from the port;
    // with Alt held it moves the port itself.
    if (GetKeyState(VK_MENU) >= 0) return StartDrawingAtPort(port, offset, kind);
    MovePortRecord(port, offset);
    return Acad::eOk;
}

void StoredPortEquipment::CarryPorts(const AcGeMatrix3d& transform) const {
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        // `record` is a copy, so the changes count once `SetAt` writes it back. A point or
        // direction that is missing stays missing instead of being stored as zero.
        TDbXDataMap record;
        if (!Map().GetAt(port_keys::kRecords, index, record)) continue;
        if (const auto point = record.Find<AcGePoint3d>(port_keys::kPoint)) {
            record.SetAt(port_keys::kPoint, transform * *point);
        }
        // Nothing reads the length of a port's direction, so a scale lengthens it as the vector it is.
        if (const auto out = record.Find<AcGeVector3d>(port_keys::kDirection)) {
            record.SetAt(port_keys::kDirection, transform * *out);
        }
        Map().SetAt(port_keys::kRecords, index, record);
    }
}

// True when the transform mirrored the equipment, which the stored axes alone cannot show: the
// normal crossed with the length direction gives one side, while the carried side points the other
// way. The side must be taken before `TransformShape` overwrites the keys. Without a side, from
// missing or parallel axes, the answer is false.
bool StoredPortEquipment::CarryPlacement(const AcGeMatrix3d& transform, bool withSizes) const {
    const AcGeVector3d side =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    ShapeKeys shape = {{kOrigin, kLabelPoint}, {kLengthDirection, kNormal}, {}};
    if (withSizes) shape.sizes = {kLength, kWidth, kHeight};
    TransformShape(shape, transform, Map());
    CarryPorts(transform);
    const AcGeVector3d turnedSide =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    return !side.isZeroLength() && !Turned(side, transform).isCodirectionalTo(turnedSide);
}

bool StoredPortEquipment::Resize(keys::Key key, double size) {
    const double old = Map().Get(key, 1.0);
    // Dividing by an old size near zero would give a huge factor, so the new size is stored
    // directly and nothing else is scaled.
    if (std::abs(old) < kNoSize) {
        Map().SetAt(key, size);
        return true;
    }
    if (std::abs(size) < kNoSize) return false;
    // One factor scales everything about the origin: length 1000 to 1500 gives 1.5, so a width of
    // 600 becomes 900 and a port 400 from the origin ends 600 from it. The palette shows the width
    // without its sign, so a stored -600 set to 900 must give 1.5; -1.5 would carry everything
    // through the origin to the other side.
    const double factor = key == kWidth ? std::abs(size / old) : size / old;
    // The joined neighbours follow their ports, each by as far as its own port moved.
    const JointsBeforeEdit joints(*this);
    const AcGeMatrix3d scaling = AcGeMatrix3d::scaling(factor, Map().Get(kOrigin, AcGePoint3d()));
    CarryPlacement(scaling, true);
    if (!OwnerId().isNull()) UpdateIntfRecordTransform(scaling);
    // Has to follow the scaling, as `joints` was built from the ports as they stood before it.
    joints.MoveConnectedObjects();
    return true;
}

int StoredPortEquipment::AnswerSizePalette(const wchar_t* key, TDb::OPMInfo* info, const PaletteChoices& kinds) {
    PaletteRequest request(key, info, Owner());
    // A size of zero is refused, and the palette keeps what was there.
    for (const Key size : {kLength, kWidth, kHeight}) {
        const auto pending = request.Pending<double>();
        // A zero is let through where the stored size is itself zero, since `Resize` then stores
        // it as it stands.
        if (CString(key).CompareNoCase(size) == 0 && pending && std::abs(*pending) < kNoSize &&
            std::abs(Map().Get(size, 1.0)) >= kNoSize) {
            return 0;
        }
    }
    const auto resize = [&](Key size, bool absolute) {
        return [&request, this, size, absolute] {
            if (const auto pending = request.Pending<double>()) {
                Resize(size, *pending);
                request.Consume();
            } else if (!request.IsPending()) {
                const double value = Map().Get(size, 1.0);
                request.Offer(TXData(absolute ? std::abs(value) : value));
            }
        };
    };
    return request.Answer({
        {keys::kKind, true, false, kinds, [] {}},
        {kEquipmentType, true, false},
        {kModel, true, true},
        OriginRow(request),
        {kLength, true, true, {}, resize(kLength, false)},
        {kWidth, true, true, {}, resize(kWidth, true)},
        {kHeight, true, true, {}, resize(kHeight, false)},
        {kLabelHeight, true, true, {}, [&] { request.StandFor(kLabelHeight); }},
        {L"I4", false, false, kIndoorOrOutdoor},
    });
}

std::unique_ptr<AcDbPolyline> StoredPortEquipment::UprightBoxOutline(PlanCorners plan) const {
    Placement box = ReadPlacement(kAbsentListSize);
    box.length = std::max(box.length, 1.0);
    box.width = std::max(box.width, 1.0);
    box.height = std::max(box.height, 1.0);
    const AcGeVector3d z = GetUcsZAxis();
    const AcGePoint3d origin = box.origin;
    const Quad low = box.Rectangle(0);
    // The height axis as the plan sees it, with its world Z part dropped: an axis of (1, 0, 0) and
    // a height of 500 shift the corners by (500, 0, 0).
    const AcGeVector3d lift(box.z.x * box.height, box.z.y * box.height, 0);
    const AcGePoint3d &startLeft = low[3], &endLeft = low[0], &endRight = low[1], &startRight = low[2];
    // Either sense of an axis counts, within 45 degrees. A box tilted towards (1, 1, 1) lies about
    // 55 degrees from all three world axes, so with the UCS at world it has no outline and the
    // result is null.
    const auto near = [&](const AcGeVector3d& axis) {
        return box.z.angleTo(axis) < kPi / 4 || box.z.angleTo(-axis) < kPi / 4;
    };
    std::vector<AcGePoint3d> corners;
    const bool fromAbove = near(z);
    if (fromAbove) {
        corners = {startLeft, startRight, endRight, endLeft};
    } else if (near(GetUcsXAxis())) {
        corners = {startRight + lift, startRight, startLeft, startLeft + lift};
    } else if (near(GetUcsYAxis())) {
        corners = {startLeft + lift, startLeft, endLeft, endLeft + lift};
    } else {
        return nullptr;
    }
    // From above, a tilted box keeps its corners' own heights unless `kLevel` is asked for; seen
    // from the side, the corners are brought to the origin's height in either case.
    if (!fromAbove || plan == PlanCorners::kLevel) {
        for (AcGePoint3d& corner : corners) corner.z = origin.z;
    }
    // Across the view, through the second corner, so that it moves with the object.
    return MakePolyline(corners, PlaneThroughCorner(corners, z, origin), Closure::kClosed);
}

void StoredPortEquipment::AppendBodySnaps(AcDb::OsnapMode mode, AcDb::OsnapMode centreMode,
                                          AcGePoint3dArray& points) const {
    if (mode == AcDb::kOsModeEnd) {
        points.append(PortPoints());
        for (const AcGePoint3d& corner : FootprintCorners()) points.append(corner);
    }
    if (mode == centreMode) points.append(Map().Get(kOrigin, AcGePoint3d()));
}

// Moves one port and leaves the body, the other ports and the stored partner as they are. The old
// point is kept in `from` because the connection record is given both the old place and the new
// one.
void StoredPortEquipment::MovePortRecord(int port, const AcGeVector3d& offset) const {
    TDbXDataMap record;
    if (!Map().GetAt(port_keys::kRecords, port, record)) return;
    const AcGePoint3d from = record.Get(port_keys::kPoint, AcGePoint3d());
    record.SetAt(port_keys::kPoint, from + offset);
    Map().SetAt(port_keys::kRecords, port, record);
    if (!OwnerId().isNull()) UpdateIntfRecordMove(from, from + offset);
}
