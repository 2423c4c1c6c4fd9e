// Where two segments meet.
//
// Callers branch on the exact number of points: a touch at an end counts, a tangent counts once, and parallel or
// coincident lines, like arcs of one circle, give none.
#pragma once

#include "cad/geometry/segment.h"

/// The parameters of one meeting on each of the two segments.
struct Crossing {
    double onFirst = 0;
    double onSecond = 0;
};

using Crossings = AtMostFour<Crossing>;

Crossings Intersect(const GeSegment& first, const GeSegment& second, const AcGeTol& tol = AcGeContext::gTol);

/// Where the segments appear to meet when seen along `direction`. A line seen end-on meets nothing.
Crossings IntersectSeenAlong(const GeSegment& first, const GeSegment& second, const AcGeVector3d& direction,
                             const AcGeTol& tol = AcGeContext::gTol);
