// Cuts a face into triangles.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "cad/geometry/point.h"

using FaceLoop = std::vector<AcGePoint3d>;
using Triangle = std::array<AcGePoint3d, 3>;

/// The triangles run in the sense of the rim. The face may be concave or not quite plane, and its holes may touch the
/// rim or reach over it. A face without area gives none.
std::vector<Triangle> Triangulate(const FaceLoop& rim, std::span<const FaceLoop> holes);
