// A tray offset as a value: two straight parts on parallel lines joined by a part at 45 degrees. Its outline, floor,
// walls, cover, rails and shell all follow one ring of eight corners.
#pragma once

#include <array>
#include <optional>

#include "cad/geometry/point.h"

class TDbXDataMap;

namespace tray::offset {

/// Under "Offset". The level kinds are named as users know them; the first expects its end on the right of the run,
/// seen from above, and the second on the left.
enum class OffsetKind { kZLeft = 1, kZRight = 2, kHighLow = 3 };

/// In plan the sides of a level offset are taken about the world's Z axis, in 3D about its own normal.
enum class Frame { kPlan, kBody };

struct OffsetShape {
    OffsetKind kind = OffsetKind::kZLeft;
    AcGePoint3d start;
    AcGePoint3d end;
    AcGeVector3d along;  ///< the run at both ports, a unit vector
    AcGeVector3d left;   ///< across the run, a unit vector
    AcGeVector3d up;     ///< the way the walls rise, a unit vector
    AcGeVector3d axis;   ///< about which `left` is turned from `along`: world Z in plan, else `up`
    double width = 0;
    double height = 0;
    /// How far the end lies along the run and across it; for an offset up or down, how far it rises.
    double run = 0;
    double shift = 0;

    /// The corners in outline order, clockwise seen from above: the start's right and left side, the left side's bend
    /// at the start, the left side's bend at the end, the end's left and right side, the right side's bend at the end
    /// and the right side's bend at the start.
    AcGePoint3d a1, a2, a3, b3, b2, b1, b4, a4;

    /// Empty when a port or direction is absent, or "Offset" is none of the three kinds.
    static std::optional<OffsetShape> Read(const TDbXDataMap& map, Frame frame);

    std::array<AcGePoint3d, 8> Ring() const { return {a1, a2, a3, b3, b2, b1, b4, a4}; }
    AcGeVector3d Rise() const { return up * height; }
    /// The straight part at each port, on its shorter side.
    double ShortStraight() const;
    /// The two bends of the centre line. A level offset's lie at the middle, each way along the run turned by the
    /// kind's angle (135 degrees to the left for the first kind, 45 for the second), so that with its end on the side
    /// the kind expects the line bends where the outline does.
    std::array<AcGePoint3d, 2> CentreBends() const;
};

/// A partition board from its place at the start, over its two mitres, to its place at the end.
using BoardPath = std::array<AcGePoint3d, 4>;

/// The boards that the map shows, each bent at the mitre lines of a level offset of its kind, also for an offset up or
/// down: measured about "Normal" and from the start, they cross the run where a level offset would bend. Nothing when
/// none are shown; empty when the two lists differ in length.
std::optional<std::vector<BoardPath>> BoardPaths(const TDbXDataMap& map, const OffsetShape& shape);

OffsetKind KindOf(const TDbXDataMap& map);

}  // namespace tray::offset
