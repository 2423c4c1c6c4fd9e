// The shape of a tray reducer: two to four stations along its axis, each a section of the tray's floor and walls. The
// bottoms of all of them lie in one plane.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "cad/geometry/point.h"
#include "kernel/xdata_map.h"

namespace tray::reducer {

/// What "Reducer" holds. Both offset kinds have one shape: the side follows from where the ports lie.
enum class ReducerKind { kFlatBottom = 1, kPlain = 2, kLeftOffset = 3, kRightOffset = 4 };

/// A section of the tray: the middle of its floor, and its size.
struct Station {
    AcGePoint3d at;
    double width = 0;
    double height = 0;
};

/// The corners of a section. The + side lies along `across`.
enum class SectionCorner { kTopPlus, kBottomPlus, kBottomMinus, kTopMinus };

struct ReducerShape {
    ReducerKind kind = ReducerKind::kPlain;
    AcGePoint3d start;
    AcGePoint3d end;
    double startWidth = 0, endWidth = 0, startHeight = 0, endHeight = 0;
    /// Only the flat-bottom kind and the offset kinds use it.
    double length = 0;
    bool covered = false;
    /// "Normal" lies level: the reducer runs upright and is drawn end-on in plan.
    bool upright = false;
    /// Unit vectors: along the axis, across it (the + side) and the way the walls rise.
    AcGeVector3d along, across, up;
    /// From the start to the end.
    std::vector<Station> stations;

    /// Empty when a key that the kind needs is absent or "Reducer" is none of the four kinds. A ladder needs no
    /// "Cover".
    static std::optional<ReducerShape> Read(const TDbXDataMap& map, bool needsCover = true);

    bool IsOffset() const { return kind == ReducerKind::kLeftOffset || kind == ReducerKind::kRightOffset; }
    AcGePoint3d At(const Station& station, SectionCorner corner) const;
    /// The floor's outline in plan: the first side forward, the other back. The plain and flat-bottom kinds go
    /// forward on their + side, the offset kinds on their − side.
    std::vector<AcGePoint3d> FloorRing() const;
};

std::optional<ReducerKind> KindOf(const TDbXDataMap& map);

}  // namespace tray::reducer
