/*
 * Checks projection onto a section plane with numbers small enough to work out by hand. The tests
 * share the plane x = 100 from `Cut`, whose view vector sets both the direction of projection and
 * the side that is cut away.
 */
#include "kernel/section.h"

#include <gmock/gmock.h>

#include "cad/database/entities/face.h"

namespace {

using testing::ElementsAre;
using P = AcGePoint3d;

/// The plane x = 100, seen towards +x.
QXGeSectionPlane Cut(const AcGeVector3d& view = {1, 0, 0}) {
    return {AcDbFace({100, 0, 0}, {100, 0, 1}, {100, 1, 1}, {100, 1, 0}), view};
}

TEST(Section, AFaceBeyondTheCutIsProjectedAlongTheView) {
    const QXGePoly2D face{{130, 0, 0}, {150, 10, 0}, {150, 10, 5}};
    QXGePoly2D outline;
    // Minus the distance to the nearest vertex: 100 - 130 = -30, where the other two would give
    // -50.
    EXPECT_DOUBLE_EQ(SectionUtility::Projection_poly2plane(Cut(), face, outline), -30);
    EXPECT_THAT(outline.Points(), ElementsAre(P(100, 0, 0), P(100, 10, 0), P(100, 10, 5)));
    EXPECT_TRUE(outline.IsClosed());

    // With a slanting view, (150, 10, 0) goes back 50 in x and in y alike, to (100, -40, 0).
    SectionUtility::Projection_poly2plane(Cut({1, 1, 0}), face, outline);
    EXPECT_THAT(outline.Points(), ElementsAre(P(100, -30, 0), P(100, -40, 0), P(100, -40, 5)));
}

TEST(Section, TheCutTakesAwayWhatIsOnTheEyesSide) {
    // The height is x / 10, so the plane cuts this face at z = 10. Looking towards +x keeps z from
    // 10 to 20, and the reversed view keeps 0 to 10.
    const QXGePoly2D slope{{0, 0, 0}, {200, 0, 20}, {200, 10, 20}, {0, 10, 0}};
    QXGePoly2D outline;
    EXPECT_EQ(SectionUtility::Projection_poly2plane(Cut(), slope, outline), 0);
    EXPECT_THAT(outline.Points(), ElementsAre(P(100, 0, 10), P(100, 0, 20), P(100, 10, 20), P(100, 10, 10)));
    SectionUtility::Projection_poly2plane(Cut({-1, 0, 0}), slope, outline);
    EXPECT_THAT(outline.Points(), ElementsAre(P(100, 0, 0), P(100, 0, 10), P(100, 10, 10), P(100, 10, 0)));
}

TEST(Section, EdgeOnAndCutOffFacesComeOutEmpty) {
    const QXGePoly2D cases[] = {{{0, 0, 3}, {200, 0, 3}, {200, 10, 3}, {0, 10, 3}},
                                {{50, 0, 0}, {50, 10, 0}, {50, 10, 10}},
                                {{50, 0, 0}, {100, 10, 0}, {100, 10, 10}},
                                // A wall bent along the view: its projection folds back along an L and covers nothing.
                                {{150, 0, 0}, {150, 0, 10}, {150, 20, 10}, {170, 20, 10}, {170, 0, 10}, {170, 0, 0}},
                                {}};
    for (const QXGePoly2D& face : cases) {
        // Begun with a point in it, so that a call that leaves the outline untouched fails.
        QXGePoly2D outline{{1, 1, 1}};
        SectionUtility::Projection_poly2plane(Cut(), face, outline);
        EXPECT_EQ(outline.Length(), 0);
    }
}

TEST(Section, AFaceWithASpikeKeepsItsOutline) {
    // Out to the spike's tip and back on the way round: the spike retraces itself, the rest of the face does not.
    const QXGePoly2D face{{150, 0, 0}, {150, 10, 0}, {150, 20, 5}, {150, 10, 0}, {150, 10, 10}, {150, 0, 10}};
    QXGePoly2D outline;
    SectionUtility::Projection_poly2plane(Cut(), face, outline);
    EXPECT_EQ(outline.Length(), 6);
}

TEST(Section, ASegmentMeetsTheCutOnlyWhereItPiercesIt) {
    QXGeLine projected;
    P meeting;
    EXPECT_EQ(SectionUtility::Projection_line2plane(Cut(), {{0, 0, 0}, {400, 40, 0}}, projected, meeting), 1);
    EXPECT_EQ(meeting, P(100, 10, 0));
    EXPECT_EQ(SectionUtility::Projection_line2plane(Cut(), {{200, 0, 0}, {400, 70, 0}}, projected, meeting), 0);
    EXPECT_EQ(projected.end, P(100, 70, 0));
    // A segment lying in the plane does not pierce it: the result is 0, and `meeting` still holds
    // the point from the first call.
    EXPECT_EQ(SectionUtility::Projection_line2plane(Cut(), {{100, 0, 0}, {100, 5, 0}}, projected, meeting), 0);
    EXPECT_EQ(meeting, P(100, 10, 0));
}

}  // namespace
