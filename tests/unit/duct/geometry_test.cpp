// The duct's geometry as values, with no drawing around it.
#include <gmock/gmock.h>

#include "cad/database/curves/polyline.h"
#include "cad/database/extents.h"
#include "cad/editor/host.h"
#include "cad/editor/transcript.h"
#include "core/settings.h"
#include "core/vectors.h"
#include "hvac/common/clip_boundary.h"
#include "hvac/duct/duct_body.h"
#include "hvac/duct/duct_grips.h"
#include "hvac/duct/duct_plan.h"
#include "hvac/duct/duct_section.h"
#include "kernel/xdata_map.h"

using P = AcGePoint3d;
using V = AcGeVector3d;

// GoogleTest finds a PrintTo by argument-dependent lookup, so this one stands at global scope
// beside the point type; inside the unnamed namespace below it would not be found and a failed
// comparison would lose its readable coordinates.
void PrintTo(const P& point, std::ostream* stream) {
    *stream << '(' << point.x << ", " << point.y << ", " << point.z << ')';
}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
/// Two points for a line, three for an arc.
using Stroke = std::vector<P>;

// The axis runs along X from the origin, so the walls lie at y = ±200 and the top and bottom at z
// = ±150. The expected values below are worked out from these.
const DuctShape kLevel = {.end = {2000, 0, 0}, .width = 400, .height = 300};
/// Rises 3 in 4.
const DuctShape kSloped = {.end = {2000, 0, 1500}, .normal = {-0.6, 0, 0.8}, .width = 400, .height = 300};
// With the axis upright, the normal lays the height along Y: seen from above, the section spans x
// = ±200 and y = ±100.
const DuctShape kRiser = {.end = {0, 0, 2000}, .normal = {0, 1, 0}, .width = 400, .height = 200};

/// On a chord of 2000, a bulge of 0.5 gives a radius of 1250 and a centre 750 from the chord.
DuctShape Bent(DuctShape duct, double bulge) {
    duct.type = DuctType::kArc;
    duct.bulge = bulge;
    return duct;
}

DuctShape Round(DuctShape duct) {
    duct.section = SectionShape::kRound;
    return duct;
}

// The ends change places but the normal and any stored port directions stay, so a reversed sloped
// duct has its upper end at the start.
DuctShape Reversed(DuctShape duct) {
    std::swap(duct.start, duct.end);
    return duct;
}

std::vector<Stroke> Strokes(const TComplexCurve& chain) {
    std::vector<Stroke> strokes;
    for (const auto& e : chain)
        strokes.push_back(IsLine(e) ? Stroke{e.start, e.end} : Stroke{e.start, e.second, e.end});
    return strokes;
}

class DuctGeometry : public testing::Test {
protected:
    // Settings put in the global context by one test would otherwise carry over into the next.
    // This runs before host_ is destroyed.
    void TearDown() override { GetGlobalContext()->Empty(); }

    static auto Plan(const DuctShape& duct, const DuctLook& look = {}) { return DuctPlan::Of(duct, look, {}); }

    // The strokes keep the order in which the plan appends them, and the tests pick them out by
    // index, so a change of drawing order fails here even if the picture is the same.
    static std::vector<Stroke> Outline(const DuctShape& duct, const DuctLook& look = {}) {
        TComplexCurve chain;
        Plan(duct, look)->Outline(chain);
        return Strokes(chain);
    }

    static std::vector<Stroke> Inner(const DuctShape& duct, const DuctLook& look) {
        TComplexCurve chain;
        Plan(duct, look)->InnerLines(chain);
        return Strokes(chain);
    }

    /// Cut by the plane x = 500.
    static DuctSection Cut(const DuctShape& duct, RiserMark mark, const V& view = {1, 0, 0}) {
        // The plane is given by four corners of a unit square at x = 500. A duct that the section
        // misses altogether would make value() throw, which fails the test.
        const QXGePoly2D plane = {{500, 0, 0}, {500, 1, 0}, {500, 1, 1}, {500, 0, 1}};
        return CutDuct(duct, DuctWalls(duct, GetMinDiffAng()), mark, {plane, view}).value();
    }

private:
    Host host_;
};

TEST_F(DuctGeometry, AnArcBowsToTheSideOfItsBulge) {
    for (const double side : {1, -1}) {
        const DuctShape arc = Bent(kLevel, 0.5 * side);
        EXPECT_EQ(arc.Center(), P(1000, 750 * side, 0));
        EXPECT_EQ(arc.PortDirection(kDuctStart), V(-0.6, 0.8 * side, 0));
        // The walls lie 200 either side of the radius 1250. From the centre (1000, 750) towards
        // the start, (−0.8, −0.6), the outer 1450 reaches (1000 − 1160, 750 − 870) = (−160, −120)
        // and the inner 1050 reaches (160, 120). The outline runs along the outer wall, across the
        // end, back along the inner wall and across the start.
        EXPECT_THAT(Outline(arc),
                    ElementsAre(Stroke{{-160, -120 * side, 0}, {1000, -700 * side, 0}, {2160, -120 * side, 0}},
                                Stroke{{2160, -120 * side, 0}, {1840, 120 * side, 0}},
                                Stroke{{1840, 120 * side, 0}, {1000, -300 * side, 0}, {160, 120 * side, 0}},
                                Stroke{{160, 120 * side, 0}, {-160, -120 * side, 0}}));
        EXPECT_EQ(Plan(arc)->Boundary()->SegmentAt(2).Middle(), P(1000, -300 * side, 0));
        // 106° in steps of less than 15°.
        const std::vector<Quad> faces = Plan(arc)->Faces();
        // The sweep is four times the arctangent of the bulge, 106.26°. Divided by 15° that is
        // 7.08, so it takes eight faces.
        ASSERT_THAT(faces, SizeIs(8));
        EXPECT_EQ(faces.back()[0], P(2160, -120 * side, 0));
    }
}

TEST_F(DuctGeometry, AnArcThatLiesUpsideDownLooksLikeItsMirrorImage) {
    DuctShape overturned = Bent(kLevel, 0.5);
    // A bulge's sign is read against the normal, so turning the normal over has the same effect as
    // negating the bulge.
    overturned.normal = {0, 0, -1};
    EXPECT_EQ(Outline(overturned), Outline(Bent(kLevel, -0.5)));
}

TEST_F(DuctGeometry, AStoredDirectionCutsAnArcsEndAskew) {
    DuctShape arc = Bent(kLevel, 0.5);
    // The vector is five long, so its direction is what counts. The end is cut square to it
    // through the port, along x = 0: on the outer circle 1450² − 1000² = 1050², which gives y =
    // 750 − 1050 = −300.
    arc.storedPortDirections[kDuctStart] = V(-5, 0, 0);
    // The line x = 0 meets the circles of 1450 and 1050 about (1000, 750).
    EXPECT_EQ(Outline(arc).back(), (Stroke{{0, 750 - std::sqrt(102500.0), 0}, {0, -300, 0}}));
}

TEST_F(DuctGeometry, WhatCannotBeDrawnIsLeftOut) {
    DuctShape tight = Bent(kLevel, 0.5);
    // The width now equals the axis's radius of 1250, which is already too tight for an outline or
    // walls. The single line still appears, as it needs nothing but the axis.
    tight.width = 1250;
    EXPECT_THAT(Outline(tight), IsEmpty());
    EXPECT_THAT(DuctWalls(tight, 1).vertices, IsEmpty());
    EXPECT_THAT(Outline(tight, {.singleLine = true}), ElementsAre(Stroke{{0, 0, 0}, {1000, -500, 0}, {2000, 0, 0}}));
    // Seen from above, a riser's axis is a point, so there is no line to draw.
    EXPECT_THAT(Outline(kRiser, {.singleLine = true}), IsEmpty());
    EXPECT_THAT(Outline({.width = 400}), IsEmpty());
    // The cases so far are left out silently; the two that follow each raise an alert, in the
    // order of the calls.
    EXPECT_THAT(TakeTranscript(), IsEmpty());

    DuctShape oval = kRiser;
    oval.section = SectionShape::kFlatOval;
    EXPECT_THAT(Outline(oval), IsEmpty());
    EXPECT_THAT(Outline({.end = {1, 0, 0}, .hasStoredNormal = false}), IsEmpty());
    EXPECT_THAT(TakeTranscript(), ElementsAre(TranscriptEntry{TranscriptEntry::kAlert, L"The pointArray returned NULL"},
                                              TranscriptEntry{TranscriptEntry::kAlert, L"Get Normal Failed!"}));
}

TEST_F(DuctGeometry, InnerLinesAndTheSingleLineBand) {
    // The lining lies 40 inside the walls at ±200, and its lines come before the centre line.
    EXPECT_THAT(Inner(kLevel, {.centerLine = true, .lined = true}),
                ElementsAre(Stroke{{0, -160, 0}, {2000, -160, 0}}, Stroke{{0, 160, 0}, {2000, 160, 0}},
                            Stroke{{0, 0, 0}, {2000, 0, 0}}));
    // A single line's face is a band 25 to either side of the axis.
    EXPECT_THAT(Plan(kLevel, {.singleLine = true})->Faces(),
                ElementsAre(Quad{P(0, -25, 0), P(2000, -25, 0), P(2000, 25, 0), P(0, 25, 0)}));
}

TEST_F(DuctGeometry, ASoftDuctHasAWaveEveryHundred) {
    DuctShape duct = kLevel;
    duct.end.x = 250;
    const std::vector<Stroke> outline = Outline(duct, {.soft = true});
    // A length of 250 takes two whole waves and one of 50 on each side: 3 + 3, and the two ends
    // make eight. A wave is half as deep as it is long, so the short one at index 6 is 25 deep
    // where a whole one is 50.
    ASSERT_THAT(outline, SizeIs(8));
    EXPECT_EQ(outline[1], (Stroke{{100, 200, 0}, {150, 150, 0}, {200, 200, 0}}));
    EXPECT_EQ(outline[6], (Stroke{{200, -200, 0}, {225, -175, 0}, {250, -200, 0}}));
    EXPECT_THAT(Inner(duct, {.centerLine = true, .soft = true}),
                ElementsAre(Stroke{{150, 150, 0}, {50, -150, 0}}, Stroke{{0, 0, 0}, {250, 0, 0}}));
    duct.end.x = 300;
    // An exact multiple of 100 gets three whole waves and no empty fourth.
    EXPECT_THAT(Outline(duct, {.soft = true}), SizeIs(8));

    // A wave spans 0.08 rad of the outer side, and the first leans left: inwards here, outwards on the mirror image.
    for (const double side : {1, -1}) {
        // The tangents at the wave's two ends meet at 1450 / cos 0.04 = 1451.2 from the centre.
        // The lean of 1450 · tan 0.04 = 58.0 then puts the crest at 1393.1 on the first arc and at
        // 1509.2 on its mirror image.
        const P crest = Outline(Bent(kLevel, 0.5 * side), {.soft = true})[0][1];
        EXPECT_NEAR(crest.distanceTo({1000, 750 * side, 0}), 1450 / std::cos(0.04) - side * 1450 * std::tan(0.04),
                    1e-6);
    }
}

TEST_F(DuctGeometry, ASlopedRectangleOverhangsItsEnds) {
    // Half the height times the sine of the slope is 90.
    EXPECT_EQ(Outline(kSloped)[0], (Stroke{{-90, -200, 750}, {2090, -200, 750}}));
    // The top edge of each end leans back by 90, so the lining and the centre line run from −90 to
    // 1910 instead of 0 to 2000. The last stroke, at x = 1910, is the top edge of the upper end,
    // whose opening shows from there to 2090.
    EXPECT_THAT(Inner(kSloped, {.centerLine = true, .lined = true}),
                ElementsAre(Stroke{{-90, -160, 1500}, {1910, -160, 1500}}, Stroke{{-90, 160, 1500}, {1910, 160, 1500}},
                            Stroke{{-90, 0, 750}, {1910, 0, 750}}, Stroke{{1910, -200, 750}, {1910, 200, 750}}));
    // The stroke stays at the upper end, which is now the start, but runs the other way across.
    EXPECT_THAT(Inner(Reversed(kSloped), {}), ElementsAre(Stroke{{1910, 200, 750}, {1910, -200, 750}}));
}

TEST_F(DuctGeometry, ASlopedRoundDuctShowsTheOpeningOfItsUpperEnd) {
    // A rim of radius 200 shows 200 · 0.6 = 120 deep from above. Half of it is split into 13
    // steps, so no point falls at a right angle; the nearest is at 6π/13, and the polygon reaches
    // 119.13.
    const double reach = 120 * std::sin(6 * kPi / 13);
    for (const DuctShape& duct : {Round(kSloped), Round(Reversed(kSloped))}) {
        const std::vector<Stroke> outline = Outline(duct);
        // Two walls and three half rims of 13 strokes each. The seventh stroke of the last half
        // rim starts at the near edge of the upper opening.
        ASSERT_THAT(outline, SizeIs(2 + 3 * 13));
        EXPECT_NEAR(outline[2 + 2 * 13 + 6][0].x, 2000 - reach, 1e-9);

        AcDbExtents covered;
        for (const Quad& face : Plan(duct)->Faces()) std::ranges::for_each(face, [&](P p) { covered.addPoint(p); });
        EXPECT_EQ(covered.minPoint(), P(-reach, -200, 750));
        EXPECT_EQ(covered.maxPoint(), P(2000 + reach, 200, 750));

        // The boundary never cuts across the duct.
        const auto boundary = Plan(duct)->Boundary();
        // One step along the rim goes at most 200 · π/13 = 48.3 sideways, whereas a segment
        // cutting across the duct would go about 400.
        for (int i = 0; i < boundary->SegmentCount(); ++i) {
            EXPECT_LT(std::abs(boundary->SegmentAt(i).Start().y - boundary->SegmentAt(i).End().y), 50);
        }
        // At 160 from the axis the rim's polygon, between its points at 2π/13 and 3π/13, is 70.62 deep.
        const Stroke lining = Inner(duct, {.lined = true})[0];
        // The lining's stroke may run either way, so the smaller x is taken as its lower end.
        EXPECT_NEAR(std::min(lining[0].x, lining[1].x), -70.62, 0.01);
    }
}

TEST_F(DuctGeometry, ASlopedArcIsDrawnAsItsShadow) {
    // The chord of 2500 and the sagitta of 500 show as 2000 and 500.
    EXPECT_THAT(Inner(Bent(kSloped, 0.4), {.centerLine = true}),
                ElementsAre(Stroke{{0, 0, 750}, {1000, -500, 750}, {2000, 0, 750}}));
}

TEST_F(DuctGeometry, RiserMarksFollowTheStandard) {
    // Two opposite corners of the upper end. The bend lies halfway from the axis to a third
    // corner, (−200, 100).
    const P first(-200, -100, 2000);
    const P third(200, 100, 2000);
    const P bend(-100, 50, 2000);
    EXPECT_THAT(Inner(kRiser, {}), ElementsAre(Stroke{first, bend}, Stroke{bend, third}));
    // The mark stays at z = 2000 when the riser is reversed: it belongs to the upper end,
    // whichever port that is.
    EXPECT_THAT(Inner(Reversed(kRiser), {.riserMark = RiserMark::kSupply}),
                ElementsAre(Stroke{first, third}, Stroke{{-200, 100, 2000}, {200, -100, 2000}}));
    EXPECT_THAT(Inner(kRiser, {.riserMark = RiserMark::kExhaust}), ElementsAre(Stroke{first, third}));
    EXPECT_THAT(Inner(kRiser, {.riserMark = RiserMark(3)}), IsEmpty());

    const double d = 100 * std::sqrt(2.0);
    EXPECT_THAT(Inner(Round(kRiser), {}), ElementsAre(Stroke{{-d, -d, 2000}, {-d / 2, d / 2, 2000}, {d, d, 2000}}));
    // 24 steps would be exactly 15° each; the steps stay below that, so the circle takes 25.
    EXPECT_THAT(Plan(Round(kRiser))->Faces(), SizeIs(25));
    // The end of an arc is tilted, and shows 0.6 of its width.
    EXPECT_EQ(Outline(Bent(kRiser, 0.5))[0], (Stroke{{-120, -100, 2000}, {120, -100, 2000}}));
}

TEST_F(DuctGeometry, TheClipBoundaryGrowsWhicheverWayTheOutlineRuns) {
    // The outer wall's middle moves from 700 to 730 from the chord. The mirrored arc's outline
    // turns the opposite way, and a growth that went by the turning sense would shrink it to 670.
    GetGlobalContext()->SetAt(context::kPipeHideWidth, 30.0);
    for (const double side : {1, -1}) {
        QXGePoly2D boundary;
        MakeClipBoundary(Plan(Bent(kLevel, 0.5 * side))->Boundary().get(), boundary);
        ASSERT_EQ(boundary.Length(), 4);
        EXPECT_EQ(boundary.Segments()[0].MidPoint(), P(1000, -730 * side, 0));
    }
}

TEST_F(DuctGeometry, WallsHaveTheirRowsAndEndAtThePorts) {
    // A bulge is the tangent of a quarter of the sweep, so this one sweeps 90°.
    const double quarterTurn = std::tan(kPi / 8);
    const struct {
        DuctShape duct;
        int rows;
        int columns;
        P last;
    } cases[] = {
        {kLevel, 5, 2, {2000, 200, -150}},
        {Round(kLevel), 25, 2, {2000, 200, 0}},
        {Bent(kLevel, -0.5), 9, 5, {2160, 120, -150}},
        {Bent(kLevel, quarterTurn), 8, 5, {2000 + 100 * std::sqrt(2.0), -100 * std::sqrt(2.0), -150}},
        {Round(Bent(kLevel, quarterTurn)), 8, 26, {2000, 0, -200}},
    };
    for (const auto& [duct, rows, columns, last] : cases) {
        // A straight duct has its rows round the section, the first point repeated to close it,
        // and a column for each end. An arc has its rows along the axis: 106.26° takes 8 steps and
        // so 9 rows, while 90° takes 7, as six would be a full 15° each.
        const Mesh walls = DuctWalls(duct, kPi / 12);
        EXPECT_EQ(std::pair(walls.Rows(), walls.columns), std::pair(rows, columns));
        EXPECT_EQ(walls.vertices.back(), last);
    }
    // The box's low corner comes from the axis, with its sagitta of 500, and from half the height;
    // the outer wall itself reaches y = −700.
    EXPECT_EQ(DuctBodyBox(Bent(kLevel, 0.5)).minPoint(), P(0, -500, -150));
}

TEST_F(DuctGeometry, SectionsShowTheRimAndItsMark) {
    const DuctSection rect = Cut(kLevel, RiserMark::kSupply);
    ASSERT_THAT(rect.outlines, SizeIs(1));
    EXPECT_EQ(rect.outlines[0].depth, -500);
    EXPECT_THAT(Strokes(*rect.mark),
                ElementsAre(Stroke{{500, -200, -150}, {500, 200, 150}}, Stroke{{500, -200, 150}, {500, 200, -150}}));

    // From either side, the old mark runs between two opposite points of the rim and stays inside it.
    for (const double sense : {1, -1}) {
        const DuctSection round = Cut(Round(kLevel), RiserMark::kOld, {sense, 0, 0});
        EXPECT_EQ(round.outlines[0].polygon.Length(), 24);
        ASSERT_EQ(round.mark->length(), 10);
        EXPECT_EQ(MidPoint(round.mark->first().start, round.mark->last().end), P(500, 0, 0));
        // The sixth of ten strokes starts at the middle of the mark, half the radius of 200 from
        // the axis.
        EXPECT_NEAR(round.mark->at(5).start.distanceTo({500, 0, 0}), 100, 1e-9);
    }

    // Of a riser beyond the cut, the front and the back are seen.
    DuctShape riser = kRiser;
    riser.start.x = riser.end.x = 1000;
    std::vector<double> depths;
    for (const auto& outline : Cut(riser, RiserMark::kOld).outlines) depths.push_back(std::round(outline.depth));
    // Depth is negative beyond the plane: the riser's sides at x = 800 and 1200 lie 300 and 700
    // behind x = 500. Rounding removes floating-point noise, and the order of the outlines is left
    // open.
    EXPECT_THAT(depths, testing::UnorderedElementsAre(-300, -700));
    EXPECT_THAT(Cut(Bent(kLevel, 0.5), RiserMark::kOld).outlines, SizeIs(4));
}

TEST_F(DuctGeometry, GripsOfAnArcAndOfARiser) {
    const std::vector<DuctGrip> arc = DuctGrips(Bent(kLevel, -0.5));
    ASSERT_THAT(arc, SizeIs(12));
    EXPECT_EQ(arc[3].point, P(1000, 700, 0));
    // This grip stands 100 beyond the end along its port direction (0.6, −0.8).
    EXPECT_EQ(arc[6].point, P(2060, -80, 0));
    EXPECT_EQ(arc[8].point, P(-160, 120, 0));
    EXPECT_EQ(arc[7].position, TDb::kAdjustGrip);
    // Half the sweep is asin 0.8 = 53.13°. The grip sits 0.3 of that, 15.94°, from the arc's
    // middle, anticlockwise and so towards the start.
    EXPECT_NEAR(V(0, 1, 0).angleTo(arc[7].point - P(1000, -750, 0), V::kZAxis), 0.3 * std::asin(0.8), 1e-12);

    const std::vector<DuctGrip> riser = DuctGrips(kRiser);
    ASSERT_THAT(riser, SizeIs(6));
    EXPECT_EQ(riser[3].point, P(-200, 0, 1000));
    // This grip is 100 from the axis at 45°, halfway up the riser.
    EXPECT_EQ(riser[5].point, P(50 * std::sqrt(2.0), 50 * std::sqrt(2.0), 1000));
}

}  // namespace
