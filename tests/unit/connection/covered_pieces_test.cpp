#include "connection/covered_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "cad/geometry/tolerance.h"

namespace {

/// A strip along the Y axis, from x = -100 to x = 100.
CoveringShape Strip(double z) {
    const Quad face = RectangleAbout({0, 0, z}, {100, 0, 0}, {0, 2000, 0});
    CoveringShape strip{{}, {face}};
    AppendRing(face, {}, strip.outline);
    return strip;
}

TComplexCurve PiecesUnder(const CoveringShape& above, const TDb::TCurveElement& element) {
    TComplexCurve curves;
    curves.append(element);
    TComplexCurve pieces;
    AppendCoveredPieces(curves, above, pieces);
    return pieces;
}

TEST(CoveredPieces, ALineIsCutAtTheOutlineAndKeepsOnlyItsMarker) {
    const auto pieces = PiecesUnder(Strip(500), LineElement({500, 0, 0}, {-500, 0, 0}, {.marker = -1, .width = 3}));
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_EQ(pieces[0].start, AcGePoint3d(100, 0, 0));
    EXPECT_EQ(pieces[0].second, AcGePoint3d(-100, 0, 0));
    EXPECT_TRUE(IsLine(pieces[0]));
    EXPECT_EQ(pieces[0].covered, 1);
    EXPECT_EQ(pieces[0].marker, -1);
    EXPECT_EQ(pieces[0].width, 0);
}

TEST(CoveredPieces, AnArcStaysAnArc) {
    const auto pieces = PiecesUnder(Strip(500), ArcElement({260, 0, 0}, {0, 260, 0}, {-260, 0, 0}));
    ASSERT_EQ(pieces.length(), 1);
    EXPECT_EQ(pieces[0].start, AcGePoint3d(100, 240, 0));
    EXPECT_EQ(pieces[0].second, AcGePoint3d(0, 260, 0));
    EXPECT_EQ(pieces[0].end, AcGePoint3d(-100, 240, 0));
}

TEST(CoveredPieces, OnlyWhatIsClearlyLowerIsCovered) {
    const struct {
        AcGePoint3d start, end;
        int pieces;
    } cases[] = {
        {{-500, 0, -0.2}, {500, 0, -0.2}, 1}, {{-500, 0, -0.18}, {500, 0, -0.18}, 0},
        {{-500, 0, 300}, {500, 0, 300}, 0},   {{-50, 0, -300}, {50, 0, -300}, 1},
        {{200, 0, -300}, {500, 0, -300}, 0},  {{-900, 0, 400}, {300, 0, -200}, 1},
        {{-300, 0, 200}, {900, 0, -400}, 0},
    };
    for (const auto& [start, end, pieces] : cases) {
        EXPECT_EQ(PiecesUnder(Strip(0), LineElement(start, end)).length(), pieces) << start.x << " " << start.z;
    }
}

// The faces tested one after another, from one set of tests: a point of no area and an upright face are in line with
// nothing; a face that slopes as z = 100 + 2x decides for the points whose foot on it falls within it, even under a
// flat face above; the flat face at z = 500 decides for the rest, its rim included.
TEST(CoveredPieces, TheFirstFaceInLineWithAPointDecides) {
    const AcGePoint3d spot(50, 50, 50);
    const std::vector<Quad> faces = {
        {spot, spot, spot, spot},
        {AcGePoint3d(0, 0, 0), AcGePoint3d(100, 0, 0), AcGePoint3d(100, 0, 1000), AcGePoint3d(0, 0, 1000)},
        {AcGePoint3d(0, 0, 100), AcGePoint3d(100, 0, 300), AcGePoint3d(100, 100, 300), AcGePoint3d(0, 100, 100)},
        RectangleAbout({50, 50, 500}, {50, 0, 0}, {0, 50, 0}),
    };
    // A point (50, 50, z) has its foot on the sloping face at (50 + 2(z - 200)/5, 50, z - (z - 200)/5), within it for
    // z from 75 to 325; the foot of (x, 50, 0) lies at x/5 - 40, outside it for x below 200.
    const struct {
        AcGePoint3d point;
        bool isUnder;
    } cases[] = {
        {{50, 50, 150}, true},   // the sloping face's foot at (30, 50, 160), 10 above
        {{50, 50, 200}, false},  // on the sloping face, though the flat one lies 300 above
        {{50, 50, 300}, false},  // its foot at (90, 50, 280), below the point
        {{50, 50, 0}, true},     // past the sloping face: the flat one, 500 above
        {{50, 0, 0}, true},      // on the flat face's rim, and on the upright face's plane
        {{150, 50, 0}, false},   // beside every face
        {{50, 50, 499.9}, false}, {{50, 50, 499.7}, true}, {{50, 50, 600}, false},
    };
    const FaceTests tests(faces);
    // The upright face's top, though no point is ever in line with that face.
    EXPECT_EQ(tests.Highest(), 1000);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [point, isUnder] : cases) {
            EXPECT_EQ(tests.IsUnder(point), isUnder) << point.x << " " << point.y << " " << point.z;
        }
    }
    EXPECT_EQ(FaceTests({}).Highest(), -HUGE_VAL);
    EXPECT_FALSE(FaceTests({}).IsUnder({0, 0, -1000}));
}

// Whether a face is upright is asked under the tolerance of each question, whichever made the tests. A face that leans
// from upright by 1 in 100, in the plane z = 100x, has the unit normal (-100, 0, 1) / √10001, whose z, 0.0099995, is
// within a tolerance of 0.1 but not of 1e-6. The point (105, 50, 499) lies 1 below its foot (5, 50, 500) on the face.
TEST(CoveredPieces, AFaceIsUprightByTheToleranceOfEachQuestion) {
    const std::vector<Quad> faces = {
        {AcGePoint3d(0, 0, 0), AcGePoint3d(0, 100, 0), AcGePoint3d(10, 100, 1000), AcGePoint3d(10, 0, 1000)},
    };
    const AcGePoint3d point(105, 50, 499);
    for (const bool coarseFirst : {false, true}) {
        const FaceTests tests(faces);
        for (const bool coarse : {coarseFirst, !coarseFirst, coarseFirst}) {
            std::optional<TTempGeTol> tolerance;
            if (coarse) tolerance.emplace(0.1);
            EXPECT_EQ(tests.IsUnder(point), !coarse) << "coarse first " << coarseFirst << ", coarse " << coarse;
        }
    }
}

/// Where two chains differ in a point, to the bit, or in a flag.
std::string Difference(const TComplexCurve& found, const TComplexCurve& expected) {
    if (found.length() != expected.length()) {
        return std::to_string(found.length()) + " pieces, not " + std::to_string(expected.length());
    }
    const auto bits = [](const AcGePoint3d& point) {
        return std::array{std::bit_cast<std::uint64_t>(point.x), std::bit_cast<std::uint64_t>(point.y),
                          std::bit_cast<std::uint64_t>(point.z)};
    };
    for (int i = 0; i < found.length(); ++i) {
        const TDb::TCurveElement& a = found[i];
        const TDb::TCurveElement& b = expected[i];
        const bool same = bits(a.start) == bits(b.start) && bits(a.second) == bits(b.second) &&
                          bits(a.end) == bits(b.end) && a.covered == b.covered && a.marker == b.marker;
        if (!same) return "piece " + std::to_string(i) + " differs";
    }
    return "";
}

/// Seeded covers and the lines under them. A rectangle in line with the axes is the case that matters: a line that
/// runs along one of its sides, as a duct does under a tray's side, has a box that only touches those of the two sides
/// across it, yet is cut where it meets them, at the corners. Such a line also lies a little off the side, within the
/// point tolerance either way, and the others cross the rectangle anywhere.
class CoveredPiecesSearch : public testing::TestWithParam<unsigned> {
protected:
    double Uniform(double low, double high) { return std::uniform_real_distribution(low, high)(random_); }

    /// Half of the rectangle, along an axis or turned.
    AcGeVector3d Half(double length, double angle) { return {length * std::cos(angle), length * std::sin(angle), 0}; }

    std::mt19937 random_{GetParam()};
};

TEST_P(CoveredPiecesSearch, FindsWithTheBoxesWhatItFindsWithout) {
    const double tolerance = AcGeContext::gTol.equalPoint();
    const double offsets[] = {0, tolerance / 2, -tolerance / 2, tolerance * 0.9, -tolerance * 0.9};
    int touchingCut = 0;
    for (int cover = 0; cover < 20; ++cover) {
        const double angle = cover % 2 == 0 ? 0 : Uniform(0, 2 * M_PI);
        const AcGePoint3d center(Uniform(-5e5, 5e5), Uniform(-5e4, 5e4), Uniform(300, 900));
        const Quad face =
            RectangleAbout(center, Half(Uniform(50, 800), angle), Half(Uniform(50, 800), angle + M_PI / 2));
        CoveringShape above{{}, {face}};
        AppendRing(face, {}, above.outline);

        TComplexCurve lines;
        for (int side = 0; side < 4; ++side) {
            const AcGePoint3d& from = face[side];
            const AcGePoint3d& to = face[(side + 1) % 4];
            const AcGeVector3d along = (to - from).normal();
            const AcGeVector3d across = AcGeVector3d::kZAxis.crossProduct(along);
            for (const double offset : offsets) {
                const AcGePoint3d start = from - along * Uniform(1, 500) + across * offset;
                const AcGePoint3d end = to + along * Uniform(1, 500) + across * offset;
                lines.append(LineElement({start.x, start.y, 0}, {end.x, end.y, 0}, {.marker = side}));
            }
        }
        for (int line = 0; line < 8; ++line) {
            const AcGePoint3d start(center.x + Uniform(-1500, 1500), center.y + Uniform(-1500, 1500), -100);
            const AcGePoint3d end(center.x + Uniform(-1500, 1500), center.y + Uniform(-1500, 1500), 0);
            lines.append(LineElement(start, end, {.marker = 9}));
        }

        TComplexCurve nearby, every;
        AppendCoveredPieces(lines, above, nearby, EdgeSearch::kNearby);
        AppendCoveredPieces(lines, above, every, EdgeSearch::kEvery);
        EXPECT_EQ(Difference(nearby, every), "") << "cover " << cover;

        // The lines along a side in line with the axes are cut at its corners, so that only their middles are covered.
        for (int i = 0; i < every.length() && angle == 0; ++i) {
            const auto atCorner = [&](const AcGePoint3d& point) {
                return std::ranges::any_of(face, [&](const AcGePoint3d& corner) {
                    return AcGePoint3d(corner.x, corner.y, 0).distanceTo(point) < 2 * tolerance;
                });
            };
            touchingCut += every[i].marker < 4 && atCorner(every[i].start) && atCorner(every[i].end);
        }
    }
    EXPECT_GT(touchingCut, 0) << "no line along a side was cut where its box touches those of the sides across it";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CoveredPiecesSearch, testing::Range(1U, 9U));

}  // namespace
