// What a tee draws and measures, with the numbers worked from its ports.
#include <numeric>

#include "cad/geometry/angles.h"
#include "tee_test.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

/// Twice the area enclosed by the points, seen from +Z.
double Area(const std::vector<AcGePoint3d>& ring) {
    double twice = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const AcGePoint3d& a = ring[k];
        const AcGePoint3d& b = ring[(k + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

double FacesArea(const std::vector<AcGePoint3d>& corners) {
    double area = 0;
    for (std::size_t k = 0; k + 3 < corners.size(); k += 4) {
        area += Area({corners[k], corners[k + 1], corners[k + 2], corners[k + 3]});
    }
    return area;
}

/// The ends of each line of the outline that lies on that layer.
std::vector<std::vector<AcGePoint3d>> LinesOn(const JsonView& outline, std::string_view layer) {
    std::vector<std::vector<AcGePoint3d>> lines;
    for (const JsonView& element : outline.Items()) {
        const bool on = element["layer"].IsNull() ? layer.empty() : element["layer"].Text() == layer;
        if (on) lines.push_back({element["points"][0].Point(), element["points"][2].Point()});
    }
    return lines;
}

TEST_F(TeeTest, ANormalTeeIsOutlinedFromItsPortCorners) {
    AddTee("tee");
    // Side B is +Y: the branch's walls at x = 450 and 750 meet the main wall at y = 250.
    const JsonView outline = Ask("tee", "outline");
    EXPECT_THAT(LinesOn(outline, "ends"),
                ElementsAre(PointsAre({{0, -250, 0}, {0, 250, 0}}), PointsAre({{450, 700, 0}, {750, 700, 0}}),
                            PointsAre({{1200, 250, 0}, {1200, -250, 0}})));
    // Six walls: the far wall closes on the start corner with a piece of no length.
    EXPECT_THAT(LinesOn(outline, ""), SizeIs(6));

    const std::vector<AcGePoint3d> polyline = AskPoints("tee", "polyline");
    EXPECT_THAT(polyline, PointsAre({{0, -250, 0},
                                     {0, 250, 0},
                                     {450, 250, 0},
                                     {450, 700, 0},
                                     {750, 700, 0},
                                     {750, 250, 0},
                                     {1200, 250, 0},
                                     {1200, -250, 0},
                                     {0, -250, 0}}));
    // The main run, 1200 by 500, and the branch's neck, 300 by 450.
    EXPECT_NEAR(Area(polyline), 735000, 1e-6);
    EXPECT_NEAR(FacesArea(AskPoints("tee", "faces")), 735000, 1e-6);
}

TEST_F(TeeTest, PlanFacesAreEachStylesOwnQuadrilaterals) {
    // The normal tee: the start collar, the branch's neck, the end part and the triangle between them.
    AddTee("normal");
    EXPECT_THAT(AskPoints("normal", "faces"), PointsAre({{0, -250, 0},
                                                         {0, 250, 0},
                                                         {450, 250, 0},
                                                         {0, -250, 0},
                                                         {450, 250, 0},
                                                         {450, 700, 0},
                                                         {750, 700, 0},
                                                         {750, 250, 0},
                                                         {750, 250, 0},
                                                         {1200, 250, 0},
                                                         {1200, -250, 0},
                                                         {0, -250, 0},
                                                         {450, 250, 0},
                                                         {750, 250, 0},
                                                         {0, -250, 0},
                                                         {0, -250, 0}}));
    // Mitred with 50 collars: B0' = (50, 250) and A2' = (450, 650) cut the mitre; the far wall meets the main run at
    // (750, 250).
    AddTee("mitred", R"("I4": 2, "R0": 50.0)");
    EXPECT_THAT(AskPoints("mitred", "faces"),
                PointsAre({{0, -250, 0},    {0, 250, 0},   {50, 250, 0},  {0, -250, 0},  {50, 250, 0},
                           {750, 250, 0},   {0, -250, 0},  {0, -250, 0},  {750, 250, 0}, {1200, 250, 0},
                           {1200, -250, 0}, {0, -250, 0},  {50, 250, 0},  {450, 650, 0}, {750, 250, 0},
                           {750, 250, 0},   {450, 650, 0}, {450, 700, 0}, {750, 700, 0}, {750, 250, 0}}));
    // Rounded: the first corner, radius 300 about (150, 550), turns a quarter (five inner points at π/12); the
    // second, radius 600 about the same centre from (750, 550) to (669.6, 250), turns 30° (one inner point). Four
    // quadrilaterals, a strip of two and four triangles to the second corner's branch end, the last from the first
    // corner's point at −15° about its centre.
    AddTee("rounded", R"("I4": 3, "R0": 50.0, "R21": 1.5)");
    const std::vector<AcGePoint3d> rounded = AskPoints("rounded", "faces");
    ASSERT_THAT(rounded, SizeIs(40));
    EXPECT_THAT(std::vector(rounded.begin(), rounded.begin() + 4),
                PointsAre({{0, -250, 0}, {0, 250, 0}, {150, 250, 0}, {50, -250, 0}}));
    EXPECT_THAT(std::vector(rounded.end() - 4, rounded.end()),
                PointsAre({{150 + 300 * std::cos(kPi / 12), 550 - 300 * std::sin(kPi / 12), 0},
                           {450, 550, 0},
                           {750, 550, 0},
                           {750, 550, 0}}));
}

TEST_F(TeeTest, AYWithoutCollarsRoundsItsCornersOnThePortWalls) {
    // No "R0": the start wall y = 250 meets the branch's near wall x = 450 at (450, 250); the first inner arc, of
    // radius 150 (the narrower branch's half width), ends at (450, 400) with its middle 212.13 − 150 along the
    // bisector (−1, 1)/√2.
    AddTee("y", R"("I4": 5, "R21": 1.0)");
    const double m = (std::hypot(150.0, 150.0) - 150) / std::sqrt(2.0);
    const JsonView outline = Ask("y", "outline");
    bool arc = false;
    for (const JsonView& element : outline.Items()) {
        const auto p = element["points"].Points();
        arc = arc || (p[0].distanceTo({0, 250, 0}) < 1e-6 && p[1].distanceTo({450 - m, 250 + m, 0}) < 1e-6 &&
                      p[2].distanceTo({450, 400, 0}) < 1e-6);
    }
    EXPECT_TRUE(arc);
}

TEST_F(TeeTest, CentreLinesAndTheDamperAreInnerLines) {
    AddTee("tee", R"("I2": 1, "I8": 1)");
    const JsonView inner = Ask("tee", "inner");
    // The damper's stroke from the second inner corner, 0.707 of the end width long, then the three axes: from the
    // start port to the junction and out from it to the end and the branch.
    ASSERT_THAT(inner.Items(), SizeIs(4));
    EXPECT_THAT(inner[0]["points"][0].Point(), IsAt(750, 250, 0));
    EXPECT_NEAR(inner[0]["points"][0].Point().distanceTo(inner[0]["points"][2].Point()), 353.5, 1e-9);
    EXPECT_THAT(LinesOn(inner, "axis"),
                ElementsAre(PointsAre({{0, 0, 0}, {600, 0, 0}}), PointsAre({{600, 0, 0}, {1200, 0, 0}}),
                            PointsAre({{600, 0, 0}, {600, 700, 0}})));
}

TEST_F(TeeTest, EachStyleClosesItsOutlineOnItsPorts) {
    // Every style's outline runs through the corners of its three ports, and its cover polyline closes.
    for (int style = 1; style <= 9; ++style) {
        Restart();
        AddTee("tee", Fill(R"("I4": $1, "R0": 40.0, "R8": 300.0, "R10": 300.0)", style));
        const auto polyline = AskPoints("tee", "polyline");
        ASSERT_FALSE(polyline.empty()) << "style " << style;
        const auto near = [&](const AcGePoint3d& corner) {
            return std::any_of(polyline.begin(), polyline.end(), [&](auto& p) { return p.distanceTo(corner) < 1e-6; });
        };
        if (style != 6) {
            for (const AcGePoint3d& corner : {AcGePoint3d(0, -250, 0), AcGePoint3d(0, 250, 0), AcGePoint3d(450, 700, 0),
                                              AcGePoint3d(750, 700, 0), AcGePoint3d(1200, 250, 0)}) {
                EXPECT_TRUE(near(corner)) << "style " << style << " misses " << PointText(corner);
            }
        }
        EXPECT_GT(FacesArea(AskPoints("tee", "faces")), 0) << "style " << style;
    }
}

TEST_F(TeeTest, TheInsertedStylesLeaveTheMainPortsOpen) {
    for (const auto& [style, endLines] : {std::pair{4, 3u}, {8, 1u}, {3, 3u}, {9, 1u}}) {
        Restart();
        AddTee("tee", Fill(R"("I4": $1, "R0": 40.0)", style));
        EXPECT_THAT(LinesOn(Ask("tee", "outline"), "ends"), SizeIs(endLines)) << "style " << style;
    }
}

TEST_F(TeeTest, CornersThatCannotBeFormedDrawNothing) {
    // A V whose walls run parallel, and a round tee whose branch runs along its main run.
    AddTee("v", R"("I4": 6, "Vt2": [-1, 0, 0])");
    EXPECT_TRUE(Ask("v", "outline").empty());
    EXPECT_TRUE(Ask("v", "polyline").IsNull());
    AddTee("round", R"("I0": 1, "Vt2": [1, 0, 0], "Pt3": [600, 0, 0])");
    EXPECT_TRUE(Ask("round", "outline").empty());
    EXPECT_TRUE(Ask("round", "faces").empty());
    // Nor does a style that no tee has, nor a round tee of a style that only rectangular ones have.
    AddTee("unknown", R"("I4": 42)");
    EXPECT_TRUE(Ask("unknown", "outline").empty());
    EXPECT_TRUE(Ask("unknown", "draw3d").empty());
    AddTee("round-t", R"("I0": 1, "I4": 7)");
    EXPECT_TRUE(Ask("round-t", "outline").empty());
    EXPECT_TRUE(Ask("round-t", "draw3d").empty());
}

TEST_F(TeeTest, SingleLineIsTheAxes) {
    AddTee("tee", R"("Single": 1)");
    EXPECT_THAT(Ask("tee", "outline").Items(), SizeIs(3));
    EXPECT_TRUE(Ask("tee", "polyline").IsNull());
    EXPECT_TRUE(Ask("tee", "faces").empty());
    // A round one keeps its faces in plan, though not its cover polyline.
    AddTee("round", R"("Single": 1, "I0": 1)");
    EXPECT_THAT(Ask("round", "outline").Items(), SizeIs(3));
    EXPECT_TRUE(Ask("round", "polyline").IsNull());
    EXPECT_FALSE(Ask("round", "faces").empty());
}

TEST_F(TeeTest, DrawingARoundMitredTeeSettlesItsCollar) {
    AddTee("tee", R"("I0": 1, "I4": 2, "R0": 50.0)");
    Ask("tee", "outline");
    EXPECT_EQ(Real("tee", L"R0"), 0.1);
}

TEST_F(TeeTest, TheBodyIsOpenAtThePorts) {
    AddTee("tee");
    // Two caps over the nine key points, the last repeating the first, and three walls: back (0, 8, 7), whose first
    // row has no area, start to branch and branch to end.
    const auto shells = AskPrimitives("tee", "draw3d", "face");
    ASSERT_FALSE(shells.empty());
    const auto box = AskPoints("tee", "bodyBox");
    EXPECT_THAT(box, PointsAre({{0, -250, -150}, {1200, 700, 150}}));
    for (const JsonView& face : shells) {
        // No face lies across a port; the back wall's row at the start's corner has no width and lies across nothing.
        const auto corners = face["points"].Points();
        const AcGeVector3d area = (corners[1] - corners[0]).crossProduct(corners[2] - corners[0]) +
                                  (corners[2] - corners[0]).crossProduct(corners[3] - corners[0]);
        if (area.length() < 1e-9) continue;
        const bool acrossStart = std::all_of(corners.begin(), corners.end(), [](auto& p) { return p.x == 0; });
        const bool acrossBranch = std::all_of(corners.begin(), corners.end(), [](auto& p) { return p.y == 700; });
        EXPECT_FALSE(acrossStart || acrossBranch);
    }
}

TEST_F(TeeTest, ARoundYsLegsAreTubesWithoutATwist) {
    // The legs bend from the main ports' axes (±X) round into the branch's (+Y), and the branch's ring is given
    // about the other way of its axis than the bend's last; every ring of a leg starts on the same side and runs the
    // same way round, so that each quad joins points on the same side of the tee's plane. The start port's ring
    // starts on the normal's side of its centre: the normal is −Z, so at (0, 0, −125).
    AddTee("y", R"("I4": 5, "I0": 1, "R5": 250.0, "R7": 250.0, "R9": 450.0, "R0": 50.0, "R21": 1.0)");
    const auto faces = AskPrimitives("y", "draw3d", "face");
    ASSERT_FALSE(faces.empty());
    EXPECT_THAT(faces.front()["points"].Points().front(), IsAt(0, 0, -125));
    for (const JsonView& face : faces) {
        const auto c = face["points"].Points();
        const auto sameSide = [](double a, double b) { return a * b >= -1e-6 || std::abs(a - b) < 1e-6; };
        EXPECT_TRUE(sameSide(c[0].z, c[3].z) && sameSide(c[1].z, c[2].z)) << PointText(c[0]);
    }
}

TEST_F(TeeTest, AxesThatDoNotMeetGiveThePlainBody) {
    // The branch stands 100 above the main run: seven quadrilaterals between the port sections.
    AddTee("tee", R"("Pt3": [600, 700, 100], "R10": 300.0)");
    EXPECT_THAT(AskPrimitives("tee", "draw3d", "face"), SizeIs(7));
}

TEST_F(TeeTest, ExtentsAreThePortsPadded) {
    AddTee("tee", R"("I0": 1, "R5": 200.0, "R7": 200.0, "R9": 150.0)");
    // A round tee is as high as it is wide, and the branch wins the tie of heights. The normal is −Z, but the low
    // corner lies below the high one.
    EXPECT_THAT(AskPoints("tee", "extents"), PointsAre({{600, 700, -100}, {600, 700, 100}}));
}

}  // namespace

namespace {

TEST_F(TeeTest, ASectionCutsTheStraightWalledPrism) {
    AddTee("tee", R"("R10": 300.0)");
    // Across the main run at x = 300, looking along +X: of the prism only the branch's inner walls face the cut, the
    // start side's at x = 450 and the end side's at x = 750, each 450 wide and 300 high.
    const JsonView records = Ask("tee", "section", R"("face": [[300, -1000, -1000], [300, 1000, -1000],
                                                             [300, 1000, 1000], [300, -1000, 1000]],
                                                   "view": [1, 0, 0])");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["type"].Int(), 13);
    EXPECT_DOUBLE_EQ(records[0]["depth"].Real(), 0);
    EXPECT_DOUBLE_EQ(records[1]["depth"].Real(), -450);
    EXPECT_THAT(records[1]["points"].Points(),
                PointsAre({{300, 250, -150}, {300, 700, -150}, {300, 700, 150}, {300, 250, 150}}));

    // Without a branch height the prism closes to nothing at the branch's port, whatever the style: top and bottom
    // slope down to it across the branch, which this view sees edge-on, so that they give nothing; the end side's
    // wall narrows from the main run's 300 to a point at y = 700.
    for (const int style : {1, 4}) {
        Restart();
        AddTee("tee", Fill(R"("I4": $1)", style));
        const JsonView bare = Ask("tee", "section", R"("face": [[300, -1000, -1000], [300, 1000, -1000],
                                                              [300, 1000, 1000], [300, -1000, 1000]],
                                                    "view": [1, 0, 0])");
        ASSERT_EQ(bare.size(), 2u) << style;
        EXPECT_DOUBLE_EQ(bare[1]["depth"].Real(), -450) << style;
        const std::vector<AcGePoint3d> wall = bare[1]["points"].Points();
        EXPECT_THAT(wall, testing::SizeIs(3)) << style;
        EXPECT_THAT(wall, SpanBox({300, 250, -150}, {300, 700, 150})) << style;
        EXPECT_THAT(wall, testing::Contains(IsAt(300, 700, 0))) << style;
    }
}

}  // namespace
