/*
 * Turns an equipment's parameter map into text for the LIST command and rows for its XML. The
 * functions keep no state and change nothing in the map, so a kind can call them in whatever order
 * its own output needs. Each row function returns a separate group, which the caller joins with
 * its own rows. Missing values are met here with empty text, a default or a fallback message.
 */
#include "hvac/equipment/equipment_description.h"

#include "cad/editor/transcript.h"
#include "core/text.h"
#include "hvac/equipment/equipment_keys.h"
#include "kernel/xdata_map.h"

CString SpacedPointText(const TDbXDataMap& map, keys::Key key) {
    const auto point = map.Find<AcGePoint3d>(key);
    if (!point) return {};
    return FormatDouble(point->x, 6) + L", " + FormatDouble(point->y, 6) + L", " + FormatDouble(point->z, 6);
}

void ListElevation(const TDbXDataMap& map) {
    // Millimetres become metres and are rounded to a whole number: 3600 is listed as 4m.
    acutPrintf(L"\n\t\t\t\t\t标高: %.0fm", map.Get(keys::kOrigin, AcGePoint3d()).z * 0.001);
}

Acad::ErrorStatus GetEquipmentClassID(CLSID* classId) {
    if (!classId) return Acad::eInvalidInput;
    *classId = {0xE8E3F7B5, 0xC79C, 0x4C03, {0xB9, 0xB8, 0x5E, 0xB6, 0xF6, 0xE6, 0xFE, 0x8F}};
    return Acad::eOk;
}

XmlRows PlacementRows(const XmlValues& value) {
    return {
        {L"NormalDir", L"法向量", L"", value.Stored(keys::kNormal)},
        {L"CenterPoint", L"中心点", L"布置点", value.Point(keys::kOrigin)},
        {L"MainDir", L"主矢量", L"布置角度", value.Stored(keys::kLengthDirection)},
    };
}

XmlRows BlockNameRows(const XmlValues& value, const wchar_t* systemBlockComment) {
    return {
        {L"Part2D", L"2D块名称", L"平面图块", value.SymbolName(keys::kPlanBlock)},
        {L"Part3D", L"3D块名称", L"三维图块", value.SymbolName(keys::kBodyBlock)},
        {L"PartSys", L"系统块名称", systemBlockComment, value.SymbolName(keys::kSystemBlock)},
    };
}

// The "Kind" row is passed withKind as its last value, so kinds that have no use for it share the
// same list.
XmlRows LabelRows(const XmlValues& value, bool withKind) {
    using namespace equipment_keys;
    // Empty text means that the map has no label point, and the row then says that reading it
    // failed.
    const CString textPoint = SpacedPointText(value.Map(), kLabelPoint);
    return {
        {L"HasText", L"是否有文字", L"0/不是、1/是", value.Int(kLabelShown)},
        {L"TextPoint", L"文字基点", L"文字基点", textPoint.IsEmpty() ? CString(L"文字基点读取失败") : textPoint},
        {L"TextShadeBg", L"遮蔽背景", L"文字是否遮蔽背景0/不是、1/是", value.Int(kLabelMask)},
        {L"TextLoc", L"标注文字位置", L"标注文字的位置：enum HvacEquipDimLoc", value.Int(L"HEQU_TextLoc")},
        {L"Kind", L"设备种类", L"1/采暖设备、2/空调设备", value.Int(L"HEQU_Kind", 1), withKind},
        {L"ReversalX", L"是否左右旋转", L"0/不是、1/是", value.Int(L"HEQU_ReversalX")},
        {L"ReversalY", L"是否上下旋转", L"0/不是、1/是", value.Int(L"HEQU_ReversalY")},
    };
}

void ListExtraLines(const TDbXDataMap& map) {
    // Without this nested map there are no extra lines and nothing is printed.
    const TDbXDataMap* extra = map.MapAt(L"XData2", 0);
    if (!extra) return;
    for (const auto& entry : *extra) {
        CString caption;
        entry.value().Get(caption);
        // The caption comes from the nested map, but the text is looked up under the same key in
        // the outer one. A key absent there prints its caption alone.
        acutPrintf(L"\n\t\t\t\t\t%s%s", caption.GetString(), map.Get(entry.key(), L"").GetString());
    }
}
