// How a duct describes itself: to the property palette, to the LIST command and as XML.
#include "cad/editor/transcript.h"
#include "core/commands.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "entity/palette.h"
#include "entity/xml_description.h"
#include "hvac/common/description.h"
#include "hvac/duct/duct.h"
#include "hvac/duct/duct_keys.h"
#include "hvac/hvac_duct.h"

namespace {

constexpr PaletteChoice kRiserMarks[] = {{L"旧标准", 0}, {L"新标准进风", 1}, {L"新标准排风", 2}};
// The numbers agree with those GetXml explains for DuctType.
constexpr PaletteChoice kDuctTypes[] = {{L"直管", 1}, {L"软管", 2}};

/// The palette has opened the duct, and it cannot be drawn again until it is closed.
void CloseAndRedraw(TDbHvacDuct& duct) {
    // Callers must make this their last step, for the duct may not be used through the pointer
    // once it is closed.
    duct.close();
    SendCommandToCurrentDoc(L"redraw\n");
}

}  // namespace

// One table answers for every property, and the functions in its rows carry out the edits that
// need more than storing a value. The width and height rows have their flags set only for a duct
// that is not round, the diameter row only for a round one.
int THImpHvacDuct::OPMInfo(const wchar_t* key, TDb::OPMInfo* info) {
    const bool round = Shape().IsRound();
    PaletteRequest request(key, info, Owner());
    const auto editDiameter = [&] {
        // The diameter is kept as the width. An edit therefore goes to the width, and a mere
        // question is answered from it.
        request.IsPending() ? EditSize(request, keys::kWidth) : request.StandFor(keys::kWidth);
    };
    return request.Answer({
        {keys::kSection, true, true, kRectangularOrRound},
        {duct_keys::kRiserMark, true, true, kRiserMarks},
        {keys::kShowCenterLine, true, true, kHiddenOrShown},
        {duct_keys::kLined, true, true, kHiddenOrShown},
        {keys::kSingleLine, true, true, kDoubleOrSingle, [&] { request.Commit(); }},
        {duct_keys::kType, true, false, kDuctTypes},
        {keys::kWidth, !round, !round, {}, [&] { EditSize(request, keys::kWidth); }},
        {keys::kHeight, !round, !round, {}, [&] { EditSize(request, keys::kHeight); }},
        {duct_keys::kDiameter, round, round, {}, editDiameter},
        {keys::kStart, true, true, {}, [&] { EditEnd(request, kDuctStart); }},
        {keys::kEnd, true, true, {}, [&] { EditEnd(request, kDuctEnd); }},
    });
}

// The stored key is passed apart from the request because they differ for a diameter, which is
// asked for under its own key and kept under the width's. Without an owner or a pending number
// nothing is changed.
void THImpHvacDuct::EditSize(PaletteRequest& request, keys::Key storedKey) const {
    TDbHvacDuct* owner = OwnerDuct();
    const auto size = request.Pending<double>();
    if (!owner || !size) return;
    if (storedKey == keys::kWidth) {
        request.Commit(storedKey);
    } else {
        // The height does not show in plan, so the covers stay.
        Map().SetAt(storedKey, *size);
        request.Consume();
    }

    // Read after the new size is stored, so that the message below carries it.
    const DuctShape duct = Shape();
    const bool isDiameter = request.Key() == duct_keys::kDiameter;
    // A round duct is announced with its diameter both ways: a new diameter of 300 goes out as 300
    // by 300, whatever height is stored.
    if (IsAutoSize()) owner->WriteSizeChangeMsg(duct.width, isDiameter ? duct.width : duct.height, {});
    UpdateLabels();
    RecordPorts(duct);
    CloseAndRedraw(*owner);
}

void THImpHvacDuct::EditEnd(PaletteRequest& request, DuctEnd which) const {
    TDbHvacDuct* owner = OwnerDuct();
    const auto point = request.Pending<AcGePoint3d>();
    if (!owner || !point) return;

    const DuctShape before = Shape();
    const AcGeVector3d offset = *point - before.At(which);
    // Typing the same point again, or one within 1e-6 of it, moves no outlets and sends no
    // message.
    const bool neighboursFollow = IsAutoOffset() && offset.length() > 1e-6;
    // Outlets are found by where the duct lies, so they have to move before the end does.
    if (neighboursFollow) MoveAirOutlets(offset);
    SetEnd(which, *point);
    // The duct is set upright on its new axis. A riser has no such direction and keeps its own.
    if (const DuctShape moved = Shape(); !moved.IsRiser() && moved.start != moved.end) {
        // Takes from the upward direction the part that runs along the axis. A level duct gets
        // straight up, and one climbing at 45° along X gets (-0.707, 0, 0.707). Ends that coincide
        // are kept out above, as they give no axis to be square to.
        ChangeNormal(ProjectedOnPlane(GetUcsZAxis(), moved.Chord()).normal());
    }
    RecordPorts(before);
    request.Commit();
    if (!neighboursFollow) return;
    // Goes through the owner, so it must come before the duct is closed.
    owner->WriteMoveTransMsg(offset);
    CloseAndRedraw(*owner);
}

void THImpHvacDuct::subList() const {
    const DuctShape duct = Shape();
    acutPrintf(L"\n\t\t\t\t\t\t\t\t\t\t\t   暖通：风管");
    // A section without a name gets no line at all.
    if (const wchar_t* name = SectionName(duct.section)) acutPrintf(L"\n\t\t\t\t\t\t\t\t\t\t\t   截面：%s", name);
    if (duct.IsRound()) {
        // For a round section the width holds the diameter, and the height is not shown.
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t直径：%.2f", duct.width);
    } else {
        acutPrintf(L"\n\t\t\t\t\t\t\t\t\t宽度：%.2f\t  厚度：%.2f", duct.width, duct.height);
    }
    acutPrintf(L"\n\t\t\t\t\t\t\t\t自 点，X=%.4f\t  Y=%.4f\t  Z=%.4f", duct.start.x, duct.start.y, duct.start.z);
    acutPrintf(L"\n\t\t\t\t\t\t\t\t到 点，X=%.4f\t  Y=%.4f\t  Z=%.4f", duct.end.x, duct.end.y, duct.end.z);
}

CString THImpHvacDuct::GetXml(const AcGeMatrix3d& transform) const {
    using namespace duct_keys;
    const XmlValues value(Map(), transform);
    // Either port may lack a stored direction. Its row is told so by the flag at its end.
    const auto directions = Shape().storedPortDirections;
    const XmlRows rows = {
        {L"Material", L"风管材料", L"风管使用的材料", value.Text(kMaterial)},
        {L"SectionType", L"截面类型", L"风管截面的形状0:矩形,1:圆形", value.Int(keys::kSection)},
        {L"Width", L"风管宽度参数", L"风管截面的宽度", value.Real(keys::kWidth, 3)},
        {L"Height", L"风管高度参数", L"风管截面的高度", value.Real(keys::kHeight, 3)},
        {L"NormalDir", L"法向量", nullptr, value.Stored(keys::kNormal)},
        {L"Start_point", L"起点位置", nullptr, value.Point(StartPoint())},
        {L"End_point", L"终点位置", nullptr, value.Point(EndPoint())},
        {L"Start_Direct", L"起点方向", nullptr, value.Stored(kPortDirection[0]), directions[0].has_value()},
        {L"End_Direct", L"终点方向", nullptr, value.Stored(kPortDirection[1]), directions[1].has_value()},
        {L"Bulge", L"凸度", L"弧管弯曲的程度(0时为直管)", value.Real(kBulge, 6)},
        {L"Object_ID", L"ID", L"风管ID", XmlText(OwnerId())},
        {L"AirLoadUnit", L"风量单位", L"0:kg/h, 1:kg/s, 2:m^3/h...", value.Int(kAirLoadUnit)},
        {L"AirLoad", L"风量", L"风口风量", value.Real(kAirLoad, 3)},
        {L"System", L"管线类型", L"回风/送风/通风...", value.Text(kSystem)},
        {L"IsSingleLine", L"单线", L"是否是单线: 1/是, 0/不是", value.Int(keys::kSingleLine)},
        {L"DuctType", L"风管类型", L" 1/直风管, 2/软风管", value.Int(kType)},
        {L"IsSoft", L"软风管", L"是否是软风管:0/不是, 1/是", value.Int(kSoft)},
        {L"HasLiningLine", L"内衬线", L"是否有内衬线:0/不是, 1/是", value.Int(kLined)},
        {L"LiningLineType", L"内衬线型", L"内衬线型的名称", value.SymbolName(kLiningLinetype)},
    };
    return WriteXml({L"VYX_DBHVACDUCT", L"风管", kObjectNameComment}, rows + LineWidthRows(value));
}

TDbImpBase::Status THImpHvacDuct::subGetClassID(CLSID* classId) const {
    // The id is written through this pointer, so null is refused first. COM knows the class by
    // that id, which must therefore stay the same.
    if (!classId) return Acad::eInvalidInput;
    *classId = {0xB0EE78F9, 0xAF1E, 0x420B, {0x8A, 0x23, 0x5F, 0xA1, 0xB8, 0xC9, 0x5D, 0x24}};
    return Acad::eOk;
}
