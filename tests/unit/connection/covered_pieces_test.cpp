#include "connection/covered_pieces.h"

#include <gtest/gtest.h>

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

}  // namespace
