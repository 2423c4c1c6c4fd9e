#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <span>
#include <utility>

#include "cad/database/entities/face.h"
#include "cad/database/memory_filer.h"
#include "core/cover_cuts.h"
#include "core/outline_edge.h"
#include "core/plan_box.h"
#include "core/shell.h"
#include "memory/allocations.h"
#include "memory/refused_allocations.h"

namespace {

using P = AcGePoint3d;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Points = std::array<P, 3>;

TComplexCurve Chain(std::initializer_list<TDb::TCurveElement> elements) {
    TComplexCurve chain;
    for (const auto& element : elements) chain.append(element);
    return chain;
}

std::vector<Points> PointsOf(const TComplexCurve& chain) {
    std::vector<Points> points;
    for (const auto& element : chain) points.push_back({element.start, element.second, element.end});
    return points;
}

Points Line(const P& start, const P& end) {
    return {start, end, end};
}

TEST(CurveChain, AssignmentAppendsButAnEdgeReplaces) {
    const TComplexCurve two = Chain({LineElement({0, 0, 0}, {1, 0, 0}), LineElement({1, 0, 0}, {2, 0, 0})});
    TComplexCurve chain = two;
    chain = two;
    chain.append(chain);
    chain.setLogicalLength(1);
    EXPECT_EQ(chain.length(), 8);

    TDbExtentsEdge edge(chain);
    edge = TDbExtentsEdge(two);
    EXPECT_EQ(edge.Curve().length(), 2);
}

TEST(CurveChain, RemovesEveryEqualElementFromTheStartOn) {
    const auto a = LineElement({0, 0, 0}, {1, 0, 0});
    const auto nearlyA = LineElement({0, 5e-7, 0}, {1, 0, 0}, {.marker = 7});
    const auto b = LineElement({0, 2e-6, 0}, {1, 0, 0});
    TComplexCurve chain = Chain({a, nearlyA, a, b, a});
    EXPECT_EQ(chain.remove(chain.atByRef(2), 1), 1);
    EXPECT_THAT(PointsOf(chain), ElementsAre(Line(a.start, a.end), Line(b.start, b.end)));

    int index = -5;
    EXPECT_EQ(chain.find(a, index, 1), 0);
    EXPECT_EQ(index, -5);
    EXPECT_THROW(chain.at(2), std::out_of_range);
    EXPECT_THROW(TComplexCurve().removeLast(), std::out_of_range);
}

TEST(OutlineEdge, LengthensLinesAndArcsAtBothEnds) {
    TDbExtentsEdge edge(Chain({LineElement({0, 0, 0}, {0, 100, 0}), ArcElement({20, 0, 0}, {0, -20, 0}, {-20, 0, 0})}));
    const double eighth = 5 * std::numbers::pi;
    const double side = 10 * std::numbers::sqrt2;
    edge.ExtendStartAndEnd(eighth);
    EXPECT_THAT(PointsOf(edge.Curve()), ElementsAre(Line({0, -eighth, 0}, {0, 100 + eighth, 0}),
                                                    Points{P(side, side, 0), P(0, -20, 0), P(-side, side, 0)}));
}

TEST(OutlineEdge, FilesItsPiecesButNotTheirLooksAndRefusesDamagedData) {
    const AcDbObjectId owner = AcDbObjectId().setFromOldId(7);
    TComplexCurve pieces =
        Chain({LineElement({0, 0, 0}, {100, 0, 0},
                           {.marker = kCenterLineMarker, .width = 2.5, .layer = owner, .linetype = owner, .color = 3}),
               ArcElement({20, 0, 0}, {0, -20, 0}, {-20, 0, 0})});
    pieces.atByRef(0).covered = 1;
    AcDbMemoryFiler out;
    ASSERT_EQ(TDbExtentsEdge(pieces, owner).dwgOutFields(&out), Acad::eOk);

    TDbExtentsEdge read(Chain({LineElement({5, 5, 5}, {6, 6, 6})}));
    AcDbMemoryFiler in(AcDb::kCopyFiler, out.data());
    ASSERT_EQ(read.dwgInFields(&in), Acad::eOk);
    EXPECT_EQ(read.GetOwnerId(), owner);
    EXPECT_THAT(PointsOf(read.Curve()),
                ElementsAre(Line({0, 0, 0}, {100, 0, 0}), Points{P(20, 0, 0), P(0, -20, 0), P(-20, 0, 0)}));
    const TDb::TCurveElement& first = read.Curve().at(0);
    EXPECT_EQ(first.covered, 1);
    EXPECT_EQ(first.marker, kCenterLineMarker);
    EXPECT_EQ(first.width, 2.5);
    EXPECT_TRUE(first.layer.isNull());
    EXPECT_TRUE(first.linetype.isNull());
    EXPECT_EQ(first.color, 0U);

    // The count of pieces stands behind the owner: one that the data cannot hold, and data cut short.
    AcDbMemoryFiler huge;
    huge.writeSoftPointerId(owner);
    huge.writeUInt32(4'000'000'000U);
    const std::string whole = out.data();
    for (const std::string& data :
         {huge.data() + whole.substr(huge.data().size()), whole.substr(0, whole.size() - 4)}) {
        TDbExtentsEdge damaged;
        AcDbMemoryFiler filer(AcDb::kCopyFiler, data);
        EXPECT_NE(damaged.dwgInFields(&filer), Acad::eOk);
    }
}

TEST(ClipCurveByEdges, TakesTheCoveredPartOutOfALine) {
    const struct {
        TDb::TCurveElement cover;
        std::vector<Points> left;
    } cases[] = {
        {LineElement({600, 0, 0}, {400, 0, 0}), {Line({0, 0, 0}, {400, 0, 40}), Line({600, 0, 60}, {1000, 0, 100})}},
        {LineElement({-50, 0.005, 7}, {300, 0.005, 7}), {Line({300, 0, 30}, {1000, 0, 100})}},
        {LineElement({0.005, 0, 0}, {2000, 0, 0}), {}},
    };
    for (const auto& [cover, left] : cases) {
        TComplexCurve outline = Chain({LineElement({0, 0, 0}, {1000, 0, 100}, {.width = 3})});
        EXPECT_EQ(ClipCurveByEdges(outline, TDbExtentsEdge(Chain({cover}))), 1);
        EXPECT_EQ(PointsOf(outline), left);
        for (const auto& piece : outline) EXPECT_EQ(piece.width, 3);
    }
}

TEST(ClipCurveByEdges, LeavesWhatOnlyLiesBesideOrTouches) {
    TComplexCurve outline = Chain({LineElement({0, 0, 0}, {1000, 0, 0}), LineElement({5, 5, 0}, {5, 5.005, 0})});
    const TDbExtentsEdge cover(
        Chain({LineElement({400, 0.02, 0}, {600, 0.02, 0}), LineElement({1000, 0, 0}, {1200, 0, 0}),
               ArcElement({0, 0, 0}, {500, 100, 0}, {1000, 0, 0})}));
    EXPECT_EQ(ClipCurveByEdges(outline, cover), 0);
    EXPECT_THAT(PointsOf(outline), ElementsAre(Line({0, 0, 0}, {1000, 0, 0})));
}

TEST(ClipCurveByEdges, TellsTheHalvesOfACircleApart) {
    TComplexCurve circle =
        Chain({ArcElement({50, 0, 0}, {0, 50, 0}, {-50, 0, 0}), ArcElement({-50, 0, 0}, {0, -50, 0}, {50, 0, 0})});
    // Clockwise over the upper left quarter, and the whole lower half.
    const TDbExtentsEdge cover(
        Chain({ArcElement({-50, 0, 0}, {-30, 40, 0}, {0, 50, 0}), ArcElement({50, 0, 0}, {0, -50, 0}, {-50, 0, 0})}));
    const double side = 25 * std::numbers::sqrt2;
    EXPECT_EQ(ClipCurveByEdges(circle, cover), 1);
    EXPECT_THAT(PointsOf(circle), ElementsAre(Points{P(50, 0, 0), P(side, side, 0), P(0, 50, 0)}));
}

TEST(ClipCurveByEdges, KeepsNothingOfOneClippingForTheNextInTheSameRoom) {
    // One room for clippings in turn, as a plan is clipped by each of its cover edges: a cover of the first clipping
    // left in the room would take its piece from the second line too, and a piece left over would come back.
    EdgeClipRoom room;
    const struct {
        TDb::TCurveElement line;
        std::vector<TDb::TCurveElement> covers;
        int clipped;
        std::vector<Points> left;
    } cases[] = {
        {LineElement({0, 0, 0}, {1000, 0, 0}),
         {LineElement({400, 0, 0}, {600, 0, 0}), LineElement({0, 0, 0}, {-300, 0, 0}),
          LineElement({800, 0, 0}, {900, 0, 0})},
         1,
         {Line({0, 0, 0}, {400, 0, 0}), Line({600, 0, 0}, {800, 0, 0}), Line({900, 0, 0}, {1000, 0, 0})}},
        {LineElement({0, 0, 0}, {1000, 0, 0}),
         {LineElement({100, 0, 0}, {200, 0, 0})},
         1,
         {Line({0, 0, 0}, {100, 0, 0}), Line({200, 0, 0}, {1000, 0, 0})}},
        {LineElement({0, 0, 0}, {1000, 0, 0}),
         {LineElement({0, 50, 0}, {1000, 50, 0})},
         0,
         {Line({0, 0, 0}, {1000, 0, 0})}},
        {LineElement({0, 0, 0}, {1000, 0, 0}), {LineElement({-10, 0, 0}, {1010, 0, 0})}, 1, {}},
        {LineElement({0, 0, 0}, {500, 0, 0}), {}, 0, {Line({0, 0, 0}, {500, 0, 0})}},
    };
    for (const auto& [line, covers, clipped, left] : cases) {
        TComplexCurve cover;
        for (const auto& element : covers) cover.append(element);
        TComplexCurve outline = Chain({line});
        EXPECT_EQ(ClipCurveByEdges(outline, TDbExtentsEdge(cover), room), clipped);
        EXPECT_EQ(PointsOf(outline), left);
    }
}

/// Both chains hold the same elements, every point to the bit, each with the same style and mark.
void ExpectSameBits(const TComplexCurve& a, const TComplexCurve& b) {
    ASSERT_EQ(a.length(), b.length());
    for (int i = 0; i < a.length(); ++i) {
        for (const auto& [p, q] :
             {std::pair(a[i].start, b[i].start), std::pair(a[i].second, b[i].second), std::pair(a[i].end, b[i].end)}) {
            EXPECT_TRUE(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z)) << i;
        }
        EXPECT_EQ(a[i].marker, b[i].marker) << i;
        EXPECT_TRUE(SameBits(a[i].width, b[i].width)) << i;
        EXPECT_EQ(a[i].layer, b[i].layer) << i;
        EXPECT_EQ(a[i].linetype, b[i].linetype) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
        EXPECT_EQ(a[i].covered, b[i].covered) << i;
    }
}

TEST(ClipCurveByEdges, PassesOverOnlyTheLinesThatNoCoverCanTake) {
    // Outlines of lines, some of them near and nearly along covers and some far, clipped once as they are, when lines
    // far from every cover are passed over, and once with a cover across each line that takes nothing but keeps it
    // from being passed over. The two must agree.
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto within = [&](double low, double high) { return low + (high - low) * unit(random); };
    for (const double tolerance : {1e-6, 1e-3, 0.1, 0.3}) {
        const TTempGeTol temporary(tolerance);
        // Whatever the tolerance, a cover along a line takes its piece.
        TComplexCurve line = Chain({LineElement({0, 0, 0}, {1000, 0, 0})});
        EXPECT_EQ(ClipCurveByEdges(line, TDbExtentsEdge(Chain({LineElement({400, 0, 0}, {600, 0, 0})}))), 1);
        EXPECT_EQ(line.length(), 2);
        for (int round = 0; round < 300; ++round) {
            const P origin(within(-1e6, 1e6), within(-1e6, 1e6), 0);
            const double angle = within(0, 2 * std::numbers::pi);
            const AcGeVector3d along(std::cos(angle), std::sin(angle), 0);
            const AcGeVector3d side(-along.y, along.x, 0);
            TComplexCurve outline;
            TComplexCurve covers;
            TComplexCurve blockers;
            for (int i = 0; i < 6; ++i) {
                const P start = origin + along * within(-500, 500) + side * within(-3, 3) * (i % 3);
                const P end = start + along * within(5, 800) + side * within(-1, 1) * (i % 2);
                outline.append(LineElement(start, end));
                // Across the line's middle, long enough to come near all of it; no direction of the outline's is that
                // of a cover across one of its lines.
                const P middle = Midpoint(start, end);
                const AcGeVector3d across = (end - start).normal().crossProduct(AcGeVector3d::kZAxis);
                blockers.append(LineElement(middle - across * 2000, middle + across * 2000));
            }
            for (int i = 0; i < 4; ++i) {
                // Along one of the lines or nearly, by up to the tolerance of directions, from near it to far along.
                const auto& line = outline[static_cast<int>(random() % 6)];
                const AcGeVector3d direction = (line.end - line.start).normal();
                const AcGeVector3d turned =
                    (direction + direction.crossProduct(AcGeVector3d::kZAxis) * within(-1, 1) * tolerance).normal();
                const P start = line.start + direction * within(-900, 900) +
                                direction.crossProduct(AcGeVector3d::kZAxis) * within(-0.012, 0.012);
                covers.append(LineElement(start, start + turned * within(1, 600)));
            }
            TComplexCurve blocked = covers;
            blocked.append(blockers);
            TComplexCurve passedOver = outline;
            TComplexCurve measured = outline;
            SCOPED_TRACE(round);
            EXPECT_EQ(ClipCurveByEdges(passedOver, TDbExtentsEdge(covers)),
                      ClipCurveByEdges(measured, TDbExtentsEdge(blocked)));
            ExpectSameBits(passedOver, measured);
        }
    }
}

TEST(ClipCurveByEdges, PassesOverNoLineThatACoverTurningBackFromPastItsEndTakes) {
    // The covers that come nearest to taking a piece of a line whose box lies apart from their own: each starts past
    // the line's end, up to the reach off its carrier, and turns back over the line at the widest angle that the
    // tolerance of directions accepts. Running along an axis, such a cover of length L lies apart from the line by up
    // to L · t · cos(θ / 2) · cos θ + 0.00999, a little more than L · t where t is small and L · t passes the least
    // reach; a line along an axis stays within 0.00999. Each is clipped once as it is and once with a cover across the
    // line that keeps it from being passed over.
    std::mt19937 random(29);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto within = [&](double low, double high) { return low + (high - low) * unit(random); };
    int apartButTaken = 0;
    for (const double tolerance : {0.0, 1e-4, 1e-3, 0.1, 0.25}) {
        const TTempGeTol temporary(tolerance);
        // Unit vectors at the angle θ lie 2 sin(θ / 2) apart; a hair less, so that rounding keeps them parallel.
        const double widest = 2 * std::asin(tolerance / 2) * (1 - 1e-9);
        // Long enough for L · t to pass the least reach several times over.
        const double farthest = tolerance > 0 ? 3 / tolerance : 1000;
        for (int round = 0; round < 400; ++round) {
            const double quarter = std::numbers::pi / 2 * static_cast<int>(random() % 4);
            const double turn = random() % 2 ? widest : -widest;
            // Either the line runs along an axis, or the cover, which runs back along it turned by `turn`, does.
            const double angle = round % 2 ? quarter : quarter + std::numbers::pi - turn;
            const AcGeVector3d along(std::cos(angle), std::sin(angle), 0);
            const AcGeVector3d side(-along.y, along.x, 0);
            AcGeVector3d back = -along;
            back.rotateBy(turn, AcGeVector3d::kZAxis);
            const P start(within(-1e3, 1e3), within(-1e3, 1e3), 0);
            const P end = start + along * within(5, 800);
            const double beyond = within(0, farthest);
            const double offCarrier = (random() % 2 ? within(0.0099, 0.00999) : within(0, 0.00999));
            const P coverStart = end + along * beyond + side * (random() % 2 ? offCarrier : -offCarrier);
            // From just short of the line's end to well over it, measured along the line.
            const double over = within(-1, 50);
            const P coverEnd = coverStart + back * ((beyond + over) / std::cos(widest));
            const ElementStyle style{.marker = 3, .width = 0.5, .layer = AcDbObjectId().setFromOldId(7), .color = 2};
            const TComplexCurve outline = Chain({LineElement(start, end, style)});
            const TComplexCurve covers = Chain({LineElement(coverStart, coverEnd)});
            const P middle = Midpoint(start, end);
            TComplexCurve blocked = covers;
            blocked.append(LineElement(middle - side * 2000, middle + side * 2000));
            TComplexCurve passedOver = outline;
            TComplexCurve measured = outline;
            SCOPED_TRACE(testing::Message() << tolerance << " " << round);
            const int taken = ClipCurveByEdges(measured, TDbExtentsEdge(blocked));
            EXPECT_EQ(ClipCurveByEdges(passedOver, TDbExtentsEdge(covers)), taken);
            ExpectSameBits(passedOver, measured);
            const PlanBox lineBox = PlanBox::Of(start, end);
            if (taken && !ComeNear(lineBox, PlanBox::Of(coverStart, coverEnd), 1.0)) ++apartButTaken;
        }
    }
    // The rows reach past the least reach, where the bound itself decides.
    EXPECT_GT(apartButTaken, 0);

    // A line or a cover with a coordinate that is not finite has no direction, and no cover takes a piece of it,
    // whatever the boxes' gaps come to: every line stays as it is.
    for (const double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const TComplexCurve lines = Chain({LineElement({odd, 0, 0}, {100, 0, 0}), LineElement({0, 0, 0}, {100, odd, 0}),
                                           LineElement({0, 5, 0}, {100, 5, 0})});
        for (const TComplexCurve& covers :
             {Chain({LineElement({20, 0, 0}, {80, 0, 0})}), Chain({LineElement({odd, 5, 0}, {80, 5, 0})})}) {
            TComplexCurve clipped = lines;
            EXPECT_EQ(ClipCurveByEdges(clipped, TDbExtentsEdge(covers)), 0);
            ExpectSameBits(clipped, lines);
        }
    }
}

/// What `CutCovers` gives: the outline, the inner lines and, for each cover, whether its first cut took from the
/// outline.
struct Cuts {
    TComplexCurve outline;
    TComplexCurve innerLines;
    std::vector<bool> took;
};

/// `beyond` of the covers, at their end, lie past the end of those given, where a cut that read past them would find
/// them.
Cuts CutsOf(AcDbObjectId object, const TComplexCurve& outline, const TComplexCurve& innerLines,
            std::vector<CoverCut> covers, double gap, std::size_t beyond = 0) {
    Cuts cuts{outline, innerLines, {}};
    const std::span<CoverCut> given = std::span(covers).first(covers.size() - beyond);
    // An answer left from before must not stand.
    for (CoverCut& cover : given) cover.tookFromOutline = !cover.tookFromOutline;
    CutCovers(object, given, gap, cuts.outline, cuts.innerLines);
    for (const CoverCut& cover : given) cuts.took.push_back(cover.tookFromOutline);
    return cuts;
}

/// The point of the circle of radius 50 about the origin at this many degrees.
P OnCircle(double degrees) {
    const double angle = degrees * std::numbers::pi / 180;
    return {50 * std::cos(angle), 50 * std::sin(angle), 0};
}

/// The circle of radius 50 about the origin, as its upper and its lower half.
TComplexCurve Circle() {
    return Chain({ArcElement(OnCircle(0), OnCircle(90), OnCircle(180)),
                  ArcElement(OnCircle(180), OnCircle(270), OnCircle(360))});
}

TEST(CutCovers, TakesOutTheCoverLengthenedByTheGapAndThenAsItIs) {
    const TDbExtentsEdge bottom(Chain({LineElement({300, 0, 0}, {500, 0, 0})}));
    const TDbExtentsEdge beside(Chain({LineElement({300, 40, 0}, {500, 40, 0})}));
    // All of the circle but from -5° to 5°: from 5° the long way round, through 180°.
    const TDbExtentsEdge around(Chain({ArcElement(OnCircle(5), OnCircle(180), OnCircle(355))}));
    const struct {
        TComplexCurve outline;
        TComplexCurve innerLines;
        std::vector<CoverCut> covers;
        double gap;
        std::vector<Points> outlineLeft;
        std::vector<Points> innerLinesLeft;
        std::vector<bool> took;
    } cases[] = {
        // The gap of 50 opens the bottom from 250 to 550; the cover as it is then finds nothing left to take there. The
        // second cover lies beside the outline and takes nothing.
        {Chain({LineElement({0, 0, 0}, {1000, 0, 0})}),
         Chain({LineElement({200, 0, 0}, {400, 0, 0})}),
         {{&bottom, true}, {&beside, true}},
         50,
         {Line({0, 0, 0}, {250, 0, 0}), Line({550, 0, 0}, {1000, 0, 0})},
         {Line({200, 0, 0}, {250, 0, 0})},
         {true, false}},
        // Lengthened by the gap of 10, which is 0.2 of a radian or 11.46° at the radius of 50, the cover's ends pass
        // each other: from -6.46° through 180° to 6.46°, it leaves the circle from -6.46° to 6.46°. The cover as it is
        // then takes that back to the stretch from -5° to 5°.
        {Circle(),
         {},
         {{&around, true}},
         10,
         {{OnCircle(0), OnCircle(2.5), OnCircle(5)}, {OnCircle(355), OnCircle(357.5), OnCircle(360)}},
         {},
         {true}},
    };
    for (const auto& [outline, innerLines, covers, gap, outlineLeft, innerLinesLeft, took] : cases) {
        // While cuts are kept, the first draw cuts afresh, the second keeps its cuts, and the third goes on from them.
        for (const bool keeping : {false, true}) {
            std::optional<KeepCoverCuts> keep;
            if (keeping) keep.emplace();
            for (int draw = 0; draw < (keeping ? 3 : 1); ++draw) {
                SCOPED_TRACE(testing::Message() << "gap " << gap << (keeping ? ", kept, draw " : ", draw ") << draw);
                const Cuts cuts = CutsOf(AcDbObjectId().setFromOldId(5), outline, innerLines, covers, gap);
                EXPECT_THAT(PointsOf(cuts.outline), ElementsAreArray(outlineLeft));
                EXPECT_THAT(PointsOf(cuts.innerLines), ElementsAreArray(innerLinesLeft));
                EXPECT_EQ(cuts.took, took);
            }
        }
    }
}

TEST(CutCovers, KeptCutsAreThoseOfCuttingAfresh) {
    // A pass's draws of one object, one after another: covers added after the others, given again, fewer than were
    // kept (those not given lying beyond them), in another order, a hair apart, with and without a gap, under another
    // gap and other tolerances, and of another outline and other inner lines; kept covers that take nothing followed
    // by others; and a cover whose cut as it is takes more than its lengthened one. Each must give, to the bit, what
    // cutting every cover afresh gives, and a kept cut that answered after any of those changes would fail, but for a
    // change of the point tolerance alone: the cuts read only the tolerance of directions, and are made again for
    // another point tolerance in case they come to read it too.
    const AcDbObjectId object = AcDbObjectId().setFromOldId(9);
    const TComplexCurve outline =
        Chain({LineElement({0, 0, 0}, {1000, 0, 0}, {.width = 2}), LineElement({1000, 0, 0}, {1000, 200, 0}),
               ArcElement({1000, 200, 0}, {500, 300, 0}, {0, 200, 0}), LineElement({0, 200, 0}, {0, 0, 0})});
    const TComplexCurve inner = Chain({LineElement({0, 100, 0}, {1000, 100, 0}, {.marker = kCenterLineMarker})});
    TComplexCurve moved = outline;
    moved.atByRef(0).second.x = moved.atByRef(0).end.x = std::nextafter(1000.0, 2000.0);
    TComplexCurve innerMoved = inner;
    innerMoved.atByRef(0).start.x = std::nextafter(0.0, 1.0);
    const TDbExtentsEdge bottom(Chain({LineElement({300, 0, 0}, {500, 0, 0})}));
    const TDbExtentsEdge top(Chain({ArcElement({1000, 200, 0}, {500, 300, 0}, {0, 200, 0})}));
    const TDbExtentsEdge middle(
        Chain({LineElement({100, 100, 0}, {250, 100, 0}), LineElement({800, 0, 0}, {900, 0, 0})}));
    const TDbExtentsEdge hairApart(Chain({LineElement({300, 0, 0}, {std::nextafter(500.0, 0.0), 0, 0})}));
    // Along the bottom but turned by 1e-4: parallel to it under a tolerance of 1e-3 only.
    const TDbExtentsEdge turned(Chain({LineElement({600, 0, 0}, {650, 0.005, 0})}));
    const TDbExtentsEdge beside(Chain({LineElement({300, 40, 0}, {500, 40, 0})}));
    const TComplexCurve circle = Circle();
    // Lengthened by a gap of 10, it takes all of the circle but from -6.46° to 6.46°, and as it is, from 5° to 355°.
    const TDbExtentsEdge around(Chain({ArcElement(OnCircle(5), OnCircle(180), OnCircle(355))}));
    const struct {
        std::vector<CoverCut> covers;
        double gap;
        double pointTolerance;
        double vectorTolerance;
        const TComplexCurve* outline;
        const TComplexCurve* innerLines = nullptr;
        std::size_t beyond = 0;
    } draws[] = {
        {{{&bottom, true}}, 20, 1e-6, 1e-6, &outline},
        {{{&bottom, true}, {&top, false}}, 20, 1e-6, 1e-6, &outline},
        {{{&bottom, true}, {&top, false}}, 20, 1e-6, 1e-6, &outline},
        {{{&bottom, true}, {&top, false}, {&middle, true}, {&turned, true}}, 20, 1e-6, 1e-6, &outline},
        {{{&bottom, true}, {&top, false}, {&middle, true}, {&turned, true}}, 20, 1e-6, 1e-3, &outline},
        {{{&bottom, true}, {&top, false}, {&middle, true}, {&turned, true}}, 20, 1e-3, 1e-3, &outline},
        {{{&bottom, true}, {&top, false}, {&middle, true}, {&turned, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&bottom, false}, {&top, false}, {&middle, true}, {&turned, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&top, false}, {&bottom, false}, {&middle, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&top, false}, {&bottom, false}, {&middle, true}}, 35, 1e-3, 1e-3, &outline, nullptr, 1},
        {{{&top, false}, {&hairApart, false}, {&middle, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&top, false}, {&hairApart, false}, {&middle, true}}, 35, 1e-3, 1e-3, &moved},
        {{}, 35, 1e-3, 1e-3, &moved},
        {{{&top, false}}, 35, 1e-3, 1e-3, &moved},
        {{{&top, false}, {&middle, true}}, 35, 1e-3, 1e-3, &moved},
        {{{&top, false}, {&middle, true}}, 35, 1e-3, 1e-3, &moved, &innerMoved},
        {{{&beside, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&beside, true}, {&bottom, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&beside, true}, {&bottom, true}}, 35, 1e-3, 1e-3, &outline},
        {{{&around, true}}, 10, 1e-3, 1e-3, &circle},
        {{{&around, true}}, 10, 1e-3, 1e-3, &circle},
    };
    const KeepCoverCuts keep;
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        const auto& draw = draws[i];
        SCOPED_TRACE(i);
        const TTempGeTol temporary(draw.pointTolerance);
        AcGeContext::gTol.setEqualVector(draw.vectorTolerance);
        const TComplexCurve& innerLines = draw.innerLines ? *draw.innerLines : inner;
        const Cuts kept = CutsOf(object, *draw.outline, innerLines, draw.covers, draw.gap, draw.beyond);
        // A null id keeps nothing, and so cuts afresh.
        const Cuts fresh = CutsOf({}, *draw.outline, innerLines, draw.covers, draw.gap, draw.beyond);
        ExpectSameBits(kept.outline, fresh.outline);
        ExpectSameBits(kept.innerLines, fresh.innerLines);
        EXPECT_EQ(kept.took, fresh.took);
    }
}

// A cut that runs out of memory part way lets go of what it had begun to keep for the object: nothing of it stays
// behind, and the next cut of the object is made afresh, rather than going on from chains that were never written.
TEST(CutCovers, ACutThatRunsOutOfMemoryKeepsNothingOfIt) {
    if (!CanRefuseAllocations()) GTEST_SKIP() << "the address sanitizer allocates for itself";
    const AcDbObjectId object = AcDbObjectId().setFromOldId(7);
    const AcDbObjectId other = AcDbObjectId().setFromOldId(8);
    const TComplexCurve outline = Chain({LineElement({0, 0, 0}, {1000, 0, 0})});
    const TComplexCurve inner = Chain({LineElement({200, 0, 0}, {400, 0, 0})});
    const TDbExtentsEdge bottom(Chain({LineElement({300, 0, 0}, {500, 0, 0})}));
    const TDbExtentsEdge beside(Chain({LineElement({300, 40, 0}, {500, 40, 0})}));
    const std::vector<CoverCut> covers = {{&bottom, true}, {&beside, true}};
    const Cuts fresh = CutsOf({}, outline, inner, covers, 50);
    long refusedWhileKeeping = 0;
    bool refused = true;
    for (long granted = 0; refused; ++granted) {
        SCOPED_TRACE(granted);
        ASSERT_LT(granted, 1000) << "the cut never ends";
        const KeepCoverCuts keep;
        // What the keeping holds for good is made first: another object's kept cuts, and this object's first cut,
        // which keeps nothing.
        for (int draw = 0; draw < 2; ++draw) CutsOf(other, outline, inner, covers, 50);
        CutsOf(object, outline, inner, covers, 50);
        const long live = allocations.live;
        {
            Cuts cuts{outline, inner, {}};
            std::vector<CoverCut> given = covers;
            try {
                const RefusedAllocations few(std::numeric_limits<std::size_t>::max(), granted);
                CutCovers(object, given, 50, cuts.outline, cuts.innerLines);
                refused = false;
            } catch (const std::bad_alloc&) {
                refused = true;
            }
        }
        if (refused) {
            // The copies of the chains are gone again; anything else left would be a kept cut, whole or half made.
            const long left = allocations.live - live;
            EXPECT_EQ(left, 0);
            refusedWhileKeeping += granted > 0;
        }
        const Cuts next = CutsOf(object, outline, inner, covers, 50);
        ExpectSameBits(next.outline, fresh.outline);
        ExpectSameBits(next.innerLines, fresh.innerLines);
        EXPECT_EQ(next.took, fresh.took);
    }
    EXPECT_GT(refusedWhileKeeping, 0);
}

std::vector<Quad> TakeFaces(const TXShell& shell) {
    std::vector<Quad> faces;
    for (int i = 0; i < shell.GetCount(); ++i) faces.push_back(CornersOf(*std::unique_ptr<AcDbFace>(shell.GetFace(i))));
    return faces;
}

/// The edges that belong to only one face.
std::vector<std::pair<P, P>> OpenEdges(const std::vector<Quad>& faces) {
    std::vector<std::pair<P, P>> open;
    for (const Quad& face : faces) {
        for (int i = 0; i < 4; ++i) {
            const std::pair edge(face[i], face[(i + 1) % 4]);
            if (edge.first == edge.second) continue;
            if (!std::erase(open, edge) && !std::erase(open, std::pair(edge.second, edge.first))) open.push_back(edge);
        }
    }
    return open;
}

TEST(Shell, BuildersMakeClosedBodies) {
    const P start(0, 0, 0);
    const P end(1000, 0, 0);
    const AcGeVector3d along(1, 0, 0);
    const AcGeVector3d back = -along;
    const AcGeVector3d up(0, 0, 1);
    TXShell rect;
    TXShell round;
    TXShell transition;
    MakeRectFrustumShell(start, end, up, 400, 200, 300, 100, rect);
    MakeRoundFrustumShell(start, end, 400, 200, round, &up, &up, &back, &along);
    MakeRoundToRectShell(start, end, up, 200, 400, 300, transition, {0, 1, 0}, along);

    const std::vector<Quad> faces[] = {TakeFaces(rect), TakeFaces(round), TakeFaces(transition)};
    EXPECT_THAT(faces, ElementsAre(testing::SizeIs(6), testing::SizeIs(10), testing::SizeIs(17)));
    for (const auto& body : faces) EXPECT_THAT(OpenEdges(body), IsEmpty());

    const double y = 50 * std::numbers::sqrt3;
    EXPECT_EQ(faces[0][0], (Quad{P(0, 200, 100), P(0, 200, -100), P(0, -200, -100), P(0, -200, 100)}));
    EXPECT_EQ(faces[1][0], (Quad{P(0, 0, 200), P(0, 2 * y, 100), P(1000, y, 50), P(1000, 0, 100)}));
    EXPECT_EQ(faces[2][8], Triangle({1000, 200, 150}, {1000, -200, 150}, {0, 0, 100}));
    EXPECT_EQ(rect.GetFace(6), nullptr);
}

}  // namespace
