// What the editor's aced functions answer.
#pragma once

inline constexpr int RTNORM = 5100;
inline constexpr int RTERROR = -5001;

/// The type of a result buffer that holds an entity's type, group 0 of DXF, which as a code would end a list.
inline constexpr int RTDXF0 = 5020;
