/*
 * Turns the stored values of a duct elbow into the plain geometry that its readers draw and
 * measure. Read fills the parameters, StubLength fixes the straight piece kept at the ports, and
 * Bend::Make finds the arc's centre from the two stub ends. Bend::Wall and SegmentedWalls::Make
 * then step outward and inward from that arc to get the walls. RiserFootprint covers the vertical
 * elbow seen from above and works from the parameters alone, without a Bend. The margin functions
 * at the end hold no state and depend only on their arguments.
 */
#include "hvac/fitting/elbow/elbow_shape.h"

#include <algorithm>

#include "cad/geometry/line.h"
#include "core/tolerance.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "hvac/fitting/elbow/elbow_keys.h"
#include "kernel/xdata_map.h"

using namespace fitting_keys;
using namespace elbow_keys;

namespace {

/// A bend plane that tilts by less than one in a thousand is still drawn as level.
constexpr AcGeTol kLevelTolerance = MakeTolerance(1.0, 0.001);
/// The centre of a bend is found with points and directions equal within this.
constexpr AcGeTol kCenterTolerance = MakeTolerance(0.001, 0.001);
/// A leg shorter than the bend needs by more than this keeps only a token stub.
constexpr double kShortLegSlack = 1e-6;
// This is small but not zero, so a stub still has two distinct ends. RectCasingMargin uses the
// same value for its short leg.
constexpr double kTokenStub = 0.1;

}  // namespace

// Sizes fetched with Find stay empty when the key is absent, so each caller can apply its own
// default later. Values fetched with Get are final here.
ElbowParams ElbowParams::Read(const TDbXDataMap& map) {
    ElbowParams params;
    params.styleCode = map.Find<int>(kStyle);
    params.section = map.Find<int>(keys::kSection);
    params.start = map.Get(kStartPoint, AcGePoint3d());
    params.corner = map.Get(kBendPoint, AcGePoint3d());
    // The corner must already be read, because it is the default for the end corner.
    params.endCorner = map.Get(kEndCorner, params.corner);
    params.end = map.Get(kEndPoint, AcGePoint3d());
    params.startWidth = map.Find<double>(kStartWidth);
    params.endWidth = map.Find<double>(kEndWidth);
    params.startHeight = map.Find<double>(keys::kHeight);
    params.endHeight = map.Find<double>(kEndHeight);
    params.curvature = map.Get(kCurvature, 1.0);
    params.pieces = map.Find<int>(kPieces);
    params.seam = map.Get(kSeam, 50.0);
    params.centerLine = map.Get(keys::kShowCenterLine, 0) != 0;
    params.singleLine = map.Get(keys::kSingleLine, 0) != 0;
    params.downMarks = map.Get(kDownMarks, 0) == 1;
    return params;
}

// The fallback is clamped as well as the stored value: 0 gives 2 and 500 gives 180.
// SegmentedWalls::Make divides by the result, so the lower bound also keeps that division valid.
int ElbowParams::Pieces(int fallback) const {
    constexpr int kMostPieces = 180;
    return std::clamp(pieces.value_or(fallback), 2, kMostPieces);
}

// Each leg is measured from its own corner, so this normal can differ from ElbowParams::Normal
// when the end corner is not the corner. The level test comes first with its loose tolerance, and
// the later tests use the library's default one.
BendPlane ClassifyBendPlane(const ElbowParams& params) {
    const AcGeVector3d normal = (params.start - params.corner).crossProduct(params.end - params.endCorner);
    const AcGeVector3d up = GetUcsZAxis();
    if (normal.isParallelTo(up, kLevelTolerance)) return BendPlane::kHorizontal;
    const bool across = normal.isPerpendicularTo(up);
    if (across) return BendPlane::kVertical;
    return normal.isParallelTo(up) || normal.isZeroLength() ? BendPlane::kNone : BendPlane::kSloped;
}

// Only the start leg is measured. It must hold 50 plus half the larger width: with widths 400 and
// 300 that is 250, so a leg of 250 keeps the nominal stub and one of 240 gets 0.1. The 50 stays
// the same whatever nominal is.
double StubLength(const ElbowParams& params, double startWidth, double endWidth, double nominal) {
    const double spare = params.start.distanceTo(params.corner) - 50.0 - std::max(startWidth, endWidth) / 2;
    return spare < -kShortLegSlack ? kTokenStub : nominal;
}

std::optional<AcGePoint3d> IntersectLines(const AcGePoint3d& p1, const AcGeVector3d& d1, const AcGePoint3d& p2,
                                          const AcGeVector3d& d2) {
    AcGePoint3d meeting;
    // Parallel lines have no meeting point, and neither do lines in space that pass each other by
    // more than the tolerance.
    if (!AcGeLine3d(p1, d1).intersectWith(AcGeLine3d(p2, d2), meeting, kCenterTolerance)) return std::nullopt;
    return meeting;
}

// The centre is where the lines square to the legs at the stub ends meet. With square legs of 650
// and a stub of 50, both stub ends lie 600 from the corner and the radius is 600. The radius is
// measured at the start stub alone, so it also fits the end stub when the legs are equally long.
std::optional<Bend> Bend::Make(const AcGePoint3d& start, const AcGePoint3d& corner, const AcGePoint3d& end, double stub,
                               double startHalf, double endHalf) {
    Bend bend{.start = start, .corner = corner, .end = end};
    bend.startLeg = (start - corner).normal();
    bend.endLeg = (end - corner).normal();
    bend.normal = bend.startLeg.crossProduct(bend.endLeg).normal();
    bend.stub = stub;
    bend.startStub = start - bend.startLeg * stub;
    bend.endStub = end - bend.endLeg * stub;
    // The lines are unbounded, so a quarter turn either way would find the same centre.
    const auto center = IntersectLines(bend.startStub, Rotated(bend.startLeg, kHalfPi, bend.normal), bend.endStub,
                                       Rotated(bend.endLeg, kHalfPi, bend.normal));
    if (!center) return std::nullopt;
    bend.center = *center;
    bend.radius = bend.startStub.distanceTo(bend.center);
    bend.startRadial = (bend.startStub - bend.center).normal();
    bend.endRadial = (bend.endStub - bend.center).normal();
    bend.cornerRadial = (corner - bend.center).normal();
    bend.startHalf = startHalf;
    bend.endHalf = endHalf;
    return bend;
}

// The side gives each reach its sign, so one formula serves both walls. The middle takes the mean
// of the two reaches: with radius 600 and halves 200 and 150 it lies at 775 outside and 425
// inside, and an offset of 50 moves the outer one to 825.
BendWall Bend::Wall(int side, double offset) const {
    const double startReach = (startHalf + offset) * side;
    const double endReach = (endHalf + offset) * side;
    return {start + startRadial * startReach, startStub + startRadial * startReach,
            center + cornerRadial * (radius + (startReach + endReach) / 2), endStub + endRadial * endReach,
            end + endRadial * endReach};
}

// Both rows get the same number of points in the same order, so equal indexes form a joint. Five
// pieces over a right angle give steps of 18 degrees and joints at 18, 36, 54 and 72. Each row
// then has eight points, and JointCount subtracts the four at the ports and stubs.
std::optional<SegmentedWalls> SegmentedWalls::Make(const ElbowParams& params) {
    const double startWidth = params.StartWidth(400.0);
    const double endWidth = params.EndWidthOrStart(400.0);
    const auto bend = Bend::Make(params.start, params.corner, params.end, StubLength(params, startWidth, endWidth),
                                 startWidth / 2, endWidth / 2);
    if (!bend) return std::nullopt;
    const int pieces = params.Pieces(5);
    const double step = bend->Sweep() / pieces;
    SegmentedWalls walls{*bend, {}, {}};
    for (const int side : {+1, -1}) {
        const BendWall wall = bend->Wall(side);
        auto& row = side > 0 ? walls.outer : walls.inner;
        row = {wall.startPort, wall.startStub};
        for (int j = 1; j < pieces; ++j) {
            // Each joint lies on a ray from the centre, turned on from the start towards the end.
            const AcGePoint3d onCenter = Rotated(bend->startStub, step * j, -bend->normal, bend->center);
            // With halves 200 and 150 and five pieces, the joints get 190, 180, 170 and 160.
            const double half = bend->startHalf + j * (bend->endHalf - bend->startHalf) / pieces;
            row.push_back(onCenter + (onCenter - bend->center).normal() * (half * side));
        }
        row.push_back(wall.endStub);
        row.push_back(wall.endPort);
    }
    return walls;
}

// The bend normal lies across the level leg in plan, so half heights are laid off along it and the
// riser's half width along the level leg.
RiserFootprint RiserFootprint::Make(const ElbowParams& params, double startHalfWidth, double endHalfWidth,
                                    double startHalfHeight, double endHalfHeight, double acrossHalf,
                                    std::optional<double> crossingHalf) {
    const AcGeVector3d normal = params.Normal().normal();
    // When the start leg is not level, the end is taken as the level port, and every size below
    // swaps with it.
    const bool startIsLevel = (params.start - params.corner).isPerpendicularTo(AcGeVector3d::kZAxis);
    RiserFootprint footprint;
    footprint.level = startIsLevel ? params.start : params.end;
    const AcGePoint3d riser = startIsLevel ? params.end : params.start;
    const double levelHalf = startIsLevel ? startHalfHeight : endHalfHeight;
    const double riserHalfWidth = startIsLevel ? endHalfWidth : startHalfWidth;
    // Away from the level port.
    const AcGeVector3d away =
        Rotated(startIsLevel ? params.end - params.corner : params.corner - params.start, kHalfPi, normal).normal();
    // The riser port is brought to the level port's height because the segments below can only
    // meet in one plane.
    footprint.riser = WithZ(riser, footprint.level.z);
    footprint.levelUp = footprint.level + normal * levelHalf;
    footprint.levelDown = footprint.level - normal * levelHalf;
    const auto corner = [&](int side, int far, double half) {
        return footprint.riser + normal * (half * side) + away * (riserHalfWidth * far);
    };
    const double crossing = crossingHalf.value_or(acrossHalf);
    // Each side of the level leg is aimed at a far corner of the riser and cut by the near side.
    // With the level port 1000 away, a riser half width of 200, a level half of 100 and a crossing
    // half of 150, the cut lies about 133 off the axis. A level half of 200 would give about 167,
    // beyond the near side's end, so there is no crossing.
    const AcGeLineSeg3d nearSide(corner(-1, -1, crossing), corner(+1, -1, crossing));
    AcGePoint3d up, down;
    if (AcGeLineSeg3d(footprint.levelUp, corner(+1, +1, crossing)).intersectWith(nearSide, up) &&
        AcGeLineSeg3d(footprint.levelDown, corner(-1, +1, crossing)).intersectWith(nearSide, down)) {
        footprint.crossUp = up;
        footprint.crossDown = down;
    } else {
        acrossHalf = crossing;  // without crossings the outline keeps the corners that were tried
    }
    // These corners wait until the crossing test has settled acrossHalf.
    footprint.farUp = corner(+1, +1, acrossHalf);
    footprint.farDown = corner(-1, +1, acrossHalf);
    footprint.nearUp = corner(+1, -1, acrossHalf);
    footprint.nearDown = corner(-1, -1, acrossHalf);
    return footprint;
}

RiserFootprint RiserFootprint::ForStyle(const ElbowParams& params, bool arcStyle, double startHalfWidth,
                                        double endHalfWidth, double startHalfHeight, double endHalfHeight) {
    // This must be the same test as in Make, or the half heights would be paired with the wrong
    // ports. Halves of 100 and 150 give a crossing half of 125.
    const bool startIsLevel = (params.start - params.corner).isPerpendicularTo(AcGeVector3d::kZAxis);
    const double levelHalf = startIsLevel ? startHalfHeight : endHalfHeight;
    const double riserHalf = startIsLevel ? endHalfHeight : startHalfHeight;
    if (arcStyle) return Make(params, startHalfWidth, endHalfWidth, startHalfHeight, endHalfHeight, riserHalf);
    return Make(params, startHalfWidth, endHalfWidth, startHalfHeight, endHalfHeight, riserHalf,
                (levelHalf + riserHalf) / 2);
}

// The distance starts at the stub end, so the stub is already taken off, unlike in StubLength.
// With halves of 200, a distance of 250 gives 50 and one of 240 gives 0.1.
double RectCasingMargin(const Bend& bend) {
    const double spare = bend.startStub.distanceTo(bend.corner) - 50.0 - std::max(bend.startHalf, bend.endHalf);
    return spare < -kShortLegSlack ? kTokenStub : 50.0;
}

// The margin jumps at the limit: a width of 100 gives 10, and anything wider gives 50.
double OutlineSilencerMargin(double startWidth) {
    return startWidth <= 100.0 ? 0.1 * startWidth : 50.0;
}

// The end is tested first: end 80 with start 60 gives 8, while end 200 with start 60 gives 6.
double BoxSilencerMargin(double startWidth, double endWidth) {
    if (endWidth <= 100.0) return 0.1 * endWidth;
    return startWidth <= 100.0 ? 0.1 * startWidth : 50.0;
}

double CapSilencerMargin(double portWidth) {
    return portWidth <= 100.0 ? 0.1 * portWidth : 50.0;
}
