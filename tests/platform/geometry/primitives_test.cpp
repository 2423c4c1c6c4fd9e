#include <cmath>
#include <limits>
#include <random>

#include "cad/geometry/circular_arc.h"
#include "cad/geometry/line.h"
#include "cad/geometry/matrix.h"
#include "cad/geometry/plane.h"
#include "cad/geometry/polar.h"
#include "cad/geometry/segment.h"
#include "platform/geometry/shapes.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Vector, ZeroIsOrdinaryInput) {
    const V zero;
    EXPECT_EQ(zero.normal(), zero);
    EXPECT_EQ(zero.perpVector(), zero);
    EXPECT_EQ(V(1, 2, 3).rotateBy(1, zero), V(1, 2, 3));
    EXPECT_EQ(V(1, 2, 3).orthoProject(zero), V(1, 2, 3));
    EXPECT_EQ(zero.angleTo(-kX, kZ), 0);
    EXPECT_FALSE(zero.isParallelTo(zero) || kX.isParallelTo(zero, AcGeTol(1)) || kX.isPerpendicularTo(zero));
}

TEST(Vector, DirectionTestsFollowTheToleranceOfTheMoment) {
    const V at50 = V(900, 0, 0).rotateBy(Radians(50), kZ * 7);
    const V at70 = V(900, 0, 0).rotateBy(Radians(70), kZ);
    {
        const TTempGeTol loose(1.0);  // Unit vectors 60° apart differ by 1.
        EXPECT_TRUE(at50.isParallelTo(-kX));
        EXPECT_FALSE(at50.isCodirectionalTo(-kX));
        EXPECT_FALSE(at70.isParallelTo(kX));
        EXPECT_DOUBLE_EQ(V(0.5, 0, 0).normal().x, 1);
    }
    EXPECT_FALSE(at50.isParallelTo(kX));
    EXPECT_TRUE(V(1e-3, 5000, 0).isPerpendicularTo(kX * 5000));
}

TEST(Vector, AnglesAboutAReference) {
    EXPECT_DOUBLE_EQ(kX.angleTo(kY, kZ), kHalfPi);
    EXPECT_DOUBLE_EQ(kX.angleTo(kY, -kZ), 3 * kHalfPi);
    EXPECT_NEAR(kX.angleTo(V(1, -1e-16, 0), kZ), 0, 1e-12);
    EXPECT_DOUBLE_EQ(acutAngle({1, 1, 0}, {1, 0, 9}), 3 * kHalfPi);
    EXPECT_EQ(P(2, 1, 5).rotateBy(kHalfPi, kZ, {1, 1, 0}), P(1, 2, 5));
}

TEST(Vector, ArbitraryAxisRule) {
    EXPECT_EQ(kZ.perpVector(), kX);
    EXPECT_EQ((-kZ).perpVector(), -kX);
    EXPECT_EQ((kX * 3).perpVector(), kY);
    EXPECT_EQ(V(0, 0.01, 1).perpVector(), kX);
    EXPECT_EQ(V(0, 0.02, 1).perpVector(), -kX);
    const AcGePlane wall({5, 1, 1}, kX);
    EXPECT_EQ(P(9, 3, 4).convert2d(wall), AcGePoint2d(2, 3));
    EXPECT_EQ(P(wall, {2, 3}), P(5, 3, 4));
}

TEST(Vector, LengthsPastTheSquaresRangeStayFinite) {
    // A 3-4-12 vector is 13 long at any scale; from about 1e154 on its squares no longer fit in a double.
    for (const double scale : {1.0, 1e-3, 1e150, 1e154, 1e200, 1e300}) {
        const V v = V(3, -4, 12) * scale;
        EXPECT_DOUBLE_EQ(v.length(), 13 * scale) << scale;
        EXPECT_DOUBLE_EQ(P::kOrigin.distanceTo(P::kOrigin - v), 13 * scale) << scale;
        EXPECT_DOUBLE_EQ(AcGeVector2d(5 * scale, -12 * scale).length(), 13 * scale) << scale;
        EXPECT_DOUBLE_EQ(AcGePoint2d().distanceTo(AcGePoint2d(-5 * scale, 12 * scale)), 13 * scale) << scale;
        const V unit = v.normal();
        EXPECT_DOUBLE_EQ(unit.z, 12.0 / 13) << scale;
        EXPECT_DOUBLE_EQ(unit.length(), 1) << scale;
    }
    // An infinite vector stays infinitely long, and one that is no number has no length.
    EXPECT_EQ(V(INFINITY, 0, 1).length(), INFINITY);
    EXPECT_TRUE(std::isnan(V(NAN, 1, 1).length()));
}

TEST(Vector, OrdinaryLengthsKeepEveryBitAndHugeOnesTheirDirections) {
    // Scaled by a power of two, 3-4-12 and 5-12 vectors have squares and lengths that a double holds exactly, from
    // where the squares are still whole numbers of the smallest step (2^-537) up to where they overflow (past 2^508).
    for (int power = -537; power <= 508; power += 5) {
        const double scale = std::ldexp(1.0, power);
        EXPECT_EQ(V(3 * scale, -4 * scale, 12 * scale).length(), 13 * scale) << power;
        EXPECT_EQ(AcGeVector2d(-5 * scale, 12 * scale).length(), 13 * scale) << power;
    }
    // Any other ordinary vector is measured by the plain square root; measured scaled, a third of them would come
    // out a bit off.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> component(-1e4, 1e4);
    for (int i = 0; i < 300; ++i) {
        const V v(component(random), component(random), component(random));
        ASSERT_EQ(v.length(), std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z)) << v.x << " " << v.y << " " << v.z;
    }
    // Past that the direction tests still see the directions.
    const V huge = V(1, 1, 0) * 1e300;
    EXPECT_TRUE(huge.isParallelTo(V(-3e300, -3e300, 0)));
    EXPECT_TRUE(huge.isPerpendicularTo(V(1e300, -1e300, 5)));
    EXPECT_DOUBLE_EQ(huge.angleTo(V(0, 2e300, 0)), kPi / 4);
    EXPECT_EQ(huge.perpVector(), V(-std::sqrt(0.5), std::sqrt(0.5), 0));
    // One longer than any double still has its direction.
    EXPECT_EQ(V(1.5e308, -1.5e308, 0).normal(), V(std::sqrt(0.5), -std::sqrt(0.5), 0));
    const AcGeVector2d flat = AcGeVector2d(-1.5e308, 1.5e308).normal();
    EXPECT_DOUBLE_EQ(flat.x, -std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(flat.y, std::sqrt(0.5));
}

TEST(Angles, StepCountsSurviveRoundingAndAreBounded) {
    EXPECT_EQ(StepCount(std::nextafter(kHalfPi, 0), kPi / 12), 6);
    EXPECT_EQ(StepCount(Radians(89.9), kPi / 12), 5);
    const struct {
        double span;
        double step;
        int count;
    } exact[] = {{kHalfPi, Radians(15), 6},
                 {Radians(90), Radians(15), 6},
                 {kPi, Radians(22.5), 8},
                 {kTwoPi, Radians(30), 12},
                 {0.3, 0.1, 3},
                 {0.7, 0.1, 7},
                 {1000, 100, 10}};
    for (const auto& c : exact) EXPECT_EQ(StepCount(c.span, c.step), c.count) << c.span << " by " << c.step;
    EXPECT_EQ(StepCount(1, 1e-300), kMaxStepCount);
    EXPECT_EQ(StepCount(1, 0) + StepCount(-1, 0.1) + StepCount(NAN, 1), 0);
}

TEST(Matrix, ComposesInvertsAndMeasures) {
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(0.7, {1, 2, 3}, {10, 0, 5});
    const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring({P(3, 0, 0), kX});
    const AcGeMatrix3d doubled = AcGeMatrix3d::scaling(2, {1, 1, 1});
    EXPECT_EQ(doubled * mirror * P(1, 2, 3), P(9, 3, 5));
    EXPECT_EQ((turn * mirror).scale(), 1.0);
    EXPECT_DOUBLE_EQ((doubled * mirror).scale(), 2);

    const AcGeMatrix3d sheared = AcGeMatrix3d::scaling({1, 2, -3}) * turn;
    EXPECT_EQ(sheared.inverse() * (sheared * P(4, 5, 6)), P(4, 5, 6));
    EXPECT_FALSE(sheared.isUniScaledOrtho());
    EXPECT_TRUE((doubled * turn * mirror).isUniScaledOrtho());
    EXPECT_EQ(AcGeMatrix3d::projection({P(0, 0, 1), kZ}, {1, 0, 1}) * P(0, 7, 4), P(-3, 7, 1));
}

TEST(Plane, ThroughThreePoints) {
    const AcGePlane plane(P(1, 0, 4), P(0, 0, 4), P(0, -1, 4));
    EXPECT_EQ(plane.pointOnPlane(), P(0, 0, 4));
    EXPECT_EQ(plane.normal(), -kZ);
    EXPECT_TRUE(plane.isPerpendicularTo(AcGeLine3d(P(), kZ)) && plane.isParallelTo(AcGeLine3d(P(), kX)));
    EXPECT_FALSE(AcGePlane(P(0, 0, 0), P(0.1, 0.2, 0.3), P(0.3, 0.6, 0.9)).isValid());

    P hit(9, 9, 9);
    EXPECT_FALSE(plane.intersectWith(AcGeLineSeg3d(P(), P(1, 0, 2)), hit));
    EXPECT_EQ(hit, P(9, 9, 9));
    EXPECT_TRUE(plane.intersectWith(AcGeLine3d(P(), P(1, 0, 2)), hit));
    EXPECT_EQ(hit, P(2, 0, 4));
}

TEST(Line, SkewLinesMeetOnlyInProjection) {
    const AcGeLine3d ramp(P(0, 0, 0), P(4, 0, 3));
    const AcGeLine3d beam(P(8, 5, 100), kY);
    P onRamp(9, 9, 9);
    P onBeam;
    EXPECT_FALSE(ramp.intersectWith(beam, onRamp) || ramp.intersectWith(ramp, onRamp));
    EXPECT_EQ(onRamp, P(9, 9, 9));
    ASSERT_TRUE(ramp.projIntersectWith(beam, kZ * 2, onRamp, onBeam));
    EXPECT_EQ(onRamp, P(8, 0, 6));
    EXPECT_EQ(onBeam, P(8, 0, 100));
}

TEST(CircularArc, ThroughThreePointsRunsCounterClockwiseFromZero) {
    const AcGeCircArc3d arc(P(15, 0, 2), P(13, -4, 2), P(10, 5, 2));
    EXPECT_EQ(arc.center(), P(10, 0, 2));
    EXPECT_EQ(arc.normal(), -kZ);
    EXPECT_EQ(arc.startAng(), 0);
    EXPECT_NEAR(arc.endAng(), 3 * kHalfPi, 1e-12);
    AcGePoint3dArray samples;
    arc.getSamplePoints(4, samples);
    EXPECT_EQ(samples.items(), (Points{{15, 0, 2}, {10, -5, 2}, {5, 0, 2}, {10, 5, 2}}));

    int count = 0;
    P first;
    P second;
    ASSERT_TRUE(arc.intersectWith(AcGeLine3d(P(0, -3, 2), kX), count, first, second));
    EXPECT_EQ((Points{first, second}), (Points{{6, -3, 2}, {14, -3, 2}}));

    EXPECT_FALSE(AcGeCircArc3d(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2)).isValid());
    EXPECT_TRUE(AcGeCircArc2d({15, 0}, {13, -4}, {10, 5}).isClockWise());
}

/// Every field of both, to the bit, a zero's sign included. Any NaN matches any other: which operand's NaN a product
/// passes on is the compiler's choice, since it may swap the operands, and builds differ in it.
void ExpectSameBits(const GeSegment& fast, const GeSegment& plain) {
    const auto bits = [](const GeSegment& s) {
        return std::vector<double>{s.Origin().x, s.Origin().y, s.Origin().z, s.U().x,   s.U().y,  s.U().z,
                                   s.V().x,      s.V().y,      s.V().z,      s.From(),  s.To(),   s.Start().x,
                                   s.Start().y,  s.Start().z,  s.End().x,    s.End().y, s.End().z};
    };
    const std::vector<double> a = bits(fast);
    const std::vector<double> b = bits(plain);
    EXPECT_EQ(fast.IsStraight(), plain.IsStraight());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(SameBits(a[i], b[i]) || (std::isnan(a[i]) && std::isnan(b[i]))) << i << ": " << a[i] << " " << b[i];
    }
}

TEST(Segment, AFlatLineIsTheLineTransformedAndFlattenedToTheBit) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(-1e4, 1e4);
    const auto point = [&] { return P(coordinate(random), coordinate(random), coordinate(random)); };
    AcGeMatrix3d squash;
    squash(2, 2) = 0;
    AcGeMatrix3d upright;
    upright(0, 0) = upright(1, 1) = 0;
    // A matrix with an entry that is not finite maps every direction, even none, to one that is not a number, so that
    // what the plain way makes of the line's length and of its start at 0 shows in every bit.
    const auto WithEntry = [](int row, int column, double value) {
        AcGeMatrix3d matrix;
        matrix(row, column) = value;
        return matrix;
    };
    const AcGeMatrix3d matrices[] = {AcGeMatrix3d::kIdentity,
                                     AcGeMatrix3d::rotation(0.3, {0, 0, 1}, {5e5, -2e5, 0}),
                                     AcGeMatrix3d::rotation(2, {1, 2, 3}, {3e6, -1e6, 0}),
                                     AcGeMatrix3d::scaling(1e-12, {1, 1, 1}),
                                     AcGeMatrix3d::scaling(-2.5, {7, 0, 0}),
                                     squash,
                                     upright,
                                     WithEntry(0, 0, kInfinity),
                                     WithEntry(1, 0, -kInfinity),
                                     WithEntry(0, 1, kNaN)};
    for (const AcGeMatrix3d& matrix : matrices) {
        for (int i = 0; i < 200; ++i) {
            const P start = point();
            // Lines of every kind: ordinary, of no length, upright, of negligible length, with zeros of both signs and
            // with a coordinate that is not a number.
            const P ends[] = {point(),
                              start,
                              {start.x, start.y, start.z + 5},
                              start + AcGeVector3d(1e-11, 0, 0),
                              {-0.0, 0.0, -0.0},
                              {kNaN, start.y, start.z}};
            for (const P& end : ends) {
                SCOPED_TRACE(i);
                ExpectSameBits(GeSegment::FlatLine(start, end, matrix),
                               GeSegment::Line(start, end).Transformed(matrix).Flattened(AcGeVector3d::kZAxis));
                ExpectSameBits(GeSegment::FlatLine(end, end, matrix),
                               GeSegment::Line(end, end).Transformed(matrix).Flattened(AcGeVector3d::kZAxis));
            }
        }
    }
}

}  // namespace
