/*
 * Checks the curve entities with shapes whose answers can be worked out by hand: parameters,
 * distances, closest points, extents, splits, extensions, snaps, grips and transformations. Small
 * helpers wrap the calls that fill output arrays, so that a test can compare the answer as one
 * value. Most tests build a half circle or a closed outline with a repeated vertex, because a
 * sweep through angle 0 and a side of no length are the cases that go wrong most easily. Polyline
 * extents are also compared, on random input, with a second and slower calculation.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/ray.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "platform/geometry/shapes.h"

namespace {

using testing::UnorderedElementsAreArray;

/// From (0, −10) by (10, 0) to (0, 10), passing angle 0.
AcDbArc EastHalf() {
    return {P(), 10, 3 * kHalfPi, kHalfPi};
}

/// A 20 by 10 rectangle with a half circle on its east side, and a repeated vertex.
AcDbPolyline Bullet() {
    // The bulge of 1 on the third vertex makes the half circle of radius 5 about (20, 5). The
    // sides are 20, 0, 5π, 20 and 10 long, so parameters run from 0 to 5, and parameters 1 and 2
    // are both the point (20, 0).
    return Closed({{0, 0}, {20, 0}, {20, 0, 1}, {20, 10}, {0, 10}});
}

// The status is dropped, so a refused split shows only as an empty result.
Curves Split(const AcDbCurve& curve, const AcGePoint3dArray& points) {
    AcDbVoidPtrArray pieces;
    curve.getSplitCurves(points, pieces);
    return Own(pieces);
}

P Closest(const AcDbCurve& curve, const P& point, bool extend = false) {
    P closest;
    EXPECT_EQ(curve.getClosestPointTo(point, closest, extend), Acad::eOk);
    return closest;
}

Points Snaps(const AcDbCurve& curve, AcDb::OsnapMode mode, const P& pick = {}, const P& last = {}) {
    AcGePoint3dArray points;
    AcDbIntArray ids;
    curve.getOsnapPoints(mode, 0, pick, last, AcGeMatrix3d::kIdentity, points, ids);
    return points.items();
}

// Each row is checked both ways: from the parameter to point, derivative and distance, and back
// from the point and from the distance to the parameter. On the bullet, (20, 0) and the distance
// 20 both have to give parameter 1, the first of the two that fit, while the derivative there is
// already that of the half circle, 5π long. The arc's angle 0 is written as 2π because its
// parameters run on from 3π/2 to 5π/2.
TEST(Curve, ParametersDistancesPointsAndDerivativesAgree) {
    const AcDbLine line({1, 1, 1}, {1, 7, 9});
    const AcDbRay ray({1, 0, 0}, {0, 0, 5});
    const AcDbArc arc = EastHalf();
    const AcDbCircle upright({5, 0, 0}, kX, 2);
    const AcDbEllipse ellipse(P(), kZ, kY * 2, 0.5);
    const AcDbPolyline bullet = Bullet();
    const struct {
        const AcDbCurve& curve;
        double param;
        double distance;
        P point;
        V derivative;
    } cases[] = {
        {line, 5, 5, {1, 4, 5}, {0, 0.6, 0.8}},
        {ray, 1000, 1000, {1, 0, 1000}, kZ},
        {arc, kTwoPi, 5 * kPi, {10, 0, 0}, {0, 10, 0}},
        {upright, kHalfPi, kPi, {5, 0, 2}, {0, -2, 0}},
        {ellipse, kHalfPi, 2.42211205513692, {-1, 0, 0}, {0, -2, 0}},  // 2·E(√3 / 2)
        {bullet, 0, 0, {0, 0, 0}, {20, 0, 0}},
        {bullet, 1, 20, {20, 0, 0}, {5 * kPi, 0, 0}},
        {bullet, 2.5, 20 + 2.5 * kPi, {25, 5, 0}, {0, 5 * kPi, 0}},
        {bullet, 4.5, 45 + 5 * kPi, {0, 5, 0}, {0, -10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.point));
        P point;
        V derivative;
        // No row expects -1, so a call that fails and leaves its output alone is caught although
        // its status is not looked at.
        double distance = -1;
        double atPoint = -1;
        double atDistance = -1;
        c.curve.getPointAtParam(c.param, point);
        c.curve.getFirstDeriv(c.param, derivative);
        c.curve.getDistAtParam(c.param, distance);
        c.curve.getParamAtPoint(c.point, atPoint);
        c.curve.getParamAtDist(c.distance, atDistance);
        EXPECT_EQ(point, c.point);
        EXPECT_EQ(derivative, c.derivative);
        EXPECT_NEAR(distance, c.distance, 1e-9);
        EXPECT_NEAR(atPoint, c.param, 1e-9);
        EXPECT_NEAR(atDistance, c.param, 1e-9);
    }
}

TEST(Curve, RefusesWhatIsNotOnItAndLeavesTheOutputs) {
    const AcDbLine line(P(), {10, 0, 0});
    P point(7, 7, 7);
    double value = 7;
    EXPECT_EQ(line.getPointAtParam(10.1, point), Acad::eInvalidInput);
    EXPECT_EQ(line.getParamAtPoint({11, 0, 0}, value), Acad::eInvalidInput);
    EXPECT_EQ(line.getParamAtDist(-1, value), Acad::eInvalidInput);
    // This point is on the full circle but outside the arc's sweep.
    EXPECT_EQ(EastHalf().getParamAtPoint({-10, 0, 0}, value), Acad::eInvalidInput);
    EXPECT_EQ(Bullet().getDistAtParam(5.1, value), Acad::eInvalidInput);
    // NaN compares false with both ends of a range, so a check that only asks whether the
    // parameter is below the start or above the end would let it through.
    EXPECT_EQ(Bullet().getPointAtParam(NAN, point), Acad::eInvalidInput);
    EXPECT_NE(AcDbRay().getEndParam(value), Acad::eOk);

    const AcDbPolyline empty;
    AcDbExtents extents;
    AcDbVoidPtrArray curves;
    // The calls share the outputs of the refusals above, so the two comparisons after the loop
    // cover both groups at once.
    for (const auto status : {empty.getStartPoint(point), empty.getEndPoint(point), empty.getArea(value),
                              empty.getClosestPointTo(P(), point), empty.getGeomExtents(extents),
                              empty.getOffsetCurves(1, curves), empty.getSplitCurves(AcGeDoubleArray{0.0}, curves)}) {
        EXPECT_NE(status, Acad::eOk);
    }
    EXPECT_EQ(point, P(7, 7, 7));
    EXPECT_EQ(value, 7);
    // One vertex is enough for a curve of no length: its start, middle and end are all that
    // vertex, and the bulge has no next vertex to bend towards.
    EXPECT_EQ(Course(Open({{3, 4, 1}})), Points(3, P(3, 4, 0)));
}

TEST(Curve, ClosestPoints) {
    // In plan the point lies in the direction (-3, 4) / 5, which meets the full circle at (-6, 8).
    // That is outside the east half, so the nearer end is the answer unless the arc may be
    // extended.
    EXPECT_EQ(Closest(EastHalf(), {-3, 4, 9}), P(0, 10, 0));
    EXPECT_EQ(Closest(EastHalf(), {-3, 4, 9}, true), P(-6, 8, 0));
    // From the centre (20, 5) the point lies along (6, 8), so the closest point is 5 along that
    // direction, at (20 + 3, 5 + 4).
    EXPECT_EQ(Closest(Bullet(), {26, 13, 0}), P(23, 9, 0));
    // The last side has no length and so no direction; the extension has to follow the side before
    // it, straight up x = 10.
    EXPECT_EQ(Closest(Open({{0, 0}, {10, 0}, {10, 10}, {10, 10}}), {12, 30, 0}, true), P(10, 30, 0));
    // Only the outer ends are extended. If the first side ran on past the corner, (30, 0) would be
    // closest, and if the last one ran back below it, (10, -1) would be.
    EXPECT_EQ(Closest(Open({{0, 0}, {10, 0}, {10, 10}}), {30, -1, 0}, true), P(10, 0, 0));
    // The normal of x²/100 + y²/25 = 1 at (6, 4) runs along (3, 8).
    EXPECT_EQ(Closest(AcDbEllipse(P(), kZ, kX * 10, 0.5), {9, 12, 0}), P(6, 4, 0));

    P seen;
    // Looking along Z takes the height of 500 out of the measure. Measured in space, it would pull
    // the answer to the upper end, (8, 0, 6).
    AcDbLine(P(), {8, 0, 6}).getClosestPointTo({4, 1, 500}, kZ, seen);
    EXPECT_EQ(seen, P(4, 0, 3));
}

TEST(Curve, ExtentsAndArea) {
    AcDbExtents box;
    ASSERT_EQ(EastHalf().getGeomExtents(box), Acad::eOk);
    EXPECT_EQ((Points{box.minPoint(), box.maxPoint()}), (Points{{0, -10, 0}, {10, 10, 0}}));
    // A circle reaches r·√(1 - n²) along an axis on which its unit normal has the component n.
    // Here the normal is (0, 0.6, 0.8), which gives 5, 4 and 3.
    ASSERT_EQ(AcDbCircle(P(), {0, 3, 4}, 5).getGeomExtents(box), Acad::eOk);
    EXPECT_EQ(box.maxPoint(), P(5, 4, 3));

    EXPECT_NEAR(Area(Bullet()), 200 + 12.5 * kPi, 1e-9);
    // This outline runs clockwise and its half circle bites into the rectangle. The area has to
    // come out positive all the same, with the half disc of 12.5π taken off.
    EXPECT_NEAR(Area(Closed({{0, 0}, {0, 10}, {20, 10, 1}, {20, 0}})), 200 - 12.5 * kPi, 1e-9);
    EXPECT_NEAR(Area(AcDbEllipse(P(), kZ, kX * 10, 0.5)), 50 * kPi, 1e-9);
}

/// The plain measure, kept here apart from the curves' own: every segment built, its ends and its furthest points along
/// each world axis taken in, none of them skipped.
Acad::ErrorStatus ExtentsBySegments(const AcDbPolyline& polyline, AcDbExtents& extents) {
    // Points are gathered in a box of its own, so that a refusal leaves the caller's extents as
    // they were; ExtentsBits compares them in that case too.
    AcDbExtents box;
    for (int i = 0, count = polyline.SegmentCount(); i < count; ++i) {
        const GeSegment segment = polyline.SegmentAt(i);
        if (segment.To() == std::numeric_limits<double>::infinity()) return Acad::eInvalidExtents;
        box.addPoint(segment.Start());
        box.addPoint(segment.End());
        for (const AcGeVector3d& axis : {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis}) {
            for (const double param : segment.ExtremesAlong(axis)) box.addPoint(segment.PointAt(param));
        }
    }
    if (!box.isValid()) return Acad::eInvalidExtents;
    extents = box;
    return Acad::eOk;
}

/// The status and the extents that the polyline answers, or that the plain measure gives, bit for bit.
std::vector<std::uint64_t> ExtentsBits(const AcDbPolyline& polyline, bool bySegments) {
    // Both ways start from the same recognisable corners, so a box that one of them changes while
    // refusing no longer matches the other.
    AcDbExtents box({7, 7, 7}, {8, 8, 8});
    const Acad::ErrorStatus status = bySegments ? ExtentsBySegments(polyline, box) : polyline.getGeomExtents(box);
    std::vector<std::uint64_t> bits{static_cast<std::uint64_t>(status)};
    for (const P& corner : {box.minPoint(), box.maxPoint()}) {
        // Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, neither of which the ==
        // of doubles does.
        for (int axis = 0; axis < 3; ++axis) bits.push_back(std::bit_cast<std::uint64_t>(corner[axis]));
    }
    return bits;
}

TEST(Curve, PolylineExtentsAreThoseOfItsSegments) {
    // The half circle from (20, 0) to (20, 10) about (20, 5) reaches x = 25; lifted and seen from below, the plan
    // is mirrored in X and stands at z = -3.
    AcDbExtents box;
    ASSERT_EQ(Bullet().getGeomExtents(box), Acad::eOk);
    EXPECT_EQ((Points{box.minPoint(), box.maxPoint()}), (Points{{0, 0, 0}, {25, 10, 0}}));
    AcDbPolyline below = Bullet();
    below.setNormal(-kZ);
    below.setElevation(3);
    ASSERT_EQ(below.getGeomExtents(box), Acad::eOk);
    EXPECT_EQ((Points{box.minPoint(), box.maxPoint()}), (Points{{-25, 0, -3}, {0, 10, -3}}));

    // A half circle of radius 6 about the origin, from angle 0 to 180° in the plane of the normal (1, 1, 1), whose
    // axes are x = (-1, 1, 0) / √2 and y = (-1, -1, 2) / √6. Its point at angle t has z = 12 sin t / √6, highest at
    // 90° (2√6) and 0 at its ends; x = -6 (cos t / √2 + sin t / √6) is least at 30° (-2√6), y = 6 (cos t / √2 -
    // sin t / √6) least at 150° (-2√6), and both are greatest at an end (3√2). The points furthest in x and in y
    // stand only √6 high, so the top of the box comes from the furthest point along z alone.
    AcDbPolyline tilted;
    tilted.setNormal({1, 1, 1});
    tilted.addVertexAt(0, {6, 0}, 1);
    tilted.addVertexAt(1, {-6, 0});
    const AcDbArc arc(P(), {1, 1, 1}, 6, 0, kPi);
    // The polyline and the arc are the same half circle, so both have to give the same box.
    const AcDbCurve* const halves[] = {&tilted, &arc};
    for (const AcDbCurve* curve : halves) {
        ASSERT_EQ(curve->getGeomExtents(box), Acad::eOk);
        // The values are about -4.90 and 4.24. Along z the box runs from 0 to 2√6, which is why
        // the loop uses -low as the upper bound there.
        const double low = -2 * std::sqrt(6.0);
        const double high = 3 * std::sqrt(2.0);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box.minPoint()[axis], axis == 2 ? 0 : low, 1e-12) << axis;
            EXPECT_NEAR(box.maxPoint()[axis], axis == 2 ? -low : high, 1e-12) << axis;
        }
    }

    // The polyline converts each vertex once, and takes in once the vertex that two straight segments share; the plain
    // measure builds every segment. Tilted and reversed planes, repeated vertices; flat, zero, negative-zero,
    // not-a-number and infinite bulges and those either side of flat; huge, infinite, not-a-number and signed zero
    // coordinates.
    std::mt19937 random(11);
    // Repeating a value in the list makes it more likely: {0, 0, 0, 1} gives 1 once in four picks.
    const auto pick = [&](std::initializer_list<double> values) {
        return values.begin()[std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random)];
    };
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    // From the largest double to its negative is an unbounded length; an infinite coordinate is lost in NaNs.
    const double largest = std::numeric_limits<double>::max();
    const double infinite = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int trial = 0; trial < 2000; ++trial) {
        AcDbPolyline polyline;
        // Half of the planes are level. Of the others, half have their normal's z multiplied by 0,
        // which stands the plane upright.
        const V normal =
            pick({0, 1}) ? kZ : V(coordinate(random), coordinate(random), coordinate(random) * pick({0, 1}));
        polyline.setNormal(pick({0, 1}) ? normal : -normal);
        polyline.setElevation(pick({0, 1}) ? 0 : coordinate(random));
        // Zero vertices are included, so the two ways also have to agree on a polyline that has
        // nothing to measure.
        const int vertices = std::uniform_int_distribution<int>(0, 7)(random);
        for (int i = 0; i < vertices; ++i) {
            AcGePoint2d point(coordinate(random), coordinate(random));
            // About a quarter of the later vertices repeat the one before, which gives sides of no
            // length unless x is replaced below.
            if (i > 0 && pick({0, 0, 0, 1})) polyline.getPointAt(i - 1, point);
            if (pick({0, 0, 0, 0, 0, 0, 0, 0, 0, 1})) {
                point.x = pick({1e300, largest, -largest, infinite, nan, 0.0, -0.0});
            }
            polyline.addVertexAt(i, point, pick({0, 0, 0, -0.0, 1e-9, 1e-7, -1e-7, 0.3, -0.7, 1, -2.5, nan, infinite}));
        }
        polyline.setClosed(pick({0, 1}));
        ASSERT_EQ(ExtentsBits(polyline, false), ExtentsBits(polyline, true)) << "trial " << trial;
    }
}

TEST(Curve, SplitsInItsOwnOrderWithoutEmptyPieces) {
    AcDbLine line(P(), {10, 0, 0});
    line.setColorIndex(3);
    // The points come unsorted, with 6 twice and with both ends of the line. Only the cuts at 2
    // and 6 count, which leaves 0 to 2, 2 to 6 and 6 to 10.
    const Curves lines = Split(line, {{6, 0, 0}, {10, 0, 0}, {2, 0, 0}, {6, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Course(*lines[1]), (Points{{2, 0, 0}, {4, 0, 0}, {6, 0, 0}}));
    EXPECT_EQ(lines[2]->colorIndex(), 3);
    EXPECT_EQ(Split(line, {{10, 0, 0}}).size(), 1u);
    // One point off the line refuses the whole split, although the other one is on it.
    EXPECT_TRUE(Split(line, {{5, 0, 0}, {5, 1, 0}}).empty());

    // With the normal -Z, angle 0 is at (-10, 0, 0) and the two points stand at 270° and 90°.
    // Sorted, the cuts give the piece from 90° to 270° first and then the one that runs on through
    // angle 0.
    const AcDbCircle circle(P(), -kZ, 10);
    const Curves arcs = Split(circle, {{0, -10, 0}, {0, 10, 0}});
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_TRUE(arcs[1]->isKindOf(AcDbArc::desc()));
    EXPECT_EQ(Course(*arcs[1]), (Points{{0, -10, 0}, {-10, 0, 0}, {0, 10, 0}}));
    // A single cut does not divide a closed curve, so there are no pieces.
    EXPECT_TRUE(Split(circle, {{0, 10, 0}}).empty());

    // The cuts are at parameters 2.5 and 4.5. The second piece runs from 4.5 over the closing
    // point to 2.5 and loses the repeated vertex on the way: 5 + 20 + 2.5π long.
    const Curves halves = Split(Bullet(), {{25, 5, 0}, {0, 5, 0}});
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(Grips(*halves[1]), (Points{{0, 5, 0}, {0, 0, 0}, {20, 0, 0}, {25, 5, 0}}));
    EXPECT_NEAR(Length(*halves[1]), 25 + 2.5 * kPi, 1e-9);

    AcDbVoidPtrArray quarters;
    // Parameters 0 and 2π are the same point of the full ellipse, so five cuts make four quarters,
    // the last one starting at 3π/2.
    AcDbEllipse(P(), kZ, kX * 10, 0.5).getSplitCurves(AcGeDoubleArray{0, kHalfPi, kPi, 3 * kHalfPi, kTwoPi}, quarters);
    const Curves pieces = Own(quarters);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(Course(*pieces[3])[0], P(0, -5, 0));
}

TEST(Curve, ExtendsButDoesNotShorten) {
    AcDbLine line(P(), {10, 0, 0});
    // Parameter 5 is inside the line, so moving an end there would shorten it.
    EXPECT_EQ(line.extend(5.0), Acad::eInvalidInput);
    EXPECT_EQ(line.extend(-2.0), Acad::eOk);
    EXPECT_EQ(line.extend(false, {20, 0, 0}), Acad::eOk);
    EXPECT_EQ(Course(line), (Points{{-2, 0, 0}, {9, 0, 0}, {20, 0, 0}}));

    AcDbArc arc = EastHalf();
    // The start goes back from 270° to 180°, which makes a sweep of 270°. The point (10, 0, 0) is
    // then inside the arc and is refused below.
    EXPECT_EQ(arc.extend(true, {-10, 0, 0}), Acad::eOk);
    EXPECT_NEAR(arc.startAngle(), kPi, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kHalfPi, 1e-12);
    EXPECT_EQ(arc.extend(true, {10, 0, 0}), Acad::eInvalidInput);

    AcDbPolyline hook = Open({{0, 0}, {10, 0, -kQuarter}, {15, -5}});
    // Parameter 3 is one whole segment past the end at 2. The last segment, a clockwise quarter of
    // radius 5 about (10, -5), therefore grows by another quarter and ends at (10, -10).
    EXPECT_EQ(hook.extend(3.0), Acad::eOk);
    EXPECT_EQ(Course(hook)[2], P(10, -10, 0));
    EXPECT_NEAR(Length(hook), 10 + 5 * kPi, 1e-9);
}

// The repeated vertex must give one end point only, and its empty side no midpoint. Of the
// circle's four quadrants (15, 5) is left out, since the half circle does not pass there.
TEST(Curve, Snaps) {
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModeEnd), (Points{{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}));
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModeMid), (Points{{10, 0, 0}, {25, 5, 0}, {10, 10, 0}, {0, 5, 0}}));
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModeCen), (Points{{20, 5, 0}}));
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModeQuad), (Points{{25, 5, 0}, {20, 10, 0}, {20, 0, 0}}));
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModeNear, {3, 9, 50}), (Points{{3, 10, 0}}));
    // Feet of the perpendicular from (7, -40) stand at (7, 0) and (7, 10); the pick point at (3,
    // 9) decides for the upper one.
    EXPECT_EQ(Snaps(Bullet(), AcDb::kOsModePerp, {3, 9, 0}, {7, -40, 0}), (Points{{7, 10, 0}}));
    const AcDbCircle circle(P(), kZ, 15);
    EXPECT_TRUE(Snaps(circle, AcDb::kOsModeEnd).empty());
    // From a point 25 away, the tangents of a circle of radius 15 touch it at x = 15² / 25 = 9 and
    // y = ±12.
    EXPECT_THAT(Snaps(circle, AcDb::kOsModeTan, P(), {25, 0, 0}),
                UnorderedElementsAreArray(Points{{9, 12, 0}, {9, -12, 0}}));
}

TEST(Curve, GripsReshape) {
    AcDbLine line(P(), {10, 0, 0});
    // Grip 2 is the middle and carries the whole line. Naming the start as well must not move it a
    // second time.
    line.moveGripPointsAt(AcDbIntArray{2, 0}, kY);
    line.moveStretchPointsAt({1}, kX * 2);
    EXPECT_EQ(Course(line), (Points{{0, 1, 0}, {6, 1, 0}, {12, 1, 0}}));

    AcDbArc arc = EastHalf();
    // The middle goes from (10, 0) to (-10, 0) while the ends stay. As the normal is kept and arcs
    // run counter-clockwise about it, the two ends change roles.
    arc.moveGripPointsAt(AcDbIntArray{2}, kX * -20);
    EXPECT_EQ(Course(arc), (Points{{0, 10, 0}, {-10, 0, 0}, {0, -10, 0}}));
    EXPECT_EQ(arc.normal(), kZ);

    AcDbPolyline polyline = Open({{0, 0}, {10, 0}});
    // One vertex cannot leave the plane of the others, so the 3 along Z is dropped. When all
    // vertices are moved, as in the next call, the elevation takes up the height.
    polyline.moveStretchPointsAt({1}, {1, 2, 3});
    polyline.moveStretchPointsAt({0, 1}, kZ);
    EXPECT_EQ(Grips(polyline), (Points{{0, 0, 1}, {11, 2, 1}}));
}

TEST(Curve, MirroredInPlanStillFacesUp) {
    const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring({P(), kX});
    AcDbArc arc = EastHalf();
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    EXPECT_EQ(arc.normal(), kZ);
    EXPECT_EQ(Course(arc), (Points{{0, 10, 0}, {-10, 0, 0}, {0, -10, 0}}));

    AcDbPolyline bullet = Bullet();
    ASSERT_EQ(bullet.transformBy(mirror), Acad::eOk);
    AcDbVoidPtrArray exploded;
    bullet.explode(exploded);
    const Curves sides = Own(exploded);
    ASSERT_EQ(sides.size(), 4u);
    // The exploded arc still runs counter-clockwise about +Z, so it starts at the top, against the
    // travel of the mirrored polyline.
    EXPECT_EQ(Course(*sides[1]), (Points{{-20, 10, 0}, {-25, 5, 0}, {-20, 0, 0}}));
}

TEST(Curve, FollowsAnyMotionThatKeepsShapes) {
    const AcGeMatrix3d motion = AcGeMatrix3d::rotation(1, {1, 2, 3}, {5, 5, 5}) * AcGeMatrix3d::scaling(3, {0, 1, 2});
    AcDbArc arc = EastHalf();
    AcDbPolyline hook = Open({{0, 0}, {1, 0, -1}, {1, -10}});
    hook.setElevation(4);
    AcDbEllipse ellipse(P(), kX, kY * 10, 0.3, 5, 1);
    for (AcDbCurve* curve : std::initializer_list<AcDbCurve*>{&arc, &hook, &ellipse}) {
        // The points have to be taken before the curve moves. Even scaling keeps the middle in the
        // middle, so they can be moved one by one and compared.
        Points expected = Course(*curve);
        for (P& point : expected) point.transformBy(motion);
        ASSERT_EQ(curve->transformBy(motion), Acad::eOk);
        EXPECT_EQ(Course(*curve), expected);
    }
}

TEST(Curve, UnevenScalingMakesAnEllipseOfACopyOnly) {
    const AcGeMatrix3d stretch = AcGeMatrix3d::scaling({1, 3, 1});
    AcDbArc arc = EastHalf();
    EXPECT_EQ(arc.transformBy(stretch), Acad::eCannotScaleNonUniformly);
    EXPECT_EQ(Bullet().transformBy(stretch), Acad::eCannotScaleNonUniformly);
    AcDbEntity* copy = nullptr;
    // The refused transformation above must have left the arc whole, since the copy is made from
    // it. Stretched by 3 along Y, radius 10 becomes half axes of 30 and 10, a ratio of 1/3.
    ASSERT_EQ(arc.getTransformedCopy(stretch, copy), Acad::eOk);
    const std::unique_ptr<AcDbEllipse> ellipse(AcDbEllipse::cast(copy));
    ASSERT_TRUE(ellipse);
    EXPECT_NEAR(ellipse->radiusRatio(), 1.0 / 3, 1e-12);
    EXPECT_EQ(Course(*ellipse), (Points{{0, -30, 0}, {10, 0, 0}, {0, 30, 0}}));

    AcDbCurve* projected = nullptr;
    // Seen along Y the arc folds onto the X axis, going from 0 to 10 and back. The projection
    // covers that stretch once, so it is 10 long and not 20.
    ASSERT_EQ(arc.getProjectedCurve(AcGePlane::kZXPlane, kY, projected), Acad::eOk);
    EXPECT_NEAR(Length(*std::unique_ptr<AcDbCurve>(projected)), 10, 1e-9);
}

}  // namespace
