/*
 * Turns the stored map into a reducer's frame and its list of stations, the cross-sections from
 * start to end between which the body and the plan are drawn. Read checks the keys first, then
 * fixes the directions along, across and up, and last places the stations, which depend on those
 * directions. At and FloorRing work from that finished shape and no longer need the map. Plan
 * outline, mesh, ladder and hull all take their corners from here, so a change to the stations or
 * their order reaches all of them.
 */
#include "electrical/reducer/reducer_shape.h"

#include "core/vectors.h"
#include "electrical/common/tray_keys.h"

namespace tray::reducer {

std::optional<ReducerKind> KindOf(const TDbXDataMap& map) {
    const int code = map.Get(kReducerKind, 0);
    // A missing kind reads as 0 and is refused here with other unknown codes, so the cast below
    // only sees 1 to 4.
    if (code < 1 || code > 4) return std::nullopt;
    return static_cast<ReducerKind>(code);
}

std::optional<ReducerShape> ReducerShape::Read(const TDbXDataMap& map, bool needsCover) {
    const auto kind = KindOf(map);
    if (!kind) return std::nullopt;
    ReducerShape s;
    s.kind = *kind;
    if (!HasKeys(map, {keys::kStart, keys::kEnd, kWidth1, kWidth2, kHeight1, kHeight2, keys::kNormal, kMainDirection}))
        return std::nullopt;
    if (needsCover && !map.Has(kCover)) return std::nullopt;
    // The plain kind has just its two end sections; the others place their inner stations by the
    // length.
    if (s.kind != ReducerKind::kPlain && !map.Has(kLength)) return std::nullopt;
    if (s.IsOffset() && !map.Has(kSideDirection)) return std::nullopt;

    s.start = map.Get(keys::kStart, AcGePoint3d());
    s.end = map.Get(keys::kEnd, AcGePoint3d());
    s.startWidth = map.Get(kWidth1, 0.0);
    s.endWidth = map.Get(kWidth2, 0.0);
    s.startHeight = map.Get(kHeight1, 0.0);
    s.endHeight = map.Get(kHeight2, 0.0);
    s.length = map.Get(kLength, 0.0);
    s.covered = map.Get(kCover, 0) != 0;
    const AcGeVector3d normal = UnitVector(map, keys::kNormal);
    const AcGeVector3d main = UnitVector(map, kMainDirection);
    // Upright means that the normal lies level, so the reducer is seen end-on in plan.
    s.upright = normal.isPerpendicularTo(AcGeVector3d::kZAxis);

    // Upright, the walls rise square to the width and the axis, on the side of "Normal", which a mirror carries.
    const auto squareUp = [&](const AcGeVector3d& width, const AcGeVector3d& axis) {
        const AcGeVector3d up = LeftOf(width, axis);
        // The cross product may point either way, depending on how width and axis lie; the sign
        // against the normal settles it.
        return up.dotProduct(normal) < 0 ? -up : up;
    };
    if (s.IsOffset()) {
        const AcGeVector3d side = UnitVector(map, kSideDirection);
        s.along = main;
        s.across = side;
        s.up = s.upright ? squareUp(side, main) : normal;
    } else if (s.upright) {
        // Seen end-on: the widths run along "Mndir".
        const AcGeVector3d axis = s.end - s.start;
        s.along = axis.normal();
        s.across = main;
        s.up = squareUp(main, axis);
    } else {
        // Along its ports, which is "Mndir" as it was made, and stays so when an upright one is laid down.
        const AcGeVector3d axis = (s.end - s.start).normal();
        // With both ends on one point there is no axis to take, and the stored main direction
        // stands in.
        s.along = axis.isZeroLength() ? main : axis;
        s.across = LeftOf(s.along, normal);
        s.up = normal;
    }

    const Station first{s.start, s.startWidth, s.startHeight};
    const Station last{s.end, s.endWidth, s.endHeight};
    switch (s.kind) {
        case ReducerKind::kFlatBottom: {
            // The narrower end runs straight for half the length; the taper takes the rest. The neck keeps the
            // start's height.
            const bool neckAtStart = s.endWidth > s.startWidth;
            // With widths 200 and 400 and a length of 600 the neck lies 300 from the start and is
            // 200 wide. With the widths swapped, or equal, it lies 300 before the end with the
            // end's width. Any change of height falls between neck and end.
            const Station neck = neckAtStart ? Station{s.start + s.along * (s.length / 2), s.startWidth, s.startHeight}
                                             : Station{s.end - s.along * (s.length / 2), s.endWidth, s.startHeight};
            s.stations = {first, neck, last};
            break;
        }
        case ReducerKind::kPlain: s.stations = {first, last}; break;
        case ReducerKind::kLeftOffset:
        case ReducerKind::kRightOffset:
            // Each neck keeps its port's section for a third of the length, so the sideways shift
            // and the change of size fall in the middle part. With a length of 900 the inner
            // stations lie 300 after the start and 300 before the end.
            s.stations = {first,
                          {s.start + s.along * (s.length / 3), s.startWidth, s.startHeight},
                          {s.end - s.along * (s.length / 3), s.endWidth, s.endHeight},
                          last};
            break;
    }
    return s;
}

// The station's point is the middle of its floor line: a width of 300 puts the bottom corners 150
// to either side, and the top corners lie above them by the station's own height.
AcGePoint3d ReducerShape::At(const Station& station, SectionCorner corner) const {
    const AcGeVector3d half = across * (station.width / 2);
    const AcGeVector3d rise = up * station.height;
    switch (corner) {
        case SectionCorner::kTopPlus: return station.at + half + rise;
        case SectionCorner::kBottomPlus: return station.at + half;
        case SectionCorner::kBottomMinus: return station.at - half;
        case SectionCorner::kTopMinus: return station.at - half + rise;
    }
    return station.at;
}

// Goes out along one side and back along the other, so station i of n has its corners at i and 2n
// - 1 - i: with four stations, station 1 has 1 and 6. MakePolyCurveFaces picks its corners by this
// rule. The offset kinds start on the − side, as their mesh does.
std::vector<AcGePoint3d> ReducerShape::FloorRing() const {
    const SectionCorner first = IsOffset() ? SectionCorner::kBottomMinus : SectionCorner::kBottomPlus;
    const SectionCorner second = IsOffset() ? SectionCorner::kBottomPlus : SectionCorner::kBottomMinus;
    std::vector<AcGePoint3d> ring;
    for (const Station& station : stations) ring.push_back(At(station, first));
    for (auto it = stations.rbegin(); it != stations.rend(); ++it) ring.push_back(At(*it, second));
    return ring;
}

}  // namespace tray::reducer
