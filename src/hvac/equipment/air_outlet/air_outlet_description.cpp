// How an air outlet describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "core/text.h"
#include "hvac/common/description.h"
#include "hvac/equipment/air_outlet/air_outlet.h"
#include "hvac/equipment/air_outlet/air_outlet_keys.h"
#include "hvac/equipment/equipment_description.h"

using namespace air_outlet_keys;

namespace {

// In millimetres. LIST prints this for a length, width or height that was never stored.
constexpr double kAbsentSize = 50;
constexpr PaletteChoice kIndoorOrOutdoor[] = {{L"室内机", 0}, {L"室外机", 1}};

}  // namespace

// Each row names a key with its flags, and some add the choices to show. Only the kind and the
// width bring a handler of their own: the kind's does nothing, and the width's stands between the
// stored sign and the plain size that the user sees.
int THImpHvacAirlets::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    PaletteRequest request(key, info, Owner());
    return request.Answer({
        {keys::kKind, true, false, {{L"风口", TDb::kAirOutlet}}, [&] {}},
        {kEquipmentType, true, false},
        {kModel, true, true},
        {kAirVolume, true, true},
        {kLength, true, true},
        {kHeight, true, true},
        OriginRow(request),
        {kWidth,
         true,
         true,
         {},
         [&] {
             // The width keeps its sign, which mirrors the outlet.
             if (const auto width = request.Pending<double>()) {
                 // A missing width counts as 0 and so as not negative. With -300 stored, an entry
                 // of 400 or -400 is stored as -400; with 300 stored, either becomes 400. Storing
                 // the entry as typed would lose the mirroring.
                 const bool negative = Map().Get(kWidth, 0.0) < 0;
                 Map().SetAt(kWidth, negative ? -std::abs(*width) : std::abs(*width));
                 request.Consume();
             } else if (!request.IsPending()) {
                 // A stored -300 is shown as 300. With no stored width nothing is offered.
                 if (const auto stored = Map().Find<double>(kWidth)) request.Offer(TXData(std::abs(*stored)));
             }
         }},
        {L"I4", false, false, kIndoorOrOutdoor},
    });
}

void THImpHvacAirlets::subList() const {
    const TDbXDataMap& map = Map();
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t风口风量(m^3/h): %.0f", map.Get(kAirVolume, 0.0));
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", map.Get(kLength, kAbsentSize));
    // The sign only says that the outlet is mirrored, so it is dropped here as in the palette.
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", std::abs(map.Get(kWidth, kAbsentSize)));
    acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", map.Get(kHeight, kAbsentSize));
    ListElevation(map);
}

CString THImpHvacAirlets::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    // Read ahead of the rows because an empty text has to be swapped for an error message in
    // "AirWayDir".
    const CString airWay = SpacedPointText(Map(), kAirWay);
    // These are the stored factors alone, whereas the insert used for drawing multiplies them by
    // the outlet's sizes.
    const AcGeVector3d factors = Map().Get(kBlockScale, AcGeVector3d());
    const BlockInsert described =
        DescribedBlockInsert(Map().Get(kOrigin, AcGePoint3d()), Map().Get(kLengthDirection, AcGeVector3d()),
                             {factors.x, factors.y, factors.z});
    const XmlRows kind = {
        {L"EquipType", L"设备类型", L"设备类型", value.Text(kEquipmentType)},
        {L"EquipName", L"设备名称", L"对应图库中的风口名称", value.Text(kModel)},
    };
    const XmlRows sizes = {
        {L"Length", L"长度", L"风口长度", value.Real(kLength, 0)},
        {L"Width", L"宽度", L"风口宽度", value.Real(kWidth, 0)},
        {L"Thick", L"厚度", L"风口高度", value.Real(kHeight, 0)},
        {L"Scale", L"图块比例", L"图块比例", value.Stored(kBlockScale)},
        // The given matrix goes on the right of the block's, as with the indoor and outdoor units.
        {L"Matrix3d", L"矩阵", L"图块转换矩阵",
         MatrixToString(described.Transform(Map().Get(kBodyBlock, AcDbObjectId())) * transform)},
        {L"AirWayDir", L"接口方向", L"风口接口方向向量", airWay.IsEmpty() ? CString(L"读取风口向量错误") : airWay},
        {L"Form", L"结构形式", L"明暗装等", value.Text(kForm)},
        {L"InterfaceNum", L"接口数量", L"接口数量", XmlText(GetInterfaceCount())},
        {L"SysName", L"系统名称", L"回风、送风等", value.Text(kSystem)},
        {L"IsConverse", L"是否反向", L"0/不是、1/是", value.Int(kSideOutlet)},
    };
    const XmlRows air = {
        {L"AirLoad", L"风口风量", L"风口风量", value.Real(kAirVolume, 6)},
        {L"IsSide", L"是否侧风口", L"0/不是、1/是", value.Int(kSideOutlet)},
        {L"AreaRatio", L"喉口面积系数", L"喉口面积系数", value.Real(kThroatRatio, 6)},
        {L"SectType", L"截面类型", L"0/矩形、1/圆形、2/扁圆", value.Int(kSection)},
    };
    // The order of this sum is the order of the rows: the placement and block name rows come
    // before the sizes, and the label rows between the sizes and the air data.
    return WriteXml(
        {L"VYX_DBHEQUIPMENT", L"风口", kObjectNameComment},
        kind + PlacementRows(value) + BlockNameRows(value, L"系统图块") + sizes + LabelRows(value, true) + air);
}
