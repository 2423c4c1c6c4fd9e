#include "electrical/cross/cross.h"

#include <algorithm>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/tolerance.h"
#include "electrical/common/description.h"
#include "electrical/common/outlines.h"
#include "electrical/cross/cross_shape.h"
#include "entity/cover_area.h"
#include "entity/edit_messages.h"

using namespace tray;

namespace {

constexpr std::array<Key, 2> kMainPartners = {keys::kPartner[0], keys::kPartner[1]};
constexpr std::array<Key, 2> kMinorPartners = {keys::kPartner[2], keys::kPartner[3]};

void SwapKeys(TDbXDataMap& map, Key a, Key b) {
    std::optional<TXData> atA, atB;
    if (const TXData* value = map.Lookup(a)) atA = *value;
    if (const TXData* value = map.Lookup(b)) atB = *value;
    map.Remove(a);
    map.Remove(b);
    if (atB) map.SetAt(a, *atB);
    if (atA) map.SetAt(b, *atA);
}

/// Whether the key holds the partner: the first thing that a port asks of each of its keys before it answers one.
bool KeyHolds(const TDbXDataMap& map, Key key, AcDbObjectId partner) {
    return map.Find<AcDbObjectId>(key) == partner;
}

}  // namespace

tray::Ports TEImpCabCross::PlacePorts() const {
    const auto ports = cross::ReadPorts(Map());
    if (!ports) return {};
    tray::Ports placed;
    placed.reserve(ports->at.size());
    for (std::size_t i = 0; i < ports->at.size(); ++i) {
        placed.push_back({ports->at[i], ports->at[i] - ports->center,
                          i < 2 ? std::span<const Key>(kMainPartners) : std::span<const Key>(kMinorPartners)});
    }
    return placed;
}

std::span<const Key> TEImpCabCross::VectorKeys() const {
    static constexpr Key kKeys[] = {kMainDirection, kMainBranch, kMinorBranch};
    return kKeys;
}

void TEImpCabCross::TransformKeys(const AcGeMatrix3d& transform) {
    TEImpTrayFitting::TransformKeys(transform);
    // The axes of an upright cross are mirrored with the rest. A level one draws its minor arms to the left of its main
    // axis, or its arm 1 where its minor branch turns to, and a mirror exchanges both.
    if (transform.det() >= 0 || !cross::IsLevel(Map())) return;
    if (cross::IsDrawnInclined(Map())) {
        SwapKeys(Map(), kArmWidth[0], kArmWidth[2]);
        SwapKeys(Map(), kConnectPoint[0], kConnectPoint[1]);
    } else {
        SwapKeys(Map(), kArmWidth[1], kArmWidth[3]);
        SwapKeys(Map(), kConnectPoint[2], kConnectPoint[3]);
        // A stored minor axis keeps to the arm that the outline draws first.
        if (cross::HasStoredMinorAxis(Map())) Map().SetAt(kMinorBranch, -Map().Get(kMinorBranch, AcGeVector3d()));
    }
    // Ports 3 and 4 lie square to the main axis unless they take the stored minor branch.
    if (!cross::HasStoredMinorAxis(Map()) || !cross::IsDrawnInclined(Map())) {
        SwapKeys(Map(), kMinorPartners[0], kMinorPartners[1]);
    }
}

int TEImpCabCross::GetInterface(int index, TInterface& port) const {
    const auto kept = KeptPlacePorts();
    const tray::Ports& ports = *kept;
    if (!DescribePort(ports, index, port)) return 0;
    const AcDbObjectId partner = port.GetConnectObject();
    if (partner.isNull()) return 1;
    // A port's own key holds its partner. The other key of its axis does so only while the port that it belongs to is
    // joined elsewhere, as when the two have changed places; while that port is free, the partner is its own.
    const auto belongsHere = [&](Key key) {
        if (!KeyHolds(Map(), key, partner)) return false;
        const auto owner = std::ranges::find(keys::kPartner, key) - keys::kPartner.begin();
        if (owner == index || owner >= std::ssize(ports)) return true;
        TInterface there;
        return !IsConnectedTo(AcDbObjectId::kNull, ports[owner].at, ports[owner].out, there);
    };
    if (std::ranges::none_of(ports[index].partnerKeys, belongsHere)) port.SetConnectObject(AcDbObjectId::kNull);
    return 1;
}

bool TEImpCabCross::MayAnswerPartner(int index, AcDbObjectId partner) const {
    const auto kept = KeptPlacePorts();
    const tray::Ports& ports = *kept;
    // A port answers only a partner that one of its keys holds, as `GetInterface` asks first.
    return index < 0 || index >= std::ssize(ports) ||
           std::ranges::any_of(ports[index].partnerKeys, [&](Key key) { return KeyHolds(Map(), key, partner); });
}

int TEImpCabCross::HasInterface(const AcGePoint3d& at, const AcGeVector3d&) const {
    const std::optional<Port> port = PortAt(at);
    if (!port) return 0;
    if (!cross::IsLevel(Map())) return 1;
    const AcGeVector3d fromMiddle = at - Map().Get(keys::kMid, AcGePoint3d());
    const tray::Ports ports = PlacePorts();
    return fromMiddle.isParallelTo(ports[1].out) || fromMiddle.isParallelTo(ports[2].out);
}

int TEImpCabCross::RemoveInterfaceRelation(const AcGePoint3d&, AcDbObjectId partner) {
    return ForgetFirstPartner(partner);
}

int TEImpCabCross::MakeOutline(TComplexCurve& outline) const {
    return cross::MakeOutline(Map(), CornerOf(Map()), Owner().colorIndex(), outline);
}

int TEImpCabCross::GetCurvesInSide(TComplexCurve& innerLines) const {
    if (!HasCenterLine(Map())) return 0;
    cross::MakeInnerLines(Map(), innerLines);
    if (innerLines.isEmpty()) return 0;
    SetCenterLineWidth(Map(), innerLines);
    return 1;
}

std::unique_ptr<AcDbPolyline> TEImpCabCross::MakePolyCurve() const {
    return CoverBoundary(ReadCover());
}

std::unique_ptr<CoverArea> TEImpCabCross::MakeCoverArea() const {
    return MakeReadCoverArea(ReadCover(), &CoverBoundary, &AppendCoverFaces);
}

TEImpCabCross::CoverReading TEImpCabCross::ReadCover() const {
    CoverReading reading{.map = &Map()};
    reading.edgeCount = MakeOutline(reading.outline);
    return reading;
}

std::unique_ptr<AcDbPolyline> TEImpCabCross::CoverBoundary(const CoverReading& reading) {
    return PolylineFromCurves(reading.outline, reading.edgeCount,
                              IsRound(CornerOf(*reading.map)) ? Arcs::kExact : Arcs::kChords);
}

Acad::ErrorStatus TEImpCabCross::GetExtents(TADSGePoint3d& low, TADSGePoint3d& high) const {
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    low = mid;
    high = mid + AcGeVector3d::kZAxis * Map().Get(kHeight, 0.0);
    return Acad::eOk;
}

std::span<const TDb::Position> TEImpCabCross::GripOrder() const {
    static constexpr TDb::Position kOrder[] = {
        TDb::kFittingPortGrip,         TDb::kMoveGrip, Nth(TDb::kFittingPortGrip, 1), Nth(TDb::kFittingPortGrip, 2),
        Nth(TDb::kFittingPortGrip, 3), TDb::kDrawGrip, Nth(TDb::kDrawGrip, 1),        Nth(TDb::kDrawGrip, 2),
        Nth(TDb::kDrawGrip, 3)};
    return kOrder;
}

tray::Ports TEImpCabCross::GripPorts() const {
    tray::Ports ports = PlacePorts();
    if (cross::IsVertical(Map())) return UprightGripPorts(std::move(ports));
    if (ports.empty() || !cross::IsLevel(Map()) || cross::HasStoredMinorAxis(Map())) return ports;
    const AcGeVector3d minor = UnitVector(Map(), kMinorBranch);
    if (!cross::IsInclined(UnitVector(Map(), kMainDirection), minor, AcGeContext::gTol.equalVector())) return ports;
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d toEnd = minor * (Map().Get(kLength, 0.0) / 2);
    ports[2].at = mid + toEnd;
    ports[2].out = toEnd;
    ports[3].at = mid - toEnd;
    ports[3].out = -toEnd;
    return ports;
}

tray::Ports TEImpCabCross::UprightGripPorts(tray::Ports ports) const {
    if (ports.empty()) return ports;
    // An upright cross shows its grips on its branch directions, each pair half the height off along the other pair's
    // opening.
    const AcGePoint3d mid = Map().Get(keys::kMid, AcGePoint3d());
    const double half = Map().Get(kLength, 0.0) / 2, lift = Map().Get(kHeight, 0.0) / 2;
    const AcGeVector3d u = UnitVector(Map(), kMainBranch), v = UnitVector(Map(), kMinorBranch);
    const AcGeVector3d mainLift = UnitVector(Map(), kMainOpening) * lift;
    const AcGeVector3d minorLift = UnitVector(Map(), kMinorOpening) * lift;
    // A start-drawing grip stands against `out`: those of ports 1 and 2 inside their ports, those of ports 3 and 4
    // outside.
    ports[0].at = mid - u * half - mainLift;
    ports[0].out = -u;
    ports[1].at = mid + u * half - mainLift;
    ports[1].out = u;
    ports[2].at = mid - v * half - minorLift;
    ports[2].out = v;
    ports[3].at = mid + v * half - minorLift;
    ports[3].out = -v;
    return ports;
}

std::optional<TInterfaceModifyMsg> TEImpCabCross::DrawingMessage(int port) const {
    if (!cross::IsVertical(Map())) return TEImpTrayFitting::DrawingMessage(port);
    // An upright cross tells of the port where its grip is shown, facing along its branch direction: ports 1 and 2
    // along their grips' `out`, ports 3 and 4, whose grips stand outside them, against it.
    const tray::Ports shown = UprightGripPorts(PlacePorts());
    if (shown.empty()) return std::nullopt;
    const Port& at = shown.at(port);
    return StartDrawingMessage(*this, at.at, Nth(TDb::kDrawGrip, port), port < 2 ? at.out : -at.out);
}

tray::Ports TEImpCabCross::DragPorts() const {
    tray::Ports ports = PlacePorts();
    return cross::IsVertical(Map()) ? UprightGripPorts(std::move(ports)) : ports;
}

bool TEImpCabCross::AnnouncesDrag(TDb::Position grip, const AcGeVector3d& offset) const {
    const tray::Ports ports = DragPorts();
    if (grip != TDb::kMoveGrip) return IsAlongOrAcross(offset, ports[1].out);
    return offset.isParallelTo(ports[1].out) || offset.isParallelTo(ports[2].out);
}

CString TEImpCabCross::GetDisplayName() const {
    return StyledName(L"槽式水平等径四通", Map());
}

void TEImpCabCross::GetKindName(CString& name) const {
    name = L"VYX_ECROSS";
}

void TEImpCabCross::GetTips(CMapStringToString& tips) const {
    SetTips(GetDisplayName(), Map(), Map().Get(keys::kMid, AcGePoint3d()).z, kWidthAndHeight, tips);
}

void TEImpCabCross::subList() const {
    PrintList(GetDisplayName(), Map(), kLengthWidthAndHeight);
}

CString TEImpCabCross::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    static constexpr const wchar_t* kPortComments[] = {L"Start", L"End", L"Top", L"Down"};
    const bool reducing = Map().Get(kReducing, 0) != 0;
    XmlRow reducingRow = IntRow(value, kReducing, L"变径", L"0:不变径,1:变径");
    reducingRow.text = XmlText(reducing ? 1 : 0);
    return WriteFittingXml(
        TDb::kCross, L"四通",
        XmlRows{StyleRow(value), PointRow(value, keys::kMid, L"中点", L"中间点"),
                ConnectDataRow(value, StoredConnectPoints(Map(), 4), kPortComments), SizeRow(value, kWidth, L"宽度"),
                reducingRow} +
            RowsIf(reducing, {SizeRow(value, kMainWidth, L"主宽度", L"主分支宽度"),
                              SizeRow(value, kBranchWidth, L"次宽度", L"次分支宽度1"),
                              SizeRow(value, kArmWidth[2], L"次宽度", L"次分支宽度2"),
                              SizeRow(value, kArmWidth[3], L"次宽度", L"次分支宽度3")}) +
            XmlRows{IntRow(value, kCorner, L"四通拐角样式", L"拐角样式"), SizeRow(value, kHeight, L"高度"),
                    SizeRow(value, kLength, L"长度", L"主支长度"), VectorRow(value, kMainDirection, L"主方向"),
                    VectorRow(value, kMainBranch, L"主分支向量"), VectorRow(value, kMinorBranch, L"次分支向量"),
                    VectorRow(value, keys::kNormal, L"法相量"), CoverRow(value), IdRow(OwnerId(), L"四通ID")});
}

CString TEImpCabCross::GetXmlUntransformed() const {
    const XmlValues value(Map());
    return WriteFittingXml(
        TDb::kCross, L"四通",
        {StyleRow(value), PointRow(value, keys::kMid, L"中点", L"中间点"), SizeRow(value, kWidth, L"宽度"),
         SizeRow(value, kHeight, L"高度"), SizeRow(value, kLength, L"长度", L"主支长度"),
         VectorRow(value, kMainDirection, L"主分支向量"), VectorRow(value, keys::kNormal, L"法相量"), CoverRow(value),
         IdRow(OwnerId(), L"四通ID")});
}
