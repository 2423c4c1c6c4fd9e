// A dust hood's port, grips, snaps, transform, palette and XML.
#include <algorithm>

#include "cad/database/open.h"
#include "core/arcs.h"
#include "core/text.h"
#include "core/ucs.h"
#include "entity/edit_messages.h"
#include "hvac/common/description.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/dust_hood/dust_hood.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/equipment_label.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"
#include "system/desktop.h"

using namespace dust_hood;
using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

// The number of corner grips that ExplainGripIndex expects after the adjust grip. It agrees with
// the four points, 3 to 6, that Grips adds for a side port, so change both together.
constexpr int kCornerGrips = 4;
constexpr PaletteChoice kKinds[] = {{L"阀门", 6}, {L"吸尘罩", 28}, {L"风口", 11}, {L"风机", 12}};

}  // namespace

// A joined partner goes first: when IsJoinedUnder finds one it gets the result to fill and
// Describe is skipped. Only an unjoined port is described from its own record. The answer is 1
// either way, and the index is not checked here.
int THImpHvacDeDustCover::GetInterface(int index, TInterface& port) const {
    PortRecord stored = ReadPort(index);
    GetInterfaceRecordPoint(Map(), index, stored.at);
    if (IsJoinedUnder(PartnerKey(index), stored.at, stored.out, port)) return 1;
    Describe(stored, port);
    return 1;
}

// isKindOf also accepts classes derived from these three, so a new kind of duct, fitting or
// equipment needs no entry of its own.
bool THImpHvacDeDustCover::AcceptsPartner(const AcDbObject& partner) const {
    return partner.isKindOf(TDbHvacDuct::desc()) || partner.isKindOf(TDbHvacFitting::desc()) ||
           partner.isKindOf(TDbHvacEquipment::desc());
}

// The order matters. With a port outline, grip 0 moves the hood, grip 1 starts a duct and grip 2
// shifts the port, then come the corners and last the label. subMoveGripPointsAt takes 1 from the
// index of the draw grip to get the port, so that grip has to stay at 1.
EquipmentGrips THImpHvacDeDustCover::Grips() const {
    const HoodOutline hood = GetOutlinePoints();
    const auto& p = hood.points;
    const CString portName = ReadPort(0).name;
    EquipmentGrips grips;
    if (hood.HasTopPort()) {
        const AcGePoint3d at = PortAt();
        // Half the port's width to either side keeps the two port grips apart: for a port 200 wide
        // they stand 100 from its middle, one on each side.
        const AcGeVector3d side = ReadPlacement(1.0).y * (ReadPort(0).width / 2);
        grips = {{p[0], TDb::kMoveGrip, L"改变位置"},
                 {at + side, TDb::kDrawGrip, portName},
                 {at - side, TDb::kAdjustGrip, L"移动接口位置"}};
        for (const AcGePoint3d& corner : FootprintCorners()) grips.push_back({corner, TDb::kMoveGrip, L"改变位置"});
    } else if (hood.HasSidePort()) {
        grips = {{p[0], TDb::kMoveGrip, L"改变位置"},
                 {p[1], TDb::kDrawGrip, portName},
                 {p[2], TDb::kAdjustGrip, L"移动接口位置"}};
        // Reads up to point 6, so an outline that reports a side port must hold at least seven
        // points.
        for (int i = 3; i < 7; ++i) grips.push_back({p[i], TDb::kMoveGrip, L"改变位置"});
    }
    if (const auto label = LabelGrip()) {
        // Alone, the label's grip is grip 0, which moves the whole hood, label and all.
        if (grips.empty()) {
            grips.push_back({*label, TDb::kMoveGrip, L"改变位置"});
        } else {
            grips.push_back({*label, TDb::kStartGrip, L"改变文字位置"});
        }
    }
    return grips;
}

int THImpHvacDeDustCover::GetInterfaceCount() const {
    // Its one port stands at the middle of its top also without a record; further ports only where they have one.
    const int records = Map().Count(port_keys::kRecords);
    // The lower bound of 1 on the record count keeps the implied port. A stored count of 3 gives 1
    // without records and 2 with two records, while a stored count of 0 or less gives 0.
    return std::clamp(Map().Get(port_keys::kCount, 0), 0, std::max(records, 1));
}

// The grip list decides first. The arithmetic below answers only for an index that the list does
// not explain, and assumes the same layout: with one port, 0 moves, 1 draws, 2 adjusts, 3 to 6
// move, and whatever is left is the label's grip.
TDb::Position THImpHvacDeDustCover::ExplainGripIndex(int index) const {
    if (const auto position = GripPosition(Grips(), index)) return *position;
    const int ports = GetInterfaceCount();
    if (index == 0) return TDb::kMoveGrip;
    if (index >= 1 && index <= ports) return TDb::kDrawGrip;
    if (index == ports + 1) return TDb::kAdjustGrip;
    return index > ports + 1 && index <= ports + 1 + kCornerGrips ? TDb::kMoveGrip : TDb::kStartGrip;
}

Status THImpHvacDeDustCover::subGetGripPoints(AcGePoint3dArray& points) const {
    // A side port without its outline has no grips at all.
    const HoodOutline hood = GetOutlinePoints();
    if (hood.form == HoodOutline::Form::kSidePort && !hood.HasSidePort()) return Acad::eNotApplicable;
    AppendGripPoints(Grips(), points);
    return Acad::eOk;
}

Status THImpHvacDeDustCover::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                               AcGePoint3dArray& points) const {
    // Ports and footprint corners answer the end snap and the insertion point answers the midpoint
    // snap. In other modes the points come from the curves below alone.
    if (mode == AcDb::kOsModeEnd) {
        points.append(PortPoints());
        for (const AcGePoint3d& corner : FootprintCorners()) points.append(corner);
    }
    if (mode == AcDb::kOsModeMid) points.append(Map().Get(kOrigin, AcGePoint3d()));
    // The hood snaps to its own lines, not to the base's geometry.
    TComplexCurve curves;
    MakeCurves(curves);
    GetCurvesInSide(curves);
    for (const TDb::TCurveElement& element : curves) {
        const std::unique_ptr<AcDbCurve> curve = MakeCurve(element);
        AcDbIntArray geometryIds;
        // MakeCurve may give no curve for an element, which is then passed over.
        if (curve) curve->getOsnapPoints(mode, 0, pick, last, {}, points, geometryIds);
    }
    return Acad::eOk;
}

// Moves the port by a drag of its adjust grip. A port on top follows the drag freely, while one on
// the front goes to one of three stops, so the caller has to read its position again afterwards.
void THImpHvacDeDustCover::MovePortGrip(const AcGeVector3d& offset) const {
    if (GetInterfaceCount() < 1) return;
    const AcGePoint3d at = PortAt();
    const int form = Map().Get(kHoodForm, kTop);
    if (form == kTop || form == kTopAgainstSide) return MovePort(at + offset);
    const PortRecord port = ReadPort(0);
    // A port without a direction tells nothing about which way the front faces, and a zero vector
    // can't be normalised, so the port stays where it is.
    if (port.out.isZeroLength()) return;
    // On the front, the port stops at either end of the edge or in its middle, whichever is nearest.
    const AcGeVector3d facing = port.out.normal();
    const AcGeVector3d across = GetUcsZAxis().crossProduct(facing).normal();
    const AcGePoint3d middle = Map().Get(kOrigin, AcGePoint3d()) + facing * (Map().Get(kHeight, 0.0) / 2);
    const double width = Map().Get(kWidth, 0.0);
    const AcGePoint3d first = middle + across * (width / 2);
    const AcGePoint3d second = middle - across * (width / 2);
    const AcGePoint3d dragged = at + offset;
    const double toFirst = first.distanceTo(dragged);
    const double toSecond = second.distanceTo(dragged);
    const double toMiddle = middle.distanceTo(dragged);
    // Distances are measured to the ends of the edge, but the port then stands half its width
    // inside. With an edge of 1000 and a port of 200, a drag to 300 from the middle is nearer the
    // end at 500, and the port goes to 400. A tie, as at 250, goes to the middle.
    if (toFirst < toSecond && toFirst < toMiddle) return MovePort(first - across * (port.width / 2));
    if (toSecond < toFirst && toSecond < toMiddle) return MovePort(second + across * (port.width / 2));
    MovePort(middle);
}

// Only the first index counts, even when several grips are dragged together.
Status THImpHvacDeDustCover::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const int index = indices[0];
    switch (ExplainGripIndex(index)) {
        // Starts from where the label is shown, so a label without a point of its own is dragged
        // away from the insertion point and gets its own point by this.
        case TDb::kStartGrip: Map().SetAt(kLabelPoint, EquipmentLabelPoint(Map()) + offset); break;
        case TDb::kMoveGrip:
            // Unlike block-based equipment, the label goes along.
            for (const Key key : {kOrigin, kLabelPoint}) Map().SetAt(key, Map().Get(key, AcGePoint3d()) + offset);
            // The port records hold positions of their own and would stay behind if only the
            // insertion point moved.
            CarryPorts(AcGeMatrix3d::translation(offset));
            AnnounceMove(TDb::kMoveGrip, offset);
            break;
        case TDb::kDrawGrip: {
            // GetKeyState is negative while the key is down. A plain drag therefore starts a duct
            // at the port, with grip 1 giving port 0, and a drag with Alt held moves the port
            // itself.
            if (GetKeyState(VK_MENU) >= 0) return StartDrawingAtPort(index - 1, offset, TDb::kDustHood);
            // Taken before the move, because the interface record is updated from the old position
            // to the new one.
            const AcGePoint3d from = PortAt();
            MovePort(from + offset);
            if (!OwnerId().isNull()) UpdateIntfRecordMove(from, from + offset);
            break;
        }
        case TDb::kAdjustGrip: {
            const AcGePoint3d from = PortAt();
            MovePortGrip(offset);
            // The end point is read back instead of being computed from the offset, since a port
            // on the front may have gone to a stop elsewhere.
            if (!OwnerId().isNull()) UpdateIntfRecordMove(from, PortAt());
            break;
        }
        default: break;
    }
    return Acad::eOk;
}

// The sign of the width carries the mirroring: each time CarryPlacement answers true it flips,
// from 1200 to -1200 and back to 1200. Code that reads the width must allow for a negative one.
// The announcement comes last, when the map already holds the new placement, and is left out while
// the hood has no object id.
Status THImpHvacDeDustCover::TransformBy(const AcGeMatrix3d& transform) {
    // Mirrored, the hood keeps its plan by storing its width negated.
    if (CarryPlacement(transform, true) && Map().Has(kWidth)) Map().SetAt(kWidth, -Map().Get(kWidth, 0.0));
    if (!OwnerId().isNull()) AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

int THImpHvacDeDustCover::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    return AnswerSizePalette(key, info, kKinds);
}

// The matrix that GetXml writes, built from the same stored origin, direction and scale that have
// rows of their own there. Values missing from the map go in as zeros.
AcGeMatrix3d THImpHvacDeDustCover::DescribedBlock() const {
    const AcGeVector3d factors = Map().Get(kBlockScale, AcGeVector3d());
    return DescribedBlockInsert(Map().Get(kOrigin, AcGePoint3d()), Map().Get(kLengthDirection, AcGeVector3d()),
                                {factors.x, factors.y, factors.z})
        .Transform(Map().Get(kBodyBlock, AcDbObjectId()));
}

// The transform is not used, so points and directions are written as stored. The model fills two
// rows, "Equip_Mode" and "EquipName", and the blocks are given by id, where BlockNameRows gives
// their names.
CString THImpHvacDeDustCover::GetXml(const AcGeMatrix3d&) const {
    const XmlValues value(Map());
    const auto idText = [&](Key key) { return XmlText(Map().Get(key, AcDbObjectId())); };
    return WriteXml({L"VYX_DBHEQUIPMENT", L"设备", kObjectNameComment},
                    {
                        {L"EquipType", L"设备类型", L"设备类型", value.Text(kEquipmentType)},
                        {L"Equip_Factory", L"设备厂商", L"所属厂商名称", value.Text(kFactory)},
                        {L"Equip_Form", L"结构形式", L"明暗装等", value.Text(equipment_keys::kForm)},
                        {L"Equip_Mode", L"型号", L"设备具体型号", value.Text(kModel)},
                        {L"EquipName", L"名称", L"对应图库中的风机名称", value.Text(kModel)},
                        {L"NormalDir", L"法向量", L"", value.Stored(kNormal)},
                        {L"CenterPoint", L"中心点", L"布置点", value.Stored(kOrigin)},
                        {L"MainDir", L"主矢量", L"布置角度", value.Stored(kLengthDirection)},
                        {L"Part2D", L"2D块ID", L"平面图块", idText(kPlanBlock)},
                        {L"Part3D", L"3D块ID", L"三维图块", idText(kBodyBlock)},
                        {L"IsMirror", L"是否镜像", L"用于辅助绘制0:否,1:是", value.Int(kReversed)},
                        {L"Length", L"长度", L"设备长度", value.Real(kLength, 0)},
                        {L"Width", L"宽度", L"设备宽度", value.Real(kWidth, 0)},
                        {L"Thick", L"厚度", L"设备高度", value.Real(kHeight, 0)},
                        {L"Scale", L"图块比例", L"图块比例", value.Stored(kBlockScale)},
                        {L"Matrix3d", L"矩阵", L"图块转换矩阵", MatrixToString(DescribedBlock())},
                    });
}
