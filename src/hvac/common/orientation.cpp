/*
 * Answers how an object lies relative to the current UCS, and projects or ranks points for its
 * plan. The UCS Z axis is fetched anew at each call, so the answers can change with the UCS
 * although the map does not.
 */
#include "hvac/common/orientation.h"

#include "core/keys.h"
#include "core/ucs.h"
#include "core/vectors.h"
#include "kernel/xdata_map.h"

namespace {

constexpr keys::Key kMainDirection = L"Vt0";
constexpr keys::Key kSideDirection = L"Vt3";

AcGeVector3d MainDirection(const TDbXDataMap& map) {
    return map.Get(kMainDirection, AcGeVector3d());
}

}  // namespace

bool IsMainDirVertical(const TDbXDataMap& map) {
    // Parallel counts both ways, so a duct running straight down is vertical too.
    return MainDirection(map).isParallelTo(GetUcsZAxis());
}

bool IsMainDirHorizontal(const TDbXDataMap& map) {
    return MainDirection(map).isPerpendicularTo(GetUcsZAxis());
}

bool IsPlaneHorizontal(const TDbXDataMap& map) {
    const AcGeVector3d normal = MainDirection(map).crossProduct(map.Get(kSideDirection, AcGeVector3d()));
    // The tolerance limits the gap between unit vectors, 2·sin(angle/2), which reaches 1 at 60°.
    // The normal may point up or down.
    return normal.isParallelTo(GetUcsZAxis(), AcGeTol(1.0));
}

bool IsArcClockwiseInUcs(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end) {
    // From (-1,0) over (0,1) to (1,0) the chords turn right, the product is negative and the arc
    // is clockwise. Points in a straight line give zero and count as not clockwise.
    return Direction(start, onArc).crossProduct(Direction(onArc, end)).dotProduct(GetUcsZAxis()) < -kNegligibleAngle;
}

AcGeVector3d GetNormalizedNormal(const TDbXDataMap& map) {
    return map.Get(keys::kNormal, AcGeVector3d()).normal();
}

AcGePlane GetPlaneAtPointUcsNormal(const AcGePoint3d& point) {
    return {AtLevelOf(AcGePoint3d::kOrigin, point), GetUcsZAxis()};
}

AcGePoint3d AtLevelOf(const AcGePoint3d& point, const AcGePoint3d& level) {
    return ProjectedOnPlane(point, level, GetUcsZAxis());
}

ExtremePoints FindExtremePoints(std::span<const AcGePoint3d> points, const AcGeVector3d& direction) {
    // Without a margin, rounding would choose among equals, and differently from place to place in the drawing.
    constexpr double kMargin = 1e-6;
    // The unit vector makes the reach a true length, so the margin means the same for a direction
    // of any length.
    const auto reach = [&, unit = direction.normal()](int from, int to) {
        return (points[to] - points[from]).dotProduct(unit);
    };
    // Reaches of 0, 5, 5.0000005 and -2 give along = 1 and against = 3, as the third point gains
    // less than the margin. An empty list also answers 0 and 0, so a caller must check before
    // indexing.
    ExtremePoints extremes;
    for (int k = 1; k < std::ssize(points); ++k) {
        if (reach(extremes.along, k) > kMargin) extremes.along = k;
        if (reach(extremes.against, k) < -kMargin) extremes.against = k;
    }
    return extremes;
}
