// The parallel of a chain of lines and circular arcs in one plane.
#pragma once

#include <vector>

#include "cad/geometry/segment.h"

/// Segments that follow one another. A closed chain includes the segment that leads back to its start.
struct SegmentChain {
    std::vector<GeSegment> segments;
    bool closed = false;
};

/// The chains at `distance` to the right of travel seen from `normal`, with mitred corners; where a corner has no
/// mitre (a reversal, arcs that never meet) it is rounded. Whatever would come nearer than `distance` to the original
/// is left out, so a narrow waist gives two chains and an outline shrunk to nothing gives none.
std::vector<SegmentChain> OffsetChain(const SegmentChain& chain, double distance, const AcGeVector3d& normal);
