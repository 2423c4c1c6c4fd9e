// The comparison that the catalogue-wide tests rest on must see real differences, and only those.
#include "module/catalogue/figure.h"

#include <gtest/gtest.h>

#include "cad/geometry/angles.h"

namespace {

Figure Curves(std::vector<GeSegment> curves) {
    Figure figure;
    figure.curves = std::move(curves);
    return figure;
}

// The side alone, without caps: 24 facets of 15°, the last of which ends where the first began.
Figure Cylinder(double radius, double startAngle) {
    const auto rim = [&](int i, double z) {
        return AcGePoint3d(radius, 0, z).rotateBy(startAngle + Radians(15) * i, AcGeVector3d::kZAxis);
    };
    Figure figure;
    for (int i = 0; i < 24; ++i) figure.faces.push_back({rim(i, 0), rim(i + 1, 0), rim(i + 1, 900), rim(i, 900)});
    return figure;
}

bool AreSame(const Figure& a, const Figure& b, Likeness likeness = Likeness::kExact) {
    return FirstDifference(a, b, likeness).empty();
}

TEST(Figure, CurvesMayBeSplitOrReversedButNotShorterOrBentTheOtherWay) {
    const AcGePoint3d a(0, 0, 0), b(40, 0, 0), c(100, 0, 0);
    const Figure line = Curves({GeSegment::Line(a, c)});
    // The same line in two pieces, split at 40 and with one of them reversed.
    EXPECT_TRUE(AreSame(line, Curves({GeSegment::Line(c, b), GeSegment::Line(a, b)})));
    EXPECT_FALSE(AreSame(line, Curves({GeSegment::Line(a, {99, 0, 0})})));
    // Nothing in the empty figure is uncovered, so this depends on the pass that looks for what is
    // lacking.
    EXPECT_FALSE(AreSame(Figure(), line));

    const auto arc = [](const AcGePoint3d& from, const AcGePoint3d& to, double bulge) {
        return Curves({GeSegment::Bulged(from, to, bulge, AcGeVector3d::kZAxis)});
    };
    // A bulge is relative to the direction of travel, so the reversed arc needs the opposite sign.
    EXPECT_TRUE(AreSame(arc(a, c, 0.5), arc(c, a, -0.5)));
    // The ends agree; the middles lie 25 to either side of the chord, 50 apart.
    EXPECT_FALSE(AreSame(arc(a, c, 0.5), arc(a, c, -0.5)));
}

TEST(Figure, ATurnedBodyMayBeFacetedAnewButNotLargerOrHoled) {
    const Figure body = Cylinder(200, 0);
    // A turn of 7° puts the new corners almost over the middles of the old facets, where the sag
    // is greatest.
    EXPECT_TRUE(AreSame(Cylinder(200, Radians(7)), body, Likeness::kTurned));
    EXPECT_FALSE(AreSame(Cylinder(200, Radians(7)), body));
    EXPECT_FALSE(AreSame(Cylinder(205, 0), body, Likeness::kTurned));

    Figure holed = body;
    holed.faces.pop_back();
    EXPECT_FALSE(AreSame(holed, body, Likeness::kTurned));
}

}  // namespace
