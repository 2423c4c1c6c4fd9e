// The order in which to paint faces so that nearer ones hide farther ones.
#pragma once

#include <cstddef>
#include <vector>

#include "plot/picture.h"

namespace cadhost {

/// Indices of the faces, farthest first. Two faces are compared where they overlap in the picture, so a long face and
/// a small one beside it come out right. Faces that pierce one another or overlap in a ring have no right order and
/// go by their mean depth.
std::vector<std::size_t> BackToFront(const std::vector<Patch>& faces);

}  // namespace cadhost
