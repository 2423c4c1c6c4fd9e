#include "core/settings.h"

#include <algorithm>
#include <array>

#include "cad/database/database.h"
#include "cad/geometry/angles.h"
#include "core/text.h"
#include "kernel/document.h"
#include "kernel/xdata_map.h"

namespace {

TDbXDataMap g_globalContext;

constexpr std::wstring_view kFieldPrefix = L"Qolm_";

std::wstring FieldName(std::wstring_view key) {
    return std::wstring(key.starts_with(kFieldPrefix) ? L"" : kFieldPrefix).append(key);
}

/// A setting that a drawing can hold, and the name of the drawing's field that holds it, hashed as it is compiled.
struct SettingField {
    std::wstring_view key;
    TXDataKey field;
};

constexpr std::array kSettingFields = {
    SettingField{context::kHideDraw, L"Qolm_HideDraw"},
    SettingField{context::kHideExtent, L"Qolm_HideExtent"},
    SettingField{context::kShowWidth, L"Qolm_ShowWidth"},
    SettingField{context::kPipeHideWidth, L"Qolm_PipeHideWidth"},
    SettingField{context::kPipeDuctBreak, L"Qolm_PipeDuctBreak"},
};

static_assert(std::ranges::all_of(kSettingFields, [](const SettingField& setting) {
    return setting.field.view().size() == kFieldPrefix.size() + setting.key.size() &&
           setting.field.view().starts_with(kFieldPrefix) && setting.field.view().ends_with(setting.key);
}));

/// Reads a field of the drawing's configuration by the setting's name. The drawing's own settings are read while
/// objects draw, many times an opening, and their fields are found without making the name.
template <class T>
bool GetField(const TDbConfig& config, std::wstring_view key, T& value) {
    const auto known = std::ranges::find(kSettingFields, key, &SettingField::key);
    if (known != kSettingFields.end()) return config.GFD(known->field, value);
    return config.GFD(FieldName(key), value);
}

template <class T>
std::optional<T> ReadField(std::wstring_view key) {
    const TDbConfigPtr config = GetDwgGlobal(AcDb::kForRead);
    T value{};
    if (!config || !GetField(*config, key, value)) return std::nullopt;
    return value;
}

void WriteField(std::wstring_view key, const TXData& value) {
    if (const TDbConfigPtr config = GetDwgGlobal(AcDb::kForWrite)) config->SFD(FieldName(key), value);
}

template <class T>
void LoadSetting(std::wstring_view key) {
    if (const auto value = ReadField<T>(key)) g_globalContext.SetAt(key, *value);
}

/// With no `wanted` key every setting is stored, a missing one as zero.
template <class T>
void StoreSetting(std::wstring_view key, const wchar_t* wanted) {
    const auto value = g_globalContext.Find<T>(key);
    if (!wanted || (key == wanted && value)) WriteField(key, value.value_or(T()));
}

/// Older drawings hold this length in drawing units, newer ones on paper, where it never exceeds 10.
void LoadHideExtent() {
    const auto extent = ReadField<double>(context::kHideExtent);
    if (extent && *extent > 10 && DocGetPScale() > g_fZero) WriteField(context::kHideExtent, *extent / DocGetPScale());
    LoadSetting<double>(context::kHideExtent);
}

/// Older drawings hold this switch as extended data of their model space.
void LoadShowWidth() {
    if (ReadField<int>(context::kShowWidth)) return LoadSetting<int>(context::kShowWidth);
    const AcDbDatabase* database = acdbCurDwg();
    if (!database) return;
    const int shown = _wtoi(GetXDataString(database->modelSpaceId(), L"ShowWidth"));
    g_globalContext.SetAt(context::kShowWidth, shown);
    if (g_nProductId == 15 || g_nProductId == 5) WriteField(context::kShowWidth, shown);
}

}  // namespace

TDbXDataMap* GetGlobalContext() {
    return &g_globalContext;
}

int GetGlobalContext(const wchar_t* key, int& value) {
    return key && g_globalContext.GetAt(key, value);
}

int GetGlobalContext(const wchar_t* key, CString& value) {
    return key && g_globalContext.GetAt(key, value);
}

void SetGlobalContext(const wchar_t* key, const wchar_t* value) {
    if (key && value) g_globalContext.SetAt(key, value);
}

void SetGlobalContext(const wchar_t* key, int value) {
    if (key) g_globalContext.SetAt(key, value);
}

int ContextValue(std::wstring_view key, int fallback) {
    return g_globalContext.Get(key, fallback);
}

double ContextValue(std::wstring_view key, double fallback) {
    return g_globalContext.Get(key, fallback);
}

int DrawingSetting(std::wstring_view key, int fallback) {
    return ReadField<int>(key).value_or(ContextValue(key, fallback));
}

double DrawingSetting(std::wstring_view key, double fallback) {
    return ReadField<double>(key).value_or(ContextValue(key, fallback));
}

int IsAutoConnect() {
    return ContextValue(context::kAutoConnect, 0);
}

int IsAutoOffset() {
    return ContextValue(context::kAutoOffset, 0);
}

int IsAutoSize() {
    return ContextValue(context::kAutoSize, 0);
}

/// The step of a context that has none, or one too small to use.
constexpr double kDefaultMinDiffAng = kPi / 12;

double GetMinDiffAng() {
    const double angle = ContextValue(context::kMinDiffAng, 0.0);
    return angle >= 0.001 ? angle : kDefaultMinDiffAng;
}

ScopedMinDiffAng::ScopedMinDiffAng(double angle)
    : previous_(g_globalContext.Find<double>(context::kMinDiffAng).value_or(kDefaultMinDiffAng)) {
    g_globalContext.SetAt(context::kMinDiffAng, angle);
}

ScopedMinDiffAng::~ScopedMinDiffAng() {
    g_globalContext.SetAt(context::kMinDiffAng, previous_);
}

void GetQolmParamFromDwg() {
    LoadSetting<int>(context::kHideDraw);
    LoadHideExtent();
    LoadShowWidth();
    LoadSetting<double>(context::kPipeHideWidth);
    LoadSetting<int>(context::kPipeDuctBreak);
}

void SetQolmParamToDwg(const wchar_t* key) {
    StoreSetting<int>(context::kHideDraw, key);
    StoreSetting<double>(context::kHideExtent, key);
    StoreSetting<int>(context::kShowWidth, key);
    StoreSetting<double>(context::kPipeHideWidth, key);
    StoreSetting<int>(context::kPipeDuctBreak, key);
}

void MakeSureDwgHasQolmParams() {
    if (!ReadField<int>(context::kHideDraw)) SetQolmParamToDwg(nullptr);
}
