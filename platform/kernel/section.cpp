/*
 * Builds cutting planes from faces or polygons, and projects polygons and lines onto them along
 * the view. The plane's normal is turned to the side the view looks towards, so points beyond the
 * cut have positive distances, and both the clipping and the returned depths rely on that sign. A
 * polygon is clipped to its part beyond the cut, projected, then rid of repeated points, and it
 * yields an outline only if it still covers some area.
 */
#include "kernel/section.h"

#include <algorithm>

#include "cad/database/entities/face.h"
#include "cad/geometry/plane.h"
#include "kernel/globals.h"

namespace {

using Points = std::vector<AcGePoint3d>;

QXGePoly2D Corners(const AcDbFace& face) {
    AcGePoint3d corners[4];
    for (int i = 0; i < 4; ++i) face.getVertexAt(i, corners[i]);
    return QXGePoly2D(corners);
}

/// The unit normal of the plane that the points span, in whatever order they come; zero when they lie on a line.
AcGeVector3d SpannedNormal(const Points& points) {
    if (points.empty()) return {};
    const AcGePoint3d base = points.front();
    // The farthest point gives the longest base line, so close neighbours at the start of the list
    // do not spoil the direction.
    const auto farthest = std::ranges::max(points, {}, [&](const AcGePoint3d& p) { return p.distanceTo(base); });
    const auto across = [&, along = (farthest - base).normal()](const AcGePoint3d& p) {
        return along.crossProduct(p - base);
    };
    const AcGeVector3d widest =
        across(std::ranges::max(points, {}, [&](const AcGePoint3d& p) { return across(p).lengthSqrd(); }));
    // `along` has unit length, so this length is the widest point's distance from the base line.
    // The sign of the normal depends on the points' order, and the constructor settles it.
    return widest.length() > g_fZero ? widest.normal() : AcGeVector3d();
}

/// Zero for a point that is on the cut but for rounding.
double SideOf(const QXGeSectionPlane& cut, const AcGePoint3d& point) {
    const double distance = cut.DistanceTo(point);
    return std::abs(distance) <= g_fZero ? 0 : distance;
}

// Walks the closed ring, keeping corners on or beyond the cut and adding a point where an edge
// changes sides. With distances 3 and -1 that point lies 3 / 4 along the edge. A corner on the cut
// has distance 0, so it is kept once and adds no crossing.
Points PartBeyond(const QXGeSectionPlane& cut, const Points& corners) {
    Points part;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const AcGePoint3d& next = corners[(i + 1) % corners.size()];
        const double here = SideOf(cut, corners[i]);
        const double there = SideOf(cut, next);
        if (here >= 0) part.push_back(corners[i]);
        if (here * there < 0) part.push_back(Interpolate(corners[i], next, here / (here - there)));
    }
    return part;
}

// Edges that run along the view project to a single point, which would otherwise stay in the ring
// twice.
void DropRepeats(Points& ring) {
    const auto coincide = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) <= g_fZero; };
    ring.erase(std::unique(ring.begin(), ring.end(), coincide), ring.end());
    if (ring.size() > 1 && coincide(ring.front(), ring.back())) ring.pop_back();
}

/// Whether the ring runs out along a chain and back along it, as a wall that is bent along the view shows: it spans
/// a plane, but covers nothing.
bool RetracesItself(const Points& ring) {
    const auto n = std::ssize(ring);
    const auto coincide = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) <= g_fZero; };
    // Tries each point as the end of the chain and compares its neighbours pairwise on both sides.
    // The ring A, B, C, B matches at A, as both neighbours are B.
    for (std::ptrdiff_t turn = 0; turn < n; ++turn) {
        bool mirrored = true;
        for (std::ptrdiff_t i = 1; mirrored && 2 * i < n; ++i) {
            mirrored = coincide(ring[(turn + i) % n], ring[(turn - i + n) % n]);
        }
        if (mirrored) return true;
    }
    return false;
}

}  // namespace

QXGeSectionPlane::QXGeSectionPlane(const AcDbFace& face, const AcGeVector3d& view)
    : QXGeSectionPlane(Corners(face), view) {}

QXGeSectionPlane::QXGeSectionPlane(const QXGePoly2D& polygon, const AcGeVector3d& view)
    : polygon_(polygon), view_(view.normal()), normal_(SpannedNormal(polygon.Points())) {
    if (polygon.Length() > 0) origin_ = polygon[0].point;
    // Points on one line, or none, span no plane; the cut then faces the view squarely.
    if (normal_.lengthSqrd() == 0) normal_ = view_;
    if (normal_.dotProduct(view_) < 0) normal_.negate();
}

AcGePlane QXGeSectionPlane::Plane() const {
    return {origin_, normal_};
}

AcGePoint3d QXGeSectionPlane::Project(const AcGePoint3d& point) const {
    // A view that runs within the plane never reaches it; the foot of the perpendicular has to do.
    const double slope = view_.dotProduct(normal_);
    // Dividing by the slope makes the step along the view cover the whole distance: at slope 0.5,
    // a point 2 beyond the plane moves back by 4.
    return point - (slope > g_fZero ? view_ / slope : normal_) * DistanceTo(point);
}

namespace SectionUtility {

// Returns minus the distance of the nearest visible point: corners 2 and 5 beyond the cut give -2.
// Zero means that the polygon reaches the cut or that nothing lies beyond it. A polygon seen
// edge-on has an empty outline but keeps its depth.
double Projection_poly2plane(const QXGeSectionPlane& cut, const QXGePoly2D& polygon, QXGePoly2D& outline) {
    Points seen = PartBeyond(cut, polygon.Points());
    outline = {};
    if (seen.empty()) return 0;

    double nearest = SideOf(cut, seen.front());
    for (AcGePoint3d& point : seen) {
        // Must be measured before the point is projected onto the plane.
        nearest = std::min(nearest, SideOf(cut, point));
        point = cut.Project(point);
    }
    DropRepeats(seen);
    if (SpannedNormal(seen).lengthSqrd() > 0 && !RetracesItself(seen)) outline = QXGePoly2D(seen);
    return nearest > 0 ? -nearest : 0;
}

double Projection_plane2plane(const QXGeSectionPlane& cut, const QXGeSectionPlane& face, QXGePoly2D& outline) {
    return Projection_poly2plane(cut, face.Polygon(), outline);
}

int Projection_line2plane(const QXGeSectionPlane& cut, const QXGeLine& line, QXGeLine& projected,
                          AcGePoint3d& meeting) {
    const double atStart = SideOf(cut, line.start);
    const double atEnd = SideOf(cut, line.end);
    // An end that touches the plane counts, but a line lying within it does not. Otherwise
    // `meeting` is left unchanged.
    const bool pierces = atStart * atEnd <= 0 && atStart != atEnd;
    if (pierces) meeting = Interpolate(line.start, line.end, atStart / (atStart - atEnd));
    // Both ends are projected whole, including any stretch before the cut.
    projected = {cut.Project(line.start), cut.Project(line.end)};
    return pierces ? 1 : 0;
}

}  // namespace SectionUtility
