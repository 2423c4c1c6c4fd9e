// How an HVAC object lies to the current UCS, and the planes and extreme points that its plan is built from.
#pragma once

#include <span>

#include "cad/geometry/plane.h"
#include "cad/geometry/point.h"

class TDbXDataMap;

/// Whether the main direction "Vt0" runs along the UCS Z axis, or across it.
bool IsMainDirVertical(const TDbXDataMap& map);
bool IsMainDirHorizontal(const TDbXDataMap& map);

/// Whether the plane of "Vt0" and "Vt3" lies within 60° of level.
bool IsPlaneHorizontal(const TDbXDataMap& map);

/// Whether the arc through the points runs clockwise seen from the tip of the UCS Z axis.
bool IsArcClockwiseInUcs(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end);

/// The map's "Normal" as a unit vector; zero when it is absent.
AcGeVector3d GetNormalizedNormal(const TDbXDataMap& map);

/// The level plane through a point. Its origin is the foot of the world's, so `convert2d` gives polyline coordinates.
AcGePlane GetPlaneAtPointUcsNormal(const AcGePoint3d& point);

/// `point`, moved along the UCS Z axis to the height of `level`.
AcGePoint3d AtLevelOf(const AcGePoint3d& point, const AcGePoint3d& level);

/// The points, moved along the UCS Z axis to the height of `level`.
template <class Points>
Points AllAtLevelOf(Points points, const AcGePoint3d& level) {
    for (AcGePoint3d& point : points) point = AtLevelOf(point, level);
    return points;
}

/// Indices into a list of points.
struct ExtremePoints {
    int along = 0;
    int against = 0;
};

/// The points that lie farthest along `direction` and farthest against it. The earlier of equals wins.
ExtremePoints FindExtremePoints(std::span<const AcGePoint3d> points, const AcGeVector3d& direction);
