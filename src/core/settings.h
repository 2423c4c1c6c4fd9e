// The global context, which holds the module's named flags and values, and the five settings that a drawing can also
// hold for itself. Sibling modules write the context; it lasts as long as the module and is never filed.
#pragma once

#include <optional>
#include <string_view>

#include "core/export.h"

class CString;
class TDbXDataMap;

/// Keys of the global context.
namespace context {

// Also stored in the drawing, whose value then holds.
inline constexpr std::wstring_view kHideDraw = L"HideDraw";            ///< int: covered pieces are drawn dashed
inline constexpr std::wstring_view kHideExtent = L"HideExtent";        ///< real: overshoot of a covered piece
inline constexpr std::wstring_view kShowWidth = L"ShowWidth";          ///< int: outlines have their line widths
inline constexpr std::wstring_view kPipeHideWidth = L"PipeHideWidth";  ///< real: margin of a clip boundary
inline constexpr std::wstring_view kPipeDuctBreak = L"PipeDuctBreak";  ///< int: water pipes cover ducts

inline constexpr std::wstring_view kCableHideExtent = L"CableHideExtent";
inline constexpr std::wstring_view kHideWidth = L"HideWidth";
inline constexpr std::wstring_view kMinDiffAng = L"MinDiffAng";
inline constexpr std::wstring_view kAutoConnect = L"AutoConnect";
inline constexpr std::wstring_view kAutoOffset = L"AutoOffset";
inline constexpr std::wstring_view kAutoSize = L"AutoSize";
inline constexpr std::wstring_view kCabGripCmd = L"CabGripCmd";
inline constexpr std::wstring_view kHvacGripCmd = L"HVacGripCmd";
inline constexpr std::wstring_view kBatchMode = L"MAX_SET_FOROP";
inline constexpr std::wstring_view kMoveAss = L"MoveAss";
inline constexpr std::wstring_view kUndo = L"undo";
inline constexpr std::wstring_view kExploding = L"I19";

}  // namespace context

/// The context itself. Never null.
PIPEBASE_API TDbXDataMap* GetGlobalContext();
/// 0, with `value` untouched, for a null key or a missing value.
PIPEBASE_API int GetGlobalContext(const wchar_t* key, int& value);
PIPEBASE_API int GetGlobalContext(const wchar_t* key, CString& value);
/// A null key or text is ignored.
PIPEBASE_API void SetGlobalContext(const wchar_t* key, const wchar_t* value);
PIPEBASE_API void SetGlobalContext(const wchar_t* key, int value);

/// A value of the context, or `fallback`.
int ContextValue(std::wstring_view key, int fallback);
double ContextValue(std::wstring_view key, double fallback);

/// A drawing-level setting: the current drawing's own value, else the context's, else `fallback`.
int DrawingSetting(std::wstring_view key, int fallback);
double DrawingSetting(std::wstring_view key, double fallback);

int IsAutoConnect();
int IsAutoOffset();
int IsAutoSize();

/// The angle by which arcs and round sections are stepped where they become straight pieces. At least 0.001.
double GetMinDiffAng();

/// Sets that angle for a scope. Shells use it to be coarser than the drawn body. The scope puts back the angle
/// that it found, and where it found none the default that stood for it, so the context holds an angle afterwards.
class ScopedMinDiffAng {
public:
    explicit ScopedMinDiffAng(double angle);
    ~ScopedMinDiffAng();
    ScopedMinDiffAng(const ScopedMinDiffAng&) = delete;
    ScopedMinDiffAng& operator=(const ScopedMinDiffAng&) = delete;

private:
    double previous_;
};

/// Copies the settings that the current drawing holds into the context.
PIPEBASE_API void GetQolmParamFromDwg();
/// Copies one setting from the context into the current drawing, or all five for a null key.
PIPEBASE_API void SetQolmParamToDwg(const wchar_t* key);
/// Gives a drawing that is about to be saved the context's settings, unless it has its own.
void MakeSureDwgHasQolmParams();
