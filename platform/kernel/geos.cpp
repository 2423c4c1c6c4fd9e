/*
 * Keeps every GEOS call behind owned geometries and one shared context. Points are copied into
 * coordinate sequences, which become valid areas or line work split at its crossings, and the
 * resulting polygons are read back as counter-clockwise rings. A null from a failed step passes
 * through the next one, so a caller can chain the operations and test the last result; for the
 * list of rings, a null area simply gives no rings.
 */
#include "kernel/geos.h"

#define GEOS_USE_ONLY_R_API
#include <geos_c.h>

#include <algorithm>

namespace geos_plane {
namespace {

// Made on first use and finished at program exit. GEOS does not let two threads use one context at
// once, so these functions must not run concurrently.
GEOSContextHandle_t Context() {
    static const std::unique_ptr<GEOSContextHandle_HS, decltype(&GEOS_finish_r)> context(GEOS_init_r(), GEOS_finish_r);
    return context.get();
}

/// Null when a coordinate is not a number that GEOS can round to the grid.
GEOSCoordSequence* Sequence(const std::vector<AcGePoint2d>& points, bool close) {
    constexpr double kLimit = 1e15;
    std::vector<double> coordinates;
    // With `close` the index runs one step past the end and wraps to the first point, so 4 corners
    // give the 5 coordinates of a closed GEOS ring.
    for (std::size_t i = 0; i < points.size() + (close ? 1 : 0); ++i) {
        const AcGePoint2d& point = points[i % points.size()];
        // The negated form also refuses NaN, for which both comparisons are false.
        if (!(std::abs(point.x) < kLimit && std::abs(point.y) < kLimit)) return nullptr;
        coordinates.insert(coordinates.end(), {point.x, point.y});
    }
    return GEOSCoordSeq_copyFromBuffer_r(Context(), coordinates.data(), coordinates.size() / 2, false, false);
}

Ring OuterRing(const GEOSGeometry* polygon) {
    const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(Context(), GEOSGetExteriorRing_r(Context(), polygon));
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(Context(), sequence, &size);
    // GEOS repeats the first point at the end; 5 coordinates make a ring of 4.
    Ring ring(size > 0 ? size - 1 : 0);
    for (unsigned i = 0; i < ring.size(); ++i) GEOSCoordSeq_getXY_r(Context(), sequence, i, &ring[i].x, &ring[i].y);
    if (SignedArea(ring) < 0) std::ranges::reverse(ring);
    return ring;
}

}  // namespace

void Destroy::operator()(GEOSGeom_t* geometry) const {
    GEOSGeom_destroy_r(Context(), geometry);
}

Geometry Area(const Ring& ring) {
    GEOSCoordSequence* sequence = ring.size() >= 3 ? Sequence(ring, true) : nullptr;
    // The ring takes over the sequence and the polygon takes over the ring, so only the polygon
    // needs an owner here.
    GEOSGeometry* rim = sequence ? GEOSGeom_createLinearRing_r(Context(), sequence) : nullptr;
    const Geometry polygon(rim ? GEOSGeom_createPolygon_r(Context(), rim, nullptr, 0) : nullptr);
    if (!polygon) return nullptr;

    GEOSMakeValidParams* method = GEOSMakeValidParams_create_r(Context());
    GEOSMakeValidParams_setMethod_r(Context(), method, GEOS_MAKE_VALID_STRUCTURE);
    // Parts that shrink to a line or a point are dropped, so that only area remains.
    GEOSMakeValidParams_setKeepCollapsed_r(Context(), method, false);
    Geometry valid(GEOSMakeValidWithParams_r(Context(), polygon.get(), method));
    GEOSMakeValidParams_destroy_r(Context(), method);
    return valid;
}

Geometry Subtract(const Geometry& area, const Geometry& hole) {
    return Geometry(area && hole ? GEOSDifferencePrec_r(Context(), area.get(), hole.get(), kGrid) : nullptr);
}

Geometry EnclosedBy(std::span<const std::vector<AcGePoint2d>> chains) {
    std::vector<GEOSGeometry*> lines;
    for (const auto& chain : chains) {
        GEOSCoordSequence* sequence = chain.size() >= 2 ? Sequence(chain, false) : nullptr;
        if (sequence) lines.push_back(GEOSGeom_createLineString_r(Context(), sequence));
    }
    // The collection takes over the lines, but the array of pointers stays the vector's.
    const Geometry heap(GEOSGeom_createCollection_r(Context(), GEOS_MULTILINESTRING, lines.data(), lines.size()));
    // The union splits the lines where they cross. Polygonizing needs this, as it only follows
    // edges that meet at their ends.
    const Geometry noded(heap ? GEOSUnaryUnionPrec_r(Context(), heap.get(), kGrid) : nullptr);
    const GEOSGeometry* edges = noded.get();
    const Geometry cells(edges ? GEOSPolygonize_r(Context(), &edges, 1) : nullptr);
    // Merges the cells: two squares with a common side become one polygon.
    return Geometry(cells ? GEOSUnaryUnionPrec_r(Context(), cells.get(), kGrid) : nullptr);
}

Geometry Triangles(const Geometry& area) {
    return Geometry(area ? GEOSConstrainedDelaunayTriangulation_r(Context(), area.get()) : nullptr);
}

std::vector<Ring> OuterRings(const Geometry& area) {
    std::vector<Ring> rings;
    const int count = area ? GEOSGetNumGeometries_r(Context(), area.get()) : 0;
    for (int i = 0; i < count; ++i) {
        // The part still belongs to `area` and must not be destroyed.
        const GEOSGeometry* part = GEOSGetGeometryN_r(Context(), area.get(), i);
        if (GEOSGeomTypeId_r(Context(), part) == GEOS_POLYGON && !GEOSisEmpty_r(Context(), part)) {
            rings.push_back(OuterRing(part));
        }
    }
    return rings;
}

double SignedArea(const Ring& ring) {
    double twice = 0;
    // Fans out from the first point: the square (0,0), (2,0), (2,2), (0,2) adds 4 and 4, which
    // halves to 4. Fewer than three points give 0.
    for (std::size_t i = 2; i < ring.size(); ++i) twice += (ring[i - 1] - ring[0]).crossProduct(ring[i] - ring[0]);
    return twice / 2;
}

}  // namespace geos_plane
