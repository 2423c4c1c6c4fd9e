// The rounded inside corners between the arms of a fitting.
#pragma once

#include <vector>

#include "core/curve_chain.h"
#include "core/quad.h"

namespace tray {

/// The centre and the middle of the arc from `start` to `end` that touches the two sides of a corner with that angle.
AcGePoint3d ArcCornerCenter(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& corner, double angle);
AcGePoint3d ArcCornerPoint(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& corner, double angle);

/// The middle of the quarter circle from `start` to `end` that bulges towards `reference`.
AcGePoint3d ArcMidPoint(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& reference);

/// The arc that rounds the corner of the path `before`, `corner`, `after`. It takes half of the shorter side.
TDb::TCurveElement RoundedCorner(const AcGePoint3d& before, const AcGePoint3d& corner, const AcGePoint3d& after);

/// Appends ten triangles that fan from `apex` to the quarter circle over the chord, which bulges towards it.
void MakeArcStripFaces(const AcGePoint3d& chordStart, const AcGePoint3d& chordEnd, const AcGePoint3d& apex,
                       std::vector<Quad>& faces);
/// The same fan to the circle about that centre through `chordStart`, which differs from the quarter circle only where
/// the apex faces the chord off its middle.
void MakeArcFanFaces(const AcGePoint3d& chordStart, const AcGePoint3d& chordEnd, const AcGePoint3d& apex,
                     std::vector<Quad>& faces);

}  // namespace tray
