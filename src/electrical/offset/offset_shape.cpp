/*
 * Turns the map of an offset into its eight floor corners, its centre bends and the paths of its
 * partition boards. Read comes first, since the other calculations work on the shape it fills. The
 * a corners belong to the start and the b corners to the end; 2 and 3 lie on the left, 1 and 4 on
 * the right, with 3 and 4 at the bends.
 */
#include "electrical/offset/offset_shape.h"

#include <cmath>

#include "cad/geometry/line.h"
#include "core/vectors.h"
#include "electrical/common/partitions.h"
#include "electrical/common/tray_keys.h"
#include "kernel/xdata_map.h"

namespace tray::offset {
namespace {

/// A 45-degree bend sets the mitre's corners this far apart along the run, for each unit of width.
const double kMitre = std::tan(kPi / 8);

AcGePoint3d OnMitre(const AcGePoint3d& point, const AcGeVector3d& along, const AcGePoint3d& a, const AcGePoint3d& b) {
    AcGePoint3d hit;
    // Both lines are unbounded. If they do not meet, the point itself stands in for the bend.
    return AcGeLine3d(point, along).intersectWith(AcGeLine3d(a, b), hit) ? hit : point;
}

}  // namespace

OffsetKind KindOf(const TDbXDataMap& map) {
    return static_cast<OffsetKind>(map.Get(kOffsetKind, 0));
}

std::optional<OffsetShape> OffsetShape::Read(const TDbXDataMap& map, Frame frame) {
    if (!HasKeys(map, {keys::kStart, keys::kEnd, kMainDirection, keys::kNormal})) return std::nullopt;
    OffsetShape s;
    s.kind = KindOf(map);
    // A missing kind reads as 0 and the cast lets other numbers through, so the kind is tested
    // here.
    if (s.kind != OffsetKind::kZLeft && s.kind != OffsetKind::kZRight && s.kind != OffsetKind::kHighLow) {
        return std::nullopt;
    }
    s.start = map.Get(keys::kStart, AcGePoint3d());
    s.end = map.Get(keys::kEnd, AcGePoint3d());
    s.along = UnitVector(map, kMainDirection);
    s.up = UnitVector(map, keys::kNormal);
    // Seen from above, an offset turned upside down keeps its hand.
    const bool ownAxis = frame == Frame::kBody || s.up.isParallelTo(AcGeVector3d::kZAxis);
    s.axis = ownAxis ? s.up : AcGeVector3d::kZAxis;
    s.left = LeftOf(s.along, s.axis);
    s.width = map.Get(kWidth, 0.0);
    s.height = map.Get(kHeight, 0.0);

    const AcGeVector3d toEnd = s.end - s.start;
    double startRun = 0;  // to the bends on the left side, at the start, and on the right side, at the end
    double endRun = 0;
    if (s.kind == OffsetKind::kHighLow) {
        s.shift = std::abs(toEnd.dotProduct(s.up));
        s.run = std::abs(toEnd.dotProduct(s.along));
        // A run of 1000 and a rise of 200 leave 400 at either end, and the slope climbs at 45
        // degrees.
        startRun = endRun = (s.run - s.shift) / 2;
    } else {
        s.shift = std::abs(toEnd.dotProduct(s.left));
        s.run = (toEnd - s.left * toEnd.dotProduct(s.left)).length();
        const double mitre = kMitre * s.width;
        const double sign = s.kind == OffsetKind::kZLeft ? 1 : -1;
        // Along X from (0, 0) to (1000, -300) at width 200, kZLeft has a mitre of about 82.8, so
        // startRun is 391.4 and endRun 308.6. The kind, not the sign of the shift, picks the
        // longer side, so kZLeft needs its end on the right for a 45-degree slant.
        startRun = (s.run - s.shift + sign * mitre) / 2;
        endRun = (s.run - s.shift - sign * mitre) / 2;
    }
    const AcGeVector3d w = s.left * (s.width / 2);
    s.a1 = s.start - w;
    s.a2 = s.start + w;
    s.a3 = s.a2 + s.along * startRun;
    s.b2 = s.end + w;
    s.b3 = s.b2 - s.along * endRun;
    s.b1 = s.end - w;
    // The right side swaps the two lengths, which keeps the slanted edges parallel.
    s.b4 = s.b1 - s.along * startRun;
    s.a4 = s.a1 + s.along * endRun;
    return s;
}

double OffsetShape::ShortStraight() const {
    if (kind == OffsetKind::kHighLow) return a2.distanceTo(a3);
    return std::min(a2.distanceTo(a3), a1.distanceTo(a4));
}

std::array<AcGePoint3d, 2> OffsetShape::CentreBends() const {
    if (kind == OffsetKind::kHighLow) {
        const double straight = (run - shift) / 2;
        return {start + along * straight, end - along * straight};
    }
    // For a kZLeft from (0, 0) to (1000, -300), half is (-150, 150) about the middle (500, -150),
    // so the bends are (350, 0) and (650, -300).
    const double turn = kind == OffsetKind::kZLeft ? 3 * kPi / 4 : kPi / 4;
    const AcGeVector3d half = AcGeVector3d(along).rotateBy(turn, axis) * (std::sqrt(2.0) * shift / 2);
    const AcGePoint3d middle = MidPoint(start, end);
    if (kind == OffsetKind::kZLeft) return {middle + half, middle - half};
    return {middle - half, middle + half};
}

std::optional<std::vector<BoardPath>> BoardPaths(const TDbXDataMap& map, const OffsetShape& s) {
    if (!ShowsPartitions(map)) return std::vector<BoardPath>();
    const auto boards = PairedPartitions(map, s.width, s.width);
    // No value means that the lists disagree, unlike the empty list for partitions that are not
    // shown.
    if (!boards) return std::nullopt;

    // The mitre lines of a level offset whose side is taken about "Normal" and whose run is measured from the start.
    const AcGeVector3d toEnd = s.end - s.start;
    const AcGeVector3d side = LeftOf(s.along, s.up);
    const AcGeVector3d w = side * (s.width / 2);
    const double straight = std::abs(toEnd.dotProduct(s.along)) - std::abs(toEnd.dotProduct(side));
    const double shorter = (straight - kMitre * s.width) / 2;
    const double longer = (straight + kMitre * s.width) / 2;
    const double first = s.kind == OffsetKind::kZLeft ? longer : shorter;
    const double second = s.kind == OffsetKind::kZLeft ? shorter : longer;
    const std::array startMitre = {s.start + w + s.along * first, s.start - w + s.along * second};
    const std::array endMitre = {s.end + w - s.along * second, s.end - w - s.along * first};

    const AcGeVector3d across = UnitVector(map, kPartitionDirection);
    std::vector<BoardPath> paths;
    for (const Partition& board : *boards) {
        const AcGePoint3d atStart = s.start + across * board.atStart;
        const AcGePoint3d atEnd = s.end + across * board.atEnd;
        // In a kZLeft of run 1000, shift 300 and width 200, a board 50 to the left of the centre
        // line bends at about 370.7 and 670.7 along the run.
        paths.push_back({atStart, OnMitre(atStart, s.along, startMitre[0], startMitre[1]),
                         OnMitre(atEnd, s.along, endMitre[0], endMitre[1]), atEnd});
    }
    return paths;
}

}  // namespace tray::offset
