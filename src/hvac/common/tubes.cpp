/*
 * Makes rings by turning one point about an axis, and hands a list of rings to the stream as the
 * rows of one mesh.
 */
#include "hvac/common/tubes.h"

#include "core/vectors.h"
#include "kernel/draw_stream.h"

std::vector<AcGePoint3d> Ring(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                              const AcGeVector3d& normal, double step, int count, bool withTop) {
    std::vector<AcGePoint3d> ring;
    const AcGePoint3d top = center + normal * radius;
    if (withTop) ring.push_back(top);
    // Each point is turned from `top` itself, so rounding does not add up. A quarter-turn step
    // with `count` 3 gives 90, 180, 270 and 360 degrees, the last back on `top`.
    for (int k = 1; k <= count + 1; ++k) ring.push_back(Rotated(top, step * k, axis, center));
    return ring;
}

void DrawTube(const std::vector<std::vector<AcGePoint3d>>& rings, QXGiExplodeDrawBase& stream) {
    if (rings.empty()) return;
    std::vector<AcGePoint3d> rows;
    for (const auto& ring : rings) rows.insert(rows.end(), ring.begin(), ring.end());
    stream.DrawMesh(static_cast<int>(rings.size()), static_cast<int>(rings.front().size()), rows);
}
