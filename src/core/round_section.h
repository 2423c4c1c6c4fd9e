// How a round section looks from a given direction: a circle, a line, or a polygon that stands for an ellipse.
#pragma once

#include <span>

#include "cad/geometry/point.h"

class AcDbPolyline;

enum class SectionView { kFaceOn = 0, kEdgeOn = 1, kOblique = 2 };

/// Fills an empty polyline with the section's outline, in the plane through `center` that faces `viewNormal`.
/// A non-zero `cutDirection` keeps only the half that it points to in the view; one along the view keeps it all.
SectionView MakeRoundSectionPolyline(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis,
                                     const AcGeVector3d& viewNormal, AcDbPolyline& polyline,
                                     const AcGeVector3d& cutDirection = {});

/// Appends that outline as points. Face-on they are (a, middle, b) or, for the whole circle, (a, middle, b, middle, a);
/// edge-on (a, b, b); oblique the polygon's vertices.
SectionView MakeRoundSectionPoints(AcGePoint3dArray& points, const AcGePoint3d& center, double diameter,
                                   const AcGeVector3d& axis, const AcGeVector3d& viewNormal,
                                   const AcGeVector3d& cutDirection = {});

/// Each three of `sectionPoints` lie on a round section and go with one of `references`. Replaces every reference by
/// the two ends of its section's outline in plan, at the reference's height and the nearer end first. Answers 1.
int GetRoundSectionPlanEnds(std::span<const AcGePoint3d> sectionPoints, AcGePoint3dArray& references);
