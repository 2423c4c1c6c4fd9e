/*
 * Works out the arcs that round the corners between arms, and fills the area between a quarter
 * circle and an apex with triangles. The centre comes first in each case, found by stepping from
 * the chord away from the corner or apex; points on the arc are then placed by direction from that
 * centre.
 */
#include "electrical/common/corners.h"

#include <algorithm>

#include "cad/geometry/line.h"
#include "core/vectors.h"

namespace tray {
namespace {

constexpr int kStripFaces = 10;

// A quarter circle's centre lies half a chord beyond the chord's middle. For start (10,0), end
// (0,10) and reference (0,0) the foot is (5,5) and the centre (10,10), at radius 10. The reference
// must lie off the chord, as it gives the direction.
AcGePoint3d QuarterCircleCenter(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& reference) {
    const AcGePoint3d foot = AcGeLineSeg3d(start, end).closestPointTo(reference);
    return foot + Direction(reference, foot) * (start.distanceTo(end) / 2);
}

AcGePoint3d OnCircle(const AcGePoint3d& center, double radius, const AcGePoint3d& towards) {
    return center + Direction(center, towards) * radius;
}

}  // namespace

AcGePoint3d ArcCornerCenter(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& corner, double angle) {
    const AcGeLineSeg3d chord(start, end);
    return chord.midPoint() +
           Direction(corner, chord.closestPointTo(corner)) * (chord.length() / 2 * std::tan(angle / 2));
}

AcGePoint3d ArcCornerPoint(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& corner, double angle) {
    const AcGePoint3d center = ArcCornerCenter(start, end, corner, angle);
    return OnCircle(center, center.distanceTo(start), corner);
}

AcGePoint3d ArcMidPoint(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& reference) {
    const AcGePoint3d center = QuarterCircleCenter(start, end, reference);
    return OnCircle(center, center.distanceTo(start), reference);
}

TDb::TCurveElement RoundedCorner(const AcGePoint3d& before, const AcGePoint3d& corner, const AcGePoint3d& after) {
    // Half the shorter side leaves room for a neighbouring corner on the same side. Sides of 100
    // and 60 give 30 on both, and the equal reach keeps the arc tangent to both.
    const double reach = std::min(corner.distanceTo(before), corner.distanceTo(after)) / 2;
    const AcGePoint3d start = OnCircle(corner, reach, before);
    const AcGePoint3d end = OnCircle(corner, reach, after);
    return ArcElement(start, ArcCornerPoint(start, end, corner, (before - corner).angleTo(after - corner)), end);
}

namespace {

void AppendFan(const AcGePoint3d& chordStart, const AcGePoint3d& chordEnd, const AcGePoint3d& apex,
               const AcGePoint3d& center, double radius, std::vector<Quad>& faces) {
    // Equal steps along the chord, not equal angles.
    const auto onArc = [&](int step) {
        return OnCircle(center, radius, Interpolate(chordStart, chordEnd, static_cast<double>(step) / kStripFaces));
    };
    for (int step = 0; step < kStripFaces; ++step) faces.push_back(Triangle(onArc(step), onArc(step + 1), apex));
}

}  // namespace

void MakeArcStripFaces(const AcGePoint3d& chordStart, const AcGePoint3d& chordEnd, const AcGePoint3d& apex,
                       std::vector<Quad>& faces) {
    const AcGePoint3d center = QuarterCircleCenter(chordStart, chordEnd, apex);
    AppendFan(chordStart, chordEnd, apex, center, chordStart.distanceTo(chordEnd) * std::sqrt(0.5), faces);
}

void MakeArcFanFaces(const AcGePoint3d& chordStart, const AcGePoint3d& chordEnd, const AcGePoint3d& apex,
                     std::vector<Quad>& faces) {
    const AcGePoint3d center = QuarterCircleCenter(chordStart, chordEnd, apex);
    // For a chord from (0,0) to (10,0) and apex (2,-5) the centre is (2,5) and this radius 5.39,
    // where MakeArcStripFaces would use 7.07.
    AppendFan(chordStart, chordEnd, apex, center, chordStart.distanceTo(center), faces);
}

}  // namespace tray
