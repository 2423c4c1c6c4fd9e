// The kernel's private door to GEOS: owned geometries in the XY plane.
//
// GEOS answers null when an operation fails. Every function here passes a null on, so a chain of them needs one check.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "cad/geometry/point.h"

struct GEOSGeom_t;

namespace geos_plane {

struct Destroy {
    void operator()(GEOSGeom_t* geometry) const;
};
using Geometry = std::unique_ptr<GEOSGeom_t, Destroy>;
/// Its first point is not repeated at its end.
using Ring = std::vector<AcGePoint2d>;

/// Results are rounded to this grid, so that what nearly touches does touch.
inline constexpr double kGrid = 1e-6;

/// What a ring encloses, even if it touches or crosses itself.
Geometry Area(const Ring& ring);
Geometry Subtract(const Geometry& area, const Geometry& hole);
/// Everything that some of the open chains enclose, as one area.
Geometry EnclosedBy(std::span<const std::vector<AcGePoint2d>> chains);
Geometry Triangles(const Geometry& area);

/// The outer ring of each polygon, counter-clockwise.
std::vector<Ring> OuterRings(const Geometry& area);

/// Positive for a counter-clockwise ring.
double SignedArea(const Ring& ring);

}  // namespace geos_plane
