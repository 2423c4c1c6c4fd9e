// How a valve describes itself: to the property palette, to the LIST command, as XML, and how its texts are edited.
#include "cad/database/extents.h"
#include "cad/editor/transcript.h"
#include "core/text.h"
#include "hvac/common/description.h"
#include "hvac/equipment/block_drawing.h"
#include "hvac/equipment/equipment_description.h"
#include "hvac/equipment/valve/valve.h"
#include "hvac/equipment/valve/valve_keys.h"
#include "kernel/text.h"

using namespace valve_keys;

namespace {

// The palette shows the length factor times this, whatever the length of the plan block: a factor
// of 0.4 reads as 200.
constexpr double kNominalLength = 500;
constexpr double kWidthUnit = 1000;
constexpr double kAbsentFactor = 50;
/// What the palette shows as the diameter of a round valve.
constexpr Key kDiameter = L"R4";

/// The width of the plan block, which the XML gives the width factor in.
double GetBlockWidth(const TDbXDataMap& map) {
    AcDbExtents extents;
    // Without a plan block whose extents can be had, the nominal width stands in, so the XML still
    // gets a usable number.
    if (!GetBlockExtents(map.Get(kPlanBlock, AcDbObjectId()), extents)) return kWidthUnit;
    return extents.maxPoint().y - extents.minPoint().y;
}

/// The XML gives a valve's width factor in its plan block's width, and a duct cap's width as it is kept.
double XmlWidthUnit(const TDbXDataMap& map) {
    return map.Get(kCap, 0) == kDuctCap ? 1.0 : GetBlockWidth(map);
}

}  // namespace

// The same call serves to show a property and to take a typed value; the request knows which. Each
// row pairs a key with its flags and, where the stored value is not what the palette shows, with a
// handler of its own.
int THImpHvacValve::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const bool isValve = Map().Get(kCap, 0) == 0;
    const bool isRound = Map().Get(kSection, 0) == 1;
    PaletteRequest request(key, info, Owner());
    // The palette shows a valve's factors in millimetres, so a value typed there goes back to a factor. A duct cap
    // shows and takes its factors as they are. A size of zero or less is refused.
    const auto showScaled = [&](Key stored, double unit) {
        const double scale = isValve ? unit : 1.0;
        // A typed 400 for the width of a valve is stored as 400 / 1000 = 0.4. A refused value is
        // consumed as well, so it goes no further and the stored factor stays.
        if (const auto typed = request.Pending<double>()) {
            if (*typed > 0) ResizeFromPalette(stored, *typed / scale);
            return request.Consume();
        }
        // A pending value that is not a number is consumed without any change.
        if (request.IsPending()) return request.Consume();
        request.Offer(TXData(Map().Get(stored, 0.0) * scale));
    };
    // A round valve has no height of its own, so the question is answered before the rows are
    // built. The key is compared without regard to case.
    if (CString(key).CompareNoCase(kHeight) == 0 && Map().Get(kSection, -1) == 1) return 1;
    PaletteRows rows = {
        request.KindRow(L"阀门", TDb::kValve),
        {kEquipmentType, true, true},
        {kModel, true, true},
        {kOrigin, true, false},
        {kLength, true, false, {}, [&] { showScaled(kLength, kNominalLength); }},
        {kWidth,
         !isRound,
         false,
         {},
         [&] {
             // For a round valve this handler does nothing: the width is then edited through the
             // diameter row, which reads and writes the same stored factor.
             if (!isRound) showScaled(kWidth, kWidthUnit);
         }},
        {kHeight, true, false, {}, [&] { request.StandFor(kHeight); }},
        {kDiameter, isRound, false, {}, [&] { showScaled(kWidth, kWidthUnit); }},
    };
    // Only an accessory that is not a cap gets the label row.
    if (isValve) rows.push_back({kLabel, true, true});
    return request.Answer(rows);
}

void THImpHvacValve::subList() const {
    const TDbXDataMap& map = Map();
    acutPrintf(L"\n\t\t\t\t\t\t\t\t%s", map.Get(kEquipmentType, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t型号: %s", map.Get(kModel, L"").GetString());
    acutPrintf(L"\n\t\t\t\t\t长度: %.0fmm", map.Get(kLength, kAbsentFactor) * LengthUnit(map, kNominalLength));
    // Only section 0 prints a width and a height; the others print the stored width as a diameter.
    if (map.Get(kSection, 0) != 0) {
        acutPrintf(L"\n\t\t\t\t\t直径: %.0fmm", map.Get(kWidth, kAbsentFactor) * WidthUnit(map));
    } else {
        acutPrintf(L"\n\t\t\t\t\t宽度: %.0fmm", map.Get(kWidth, kAbsentFactor) * WidthUnit(map));
        // The height is printed without a unit factor because the map holds it as a size, unlike
        // the length and the width.
        acutPrintf(L"\n\t\t\t\t\t高度: %.0fmm", map.Get(kHeight, kAbsentFactor));
    }
    ListElevation(map);
}

// The rows are written in a fixed order: the kind, the placement, the block names, then the
// valve's own values. Nothing in the map is changed.
CString THImpHvacValve::GetXml(const AcGeMatrix3d& transform) const {
    const XmlValues value(Map(), transform);
    const TDbXDataMap& map = Map();
    const auto real = [&](double number, int decimals) { return FormatDouble(number, decimals); };
    const XmlRows kind = {
        {L"EquipType", L"设备类型", L"设备类型", value.Text(kEquipmentType)},
        {L"EquipName", L"设备名称", L"对应图库中的风阀名称", value.Text(kModel)},
    };
    // The length is based on the plan block's own length, where the palette and LIST use the
    // nominal 500, so the figures can differ. With a factor of 0.4 and a block 450 long, a valve
    // exports 180 while the palette shows 200. A missing factor is exported as 0.
    const XmlRows rows = {
        {L"Length", L"长度", L"阀门长度", real(map.Get(kLength, 0.0) * LengthUnit(map, GetBlockLength(map)), 0)},
        {L"Width", L"宽度", L"阀门宽度", real(map.Get(kWidth, 0.0) * XmlWidthUnit(map), 0)},
        {L"Thick", L"厚度", L"阀门高度", value.Real(kHeight, 0)},
        {L"IsMirror", L"是否镜像", L"用于辅助绘制0:否,1:是", value.Int(kMirrored)},
        {L"IsDuctCap", L"是否是风帽", L"用于判断是否是风帽0:不是,2:是", value.Int(kCap)},
        {L"IsBreakPipe", L"是否带边线", L"用于判断是否添加两条边线0:否,1:是", value.Int(kEdgeLines)},
        {L"HasEndLine", L"是否带端线", L"用于设置两个End端的线与风管一致0:否,1:是", value.Int(kEndLines)},
        {L"LablePoint", L"标签点", L"标签点", SpacedPointText(map, kLabelPoint)},
        {L"LableText", L"标签文字", L"标签文字", value.Text(kLabel)},
        {L"DimPoint", L"标注点", L"标注点", SpacedPointText(map, kDimensionPoint)},
        {L"DimText", L"标注文字", L"标注文字", value.Text(kDimension)},
        {L"SilAddLen", L"消声器出头长度", L"消声器出头长度", value.Real(kSilencerOvershoot, 0)},
        {L"ReversalX", L"是否左右旋转", L"0/不是、1/是", value.Int(kReversedX)},
        {L"ReversalY", L"是否上下旋转", L"0/不是、1/是", value.Int(kReversedY)},
        {L"System", L"管线类型", L"回风/送风/通风...", value.Text(kSystem)},
        {L"SectType", L"截面类型", L"0/矩形、1/圆形、2/扁圆", value.Int(kSection)},
        {L"CodeText", L"阀门代号", L"阀门代号", value.Text(kCode)},
        {L"CodePoint", L"代号点", L"代号点", SpacedPointText(map, kCodePoint)},
        {L"Material", L"风管材料", L"风管使用的材料", value.Text(kMaterial)},
        {L"IsEdgeWidth", L"边线是否加粗", L"0/不加粗, 1/加粗", value.Int(keys::kEdgeWeight)},
        {L"EdgeWidth", L"边线加粗量", L"边线加粗的数值", value.Real(keys::kEdgeWidth, 6)},
        {L"EndWidth", L"端线加粗量", L"端线加粗的数值", value.Real(keys::kEndLineWidth, 6)},
    };
    return WriteXml({L"VYX_DBHEQUIPMENT", L"风阀", kObjectNameComment},
                    kind + PlacementRows(value) + BlockNameRows(value, L"三维图块") + rows);
}

// The index counts the texts as drawn, and the map does not say which slot each came from. The
// text now shown at the index is therefore compared with the stored ones to find the slot. When
// there is no text at the index nothing is stored, but the drawing is still marked as modified.
void THImpHvacValve::SetSubText(long index, const CString& text) {
    const std::unique_ptr<TDbText> current = Owner().GetSubText(index);
    if (current) {
        const CString old = current->GetText();
        // The order settles ties: if the label and the code hold the same words, the label is the
        // one that changes, whichever was picked.
        const Key slots[] = {kLabel, kDimension, kCode};
        // Stops at the first slot that matches, so one edit changes at most one stored text.
        const auto replace = [&](auto matches) {
            for (const Key key : slots) {
                if (!matches(Map().Get(key, L""))) continue;
                Map().SetAt(key, text);
                return true;
            }
            return false;
        };
        // An exact match wins over a text that merely holds the old one.
        if (!replace([&](const CString& stored) { return stored == old; })) {
            // The whole stored text gives way to the new one, not just the part that matched: with
            // "AB 70" stored and "AB" shown, typing "CD" leaves "CD".
            replace([&](const CString& stored) { return stored.Find(old) >= 0; });
        }
    }
    Owner().recordGraphicsModified(true);
}

Acad::ErrorStatus THImpHvacValve::subGetClassID(CLSID* classId) const {
    return GetEquipmentClassID(classId);
}
