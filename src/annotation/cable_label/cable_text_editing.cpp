// Editing a tray label's rows in place: each edited field is written back into the tray it shows, so that the row,
// made afresh from the tray, shows the edit.
#include <cmath>
#include <span>

#include "annotation/cable_label/cable_label.h"
#include "annotation/common/sub_text_rows.h"
#include "annotation/tray_spec/cable_tray_fitting_tool.h"
#include "cad/database/open.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"
#include "core/text.h"
#include "electrical/common/tray_keys.h"
#include "electrical/tray/tray_run_keys.h"
#include "entity/fitting_base.h"
#include "entity/implemented_entity.h"
#include "entity/pipe_base.h"
#include "kernel/xdata_map.h"

namespace {

constexpr double kMillimetresPerMetre = 1000;
/// Ends further apart in height than this, in metres, make a sloped run, as the label's row counts them.
constexpr double kSloped = 0.001;

const wchar_t* const kFromObjectWarning =
    L" 此标注文字来自于所标注实体固有属性，修改此标注可能导致实体不能正确显示，修改完成后请手动输入“REGEN”命令！\n";
const wchar_t* const kFromExtendedDataWarning =
    L" 此标注文字来自于所标注实体拓展数据，修改此标注可能导致实体不能正确显示，修改完成后请手动输入“REGEN”命令！\n";
const wchar_t* const kTypeRefused = L"只允许修改为“MR”或“CT”或“CL”!\n";
const wchar_t* const kSystemRefused = L"不允许修改系统分类关键字!\n";

/// The keys that a write-back stores besides the points and sizes, each with what a tray that lacks it reads: an
/// edit leaves them written, absent ones as they were read. A size or point that the tray lacks stays absent.
struct WrittenBack {
    keys::Key key;
    TXData lacking;
};

const WrittenBack kRunWriteBack[] = {{tray::kModel, CString()},      {tray::kStyle, 0},
                                     {run_keys::kNumber, CString()}, {tray::kHasPartitions, 0},
                                     {tray::kLayerName, CString()},  {tray::kPartitionData, CString()}};
const WrittenBack kFittingWriteBack[] = {{tray::kModel, CString()},
                                         {tray::kStyle, 0},
                                         {tray::kHasPartitions, 0},
                                         {tray::kLayerName, CString()},
                                         {tray::kPartitionData, CString()}};

void StoreAsRead(TDbXDataMap& map, std::span<const WrittenBack> keys) {
    for (const WrittenBack& written : keys) {
        if (!map.Has(written.key)) map.SetAt(written.key, written.lacking);
    }
}

/// The number between a field's two-character head and its one-character unit, "H=3.5m" giving 3.5.
std::optional<double> FieldNumber(const CString& text, int decimals) {
    if (text.GetLength() < 3) return std::nullopt;
    return HoldValidBit(decimals, text.Mid(2, text.GetLength() - 3));
}

}  // namespace

double HoldValidBit(int decimals, const CString& text) {
    const double value = _wtof(text);
    return _wtof(Format(L"%.*f", std::clamp(decimals, 0, 15), std::isfinite(value) ? value : 0.0));
}

std::vector<CString> SplitValue(const CString& text, const CString& separator) {
    // The whole separator both joins the fields and splits them.
    CStringArray pieces;
    TCableTrayFittingTool::StringSplit(text, separator, pieces, 1);
    return {pieces.begin(), pieces.end()};
}

int TDbCableDim::MakeSureModify() const {
    // The row comes from the tray's own keys in leader mode, and from the cables' extended data otherwise.
    acedPrompt(m_nLableEntsType == 0 ? kFromObjectWarning : kFromExtendedDataWarning);
    return 1;
}

int TDbCableDim::SetCableTrayString(AcDbObjectId id, const CString& newText) {
    const CString oldText = GetCableTrayString(id);
    if (newText.CompareNoCase(oldText) == 0) return 1;
    const CString separator = FieldSeparator();
    const std::vector<CString> oldParts = SplitValue(oldText, separator);
    const std::vector<CString> newParts = SplitValue(newText, separator);
    const std::vector<CString> fields = ShownFields(id);
    if (oldParts.size() != newParts.size() || fields.size() != oldParts.size()) {
        acedPrompt(Format(L"请勿更改分隔符'%s'的数量！\n", separator));
        return 0;
    }
    // So that the user can take the edit back in one step, tray and label together.
    acedCommandS({L".UNDO", L"MARK"});
    const TAcDbObjectPtr<AcDbEntity> object(id, AcDb::kForWrite);
    if (!object) return 0;
    const bool isRun = object->isKindOf(TDbPipeBase::desc());
    if (!isRun && !object->isKindOf(TDbFittingBase::desc())) return 0;
    TDbXDataMap& map = *TEntityBase::From(object.get())->GetSpecialtyData();
    const int runtime = map.Get(keys::kKind, -1);
    AcGePoint3d start = map.Get(keys::kStart, AcGePoint3d::kOrigin);
    AcGePoint3d end = map.Get(keys::kEnd, AcGePoint3d::kOrigin);
    AcGePoint3d middle = map.Get(keys::kMid, AcGePoint3d::kOrigin);
    const bool sloped = isRun && std::abs(start.z - end.z) / kMillimetresPerMetre > kSloped;
    double length = start.distanceTo(end) / kMillimetresPerMetre;
    double elevation = isRun ? std::max(start.z, end.z) : (runtime == 4 || runtime == 10 ? start.z : middle.z);
    elevation /= kMillimetresPerMetre;
    double startElevation = start.z / kMillimetresPerMetre;
    double endElevation = end.z / kMillimetresPerMetre;

    bool writeBack = false;
    bool sizeStored = false;
    const int decimals = m_nDataValidPrecision;
    for (std::size_t i = 0; i < newParts.size(); ++i) {
        const CString& part = newParts[i];
        if (part.CompareNoCase(oldParts[i]) == 0) continue;
        // The field is the one at this position of the row, whatever the other fields say.
        const CString& field = fields[i];
        if (field == L"编号" || field == L"型号") {
            MakeSureModify();
            map.SetAt(field == L"编号" ? run_keys::kNumber : tray::kModel, part);
            writeBack = true;
        } else if (field == L"敷设高度" && sloped) {
            const int from = part.Find(L"H=");
            const int middleMark = part.Find(L"m--");
            const int unit = part.ReverseFind(L'm');
            if (from < 0 || middleMark < 0) continue;
            // Each elevation runs up to its unit: the start to "m--", the end to the last "m".
            startElevation = HoldValidBit(decimals, part.Mid(from + 2, middleMark - from - 2));
            endElevation = HoldValidBit(decimals, part.Mid(middleMark + 3, std::max(unit - middleMark - 3, 0)));
            writeBack = true;
        } else if (field == L"敷设高度" || field == L"长度") {
            const std::optional<double> number = FieldNumber(part, decimals);
            if (!number) continue;
            (field == L"长度" ? length : elevation) = *number;
            writeBack = true;
        } else if (field == L"规格") {
            MakeSureModify();
            const bool stored = TCableTrayFittingTool(object.get()).SetSpec(part, L"*", L"+") == 1;
            sizeStored = sizeStored || stored;
            writeBack = stored;
        } else if (field == L"类型") {
            const int style = part.CompareNoCase(L"MR") == 0   ? 0
                              : part.CompareNoCase(L"CT") == 0 ? 1
                              : part.CompareNoCase(L"CL") == 0 ? 2
                                                               : -1;
            if (style < 0) acedPrompt(kTypeRefused);
            if (style >= 0) map.SetAt(tray::kStyle, style);
            writeBack = style >= 0;
        } else if (field == L"系统分类") {
            acedPrompt(kSystemRefused);
            writeBack = false;
        }
    }
    if (writeBack) {
        StoreAsRead(
            map, isRun ? std::span<const WrittenBack>(kRunWriteBack) : std::span<const WrittenBack>(kFittingWriteBack));
        if (isRun) {
            const AcGeVector3d direction = (end - start).normal();
            const AcGePoint3d far = start + direction * (length * kMillimetresPerMetre);
            end.x = far.x;
            end.y = far.y;
            start.z = (sloped ? startElevation : elevation) * kMillimetresPerMetre;
            end.z = (sloped ? endElevation : elevation) * kMillimetresPerMetre;
            map.SetAt(keys::kStart, start);
            map.SetAt(keys::kEnd, end);
        } else if (runtime == 4 || runtime == 10) {
            start.z = elevation * kMillimetresPerMetre;
            map.SetAt(keys::kStart, start);
        } else {
            middle.z = elevation * kMillimetresPerMetre;
            map.SetAt(keys::kMid, middle);
        }
    }
    // A stored size changes the tray, even where a later field of the row was refused.
    if (writeBack || sizeStored) {
        if (auto* implemented = dynamic_cast<ImplementedEntity*>(object.get())) implemented->ReCreateByXDataMap();
        object->recordGraphicsModified();
    }
    return writeBack ? 1 : 0;
}

int TDbCableDim::SetText(const AcArray<SCableDimTextInfo>& rows) {
    if (rows.isEmpty()) return 0;
    const AcArray<AcDbObjectId> objects = LabelledObjects();
    const bool twoLines = m_nLableStyle == 2;
    if (rows.length() != (twoLines ? 2 : 1) * objects.length()) return 0;
    const CString joint = m_nVersion < kNewestVersion ? CString(L",") : m_strLableFds;
    int result = 1;
    for (int i = 0; i < objects.length(); ++i) {
        const CString text = twoLines ? rows[2 * i].text + joint + rows[2 * i + 1].text : rows[i].text;
        if (SetCableTrayString(objects[i], text) != 1) result = 0;
    }
    return result;
}

void TDbCableDim::SetSubText(long index, const CString& text) {
    if (text.IsEmpty() || m_nLableEntsType != 0) return;
    AcArray<SCableDimTextInfo> rows = GetTextAndPt();
    if (index < 0 || index >= rows.length()) return;
    rows[static_cast<int>(index)].text = text;
    SetText(rows);
}

TTextPosition TDbCableDim::FindSubText(const wchar_t* pattern, TTextPosition& from, TTextRange* range) const {
    return FindInRows([this](int row) { return GetSubText(row); }, pattern, from, range);
}

TTextPosition TDbCableDim::ReplaceSubText(const TTextPosition& at, const wchar_t* replacement, TTextRange* range) {
    if (!replacement) return {};
    const std::unique_ptr<TDbText> row = GetSubText(at.row);
    if (!row) return {};
    const TTextPosition after = ReplaceInRow(*row, at, replacement, range);
    if (m_nLableEntsType != 0 && m_nLableEntsType != 1) return {};
    AcArray<SCableDimTextInfo> rows = Rows();
    if (at.row < 0 || at.row >= rows.length()) return {};
    rows[at.row].text = row->GetText();
    // A cable's row comes from its carrier's extended data, which an edit does not write.
    if (m_nLableEntsType == 1) return after;
    if (SetText(rows) != 1) return {};
    RenewCableLen();
    return after;
}
