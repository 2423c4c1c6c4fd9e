// The plan of the elbow, with numbers worked from the quarter bend of the fixture (400 wide at the start, 300 at the
// end). Middles of arcs are rounded to 0.1.
#include <array>

#include "elbow_test.h"

namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr double kRounded = 0.1;

TEST_F(ElbowTest, TheArcStyleHasTwoWallsOfThreePiecesAndTwoEndLines) {
    AddElbow("e", 1, R"("I2": 1)");
    EXPECT_THAT(Outline("e"), PointsAre(Chain()
                                            .Line({-1000, -200, 0}, {-950, -200, 0})
                                            .Arc({-950, -200, 0}, {-154.5, 154.5, 0}, {150, 950, 0})
                                            .Line({150, 950, 0}, {150, 1000, 0})
                                            .Line({-150, 1000, 0}, {-150, 950, 0})
                                            .Arc({-950, 200, 0}, {-402.0, 402.0, 0}, {-150, 950, 0})
                                            .Line({-950, 200, 0}, {-1000, 200, 0})
                                            .Line({-1000, -200, 0}, {-1000, 200, 0})
                                            .Line({150, 1000, 0}, {-150, 1000, 0}),
                                        kRounded));
    // The centre line: stub, the arc through the middle of the bend (950 from its centre), stub.
    EXPECT_THAT(Inner("e"), PointsAre(Chain()
                                          .Line({-1000, 0, 0}, {-950, 0, 0})
                                          .Arc({-950, 0, 0}, {-278.2, 278.2, 0}, {0, 950, 0})
                                          .Line({0, 950, 0}, {0, 1000, 0}),
                                      kRounded));
    EXPECT_THAT(Ask("e", "inner")[0], JsonNear(R"({"marker": -1})"));
}

TEST_F(ElbowTest, ASilencerCasingStandsFiftyOutsideAndALiningATenthInside) {
    AddElbow("casing", 2, R"("Id0": {"layer": "ends"})");
    EXPECT_THAT(Outline("casing"), PointsAre(Chain()
                                                 .Line({-1000, -250, 0}, {-1000, 250, 0})
                                                 .Line({200, 1000, 0}, {-200, 1000, 0})
                                                 .Arc({-950, 250, 0}, {-437.3, 437.3, 0}, {-200, 950, 0})
                                                 .Arc({-950, -250, 0}, {-119.1, 119.1, 0}, {200, 950, 0})
                                                 .Line({-1000, -250, 0}, {-950, -250, 0})
                                                 .Line({200, 950, 0}, {200, 1000, 0})
                                                 .Line({-1000, 250, 0}, {-950, 250, 0})
                                                 .Line({-200, 950, 0}, {-200, 1000, 0}),
                                             kRounded));
    EXPECT_THAT(Ask("casing", "outline")[3], JsonNear(R"({"layer": "ends"})"));
    // Inside the casing, the duct's own walls.
    EXPECT_THAT(Inner("casing"), SizeIs(6 * 3));

    AddElbow("lined", 16, R"("I2": 1)");
    const std::vector<AcGePoint3d> inner = Inner("lined");
    ASSERT_THAT(inner, SizeIs((3 + 6) * 3));
    EXPECT_THAT(std::vector(inner.begin() + 9, inner.end()),
                PointsAre(Chain()
                              .Line({-1000, -160, 0}, {-950, -160, 0})
                              .Arc({-950, -160, 0}, {-179.3, 179.3, 0}, {120, 950, 0})
                              .Line({120, 950, 0}, {120, 1000, 0})
                              .Line({-1000, 160, 0}, {-950, 160, 0})
                              .Arc({-950, 160, 0}, {-377.2, 377.2, 0}, {-120, 950, 0})
                              .Line({-120, 950, 0}, {-120, 1000, 0}),
                          kRounded));
    EXPECT_THAT(Ask("lined", "inner")[3], JsonNear(R"({"marker": -1, "linetype": "DASH"})"));
}

TEST_F(ElbowTest, TheSharpStylesCornerWhereTheSidesMeet) {
    AddElbow("bevel", 4);
    EXPECT_THAT(Outline("bevel"), PointsAre(Chain()
                                                .Line({-1000, -200, 0}, {150, -200, 0})
                                                .Line({150, -200, 0}, {150, 1000, 0})
                                                .Line({-150, 1000, 0}, {-150, 950, 0})
                                                .Line({-150, 950, 0}, {-950, 200, 0})
                                                .Line({-950, 200, 0}, {-1000, 200, 0})
                                                .Line({150, 1000, 0}, {-150, 1000, 0})
                                                .Line({-1000, 200, 0}, {-1000, -200, 0})));
    // The casing's inner corner is cut at 45°: 50 (1 - tan(π/8)) from each leg.
    AddElbow("bevel-casing", 5);
    EXPECT_THAT(Outline("bevel-casing"), PointsAre(Chain()
                                                       .Line({-1000, -250, 0}, {-1000, 250, 0})
                                                       .Line({200, 1000, 0}, {-200, 1000, 0})
                                                       .Line({-1000, -250, 0}, {200, -250, 0})
                                                       .Line({200, -250, 0}, {200, 1000, 0})
                                                       .Line({-200, 1000, 0}, {-200, 970.711, 0})
                                                       .Line({-200, 970.711, 0}, {-970.711, 250, 0})
                                                       .Line({-970.711, 250, 0}, {-1000, 250, 0})));
    // The inner-arc casing draws the end port's line first; its inner arc lies 175 + 50 inside the centre line.
    AddElbow("arc-casing", 9);
    EXPECT_THAT(Outline("arc-casing"), PointsAre(Chain()
                                                     .Line({200, 1000, 0}, {-200, 1000, 0})
                                                     .Line({-1000, -250, 0}, {-1000, 250, 0})
                                                     .Line({-1000, -250, 0}, {200, -250, 0})
                                                     .Line({200, -250, 0}, {200, 1000, 0})
                                                     .Line({-200, 1000, 0}, {-200, 950, 0})
                                                     .Arc({-200, 950, 0}, {-437.3, 437.3, 0}, {-950, 250, 0})
                                                     .Line({-950, 250, 0}, {-1000, 250, 0}),
                                                 kRounded));
    // The right-angle casing crosses the start port from its inner side.
    AddElbow("square-casing", 14);
    EXPECT_THAT(Outline("square-casing"), PointsAre(Chain()
                                                        .Line({-1000, 250, 0}, {-1000, -250, 0})
                                                        .Line({200, 1000, 0}, {-200, 1000, 0})
                                                        .Line({-1000, -250, 0}, {200, -250, 0})
                                                        .Line({200, -250, 0}, {200, 1000, 0})
                                                        .Line({-200, 1000, 0}, {-200, 250, 0})
                                                        .Line({-200, 250, 0}, {-1000, 250, 0})));
    AddElbow("square", 13, R"("I2": 1)");
    EXPECT_THAT(Inner("square"), PointsAre(Chain().Line({-1000, 0, 0}, {0, 0, 0}).Line({0, 0, 0}, {0, 1000, 0})));
}

TEST_F(ElbowTest, PartitionsAndVanesStandWhereTheTablesSay) {
    AddElbow("partitions", 10, R"("R5": 800.0, "R7": 600.0)");
    EXPECT_THAT(
        Inner("partitions"),
        PointsAre(Chain().Line({-1000, -133.333, 0}, {-440, -133.333, 0}).Line({300, 733.333, 0}, {-120, 733.333, 0})));
    // Six vanes for a width of 800, their middles 655, 780, 920, 1080, 1255 and 1450 from the centre.
    for (const int style : {7, 12, 15}) {
        AddElbow("vanes", style, R"("R5": 800.0, "R7": 600.0)");
        const std::vector<AcGePoint3d> inner = Inner("vanes");
        ASSERT_THAT(inner, SizeIs(6 * 3)) << style;
        const AcGePoint3d center(-950, 950, 0);
        EXPECT_NEAR(inner[1].distanceTo(center), 655, kNear) << style;
        EXPECT_NEAR(inner[16].distanceTo(center), 1450, kNear) << style;
        Do(R"({"do": "erase", "of": "vanes"})");
    }
    AddElbow("narrow", 12, R"("R5": 498.0)");
    EXPECT_THAT(Inner("narrow"), IsEmpty());
}

TEST_F(ElbowTest, ASegmentedBendTurnsInEqualStepsAndNarrowsEvenly) {
    AddElbow("e", 3, R"("I0": 1, "R7": 400.0, "I5": 3, "I2": 1)");
    const Chain outer = Chain()
                            .Line({-1000, -200, 0}, {-950, -200, 0})
                            .Line({-950, -200, 0}, {-375, -45.93, 0})
                            .Line({-375, -45.93, 0}, {45.93, 375, 0})
                            .Line({45.93, 375, 0}, {200, 950, 0})
                            .Line({200, 950, 0}, {200, 1000, 0});
    const std::vector<AcGePoint3d> outline = Outline("e");
    ASSERT_THAT(outline, SizeIs(12 * 3));
    EXPECT_THAT(std::vector(outline.begin(), outline.begin() + 15), PointsAre(outer, 0.01));
    EXPECT_THAT(std::vector(outline.begin() + 21, outline.begin() + 24),
                PointsAre(Chain().Line({-575, 300.481, 0}, {-300.481, 575, 0})));
    EXPECT_THAT(std::vector(Inner("e")).size(), 5 * 3);

    // "I5" below 2 gives two pieces, whose joint lies on the middle ray.
    AddElbow("two", 3, R"("I0": 1, "R7": 400.0, "I5": 0)");
    EXPECT_THAT(Inner("two"), SizeIs(3));
}

TEST_F(ElbowTest, SingleLineDrawsOnlyTheCentreLineAndAVerticalElbowItsRiser) {
    AddElbow("single", 1, R"("Single": 1)");
    EXPECT_THAT(Outline("single"), IsEmpty());
    EXPECT_THAT(Inner("single"), SizeIs(3 * 3));

    // The level leg runs into the far side of the riser's footprint, 150 beyond the bend point. In a vertical bend
    // the height of the section lies level, across the leg.
    AddElbow("riser", 1, R"("R8": 200.0)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(Outline("riser"), PointsAre(Chain()
                                                .Line({-1000, 100, 0}, {150, 100, 0})
                                                .Line({-1000, -100, 0}, {150, -100, 0})
                                                .Line({150, -100, 0}, {150, 100, 0})
                                                .Line({-1000, 100, 0}, {-1000, -100, 0})));
}

TEST_F(ElbowTest, ARiserThatFallsStraightDownIsMarkedAcrossItsFootprint) {
    // Five lines from the far side towards the level port, 7, 17, 32, 47 and 68 hundredths of the larger width in.
    AddElbow("down", 13, R"("I22": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, -1000});
    const std::vector<AcGePoint3d> marks = Inner("down");
    ASSERT_THAT(marks, SizeIs(5 * 3));
    for (int k = 0; k < 5; ++k) {
        const double x = 150 - 400 * std::array{0.07, 0.17, 0.32, 0.47, 0.68}[k];
        EXPECT_NEAR(marks[3 * k].x, x, kNear) << k;
        EXPECT_NEAR(marks[3 * k + 1].x, x, kNear) << k;
    }
    AddElbow("up", 13, R"("I22": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    EXPECT_THAT(Inner("up"), IsEmpty());
}

TEST_F(ElbowTest, ARiserWhoseAxesDoNotMeetStandsOnItsOwnCorner) {
    // The riser's leg starts at "Pt3", 100 past the bend point, so its footprint is centred under its end at
    // P = (100, 0, 0), 300 wide along the level leg and 150 deep across it (its height "R8"); the level leg, 200 deep,
    // runs into its near side. Marks for a fall are never drawn for it.
    AddElbow("riser", 1, R"("R8": 150.0, "Pt3": [100, 0, 0], "I22": 1)", {-1000, 0, 0}, {0, 0, 0}, {100, 0, 1000});
    EXPECT_THAT(Outline("riser"), PointsAre(Chain()
                                                .Line({250, 75, 0}, {-50, 75, 0})
                                                .Line({-50, 75, 0}, {-1000, 100, 0})
                                                .Line({-1000, 100, 0}, {-1000, -100, 0})
                                                .Line({-1000, -100, 0}, {-50, -75, 0})
                                                .Line({-50, -75, 0}, {250, -75, 0})
                                                .Line({250, -75, 0}, {250, 75, 0})));
    EXPECT_THAT(Inner("riser"), IsEmpty());
    // Falling, the legs' normal turns over and the sides change places; drawn single, the centre line runs from the
    // footprint to the level port.
    AddElbow("falling", 1, R"("R8": 150.0, "Pt3": [100, 0, 0], "I22": 1, "I2": 1)", {-1000, 0, 0}, {0, 0, 0},
             {100, 0, -1000});
    EXPECT_THAT(std::vector(Outline("falling")).front(), IsAt(250, -75, 0));
    EXPECT_THAT(Inner("falling"), PointsAre(Chain().Line({100, 0, 0}, {-1000, 0, 0})));
}

TEST_F(ElbowTest, ARoundRiserThatFallsStraightDownIsMarkedByArcsFromItsPort) {
    // 400 across at the level port (−1000, 0, 0), 300 at the falling one (0, 0, −1000); the legs' normal is
    // (−X) × (−Z) = −Y. Each arc runs from the falling port's sides and back, A± = (0, ∓150, −1000) and
    // B = (0, 0, −850), towards the level port's, (−1000, ∓200, 0) and (−800, 0, 0), by D/8.5, D/3.1, D/1.62 and D
    // of the larger half width D = 200.
    AddElbow("down", 1, R"("I0": 1, "I22": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, -1000});
    const AcGePoint3d upK(0, -150, -1000), downK(0, 150, -1000), backK(0, 0, -850);
    const AcGeVector3d dir1 = (AcGePoint3d(-1000, -200, 0) - upK).normal();
    const AcGeVector3d dir2 = (AcGePoint3d(-800, 0, 0) - backK).normal();
    const AcGeVector3d dir3 = (AcGePoint3d(-1000, 200, 0) - downK).normal();
    Chain marks;
    for (const double share : {1 / 8.5, 1 / 3.1, 1 / 1.62, 1.0}) {
        const double d = 200 * share;
        marks.Arc(upK + dir1 * d, backK + dir2 * d, downK + dir3 * d);
    }
    EXPECT_THAT(Inner("down"), PointsAre(marks));
    // Without the flag, none.
    AddElbow("plain", 1, R"("I0": 1)", {-1000, 0, 0}, {0, 0, 0}, {0, 0, -1000});
    EXPECT_THAT(Inner("plain"), IsEmpty());
}

TEST_F(ElbowTest, ASlopedSegmentedBendKeepsItsWallsAtTheCornersHeightUnderATiltedUcs) {
    // The UCS leans back by asin 0.6 about X, so the bend rising at 45° is sloped against it. The round arc style lays
    // its silhouette into the UCS plane through the corner; the segmented style leaves it at the corner's height.
    Do(R"({"do": "set", "ucs": {"origin": [0, 0, 0], "x": [1, 0, 0], "y": [0, 0.8, 0.6]}})");
    const auto walls = [&](const char* name, int style) {
        AddElbow(name, style, R"("I0": 1, "R7": 400.0, "I5": 4)", {-1000, 0, 100}, {0, 0, 100}, {0, 707.107, 807.107});
        std::vector<AcGePoint3d> points = Outline(name);
        points.resize(2 * (4 + 2) * 3);  // the lines of both walls come first
        return points;
    };
    for (const AcGePoint3d& p : walls("segmented", 3)) EXPECT_NEAR(p.z, 100, kNear) << p.x << ", " << p.y;
    // In the UCS plane through (0, 0, 100), whose normal is (0, -0.6, 0.8), a point 100 along Y lies 75 higher.
    for (const AcGePoint3d& p : walls("arc", 1)) EXPECT_NEAR(p.z, 100 + 0.75 * p.y, kNear) << p.x << ", " << p.y;
}

TEST_F(ElbowTest, NoOutlineForAStyleOutOfRangeOrASlopedSharpElbow) {
    for (const int style : {0, 17, -1}) {
        AddElbow("odd", style);
        EXPECT_THAT(Outline("odd"), IsEmpty()) << style;
        EXPECT_THAT(Ask("odd", "polyline"), JsonNear("null")) << style;
        Do(R"({"do": "erase", "of": "odd"})");
    }
    AddElbow("sloped", 13, {}, {-1000, 0, 0}, {0, 0, 0}, {0, 866.025, 500});
    EXPECT_THAT(Outline("sloped"), IsEmpty());
    EXPECT_THAT(Ask("sloped", "polyline"), JsonNear("null"));
}

TEST_F(ElbowTest, AnArcStyleWithoutASectionDrawsNoPlanButCoversAsARoundOne) {
    // The plan's curves know no section then; the polyline is the round one, 400 across at the start and 300 at the
    // end, and the silencer's casing (style 2) 50 wider on either side.
    const struct {
        int style;
        double widening;
    } rows[] = {{1, 0}, {2, 50}, {16, 0}};
    for (const auto& row : rows) {
        Restart();
        AddElbow("round", row.style, R"("I0": 1)");
        AddElbow("bare", row.style);
        Do(R"({"do": "put", "of": "bare", "map": {"I0": null}})");
        EXPECT_THAT(Outline("bare"), IsEmpty()) << row.style;
        const std::vector<AcGePoint3d> corners = AskPoints("bare", "polyline");
        EXPECT_THAT(corners, SpanBox({-1000, -200 - row.widening, 0}, {150 + row.widening, 1000, 0})) << row.style;
        EXPECT_EQ(corners, AskPoints("round", "polyline")) << row.style;
    }
}

TEST_F(ElbowTest, AnElbowWithoutSizesTakesTheStandInsOfEachView) {
    // No width or height at all: the plan is 300 wide at the start and 100 at the end, and 100 high seen upright,
    // where the right-angle family's polyline is only 50 high; what is measured takes 0.
    const char* bare = R"("R5": null, "R7": null, "R3": null)";
    AddElbow("level", 13);
    Do(R"({"do": "put", "of": "level", "map": {$1}})", bare);
    EXPECT_THAT(Outline("level"), SpanBox({-1000, -150, 0}, {50, 1000, 0}));
    EXPECT_THAT(AskPoints("level", "polyline"), SpanBox({-1000, -150, 0}, {50, 1000, 0}));
    for (const auto& port : Ports("level")) {
        EXPECT_EQ(port.width, 0);
        EXPECT_EQ(port.height, 0);
    }

    // Turning up from the start's leg, seen from above: the start's leg as a band and the end's footprint beyond the
    // corner, half of 100 wide.
    AddElbow("upright", 13, {}, {-1000, 0, 0}, {0, 0, 0}, {0, 0, 1000});
    Do(R"({"do": "put", "of": "upright", "map": {$1}})", bare);
    EXPECT_THAT(Outline("upright"), SpanBox({-1000, -50, 0}, {50, 50, 0}));
    EXPECT_THAT(AskPoints("upright", "polyline"), SpanBox({-1000, -25, 0}, {50, 25, 0}));
}

}  // namespace
