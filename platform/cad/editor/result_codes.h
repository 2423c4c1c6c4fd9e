// What the editor's aced functions answer.
#pragma once

inline constexpr int RTNORM = 5100;
inline constexpr int RTERROR = -5001;
