// An air-handling unit's segments and measures, its ports, editing and description.
#include "hvac/equipment/air_handling_unit/air_handling_unit.h"

#include <algorithm>

#include "cad/database/open.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/angles.h"
#include "core/keys.h"
#include "core/settings.h"
#include "core/shell.h"
#include "core/text.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/edit_messages.h"
#include "entity/shape_keys.h"
#include "hvac/common/description.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/air_handling_unit/ahu_keys.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/hvac_duct.h"
#include "hvac/hvac_equipment.h"
#include "hvac/hvac_fitting.h"

using namespace ahu_keys;
using equipment_keys::kEquipmentType;
using Status = TDbImpBase::Status;

namespace {

constexpr double kAbsentSize = 50;
// Grips 0 and 1 move the whole unit, and grip i from 2 on belongs to port i - 2. Grips has to
// build its list in this order, because subMoveGripPointsAt subtracts this number to find the
// port.
constexpr int kWholeUnitGrips = 2;
/// A relation message from a grip beyond these, or from none (-1), moves no port.
constexpr std::uint32_t kLastMovingGrip = 4;
constexpr const wchar_t* kName = L"空气机组";

/// Which way the air runs, for the end grip and the list alike: a unit that does not say runs right to left.
bool FlowsLeftToRight(const TDbXDataMap& map) {
    return map.Get(kLeftToRight, 0) != 0;
}

// A null segment or a missing size counts as 0, so the sums and maxima below carry on past a
// segment that cannot be read.
double SizeOf(const TDbXDataMap* segment, keys::Key key) {
    return segment ? segment->Get(key, 0.0) : 0;
}

}  // namespace

THImpHvacEGroup::THImpHvacEGroup() : segment_(std::make_unique<TDbHvacEquipment>()) {}
// Defined here rather than in the header, where TDbHvacEquipment is merely declared: deleting
// through the unique_ptr needs the complete type.
THImpHvacEGroup::~THImpHvacEGroup() = default;

int THImpHvacEGroup::GetSegmentCount() const {
    // The stored count is held to what the list contains, and a negative one becomes 0: a count of
    // 5 over 3 stored segments gives 3.
    return std::clamp(Map().Get(kSegmentCount, 0), 0, Map().Count(kSegments));
}

// Callers have to allow for null, which an index outside the segments yields. GetUnitHeight
// depends on this when it asks for the segment before the first or after the last.
const TDbXDataMap* THImpHvacEGroup::Segment(int index) const {
    return index >= 0 && index < GetSegmentCount() ? Map().MapAt(kSegments, index) : nullptr;
}

const TDbXDataMap& THImpHvacEGroup::SegmentOrEmpty(int index) const {
    // Static, so that the reference handed out stays valid after the call; callers share this one
    // map and can just read it.
    static const TDbXDataMap kUnreadable;
    const TDbXDataMap* segment = Segment(index);
    return segment ? *segment : kUnreadable;
}

int THImpHvacEGroup::BendIndex() const {
    const int bend = Map().Get(kBend, -1);
    // The last segment cannot be a bend, since no segment would follow to run back above it. Of 4
    // segments, 0 to 2 are accepted and 3 gives -1.
    return bend >= 0 && bend < GetSegmentCount() - 1 ? bend : -1;
}

// The sum in metres of the segments that lie along the base. In a vertical unit those after the
// bend sit above the lower run and add nothing to the length.
double THImpHvacEGroup::GetUnitLength() const {
    const int count = GetSegmentCount();
    const int bend = Map().Get(kBend, -1);
    // The bend is inclusive, hence the + 1: bend 1 of 4 segments counts 2, and bend 9 is held to 3
    // and counts all 4. The lower bound of -1 keeps the clamp valid without segments, where it
    // gives -1 + 1 = 0.
    const int counted = bend == -1 || Map().Get(kHorizontal, 0) != 0 ? count : std::clamp(bend, -1, count - 1) + 1;
    double length = 0;
    for (int i = 0; i < counted; ++i) length += SizeOf(Segment(i), kLength);
    return length;
}

double THImpHvacEGroup::GetUnitWidth() const {
    double width = 0;
    for (int i = 0; i < GetSegmentCount(); ++i) width = std::max(width, SizeOf(Segment(i), kWidth));
    return width;
}

// A horizontal unit is as high as its tallest segment. Otherwise the height is that of the bend
// segment plus that of the segment after it: 1.2 and 1.0 give 2.2.
double THImpHvacEGroup::GetUnitHeight() const {
    if (Map().Get(kHorizontal, 0) != 0) {
        double height = 0;
        for (int i = 0; i < GetSegmentCount(); ++i) height = std::max(height, SizeOf(Segment(i), kHeight));
        return height;
    }
    // A bend beyond the segments has none above it.
    const int bend = std::clamp(Map().Get(kBend, 0), -1, GetSegmentCount());
    // Either index may lie outside the segments and then adds 0. With a bend of -1 the first term
    // drops out and segment 0 alone gives the height. Clamping before the + 1 also keeps a huge
    // stored bend from overflowing.
    return SizeOf(Segment(bend), kHeight) + SizeOf(Segment(bend + 1), kHeight);
}

// Builds the rectangle around the segment's centre from half its length and half its width. With
// the main direction along X, across along Y and a size of 2 m by 1 m, the corners are (-1000,
// 500), (1000, 500), (1000, -500) and (-1000, -500) from the centre.
std::array<AcGePoint3d, 5> THImpHvacEGroup::GetSegmentFootprint(const TDbXDataMap& segment, double extension,
                                                                bool full) const {
    const AcGePoint3d centre = segment.Get(kOrigin, AcGePoint3d());
    const double length = segment.Get(kLength, kAbsentSize) * kMetre;
    const double height = segment.Get(kHeight, kAbsentSize) * kMetre;
    // In the side view a segment shows its height across.
    const double width = Map().Get(kPlanView, 0) == 0 ? height : segment.Get(kWidth, kAbsentSize) * kMetre;
    const AcGeVector3d along = UnitUnlessZero(Map().Get(kMainDirection, AcGeVector3d()));
    // Left and right follow from the segment's own normal and the unit's main direction. The
    // segment's own length direction plays no part, so segments with the same normal have their
    // corners in the same order.
    const AcGeVector3d across = UnitUnlessZero(segment.Get(kNormal, AcGeVector3d()).crossProduct(along));
    const AcGePoint3d a = centre - along * (length / 2) + across * (width / 2);
    AcGePoint3d b = a + along * length;
    AcGePoint3d c = b - across * width;
    // The far corners move together, so the shape stays a rectangle: an extension of 100 takes
    // both from 1000 to 1100 in the example above. The start side and the returned centre stay
    // where they were.
    if (!full) {
        b += along * extension;
        c += along * extension;
    }
    return {centre, a, b, c, a - across * width};
}

// Reduces the segments to plain boxes in millimetres, for GetBodyBox as one box and for
// GetXBaseShell as one box per run. Without segments the list is empty, which both callers test
// for.
std::vector<THImpHvacEGroup::Body> THImpHvacEGroup::Bodies(bool boxOfBoth) const {
    const int count = GetSegmentCount();
    if (count < 1) return {};
    const AcGeVector3d up = UnitUnlessZero(Map().Get(kNormal, AcGeVector3d()));
    const AcGeVector3d along = UnitUnlessZero(Map().Get(kMainDirection, AcGeVector3d()));
    struct Run {
        double length = 0, width = 0, height = 0;
    };
    // Segments of a run stand end to end, so lengths add up, while the widest and the tallest
    // decide the section. Both ends of the index range are included.
    const auto runOf = [&](int first, int last) {
        Run run;
        for (int i = first; i <= last; ++i) {
            run.length += SizeOf(Segment(i), kLength) * kMetre;
            run.width = std::max(run.width, SizeOf(Segment(i), kWidth) * kMetre);
            run.height = std::max(run.height, SizeOf(Segment(i), kHeight) * kMetre);
        }
        return run;
    };
    const TDbXDataMap& first = SegmentOrEmpty(0);
    const AcGePoint3d firstCentre = first.Get(kOrigin, AcGePoint3d());
    const double firstHeight = SizeOf(&first, kHeight) * kMetre;
    const double firstLength = SizeOf(&first, kLength) * kMetre;
    const auto startOf = [&](double height) {
        // Goes from the centre of the first segment to the centre of the run's start face, keeping
        // the underside level. With a first segment 1000 high in a run 1600 high the centre rises
        // by 300, and the bottom stays at 300 - 800 = -500.
        return firstCentre + up * (height / 2 - firstHeight / 2) - along * (firstLength / 2);
    };
    const int bend = Map().Get(kBend, 0);
    // With no segment after the bend there is no upper run, and the unit is one straight box.
    if (bend < 0 || bend >= count - 1) {
        const Run all = runOf(0, count - 1);
        return {{startOf(all.height), along, all.length, all.width, all.height}};
    }
    const Run lower = runOf(0, bend);
    const Run upper = runOf(bend + 1, count - 1);
    if (boxOfBoth) {
        // The upper run rests on the bend segment, not on the tallest one below. A lower run 1600
        // high with a bend segment of 1000 and an upper run of 800 gives max(1600, 1800) = 1800.
        const double height = std::max(lower.height, SizeOf(Segment(bend), kHeight) * kMetre + upper.height);
        return {
            {startOf(height), along, std::max(lower.length, upper.length), std::max(lower.width, upper.width), height}};
    }
    const TDbXDataMap& above = SegmentOrEmpty(bend + 1);
    // The upper run goes back against the main direction, so it starts at the far face of its
    // first segment, half a length further along, and its body points along -along. The lift by
    // half the height difference keeps its underside level, as in startOf.
    const AcGePoint3d aboveStart = above.Get(kOrigin, AcGePoint3d()) +
                                   up * (upper.height / 2 - SizeOf(&above, kHeight) * kMetre / 2) +
                                   along * (SizeOf(&above, kLength) * kMetre / 2);
    return {{startOf(lower.height), along, lower.length, lower.width, lower.height},
            {aboveStart, -along, upper.length, upper.width, upper.height}};
}

// Gives an axis-aligned box around the single body that Bodies(true) makes. Without segments it
// returns 0 and leaves the box untouched.
int THImpHvacEGroup::GetBodyBox(AcDbExtents& box) const {
    const std::vector<Body> bodies = Bodies(true);
    if (bodies.empty()) return 0;
    const Body& body = bodies.front();
    const AcGeVector3d up = UnitUnlessZero(Map().Get(kNormal, AcGeVector3d()));
    const AcGeVector3d side = UnitUnlessZero(Rotated(body.along, kHalfPi, up));
    std::vector<AcGePoint3d> corners;
    // All eight corners are needed because the unit may stand at an angle to the axes: a square
    // body of 1000 by 1000 turned by 45 degrees needs a box about 1414 wide.
    for (const AcGePoint3d& face : {body.start, body.start + body.along * body.length}) {
        for (const double across : {-body.width / 2, body.width / 2}) {
            for (const double high : {-body.height / 2, body.height / 2})
                corners.push_back(face + side * across + up * high);
        }
    }
    GetPointsExtents(corners, box);
    return 1;
}

// Here the two runs stay separate, so the gap beside a shorter upper run is not filled. Start and
// end sections are equal, which makes each frustum a straight box.
int THImpHvacEGroup::GetXBaseShell(TXShell& shell) const {
    const std::vector<Body> bodies = Bodies(false);
    const AcGeVector3d up = UnitUnlessZero(Map().Get(kNormal, AcGeVector3d()));
    for (const Body& body : bodies) {
        MakeRectFrustumShell(body.start, body.start + body.along * body.length, up, body.width, body.height, body.width,
                             body.height, shell);
    }
    return !bodies.empty();
}

std::wstring THImpHvacEGroup::PartnerKey(int port) const {
    return std::wstring(keys::NumberedPartnerKey(port));
}

bool THImpHvacEGroup::AcceptsPartner(const AcDbObject& partner) const {
    return partner.isKindOf(TDbHvacDuct::desc()) || partner.isKindOf(TDbHvacFitting::desc()) ||
           partner.isKindOf(TDbHvacEquipment::desc());
}

// Answers 1 on every path, so the result does not tell whether the port is joined or whether the
// index exists. The loops in this class therefore stop at GetInterfaceCount.
int THImpHvacEGroup::GetInterface(int index, TInterface& port) const {
    const PortRecord stored = ReadPort(index);
    if (IsJoinedUnder(PartnerKey(index), stored.at, stored.out, port)) return 1;
    // A port answers only the partner that its own key keeps. Turned so that its ports lie on each other's ducts, the
    // unit may be offered at one port the partner of another, and a file without a record is joined again by asking.
    port.SetConnectObject(AcDbObjectId::kNull);
    if (index < 0 || index >= GetInterfaceCount()) return 1;
    Describe(stored, port);
    return 1;
}

// Changes the stored map although the method is const. The connection record is left to the
// callers, TransformBy and NotifyInterfaceToModify, which have to update it with the same
// transform.
void THImpHvacEGroup::CarryUnit(const AcGeMatrix3d& transform) const {
    TDbXDataMap& map = Map();
    TransformShape({{kOrigin, kLabelPoint}, {kNormal, kMainDirection, kTextDirection, kSideViewAxis}, {}}, transform,
                   map);
    // A mirror leaves the segments' own mirror flags as they are: it reflects their points and directions only.
    for (int i = 0; i < GetSegmentCount(); ++i) {
        TDbXDataMap segment;
        // A segment that cannot be read is passed over, and the others still move. One that was
        // transformed goes back to its own place in the list.
        if (!map.GetAt(kSegments, i, segment)) continue;
        TransformShape({{kOrigin}, {kLengthDirection, kNormal}, {kLength, kWidth, kHeight}}, transform, segment);
        map.SetAt(kSegments, i, segment);
    }
    CarryPorts(transform);
}

// Passes a neighbour's move on through the unit. Joined partners get a message to follow by the
// same offset, then the unit moves itself. The result is 1 if at least one message was added to
// the answers.
int THImpHvacEGroup::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetInterfaceOper() != TDb::kOperRelation) return 0;
    const AcGeVector3d offset = message.GetMoveGripOffset();
    int told = 0;
    if (IsAutoOffset() && message.GetMsgOperateOn() == OwnerId() && !offset.isZeroLength() &&
        static_cast<std::uint32_t>(message.GetGripPosition()) <= kLastMovingGrip) {
        // This loop has to run before CarryUnit, since partners are looked up, and told, by the
        // positions the ports had before the move.
        for (int index = 0; index < GetInterfaceCount(); ++index) {
            TInterface port;
            if (!GetInterface(index, port)) continue;
            const AcDbObjectId partner = FindConnectObject(port.GetPosition(), port.GetOutDir());
            const AcGeVector3d out = port.GetOutDir();
            // An offset oblique to the port's direction is not handed to that partner, though the
            // unit itself still moves by it.
            if (partner.isNull() || !(offset.isParallelTo(out) || offset.isPerpendicularTo(out))) continue;
            answers.append(FollowOffsetMessage(partner, port.GetPosition(), offset));
            told = 1;
        }
        CarryUnit(AcGeMatrix3d::translation(offset));
        UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
    }
    Owner().recordGraphicsModified(true);
    return told;
}

Status THImpHvacEGroup::TransformBy(const AcGeMatrix3d& transform) {
    CarryUnit(transform);
    // The ports move, and so must their entries in the connection record.
    if (!OwnerId().isNull() && IsInModelSpace()) UpdateIntfRecordTransform(transform);
    return Acad::eOk;
}

EquipmentGrips THImpHvacEGroup::Grips() const {
    const AcGePoint3d base = Map().Get(kOrigin, AcGePoint3d());
    const AcGeVector3d along = Map().Get(kMainDirection, AcGeVector3d());
    // The second grip lies at the other end of the run from the base point. For a unit 6 m long
    // with its main direction along X, it is at +6000 when the air runs left to right and at -6000
    // otherwise.
    const double sense = FlowsLeftToRight(Map()) ? 1 : -1;
    EquipmentGrips grips = {{base, TDb::kMoveGrip, L"改变位置"},
                            {base + along * (sense * GetUnitLength() * kMetre), TDb::kMoveGrip, L"改变位置"}};
    if (Map().Get(kPlanView, 0) == 0) return grips;
    for (int index = 0; index < GetInterfaceCount(); ++index) {
        const PortRecord port = ReadPort(index);
        grips.push_back({port.at, TDb::kDrawGrip, port.name});
    }
    return grips;
}

TDb::Position THImpHvacEGroup::ExplainGripIndex(int index) const {
    return index < kWholeUnitGrips ? TDb::kMoveGrip : TDb::kDrawGrip;
}

Status THImpHvacEGroup::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    // The first index decides, and further selected grips are ignored. Index 3, for example, is
    // the grip of port 1.
    const int index = indices[0];
    if (index < kWholeUnitGrips) {
        // The transform moves the record's entries too.
        TransformBy(AcGeMatrix3d::translation(offset));
        if (!OwnerId().isNull() && AreInterfacesAxisAligned(*this, offset)) {
            // Written after the transform, so the base point in the message is the moved one.
            WriteMovedMessage(OwnerId(), Map().Get(kOrigin, AcGePoint3d()), TDb::kMoveGrip, offset);
        }
        return Acad::eOk;
    }
    if (index - kWholeUnitGrips >= GetInterfaceCount()) return Acad::eNotApplicable;
    return StartDrawingAtPort(index - kWholeUnitGrips, offset, TDb::kAirHandlingUnit);
}

Status THImpHvacEGroup::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                          AcGePoint3dArray& points) const {
    if (AcDbExtents box; mode == AcDb::kOsModeEnd && GetBodyBox(box)) {
        // The box's diagonal along the UCS X axis.
        const AcGeVector3d diagonal = box.maxPoint() - box.minPoint();
        // Taking the Z and then the Y part out of the diagonal leaves its X part. With the UCS on
        // the world axes and a box from (0, 0, 0) to (6000, 2000, 1500) this is (6000, 0, 0). The
        // snaps are then the minimum corner and (6000, 0, 0), and in plan view also the maximum
        // corner and (0, 2000, 1500).
        const AcGeVector3d along = ProjectedOnPlane(ProjectedOnPlane(diagonal, GetUcsZAxis()), GetUcsYAxis());
        points.append(box.minPoint());
        points.append(box.minPoint() + along);
        if (Map().Get(kPlanView, 0) != 0) {
            points.append(box.maxPoint());
            points.append(box.maxPoint() - along);
        }
    }
    if (mode == AcDb::kOsModeMid) points.append(Map().Get(kOrigin, AcGePoint3d()));
    return TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
}

int THImpHvacEGroup::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    return request.Answer({
        {keys::kKind, true, false, {{kName, TDb::kAirHandlingUnit}}, [] {}},
        OriginRow(request),
        {L"I4", false, false, {{L"室内机", 0}, {L"室外机", 1}}},
    });
}

void THImpHvacEGroup::subList() const {
    acutPrintf(L"\t\t\t\t\t\t\t\t%s", kName);
    acutPrintf(L"\n\t\t\t\t\t机组总长: %.0fmm", GetUnitLength() * kMetre);
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", GetUnitWidth() * kMetre);
    acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", GetUnitHeight() * kMetre);
    // Points are in millimetres, unlike the segment sizes, so here the factor divides: a base at
    // 3500 is listed as 3.50m.
    acutPrintf(L"\n\t\t\t\t\t底座标高: %.2fm", Map().Get(kOrigin, AcGePoint3d()).z / kMetre);
    acutPrintf(L"\n\t\t\t\t\t组合方式: %s", Map().Get(kHorizontal, 0) != 0 ? L"卧式" : L"立式");
    acutPrintf(L"\n\t\t\t\t\t气流方向: %s", FlowsLeftToRight(Map()) ? L"由左向右" : L"由右向左");
}

// Writes the rows of the whole unit first, then a nested group for each counted segment and one
// for each port. The transform is not used; positions and directions go out as stored.
CString THImpHvacEGroup::GetXml(const AcGeMatrix3d&) const {
    const XmlValues value(Map());
    XmlRows rows = {
        {L"EquipType", L"设备类型", L"设备类型", kName},
        {L"SegmentsNum", L"箱体段个数", L"箱体段个数", value.Int(kSegmentCount)},
        {L"Inflexion", L"拐点索引", L"立式机组拐弯处的箱体段索引", value.Int(kBend)},
        {L"IsPlanForm", L"是否绘制俯视图", L"俯视图有对应三维0:没有,1:有", value.Int(kPlanView)},
        {L"BasePoint", L"侧视图基点", L"侧视图基点", value.Stored(kOrigin)},
        {L"IsHorizontal", L"是否卧式摆放", L"组合方式0:否,1:是", value.Int(kHorizontal)},
        {L"IsPreviewMode", L"是否预览模式", L"预览模式按二维绘制图块0:否,1:是", value.Int(kPreview)},
        {L"NormalDir", L"法向量", L"", value.Stored(kNormal)},
        {L"MainDir", L"主方向", L"设备默认的方向", value.Stored(kMainDirection)},
        {L"RotDir", L"旋转轴方向", L"旋转角度", value.Stored(kSideViewAxis)},
    };
    const auto millimetres = [](const TDbXDataMap& map, keys::Key key) {
        return FormatDouble(map.Get(key, 0.0) * kMetre, 0);
    };
    for (int i = 0; i < GetSegmentCount(); ++i) {
        // An unreadable segment still gets its group, filled with defaults, so that the number of
        // groups agrees with the segment count.
        const TDbXDataMap& segment = SegmentOrEmpty(i);
        const XmlValues part(segment);
        // The block's id is not in the segment's own map but in the unit's, under the segment's
        // index written as text: segment 0 has it under "0".
        rows.push_back(
            {L"Segments",
             L"箱体段",
             L"箱体段各参数",
             L"",
             true,
             {
                 {L"SegmentName", L"箱体名称", L"对应图库中的箱体段名称", part.Text(kEquipmentType)},
                 {L"NormalDir", L"法向量", L"", part.Stored(kNormal)},
                 {L"CenterPoint", L"中心点", L"布置点", part.Stored(kOrigin)},
                 {L"MainDir", L"主矢量", L"布置角度", part.Stored(kLengthDirection)},
                 {L"Block", L"图块块名称", L"平面图块", GetBlockName(Map().Get(std::to_wstring(i), AcDbObjectId()))},
                 {L"IsConverse", L"是否镜像", L"用于辅助绘制0:否,1:是", part.Int(kReversed)},
                 {L"Length", L"长度", L"设备长度", millimetres(segment, kLength)},
                 {L"Width", L"宽度", L"设备宽度", millimetres(segment, kWidth)},
                 {L"Thick", L"厚度", L"设备高度", millimetres(segment, kHeight)},
                 {L"Scale", L"图块比例", L"图块比例", part.Stored(equipment_keys::kBlockScale)},
             }});
    }
    for (int i = 0; i < GetInterfaceCount(); ++i) {
        const PortRecord port = ReadPort(i);
        // Port sizes are written as they are, without the metre factor that the segment sizes
        // above go through.
        rows.push_back({L"Segments",
                        L"接口",
                        L"接口各参数",
                        L"",
                        true,
                        {
                            {L"IFNumber", L"序号", L"接口序号", XmlText(i)},
                            {L"IFName", L"名称", L"接口名称", port.name},
                            {L"IFType", L"类型", L"接口类型", XmlText(port.type)},
                            {L"IFPoint", L"位置", L"接口位置", XmlText(port.at)},
                            {L"Scale", L"方向", L"接口方向", XmlText(port.out)},
                            {L"Width", L"宽度", L"设备宽度", FormatDouble(port.width, 0)},
                            {L"Thick", L"厚度", L"设备高度", FormatDouble(port.height, 0)},
                        }});
    }
    return WriteXml({L"VYX_DBHEQUIPMENT", kName, kObjectNameComment}, rows);
}
