/*
 * Answers for the reducer's ports, grips, start-drawing message, extents, named sizes and XML
 * straight from its stored map, without working out the stations that its drawing code needs.
 * PlacePorts is the base of the interactive part: GripPorts passes its result on once a kind and a
 * normal are stored, and DrawingMessage takes its places from it. The offset kinds take their axis
 * from the stored main direction, the others from the line between start and end. Both XML writers
 * share one set of head rows and differ in how they treat vectors and partition boards.
 */
#include "electrical/reducer/reducer.h"

#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/common/partitions.h"
#include "electrical/reducer/reducer_shape.h"
#include "entity/edit_messages.h"

using namespace tray;
using tray::reducer::KindOf;
using tray::reducer::ReducerKind;

namespace {

// Each port is given both partner keys, not one key per end.
constexpr std::array<Key, 2> kPartners = {keys::kPartner[0], keys::kPartner[1]};

// Reads the raw code, so it also answers for a map without a kind: that gives 0, below the codes
// that KindOf accepts, and counts as no offset.
bool IsOffsetKind(const TDbXDataMap& map) {
    const int code = map.Get(kReducerKind, 0);
    return code == static_cast<int>(ReducerKind::kLeftOffset) || code == static_cast<int>(ReducerKind::kRightOffset);
}

}  // namespace

std::span<const Key> TEImpCabReducer::VectorKeys() const {
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr Key kKeys[] = {kMainDirection, kSideDirection, kPartitionDirection};
    return kKeys;
}

// Start first, then end; callers rely on that order, with port 0 as the start. The list is empty
// when an end point is missing, or, for an offset kind, the main direction.
tray::Ports TEImpCabReducer::PlacePorts() const {
    if (!HasKeys(Map(), {keys::kStart, keys::kEnd})) return {};
    const AcGePoint3d start = Map().Get(keys::kStart, AcGePoint3d());
    const AcGePoint3d end = Map().Get(keys::kEnd, AcGePoint3d());
    if (IsOffsetKind(Map())) {
        if (!Map().Has(kMainDirection)) return {};
        const AcGeVector3d along = Map().Get(kMainDirection, AcGeVector3d());
        // The ends of an offset kind lie on parallel lines, so the line between them is slanted
        // and can't give the port directions. The stored axis does: backwards at the start,
        // forwards at the end.
        return {{start, -along, kPartners}, {end, along, kPartners}};
    }
    const AcGePoint3d mid = MidPoint(start, end);
    // Each direction points from the middle outwards and isn't a unit vector. With the start at x
    // = 0 and the end at x = 600 the middle is 300, and the directions are -300 and +300 along X.
    return {{start, start - mid, kPartners}, {end, end - mid, kPartners}};
}

// Only the presence of the kind is tested here, not its value; subMoveGripPointsAt checks the
// value when a grip is moved.
tray::Ports TEImpCabReducer::GripPorts() const {
    if (!HasKeys(Map(), {kReducerKind, keys::kNormal})) return {};
    return PlacePorts();
}

Acad::ErrorStatus TEImpCabReducer::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    // A reducer of no kind that it knows shows its grips, but keeps its place and starts no drawing.
    if (!KindOf(Map())) return Acad::eOk;
    return TEImpNamedTrayFitting::subMoveGripPointsAt(indices, offset);
}

// No value when either end is missing, so that a default point isn't taken for a centre.
std::optional<AcGePoint3d> TEImpCabReducer::Center() const {
    if (!HasKeys(Map(), {keys::kStart, keys::kEnd})) return std::nullopt;
    return MidPoint(Map().Get(keys::kStart, AcGePoint3d()), Map().Get(keys::kEnd, AcGePoint3d()));
}

std::optional<TInterfaceModifyMsg> TEImpCabReducer::DrawingMessage(int port) const {
    const tray::Ports ports = PlacePorts();
    const AcGeVector3d way =
        IsOffsetKind(Map()) ? Map().Get(kMainDirection, AcGeVector3d()) : ports[0].at - ports[1].at;
    TInterfaceModifyMsg message = StartDrawingMessage(*this, ports.at(port).at, Nth(TDb::kDrawGrip, port), way);
    // Port 0 is the start with the first width and height; the other port takes the second pair.
    if (port == 0) {
        message.SetSize(Map().Get(kWidth1, 0.0), Map().Get(kHeight1, 0.0));
    } else {
        message.SetSize(Map().Get(kWidth2, 0.0), Map().Get(kHeight2, 0.0));
    }
    // Setting the size changed the operation.
    message.SetInterfaceOper(TDb::kOperStartDrawing);
    message.SetPreviewObjToCreate(TDb::kReducer, 3);
    return message;
}

Acad::ErrorStatus TEImpCabReducer::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    low = Map().Get(keys::kStart, AcGePoint3d());
    high = Map().Get(keys::kEnd, AcGePoint3d()) + AcGeVector3d::kZAxis * Map().Get(kHeight, 0.0);
    return Acad::eOk;
}

// The tables are static, so the reference returned and the arrays it refers to stay valid after
// the call.
const FittingDescription& TEImpCabReducer::Description() const {
    static constexpr const wchar_t* kNames[] = {L"槽式下平异径接头", L"槽式下平普通异径接头", L"槽式下平左偏移异径接头",
                                                L"槽式下平右偏移异径接头"};
    static constexpr NamedSize kTipped[] = {
        {L"宽度1", kWidth1}, {L"宽度2", kWidth2}, {L"高度1", kHeight1}, {L"高度2", kHeight2}};
    static constexpr NamedSize kListed[] = {
        {L"长度", kLength}, {L"宽度1", kWidth1}, {L"宽度2", kWidth2}, {L"高度1", kHeight1}, {L"高度2", kHeight2}};
    static constexpr FittingDescription kDescription{L"VYX_EREDUCER", kReducerKind, kNames,
                                                     keys::kStart,    kTipped,      kListed};
    return kDescription;
}

namespace {

// Shared by GetXml and GetXmlUntransformed, so a row added or moved here changes both outputs
// alike.
XmlRows HeadRows(const XmlValues& value) {
    return {StyleRow(value),
            IntRow(value, kReducerKind, L"变径样式", L"1:槽式下平异径接头.."),
            PointRow(value, keys::kStart, L"起点"),
            PointRow(value, keys::kEnd, L"终点"),
            SizeRow(value, kLength, L"长度"),
            SizeRow(value, kWidth1, L"宽度1"),
            SizeRow(value, kHeight1, L"高度1"),
            SizeRow(value, kWidth2, L"宽度2"),
            SizeRow(value, kHeight2, L"高度2"),
            VectorRow(value, kMainDirection, L"主分支向量"),
            VectorRow(value, kSideDirection, L"分向量", L"分支向量"),
            VectorRow(value, keys::kNormal, L"法相量")};
}

}  // namespace

// The matrix goes into the value reader, from which the rows take their points, sizes and vectors.
// The partition flag rows are written in any case, the board direction and data rows only while
// boards are shown.
CString TEImpCabReducer::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    return WriteFittingXml(TDb::kReducer, L"变径",
                           HeadRows(value) + PartitionFlagRows(value) +
                               RowsIf(ShowsPartitions(Map()),
                                      XmlRows{VectorRow(value, kPartitionDirection, L"隔板向量1", L"隔板偏移向量1")} +
                                          PartitionDataRows(value)) +
                               XmlRows{CoverRow(value), IdRow(OwnerId(), L"桥架ID")});
}

CString TEImpCabReducer::GetXmlUntransformed() const {
    const XmlValues value(Map());
    return WriteFittingXml(TDb::kReducer, L"变径",
                           HeadRows(value) + PartitionFlagRows(value) +
                               XmlRows{VectorRow(value, kMainBranch, L"隔板向量", L"隔板偏移向量")} +
                               PartitionDataRows(value) + XmlRows{CoverRow(value), IdRow(OwnerId(), L"桥架ID")});
}
