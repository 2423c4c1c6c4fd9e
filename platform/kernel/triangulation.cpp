#include "kernel/triangulation.h"

#include "cad/geometry/plane.h"
#include "kernel/geos.h"
#include "kernel/shapes.h"

namespace {

/// What rounding to the grid can move a vertex by, with room to spare.
constexpr double kRounding = 10 * geos_plane::kGrid;

/// Flattens a face's loops and finds the way back.
class FacePlane {
public:
    explicit FacePlane(const AcGePlane& plane) : plane_(plane) {}

    geos_plane::Ring Flatten(const FaceLoop& loop) {
        geos_plane::Ring ring;
        for (const AcGePoint3d& vertex : loop)
            vertices_.push_back({ring.emplace_back(vertex.convert2d(plane_)), vertex});
        return ring;
    }

    /// The vertex that was flattened to this point; where two loops cross there is none, and the plane has to do.
    AcGePoint3d Lift(const AcGePoint2d& point) const {
        for (const auto& [flat, vertex] : vertices_) {
            if (flat.distanceTo(point) <= kRounding) return vertex;
        }
        return {plane_, point};
    }

private:
    AcGePlane plane_;
    std::vector<std::pair<AcGePoint2d, AcGePoint3d>> vertices_;
};

/// Positive when the triangle runs counter-clockwise about the unit normal.
double LeastHeight(const Triangle& t, const AcGeVector3d& normal) {
    const double base = std::max({t[0].distanceTo(t[1]), t[1].distanceTo(t[2]), t[2].distanceTo(t[0])});
    return base > 0 ? AreaNormal(t).dotProduct(normal) / base : 0;
}

/// Nearly every face is convex. Empty when the first vertex does not see the whole rim.
std::vector<Triangle> Fan(const FaceLoop& rim, const AcGeVector3d& normal) {
    std::vector<Triangle> fan;
    for (std::size_t i = 2; i < rim.size(); ++i) {
        const Triangle triangle{rim[0], rim[i - 1], rim[i]};
        const double height = LeastHeight(triangle, normal);
        if (height < -kRounding) return {};
        if (height > kRounding) fan.push_back(triangle);
    }
    return fan;
}

}  // namespace

std::vector<Triangle> Triangulate(const FaceLoop& rim, std::span<const FaceLoop> holes) {
    const AcGeVector3d normal = AreaNormal(rim).normal();
    if (normal.lengthSqrd() == 0) return {};
    std::vector<Triangle> triangles;
    if (holes.empty()) triangles = Fan(rim, normal);
    if (!triangles.empty()) return triangles;

    FacePlane plane({rim.front(), normal});
    geos_plane::Geometry area = geos_plane::Area(plane.Flatten(rim));
    for (const FaceLoop& hole : holes) {
        if (auto rest = geos_plane::Subtract(area, geos_plane::Area(plane.Flatten(hole)))) area = std::move(rest);
    }
    for (const geos_plane::Ring& ring : geos_plane::OuterRings(geos_plane::Triangles(area))) {
        const Triangle triangle{plane.Lift(ring[0]), plane.Lift(ring[1]), plane.Lift(ring[2])};
        if (LeastHeight(triangle, normal) > kRounding) triangles.push_back(triangle);
    }
    return triangles;
}
