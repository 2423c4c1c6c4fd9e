/*
 * Answers questions about a tee's ports, grips, neighbours, extents and XML from the record in
 * Map(). Port, grip and neighbour methods build a TeeFrame afresh on each call and keep nothing
 * between calls, so an edit to the record shows at once. When no frame can be read they answer
 * with an empty list, 0, false, kStay or no message. One port index ties the pieces together: the
 * frame's points, its arm directions, the partner keys and the drawing grips must all stay in the
 * same order.
 */
#include "electrical/tee/tee.h"

#include "cad/database/open.h"
#include "cad/geometry/tolerance.h"
#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/tee/tee_shape.h"
#include "entity/edit_messages.h"
#include "entity/fitting_base.h"
#include "entity/pipe_base.h"

using namespace tray;
using tray::tee::KindOf;
using tray::tee::TeeFrame;
using tray::tee::TeeKind;

namespace {

// The limit is exclusive: a point 0.0009 away is at the port, one 0.001 away is not.
bool IsAtPoint(const AcGePoint3d& point, const AcGePoint3d& port) {
    return point.distanceTo(port) < 0.001;
}

/// A tee judges the changes of its neighbours to a thousandth, in points and directions alike: a move that far off its
/// main run still runs along it.
constexpr double kFollowingTolerance = 0.001;

}  // namespace

// FollowedVectorKeys hands out this same list, so a key added here is also carried by a
// neighbour's transform.
std::span<const Key> TEImpCabTee::VectorKeys() const {
    static constexpr Key kKeys[] = {kMainBranch, kMinorBranch, kMinorOpening};
    return kKeys;
}

// Each port faces away from the middle, along the line from "Mid" to the port, which need not be
// the direction of its arm.
tray::Ports TEImpCabTee::PlacePorts() const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return {};
    tray::Ports ports;
    for (const AcGePoint3d& at : frame->Ports()) ports.push_back({at, (at - frame->mid).normal()});
    return ports;
}

tray::Ports TEImpCabTee::GripPorts() const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return {};
    tray::Ports ports = PlacePorts();
    const auto arms = frame->ArmDirections();
    // Position i must mean the same port in both lists; only the direction is replaced, the point
    // stays.
    for (std::size_t i = 0; i < ports.size(); ++i) ports[i].out = arms[i];
    return ports;
}

int TEImpCabTee::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    return WasEverJoined() ? TEImpNamedTrayFitting::GetInterface(at, port) : 0;
}

int TEImpCabTee::HasInterface(const AcGePoint3d& at, const AcGeVector3d& direction) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame || !PortAt(at)) return 0;
    // Parallel holds for both senses: with a branch along (0, 0, 1), a direction of (0, 0, -1) is
    // accepted too.
    return direction.isParallelTo(frame->a) || direction.isParallelTo(frame->b);
}

// Stores the partner only if it opens, is a pipe or a fitting, and itself has an interface at this
// point along the arm. The answer is 1 once a key is written, otherwise 0 with the record
// unchanged.
int TEImpCabTee::SetInterfaceRelation(const AcGePoint3d& at, AcDbObjectId partner) {
    const auto frame = TeeFrame::Read(Map());
    if (!frame || !partner.isValid()) return 0;
    const auto points = frame->Ports();
    const auto arms = frame->ArmDirections();
    const TAcDbObjectPtr<TDbInterfacesObj> object(partner);
    if (!object || !(object->isKindOf(TDbPipeBase::desc()) || object->isKindOf(TDbFittingBase::desc()))) return 0;
    int stored = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The loop runs on after a match, so ports that coincide within the tolerance can each
        // take the partner.
        if (!IsAtPoint(at, points[i]) || !object->HasInterface(at, arms[i])) continue;
        Map().SetAt(keys::kPartner.at(i), partner);
        stored = 1;
    }
    return stored;
}

std::span<const TDb::Position> TEImpCabTee::GripOrder() const {
    static constexpr TDb::Position kOrder[] = {
        TDb::kFittingPortGrip, Nth(TDb::kFittingPortGrip, 1), Nth(TDb::kFittingPortGrip, 2), TDb::kMoveGrip,
        TDb::kDrawGrip,        Nth(TDb::kDrawGrip, 1),        Nth(TDb::kDrawGrip, 2)};
    return kOrder;
}

bool TEImpCabTee::AnnouncesDrag(TDb::Position, const AcGeVector3d& offset) const {
    const auto frame = TeeFrame::Read(Map());
    return frame && (offset.isParallelTo(frame->a) || offset.isParallelTo(frame->b));
}

int TEImpCabTee::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    // It has to be a named local: an unnamed temporary would be destroyed at the end of its own
    // statement, before the base class does its work.
    const TTempGeTol tolerance(kFollowingTolerance);
    return TEImpNamedTrayFitting::NotifyInterfaceToModify(message, answers);
}

// The offset is measured against the line from port 0 to port 1: along or square to it the tee is
// carried, at a slant it goes alone.
tray::Following TEImpCabTee::HowToFollow(const TInterfaceModifyMsg& message) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return Following::kStay;
    const auto ports = frame->Ports();
    return IsAlongOrAcross(message.GetMoveGripOffset(), ports[1] - ports[0]) ? Following::kCarry : Following::kAlone;
}

std::optional<TInterfaceModifyMsg> TEImpCabTee::DrawingMessage(int port) const {
    const auto frame = TeeFrame::Read(Map());
    if (!frame) return std::nullopt;
    // The index must be that of an existing port, since at() throws for one out of range.
    const AcGePoint3d at = frame->Ports().at(port);
    return StartDrawingMessage(*this, at, Nth(TDb::kDrawGrip, port), at - frame->mid);
}

Acad::ErrorStatus TEImpCabTee::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                                 AcGePoint3dArray& points) const {
    const auto kind = KindOf(Map());
    if (!kind) return Acad::eInvalidInput;
    if (*kind == TeeKind::kUpperCorner) return Acad::eNotImplementedYet;
    return TEImpNamedTrayFitting::subGetOsnapPoints(mode, pick, last, points);
}

// Works from the middle alone, so the box has no breadth in X or Y, and absent keys count as zero.
// With "Mid" at height 0, a height of 100 and a second length of 300, an upward branch gives 0 to
// 400 and a downward one -300 to 100.
Acad::ErrorStatus TEImpCabTee::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d branch = Map().Get(kMinorBranch, AcGeVector3d());
    const double height = Map().Get(kHeight, 0.0);
    const double length = Map().Get(kLength2, 0.0);
    low = mid;
    high = mid + AcGeVector3d::kZAxis * height;
    // The zero test comes first so that an absent branch vector never reaches the parallel test.
    if (!branch.isZeroLength() && branch.isParallelTo(AcGeVector3d::kZAxis)) {
        if (branch.z > 0) {
            high = high + AcGeVector3d::kZAxis * length;
        } else {
            low = low - AcGeVector3d::kZAxis * length;
        }
    }
    return Acad::eOk;
}

const FittingDescription& TEImpCabTee::Description() const {
    static constexpr const wchar_t* kNames[] = {
        L"槽式水平等径三通",         L"槽式上垂直等径三通",       L"槽式下垂直等径三通",
        L"槽式上边中间垂直等径三通", L"槽式下边垂直等径三通",     L"槽式上角垂直等径三通",
        L"槽式下角垂直等径三通",     L"槽式下边中间垂直等径三通", L"槽式上边垂直等径三通"};
    static constexpr NamedSize kListed[] = {
        {L"长度1", kLength1}, {L"长度2", kLength2}, {L"宽度", kWidth}, {L"高度", kHeight}};
    static constexpr FittingDescription kDescription{L"VYX_ETEE", kTeeKind,        kNames,
                                                     keys::kMid,  kWidthAndHeight, kListed};
    // The description and its tables are static, so the returned reference outlives the call.
    return kDescription;
}

namespace {

XmlRow TeeKindRow(const XmlValues& value) {
    return IntRow(value, kTeeKind, L"三通样式", L"1:槽式水平等径..", -1);
}

XmlRows LengthRows(const XmlValues& value) {
    return {SizeRow(value, kHeight, L"高度"),
            SizeRow(value, kLength, L"长度", L"主支长度"),
            SizeRow(value, kLength1, L"长度1", L"分支1长度"),
            SizeRow(value, kLength2, L"长度2", L"分支2长度"),
            VectorRow(value, kMainBranch, L"主分支向量"),
            VectorRow(value, kMinorBranch, L"分支向量")};
}

XmlRows OpeningRows(const XmlValues& value) {
    return {VectorRow(value, kMainOpening, L"主开口方向", L"起始端开口方向"),
            VectorRow(value, kMinorOpening, L"主开口方向", L"起始端开口方向"),
            VectorRow(value, keys::kNormal, L"法相量"), CoverRow(value)};
}

}  // namespace

// The rows depend on the record: a reducing tee lists three widths in place of the single one, and
// kind 7 adds the vectors of its second branch.
CString TEImpCabTee::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const bool reducing = Map().Get(kReducing, 0) != 0;
    // A record of no kind compares unequal here, so it gets no second-branch rows.
    const bool corner = KindOf(Map()) == TeeKind::kCornerDown;
    // Where the ports are now, rather than where an outline last put them. A kind-7 tee lists its legs first.
    std::vector<AcGePoint3d> ports;
    if (const auto frame = TeeFrame::Read(Map())) {
        const auto p = tee::ConnectPoints(*frame, Map());
        ports.assign(p.begin(), p.end());
    } else {
        // Without a frame the ports cannot be worked out, so the three stored points are written
        // instead.
        ports = StoredConnectPoints(Map(), 3);
    }
    XmlRow reducingRow = IntRow(value, kReducing, L"变径", L"0:不变径,1:变径");
    // Overwrites the row's text so that it agrees with the width rows below: a stored 2 counts as
    // reducing and is written as 1, an absent key as 0.
    reducingRow.text = reducing ? L"1" : L"0";
    return WriteFittingXml(
        TDb::kTee, L"三通",
        XmlRows{StyleRow(value), TeeKindRow(value), IntRow(value, kCorner, L"三通拐角样式", L"拐角样式"),
                PointRow(value, keys::kMid, L"中点", L"中间点"), ConnectDataRow(value, ports), reducingRow} +
            RowsIf(reducing, {SizeRow(value, kMainWidth, L"主宽度", L"主分支宽度"),
                              SizeRow(value, kBranchWidth, L"次宽度", L"次分支宽度"),
                              SizeRow(value, kArmWidth[2], L"次宽度2", L"次分支宽度2")}) +
            RowsIf(!reducing, {SizeRow(value, kWidth, L"宽度")}) + LengthRows(value) +
            RowsIf(corner, {VectorRow(value, kMinorBranch2, L"分支向量2"),
                            VectorRow(value, kMinorOpening2, L"主开口方向2", L"起始端开口方向2")}) +
            OpeningRows(value) + XmlRows{IdRow(OwnerId(), L"三通ID")});
}

// Values are written without a transform, and the single width is listed even for a reducing tee;
// ports, partners' points and the reducing flag are left out.
CString TEImpCabTee::GetXmlUntransformed() const {
    const XmlValues value(Map());
    return WriteFittingXml(TDb::kTee, L"三通",
                           XmlRows{StyleRow(value), TeeKindRow(value), PointRow(value, keys::kMid, L"中点", L"中间点"),
                                   SizeRow(value, kWidth, L"宽度")} +
                               LengthRows(value) + OpeningRows(value) + XmlRows{IdRow(OwnerId(), L"三通ID")});
}
