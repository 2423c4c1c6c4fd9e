// The geometry that every tray fitting shares: rounded corners, the polyline round an outline, edges at ports and the
// pieces of 3D bodies.
#include <gmock/gmock.h>

#include <functional>

#include "cad/database/curves/polyline.h"
#include "cad/database/entities/face.h"
#include "cad/editor/host.h"
#include "cad/geometry/angles.h"
#include "electrical/common/corners.h"
#include "electrical/common/outlines.h"
#include "electrical/common/solids.h"
#include "kernel/draw_stream.h"

namespace {

using P = AcGePoint3d;
using V = AcGeVector3d;

constexpr double kTol = 1e-9;

void ExpectNear(const P& actual, const P& expected, double tolerance = 1e-6) {
    EXPECT_LT(actual.distanceTo(expected), tolerance) << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// Closes the last corner back to the first, so four corners give four elements.
TComplexCurve Ring(std::initializer_list<P> corners) {
    TComplexCurve chain;
    AppendRing(corners, {}, chain);
    return chain;
}

TEST(TrayCorners, AQuarterCircleBulgesTowardsTheReference) {
    // The chord from (100, 0) to (0, 100) with the corner at the origin: the centre is (100, 100), the radius 100.
    const P middle = tray::ArcMidPoint(P(100, 0, 0), P(0, 100, 0), P(0, 0, 0));
    // The arc's middle lies 100 from (100, 100) on the diagonal towards the origin, so each
    // coordinate is 100 − 70.711 = 29.289.
    const double offCentre = 100 - 100 * std::sqrt(0.5);
    ExpectNear(middle, P(offCentre, offCentre, 0));
    // The inside corner of 90°: the same arc.
    ExpectNear(tray::ArcCornerPoint(P(100, 0, 0), P(0, 100, 0), P(0, 0, 0), kPi / 2), middle);
}

TEST(TrayCorners, ACornerOfNoLengthAnswersAFiniteValue) {
    // The corner coincides with the arc's start, so one leg has neither length nor direction. No
    // value is pinned; the check only rules out NaN and infinity, which dividing by that length
    // would give.
    const P point = tray::ArcCornerPoint(P(0, 0, 0), P(0, 100, 0), P(0, 0, 0), kPi / 2);
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
}

TEST(TrayCorners, TheStripFansFromTheArcToTheApex) {
    // A chord of 100·√2 whose apex lies on its bisector: the centre lies 70.71 beyond the chord, the radius is 100 and
    // the arc's middle is 100 − 70.71 = 29.29 from the chord, towards the apex.
    const P start(100, 0, 0);
    const P end(0, 100, 0);
    const P apex(-50, -50, 0);
    std::vector<Quad> faces;
    tray::MakeArcStripFaces(start, end, apex, faces);
    ASSERT_EQ(faces.size(), 10u);
    ExpectNear(faces.front()[0], start);
    ExpectNear(faces.back()[1], end);
    const double fromChord = 100 - 100 * std::sqrt(0.5);
    // Five of the ten steps reach the arc's middle: the chord's middle (50, 50) moved 29.289
    // towards the apex, which is (29.289, 29.289).
    ExpectNear(faces[5][0], P(50, 50, 0) - V(1, 1, 0).normal() * fromChord);
    // Each face is a triangle held as a quad, with the apex in both of its last corners.
    for (const Quad& face : faces) {
        ExpectNear(face[2], apex);
        ExpectNear(face[3], apex);
        EXPECT_NEAR(face[0].distanceTo(P(100, 100, 0)), 100, 1e-9);
    }
}

TEST(TrayOutlines, AnEdgeWithinAThousandthOfAPortIsRemoved) {
    // The port lies just outside the middle of the lower edge. The limit itself is excluded:
    // 0.000999 removes the edge and leaves three elements, 0.001 leaves all four.
    for (const auto& [gap, removed] : {std::pair(0.000999, true), {0.001, false}}) {
        TComplexCurve square = Ring({P(0, 0, 0), P(100, 0, 0), P(100, 100, 0), P(0, 100, 0)});
        EXPECT_EQ(tray::RemoveEdgeAt(P(50, -gap, 0), square), removed) << gap;
        EXPECT_EQ(square.length(), removed ? 3 : 4);
    }
}

TEST(TrayOutlines, TwoPortsOnOneEdgeRemoveTwoElements) {
    // The bottom edge is there twice, once alone and once in the ring, five elements in all. A
    // call takes out one element, so the second port still finds its edge, the third finds none
    // and three remain.
    TComplexCurve outline;
    outline.append(LineElement(P(0, 0, 0), P(100, 0, 0)));
    AppendRing({P(0, 0, 0), P(100, 0, 0), P(100, 100, 0), P(0, 100, 0)}, {}, outline);
    EXPECT_TRUE(tray::RemoveEdgeAt(P(20, 0, 0), outline));
    EXPECT_TRUE(tray::RemoveEdgeAt(P(80, 0, 0), outline));
    EXPECT_FALSE(tray::RemoveEdgeAt(P(50, 0, 0), outline));
    EXPECT_EQ(outline.length(), 3);
}

TEST(TrayOutlines, ThePolylineTurnsClockwiseAtItsSecondCorner) {
    // Counter-clockwise from above: (p0 − p1) × (p2 − p1) points down, so the polyline lies at minus the outline's z.
    const TComplexCurve square = Ring({P(0, 0, 50), P(100, 0, 50), P(100, 100, 50), P(0, 100, 50)});
    const auto polyline = tray::PolylineFromCurves(square, 4);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(polyline->numVerts(), 4);
    EXPECT_TRUE(polyline->normal().isEqualTo(V(0, 0, -1)));
    EXPECT_NEAR(polyline->elevation(), -50, kTol);
    EXPECT_TRUE(polyline->isClosed());
    // The vertices come back in world coordinates, at z = 50, although the elevation along the
    // downward normal is −50.
    for (int i = 0; i < 4; ++i) {
        P vertex;
        polyline->getPointAt(i, vertex);
        ExpectNear(vertex, square[i].start);
    }
}

TEST(TrayOutlines, CollinearLeadingCornersAreSkippedForTheNormal) {
    // The first three starts lie on one line; the fourth gives the plane.
    TComplexCurve outline;
    // At the second corner (p0 − p1) × (p2 − p1) = (−50, 0, 0) × (50, 0, 0) is zero and gives no
    // direction, so a later corner has to supply the normal.
    AppendRing({P(0, 0, 0), P(50, 0, 0), P(100, 0, 0), P(100, 100, 0), P(0, 100, 0)}, {}, outline);
    const auto polyline = tray::PolylineFromCurves(outline, outline.length());
    ASSERT_TRUE(polyline);
    EXPECT_TRUE(polyline->normal().isEqualTo(V(0, 0, -1)));
}

TEST(TrayOutlines, QuarterCirclesBulgeAboutTheNormalAndLinesStayStraight) {
    TComplexCurve outline;
    outline.append(LineElement(P(0, 0, 0), P(100, 0, 0)));
    outline.append(ArcElement(P(100, 0, 0), P(100 + 50 * std::sqrt(0.5), 50 - 50 * std::sqrt(0.5), 0), P(150, 50, 0)));
    outline.append(LineElement(P(150, 50, 0), P(0, 50, 0)));
    const auto polyline = tray::PolylineFromCurves(outline, 3, tray::Arcs::kQuarterCircles);
    ASSERT_TRUE(polyline);
    double bulges[3];
    for (int i = 0; i < 3; ++i) polyline->getBulgeAt(i, bulges[i]);
    EXPECT_EQ(bulges[0], 0);
    // A bulge is the tangent of a quarter of the swept angle: 90° / 4 = 22.5°, which gives
    // 0.41421.
    EXPECT_NEAR(bulges[1], std::tan(kPi / 8), kTol);
    EXPECT_EQ(bulges[2], 0);
}

// An open path of three points has two elements and so only two starts, too few for a plane. The
// answer is null, which a caller must check.
TEST(TrayOutlines, AChainOfTwoGivesNoPolyline) {
    TComplexCurve two;
    AppendPath({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)}, {}, two);
    EXPECT_FALSE(tray::PolylineFromCurves(two, 2));
}

QXGiExplodeDraw::Entities Drawn(const std::function<void(QXGiExplodeDrawBase&)>& draw) {
    QXGiExplodeDraw stream;
    draw(stream);
    return stream.Take();
}

// The cast answers null for an entity that is not a face, so others drop out without a failure.
// The drawing order is kept, and the tests index by it.
std::vector<Quad> FacesOf(const QXGiExplodeDraw::Entities& entities) {
    std::vector<Quad> faces;
    for (const auto& entity : entities) {
        if (const auto* face = AcDbFace::cast(entity.get())) faces.push_back(CornersOf(*face));
    }
    return faces;
}

TEST(TraySolids, AnExtrudedQuadIsAClosedBoxOfSixFaces) {
    const Host host;
    const tray::Profile profile = {P(0, 0, 0), P(100, 0, 0), P(0, 30, 0), P(100, 30, 0)};
    const auto faces = FacesOf(Drawn([&](auto& stream) { tray::DrawExtrudedQuad(profile, V(0, 0, 10), stream); }));
    ASSERT_EQ(faces.size(), 6u);
    // The band: the profile, the side from q2–q3, the moved profile, the side from q0–q1; then the two ends.
    EXPECT_EQ(faces[0], (Quad{P(0, 0, 0), P(100, 0, 0), P(100, 30, 0), P(0, 30, 0)}));
    EXPECT_EQ(faces[2], (Quad{P(0, 30, 10), P(100, 30, 10), P(100, 0, 10), P(0, 0, 10)}));
    EXPECT_EQ(faces[4], (Quad{P(100, 0, 0), P(100, 30, 0), P(100, 30, 10), P(100, 0, 10)}));
    EXPECT_EQ(faces[5], (Quad{P(0, 0, 0), P(0, 30, 0), P(0, 30, 10), P(0, 0, 10)}));
}

TEST(TraySolids, AQuadRunsAlongOneEdgeAndBackAlongTheOther) {
    const Host host;
    const P a(0, 0, 0), b(100, 0, 0), c(0, 0, 50), d(100, 0, 50);
    const auto faces = FacesOf(Drawn([&](auto& stream) { tray::DrawQuad({a, b, c, d}, stream); }));
    // d comes before c because the input lists both edges in the same direction, while a walk
    // round the quad returns along the second.
    EXPECT_THAT(faces, testing::ElementsAre(Quad{a, b, d, c}));
}

TEST(TraySolids, TheBoxOfFacesIsExactAndLeftAloneWithoutFaces) {
    AcDbExtents box(P(-1, -1, -1), P(1, 1, 1));
    EXPECT_EQ(tray::GetFacesBox({}, box), 0);
    EXPECT_EQ(box.maxPoint(), P(1, 1, 1));
    // A triangle shrunk to one point shows that the old box is replaced, not grown, and gets no
    // margin: both corners become (5, 6, 7).
    const std::vector<Quad> one = {Triangle(P(5, 6, 7), P(5, 6, 7), P(5, 6, 7))};
    EXPECT_EQ(tray::GetFacesBox(one, box), 1);
    EXPECT_EQ(box.minPoint(), P(5, 6, 7));
    EXPECT_EQ(box.maxPoint(), P(5, 6, 7));
}

}  // namespace
