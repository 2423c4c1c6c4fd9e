// A tee that stands upright, seen from above.
#include <algorithm>
#include <array>
#include <cmath>

#include "cad/geometry/angles.h"
#include "tee_test.h"

namespace {

using testing::SizeIs;

class StandingTeeTest : public TeeTest {
protected:
    /// The tee of `TeeTest` turned upright about its main run: its branch points up, and its height runs along +Y.
    void AddStandingTee(std::string_view moreKeys = {}) {
        AddTee("tee", Fill(R"("Pt3": [600, 0, 700], "Vt2": [0, 0, 1] $1 $2)", moreKeys.empty() ? "" : ",", moreKeys));
    }
    /// A riser: the main run goes up through the origin and the branch leaves along +X.
    void AddRiser(std::string_view moreKeys) {
        AddTee("tee", Fill(R"("Pt0": [0, 0, -600], "Vt0": [0, 0, -1], "Pt2": [0, 0, 600], "Vt1": [0, 0, 1],
                             "Pt3": [700, 0, 0], "Vt2": [1, 0, 0], $1)",
                           moreKeys));
    }
};

TEST_F(StandingTeeTest, FromTheSideTheMainRunIsABandAsWideAsItIsHigh) {
    AddStandingTee(R"("I2": 1)");
    // From the end's end (the main run's far end from its start port), below the axis (the normal is +Y) to above
    // it, to the start's end; the same wherever the tee stands.
    const std::vector<AcGePoint3d> band = {{1200, -150, 0}, {1200, 150, 0}, {0, 150, 0}, {0, -150, 0}};
    EXPECT_THAT(AskPoints("tee", "polyline"), PointsAre(band));
    EXPECT_THAT(Ask("tee", "outline").Items(), SizeIs(4));
    // The branch stands on the band where its port's corners are, at x = 450 and 750, and the axis runs along it.
    const JsonView inner = Ask("tee", "inner");
    ASSERT_THAT(inner.Items(), SizeIs(3));
    EXPECT_THAT(inner[0]["points"].Points(), PointsAre({{450, 150, 0}, {450, -150, 0}, {450, -150, 0}}));
    EXPECT_THAT(inner[1]["points"].Points(), PointsAre({{750, 150, 0}, {750, -150, 0}, {750, -150, 0}}));
    EXPECT_EQ(inner[2]["layer"].Text(), "axis");
    EXPECT_THAT(inner[2]["points"].Points(), PointsAre({{1200, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

    // Moved far to the other side of the origin, where the start port is now the farther from it.
    Do(R"({"do": "move", "of": "tee", "by": [-50000, -30000, 0]})");
    std::vector<AcGePoint3d> moved;
    for (const AcGePoint3d& p : band) moved.push_back(p + AcGeVector3d(-50000, -30000, 0));
    EXPECT_THAT(AskPoints("tee", "polyline"), PointsAre(moved));
}

TEST_F(StandingTeeTest, FromTheSideASocketShowsItsFlareFromTheCollarToTheBranch) {
    // The socket reaches from the start's collar, 80 in, to the branch's far wall at 600 + 150; across the band it is
    // as high as the branch, 200.
    AddStandingTee(R"("I4": 4, "R0": 80.0, "R10": 200.0)");
    // Each line from its start to its end: across the band, then along its upper edge, then along its lower.
    std::vector<AcGePoint3d> ends;
    for (const JsonView& line : Ask("tee", "inner").Items()) {
        const std::vector<AcGePoint3d> points = line["points"].Points();
        ends.insert(ends.end(), {points[0], points[2]});
    }
    EXPECT_THAT(ends, PointsAre({{80, 100, 0},
                                 {80, -100, 0},
                                 {450, 100, 0},
                                 {450, -100, 0},
                                 {750, 100, 0},
                                 {750, -100, 0},
                                 {80, 100, 0},
                                 {450, 100, 0},
                                 {450, 100, 0},
                                 {750, 100, 0},
                                 {80, -100, 0},
                                 {450, -100, 0},
                                 {450, -100, 0},
                                 {750, -100, 0}}));
}

TEST_F(StandingTeeTest, ARoundBranchLeaningOverShowsItsPortAndTheFarHalfOfItsRim) {
    // A round tee standing upright whose branch, 250 across, leans 30° towards +X: seen from above its port is an
    // ellipse 125 across and 125 cos 30° along X about (950, 0); where it meets the main run only the far half of its
    // rim shows.
    Do(R"({"do": "add", "as": "t", "class": "TDbHvacFitting", "map": {"FitSrv": "HvacFit", "Runtime": 5,
           "Pt0": [0, 0, 0], "Vt0": [-1, 0, 0], "Pt2": [1200, 0, 0], "Vt1": [1, 0, 0], "Pt3": [950, 0, 606.218],
           "Vt2": [0.5, 0, 0.8660254037844386], "I4": 1, "I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0,
           "R0": 50.0}})");
    const double a = 125 * std::sqrt(0.75);
    std::vector<std::array<AcGePoint3d, 3>> arcs;
    for (const JsonView& element : Ask("t", "outline").Items()) {
        const std::vector<AcGePoint3d> p = PointsIn(element["points"]);
        if (!p[1].isEqualTo(p[2], AcGeTol(1e-6))) arcs.push_back({p[0], p[1], p[2]});
    }
    ASSERT_THAT(arcs, SizeIs(3));
    // Each runs across the branch from +Y to −Y through a point of the ellipse about its end of the branch.
    const auto onEllipse = [&](const AcGePoint3d& p, double centre) {
        return std::abs(std::pow((p.x - centre) / a, 2) + std::pow(p.y / 125, 2) - 1) < 1e-3;
    };
    const double rim = arcs[2][0].x;
    EXPECT_LT(rim, 950);
    for (int k = 0; k < 3; ++k) {
        const double centre = k < 2 ? 950 : rim;
        EXPECT_THAT(arcs[k][0], IsAt(centre, 125, 0)) << k;
        EXPECT_THAT(arcs[k][2], IsAt(centre, -125, 0)) << k;
        EXPECT_TRUE(onEllipse(arcs[k][1], centre)) << k;
    }
    // The port's two halves, and the rim's far one.
    EXPECT_LT(arcs[0][1].x, 950);
    EXPECT_GT(arcs[1][1].x, 950);
    EXPECT_LT(arcs[2][1].x, rim);
}

TEST_F(StandingTeeTest, ABranchThatPointsDownIsHiddenBehindTheBand) {
    AddStandingTee(R"("Pt3": [600, 0, -700], "Vt2": [0, 0, -1])");
    EXPECT_TRUE(Ask("tee", "inner").empty());
}

TEST_F(StandingTeeTest, EndOnARiserIsTheRectangleFromItsFarSideToTheBranchPort) {
    AddRiser(R"("R3": 300.0)");
    // The normal is (0, −1, 0): the main run is 500 wide along X and 300 deep along Y.
    EXPECT_THAT(AskPoints("tee", "polyline"),
                PointsAre({{700, 150, 0}, {700, -150, 0}, {-250, -150, 0}, {-250, 150, 0}}));
    const auto ends = AskPrimitives("tee", "draw2d", "line");
    EXPECT_FALSE(ends.empty());
}

TEST_F(StandingTeeTest, ARoundedShoeRiserEndOnTurnsAtTheStartSideOfItsNeck) {
    // Style 9 with the branch port 1200 out: the first corner, radius 320 about (570, −480), ends on the branch wall
    // at x = 570. The branch port (x = 1200) is nearer that than the far side (x = −250) is, so the outline turns at
    // the start port's side B (x = 250), not at the narrower end port's (x = 200).
    AddRiser(R"("I4": 9, "R7": 400.0, "R9": 320.0, "R3": 320.0, "R0": 50.0, "R21": 1.5, "Pt3": [1200, 0, 0])");
    EXPECT_THAT(AskPoints("tee", "polyline"), PointsAre({{-250, -160, 0},
                                                         {250, -160, 0},
                                                         {250, -160, 0},
                                                         {1200, -160, 0},
                                                         {1200, 160, 0},
                                                         {250, 160, 0},
                                                         {250, 160, 0},
                                                         {-250, 160, 0}}));
}

TEST_F(StandingTeeTest, AStandingRoundMitredTeesBandAndCoverRunFromPortToPort) {
    AddStandingTee(R"("I0": 1, "I4": 2, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    // The normal is +Y: the start port's plan ends are (0, ∓200, 0), the one on the normal's side last.
    const JsonView polyline = Ask("tee", "polyline");
    EXPECT_FALSE(polyline["closed"].Bool());
    const auto points = polyline["points"].Points();
    ASSERT_FALSE(points.empty());
    EXPECT_THAT(points.front(), IsAt(0, -200, 0));
    EXPECT_THAT(points.back(), IsAt(0, 200, 0));
    // The main run's band runs straight along each side, from the start port's plan end to the end port's.
    const JsonView outline = Ask("tee", "outline");
    ASSERT_GE(outline.Items().size(), 2u);
    EXPECT_THAT(outline.Items()[0]["points"].Points(), PointsAre({{0, -200, 0}, {1200, -200, 0}, {1200, -200, 0}}));
    EXPECT_THAT(outline.Items()[1]["points"].Points(), PointsAre({{0, 200, 0}, {1200, 200, 0}, {1200, 200, 0}}));
}

TEST_F(StandingTeeTest, AStandingRoundTeeIsFilledByItsMainRunsBand) {
    // The normal is +Y: the band runs between the port centres, 200 to either side.
    AddStandingTee(R"("I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    EXPECT_THAT(AskPoints("tee", "faces"), PointsAre({{0, -200, 0}, {0, 200, 0}, {1200, 200, 0}, {1200, -200, 0}}));
}

TEST_F(StandingTeeTest, AStandingRoundYIsFilledCollarByLeg) {
    // Seen from above the start port's side points along −Y: the collars are 50 long, the ports 125 and the branch
    // 225 to either side of the main run.
    AddStandingTee(R"("I0": 1, "I4": 5, "R5": 250.0, "R7": 250.0, "R9": 450.0, "R0": 50.0)");
    EXPECT_THAT(AskPoints("tee", "faces"), PointsAre({{0, 125, 0},
                                                      {50, 125, 0},
                                                      {50, -125, 0},
                                                      {0, -125, 0},
                                                      {50, 125, 0},
                                                      {600, 225, 0},
                                                      {600, -225, 0},
                                                      {50, -125, 0},
                                                      {600, 225, 0},
                                                      {1150, 125, 0},
                                                      {1150, -125, 0},
                                                      {600, -225, 0},
                                                      {1150, 125, 0},
                                                      {1200, 125, 0},
                                                      {1200, -125, 0},
                                                      {1150, -125, 0}}));
}

TEST_F(StandingTeeTest, AMitredRoundRiserEndOnIsFilledOverItsCircleAndBranch) {
    AddRiser(R"("I0": 1, "I4": 2, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    // Drawn once, its collar is 0.1: the branch's sides run from (699.9, ±125) to the main run's sides (0, ±200) and
    // meet its circle where 699.9 − 699.9·t, ±(125 + 75·t) lies 200 from the axis.
    const double a = 699.9 * 699.9 + 75 * 75, b = -2 * 699.9 * 699.9 + 2 * 125 * 75;
    const double c = 699.9 * 699.9 + 125 * 125 - 200 * 200;
    const double t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
    const double x = 699.9 - 699.9 * t, y = 125 + 75 * t;
    const auto faces = AskPoints("tee", "faces");
    // The band, the collar, the triangle cut off the circle (closed on the centre) and a fan of 13 whole steps and one
    // piece round the rest.
    ASSERT_THAT(faces, SizeIs(4 * 17));
    EXPECT_THAT(std::vector(faces.begin(), faces.begin() + 12), PointsAre({{699.9, 125, 0},
                                                                           {x, y, 0},
                                                                           {x, -y, 0},
                                                                           {699.9, -125, 0},
                                                                           {699.9, 125, 0},
                                                                           {700, 125, 0},
                                                                           {700, -125, 0},
                                                                           {699.9, -125, 0},
                                                                           {0, 0, 0},
                                                                           {x, y, 0},
                                                                           {x, -y, 0},
                                                                           {0, 0, 0}}));
}

TEST_F(StandingTeeTest, ARoundRiserIsItsCircleWithTheBranchLeavingIt) {
    AddRiser(R"("I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    // The branch's sides, 125 to either side of its axis, meet the circle of radius 200 at x = √(200² − 125²).
    const double x = std::sqrt(200.0 * 200 - 125.0 * 125);
    const auto corners = AskPoints("tee", "polyline");
    ASSERT_THAT(corners, SizeIs(4));
    EXPECT_THAT(corners, PointsAre({{x, 125, 0}, {x, -125, 0}, {700, -125, 0}, {700, 125, 0}}));
    const JsonView polyline = Ask("tee", "polyline");
    // The arc round the far side sweeps the rest of the circle.
    EXPECT_NEAR(std::atan(polyline["bulges"][0].Real()) * 4, 2 * kPi - 2 * std::asin(125.0 / 200), 1e-9);
    // Filled by the branch's band, the triangle that its sides cut off the circle and a fan of 18 whole steps of
    // π/12 and one last piece over the rest of the circle.
    const auto faces = AskPoints("tee", "faces");
    ASSERT_THAT(faces, SizeIs(4 * 21));
    EXPECT_THAT(std::vector(faces.begin(), faces.begin() + 8), PointsAre({{700, 125, 0},
                                                                          {x, 125, 0},
                                                                          {x, -125, 0},
                                                                          {700, -125, 0},
                                                                          {0, 0, 0},
                                                                          {x, 125, 0},
                                                                          {x, -125, 0},
                                                                          {x, -125, 0}}));
}

TEST_F(StandingTeeTest, ARoundRiserEndOnFansOverTheFarSideOfItsCircleWhicheverWayItsStartFaces) {
    // The fan runs from the meeting point on the normal's side round the far side to the other, whichever way the
    // start port faces: the normal, start × branch, turns over with the start, and so does the sense of the arc.
    const double x = std::sqrt(200.0 * 200 - 125.0 * 125);
    for (const char* flip : {"", R"(, "Pt0": [0, 0, 600], "Vt0": [0, 0, 1], "Pt2": [0, 0, -600], "Vt1": [0, 0, -1])"}) {
        SCOPED_TRACE(*flip ? "start facing up" : "start facing down");
        AddRiser(std::string(R"("I0": 1, "R5": 400.0, "R7": 400.0, "R9": 250.0)") + flip);
        const auto corners = AskPoints("tee", "faces");
        // The band and the triangle, then a fan of 18 steps of π/12 and one last piece.
        ASSERT_THAT(corners, SizeIs(4 * 21));
        double swept = 0;
        for (std::size_t face = 2; face < 21; ++face) {
            const AcGePoint3d& from = corners[4 * face + 1];
            const AcGePoint3d& to = corners[4 * face + 2];
            EXPECT_THAT(corners[4 * face], IsAt(0, 0, 0));
            for (const AcGePoint3d& rim : {from, to}) {
                EXPECT_NEAR(rim.distanceTo(AcGePoint3d::kOrigin), 200, 1e-9);
                EXPECT_LE(rim.x, x + 1e-9) << "a fan face over the branch";
            }
            swept += (from - AcGePoint3d::kOrigin).angleTo(to - AcGePoint3d::kOrigin);
        }
        EXPECT_NEAR(swept, 2 * kPi - 2 * std::asin(125.0 / 200), 1e-9);
        Do(R"({"do": "erase", "of": "tee"})");
    }
}

TEST_F(StandingTeeTest, AFreePortDoesNotKeepThePaletteFromTakingTheNeighboursAlong) {
    AddJoinedTee();
    Do(R"({"do": "erase", "of": "branch"})");
    const StandInAnswer answer("correct");
    Do(R"({"do": "palette", "of": "tee", "key": "I4", "value": 7})");
    // The end port moved 10 along the end duct, which follows.
    EXPECT_THAT(Ports("end")[0].at, IsAt(1210, 0, 0));
}

}  // namespace

namespace {

TEST_F(StandingTeeTest, AnUprightVIsSeenAlongItsLegsNotAlongItsStartPort) {
    // Standing on its start port, which faces down: the band runs from port to port, not along the start direction,
    // which is upright and would leave no band.
    AddTee("v", R"("I4": 6, "R0": 50.0, "R5": 320.0, "R7": 320.0, "R9": 400.0, "R3": 250.0, "Vt0": [0, 0, -1],
                  "Pt2": [800, 0, 800], "Vt1": [1, 0, 0], "Pt3": [0, 0, 1000], "Vt2": [0, 0, 1])");
    EXPECT_THAT(AskPoints("v", "polyline"),
                PointsAre({{800, -125, 0}, {800, 125, 0}, {-200, 125, 0}, {-200, -125, 0}}));
}

TEST_F(StandingTeeTest, AStandingRoundMitredTeesRisingBranchIsItsWholeCircleAndEachEndItsLineThenOneOfNoLength) {
    AddStandingTee(R"("I0": 1, "I4": 2, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    const JsonView outline = Ask("tee", "outline");
    ASSERT_THAT(outline.Items(), SizeIs(10));
    // The ports of the main run stand edge-on: each outline is its two ends and the second again, joined point to
    // point, so a line across the run's diameter of 400 and then one of no length.
    EXPECT_THAT(outline[4]["points"].Points(), PointsAre({{0, 200, 0}, {0, -200, 0}, {0, -200, 0}}));
    EXPECT_THAT(outline[5]["points"].Points(), PointsAre({{0, -200, 0}, {0, -200, 0}, {0, -200, 0}}));
    EXPECT_THAT(outline[6]["points"].Points(), PointsAre({{1200, -200, 0}, {1200, 200, 0}, {1200, 200, 0}}));
    EXPECT_THAT(outline[7]["points"].Points(), PointsAre({{1200, 200, 0}, {1200, 200, 0}, {1200, 200, 0}}));
    // The branch port faces up: two half circles of radius 125 about (600, 0) at its height, from +X through +Y.
    EXPECT_THAT(outline[8]["points"].Points(), PointsAre({{725, 0, 700}, {600, 125, 700}, {475, 0, 700}}));
    EXPECT_THAT(outline[9]["points"].Points(), PointsAre({{475, 0, 700}, {600, -125, 700}, {725, 0, 700}}));
    // The cover rounds the branch's half towards the end port, from (600, −125) to (600, 125).
    const JsonView polyline = Ask("tee", "polyline");
    const auto corners = polyline["points"].Points();
    const auto arc = std::ranges::find_if(corners, [](const AcGePoint3d& p) { return p.isEqualTo({600, -125, 0}); });
    ASSERT_NE(arc, corners.end());
    const auto at = static_cast<std::size_t>(arc - corners.begin());
    const std::size_t bulge = corners[at + 1].isEqualTo({600, -125, 0}) ? at + 1 : at;
    EXPECT_NEAR(polyline["bulges"][bulge].Real(), 1, 1e-9);
    EXPECT_THAT(corners[bulge + 1], IsAt(600, 125, 0));
}

TEST_F(StandingTeeTest, AStandingRoundMitredTeesBranchSidesEndOnItsCircle) {
    AddStandingTee(R"("I0": 1, "I4": 2, "R5": 400.0, "R7": 400.0, "R9": 250.0)");
    // Seen from above the rising branch is its whole circle, radius 125 about (600, 0). Its sides end across the
    // tee's plane, on the diameter along the normal (+Y): the start port's side on the normal's side runs to
    // (600, 125), the far side to (600, −125).
    const JsonView outline = Ask("tee", "outline");
    ASSERT_GE(outline.Items().size(), 4u);
    EXPECT_THAT(outline.Items()[2]["points"].Points(), PointsAre({{0, -200, 0}, {600, -125, 0}, {600, -125, 0}}));
    EXPECT_THAT(outline.Items()[3]["points"].Points(), PointsAre({{0, 200, 0}, {600, 125, 0}, {600, 125, 0}}));
}

}  // namespace
