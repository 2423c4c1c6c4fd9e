// The tray elbow's shape, ports, plan outline and envelope as values, on elbows worked by hand.
#include <gmock/gmock.h>

#include <cmath>

#include "cad/database/curves/polyline.h"
#include "electrical/elbow/elbow_faces.h"
#include "electrical/elbow/elbow_inner.h"
#include "electrical/elbow/elbow_plan.h"
#include "electrical/elbow/elbow_shell.h"
#include "flat_elbow.h"
#include "kernel/xdata_map.h"

namespace {

using namespace elbow;
using P = AcGePoint3d;
using V = AcGeVector3d;

constexpr double kNear = 1e-3;
const double c45 = std::sqrt(0.5);

MATCHER_P(Near, expected, "") {
    return arg.distanceTo(expected) < kNear;
}

// Dereferences the shape without a test, so the map must hold an "Elbow" code that Read accepts.
Outline OutlineOf(const TDbXDataMap& map) {
    return PlanOutline(*ElbowShape::Read(map), map);
}

// The count is separate from outline.edges because the curve can go on after the contour with
// further lines. It must not exceed the curve's length.
std::vector<P> Starts(const Outline& outline, int count) {
    std::vector<P> starts;
    for (int i = 0; i < count; ++i) starts.push_back(outline.curve[i].start);
    return starts;
}

std::vector<P> Vec(const std::array<P, 2>& points) {
    return {points.begin(), points.end()};
}

// Number and order both count: a contour that starts at another corner or runs the other way round
// fails.
testing::Matcher<std::vector<P>> ArePoints(const std::vector<P>& expected) {
    std::vector<testing::Matcher<P>> each;
    for (const P& point : expected) each.push_back(Near(point));
    return testing::ElementsAreArray(each);
}

TEST(ElbowShape, PortsByCode) {
    TDbXDataMap map = FlatElbow(0, true);
    // Each port lies L less half the width from "Mid": 500 − 100 = 400, back along the first leg
    // and on along the second.
    EXPECT_THAT(Vec(PortPoints(*ElbowShape::Read(map))), ArePoints({{600, 2000, 0}, {1000, 2400, 0}}));
    map.SetAt(L"bTransFit", 1);
    map.SetAt(L"MajBrB", 400.0);
    map.SetAt(L"MinBrB", 200.0);
    // Now each port uses its own width: 500 − 400 / 2 = 300 puts the first at x = 700, and 500 −
    // 200 / 2 = 400 leaves the second in place.
    EXPECT_THAT(Vec(PortPoints(*ElbowShape::Read(map))), ArePoints({{700, 2000, 0}, {1000, 2400, 0}}));

    // The sloping leg of code 4 ends below "Mid"; in plan it ends level with it.
    TDbXDataMap sloped;
    sloped.SetAt(L"Elbow", 4);
    sloped.SetAt(L"MajBr", V(1, 0, 0));
    sloped.SetAt(L"MinBr", V(c45, 0, -c45));
    sloped.SetAt(L"L", 1000.0);
    const ElbowShape shape = *ElbowShape::Read(sloped);
    EXPECT_THAT(Vec(PortPoints(shape)), ArePoints({{-1000, 0, 0}, {707.107, 0, -707.107}}));
    // The plan form levels the height and keeps x at 707.107: the leg is projected, not turned
    // down to its full 1000.
    EXPECT_THAT(PortPoints(shape, PortForm::kInPlan)[1], Near(P(707.107, 0, 0)));

    for (const int code : {0, 16, -1}) {
        sloped.SetAt(L"Elbow", code);
        EXPECT_FALSE(ElbowShape::Read(sloped)) << code;
    }
    // Unlike the codes above, 12 does give a shape, but both its ports fall on one point, so a
    // shape does not promise two distinct ports.
    sloped.SetAt(L"Elbow", 12);
    EXPECT_THAT(Vec(PortPoints(*ElbowShape::Read(sloped))), ArePoints({{0, 0, 0}, {0, 0, 0}}));
}

TEST(ElbowPlan, EveryCornerStyleOfTheFlatRightAngle) {
    const Outline cut = OutlineOf(FlatElbow(0, true));
    EXPECT_EQ(cut.edges, 7);
    // The inner corner would be (900, 2100), 300 from either port. The cut takes away the nearer
    // half of each wall, 150, and so runs from (900, 2250) to (750, 2100).
    EXPECT_THAT(Starts(cut, 7), ArePoints({{600, 1900, 0},
                                           {1100, 1900, 0},
                                           {1100, 2400, 0},
                                           {900, 2400, 0},
                                           {900, 2250, 0},
                                           {750, 2100, 0},
                                           {600, 2100, 0}}));
    ASSERT_TRUE(cut.ports);
    EXPECT_THAT(Vec(*cut.ports), ArePoints({{600, 2000, 0}, {1000, 2400, 0}}));

    const Outline square = OutlineOf(FlatElbow(4, true));
    EXPECT_THAT(
        Starts(square, square.edges),
        ArePoints({{600, 1900, 0}, {1100, 1900, 0}, {1100, 2400, 0}, {900, 2400, 0}, {900, 2100, 0}, {600, 2100, 0}}));

    // The outer cut leaves each leg straight for (L - B) / 2 past its port and crosses at 45°.
    const Outline bothCut = OutlineOf(FlatElbow(2, true));
    // The outer cut is parallel to the inner one and B = 200 away: x − y is −1350 along the inner
    // cut and −1067.157 along the outer, which differ by 200 · √2.
    EXPECT_THAT(bothCut.curve[1].start, Near(P(832.843, 1900, 0)));
    EXPECT_THAT(bothCut.curve[1].end, Near(P(1100, 2167.157, 0)));

    // Both arcs are about (750, 2250): radius 150 inside and 350 outside, each in the contour's own sense.
    const Outline round = OutlineOf(FlatElbow(3, true));
    EXPECT_THAT(std::vector<P>({round.curve[1].start, round.curve[1].second, round.curve[1].end}),
                ArePoints({{750, 1900, 0}, {997.487, 2002.513, 0}, {1100, 2250, 0}}));
    // The contour goes counter-clockwise, so the inner arc is walked from the second leg back to
    // the first, clockwise about its centre.
    EXPECT_THAT(std::vector<P>({round.curve[5].start, round.curve[5].second, round.curve[5].end}),
                ArePoints({{900, 2250, 0}, {856.066, 2143.934, 0}, {750, 2100, 0}}));
    EXPECT_TRUE(OutlineOf(FlatElbow(7, true)).curve.isEmpty());
}

TEST(ElbowPlan, LegsAtLessThanARadianAreMitred) {
    TDbXDataMap map = FlatElbow(0, true);
    // The first leg lies along −X from "Mid", so the legs enclose acos 0.8 = 36.87°, or 0.644
    // radians. Walls 100 off the axes then meet 100 / tan 18.43° = 300 from "Mid" in x: at 1300
    // outside and 700 inside.
    map.SetAt(L"MinBr", V(-0.8, 0.6, 0));
    const Outline mitred = OutlineOf(map);
    EXPECT_THAT(
        Starts(mitred, mitred.edges),
        ArePoints({{600, 1900, 0}, {1300, 1900, 0}, {740, 2320, 0}, {620, 2160, 0}, {700, 2100, 0}, {600, 2100, 0}}));
    // Too short for an inner corner: the ends cross first.
    map.SetAt(L"L", 200.0);
    const Outline shortLegs = OutlineOf(map);
    // The first port is now 200 − 100 = 100 from "Mid", short of the inner corner at 300. Its end
    // at x = 900 crosses the second port's, from (860, 1980) to (980, 2140), a third of the way
    // along: y = 1980 + 160 / 3 = 2033.333.
    EXPECT_THAT(Starts(shortLegs, shortLegs.edges),
                ArePoints({{900, 1900, 0}, {1300, 1900, 0}, {980, 2140, 0}, {900, 2033.333, 0}}));
}

TEST(ElbowPlan, AReducingElbowDrawsEachLegAsWideAsTheOtherPort) {
    TDbXDataMap map = FlatElbow(3, true);
    map.SetAt(L"bTransFit", 1);
    map.SetAt(L"MajBrB", 200.0);
    map.SetAt(L"MinBrB", 150.0);
    const Outline outline = OutlineOf(map);
    ASSERT_EQ(outline.edges, 8);
    // The ports step back by their own half widths, 500 − 100 = 400 and 500 − 75 = 425, although
    // the first leg is drawn 150 wide and the second 200.
    EXPECT_THAT(Vec(*outline.ports), ArePoints({{600, 2000, 0}, {1000, 2425, 0}}));
    EXPECT_THAT(outline.curve[7].start, Near(P(600, 2075, 0)));
    EXPECT_THAT(outline.curve[0].start, Near(P(600, 1925, 0)));
    EXPECT_THAT(outline.curve[2].end, Near(P(1100, 2425, 0)));
    EXPECT_THAT(outline.curve[3].end, Near(P(900, 2425, 0)));
    // The arcs are centred at (650, 2375), where the normals to the axes 50 from each port cross.
    EXPECT_THAT(*outline.centerArcPoint, Near(P(888.811, 2119.131, 0)));
    // The arcs' middle points lie on the line from the centre to "Mid": 350 out for the axis, and
    // 350 ± 87.5 for the walls, where 87.5 is the mean of the half widths 100 and 75. This one is
    // 437.5 out.
    EXPECT_THAT(*outline.cornerArcPoint, Near(P(948.514, 2055.163, 0)));
    // Both arcs run from the first leg to the second, the inner one second and the outer one sixth, so the outline is
    // no walk round the contour; the polyline is, through every corner once.
    const auto points = [&](int i) {
        return std::vector<P>({outline.curve[i].start, outline.curve[i].second, outline.curve[i].end});
    };
    EXPECT_THAT(points(1), ArePoints({{650, 2075, 0}, {829.109, 2183.098, 0}, {900, 2375, 0}}));
    EXPECT_THAT(points(5), ArePoints({{650, 1925, 0}, {948.514, 2055.163, 0}, {1100, 2375, 0}}));
    const auto polyline = OutlinePolyline(*ElbowShape::Read(map), outline);
    ASSERT_TRUE(polyline);
    std::vector<P> corners(polyline->numVerts());
    for (int i = 0; i < polyline->numVerts(); ++i) polyline->getPointAt(i, corners[i]);
    EXPECT_THAT(corners, ArePoints({{600, 1925, 0},
                                    {650, 1925, 0},
                                    {1100, 2375, 0},
                                    {1100, 2425, 0},
                                    {900, 2425, 0},
                                    {900, 2375, 0},
                                    {650, 2075, 0},
                                    {600, 2075, 0}}));
}

TEST(ElbowPlan, TheFlat135) {
    TDbXDataMap map = FlatElbow(0, true);
    map.SetAt(L"Elbow", 2);
    map.SetAt(L"MinBr", V(-c45, c45, 0));
    const Outline outline = OutlineOf(map);
    // At 135° the walls meet 100 · tan 22.5° = 41.421 beside "Mid". L = 500 is measured from the
    // inner wall's corner at x = 1041.421, so each port is 541.421 from "Mid" along its leg.
    EXPECT_THAT(Vec(*outline.ports), ArePoints({{1541.421, 2000, 0}, {617.157, 2382.843, 0}}));
    EXPECT_THAT(Starts(outline, outline.edges), ArePoints({{1541.421, 2100, 0},
                                                           {1041.421, 2100, 0},
                                                           {687.868, 2453.553, 0},
                                                           {546.447, 2312.132, 0},
                                                           {958.579, 1900, 0},
                                                           {1541.421, 1900, 0}}));
}

TEST(ElbowPlan, UprightAndSideElbows) {
    TDbXDataMap map = FlatElbow(0, true);
    map.SetAt(L"Elbow", 3);
    map.SetAt(L"MinBr", V(0, 0, 1));
    const Outline up = OutlineOf(map);
    // The band of the level leg, open where the other leg rises, and lines at its middle and at "Mid".
    EXPECT_EQ(up.edges, 3);
    // Five starts against three edges: the edge count covers the contour alone, and the two lines
    // after it start at x = 850, halfway between 600 and 1100, and at "Mid".
    EXPECT_THAT(Starts(up, 5),
                ArePoints({{1100, 2100, 0}, {600, 2100, 0}, {600, 1900, 0}, {850, 2100, 0}, {1000, 2100, 0}}));
    // The port itself, M + b·(L − H).
    EXPECT_THAT(up.ports->at(1), Near(P(1000, 2000, 400)));

    map.SetAt(L"Elbow", 6);
    map.SetAt(L"MinBr", V(-c45, 0, -c45));
    const Outline down = OutlineOf(map);
    EXPECT_EQ(down.edges, 4);
    // The second port keeps its fall of 382.843, while the contour below is level at z = 0.
    EXPECT_THAT(Vec(*down.ports), ArePoints({{1541.421, 2000, 0}, {617.157, 2000, -382.843}}));
    EXPECT_THAT(Starts(down, 4),
                ArePoints({{617.157, 1900, 0}, {1541.421, 1900, 0}, {1541.421, 2100, 0}, {617.157, 2100, 0}}));

    map.SetAt(L"Elbow", 15);
    map.SetAt(L"MinBr", V(0, 1, 0));
    const Outline outward = OutlineOf(map);
    EXPECT_EQ(outward.edges, 10);
    // Each leg is L = 500 long from the outer corner (1100, 2000) and H = 100 wide. The inner cut
    // joins the legs' middles, 250 from that corner. The last two starts belong to lines after the
    // ten edges.
    EXPECT_THAT(Starts(outward, 12), ArePoints({{1000, 2500, 0},
                                                {1100, 2500, 0},
                                                {1100, 2250, 0},
                                                {1100, 2100, 0},
                                                {1100, 2000, 0},
                                                {850, 2000, 0},
                                                {600, 2000, 0},
                                                {600, 2100, 0},
                                                {850, 2100, 0},
                                                {1000, 2250, 0},
                                                {850, 2100, 0},
                                                {600, 2100, 0}}));
}

TEST(ElbowPlan, ElbowsOnTheirSideNeverCrossThemselves) {
    TDbXDataMap map = FlatElbow(0, true);
    map.SetAt(L"Elbow", 7);
    map.SetAt(L"Mid", P(0, 0, 0));
    map.SetAt(L"MinBr", V(0, 1, 0));
    map.SetAt(L"L1", 1100.0);
    map.SetAt(L"L2", 1300.0);
    map.SetAt(L"B", 300.0);
    const Outline sideDown = OutlineOf(map);
    // The second leg is B = 300 wide and ends at L2 = 1300; the first is H = 100 high and ends at
    // L1 − B / 2 = 950. The cut joins the middles of the inner walls: x = (150 + 950) / 2 = 550
    // and y = (100 + 1300) / 2 = 700.
    EXPECT_THAT(Starts(sideDown, sideDown.edges), ArePoints({{-150, 1300, 0},
                                                             {150, 1300, 0},
                                                             {150, 700, 0},
                                                             {550, 100, 0},
                                                             {950, 100, 0},
                                                             {950, 0, 0},
                                                             {-150, 0, 0},
                                                             {-150, 100, 0},
                                                             {-150, 700, 0}}));

    // Lying flat, the inward-opening elbow shows its wall, each leg H wide.
    map.SetAt(L"Elbow", 5);
    map.SetAt(L"L", 1000.0);
    const Outline down = OutlineOf(map);
    // B does not enter here. The cut sits at L / 2 = 500 from "Mid" on either leg, not at the
    // middle of the inner wall, which would be 550.
    EXPECT_THAT(
        Starts(down, down.edges),
        ArePoints(
            {{0, 1000, 0}, {0, 0, 0}, {1000, 0, 0}, {1000, 100, 0}, {500, 100, 0}, {100, 500, 0}, {100, 1000, 0}}));
}

TEST(ElbowEnvelope, CornersAndBox) {
    TDbXDataMap map = FlatElbow(0, true);
    map.SetAt(L"Mid", P(0, 0, 0));
    map.SetAt(L"L", 1000.0);
    map.SetAt(L"B", 300.0);
    const auto envelope = EnvelopeOf(*ElbowShape::Read(map));
    ASSERT_TRUE(envelope);
    // Only the first seven corners, the ring at z = 0, are compared. Ports are at 1000 − 150 =
    // 850, and the cut starts (1000 − 300) / 2 = 350 past them, at 500.
    EXPECT_THAT(std::vector<P>(envelope->corners.begin(), envelope->corners.begin() + 7), ArePoints({{-850, -150, 0},
                                                                                                     {150, -150, 0},
                                                                                                     {150, 850, 0},
                                                                                                     {-150, 850, 0},
                                                                                                     {-150, 500, 0},
                                                                                                     {-500, 150, 0},
                                                                                                     {-850, 150, 0}}));
    EXPECT_EQ(envelope->faces.size(), 13u);

    map.SetAt(L"MinBr", V(-1, 0, 0));
    // The second leg now folds back over the first, along −X from "Mid", so their walls are
    // parallel and never meet in a corner. The map still reads as a shape; only the envelope is
    // missing.
    EXPECT_FALSE(EnvelopeOf(*ElbowShape::Read(map)));
}

}  // namespace

namespace {

/// The centre-line elements, each as its start and end.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> InnerLines(const TDbXDataMap& map) {
    TComplexCurve lines;
    AddInnerLines(*ElbowShape::Read(map), map, lines);
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> ends;
    for (const TDb::TCurveElement& line : lines) ends.push_back({line.start, line.end});
    return ends;
}

TEST(ElbowInnerLines, UprightCentreLinesNeedTheKeysThatPlaceThem) {
    // A downward elbow standing in ZX: its first leg from "Mid" out along +X, the second up.
    TDbXDataMap down;
    down.SetAt(L"Elbow", 5);
    down.SetAt(L"Mid", P(0, 0, 0));
    down.SetAt(L"MajBr", V(1, 0, 0));
    down.SetAt(L"MinBr", V(0, 0, 1));
    down.SetAt(L"MajNor", V(0, 0, 1));
    down.SetAt(L"MinNor", V(1, 0, 0));
    down.SetAt(L"L", 1000.0);
    down.SetAt(L"HasCenLine", 1);
    const auto lines = InnerLines(down);
    // Only the level leg gets a line, drawn from its far end to "Mid"; the rising leg adds none.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].first, Near(P(1000, 0, 0)));
    EXPECT_THAT(lines[0].second, Near(P(0, 0, 0)));
    // Without the length there is no line at all, rather than one of zero length at "Mid".
    down.Remove(L"L");
    EXPECT_TRUE(InnerLines(down).empty());

    // An upward elbow lying flat draws both legs' centre lines, L - H long, only with its height.
    TDbXDataMap up = down;
    up.SetAt(L"Elbow", 3);
    up.SetAt(L"MinBr", V(0, 1, 0));
    // The copy was taken after "L" had been removed, so the length has to be set again.
    up.SetAt(L"L", 1000.0);
    up.SetAt(L"B", 300.0);
    up.SetAt(L"H", 100.0);
    const auto flat = InnerLines(up);
    // The lines follow the path through the elbow: the first starts at the far end of its leg,
    // 1000 − 100 = 900 from "Mid" along −X, and the second ends 900 up +Y.
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_THAT(flat[0].first, Near(P(-900, 0, 0)));
    EXPECT_THAT(flat[1].second, Near(P(0, 900, 0)));
    up.Remove(L"H");
    EXPECT_TRUE(InnerLines(up).empty());
}

}  // namespace
