/*
 * Checks where pairs of curves meet, both in space and as seen along a direction. Most pairs go
 * through ExpectMeeting, which tries them in both orders and in two positions, so an answer may
 * depend neither on which curve asks nor on where the pair lies. Curves that share a whole stretch
 * are expected to give no points, and a touch or a shared vertex gives exactly one. Random tilted
 * arcs have no answers worked by hand, so the number of their crossings is compared with a count
 * over short chords.
 */
#include "cad/geometry/intersection.h"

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

// The points stay in the order in which they were answered, and tests that compare with EXPECT_EQ
// rely on that order.
Points Meet(const AcDbCurve& a, const AcDbCurve& b, AcDb::Intersect type = AcDb::kOnBothOperands) {
    AcGePoint3dArray points;
    EXPECT_EQ(a.intersectWith(&b, type, points), Acad::eOk);
    return points.items();
}

Points MeetInPlan(const AcDbCurve& a, const AcDbCurve& b) {
    AcGePoint3dArray points;
    EXPECT_EQ(a.intersectWith(&b, AcDb::kOnBothOperands, AcGePlane::kXYPlane, points), Acad::eOk);
    return points.items();
}

// The original stays as it is, and the caller owns the moved copy.
std::unique_ptr<AcDbCurve> Moved(const AcDbCurve& curve, const AcGeMatrix3d& motion) {
    AcDbEntity* copy = nullptr;
    curve.getTransformedCopy(motion, copy);
    return std::unique_ptr<AcDbCurve>(AcDbCurve::cast(copy));
}

/// Either way round, as given and turned askew far from the origin.
void ExpectMeeting(const char* what, const AcDbCurve& a, const AcDbCurve& b, const Points& where) {
    SCOPED_TRACE(what);
    for (const AcGeMatrix3d& motion : {AcGeMatrix3d::kIdentity, AcGeMatrix3d::rotation(2, {1, 2, 3}, {3e6, -1e6, 0})}) {
        Points expected = where;
        for (P& point : expected) point.transformBy(motion);
        // The order of the points may change with the asking curve, so only the set of them is
        // compared.
        EXPECT_THAT(Meet(*Moved(a, motion), *Moved(b, motion)), UnorderedElementsAreArray(expected));
        EXPECT_THAT(Meet(*Moved(b, motion), *Moved(a, motion)), UnorderedElementsAreArray(expected));
    }
}

TEST(Intersection, OfStraightCurves) {
    const AcDbLine base(P(), {10, 0, 0});
    ExpectMeeting("end to end", base, AcDbLine({10, 0, 0}, {15, 5, 0}), {{10, 0, 0}});
    // The other line starts 5e-7 above the base and rises from there; drawn further back it would
    // cross at about x = 4.99995. The touch at its start counts as a meeting, while the gap of
    // 1e-4 in the next row does not.
    ExpectMeeting("shallow touch", base, AcDbLine({5, 5e-7, 0}, {100, 1, 0}), {{5, 0, 0}});
    ExpectMeeting("short", base, AcDbLine({5, 1e-4, 0}, {5, 5, 0}), {});
    ExpectMeeting("overlapping", base, AcDbLine({5, 0, 0}, {15, 0, 0}), {});
    ExpectMeeting("skew", base, AcDbLine({5, -1, 1}, {5, 1, 1}), {});
    ExpectMeeting("ray towards", base, AcDbRay({4, 900, 0}, -kY), {{4, 0, 0}});
    ExpectMeeting("ray away", base, AcDbRay({4, 900, 0}, kY), {});
    // Two sides and an empty one meet the base at (5, 0), yet the point is answered once.
    ExpectMeeting("shared vertex", base, Closed({{5, 0}, {5, 0}, {9, 4}, {1, 4}}), {{5, 0, 0}});
}

TEST(Intersection, OfRoundCurves) {
    const AcDbCircle circle(P(), kZ, 5);
    const AcDbArc upper(P(), 5, 0, kPi);
    ExpectMeeting("secant", circle, AcDbLine({3, -9, 0}, {3, 9, 0}), {{3, 4, 0}, {3, -4, 0}});
    // The line is 3x + 4y = 25, exactly 5 from the centre, so the two solutions fall together and
    // must be given as one point.
    ExpectMeeting("tangent", circle, AcDbLine({7, 1, 0}, {-1, 7, 0}), {{3, 4, 0}});
    ExpectMeeting("both ends", upper, AcDbLine({-5, 0, 0}, {5, 0, 0}), {{5, 0, 0}, {-5, 0, 0}});
    ExpectMeeting("piercing", circle, AcDbLine({3, 3, -1}, {3, 5, 1}), {{3, 4, 0}});
    ExpectMeeting("above", circle, AcDbLine({3, -9, 1}, {3, 9, 1}), {});
    ExpectMeeting("arc", upper, AcDbCircle({6, 0, 0}, -kZ, 5), {{3, 4, 0}});
    // The centres are 10 apart, the sum of the radii. In the next row they are 5 apart, the
    // difference of 10 and 5.
    ExpectMeeting("touching outside", circle, AcDbCircle({6, 8, 0}, kZ, 5), {{3, 4, 0}});
    ExpectMeeting("touching inside", circle, AcDbCircle({-3, -4, 0}, kZ, 10), {{3, 4, 0}});
    ExpectMeeting("one circle", circle, upper, {});
    // The upright circle stands in the plane x = 3 and cuts the level of the other at y = ±4.
    ExpectMeeting("upright", circle, AcDbCircle({3, 0, 0}, kX, 4), {{3, 4, 0}, {3, -4, 0}});

    const AcDbEllipse ellipse(P(), kZ, kX * 10, 0.5);
    // The point (6, 4) fits both curves: 36/100 + 16/25 = 1 and 36 + 16 = 52. The other three
    // follow by symmetry.
    ExpectMeeting("ellipse", ellipse, AcDbCircle(P(), kZ, std::sqrt(52.0)),
                  {{6, 4, 0}, {-6, 4, 0}, {6, -4, 0}, {-6, -4, 0}});
    ExpectMeeting("inscribed", ellipse, circle, {{0, 5, 0}, {0, -5, 0}});
    ExpectMeeting("one ellipse", ellipse, ellipse, {});
}

TEST(Intersection, ExtendsOnlyTheOperandThatIsNamed) {
    const AcDbLine line({3, 5, 0}, {3, 6, 0});
    const AcDbArc upper(P(), 5, 0, kPi);
    // Extending the arc to a full circle does not help, as the line still begins at y = 5, above
    // it.
    EXPECT_EQ(Meet(line, upper, AcDb::kExtendArg), Points());
    EXPECT_EQ(Meet(line, upper, AcDb::kExtendThis), (Points{{3, 4, 0}}));
    // The points follow the direction of the asking line, from y = -4 up to y = 4.
    EXPECT_EQ(Meet(line, upper, AcDb::kExtendBoth), (Points{{3, -4, 0}, {3, 4, 0}}));
    // The other line is x + y = 3. The last side is extended up to (1, 2), but the first is not
    // carried past its inner vertex to (3, 0).
    EXPECT_EQ(Meet(Open({{0, 0}, {1, 0}, {1, 1}}), AcDbLine({-9, 12, 0}, {9, -6, 0}), AcDb::kExtendThis),
              (Points{{1, 2, 0}}));
}

TEST(Intersection, InPlanAnswersPointsOfTheAskingCurve) {
    const AcDbLine ramp({3, -8, 0}, {3, 8, 16});
    const AcDbCircle high({0, 0, 3000}, kZ, 5);
    // Height on the ramp is y + 8, so the crossings at y = ±4 are answered at z = 4 and 12, not at
    // the circle's 3000.
    EXPECT_EQ(MeetInPlan(ramp, high), (Points{{3, -4, 4}, {3, 4, 12}}));

    const AcDbCircle upright(P(), kY, 5);
    // From above, the upright circle is the stretch from x = -5 to 5 on y = 0. At x = 3 it has one
    // point above the other, and both are answered; asked from the ramp there is only the one at z
    // = 8.
    EXPECT_THAT(MeetInPlan(upright, ramp), UnorderedElementsAreArray(Points{{3, 0, 4}, {3, 0, -4}}));
    EXPECT_EQ(MeetInPlan(ramp, upright), (Points{{3, 0, 8}}));
    EXPECT_EQ(MeetInPlan(AcDbCircle({0, 4, 9}, kZ, 5), upright).size(), 2u);
    // An upright line shrinks to a point in plan and gives no crossing, even where that point is
    // on the other curve.
    EXPECT_EQ(MeetInPlan(AcDbLine({3, 0, 0}, {3, 0, 9}), ramp), Points());
}

std::vector<GeSegment> Chords(const GeSegment& segment) {
    constexpr int kCount = 150;
    const auto at = [&](int i) { return segment.PointAt(segment.From() + segment.Span() * i / kCount); };
    std::vector<GeSegment> chords;
    // Neighbouring chords share an end calculated in the same way, so the chain has no gaps
    // through which a crossing could slip.
    for (int i = 0; i < kCount; ++i) chords.push_back(GeSegment::Line(at(i), at(i + 1)));
    return chords;
}

int CountCrossingsInPlan(const std::vector<GeSegment>& first, const std::vector<GeSegment>& second) {
    const auto straddles = [](const GeSegment& a, const GeSegment& b) {
        // A point exactly on the line counts as being on the right. Both chords that share such an
        // end then agree about it, and the crossing is counted once.
        const auto side = [&](const P& p) { return a.U().x * (p.y - a.Start().y) > a.U().y * (p.x - a.Start().x); };
        return side(b.Start()) != side(b.End());
    };
    int count = 0;
    for (const GeSegment& a : first) {
        for (const GeSegment& b : second) count += straddles(a, b) && straddles(b, a);
    }
    return count;
}

TEST(Intersection, OfTiltedArcsInPlanAgreesWithTheirChords) {
    std::mt19937 random(7);
    // Whole hundredths from -100 to 100, taken straight from the generator and not through a
    // distribution, whose results may differ between standard libraries.
    const auto number = [&] { return static_cast<int>(random() % 20001) / 100.0 - 100; };
    const auto arc = [&] {
        // Braced lists are evaluated from left to right, so the coordinates are drawn in a fixed
        // order.
        const P points[] = {{number(), number(), number()}, {number(), number(), number()}, {number(), number(), 0}};
        return GeSegment::Through(points[0], points[1], points[2]).value();
    };
    int total = 0;
    for (int i = 0; i < 100; ++i) {
        const GeSegment a = arc();
        const GeSegment b = arc();
        const Crossings crossings = IntersectSeenAlong(a, b, kZ);
        EXPECT_EQ(crossings.size(), CountCrossingsInPlan(Chords(a), Chords(b))) << "pair " << i;
        total += crossings.size();
    }
    // Guards against an empty success, where both counts agree only because hardly any arcs cross.
    EXPECT_GT(total, 50);
}

TEST(Intersection, PolylinesThatMeetAtVerticesMeetOnce) {
    const AcDbPolyline low = Open({{0, 0}, {5, 5}, {10, 0}});
    const AcDbPolyline high = Open({{0, 10}, {5, 5}, {10, 10}});
    AcGePoint3dArray points;
    ASSERT_EQ(low.intersectWith(&high, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_EQ(points.items(), (Points{{5, 5, 0}}));
    const AcDbPolyline across = Open({{5, 0}, {5, 5}, {5, 5}, {5, 10}});
    // The array is used again, so the first answer is cleared before the second call.
    points.setLogicalLength(0);
    ASSERT_EQ(low.intersectWith(&across, AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_EQ(points.items(), (Points{{5, 5, 0}}));
}
}  // namespace
