/*
 * Builds a cap from the insertion point, main direction, normal, width and height in its map. The
 * same point and direction make its one port, so moving the map's keys moves body and port
 * together. A drag aimed at the cap shifts the map and the stored port record, while transforms go
 * to the base class. Both XML calls share one writer and differ in the matrix and the direction's
 * label.
 */
#include "electrical/end_cap/end_cap.h"

#include "core/vectors.h"
#include "electrical/common/description.h"
#include "electrical/common/solids.h"
#include "kernel/draw_stream.h"

using namespace tray;

namespace {

/// 1 closes the start of a run and 2 its end; both look the same.
constexpr Key kCapType = kModel;
constexpr std::array kKnownTypes = {1, 2};

/// The corners of the body: the floor from one far corner round to the other, then the top edges back again.
std::array<AcGePoint3d, 8> CapCorners(const TDbXDataMap& map) {
    const AcGePoint3d mid = map.Get(keys::kMid, AcGePoint3d());
    const AcGeVector3d along = UnitVector(map, kMainDirection);
    const AcGeVector3d up = map.Get(keys::kNormal, AcGeVector3d());
    const double width = map.Get(kWidth, 0.0);
    // A zero direction leaves no side to take, so side and depth vanish and the four floor corners
    // fall together on mid.
    const AcGeVector3d side = along.isZeroLength() ? AcGeVector3d() : LeftOf(along, up) * (width / 2);
    const AcGeVector3d depth = along * width;
    const AcGeVector3d rise = up * map.Get(kHeight, 0.0);
    // With mid at the origin, the direction along X, the normal along Z and a width of 200, a1 and
    // a2 lie at y -100 and 100, and a0 and a3 stand 200 further along X: the cap is as deep as it
    // is wide.
    const AcGePoint3d a0 = mid - side + depth, a1 = mid - side, a2 = mid + side, a3 = mid + side + depth;
    return {a0, a1, a2, a3, a3 + rise, a2 + rise, a1 + rise, a0 + rise};
}

}  // namespace

tray::Ports TEImpCabEnclosure::PlacePorts() const {
    if (!HasKeys(Map(), {keys::kMid, kMainDirection})) return {};
    return {{Map().Get(keys::kMid, AcGePoint3d()), Map().Get(kMainDirection, AcGeVector3d())}};
}

std::span<const Key> TEImpCabEnclosure::VectorKeys() const {
    static constexpr Key kKeys[] = {kMainDirection};
    return kKeys;
}

int TEImpCabEnclosure::GetInterface(const AcGePoint3d& at, TInterface& port) const {
    return PortAt(at) ? GetInterface(0, port) : 0;
}

int TEImpCabEnclosure::NotifyInterfaceToModify(const TInterfaceModifyMsg& message, TInterfaceModifyMsgs& answers) {
    if (message.GetInterfaceOper() == TDb::kOperTransform)
        return TEImpJoinedFitting::NotifyInterfaceToModify(message, answers);
    const AcGeVector3d offset = message.GetMoveGripOffset();
    if (message.GetInterfaceOper() == TDb::kOperRelation && message.GetMsgOperateOn() == OwnerId() &&
        !offset.isZeroLength()) {
        // The end that it closes was dragged.
        const AcGeMatrix3d move = AcGeMatrix3d::translation(offset);
        // Map and port record take the same translation; moving just one would leave the port
        // apart from the body.
        TransformKeys(move);
        UpdateIntfRecordTransform(move);
    }
    Owner().recordGraphicsModified(true);
    return 0;
}

Acad::ErrorStatus TEImpCabEnclosure::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    // Tested before the keys, so another style answers eOk even with an incomplete map.
    if (StyleOf(Map()) != Style::kTrough) return Acad::eOk;
    if (!HasKeys(Map(), {keys::kMid, keys::kNormal, kWidth, kHeight, kMainDirection, kCapType})) {
        return Acad::eNotImplementedYet;
    }
    stream.SetColor(Owner().colorIndex());
    // A type such as 3 draws nothing and still counts as success, unlike a missing one, which has
    // been refused above.
    if (std::ranges::find(kKnownTypes, Map().Get(kCapType, 0)) == kKnownTypes.end()) return Acad::eOk;
    const auto a = CapCorners(Map());
    // The floor, then the side wall, the end wall on the port and the other side wall.
    DrawPlate(std::span(a).first(4), stream);
    // Two floor corners, then the top corners over them in the same order: a[7] stands over a[0]
    // and a[6] over a[1].
    DrawQuad({a[0], a[1], a[7], a[6]}, stream);
    DrawQuad({a[1], a[2], a[6], a[5]}, stream);
    DrawQuad({a[2], a[3], a[5], a[4]}, stream);
    return Acad::eOk;
}

CString TEImpCabEnclosure::WriteXml(const AcGeMatrix3d& transform, const wchar_t* directionName) const {
    const XmlValues value(Map(), transform);
    return WriteFittingXml(TDb::kEndCap, L"终端封头",
                           {
                               IntRow(value, kCapType, L"类型", L"1:起点封头,2:终点封头"),
                               {L"ptInsert", L"插入点", L"插入点", value.Point(keys::kMid)},
                               SizeRow(value, kWidth, L"宽度"),
                               SizeRow(value, kHeight, L"高度"),
                               VectorRow(value, kMainDirection, directionName),
                               VectorRow(value, keys::kNormal, L"法相量"),
                               IdRow(OwnerId(), L"终端封头ID"),
                           });
}

CString TEImpCabEnclosure::GetXml(const AcGeMatrix3d& transform) const {
    return WriteXml(transform, L"主方向");
}

CString TEImpCabEnclosure::GetXmlUntransformed() const {
    return WriteXml(AcGeMatrix3d(), L"主分支向量");
}
