// The outlines of trays: how their lines are drawn, the edges at joined ports, and the polyline round an outline.
#pragma once

#include <memory>
#include <vector>

#include "core/curve_chain.h"

class AcDbObjectId;
class AcDbPolyline;
class TDbImpBase;
class TDbXDataMap;

namespace tray {

/// Give the first `count` elements "EdageWidth", and "LineColor" if there is one.
void SetEdgeWidth(const TDbXDataMap& map, int count, TComplexCurve& outline);
void SetEdgeColor(const TDbXDataMap& map, int count, TComplexCurve& outline);

bool HasCenterLine(const TDbXDataMap& map);
/// Marked as a centre line, in "CenLineWidth".
ElementStyle CenterLineStyle(const TDbXDataMap& map);
/// Gives every element "CenLineWidth", provided that it is above 0.
void SetCenterLineWidth(const TDbXDataMap& map, TComplexCurve& lines);

/// Whether the edges across joined ports are left out.
bool HidesJointLines(const TDbXDataMap& map);
/// The object joined at a port, which alone makes a joint there; null where the point form of `GetInterface` answers
/// none. That form answers by point also where no partner is: at every port of an object never joined, and wherever a
/// partner cleared to the null id meets a free entry of the record.
AcDbObjectId JoinedObjectAt(const TDbImpBase& object, const AcGePoint3d& port);
/// Removes the first element that passes through a port, and answers whether there was one. Of an arc, the chord of its
/// first half counts.
bool RemoveEdgeAt(const AcGePoint3d& port, TComplexCurve& outline);

/// Where the first `count` elements start, as far as there are any.
std::vector<AcGePoint3d> StartPoints(const TComplexCurve& outline, int count);

/// What the arcs of an outline become in its polyline. Lines always stay straight.
enum class Arcs {
    kChords,
    kQuarterCircles,  ///< Counter-clockwise, which is how an inside corner runs when the first corner is convex.
    kExact,
};

/// The closed polyline through the starts of the first `count` elements; null for fewer than three elements. Its normal
/// is (p0 − p1) × (p2 − p1) of the first three starts that are not collinear, so it turns clockwise at p1.
std::unique_ptr<AcDbPolyline> PolylineFromCurves(const TComplexCurve& outline, int count, Arcs arcs = Arcs::kChords);

}  // namespace tray
