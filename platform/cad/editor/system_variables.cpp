#include "cad/editor/system_variables.h"

#include <optional>
#include <string_view>
#include <utility>

#include "cad/editor/editor_state.h"

namespace {

using View = AcDbViewTableRecord;

/// The bits of VIEWMODE.
enum ViewMode { kPerspective = 1, kFrontClip = 2, kBackClip = 4, kFrontClipNotAtEye = 16 };

View& CurrentView() {
    return TheEditorState().current.view;
}

/// A variable that is worked out from the editor's state. The setter is given a value of the getter's type.
struct DerivedVariable {
    std::wstring_view name;  ///< In capitals.
    VariableValue (*get)();
    bool (*set)(const VariableValue&);
};

template <double View::*kField>
constexpr DerivedVariable ViewReal(std::wstring_view name) {
    return {name, []() -> VariableValue { return CurrentView().*kField; },
            [](const VariableValue& value) {
                CurrentView().*kField = std::get<double>(value);
                return true;
            }};
}

AcGePoint3d FromUcs(const VariableValue& point, const CoordinateSystem& to, bool displacement = false) {
    return acedTrans(std::get<AcGePoint3d>(point), CoordinateSystem::User(), to, displacement);
}

VariableValue ToUcs(const AcGePoint3d& point, const CoordinateSystem& from, bool displacement = false) {
    return acedTrans(point, from, CoordinateSystem::User(), displacement);
}

VariableValue CommandNames() {
    CString names;
    for (const RunningCommand& command : TheEditorState().running) {
        if (!names.IsEmpty()) names += L'\'';
        names += command.name;
    }
    return names;
}

VariableValue GetViewMode() {
    const View& view = CurrentView();
    return (view.perspectiveEnabled ? kPerspective : 0) | (view.frontClipEnabled ? kFrontClip : 0) |
           (view.backClipEnabled ? kBackClip : 0) | (view.frontClipAtEye ? 0 : kFrontClipNotAtEye);
}

bool SetViewMode(const VariableValue& value) {
    const int mode = std::get<int>(value);
    View& view = CurrentView();
    view.perspectiveEnabled = mode & kPerspective;
    view.frontClipEnabled = mode & kFrontClip;
    view.backClipEnabled = mode & kBackClip;
    view.frontClipAtEye = !(mode & kFrontClipNotAtEye);
    return true;
}

VariableValue GetViewCenter() {
    const AcGePoint2d& center = CurrentView().centerPoint;
    return ToUcs({center.x, center.y, 0}, CoordinateSystem::Display());
}

bool SetViewCenter(const VariableValue& value) {
    const AcGePoint3d center = FromUcs(value, CoordinateSystem::Display());
    CurrentView().centerPoint = {center.x, center.y};
    return true;
}

VariableValue GetViewDirection() {
    return ToUcs(AsPoint(CurrentView().viewDirection), CoordinateSystem::World(), true);
}

bool SetViewDirection(const VariableValue& value) {
    const AcGeVector3d direction = FromUcs(value, CoordinateSystem::World(), true).asVector();
    if (direction.normal().lengthSqrd() == 0) return false;
    CurrentView().viewDirection = direction;
    return true;
}

VariableValue GetTarget() {
    return ToUcs(CurrentView().target, CoordinateSystem::World());
}

bool SetTarget(const VariableValue& value) {
    CurrentView().target = FromUcs(value, CoordinateSystem::World());
    return true;
}

VariableValue GetScreenSize() {
    return TheEditorState().screenSize;
}

bool SetScreenSize(const VariableValue& value) {
    TheEditorState().screenSize = std::get<AcGePoint3d>(value);
    return true;
}

constexpr DerivedVariable kDerivedVariables[] = {
    {L"CMDNAMES", CommandNames, nullptr},
    {L"VIEWDIR", GetViewDirection, SetViewDirection},
    {L"VIEWCTR", GetViewCenter, SetViewCenter},
    {L"VIEWMODE", GetViewMode, SetViewMode},
    {L"TARGET", GetTarget, SetTarget},
    {L"SCREENSIZE", GetScreenSize, SetScreenSize},
    ViewReal<&View::height>(L"VIEWSIZE"),
    ViewReal<&View::viewTwist>(L"VIEWTWIST"),
    ViewReal<&View::frontClipDistance>(L"FRONTZ"),
    ViewReal<&View::backClipDistance>(L"BACKZ"),
    ViewReal<&View::lensLength>(L"LENSLENGTH"),
};

const DerivedVariable* FindDerived(std::wstring_view name) {
    for (const DerivedVariable& variable : kDerivedVariables) {
        if (CompareNoCase(name, variable.name) == 0) return &variable;
    }
    return nullptr;
}

/// Modules read "CMDNAMES" at each notification, so a derived variable is found without copying its name.
std::optional<VariableValue> Lookup(std::wstring_view name) {
    if (const DerivedVariable* derived = FindDerived(name)) return derived->get();
    const auto& stored = TheEditorState().variables;
    const auto found = stored.find(CString(name).MakeUpper());
    return found == stored.end() ? std::nullopt : std::optional(found->second);
}

template <class T>
int Get(const wchar_t* name, T& value) {
    auto found = Lookup(name ? name : L"");
    if (!found || !std::holds_alternative<T>(*found)) return RTERROR;
    value = std::get<T>(std::move(*found));
    return RTNORM;
}

int Set(CString name, const VariableValue& value) {
    const auto old = Lookup(name.MakeUpper());
    if (!old || old->index() != value.index()) return RTERROR;
    if (const DerivedVariable* derived = FindDerived(name))
        return derived->set && derived->set(value) ? RTNORM : RTERROR;
    TheEditorState().variables[name] = value;
    return RTNORM;
}

}  // namespace

int acedGetVar(const wchar_t* name, int& value) {
    return Get(name, value);
}

int acedGetVar(const wchar_t* name, double& value) {
    int whole = 0;
    if (Get(name, value) == RTNORM) return RTNORM;
    if (Get(name, whole) != RTNORM) return RTERROR;
    value = whole;
    return RTNORM;
}

int acedGetVar(const wchar_t* name, AcGePoint3d& value) {
    return Get(name, value);
}

int acedGetVar(const wchar_t* name, AcGeVector3d& value) {
    AcGePoint3d point = AsPoint(value);
    const int status = Get(name, point);
    value = point.asVector();
    return status;
}

int acedGetVar(const wchar_t* name, CString& value) {
    return Get(name, value);
}

int acedSetVar(const wchar_t* name, int value) {
    return Set(name, value) == RTNORM ? RTNORM : Set(name, static_cast<double>(value));
}

int acedSetVar(const wchar_t* name, double value) {
    return Set(name, value);
}

int acedSetVar(const wchar_t* name, const AcGePoint3d& value) {
    return Set(name, value);
}

int acedSetVar(const wchar_t* name, const CString& value) {
    return Set(name, value);
}
