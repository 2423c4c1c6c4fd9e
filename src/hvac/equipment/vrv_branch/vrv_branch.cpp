// A branch pipe: its points, ports, editing and description.
#include "hvac/equipment/vrv_branch/vrv_branch.h"

#include <cmath>

#include "cad/editor/transcript.h"
#include "cad/geometry/angles.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/common/description.h"
#include "hvac/common/duct_ports.h"
#include "hvac/common/orientation.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr double kAbsentSide = 300;
constexpr double kAbsentStub = 100;
constexpr double kDrawGripOffset = 100;
/// Refrigerant ports, whose drawing command is the media one.
constexpr short kPortType = 4;
constexpr const wchar_t* kMediaGripCmd = L"HVacMediaGripCmd";

constexpr Key kBasePoint = L"I0";
constexpr Key kDisplay = keys::kDimension;
constexpr Key kObliqueAngle = L"S13";
constexpr Key kPortSuffix = L"S12";

// Says which point of the pipe the stored origin is.
enum BasePoint : int { kApex, kMainOutlet, kBranchOutlet };

/// A receding axis drawn at `angle` to the X axis.
AcGeVector3d ProjectOblique(const AcGeVector3d& vector, double angle) {
    // X stays, Z becomes the sheet's Y, and Y recedes along the angle: at 45 degrees (0, 1, 0)
    // becomes about (0.71, 0.71, 0). The result lies flat.
    return {vector.x + vector.y * std::cos(angle), vector.z + vector.y * std::sin(angle), 0};
}

}  // namespace

// The body is an equilateral triangle with its apex at the inlet. With length 300 and stub 100 the
// base lies 259.8 behind the apex and the main outlet 359.8 behind it, with the branch outlet 75
// to the side. Every point is reckoned from the apex, so the apex has to be settled first.
BranchPoints THImpHvacVRVBrPipe::ComputeBranchPoints(bool flat) const {
    const TDbXDataMap& map = Map();
    const double length = map.Get(kLength, kAbsentSide);
    const double stub = map.Get(kWidth, kAbsentStub);
    const double height = std::sqrt(3.0) / 2 * length;
    BranchPoints p;
    p.normal = GetNormalizedNormal(map);
    AcGeVector3d along = map.Get(kLengthDirection, AcGeVector3d::kXAxis);
    along = UnitUnlessZero(along);
    // Starting from the opposite direction puts the side vector on the other hand, and the branch
    // with it. With the normal up and the pipe along X the branch lies towards -Y, or towards +Y
    // when reversed.
    AcGeVector3d side = Rotated(map.Get(kReversed, 0) != 0 ? -along : along, kHalfPi, p.normal);
    side = UnitUnlessZero(side);
    p.apex = map.Get(kOrigin, AcGePoint3d());
    const int base = map.Get(kBasePoint, static_cast<int>(kApex));
    // These undo the offsets by which the outlets are found from the apex below, so the chosen
    // outlet lands on the stored origin. They come before the oblique projection and use the true
    // directions.
    if (base == kMainOutlet) p.apex += along * (stub + height);
    if (base == kBranchOutlet) p.apex += along * (stub + height) + side * (length / 4);
    if (!flat && map.Get(kDisplay, 1) == keys::kPlanOnly) {
        const double angle = Radians(_wtof(map.Get(kObliqueAngle, L"")));
        // The projected directions are not made unit again, so lengths laid off along them can
        // come out shorter or longer than in space.
        along = ProjectOblique(along, angle);
        side = ProjectOblique(side, angle);
    }
    p.along = along;
    p.side = side;
    p.baseMiddle = p.apex - along * height;
    p.baseLeft = p.baseMiddle + side * (length / 2);
    p.baseRight = p.baseMiddle - side * (length / 2);
    p.mainOutlet = p.baseMiddle - along * stub;
    p.branchStart = p.baseMiddle - side * (length / 4);
    p.branchOutlet = p.mainOutlet - side * (length / 4);
    p.drawGrip = p.apex + along * kDrawGripOffset;
    // The branch leaves the main line inside the triangle: for length 300 it turns off 75 ahead of
    // the base, goes 75 sideways, and from the corner runs parallel to the axis to the branch
    // start.
    p.bendStart = p.baseMiddle + along * (length / 4);
    p.bendCorner = p.bendStart - side * (length / 4);
    return p;
}

// The order is inlet, main outlet, branch outlet, and the partner keys and grips follow it. The
// outward direction is read from the map, because the one in the branch points may have been
// projected for display.
std::array<THImpHvacVRVBrPipe::Port, 3> THImpHvacVRVBrPipe::Ports() const {
    const BranchPoints p = ComputeBranchPoints();
    AcGeVector3d out = Map().Get(kLengthDirection, AcGeVector3d());
    out = UnitUnlessZero(out);
    return {{{p.apex, out}, {p.mainOutlet, -out}, {p.branchOutlet, -out}}};
}

int THImpHvacVRVBrPipe::FindPortAt(const AcGePoint3d& at) const {
    const auto ports = Ports();
    for (int index = 0; index < 3; ++index) {
        if (IsAtPort(at, ports[index].at)) return index;
    }
    return -1;
}

int THImpHvacVRVBrPipe::GetInterface(int index, TInterface& port) const {
    if (index < 0 || index >= 3) return 0;
    const Port own = Ports()[index];
    // All three partner keys are tried, whichever port is asked for, and each is tested against
    // this port's own place and direction.
    for (const Key key : {keys::kPartner[0], keys::kPartner[1], keys::kPartner[2]}) {
        if (IsJoinedUnder(key, own.at, own.out, port)) break;
    }
    // Only the joined object comes from the connection record.
    port.SetOutDir(own.out);
    port.SetOwnerId(OwnerId());
    port.SetPosition(own.at);
    port.SetDescr(CString(index == 0 ? L"冷媒进口" : L"冷媒出口") + Map().Get(kPortSuffix, L""));
    port.SetType(kPortType);
    return 1;
}

int THImpHvacVRVBrPipe::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    const int index = FindPortAt(at);
    return index >= 0 && GetInterface(index, port);
}

int THImpHvacVRVBrPipe::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const int index = FindPortAt(at);
    // Parallel includes opposite, so the direction may point into the pipe or out of it.
    return index >= 0 && direction.isParallelTo(Ports()[index].out);
}

int THImpHvacVRVBrPipe::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const auto ports = Ports();
    for (int index = 0; index < 3; ++index) {
        // A port at the right place that the partner cannot join is passed over, and the search
        // goes on. A successful join replaces whatever partner that port had.
        if (!IsAtPort(at, ports[index].at) || !CanJoin(partner, {ports[index].at, ports[index].out})) continue;
        Map().SetAt(keys::kPartner[index], partner);
        return 1;
    }
    return 0;
}

// The link is found by partner alone and the point is ignored. Only the first match is cleared, so
// a partner held at two ports needs two calls.
int THImpHvacVRVBrPipe::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    for (int index = 0; index < 3; ++index) {
        if (Map().Get(keys::kPartner[index], AcDbObjectId()) != partner) continue;
        Map().SetAt(keys::kPartner[index], AcDbObjectId());
        return 1;
    }
    return 0;
}

// Grip 0 moves the pipe and grips 1 to 3 belong to ports 0 to 2, which subMoveGripPointsAt relies
// on when it takes the index less one. The inlet's grip stands 100 beyond the apex, clear of the
// move grip.
EquipmentGrips THImpHvacVRVBrPipe::Grips() const {
    const BranchPoints p = ComputeBranchPoints();
    return {
        {p.apex, TDb::kMoveGrip, L"改变位置"},
        {p.drawGrip, TDb::kDrawGrip, L"输入口"},
        {p.mainOutlet, TDb::kDrawGrip, L"输出口"},
        {p.branchOutlet, TDb::kDrawGrip, L"输出口"},
    };
}

Status THImpHvacVRVBrPipe::subGetGripPoints(AcGePoint3dArray& points) const {
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

TDb::Position THImpHvacVRVBrPipe::ExplainGripIndex(int index) const {
    return GripPosition(Grips(), index).value_or(TDb::kDrawGrip);
}

void THImpHvacVRVBrPipe::GetGripText(int index, CString& text) const {
    text = L"输出口";
    GripText(Grips(), index, text);
}

// Only the first index counts. The move grip shifts the stored origin, and the owner's message is
// written after that so that it carries the new place. The other grips leave the pipe as it is and
// start drawing from their port.
Status THImpHvacVRVBrPipe::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const int index = indices[0];
    if (ExplainGripIndex(index) == TDb::kMoveGrip) {
        Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
        if (!OwnerId().isNull()) {
            WriteMovedMessage(OwnerId(), Map().Get(kOrigin, AcGePoint3d()), TDb::kMoveGrip, offset);
            UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
        }
        return Acad::eOk;
    }
    // ExplainGripIndex answers kDrawGrip for an index it does not know, so the range has to be
    // tested before the ports are indexed.
    if (index < 1 || index > 3) return Acad::eOk;
    if (GetGlobalContext()->Get(kMediaGripCmd, L"").IsEmpty()) return Acad::eNotApplicable;
    // The inlet's grip stands beyond it, but the drawing starts at the port.
    TInterfaceModifyMsg message = StartDrawingMessage(*this, Ports()[index - 1].at, TDb::kDrawGrip, offset);
    message.SetPreviewObjToCreate(TDb::kVrvBranchPipe, 0);
    StartDrawing(message, kMediaGripCmd);
    return Acad::eOk;
}

Status THImpHvacVRVBrPipe::subGetStretchPoints(AcGePoint3dArray& points) const {
    points.append(Map().Get(kOrigin, AcGePoint3d()));
    return Acad::eOk;
}

Status THImpHvacVRVBrPipe::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d&, const AcGePoint3d&,
                                             AcGePoint3dArray& points) const {
    const BranchPoints p = ComputeBranchPoints();
    if (mode == AcDb::kOsModeEnd) {
        points.append(p.mainOutlet);
        points.append(p.branchOutlet);
    }
    if (mode == AcDb::kOsModeCen) points.append(p.apex);
    return Acad::eOk;
}

Status THImpHvacVRVBrPipe::TransformBy(const AcGeMatrix3d& transform) {
    // Taken before TransformShape, which overwrites the normal and direction it is built from.
    const AcGeVector3d side =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    TransformShape({{kOrigin}, {kNormal, kLengthDirection}, {kLength, kWidth, kHeight}}, transform, Map());
    const AcGeVector3d turned =
        Map().Get(kNormal, AcGeVector3d()).crossProduct(Map().Get(kLengthDirection, AcGeVector3d()));
    // Mirrored, the branch goes to the other side of the axis.
    if (!side.isZeroLength() && !Turned(side, transform).isCodirectionalTo(turned)) {
        // A cross product does not follow a mirror. With the normal up and the pipe along X the
        // side is +Y; mirrored across the X axis it should become -Y, yet the product of the new
        // vectors is still +Y, so the flag is switched. A missing normal or direction gives a zero
        // side, and the flag is then left alone.
        Map().SetAt(kReversed, Map().Get(kReversed, 0) == 0 ? 1 : 0);
    }
    if (!OwnerId().isNull()) AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

int THImpHvacVRVBrPipe::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    return request.Answer({
        request.KindRow(L"分歧管", TDb::kVrvBranchPipe),
        {kModel, true, true},
        OriginRow(request),
        {L"I4", false, false, {{L"室内机", 0}, {L"室外机", 1}}},
    });
}

void THImpHvacVRVBrPipe::subList() const {
    constexpr double kAbsentSize = 50;
    const TDbXDataMap& map = Map();
    acutPrintf(L"\t\t\t\t\t\t\t\t%s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    ListExtraLines(map);
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", std::abs(map.Get(kLength, kAbsentSize)));
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", std::abs(map.Get(kWidth, kAbsentSize)));
    acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", std::abs(map.Get(kHeight, kAbsentSize)));
    ListElevation(map);
    // An absent value reads as 0, so the line saying there is no connection is printed then too.
    if (map.Get(L"I13", 0) < 1) acutPrintf(L"\n\t\t\t\t\t接口:无");
}

// The centre point is the stored origin, which is the apex only when the base point index is 0, so
// the index has to be read together with it to place the pipe.
CString THImpHvacVRVBrPipe::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    return WriteXml({L"VYX_DBHEQUIPMENT", L"分歧管", kObjectNameComment},
                    {
                        {L"NormalDir", L"法向量", L"", value.Stored(kNormal)},
                        {L"CenterPoint", L"中心点", L"布置点", value.Point(kOrigin)},
                        {L"MainDir", L"主矢量", L"布置角度", value.Stored(kLengthDirection)},
                        {L"BasePtIndex", L"基点索引", L"基点索引号", value.Int(kBasePoint)},
                        {L"IsReverse", L"是否反向", L"用于辅助绘制0:否,1:是", value.Int(kReversed)},
                        {L"Length", L"长度", L"设备长度", value.Real(kLength, 0)},
                        {L"Width", L"宽度", L"设备宽度", value.Real(kWidth, 0)},
                    });
}

Status THImpHvacVRVBrPipe::subGetClassID(CLSID* classId) const {
    return GetEquipmentClassID(classId);
}
