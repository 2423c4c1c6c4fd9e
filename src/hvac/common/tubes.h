// Round tubes of a fitting's body: rings of points about an axis, joined one ring to the next.
#pragma once

#include <vector>

#include "cad/geometry/point.h"

class QXGiExplodeDrawBase;

/// The point `radius` along `normal` from the centre, taken round the axis after each of `count` + 1 steps: closed
/// for a step that divides a whole turn. With `withTop` the untaken point leads.
std::vector<AcGePoint3d> Ring(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                              const AcGeVector3d& normal, double step, int count, bool withTop = false);

/// Rings of equally many points, joined one to the next. Nothing for no rings.
void DrawTube(const std::vector<std::vector<AcGePoint3d>>& rings, QXGiExplodeDrawBase& stream);
