/*
 * Works out how a circle looks along a view direction and gives the result as a polyline, as
 * points, or as the two plan ends of sections known by three rim points. OutlineOf picks the case
 * from the angle between axis and view, and the polyline and point functions both draw on it, so
 * their shapes agree. The plan ends use it too, except for sections seen face-on, whose ends
 * depend on the reference point.
 */
#include "core/round_section.h"

#include <vector>

#include "cad/database/curves/polyline.h"
#include "cad/geometry/circular_arc.h"
#include "core/polylines.h"
#include "core/settings.h"
#include "core/ucs.h"
#include "core/vectors.h"

namespace {

// A bulge is the tangent of a quarter of the arc's angle: tan(180° / 4) = 1, positive for
// counterclockwise about the normal.
constexpr double kHalfCircleBulge = 1;

/// A section's outline, in the form that `MakeRoundSectionPoints` promises.
struct SectionOutline {
    SectionView view;
    std::vector<AcGePoint3d> points;
};

std::vector<AcGePoint3d> FaceOnPoints(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                                      const AcGeVector3d& view, const AcGeVector3d* cut) {
    // A cut along the view has no side across it to keep: the whole circle faces the viewer, as without a cut.
    if (cut && cut->isParallelTo(view)) cut = nullptr;
    const AcGeVector3d toFirst = (cut ? -LeftOf(ProjectedOnPlane(*cut, view), view) : axis.perpVector()) * radius;
    // A quarter turn counterclockwise about the view, which brings the middle to the side the cut
    // points to and matches the positive bulge of the polyline.
    const AcGeVector3d toMiddle = view.crossProduct(toFirst);
    if (cut) return {center + toFirst, center + toMiddle, center - toFirst};
    return {center + toFirst, center + toMiddle, center - toFirst, center - toMiddle, center + toFirst};
}

std::vector<AcGePoint3d> ObliquePoints(const AcGePoint3d& center, double radius, const AcGeVector3d& axis,
                                       const AcGeVector3d& view, const AcGeVector3d* cut) {
    // Perpendicular to both axis and view, this radius is seen at full length: it is half the long
    // axis of the ellipse.
    AcGeVector3d toFirst = axis.crossProduct(view).normal() * radius;
    const AcGeVector3d toMiddle = axis.crossProduct(toFirst);
    // Starting from the opposite end sends the same half turn about the axis through the other
    // half of the rim, the one on the cut's side.
    if (cut && ProjectedOnPlane(*cut, view).angleTo(toMiddle) >= kHalfPi) toFirst.negate();

    const int stepsPerHalf = 1 + StepCount(kPi, GetMinDiffAng());
    std::vector<AcGePoint3d> points;
    // Both ends are included. With 13 steps a half has 14 points and ends opposite its start; a
    // whole has 27, the last on the first, so the polygon closes without the closed flag.
    for (int k = 0; k <= (cut ? 1 : 2) * stepsPerHalf; ++k) {
        points.push_back(center + ProjectedOnPlane(Rotated(toFirst, kPi * k / stepsPerHalf, axis), view));
    }
    return points;
}

SectionOutline OutlineOf(const AcGePoint3d& center, double diameter, const AcGeVector3d& sectionAxis,
                         const AcGeVector3d& viewNormal, const AcGeVector3d& cutDirection) {
    const AcGeVector3d axis = sectionAxis.normal();
    const AcGeVector3d view = viewNormal.normal();
    const double radius = diameter / 2;
    // From here on a null pointer means that nothing is cut away.
    const AcGeVector3d* cut = cutDirection.length() >= 1e-6 ? &cutDirection : nullptr;

    if (axis.isParallelTo(view)) return {SectionView::kFaceOn, FaceOnPoints(center, radius, axis, view, cut)};
    if (!axis.isPerpendicularTo(view)) return {SectionView::kOblique, ObliquePoints(center, radius, axis, view, cut)};
    // Two perpendicular unit vectors have a unit cross product, so no normalising is needed. For
    // axis X, view Z and diameter 100 this is (0, -50, 0). A cut changes nothing here, and the
    // repeated end keeps the outline at three points.
    const AcGeVector3d toFirst = axis.crossProduct(view) * radius;
    return {SectionView::kEdgeOn, {center + toFirst, center - toFirst, center - toFirst}};
}

}  // namespace

SectionView MakeRoundSectionPolyline(const AcGePoint3d& center, double diameter, const AcGeVector3d& axis,
                                     const AcGeVector3d& viewNormal, AcDbPolyline& polyline,
                                     const AcGeVector3d& cutDirection) {
    const auto [view, points] = OutlineOf(center, diameter, axis, viewNormal, cutDirection);
    std::vector<PolylineVertex> vertices;
    if (view == SectionView::kOblique) {
        vertices.assign(points.begin(), points.end());
    } else if (view == SectionView::kEdgeOn) {
        vertices = {points[0], points[1]};
    } else {
        // Face-on outlines have three points for a half and five for the whole. The middles are
        // dropped, since the bulges imply them; a half stays open and its last bulge is 0.
        const bool whole = points.size() > 3;
        vertices = {{points[0], kHalfCircleBulge}, {points[2], whole ? kHalfCircleBulge : 0}};
        polyline.setClosed(whole);
    }
    AppendVertices(vertices, {center, viewNormal}, polyline);
    return view;
}

SectionView MakeRoundSectionPoints(AcGePoint3dArray& points, const AcGePoint3d& center, double diameter,
                                   const AcGeVector3d& axis, const AcGeVector3d& viewNormal,
                                   const AcGeVector3d& cutDirection) {
    const SectionOutline outline = OutlineOf(center, diameter, axis, viewNormal, cutDirection);
    for (const AcGePoint3d& point : outline.points) points.append(point);
    return outline.view;
}

int GetRoundSectionPlanEnds(std::span<const AcGePoint3d> sectionPoints, AcGePoint3dArray& references) {
    const AcGeVector3d up = GetUcsZAxis();
    AcGePoint3dArray ends;
    // Stops at the first incomplete triple: 7 points with 3 references give 2 groups and 4 ends,
    // and the third reference is dropped.
    for (int group = 0; group < references.length() && 3 * group + 2 < std::ssize(sectionPoints); ++group) {
        const auto rim = sectionPoints.subspan(3 * static_cast<std::size_t>(group), 3);
        const AcGeCircArc3d circle(rim[0], rim[1], rim[2]);
        const AcGePoint3d center = circle.center();
        const AcGeVector3d axis = (rim[1] - center).crossProduct(rim[2] - center);
        const AcGePoint3d& reference = references[group];
        AcGePoint3d nearer, farther;
        if (axis.isParallelTo(up)) {
            // Seen face-on the whole circle is the outline and the cut direction has nothing to cut along: the ends
            // are those of the diameter that points to the reference, nearest and farthest from it.
            AcGeVector3d toward = ProjectedOnPlane(reference - center, up);
            // With the reference straight above or below the centre, no direction stands out and
            // an arbitrary diameter serves.
            toward = toward.length() < 1e-6 ? axis.perpVector() : toward.normal();
            nearer = ProjectedOnPlane(center + toward * circle.radius(), reference, up);
            farther = ProjectedOnPlane(center - toward * circle.radius(), reference, up);
        } else {
            // Cutting along the section's own axis leaves a half outline, whose first and last
            // points are opposite ends. A whole oblique outline would start and end on the same
            // point.
            const SectionOutline outline = OutlineOf(center, 2 * circle.radius(), axis, up, axis);
            nearer = ProjectedOnPlane(outline.points.front(), reference, up);
            farther = ProjectedOnPlane(outline.points.back(), reference, up);
        }
        if (farther.distanceTo(reference) < nearer.distanceTo(reference)) std::swap(nearer, farther);
        ends.append({nearer, farther});
    }
    // Assigned only after the loop, which still reads the old references and their count.
    references = ends;
    return 1;
}
