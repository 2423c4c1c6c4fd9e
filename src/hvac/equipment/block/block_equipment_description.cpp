// How block-based equipment describes itself: to the property palette and as XML. Its list text is shared.
#include "core/text.h"
#include "hvac/common/description.h"
#include "hvac/equipment/block/block_equipment.h"
#include "hvac/equipment/block/block_placement.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/equipment_keys.h"

using namespace equipment_keys;

namespace {

// The labels read valve, equipment, air outlet and fan. The numbers have gaps, so an entry's place
// in the list cannot serve as its value.
constexpr PaletteChoice kKinds[] = {{L"阀门", 6}, {L"设备", 8}, {L"风口", 11}, {L"风机", 12}};

}  // namespace

int THImpHvacEquipment::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    return AnswerSizePalette(key, info, kKinds);
}

// Gathers the rows in groups and joins them at the end. Values are read through one XmlValues
// built on the map and the transform, while the block matrix is worked out separately.
CString THImpHvacEquipment::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    // This matrix need not equal the one used for drawing: DescribedBlockInsert derives the normal
    // from the length direction and ignores the stored "Normal", which EquipmentBlockInsert turns
    // about. The caller's transform stands on the left, so it acts after the block is placed.
    const AcGeMatrix3d blockMatrix =
        transform * DescribedBlockInsert(Map().Get(kOrigin, AcGePoint3d()), Map().Get(kLengthDirection, AcGeVector3d()),
                                         EquipmentBlockScale(Map()))
                        .Transform(Map().Get(kBodyBlock, AcDbObjectId()));
    const XmlRows kind = {
        {L"EquipType", L"设备类型", L"设备类型", value.Text(kEquipmentType)},
        {L"Equip_Factory", L"设备厂商", L"所属厂商名称", value.Text(kFactory)},
        {L"Equip_Form", L"结构形式", L"明暗装等", value.Text(kForm)},
        {L"Equip_Mode", L"型号", L"设备具体型号", value.Text(kModel)},
    };
    const XmlRows sizes = {
        {L"Length", L"长度", L"设备长度", value.Real(kLength, 0)},
        {L"Width", L"宽度", L"设备宽度", value.Real(kWidth, 0)},
        {L"Thick", L"厚度", L"设备高度", value.Real(kHeight, 0)},
        {L"Scale", L"图块比例", L"图块比例", value.Stored(kBlockScale)},
        {L"Matrix3d", L"矩阵", L"图块转换矩阵", MatrixToString(blockMatrix)},
        {L"Object_ID", L"ID", L"设备ID", XmlText(OwnerId())},
        {L"InterfaceNum", L"接口数量", L"接口数量", XmlText(GetInterfaceCount())},
        {L"SysName", L"系统名称", L"回风、送风等", value.Text(kSystem)},
        {L"IsConverse", L"是否反向", L"0/不是、1/是", value.Int(kReversed)},
    };
    // The joining order sets the order of the rows: kind, placement, block name, sizes, label.
    return WriteXml({L"VYX_DBHEQUIPMENT", L"设备", kObjectNameComment},
                    kind + PlacementRows(value) + BlockNameRows(value, L"三维图块") + sizes + LabelRows(value, true));
}
