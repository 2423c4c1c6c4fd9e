// What a cable label's rows say: the fields of each labelled tray or fitting.
#include <cmath>

#include "annotation/cable_label/cable_label.h"
#include "annotation/cable_label/label_set_file.h"
#include "annotation/tray_spec/cable_tray_fitting_tool.h"
#include "cad/database/open.h"
#include "electrical/common/tray_keys.h"
#include "electrical/tray/tray_run_keys.h"
#include "entity/fitting_base.h"
#include "entity/pipe_base.h"
#include "kernel/xdata_map.h"
#include "siblings/public_services.h"
#include "system/module_loader.h"

namespace {

const wchar_t* const kOldFieldSeparator = L",";
constexpr double kMetresPerMillimetre = 0.001;
/// Ends further apart in height than this, in metres, make a sloped run.
constexpr double kSloped = 0.001;

/// The line of the content file for each kind of object.
int ContentLine(int runtime) {
    switch (runtime) {
        case 1: return 0;
        case 2: return 1;
        case 5: return 2;
        case 7: return 3;
        case 4:
        case 10: return 4;
        default: return -1;
    }
}

/// What a row shows of one object.
struct TrayData {
    CString number;
    CString model;
    CString system;
    // Also 0 when the object stores none, which FieldText then shows as "MR".
    int style = 0;
    double length = 0;
    double elevation = 0;
    double endElevation = 0;
    bool sloped = false;
    CString size;
};

// Nothing when the object cannot be opened, which leaves its row empty. An entity that is neither
// a run nor a fitting gives a TrayData with its defaults instead, so its row can still show a
// length and a height of zero.
std::optional<TrayData> ReadTray(AcDbObjectId id) {
    const TAcDbObjectPtr<AcDbEntity> object(id);
    if (!object) return std::nullopt;
    TrayData tray;
    const bool isRun = object->isKindOf(TDbPipeBase::desc());
    if (!isRun && !object->isKindOf(TDbFittingBase::desc())) return tray;
    const TDbXDataMap& map = *TEntityBase::From(object.get())->GetSpecialtyDataReadOnly();
    tray.model = map.Get(tray::kModel, L"");
    tray.system = map.Get(tray::kLayerName, L"");
    tray.style = map.Get(tray::kStyle, 0);
    tray.size = TCableTrayFittingTool(object.get()).GetSpec(L"*", L"+");
    const AcGePoint3d start = map.Get(keys::kStart, AcGePoint3d::kOrigin);
    const AcGePoint3d end = map.Get(keys::kEnd, AcGePoint3d::kOrigin);
    if (isRun) {
        tray.number = map.Get(run_keys::kNumber, L"");
        tray.length = start.distanceTo(end) * kMetresPerMillimetre;
        tray.elevation = std::max(start.z, end.z) * kMetresPerMillimetre;
        // Heights of 3000 and 3000.5 mm differ by 0.0005 m, so the run is level and keeps its
        // higher end, 3.0005. Heights of 3000 and 3500 make it sloped, and the next line puts the
        // start's 3 in place of the higher 3.5.
        tray.sloped = std::abs(start.z - end.z) * kMetresPerMillimetre > kSloped;
        tray.elevation = tray.sloped ? start.z * kMetresPerMillimetre : tray.elevation;
        tray.endElevation = end.z * kMetresPerMillimetre;
    } else {
        const int runtime = map.Get(keys::kKind, -1);
        const AcGePoint3d middle = map.Get(keys::kMid, AcGePoint3d::kOrigin);
        // Kinds 4 and 10 take the height of their start point, other fittings that of their middle
        // one. A point that is not stored counts as the origin, at height 0.
        tray.elevation = (runtime == 4 || runtime == 10 ? start.z : middle.z) * kMetresPerMillimetre;
    }
    return tray;
}

CString Decimal(double value, int decimals) {
    return Format(L"%.*f", decimals, std::isfinite(value) ? value : 0.0);
}

/// The field's text, or nothing for a field that is left out of the row.
std::optional<CString> FieldText(const CString& field, const TrayData& tray, int decimals, const CString& systemKey) {
    // No value and an empty text differ: the first drops the field together with its separator,
    // the second keeps an empty place in the row.
    const auto unlessEmpty = [](const CString& text) { return text.IsEmpty() ? std::nullopt : std::optional(text); };
    if (field == L"编号") return unlessEmpty(tray.number);
    if (field == L"型号") return unlessEmpty(tray.model);
    if (field == L"敷设高度") {
        return tray.sloped
                   ? L"H=" + Decimal(tray.elevation, decimals) + L"m--" + Decimal(tray.endElevation, decimals) + L"m"
                   : L"H=" + Decimal(tray.elevation, decimals) + L"m";
    }
    if (field == L"长度") return L"L=" + Decimal(tray.length, decimals) + L"m";
    if (field == L"规格") return tray.size;
    if (field == L"类型") {
        return tray.style == 0   ? std::optional<CString>(L"MR")
               : tray.style == 1 ? std::optional<CString>(L"CT")
               : tray.style == 2 ? std::optional<CString>(L"CL")
                                 : std::nullopt;
    }
    if (field == L"系统分类") return unlessEmpty(systemKey);
    // A field that this module does not know keeps its place, empty, so that the row still pairs with its fields.
    return CString();
}

/// The names that end at a "*".
std::vector<CString> ContentFields(const CString& content) {
    std::vector<CString> fields;
    int from = 0;
    // "型号*规格*" gives two names. Text after the last star is dropped, so whoever writes the content
    // must end each name with one, as InitLableContent does.
    for (int star = content.Find(L'*'); star >= 0; star = content.Find(L'*', from)) {
        fields.push_back(content.Mid(from, star - from));
        from = star + 1;
    }
    return fields;
}

}  // namespace

// A label of an older version is joined with commas even when its record holds a separator of its
// own.
CString TDbCableDim::FieldSeparator() const {
    return m_nVersion < kNewestVersion ? CString(kOldFieldSeparator) : m_strLableFds;
}

// There are three outcomes: the shown fields of the kind's line, the defaults when there is no
// file, or an empty content when the file has no such line.
void TDbCableDim::InitLableContent(int runtime) {
    assertWriteEnabled();
    m_strLableContent.Empty();
    const int line = ContentLine(runtime);
    std::vector<CString> names;
    // A kind without a line of its own reads none, but still takes the default fields when there is no file at all.
    const LabelSetLine stored = ReadLabelSetLine(line);
    if (!stored.fileFound) {
        names = {L"型号", runtime == 1 ? L"长度" : L"规格", L"敷设高度"};
    } else if (stored.line) {
        names = ShownLabelFields(*stored.line);
    }
    for (const CString& name : names) m_strLableContent += name + L"*";
}

// The key holds the fallback before GFD is called, so that is the answer where GFD puts nothing in
// its place.
CString TDbCableDim::SysKey(const wchar_t* field, const wchar_t* fallback) const {
    CString key = fallback;
    GetFields()->GFD(field, key);
    return key;
}

CString TDbCableDim::GetSysKeyFire() const {
    return SysKey(L"SysKeyFire", L"F");
}
CString TDbCableDim::GetSysKeyForce() const {
    return SysKey(L"SysKeyForce", L"E");
}
CString TDbCableDim::GetSysKeyOther() const {
    return SysKey(L"SysKeyOther", L"T");
}
CString TDbCableDim::GetSysKeyWeak() const {
    return SysKey(L"SysKeyWeak", L"D");
}
// The name must be the one that GetSysKeyFire reads, or the getter would not see the new key. The
// same holds for the other three pairs.
void TDbCableDim::SetSysKeyFire(const CString& key) {
    Fields()->SFD(L"SysKeyFire", key);
}
void TDbCableDim::SetSysKeyForce(const CString& key) {
    Fields()->SFD(L"SysKeyForce", key);
}
void TDbCableDim::SetSysKeyOther(const CString& key) {
    Fields()->SFD(L"SysKeyOther", key);
}
void TDbCableDim::SetSysKeyWeak(const CString& key) {
    Fields()->SFD(L"SysKeyWeak", key);
}

CString TDbCableDim::GetCableTrayStringSysType(const CString& systemName) const {
    // The module of common services stays loaded once it is found.
    static const HMODULE services = LoadLibraryW(L"vyx_public.arx");
    const auto getSysType =
        services ? reinterpret_cast<decltype(&GetSysType)>(GetProcAddress(services, "GetSysType")) : nullptr;
    // Without the module or its symbol the key is empty, and FieldText then leaves the system's
    // field out of the row. The static above is set at the first call only, so a load that failed
    // then is not tried again.
    if (!getSysType) return {};
    switch (getSysType(systemName)) {
        case kPowerSystem: return GetSysKeyForce();
        case kLowVoltageSystem: return GetSysKeyWeak();
        case kFireSystem: return GetSysKeyFire();
        case kOtherSystem: return GetSysKeyOther();
        default: return {};
    }
}

namespace {

struct ShownField {
    CString name;
    CString text;
};

/// The fields that a row shows of the object, in order.
std::vector<ShownField> Shown(const std::vector<CString>& fields, const TrayData& tray, int decimals,
                              const CString& systemKey) {
    std::vector<ShownField> shown;
    for (const CString& name : fields) {
        if (const std::optional<CString> text = FieldText(name, tray, decimals, systemKey))
            shown.push_back({name, *text});
    }
    return shown;
}

}  // namespace

// Works from the same content, precision and system key as GetCableTrayString, so the names match
// the texts of that row in number and order.
std::vector<CString> TDbCableDim::ShownFields(AcDbObjectId id) const {
    const std::optional<TrayData> tray = ReadTray(id);
    if (!tray) return {};
    std::vector<CString> names;
    for (const ShownField& field : Shown(ContentFields(m_strLableContent), *tray, m_nDataValidPrecision,
                                         GetCableTrayStringSysType(tray->system))) {
        names.push_back(field.name);
    }
    return names;
}

// The index matters only to a label of kind 1. A kind other than 0 and 1 has no text.
CString TDbCableDim::GetTextString(AcDbObjectId id, int index) const {
    if (m_nLableEntsType == 1) return GetCableLayString(id, index);
    return m_nLableEntsType == 0 ? GetCableTrayString(id) : CString();
}

CString TDbCableDim::GetCableTrayString(AcDbObjectId id) const {
    const std::optional<TrayData> tray = ReadTray(id);
    if (!tray) return {};
    const std::vector<CString> fields = ContentFields(m_strLableContent);
    const CString separator = FieldSeparator();
    const CString systemKey = GetCableTrayStringSysType(tray->system);
    CString text;
    // Each shown field is followed by the separator unless it is the content's last field.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::optional<CString> field = FieldText(fields[i], *tray, m_nDataValidPrecision, systemKey);
        if (!field) continue;
        text += *field;
        // The test is on the place in the content, not on what is shown. With a comma, "A", a
        // field left out and "C" read "A,C", while "A", "B" and a field left out read "A,B,".
        if (i + 1 < fields.size()) text += separator;
    }
    return text;
}

// The first object alone decides the content, which then serves the rows of all of them. With no
// object attached it returns before anything is changed.
void TDbCableDim::UpdateDimData() {
    assertWriteEnabled();
    // The objects that the sibling modules have just attached, whatever the version the label was read with.
    AcArray<AcDbObjectId> objects;
    ReadReactorID(objects);
    if (objects.isEmpty()) return;
    int runtime = 0;
    if (const TAcDbObjectPtr<AcDbEntity> first(objects[0]); first) {
        if (first->isKindOf(TDbPipeBase::desc()) || first->isKindOf(TDbFittingBase::desc())) {
            runtime = TEntityBase::From(first.get())->GetSpecialtyDataReadOnly()->Get(keys::kKind, 0);
        }
    }
    InitLableContent(runtime);
    const double scale = GetPScale();
    // The length is held without the print scale: 250 at a scale of 100 is kept as 2.5, and
    // dwgOutFields multiplies it back. A scale of zero or less leaves the old length.
    if (scale > 0) m_dMaxTextLen = std::max(GetMaxTextLen(objects), GetTextLen(m_strCabSign)) / scale;
    if (m_nLableEntsType == 1) InitGripPntsForLay();
}

// Measures again with the content as it stands, and without m_strCabSign, which UpdateDimData
// takes into account. Only older versions use the stored ids, since ReadReactorID empties the list
// before it fills it.
void TDbCableDim::RenewCableLen() {
    assertWriteEnabled();
    AcArray<AcDbObjectId> objects = m_arrLableEntsIds;
    if (m_nVersion >= kNewestVersion) {
        ReadReactorID(objects);
        if (objects.isEmpty()) return;
    }
    const double scale = GetPScale();
    if (scale > 0) m_dMaxTextLen = GetMaxTextLen(objects) / scale;
}
