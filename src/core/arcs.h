// Three-point arcs and bulges, and the points of curves and chains that snapping asks for.
//
// A bulge is tan(sweep / 4), positive where the arc runs counter-clockwise seen from the normal.
#pragma once

#include <memory>
#include <optional>

#include "cad/geometry/segment.h"
#include "core/curve_chain.h"

class AcDbArc;
class AcDbCurve;
class AcGeCircArc3d;

/// The bulge of the arc through three points, seen from `normal` or else from the UCS Z axis. 0 for collinear points.
double GetArcBulge(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end,
                   const AcGeVector3d* normal = nullptr);

/// The point halfway along the arc with that bulge.
AcGePoint3d BulgeMidPoint(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGeVector3d& normal);

/// The arc from `start` through `onArc` to `end`. Null for collinear points.
std::unique_ptr<AcDbArc> MakeArcBy3Points(const AcGePoint3d& start, const AcGePoint3d& onArc, const AcGePoint3d& end);
/// The same, with the points dropped onto the world XY plane first.
std::unique_ptr<AcDbArc> MakeFlatArcBy3Points(const AcGePoint3d& start, const AcGePoint3d& onArc,
                                              const AcGePoint3d& end);

/// The line or arc that an element stands for, as a value or as an entity. None for an arc through collinear points.
std::optional<GeSegment> SegmentOf(const TDb::TCurveElement& element);
std::unique_ptr<AcDbCurve> MakeCurve(const TDb::TCurveElement& element);

/// Where the whole circles of two level arcs meet: first to the left of the line from a's centre to b's, then to its
/// right. Touching circles give one point twice. Answers 0, with the points untouched, when they do not meet.
int IntersectCircles(const AcGeCircArc3d& a, const AcGeCircArc3d& b, AcGePoint3d& left, AcGePoint3d& right);

AcGePoint3d GetCurveMidPoint(const AcDbCurve& curve);

/// The point of the chain nearest to `point`, if one is within 10 m. On a line it takes the height of `point`.
int FindNearestSegment(const TComplexCurve& chain, const AcGePoint3d& point, AcGePoint3d& nearest);

/// The foot of the perpendicular from `from` on the element nearest to `pick`, all elements being taken as extended.
int FindNearestSegmentEx(const TComplexCurve& chain, const AcGePoint3d& pick, const AcGePoint3d& from,
                         AcGePoint3d& foot);
