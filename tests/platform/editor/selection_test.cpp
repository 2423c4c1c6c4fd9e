#include "cad/editor/selection.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/entities/text.h"
#include "cad/editor/crossing_region.h"
#include "cad/editor/transcript.h"
#include "cad/editor/view.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/intersection.h"
#include "cad/geometry/polygon.h"
#include "cad/geometry/tolerance.h"
#include "cad/graphics/world_draw.h"
#include "editor_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using SelectionTest = EditorTest;

std::vector<AcDbObjectId> Select(const wchar_t* mode, const AcGePoint3dArray& points,
                                 const SelectionFilter& filter = {}) {
    AcDbObjectIdArray selected;
    const int status = acedSSGet(mode, points, filter, selected);
    EXPECT_EQ(status, selected.isEmpty() ? RTERROR : RTNORM);
    return selected.items();
}

/// Whether the line's plan meets the window, by clipping its parameter range against each side in turn.
bool MeetsWindow(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& low, const AcGePoint3d& high) {
    double from = 0;
    double to = 1;
    const auto clip = [&](double step, double room) {
        if (step == 0) return room >= 0;
        const double param = room / step;
        step < 0 ? from = std::max(from, param) : to = std::min(to, param);
        return from <= to;
    };
    const AcGeVector3d d = end - start;
    return clip(-d.x, start.x - low.x) && clip(d.x, high.x - start.x) && clip(-d.y, start.y - low.y) &&
           clip(d.y, high.y - start.y);
}

std::vector<AcDbObjectId> Scan(const AcDbDatabase& drawing, const AcGePoint3d& low, const AcGePoint3d& high) {
    std::vector<AcDbObjectId> found;
    for (const AcDbObjectId id : drawing.modelSpaceIds()) {
        const TAcDbObjectPtr<AcDbLine> line(id);
        if (MeetsWindow(line->startPoint(), line->endPoint(), low, high)) found.push_back(id);
    }
    return found;
}

TEST_F(SelectionTest, TheIndexAgreesWithAScanAfterRandomEdits) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        host_.New();
        std::mt19937 random(seed);
        const auto within = [&](double limit) { return std::uniform_real_distribution(-limit, limit)(random); };
        const auto step = [&](double limit) { return AcGeVector3d{within(limit), within(limit), within(limit)}; };
        for (int i = 0; i < 150; ++i) {
            const AcGePoint3d start = AsPoint(step(1000));
            AddLine(start, start + step(150));
        }

        std::size_t hits = 0;
        for (int round = 0; round < 200; ++round) {
            const std::vector<AcDbObjectId> all = Drawing().modelSpaceIds();
            const AcDbObjectIdArray some = {all[random() % all.size()], all[random() % all.size()]};
            switch (random() % 10) {
                case 0: ASSERT_TRUE(edit::Move(some, step(500))); break;
                case 1: ASSERT_TRUE(edit::Rotate(some, {}, within(3))); break;
                case 2: ASSERT_TRUE(edit::Copy(some, step(500))); break;
                case 3: ASSERT_TRUE(edit::Paste(some, step(500))); break;
                case 4: ASSERT_TRUE(edit::Erase(some)); break;
                case 5: ASSERT_TRUE(edit::Break(some[0], {Midpoint(StartOf(some[0]), EndOf(some[0]))})); break;
                case 6: ASSERT_TRUE(edit::Scale(some, StartOf(some[0]), 2)); break;
                case 7: edit::Redo(); break;
                default: edit::Undo();
            }
            const AcGePoint3d low = AsPoint(step(900));
            const AcGePoint3d high = low + AcGeVector3d{400 + within(390), 400 + within(390), 0};
            const std::vector<AcDbObjectId> expected = Scan(Drawing(), low, high);
            ASSERT_EQ(Select(L"C", {high, low}), expected) << "seed " << seed << ", round " << round;
            hits += expected.size();
        }
        EXPECT_GT(hits, 500u);
    }
}

TEST_F(SelectionTest, AWindowSelectsWhatItsEntitiesDrawNotTheirBoxes) {
    // Every entity's box meets the window (0, 0) to (10, 10); only those marked cross it.
    std::vector<AcDbObjectId> crossing;
    const auto add = [&](std::unique_ptr<AcDbEntity> entity, bool crosses) {
        const AcDbObjectId id = Drawing().append(std::move(entity));
        if (crosses) crossing.push_back(id);
    };
    const auto bulged = [](double bulge) {
        auto polyline = std::make_unique<AcDbPolyline>();
        polyline->addVertexAt(0, {8, 14}, bulge);
        polyline->addVertexAt(1, {14, 8});
        return polyline;
    };
    const AcDbObjectId block = Drawing().ensureBlock(L"Diagonal");
    AddTo<AcDbLine>(block, AcGePoint3d(9, 13, 0), AcGePoint3d(13, 9, 0));

    // x + y = 22 passes the corner (10, 10) by √2; x + y = 19 cuts it off.
    add(std::make_unique<AcDbLine>(AcGePoint3d(9, 13, 0), AcGePoint3d(13, 9, 0)), false);
    add(std::make_unique<AcDbLine>(AcGePoint3d(8, 11, 0), AcGePoint3d(11, 8, 0)), true);
    // The corner is √32 ≈ 5.66 from (14, 14): a quarter of radius 5 towards it stops short, one of 6 reaches in.
    add(std::make_unique<AcDbArc>(AcGePoint3d(14, 14, 0), 5.0, kPi, 1.5 * kPi), false);
    add(std::make_unique<AcDbArc>(AcGePoint3d(14, 14, 0), 6.0, kPi, 1.5 * kPi), true);
    add(std::make_unique<AcDbCircle>(AcGePoint3d(14, 14, 0), AcGeVector3d::kZAxis, 5.0), false);
    // A circle about the whole window crosses none of it.
    add(std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 0), AcGeVector3d::kZAxis, 20.0), false);
    // The chord from (8, 14) to (14, 8) misses; a bulge of 0.5 puts its middle 2.12 towards the window, at (9.5, 9.5).
    add(bulged(0.5), true);
    add(bulged(-0.5), false);
    // A text 2 high of five characters is 6 long: from x = -3 to 3.
    add(std::make_unique<AcDbText>(AcGePoint3d(-3, 4, 0), L"ABCDE", AcDbObjectId(), 2.0), true);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), block), false);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(-2, -2, 0), block), true);
    // About the window, a face counts by its edges and a solid by its filled inside.
    add(std::make_unique<AcDbFace>(AcGePoint3d(-5, -5, 0), AcGePoint3d(15, -5, 0), AcGePoint3d(15, 15, 0),
                                   AcGePoint3d(-5, 15, 0)),
        false);
    add(std::make_unique<AcDbSolid>(AcGePoint3d(-5, -5, 0), AcGePoint3d(15, -5, 0), AcGePoint3d(-5, 15, 0),
                                    AcGePoint3d(15, 15, 0)),
        true);

    EXPECT_EQ(Select(L"C", {{0, 0, 0}, {10, 10, 0}}), crossing);
}

TEST_F(SelectionTest, EllipsesNestedBlocksTurnedTextsAndHolesCountByWhatTheyDraw) {
    std::vector<AcDbObjectId> crossing;
    const auto add = [&](std::unique_ptr<AcDbEntity> entity, bool crosses) {
        const AcDbObjectId id = Drawing().append(std::move(entity));
        if (crosses) crossing.push_back(id);
    };
    // Quarters about (14, 14) towards the window (0, 0) to (10, 10), 8 across and b up: they reach the corner when
    // 4² / 8² + 4² / b² ≤ 1, that is b ≥ 4.619. Major along X or Y, and seen from below, which turns the parameter.
    const AcGePoint3d center(14, 14, 0);
    const AcGeVector3d kZ = AcGeVector3d::kZAxis;
    for (const double minor : {4.6, 4.65}) {
        const double ratio = minor / 8;
        add(std::make_unique<AcDbEllipse>(center, kZ, AcGeVector3d(8, 0, 0), ratio, kPi, 1.5 * kPi), minor > 4.62);
        add(std::make_unique<AcDbEllipse>(center, kZ, AcGeVector3d(0, 8, 0), ratio, kHalfPi, kPi), minor > 4.62);
        add(std::make_unique<AcDbEllipse>(center, -kZ, AcGeVector3d(8, 0, 0), ratio, kHalfPi, kPi), minor > 4.62);
    }
    // A unit line, turned a quarter and doubled at (-5, 3) inside a block placed at (4, 1): from (-1, 4) to (-1, 6);
    // placed at (7, 1), from (2, 4) to (2, 6). Mirrored in X at (13, 4) instead and placed at (4, 1), it runs from
    // (17, 5) to (16, 5); at (-3, 1), from (10, 5) to (9, 5). A long line at far x, 20 to one side, widens each box
    // over the window.
    const AcDbObjectId inner = Drawing().ensureBlock(L"Inner");
    AddTo<AcDbLine>(inner, AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const auto outerOf = [&](const wchar_t* name, const AcGePoint3d& at, const AcGeScale3d& scale, double turn,
                             double far) {
        const AcDbObjectId outer = Drawing().ensureBlock(name);
        auto nested = std::make_unique<AcDbBlockReference>(at, inner);
        nested->setScaleFactors(scale);
        nested->setRotation(turn);
        Drawing().append(std::move(nested), outer);
        AddTo<AcDbLine>(outer, AcGePoint3d(far, -20, 0), AcGePoint3d(far, 20, 0));
        return outer;
    };
    const AcDbObjectId turned = outerOf(L"Turned", {-5, 3, 0}, {2, 2, 2}, kHalfPi, 20);
    const AcDbObjectId mirrored = outerOf(L"Mirrored", {13, 4, 0}, {-1, 1, 1}, 0, -20);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(4, 1, 0), turned), false);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(7, 1, 0), turned), true);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(-3, 1, 0), mirrored), true);
    add(std::make_unique<AcDbBlockReference>(AcGePoint3d(4, 1, 0), mirrored), false);
    // Four characters 5 high turned a quarter run 12 up from where they start, 5 wide to the left: from (14, -3) their
    // box reaches the window from below, from (14, 12) it starts above it.
    add(std::make_unique<AcDbText>(AcGePoint3d(14, -3, 0), L"ABCD", AcDbObjectId(), 5.0, kHalfPi), true);
    add(std::make_unique<AcDbText>(AcGePoint3d(14, 12, 0), L"ABCD", AcDbObjectId(), 5.0, kHalfPi), false);
    // A solid square from -10 to 20 with a hole from -1 to 11 about the window.
    auto holed = std::make_unique<AcDbHatch>();
    holed->appendLoop({{-10, -10}, {20, -10}, {20, 20}, {-10, 20}});
    holed->appendLoop({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});
    add(std::move(holed), false);

    EXPECT_EQ(Select(L"C", {{0, 0, 0}, {10, 10, 0}}), crossing);
}

TEST_F(SelectionTest, AWindowWithinATextsBoxSelectsIt) {
    // Eight characters 10 high run from x = 0 to 48.
    const AcDbObjectId text = AddTo<AcDbText>({}, AcGePoint3d(0, 0, 0), L"ABCDEFGH", AcDbObjectId(), 10.0);
    EXPECT_THAT(Select(L"C", {{20, 2, 0}, {21, 3, 0}}), ElementsAre(text));
    EXPECT_THAT(Select(L"C", {{49, 2, 0}, {50, 3, 0}}), IsEmpty());
}

TEST_F(SelectionTest, AConcavePolygonLeavesOutWhatLiesInItsNotch) {
    const AcDbObjectId inside = AddLine({1, 1, 900}, {2, 2, 900});
    AddLine({4, 4, 0}, {9, 9, 0});
    const AcDbObjectId across = AddLine({-5, 8, 0}, {6, 8, 0});
    const AcDbObjectId around = AddLine({-50, -50, 0}, {50, 50, 0});
    const AcDbObjectId touching = AddLine({10, 3, 0}, {12, 3, 0});
    AddLine({10.001, 3, 0}, {12, 3, 0});
    EXPECT_THAT(Select(L"CP", {{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {3, 3, 0}, {3, 10, 0}, {0, 10, 0}}),
                ElementsAre(inside, across, around, touching));
    EXPECT_THAT(Select(L"CP", {{0, 0, 0}, {10, 0, 0}}), IsEmpty());
}

TEST_F(SelectionTest, AWindowShrunkToAPointOrALineStillMeetsWhatPassesThroughIt) {
    // A pick box of no size is its centre: the diagonal passes through (5, 5), the flat line does not. Shrunk to the
    // stretch from (0, 5) to (10, 5), it meets the line that runs along it and beyond both its ends.
    const AcDbObjectId diagonal = AddLine({0, 0, 0}, {10, 10, 0});
    AddLine({50, 0, 0}, {60, 0, 0});
    const AcDbObjectId along = AddLine({-5, 5, 0}, {15, 5, 0});
    EXPECT_THAT(Select(L"C", {{5, 5, 0}, {5, 5, 0}}), ElementsAre(diagonal, along));
    EXPECT_THAT(Select(L"C", {{4, 4, 0}, {4, 4, 0}}), ElementsAre(diagonal));
    EXPECT_THAT(Select(L"C", {{0, 5, 0}, {10, 5, 0}}), ElementsAre(diagonal, along));
    EXPECT_THAT(Select(L"C", {{55, 1, 0}, {55, 1, 0}}), IsEmpty());
}

TEST_F(SelectionTest, TheWindowLiesInTheUcsAndSeesOpenEntities) {
    const AcDbObjectId high = AddLine({100, 0, 50}, {101, 0, 50});
    const AcDbObjectId low = AddLine({0, 107, 0}, {0, 108, 0});
    const TAcDbObjectPtr<AcDbEntity> open(high, AcDb::kForWrite);

    acedSetCurrentUCS({0, 100, 0}, {1, 1, 0}, {-1, 1, 0});
    EXPECT_THAT(Select(L"C", {{4, 4, 0}, {5, 5, 0}}), ElementsAre(low));
    EXPECT_THAT(Select(L"C", {{4, 4, 0}, {4.9, 6, 0}}), IsEmpty());

    acedSetCurrentUCS({0, 9000, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_THAT(Select(L"C", {{-500, 40, 0}, {500, 60, 0}}), ElementsAre(high));
}

// While drawings are kept, an entity is drawn again for a window once it has been opened for write, unless its writer
// said that it draws as it did when that open began. The line's end is moved, so what each answer was taken from shows:
// the kept level line crosses the window, the slanting one that replaced it passes above it.
TEST_F(SelectionTest, AKeptDrawingHoldsOverAnOpenWhoseWriterSaysItDrawsTheSame) {
    const AcDbObjectId line = AddLine({0, 0, 0}, {10, 0, 0});
    const AcGePoint3dArray window = {{5, -1, 0}, {6, 1, 0}};
    const auto slant = [&](double endY, bool drawsTheSame) {
        const TAcDbObjectPtr<AcDbLine> open(line, AcDb::kForWrite);
        open->setEndPoint({10, endY, 0});
        if (drawsTheSame) open->recordGraphicsModified(false);
    };

    const AcEdKeepCrossingDrawings keep;
    EXPECT_THAT(Select(L"C", window), ElementsAre(line));
    slant(10, true);
    EXPECT_THAT(Select(L"C", window), ElementsAre(line)) << "the level line that was kept";
    slant(10, false);
    EXPECT_THAT(Select(L"C", window), IsEmpty());

    // The writer's word covers its own open only: the change made before it still counts.
    slant(0, false);
    EXPECT_THAT(Select(L"C", window), ElementsAre(line));
    slant(10, false);
    slant(10, true);
    EXPECT_THAT(Select(L"C", window), IsEmpty());
}

// An entity open for write may change further before its writer closes it, so what it draws then is not kept: were it
// kept, a writer that says it draws the same would hand the next real change the count that the kept drawing bears.
TEST_F(SelectionTest, NoDrawingIsKeptOfAnEntityOpenForWrite) {
    const AcDbObjectId line = AddLine({0, 0, 0}, {10, 10, 0});
    const AcGePoint3dArray window = {{5, -1, 0}, {6, 1, 0}};

    const AcEdKeepCrossingDrawings keep;
    {
        const TAcDbObjectPtr<AcDbLine> open(line, AcDb::kForWrite);
        open->setEndPoint({10, 10, 0});
        EXPECT_THAT(Select(L"C", window), IsEmpty()) << "the slanting line, while it is open";
        open->recordGraphicsModified(false);
    }
    {
        const TAcDbObjectPtr<AcDbLine> open(line, AcDb::kForWrite);
        open->setEndPoint({10, 0, 0});
    }
    EXPECT_THAT(Select(L"C", window), ElementsAre(line)) << "the level line that replaced it";
}

// What a kept drawing answers for a window, by the pieces whose start lies inside first, is what testing each piece and
// area in turn answers. The hand-made cases are nothing drawn, a line across the window with both ends outside, lines
// that start on the right and the top edge, which the even-odd rule counts outside, two lines that pass the window by,
// and an area about the window, which the quick look cannot settle; and lines that start inside and on the bottom
// edge, which it settles.
TEST_F(SelectionTest, AKeptDrawingAnswersAsEachOfItsPiecesDoes) {
    const CrossingRegion region({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto plain = [&](const CrossingDrawing& drawing) {
        bool crosses = false;
        for (const GeSegment& piece : drawing.pieces) crosses = crosses || region.IsCrossedBy(piece);
        for (const auto& rings : drawing.areas) crosses = crosses || region.IsCrossedByArea(rings);
        return crosses;
    };
    const auto line = [](double x0, double y0, double x1, double y1) {
        return GeSegment::Line({x0, y0, 0}, {x1, y1, 0});
    };
    const std::vector<std::vector<AcGePoint2d>> about = {{{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}};
    const std::pair<CrossingDrawing, bool> cases[] = {
        {{}, false},
        {{{line(-5, 5, 15, 5)}, {}}, true},
        {{{line(20, 20, 30, 30), line(-5, 5, 15, 5)}, {}}, true},
        {{{line(10, 5, 20, 5)}, {}}, true},
        {{{line(5, 10, 5, 20)}, {}}, true},
        {{{line(5, 0, 5, -10)}, {}}, true},
        {{{line(-5, 12, 15, 12), line(12, -5, 12, 15)}, {}}, false},
        {{{line(20, 20, 30, 30)}, {about}}, true},
        {{{line(2, 2, 3, 3), line(20, 20, 30, 30)}, {}}, true},
    };
    for (const auto& [drawing, crosses] : cases) {
        EXPECT_EQ(region.IsCrossedBy(drawing), crosses) << drawing.pieces.size() << " pieces";
        EXPECT_EQ(plain(drawing), crosses);
    }

    std::mt19937 random(7);
    const auto within = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    int crossed = 0;
    for (int round = 0; round < 2000; ++round) {
        CrossingDrawing drawing;
        for (int count = static_cast<int>(random() % 5); count > 0; --count) {
            drawing.pieces.push_back(line(within(-20, 30), within(-20, 30), within(-20, 30), within(-20, 30)));
        }
        ASSERT_EQ(region.IsCrossedBy(drawing), plain(drawing)) << "round " << round;
        crossed += plain(drawing);
    }
    EXPECT_GT(crossed, 500);
    EXPECT_LT(crossed, 1500);
}

// A piece that keeps clear of the window's box is passed over without the tests of its edges: over pieces that end
// near the window by little more or less than each tolerance, straight and round, and windows that are a rectangle, a
// concave polygon, a line and a point, the answer is that of those tests. At a tolerance of 0 a touch is still found
// within the touch that the tests allow whatever the tolerance, and windows far from the origin have coordinates whose
// last digits are larger than that touch.
TEST_F(SelectionTest, APieceClearOfTheWindowIsPassedOverOnlyWhereTheTestsFindNoTouch) {
    const std::vector<std::vector<AcGePoint2d>> windows = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {10, 0}, {10, 3}, {3, 3}, {3, 10}, {0, 10}},
        {{0, 5}, {10, 5}, {10, 5}, {0, 5}},
        {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
    };
    struct Case {
        double tolerance;
        double shift;
    };
    const Case cases[] = {{1e-6, 0}, {1e-3, 0}, {1.0, 0}, {0, 0}, {1e-9, 0}, {0, 1e7}, {1e-6, 1e7}, {0, 1e10}};
    std::mt19937 random(5);
    const auto within = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    for (const auto& [tolerance, shift] : cases) {
        const TTempGeTol tol(tolerance);
        const double near = tolerance + CrossingRegion::kTouch;
        const AcGeVector3d along(shift, shift, 0);
        int crossed = 0;
        for (const auto& window : windows) {
            std::vector<AcGePoint2d> polygon;
            for (const AcGePoint2d& vertex : window) polygon.emplace_back(vertex.x + shift, vertex.y + shift);
            const CrossingRegion region(polygon);
            for (int round = 0; round < 3000; ++round) {
                // A near end stands off the window's box by up to a few tolerances, on any side.
                const double off = within(0, 6) * near * (random() % 2 ? 1 : 1e-3);
                const AcGePoint3d nearEnd =
                    random() % 2 ? AcGePoint3d(10 + off, within(-2, 12), 0) : AcGePoint3d(within(-2, 12), -off, 0);
                const AcGePoint3d farEnd(within(-30, 40), within(-30, 40), 0);
                GeSegment piece = GeSegment::Line((random() % 2 ? nearEnd : farEnd) + along,
                                                  (random() % 2 ? farEnd : nearEnd) + along);
                if (random() % 3 == 0) {
                    const double radius = within(0.5, 8);
                    const AcGePoint3d center = nearEnd + AcGeVector3d(radius + off, 0, 0) * (random() % 2 ? 1 : -1);
                    const double from = within(0, 2 * kPi);
                    piece = GeSegment::Arc(center + along, {radius, 0, 0}, {0, radius * within(0.3, 1), 0}, from,
                                           from + within(0.1, 2 * kPi));
                }
                const bool expected = region.IsCrossedByEdgeTests(piece);
                ASSERT_EQ(region.IsCrossedBy(piece), expected)
                    << "tolerance " << tolerance << ", shift " << shift << ", round " << round;
                crossed += expected;
            }
        }
        EXPECT_GT(crossed, 1000) << "tolerance " << tolerance << ", shift " << shift;
        EXPECT_LT(crossed, 11000) << "tolerance " << tolerance << ", shift " << shift;
    }
}

/// A line whose end can be moved while it is open for read, as a parameter map is written while drawing notes values
/// in it: the move records no change and says so only by the count of such changes.
struct QuietLine : AcDbLine {
    QuietLine(const AcGePoint3d& start, const AcGePoint3d& end) : AcDbLine(start, end), drawnEnd(end) {}
    void MoveEndQuietly(const AcGePoint3d& end) const {
        drawnEnd = end;
        ++quietChanges;
    }
    bool subWorldDraw(AcGiWorldDraw* draw) const override {
        const AcGePoint3d ends[] = {startPoint(), drawnEnd};
        draw->geometry().polyline(2, ends);
        return true;
    }
    Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
        extents = AcDbExtents();
        extents.addPoint(startPoint());
        extents.addPoint(drawnEnd);
        return Acad::eOk;
    }
    std::uint32_t subUnrecordedChanges() const override { return quietChanges; }

    mutable AcGePoint3d drawnEnd;
    mutable std::uint32_t quietChanges = 0;
};

// A kept drawing no longer holds once the entity has changed in a way that it records nowhere but in its count of
// such changes. The line from (0, 0) to (10, 0) is turned about its start to (10, 10): its box before and after holds
// the window about (5.5, 0), which only the level line crosses, so that the kept drawing alone would answer otherwise.
TEST_F(SelectionTest, AKeptDrawingFollowsAChangeThatAnEntityMakesWhileItIsOpenForRead) {
    const AcDbObjectId line = AddTo<QuietLine>({}, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    const AcGePoint3dArray window = {{5, -1, 0}, {6, 1, 0}};
    const auto moveEnd = [&](const AcGePoint3d& end) { TAcDbObjectPtr<QuietLine>(line)->MoveEndQuietly(end); };

    const AcEdKeepCrossingDrawings keep;
    EXPECT_THAT(Select(L"C", window), ElementsAre(line));
    moveEnd({10, 10, 0});
    EXPECT_THAT(Select(L"C", window), IsEmpty()) << "the turned line, not the level one kept";
    moveEnd({10, 0, 0});
    EXPECT_THAT(Select(L"C", window), ElementsAre(line)) << "level again";
}

// Selections that keep their candidates' drawings select what drawing afresh selects, over windows of every size about
// lines, arcs, polylines, texts and filled areas, in a turned UCS too, and after entities changed between selections.
TEST_F(SelectionTest, KeptDrawingsSelectAsFreshDrawingsDo) {
    std::mt19937 random(11);
    const auto within = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    const auto at = [&] { return AcGePoint3d(within(0, 100), within(0, 100), within(-5, 5)); };
    std::vector<AcDbObjectId> lines;
    for (int i = 0; i < 40; ++i) {
        const AcGePoint3d start = at();
        lines.push_back(AddLine(start, start + AcGeVector3d(within(-20, 20), within(-20, 20), 0)));
        Drawing().append(std::make_unique<AcDbArc>(at(), within(1, 10), within(0, kPi), within(kPi, 2 * kPi)));
        auto polyline = std::make_unique<AcDbPolyline>();
        const AcGePoint3d corner = at();
        polyline->addVertexAt(0, {corner.x, corner.y}, within(-1, 1));
        polyline->addVertexAt(1, {corner.x + within(-15, 15), corner.y + within(-15, 15)});
        Drawing().append(std::move(polyline));
    }
    for (int i = 0; i < 10; ++i) {
        Drawing().append(std::make_unique<AcDbText>(at(), L"ABC", AcDbObjectId(), within(1, 5), within(0, kPi)));
        const AcGePoint3d c = at();
        Drawing().append(std::make_unique<AcDbSolid>(c, c + AcGeVector3d(8, 0, 0), c + AcGeVector3d(0, 8, 0),
                                                     c + AcGeVector3d(8, 8, 0)));
    }

    std::vector<AcGePoint3dArray> windows;
    for (int i = 0; i < 150; ++i) {
        const AcGePoint3d low(within(-10, 100), within(-10, 100), 0);
        const double size = i % 10 == 0 ? 0 : within(0.5, 40);
        windows.push_back({low, low + AcGeVector3d(size, i % 5 == 0 ? 0 : size, 0)});
    }
    std::size_t hits = 0;
    for (const bool turned : {false, true}) {
        if (turned) acedSetCurrentUCS({30, -10, 0}, {1, 1, 0}, {-1, 1, 0});
        for (int pass = 0; pass < 3; ++pass) {
            const auto selectAll = [&] {
                std::vector<std::vector<AcDbObjectId>> answers;
                for (const AcGePoint3dArray& window : windows) answers.push_back(Select(L"C", window));
                return answers;
            };
            const std::vector<std::vector<AcDbObjectId>> fresh = selectAll();
            std::vector<std::vector<AcDbObjectId>> keptAfterMoves;
            {
                const AcEdKeepCrossingDrawings keep;
                for (int twice = 0; twice < 2; ++twice) {
                    for (std::size_t i = 0; i < windows.size(); ++i) {
                        ASSERT_EQ(Select(L"C", windows[i]), fresh[i]) << "pass " << pass << ", window " << i;
                        hits += fresh[i].size();
                    }
                }
                // Between two selections some lines move, and the kept drawings of those no longer hold.
                for (int moved = 0; moved < 10; ++moved) {
                    ASSERT_TRUE(edit::Move({lines[random() % lines.size()]}, {within(-10, 10), within(-10, 10), 0}));
                }
                keptAfterMoves = selectAll();
            }
            ASSERT_EQ(keptAfterMoves, selectAll()) << "pass " << pass;
        }
    }
    EXPECT_GT(hits, 1000u);
}

// A drawing made in the room of one let go holds nothing of that one. A filled square from (0, 0) to (10, 10), kept,
// is turned an eighth about its centre: the diamond within 5√2 of (5, 5), by the sum of the distances along X and Y,
// leaves the window at the corner, where that sum is at least 8, and reaches a window above the square, where it is at
// most 6.5. The box of the diamond still holds both windows, so that it is drawn again for each.
TEST_F(SelectionTest, ADrawingMadeInTheRoomOfOneLetGoHoldsNothingOfIt) {
    const AcDbObjectId square = AddTo<AcDbSolid>({}, AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(0, 10, 0),
                                                 AcGePoint3d(10, 10, 0));
    const AcGePoint3dArray corner = {{0.5, 0.5, 0}, {1, 1, 0}};
    const AcGePoint3dArray above = {{5, 11, 0}, {5.5, 11.5, 0}};

    const AcEdKeepCrossingDrawings keep;
    EXPECT_THAT(Select(L"C", corner), ElementsAre(square));
    EXPECT_THAT(Select(L"C", above), IsEmpty());
    ASSERT_TRUE(edit::Rotate({square}, {5, 5, 0}, kPi / 4));
    EXPECT_THAT(Select(L"C", corner), IsEmpty());
    EXPECT_THAT(Select(L"C", above), ElementsAre(square));
}

// An entity whose first drawing selects around itself is drawn, and its drawing kept, while it is being drawn; the
// drawing that is kept when the outer one ends is then its only one. More lines than a selection keeps the drawings of
// follow, so that the oldest drawings are let go, and then the first line is selected again.
TEST_F(SelectionTest, AnEntityThatSelectsAroundItselfWhileItIsDrawnIsKeptOnce) {
    struct SelectingLine : AcDbLine {
        using AcDbLine::AcDbLine;
        mutable bool selected = false;
        bool subWorldDraw(AcGiWorldDraw* draw) const override {
            if (!selected) {
                selected = true;
                EXPECT_EQ(Select(L"C", {{-1, -1, 0}, {1, 1, 0}}).size(), 1u);
            }
            return AcDbLine::subWorldDraw(draw);
        }
    };
    const AcDbObjectId first = AddTo<SelectingLine>({}, AcGePoint3d(0, 0, 0), AcGePoint3d(0.5, 0, 0));
    // More than are kept, at any bound.
    constexpr int kOthers = 2 * static_cast<int>(AcEdKeepCrossingDrawings::kKeptDrawings);
    for (int i = 0; i < kOthers; ++i) AddLine({10.0 + i, 0, 0}, {10.0 + i, 1, 0});

    const AcEdKeepCrossingDrawings keep;
    EXPECT_THAT(Select(L"C", {{-1, -1, 0}, {1, 1, 0}}), ElementsAre(first));
    EXPECT_EQ(Select(L"C", {{5, -5, 0}, {kOthers + 10, 5, 0}}).size(), std::size_t{kOthers});
    EXPECT_THAT(Select(L"C", {{-1, -1, 0}, {1, 1, 0}}), ElementsAre(first));
}

TEST_F(SelectionTest, Filters) {
    const AcDbObjectId line = AddLine({}, {1, 1, 0});
    const AcDbObjectId point = AddTo<AcDbPoint>({});
    const AcDbObjectId tag = AddTo<AcDbAttributeDefinition>({}, AcGePoint3d(), L"a", L"A");
    Drawing().ensureLayer(L"Marks");
    TAcDbObjectPtr<AcDbEntity>(point, AcDb::kForWrite)->setLayer(L"Marks");

    const std::pair<SelectionFilter, std::vector<AcDbObjectId>> cases[] = {
        {{{0, L"line,ATTDEF"}}, {line, tag}},
        {{{100, L"AcDbText"}}, {tag}},
        {{{100, L"AcDbEntity"}, {8, L"marks"}}, {point}},
        {{{-4, L"<or"}, {-4, L"<and"}, {0, L"POINT"}, {-4, L"and>"}, {0, L"LINE"}, {-4, L"or>"}}, {line, point}},
        {{{-4, L"<NOT"}, {0, L"POINT"}, {-4, L"NOT>"}}, {line, tag}},
        {{{-4, L"<or"}, {0, L"LINE"}}, {}},
        {{{-4, L"<or"}, {0, L"LINE"}, {-4, L"and>"}}, {}},
        {{{-4, L"and>"}}, {}},
        {{{62, L"1"}}, {}},
        {{{0, L"LINE"}}, {line}},
        {{{0, L"POINT"}}, {point}},
        {{{100, L"acdbtext"}}, {tag}},
    };
    const AcGePoint3dArray window = {{-1, -1, 0}, {1, 1, 0}};
    for (const auto& [filter, expected] : cases) EXPECT_EQ(Select(L"C", window, filter), expected) << filter[0].text;

    // While drawings are kept, a filter is parsed once for the selections that use it one after another, and answers
    // by class where the class decides: each filter twice in a row, and again after the others, among them filters of
    // the same codes that differ only in their names.
    const AcEdKeepCrossingDrawings keep;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [filter, expected] : cases) {
            EXPECT_EQ(Select(L"C", window, filter), expected) << filter[0].text;
            EXPECT_EQ(Select(L"C", window, filter), expected) << filter[0].text;
        }
    }
    // A layer is the entity's own: the filter kept from the selection before sees the line moved onto it.
    const SelectionFilter onMarks = cases[2].first;
    EXPECT_THAT(Select(L"C", window, onMarks), ElementsAre(point));
    TAcDbObjectPtr<AcDbEntity>(line, AcDb::kForWrite)->setLayer(L"Marks");
    EXPECT_THAT(Select(L"C", window, onMarks), ElementsAre(line, point));
}

// A layer asked for inside brackets is still each entity's own while drawings are kept: two lines on different layers,
// and then one moved onto the layer asked for.
TEST_F(SelectionTest, ALayerAskedForInsideBracketsIsEachEntitys) {
    const AcDbObjectId first = AddLine({}, {1, 1, 0});
    const AcDbObjectId second = AddLine({0, 1, 0}, {1, 0, 0});
    Drawing().ensureLayer(L"Marks");
    TAcDbObjectPtr<AcDbEntity>(second, AcDb::kForWrite)->setLayer(L"Marks");
    const AcGePoint3dArray window = {{-1, -1, 0}, {2, 2, 0}};
    const SelectionFilter onMarks = {{-4, L"<or"}, {8, L"marks"}, {0, L"POINT"}, {-4, L"or>"}};
    const SelectionFilter offMarks = {{-4, L"<not"}, {8, L"marks"}, {-4, L"not>"}};
    EXPECT_THAT(Select(L"C", window, onMarks), ElementsAre(second));
    EXPECT_THAT(Select(L"C", window, offMarks), ElementsAre(first));

    const AcEdKeepCrossingDrawings keep;
    EXPECT_THAT(Select(L"C", window, onMarks), ElementsAre(second));
    EXPECT_THAT(Select(L"C", window, offMarks), ElementsAre(first));
    TAcDbObjectPtr<AcDbEntity>(first, AcDb::kForWrite)->setLayer(L"Marks");
    EXPECT_THAT(Select(L"C", window, offMarks), IsEmpty());
    EXPECT_THAT(Select(L"C", window, onMarks), ElementsAre(first, second));
}

// A drawing that told the user something, as an entity alerts whose shape cannot be worked out, is drawn again at the
// next selection, so that each selection tells it, as it does without kept drawings.
TEST_F(SelectionTest, NoDrawingIsKeptWhoseDrawingAlerted) {
    struct AlertingLine : AcDbLine {
        using AcDbLine::AcDbLine;
        bool subWorldDraw(AcGiWorldDraw* draw) const override {
            acedAlert(L"Drawn");
            return AcDbLine::subWorldDraw(draw);
        }
    };
    const AcDbObjectId line = AddTo<AlertingLine>({}, AcGePoint3d{0, 0, 0}, AcGePoint3d{10, 0, 0});
    const AcGePoint3dArray window = {{5, -1, 0}, {6, 1, 0}};
    const auto alertsOfASelection = [&] {
        TakeTranscript();
        EXPECT_THAT(Select(L"C", window), ElementsAre(line));
        const std::vector<TranscriptEntry> given = TakeTranscript();
        return std::ranges::count(given, TranscriptEntry::kAlert, &TranscriptEntry::kind);
    };
    const auto alone = alertsOfASelection();
    ASSERT_GT(alone, 0);
    const AcEdKeepCrossingDrawings keep;
    for (int selection = 0; selection < 2; ++selection) EXPECT_EQ(alertsOfASelection(), alone) << selection;
}

TEST_F(SelectionTest, AnEntityInABlockCrossesAWindowAsItDoesAlone) {
    // Declares no class of its own, so that it answers a line's, but draws its ends 100 higher.
    struct RaisedLine : AcDbLine {
        using AcDbLine::AcDbLine;
        bool subWorldDraw(AcGiWorldDraw* draw) const override {
            const AcGePoint3d ends[] = {startPoint() + AcGeVector3d(0, 100, 0), endPoint() + AcGeVector3d(0, 100, 0)};
            draw->geometry().polyline(2, ends);
            return true;
        }
    };
    enum class Kind { kLine, kLineOfNoLength, kPoint, kLineDrawnElsewhere };
    struct Row {
        Kind kind;
        const char* what;
        bool crosses;  // the window about (5, 0)
    };
    const Row rows[] = {
        {Kind::kLine, "line", true},
        {Kind::kLineOfNoLength, "line of no length", true},
        {Kind::kPoint, "point", true},
        // What it draws lies outside the window, though its ends lie about it.
        {Kind::kLineDrawnElsewhere, "line drawn elsewhere", false},
    };
    const auto add = [&](Kind kind, AcDbObjectId block, const AcGeVector3d& by) {
        switch (kind) {
            case Kind::kLine: return AddTo<AcDbLine>(block, AcGePoint3d(0, 0, 0) + by, AcGePoint3d(10, 0, 0) + by);
            case Kind::kLineOfNoLength:
                return AddTo<AcDbLine>(block, AcGePoint3d(5, 0, 0) + by, AcGePoint3d(5, 0, 0) + by);
            case Kind::kPoint: return AddTo<AcDbPoint>(block, AcGePoint3d(5, 0, 0) + by);
            case Kind::kLineDrawnElsewhere:
                return AddTo<RaisedLine>(block, AcGePoint3d(0, 0, 0) + by, AcGePoint3d(10, 0, 0) + by);
        }
        return AcDbObjectId();
    };
    // Each row stands alone 1000 along from the last, and in a block of its own placed 500 above itself.
    const AcGeVector3d up(0, 500, 0);
    double along = 0;
    for (const Row& row : rows) {
        const AcGeVector3d at(along, 0, 0);
        along += 1000;
        const AcDbObjectId alone = add(row.kind, {}, at);
        const AcDbObjectId block =
            Drawing().ensureBlock(std::wstring(L"Row ") + std::to_wstring(static_cast<int>(row.kind)));
        add(row.kind, block, {});
        const AcDbObjectId placed = AddTo<AcDbBlockReference>({}, AcGePoint3d::kOrigin + at + up, block);
        const auto crosses = [&](AcDbObjectId id, const AcGeVector3d& by) {
            const std::vector<AcDbObjectId> found =
                Select(L"C", {AcGePoint3d(4, -1, 0) + by, AcGePoint3d(6, 1, 0) + by});
            return std::ranges::find(found, id) != found.end();
        };
        EXPECT_EQ(crosses(alone, at), row.crosses) << row.what;
        EXPECT_EQ(crosses(placed, at + up), row.crosses) << row.what << " in a block";
    }
}

}  // namespace
