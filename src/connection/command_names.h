// The commands that the connection system treats specially. Names are compared without regard to case.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "system/wide_string.h"

inline bool IsAnyOf(const CString& command, std::initializer_list<std::wstring_view> names) {
    return std::ranges::any_of(names, [&](std::wstring_view name) { return command.CompareNoCase(name) == 0; });
}

inline bool IsUndo(const CString& command) {
    return IsAnyOf(command, {L"undo", L"u"});
}

inline bool IsRedo(const CString& command) {
    return IsAnyOf(command, {L"redo", L"mredo"});
}
