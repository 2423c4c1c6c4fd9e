// A VRV unit: its blocks and model text, its editing, its palette, list and XML.
#include "hvac/equipment/vrv_unit/vrv_unit.h"

#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "cad/editor/transcript.h"
#include "cad/geometry/angles.h"
#include "core/text.h"
#include "core/ucs.h"
#include "entity/edit_messages.h"
#include "hvac/common/description.h"
#include "hvac/common/port_records.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/hvac_equipment.h"
#include "kernel/text.h"

using namespace equipment_keys;
using Status = TDbImpBase::Status;

namespace {

constexpr Key kOutdoor = L"I4";
constexpr Key kHasText = L"HVRV_HasText";
constexpr Key kTextPoint = L"HVRV_TextPoint";
constexpr Key kTextMask = L"HVRV_TextShadeBg";
constexpr Key kPrice = L"R35";
constexpr Key kCooling = L"R29";
constexpr Key kHeating = L"R30";
constexpr Key kCoolingPower = L"R31";
constexpr Key kHeatingPower = L"R32";
constexpr double kDefaultTextHeight = 3.0;
constexpr int kMarkerColor = 3;
constexpr double kMarkerLength = 98;

}  // namespace

AcGeScale3d THImpHvacVRVEqu::BlockScale() const {
    const AcGeVector3d factors = Map().Get(kBlockScale, AcGeVector3d());
    return {factors.x, factors.y, factors.z};
}

BlockInsert THImpHvacVRVEqu::PlanInsert() const {
    return {Map().Get(kOrigin, AcGePoint3d()), BlockScale(),
            AngleAbout(Map().Get(kLengthDirection, AcGeVector3d()), Map().Get(kNormal, AcGeVector3d()))};
}

void THImpHvacVRVEqu::SetDragMarkersVisible() const {
    const TAcDbObjectPtr<AcDbBlockTableRecord> record(Map().Get(kPlanBlock, AcDbObjectId()));
    if (!record) return;
    const auto* owner = TDbHvacEquipment::cast(&Owner());
    const AcDb::Visibility visibility = owner && owner->IsDragging() ? AcDb::kVisible : AcDb::kInvisible;
    for (const AcDbObjectId id : record->entityIds()) {
        {
            const TAcDbObjectPtr<AcDbLine> line(id);
            if (!line || line->colorIndex() != kMarkerColor || line->visibility() == visibility ||
                std::abs(line->startPoint().distanceTo(line->endPoint()) - kMarkerLength) > 0.001) {
                continue;
            }
        }
        if (const TAcDbObjectPtr<AcDbLine> line(id, AcDb::kForWrite); line) line->setVisibility(visibility);
    }
}

void THImpHvacVRVEqu::DrawModelText(QXGiExplodeDrawBase& stream) const {
    const TDbXDataMap& map = Map();
    AcGeVector3d direction = map.Get(kLengthDirection, AcGeVector3d::kXAxis);
    const double angle = GetUcsXAxis().angleTo(direction, GetUcsZAxis());
    if (angle > kHalfPi && angle <= 3 * kHalfPi) direction = -direction;
    TDbText text;
    text.setPropertiesFrom(&Owner(), true);
    text.SetText(map.Get(kModel, L""));
    text.SetStyle(map.Get(kLabelStyle, AcDbObjectId()));
    text.SetHeight(map.Get(kLabelHeight, kDefaultTextHeight), true);
    text.SetLocation(map.Get(kTextPoint, AcGePoint3d()));
    text.SetRotation(AcGeVector3d::kXAxis.angleTo(direction, AcGeVector3d::kZAxis));
    text.SetAlignment(QXGiExplodeDrawBase::kMiddleCenter);
    if (const AcDbObjectId layer = map.Get(kLabelLayer, AcDbObjectId()); !layer.isNull()) text.setLayer(layer);
    text.SetBackgroundMask(map.Get(kTextMask, 0) != 0);
    stream.DrawEntity(text);
}

int THImpHvacVRVEqu::ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const {
    SetDragMarkersVisible();
    DrawPlacedBlock(stream, Map().Get(kPlanBlock, AcDbObjectId()), PlanInsert());
    if (Map().Get(kHasText, 0) != 0) DrawModelText(stream);
    return 0;
}

Status THImpHvacVRVEqu::ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const {
    const AcDbObjectId body = Map().Get(kBodyBlock, AcDbObjectId());
    const bool hasBody = Map().Get(kHeight, 1.0) >= 0.001 && !body.isNull();
    DrawPlacedBlock(stream, hasBody ? body : Map().Get(kPlanBlock, AcDbObjectId()), PlanInsert());
    return Acad::eOk;
}

std::optional<AcGePoint3d> THImpHvacVRVEqu::LabelGrip() const {
    if (Map().Get(kHasText, 0) == 0) return std::nullopt;
    return Map().Get(kTextPoint, AcGePoint3d());
}

Status THImpHvacVRVEqu::subGetOsnapPoints(AcDb::OsnapMode mode, const AcGePoint3d& pick, const AcGePoint3d& last,
                                          AcGePoint3dArray& points) const {
    AppendBodySnaps(mode, AcDb::kOsModeCen, points);
    return TImpSpecEquipment::subGetOsnapPoints(mode, pick, last, points);
}

Status THImpHvacVRVEqu::subMoveGripPointsAt(const AcDbIntArray& indices, const AcGeVector3d& offset) {
    if (indices.isEmpty()) return Acad::eOk;
    const int index = indices[0];
    switch (ExplainGripIndex(index)) {
        case TDb::kStartGrip: Map().SetAt(kTextPoint, Map().Get(kTextPoint, AcGePoint3d()) + offset); break;
        case TDb::kMoveGrip:
            // The model text stays where it was.
            Map().SetAt(kOrigin, Map().Get(kOrigin, AcGePoint3d()) + offset);
            CarryPorts(AcGeMatrix3d::translation(offset));
            if (!OwnerId().isNull()) {
                WriteMovedMessage(OwnerId(), Map().Get(kOrigin, AcGePoint3d()), TDb::kMoveGrip, offset);
                UpdateIntfRecordTransform(AcGeMatrix3d::translation(offset));
            }
            break;
        case TDb::kDrawGrip: return DragDrawGrip(index - 1, offset, TDb::kVrvUnit);
        default: break;
    }
    return Acad::eOk;
}

Status THImpHvacVRVEqu::TransformBy(const AcGeMatrix3d& transform) {
    const bool mirrors = CarryPlacement(transform, true);
    if (const auto text = Map().Find<AcGePoint3d>(kTextPoint)) Map().SetAt(kTextPoint, transform * *text);
    if (const auto factors = Map().Find<AcGeVector3d>(kBlockScale)) {
        AcGeVector3d scaled = *factors * transform.scale();
        if (mirrors) scaled.y = -scaled.y;
        Map().SetAt(kBlockScale, scaled);
    }
    if (!OwnerId().isNull()) AnnounceTransform(*this, TransformedMessage(OwnerId(), transform));
    return Acad::eOk;
}

int THImpHvacVRVEqu::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    const bool outdoor = Map().Get(kOutdoor, 0) == 1;
    PaletteRows rows = {
        request.KindRow(L"多联机设备", TDb::kVrvUnit),
        {kOutdoor, true, false, {{L"室内机", 0}, {L"室外机", 1}}},
        OriginRow(request),
        {kCooling, true, true},
    };
    for (const Key shown : {kFactory, kModel, kEquipmentType, kPrice, kHeating, kCoolingPower, kHeatingPower,
                            Key(L"S12"), kLength, kWidth, kHeight}) {
        rows.push_back({shown, true, false});
    }
    rows.push_back({outdoor ? Key(L"I20") : Key(L"R33"), true, false});
    return request.Answer(rows);
}

void THImpHvacVRVEqu::subList() const {
    const TDbXDataMap& map = Map();
    acutPrintf(L"\t\t\t\t\t\t\t\t厂商：%s", map.Get(kFactory, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t系列: %s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t类型: %s", map.Get(kForm, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t制冷量: %.2fkW", map.Get(kCooling, 0.0));
    acutPrintf(L"\n\t\t\t\t\t制热量: %.2fkW", map.Get(kHeating, 0.0));
    acutPrintf(L"\n\t\t\t\t\t制冷功率: %.2fkW", map.Get(kCoolingPower, 0.0));
    acutPrintf(L"\n\t\t\t\t\t制热功率: %.2fkW", map.Get(kHeatingPower, 0.0));
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", map.Get(kLength, 0.0));
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", map.Get(kWidth, 0.0));
    acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", map.Get(kHeight, 0.0));
}

CString THImpHvacVRVEqu::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const auto idText = [&](Key key) { return XmlText(Map().Get(key, AcDbObjectId())); };
    const BlockInsert described = DescribedBlockInsert(Map().Get(kOrigin, AcGePoint3d()),
                                                       Map().Get(kLengthDirection, AcGeVector3d()), BlockScale());
    return WriteXml({L"VYX_DBHEQUIPMENT", L"多联机", L"澄梧对象名称，包含室内外机"},
                    {
                        {L"EquipType", L"类型", L"多联机类型0:室内机,1:室外机", value.Int(kOutdoor)},
                        {L"EquipFactory", L"厂商", L"设备厂商", value.Text(kFactory)},
                        {L"EquipSeries", L"系列", L"产品系列", value.Text(kForm)},
                        {L"EquipMode", L"型号", L"产品具体型号", value.Text(kModel)},
                        {L"EquipPrice", L"价格", L"设备价格", value.Real(kPrice, 2)},
                        {L"NormalDir", L"法向量", L"", value.Stored(kNormal)},
                        {L"CenterPoint", L"中心点", L"布置点", value.Point(kOrigin)},
                        {L"MainDir", L"主矢量", L"布置角度", value.Stored(kLengthDirection)},
                        {L"Part2D", L"2D块ID", L"平面图块", idText(kPlanBlock)},
                        {L"Part3D", L"3D块ID", L"三维图块", idText(kBodyBlock)},
                        {L"Length", L"长度", L"设备长度", value.Real(kLength, 0)},
                        {L"Width", L"宽度", L"设备宽度", value.Real(kWidth, 0)},
                        {L"Thick", L"厚度", L"设备高度", value.Real(kHeight, 0)},
                        {L"Scale", L"图块比例", L"图块比例", value.Stored(kBlockScale)},
                        // The given matrix goes on the right of the block's, as the readers of a unit's description
                        // take it; a block-based equipment's goes on the left.
                        {L"Matrix3d", L"矩阵", L"图块转换矩阵",
                         MatrixToString(described.Transform(Map().Get(kBodyBlock, AcDbObjectId())) * transform)},
                    });
}
