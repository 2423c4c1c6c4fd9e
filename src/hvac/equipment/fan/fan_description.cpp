// How a duct fan describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "core/text.h"
#include "hvac/common/description.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"
#include "hvac/equipment/fan/fan.h"

using namespace equipment_keys;

namespace {

constexpr double kAbsentSize = 50;
constexpr PaletteChoice kIndoorOrOutdoor[] = {{L"室内机", 0}, {L"室外机", 1}};

}  // namespace

int THImpHvacFan::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    // The kind and the indoor or outdoor choice come first, and the loop then adds the shared
    // keys, which all carry the same flags.
    PaletteRows rows = {request.KindRow(L"风机", TDb::kFan), {L"I4", false, false, kIndoorOrOutdoor}};
    for (const Key shown : {kEquipmentType, kModel, kOrigin, kLength, kWidth, kHeight}) {
        rows.push_back({shown, true, false});
    }
    return request.Answer(rows);
}

void THImpHvacFan::subList() const {
    const TDbXDataMap& map = Map();
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", map.Get(kLength, kAbsentSize));
    // The width is listed as the diameter, whatever the section is, and the height is not listed.
    acutPrintf(L"\n\t\t\t\t\t直径: %.0fmm", map.Get(kWidth, kAbsentSize));
    ListElevation(map);
}

CString THImpHvacFan::GetXml(const AcGeMatrix3d& transform) const {
    // Takes the caller's transform along, so the centre point is written as transformed.
    const XmlValues value(Map(), transform);
    // "EquipType" carries the model and "EquipName" the equipment type, so the tags do not match
    // the key names.
    const XmlRows kind = {
        {L"EquipType", L"设备型号", L"设备型号", value.Text(kModel)},
        {L"EquipName", L"设备名称", L"对应图库中的管道风机名称", value.Text(kEquipmentType)},
    };
    // Airflow, pressure and power are read under literal keys, which equipment_keys does not name.
    const XmlRows fan = {
        {L"IsMirror", L"是否镜像", L"用于辅助绘制0:否,1:是", value.Int(kReversed)},
        {L"Length", L"长度", L"风机长度", value.Real(kLength, 0)},
        {L"Width", L"宽度", L"风机宽度", value.Real(kWidth, 0)},
        {L"Thick", L"厚度", L"风机高度", value.Real(kHeight, 0)},
        {L"AirCap", L"风量", L"风机风量", value.Real(L"EquParm_AirCap", 0)},
        {L"Press", L"风机全压", L"风机全压", value.Text(L"EquParm_Press")},
        {L"Power", L"风机功率", L"风机功率", value.Text(L"EquParm_Power")},
        {L"EdgeWeight", L"边线加粗", L"风机是否边线加粗0/否、1/是", value.Int(keys::kEdgeWeight)},
        {L"EdgeWidth", L"加粗值", L"风机边线加粗值", value.Real(keys::kEdgeWidth, 0)},
        {L"Form", L"结构形式", L"明暗装等", value.Text(kForm)},
        {L"System", L"管线类型", L"回风/送风/通风...", value.Text(kSystem)},
    };
    const XmlRows section = {{L"SectType", L"截面类型", L"0/矩形、1/圆形、2/扁圆", value.Int(keys::kSection)}};
    // The groups are joined in the order in which the rows are written. The label rows leave out
    // "Kind", and the section type closes the list.
    return WriteXml(
        {L"VYX_DBHEQUIPMENT", L"管道风机", kObjectNameComment},
        kind + PlacementRows(value) + BlockNameRows(value, L"三维图块") + fan + LabelRows(value, false) + section);
}
