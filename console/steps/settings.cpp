// The `set` step. All its fields are read before any takes effect, so that a bad one changes nothing.
#include "steps/settings.h"

#include "annotation/duct_label/duct_label.h"
#include "cad/database/database.h"
#include "cad/database/dictionary.h"
#include "cad/database/peek.h"
#include "cad/editor/result_codes.h"
#include "cad/editor/system_variables.h"
#include "cad/editor/view.h"
#include "core/settings.h"
#include "kernel/document.h"
#include "script/values.h"
#include "steps/step.h"
#include "system/desktop.h"
#include "system/utf8.h"

namespace cadhost {
namespace {

using Change = std::function<void()>;

// Fails at the first of three gates: the variable does not read as a T, the given value does not
// convert to a T, or the editor refuses the write. The old value goes to previous before the
// write, so the caller can put it back with the same type.
template <class T>
bool SetVariableAs(const wchar_t* name, const TXData& value, TXData* previous) {
    T present{};
    if (acedGetVar(name, present) != RTNORM) return false;
    if (previous) *previous = present;
    const std::optional<T> wanted = value.As<T>();
    return wanted && acedSetVar(name, *wanted) == RTNORM;
}

// The types are tried in turn and the first that both reads and writes wins, so a variable that
// does not read as an int falls through to double, then to a point, then to a string.
bool SetVariable(const std::wstring& name, const TXData& value, TXData* previous = nullptr) {
    return SetVariableAs<int>(name.c_str(), value, previous) || SetVariableAs<double>(name.c_str(), value, previous) ||
           SetVariableAs<AcGePoint3d>(name.c_str(), value, previous) ||
           SetVariableAs<CString>(name.c_str(), value, previous);
}

/// What a variable holds, to say what it takes; empty when the editor has no such variable.
std::string_view HeldKind(const std::wstring& name) {
    int integer = 0;
    double real = 0;
    AcGePoint3d point;
    CString text;
    // Keep this order and these types in step with SetVariable, or the message will name a kind
    // that was not the one tried.
    if (acedGetVar(name.c_str(), integer) == RTNORM) return "an integer";
    if (acedGetVar(name.c_str(), real) == RTNORM) return "a number";
    if (acedGetVar(name.c_str(), point) == RTNORM) return "three coordinates";
    if (acedGetVar(name.c_str(), text) == RTNORM) return "a string";
    return {};
}

// Reading already writes to the editor for a moment, unlike the other settings here; the returned
// change then writes the same values for good.
Change Variables(Session& session, const JsonView& json) {
    const MapChanges variables = ReadMapChanges(session, json);
    for (const auto& [name, value] : variables) {
        // Only the editor knows what a variable accepts, so each is tried and put back.
        TXData previous;
        if (!SetVariable(name, value, &previous)) {
            const std::string_view kind = HeldKind(name);
            if (kind.empty()) throw StepError("unknown variable " + Quoted(ToUtf8(name)));
            const JsonView given = json[ToUtf8(name)];
            given.Reject("cannot be " + given.Dump() + ": the variable holds " + std::string(kind));
        }
        // Put back inside the loop, before the next name is tried, so that a throw on a later
        // variable finds the earlier ones as they were.
        SetVariable(name, previous);
    }
    // The map is captured by copy because the change runs after this function has returned.
    return [variables] {
        for (const auto& [name, value] : variables) SetVariable(name, value);
    };
}

Change Context(Session& session, const JsonView& json) {
    return [changes = ReadMapChanges(session, json)] { ApplyChanges(changes, *GetGlobalContext()); };
}

/// Whether the drawing's settings are an object that the open kept as it came, of a newer version than the module
/// reads, which cannot be changed: the drawing has a new drawing's settings meanwhile.
bool AreSettingsKeptAsTheyCame() {
    const AcDbDatabase* database = acdbCurDwg();
    const auto* root = database ? AcDbDictionary::cast(acdbPeekObject(database->namedObjectsDictionaryId())) : nullptr;
    // True only when the dictionary has an entry for the settings and they still do not open for
    // reading. Without a current drawing root is null and the answer is false.
    return root && !root->idAt(L"VYX_CONFIG").isNull() && !GetDwgGlobal(AcDb::kForRead);
}

Change DrawingFields(Session& session, const JsonView& json) {
    if (AreSettingsKeptAsTheyCame()) json.Reject("cannot be set: the drawing's settings are kept as they came");
    return [changes = ReadMapChanges(session, json)] {
        // Opened when the change runs, so nothing is held for writing while the remaining fields
        // are still being read.
        const TDbConfigPtr config = GetDwgGlobal(AcDb::kForWrite);
        for (const auto& [name, value] : changes) config->SFD(name, value);
    };
}

Change Ucs(Session&, const JsonView& json) {
    json.AllowFields("origin x y");
    // An absent field takes its world default, not the current UCS.
    const AcGePoint3d origin = json.Has("origin") ? json["origin"].Point() : AcGePoint3d::kOrigin;
    const AcGeVector3d x = json.Has("x") ? json["x"].Direction() : AcGeVector3d::kXAxis;
    const AcGeVector3d y = json.Has("y") ? json["y"].Direction() : AcGeVector3d::kYAxis;
    // The defaults count too: x given as 0,1,0 without y meets the default Y axis and is rejected,
    // so such a turn needs both axes.
    if (x.isParallelTo(y)) json.Reject("has parallel axes");
    return [=] { acedSetCurrentUCS(origin, x, y); };
}

Change PrintScale(Session&, const JsonView& json) {
    return [scale = json.Real()] { DocSetPScale(scale); };
}

// The global is a template argument, not a captured value, so each instance is a plain function
// that fits the table's function pointer.
template <int* global>
Change Global(Session&, const JsonView& json) {
    return [value = json.Int()] { *global = value; };
}

Change AltKey(Session&, const JsonView& json) {
    // An integer counts as down unless it is 0, so 2 means down; anything else has to read as a
    // boolean.
    return [down = json.IsInt() ? json.Int() != 0 : json.Bool()] { SetAltKeyDown(down); };
}

Change TempFolder(Session&, const JsonView& json) {
    return [folder = json.WideText()] { SetTempPath(folder); };
}

/// The air of the duct labels' friction-loss field.
Change AirSetting(Session&, const JsonView& json) {
    json.AllowFields("density viscosity");
    // A field left out takes the value held now, so giving only the density writes the viscosity
    // back unchanged.
    const double density = json.Has("density") ? json["density"].Real() : TDbHvacDimension::m_dDensity;
    const double viscosity = json.Has("viscosity") ? json["viscosity"].Real() : TDbHvacDimension::m_dMoveVis;
    return [=] {
        TDbHvacDimension::m_dDensity = density;
        TDbHvacDimension::m_dMoveVis = viscosity;
    };
}

// A row pairs a field of the step with the function that checks its JSON and returns the work
// still to do.
struct Setting {
    std::string_view name;
    Change (*read)(Session& session, const JsonView& json);
};

/// The UCS comes before the variables, some of which are given in it.
constexpr Setting kSettings[] = {
    {"context", Context},
    {"drawing", DrawingFields},
    {"ucs", Ucs},
    {"variables", Variables},
    {"printScale", PrintScale},
    {"saveVersion", Global<&g_nSaveZarnVer>},
    {"productId", Global<&g_nProductId>},
    {"altKey", AltKey},
    {"tempFolder", TempFolder},
    {"air", AirSetting},
};

// Two passes: the first reads each field present and collects its change, the second runs them.
// Both follow the order of kSettings, whatever the order in the JSON. Variables are therefore
// tried under the old UCS and finally set under the new one.
void Set(const Step& step) {
    std::vector<Change> changes;
    for (const Setting& setting : kSettings) {
        if (const auto json = step.Find(setting.name)) changes.push_back(setting.read(step.session, *json));
    }
    for (const Change& change : changes) change();
}

// The names here must match the rows of kSettings: RunStep checks the fields against this list
// first, and a name without a row would be accepted but do nothing.
constexpr StepKind kSteps[] = {
    {"set", "context drawing ucs variables printScale saveVersion productId altKey tempFolder air", Set},
};

}  // namespace

StepTable SettingSteps() {
    return kSteps;
}

// The context is copied whole, not pointed to, so later changes to the global one do not reach the
// saved copy.
SavedSettings::SavedSettings()
    : context_(*GetGlobalContext()),
      tolerance_(AcGeContext::gTol),
      saveVersion_(g_nSaveZarnVer),
      productId_(g_nProductId),
      air_{TDbHvacDimension::m_dDensity, TDbHvacDimension::m_dMoveVis} {}

SavedSettings::~SavedSettings() {
    *GetGlobalContext() = context_;
    AcGeContext::gTol = tolerance_;
    g_nSaveZarnVer = saveVersion_;
    g_nProductId = productId_;
    // The constructor records neither the Alt key nor the temporary folder, so these two go back
    // to fixed values instead of earlier ones.
    SetAltKeyDown(false);
    SetTempPath({});
    TDbHvacDimension::m_dDensity = air_[0];
    TDbHvacDimension::m_dMoveVis = air_[1];
}

}  // namespace cadhost
