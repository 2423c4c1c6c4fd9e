/*
 * Classifies points and directions against segments, lines and quadrants, and gathers extents.
 */
#include "core/vectors.h"

#include <algorithm>

#include "cad/database/extents.h"

bool IsEqual2d(const AcGePoint3d& a, const AcGePoint3d& b) {
    constexpr double kTolerance = 1e-6;
    return std::abs(a.x - b.x) < kTolerance && std::abs(a.y - b.y) < kTolerance;
}

bool IsCodirectionalPts(const AcGePoint3d& head, const AcGePoint3d& tail, const AcGeVector3d& direction) {
    return (head - tail).isCodirectionalTo(direction);
}

SegmentPlace ClassifyPointOnSegment(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point) {
    // The ends are tested first because a zero vector has no direction to compare.
    if (point == start) return SegmentPlace::kAtStart;
    if (point == end) return SegmentPlace::kAtEnd;
    const AcGeVector3d fromStart = point - start;
    const AcGeVector3d fromEnd = point - end;
    if (!fromStart.isParallelTo(fromEnd)) return SegmentPlace::kOffLine;
    // From a point between the ends the two vectors oppose each other. On a segment from 0 to 10,
    // point 4 gives 4 and -6, so it is inside; point 12 gives 12 and 2, so it is beyond the end.
    if (!fromStart.isCodirectionalTo(fromEnd)) return SegmentPlace::kInside;
    return fromEnd.length() > fromStart.length() ? SegmentPlace::kBeforeStart : SegmentPlace::kBeyondEnd;
}

LinePlace ClassifyPointOnLine(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point) {
    const double toStart = point.distanceTo(start);
    const double toEnd = point.distanceTo(end);
    // The permitted sideways offset grows with length: 0.05 off the middle of a segment of 10
    // makes a detour of only 0.0005.
    if (toStart + toEnd - start.distanceTo(end) < 0.001) return LinePlace::kOnSegment;
    return toStart < toEnd ? LinePlace::kNearerStart : LinePlace::kNearerEnd;
}

int GetVectorQuadrant(const AcGePoint3d& from, const AcGePoint3d& to, const AcGeVector3d& reference,
                      const AcGeVector3d& normal) {
    // A count of 4, a full turn, wraps back to quarter 1.
    return 1 + StepCount(reference.angleTo(to - from, normal), kHalfPi) % 4;
}

void GetPointsExtents(std::span<const AcGePoint3d> points, AcDbExtents& extents) {
    if (points.empty()) return;
    extents = AcDbExtents();
    for (const AcGePoint3d& point : points) extents.addPoint(point);
}
