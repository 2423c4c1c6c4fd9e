// How a tray run describes itself: tips, the list text and the XML for the package's other modules.
#include "cad/editor/transcript.h"
#include "electrical/common/description.h"
#include "electrical/tray/tray_run.h"
#include "electrical/tray/tray_run_keys.h"

using Status = TDbImpBase::Status;
using namespace tray;

namespace {

// The fraction is cut off towards zero, so 2999.9 reads "2999" and -0.7 reads "0". The clamp to
// two thousand million either way comes before the cast, because casting a double that an int
// cannot hold is undefined.
CString Truncated(double value) {
    return Format(L"%d", static_cast<int>(std::clamp(std::trunc(value), -2.0e9, 2.0e9)));
}

}  // namespace

// The tips cut numbers to whole units through Truncated, while subList rounds them with %.0f: a
// width of 299.6 shows as 299 here and as 300 there.
void TEImpCabletry::GetTips(CMapStringToString& tips) const {
    const TrayRunShape run = Shape();
    tips.SetAt(L"对象类型", GetDisplayName());
    tips.SetAt(L"型号", Map().Get(kModel, L""));
    tips.SetAt(L"起点标高", Truncated(run.start.z));
    tips.SetAt(L"终点标高", Truncated(run.end.z));
    tips.SetAt(L"宽度", Truncated(run.width));
    // Measured straight from end to end, so for an arc run this is the chord and not the length
    // along the curve.
    tips.SetAt(L"长度", Truncated(run.start.distanceTo(run.end)));
    tips.SetAt(L"高度", Truncated(run.height));
}

void TEImpCabletry::subList() const {
    const TrayRunShape run = Shape();
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s\n", GetDisplayName().GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", Map().Get(kModel, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t长度: %.0f", run.start.distanceTo(run.end));
    acutPrintf(L"\n\t\t\t\t\t宽度: %.0f", run.width);
    acutPrintf(L"\n\t\t\t\t\t高度: %.0f\n", run.height);
}

// Each row takes its values through the one XmlValues, which pairs the map with the transform. The
// cable row is built apart, since its children depend on how many names LaidCables returns.
CString TEImpCabletry::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    XmlRow cables{.tag = L"CableLay", .name = L"敷设电缆", .comment = L"已敷设电缆"};
    const std::vector<CString> names = LaidCables();
    // With no cables laid the row is still handed to WriteXml, but marked as not present.
    cables.present = !names.empty();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Tags count from 1, so the first name goes under CableNo_1.
        const int number = static_cast<int>(i) + 1;
        cables.children.push_back(
            {.tag = Format(L"CableNo_%d", number), .name = Format(L"电缆编号_%d", number), .text = names[i]});
    }
    // Rows are joined in the order given. Only the first of the partition direction rows and of
    // the partition data rows is taken, and front() needs each of those lists to hold at least
    // one.
    return WriteXml(
        {.tag = L"VYX_CABLETRY", .name = L"桥架", .comment = L"澄梧对象名称"},
        XmlRows{StyleRow(value), PointRow(value, keys::kStart, L"起点"), PointRow(value, keys::kEnd, L"终点"),
                SizeRow(value, kWidth, L"宽度"), SizeRow(value, kHeight, L"高度"),
                SizeRow(value, run_keys::kElevation, L"标高"), VectorRow(value, keys::kNormal, L"法相量")} +
            PartitionFlagRows(value) +
            XmlRows{PartitionDirectionRows(value).front(), PartitionDataRows(value).front(), CoverRow(value),
                    IdRow(OwnerId(), L"桥架ID"), cables});
}

CString TEImpCabletry::GetXmlUntransformed() const {
    return GetXml(AcGeMatrix3d());
}

Status TEImpCabletry::subGetClassID(CLSID* classId) const {
    *classId = {0x6A64FE6C, 0xF402, 0x4B26, {0x99, 0x67, 0xB7, 0xF6, 0x34, 0x2D, 0xF7, 0x30}};
    return Acad::eOk;
}
