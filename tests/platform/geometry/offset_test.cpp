/*
 * Checks parallel curves by their grips, by the areas they enclose and by their distance from the
 * original. A positive distance goes to the right of travel as seen from the normal's side, so a
 * counter-clockwise outline grows and a clockwise one shrinks. An offset may fall apart into
 * several curves or vanish altogether, and the helpers turn both outcomes into values that a test
 * can compare. Shapes worked by hand come first, followed by random outlines for which only bounds
 * are known.
 */
#include <random>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/geometry/matrix.h"
#include "platform/geometry/shapes.h"

namespace {

Curves Offsets(const AcDbCurve& curve, double distance) {
    AcDbVoidPtrArray curves;
    const Acad::ErrorStatus status = curve.getOffsetCurves(distance, curves);
    // Success and at least one curve must go together, so a vanished offset has to be reported as
    // a failure.
    EXPECT_EQ(status == Acad::eOk, !curves.isEmpty());
    return Own(curves);
}

// Any number of curves other than one gives an empty list, which then fails against the expected
// grips.
Points OnlyOffset(const AcDbCurve& curve, double distance) {
    const Curves curves = Offsets(curve, distance);
    return curves.size() == 1 ? Grips(*curves[0]) : Points();
}

TEST(Offset, GoesToTheRightOfTravel) {
    EXPECT_EQ(OnlyOffset(AcDbLine(P(), {10, 0, 5}), 2), (Points{{0, -2, 0}, {10, -2, 5}, {5, -2, 2.5}}));
    // The right of a counter-clockwise arc is away from its centre, so the radius grows from 5 to
    // 7. In the next check, -5 brings it down to 0 and nothing is left.
    EXPECT_EQ(OnlyOffset(AcDbArc(P(), 5, 0, kPi), 2), (Points{{7, 0, 0}, {-7, 0, 0}, {0, 7, 0}, {0, 0, 0}}));
    EXPECT_TRUE(Offsets(AcDbArc(P(), 5, 0, kPi), -5).empty());
    // An upright line has no direction in plan, and so no right-hand side.
    EXPECT_TRUE(Offsets(AcDbLine(P(), {0, 0, 5}), 2).empty());

    const AcDbPolyline corner = Open({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(OnlyOffset(corner, 2), (Points{{0, -2, 0}, {12, -2, 0}, {12, 10, 0}}));
    EXPECT_EQ(OnlyOffset(corner, -2), (Points{{0, 2, 0}, {8, 2, 0}, {8, 10, 0}}));
}

TEST(Offset, MitresOuterAndInnerCornersPastRepeatedVertices) {
    // The second (20, 0) and the closing (0, 0) add sides of no length. They must not add corners,
    // so six remain.
    AcDbPolyline ell = Closed({{0, 0}, {20, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}});
    ell.setElevation(3);
    EXPECT_EQ(OnlyOffset(ell, 1),
              (Points{{-1, -1, 3}, {21, -1, 3}, {21, 11, 3}, {11, 11, 3}, {11, 21, 3}, {-1, 21, 3}}));
    EXPECT_EQ(OnlyOffset(ell, -1), (Points{{1, 1, 3}, {19, 1, 3}, {19, 9, 3}, {9, 9, 3}, {9, 19, 3}, {1, 19, 3}}));
}

TEST(Offset, EnclosesTheAreasWorkedByHand) {
    const std::vector<Corner> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The notch is 4 wide and 10 deep. At a distance of 1 it is still 2 wide, and at 2 its walls
    // meet.
    const std::vector<Corner> notched = {{0, 0}, {30, 0}, {30, 20}, {17, 20}, {17, 10}, {13, 10}, {13, 20}, {0, 20}};
    // Two squares of side 10 joined by a waist 2 high. Shrinking by 2 closes the waist and leaves
    // two separate squares of side 6.
    const std::vector<Corner> dumbbell = {{0, 0},   {10, 0},  {10, 4}, {20, 4}, {20, 0},  {30, 0},
                                          {30, 10}, {20, 10}, {20, 6}, {10, 6}, {10, 10}, {0, 10}};
    // A quarter ring of radii 2 and 10, with legs 10 long.
    const std::vector<Corner> elbow = {{10, -10}, {10, 0, kQuarter}, {0, 10}, {-10, 10},
                                       {-10, 2},  {0, 2, -kQuarter}, {2, 0},  {2, -10}};
    // With the elbow at 3 the inner radius of 2 is used up. What remains is a quarter disc of
    // radius 13 and two legs of 14 by 13, which overlap in a unit square that is counted once. The
    // outline seen edge-on keeps round ends: a strip of 10 by 2 and two half discs make 20 + π.
    const struct {
        const char* what;
        std::vector<Corner> outline;
        double distance;
        std::vector<double> areas;
    } cases[] = {
        {"clockwise shrinks", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1, {64}},
        {"no distance", square, 0, {100}},
        {"shrunk to a point", square, -5, {}},
        {"shrunk past nothing", square, -20, {}},
        {"shrunk to a line", {{0, 0}, {30, 0}, {30, 10}, {0, 10}}, -5, {}},
        {"notch narrowed", notched, 1, {32 * 22 - 2 * 10}},
        {"notch just closed", notched, 2, {34 * 24}},
        {"notch filled", notched, 3, {36 * 26}},
        {"waist cut", dumbbell, -2, {36, 36}},
        {"circle", {{5, 0, 1}, {-5, 0, 1}}, 2, {49 * kPi}},
        {"circle gone", {{5, 0, 1}, {-5, 0, 1}}, -6, {}},
        {"elbow", elbow, 1, {(121 - 1) * kPi / 4 + 2 * 10 * 11}},
        {"elbow loses its throat", elbow, 3, {169 * kPi / 4 + 2 * 14 * 13 - 1}},
        // The chord moves to y = −3 and meets the circle of radius 5 at x = ±4.
        {"arc mitred to a line", {{2, 0, 1}, {-2, 0}}, 3, {25 * (kPi - std::acos(0.6)) + 12}},
        {"seen edge-on", {{0, 0}, {10, 0}, {10, 0}, {0, 0}}, 1, {20 + kPi}},
    };
    for (const auto& c : cases) {
        for (const AcGeMatrix3d& motion :
             {AcGeMatrix3d::kIdentity, AcGeMatrix3d::rotation(1, {1, 2, 3}, {1e6, 0, 0})}) {
            AcDbPolyline outline = Closed(c.outline);
            outline.transformBy(motion);
            std::vector<double> areas;
            for (const auto& curve : Offsets(outline, c.distance))
                areas.push_back(curve->isClosed() ? Area(*curve) : -1);
            EXPECT_THAT(areas, testing::Pointwise(testing::DoubleNear(1e-5), c.areas)) << c.what;
        }
    }
}

// The corners go round the origin in steps of 40° at radii from 300 to 1000, counter-clockwise, so
// a positive distance leads outwards.
TEST(Offset, OfJaggedOutlinesGrowsAndKeepsItsDistance) {
    std::mt19937 random(11);
    const auto fraction = [&] { return static_cast<double>(random() % 1000) / 1000; };
    for (int round = 0; round < 100; ++round) {
        std::vector<Corner> corners;
        for (int i = 0; i < 9; ++i) {
            const V spoke = V(300 + 700 * fraction(), 0, 0).rotateBy(i * kTwoPi / 9, kZ);
            corners.push_back({spoke.x, spoke.y, i % 2 ? 0 : 0.4 * fraction() - 0.2});
        }
        const AcDbPolyline outline = Closed(corners);
        const double distance = 1 + 400 * fraction();

        double greatest = 0;
        // The offset may come as several curves; the one with the greatest area is used for the
        // growth check.
        for (const auto& offset : Offsets(outline, distance)) {
            greatest = std::max(greatest, Area(*offset));
            for (int i = 0; i < 40; ++i) {
                P point;
                P closest;
                offset->getPointAtDist(Length(*offset) * i / 40, point);
                outline.getClosestPointTo(point, closest);
                // Only a lower bound can be asked for, because a mitred corner stands further from
                // the outline than the distance.
                ASSERT_GT(point.distanceTo(closest), distance - 0.01) << "round " << round;
            }
        }
        // The factor of 1500 stays below the perimeter of the smallest straight-sided outline,
        // nine corners at radius 300: 9 · 2 · 300 · sin 20° ≈ 1847.
        EXPECT_GT(greatest, Area(outline) + 1500 * distance) << "round " << round;
    }
}

// Failure gives -1 and a number of curves other than one gives -2, so a failed comparison shows
// which of them happened.
double OffsetArea(const AcDbCurve& curve, double distance) {
    AcDbVoidPtrArray curves;
    if (curve.getOffsetCurves(distance, curves) != Acad::eOk) return -1;
    const Curves owned = Own(curves);
    return owned.size() == 1 ? Area(*owned[0]) : -2;
}

TEST(Offset, GoesToTheRightOfTravelSeenFromADownwardNormal) {
    AcDbPolyline square = Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    square.setNormal(-kZ);
    // The side grows from 10 to 12 and shrinks to 8. Judged from +Z, this square would run
    // clockwise and the two results would change places.
    EXPECT_NEAR(OffsetArea(square, 1), 144, 1e-9);
    EXPECT_NEAR(OffsetArea(square, -1), 64, 1e-9);

    const AcDbArc arc(P(), -kZ, 5, 0, kPi);
    AcDbVoidPtrArray curves;
    ASSERT_EQ(arc.getOffsetCurves(2, curves), Acad::eOk);
    const Curves owned = Own(curves);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_NEAR(AcDbArc::cast(owned[0].get())->radius(), 7, 1e-12);
}

}  // namespace
