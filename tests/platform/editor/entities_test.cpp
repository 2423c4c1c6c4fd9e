/*
 * Builds drawing entities with known geometry and checks them against coordinates worked out by
 * hand: text, block references, hatches, splines and flat faces. Some entities stand alone, while
 * others are stored in the fixture's drawing, as blocks and the round trips through both file
 * formats need. The helpers for extents and exploding record a failed status without ending the
 * test, so their callers still get a result to compare. In the round trips, entities written and
 * read are paired by their place in model space, so the order of appending matters.
 */
#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/curves/spline.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/owned_entities.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"
#include "cad/geometry/plane.h"
#include "cad/graphics/text_metric.h"
#include "cad/graphics/world_draw.h"
#include "editor_fixture.h"

namespace {

using testing::ElementsAre;
using EntitiesTest = EditorTest;

// A failed status is only recorded here, and the caller then compares whatever extents holds.
AcDbExtents ExtentsOf(const AcDbEntity& entity) {
    AcDbExtents extents;
    EXPECT_EQ(entity.getGeomExtents(extents), Acad::eOk);
    return extents;
}

// The pieces belong to the returned list and not to a drawing, so pointers cast from them last
// only as long as that list.
OwnedEntities PiecesOf(const AcDbEntity& entity) {
    OwnedEntities pieces;
    EXPECT_EQ(ExplodeInto(entity, pieces), Acad::eOk);
    return pieces;
}

// The corners run counterclockwise from the lower left, so side 0 is the bottom one and a positive
// bulge on it swells downwards, out of the square. Outer loops and holes made with this run the
// same way, so direction can't tell a hole from a rim.
AcGePoint2dArray Square(double low, double high) {
    return {{low, low}, {high, low}, {high, high}, {low, high}};
}

TEST_F(EntitiesTest, TextIsMeasuredAndPlacedAboutItsAlignmentPoint) {
    // At height 10 the two Chinese characters take 10 each. The code %%C counts as one character
    // and the last lone percent sign as itself, so with the 5 there are three narrow characters of
    // 6: 20 + 18 = 38.
    EXPECT_DOUBLE_EQ(TextWidth(L"风管%%C5%", 10), 38);

    // The angle of -270° must come back as 90°. The text then runs 20 up along Y and its height of
    // 10 points to -X, which puts the corner diagonal to the start at (100 - 10, 0 + 20).
    AcDbText text({100, 0, 0}, L"风管", {}, 10, -3 * kHalfPi);
    EXPECT_DOUBLE_EQ(text.rotation(), kHalfPi);
    EXPECT_THAT(text.corners()[2], IsAt(90, 20, 0));
    text.setHorizontalMode(AcDb::kTextRight);
    text.setVerticalMode(AcDb::kTextVertMid);
    // The alignment point stays at (100, 0, 0) while the start of the text moves: 20 back along
    // the direction of the text gives y = -20, and half the height against its up direction gives
    // x = 105.
    EXPECT_THAT(text.position(), IsAt(105, -20, 0));

    ASSERT_EQ(text.transformBy(AcGeMatrix3d::scaling(AcGeScale3d(-2, 3, 1))), Acad::eOk);
    // The corners before scaling were (105, -20), (105, 0), (95, 0) and (95, -20); x is multiplied
    // by -2 and y by 3. The order of the corners is kept although the mirroring turns their sense
    // round.
    EXPECT_THAT(text.corners(),
                ElementsAre(IsAt(-210, -60, 0), IsAt(-210, 0, 0), IsAt(-190, 0, 0), IsAt(-190, -60, 0)));
}

TEST_F(EntitiesTest, ABlockExplodesUnderMirroredAndUnequalScales) {
    const AcDbObjectId block = Drawing().ensureBlock(L"Outer");
    // The temporary pointer closes the block at the end of this statement, so the block is no
    // longer open for writing when entities are appended to it below.
    TAcDbObjectPtr<AcDbBlockTableRecord>(block, AcDb::kForWrite)->setOrigin({1, 0, 0});
    AddTo<AcDbArc>(block, AcGePoint3d(1, 0, 0), 1.0, 0.0, kHalfPi);
    const AcDbObjectId inner = Drawing().ensureBlock(L"Inner");
    AddTo<AcDbPoint>(inner, AcGePoint3d(std::sqrt(2), 0, 0));
    auto turned = std::make_unique<AcDbBlockReference>(AcGePoint3d(1, 0, 0), inner);
    // Turned by 45° about (1, 0), the point at distance √2 lands on (2, 1) in the outer block.
    // Unequal scales applied above a turned reference would shear it, which scale factors and a
    // rotation can't express.
    turned->setRotation(kPi / 4);
    Drawing().append(std::move(turned), block);
    auto bulged = std::make_unique<AcDbPolyline>();
    // A bulge of 1 is a half circle run counterclockwise, so from (0, 0) to (2, 0) it passes below
    // the axis through (1, -1).
    bulged->addVertexAt(0, {0, 0}, 1);
    bulged->addVertexAt(1, {2, 0});
    Drawing().append(std::move(bulged), block);

    // (x, y) goes to (100 - 3y, -2(x - 1)).
    AcDbBlockReference reference({100, 0, 0}, block);
    // The block's origin is taken off first, then the scales apply, then the rotation: (x, y)
    // becomes (-2(x - 1), 3y), and the quarter turn makes that (-3y, -2(x - 1)) before the shift
    // to x = 100.
    reference.setScaleFactors({-2, 3, 1});
    reference.setRotation(kHalfPi);
    const OwnedEntities pieces = PiecesOf(reference);
    ASSERT_EQ(pieces.size(), 3u);
    // The pieces come in the order in which the block was filled. Scales of 2 and 3 stretch the
    // circular arc unequally, so it can't remain an arc: its ends (2, 0) and (1, 1) go to (100,
    // -2) and (97, 0).
    EXPECT_STREQ(pieces[0]->isA()->dxfName(), L"ELLIPSE");
    EXPECT_THAT(ExtentsOf(*pieces[0]).minPoint(), IsAt(97, -2, 0));
    EXPECT_THAT(ExtentsOf(*pieces[0]).maxPoint(), IsAt(100, 0, 0));
    // The nested reference is replaced by its contents, so the point itself appears, moved from
    // (2, 1) to (97, -2).
    ASSERT_TRUE(AcDbPoint::cast(pieces[1].get())) << "no reference can be sheared";
    EXPECT_THAT(ExtentsOf(*pieces[1]).minPoint(), IsAt(97, -2, 0));
    // The half circle's lowest point (1, -1) gives x = 103 and its start (0, 0) gives y = 2, so
    // the maximum shows that the bulge was followed and not just the vertices.
    EXPECT_THAT(ExtentsOf(*pieces[2]).maxPoint(), IsAt(103, 2, 0));
    EXPECT_THAT(ExtentsOf(reference).minPoint(), IsAt(97, -2, 0));

    for (const AcGeMatrix3d& matrix : {AcGeMatrix3d::mirroring({{5, 5, 5}, AcGeVector3d(1, 2, 3)}),
                                       AcGeMatrix3d::rotation(1, {1, 1, 0}), AcGeMatrix3d::scaling(2.5)}) {
        // The expected matrix has to be taken before transformBy, which changes the reference in
        // place. The three matrices therefore build up on one another, starting from a reference
        // that is already mirrored by its negative X scale.
        const AcGeMatrix3d expected = matrix * reference.blockTransform();
        ASSERT_EQ(reference.transformBy(matrix), Acad::eOk);
        EXPECT_TRUE(reference.blockTransform().isEqualTo(expected));
    }
    // The mirroring and the rotation leave the Y factor at 3 and the scaling makes it 3 * 2.5. The
    // comparison is exact, so rounding picked up on the way would show.
    EXPECT_EQ(reference.scaleFactors().sy, 7.5);
}

TEST_F(EntitiesTest, ABlockThatContainsItselfEnds) {
    const AcDbObjectId block = Drawing().ensureBlock(L"Loop");
    AddTo<AcDbPoint>(block, AcGePoint3d(1, 2, 3));
    // The block holds a reference to itself, so code that follows references without a stop would
    // never return.
    AddTo<AcDbBlockReference>(block, AcGePoint3d(50, 0, 0), block);
    const AcDbBlockReference reference({}, block);
    // The inner reference adds nothing: one more level would put a point at x = 51.
    EXPECT_THAT(ExtentsOf(reference).maxPoint(), IsAt(1, 2, 3));

    AcGePoint3dArray points;
    AcDbIntArray ids;
    reference.getOsnapPoints(AcDb::kOsModeNode, 0, {}, {}, {}, points, ids);
    EXPECT_THAT(points, ElementsAre(IsAt(1, 2, 3)));
}

TEST_F(EntitiesTest, AHatchLeavesItsHolesOpen) {
    // The recorder is both the draw context and its geometry, so a hatch may draw with polygons or
    // with a shell and the faces land in one list. The const_cast is valid because the object
    // declared below isn't const.
    struct Recorder : AcGiWorldDraw, AcGiWorldGeometry {
        AcGiWorldGeometry& geometry() const override { return const_cast<Recorder&>(*this); }
        AcGiSubEntityTraits& subEntityTraits() const override { return traits; }
        bool polygon(int count, const AcGePoint3d*) override { return faces.append(count), true; }
        bool shell(int, const AcGePoint3d*, int size, const std::int32_t* list) override {
            // A shell's list holds a vertex count followed by that many indices, so the step is
            // the count plus one. A negative count marks a hole in the face before it, hence the
            // absolute value for the step and the signed value in the record.
            for (int i = 0; i < size; i += std::abs(list[i]) + 1) faces.append(list[i]);
            return true;
        }
        mutable AcGiSubEntityTraits traits;
        AcArray<int> faces;
    } recorder;

    AcDbHatch hatch;
    hatch.appendLoop(Square(0, 100));
    hatch.appendLoop(Square(20, 80));
    hatch.appendLoop({{40, 40}, {50, 40}, {40, 50}});
    hatch.worldDraw(&recorder);
    // Filling alternates with depth: the outer square is a face, the square inside it a hole, and
    // the triangle inside the hole a face again.
    EXPECT_THAT(recorder.faces, ElementsAre(4, -4, 3));

    // Lines a unit apart are together as long as the area that they fill.
    hatch.setPattern(L"ANSI31", 1 / 3.175);
    // This plane takes (x, y, 0) to (0, y, -x), so the hatch leaves the XY plane while the lengths
    // stay as they were.
    hatch.transformBy(AcGeMatrix3d::mirroring({{}, AcGeVector3d(1, 0, 1)}));
    double length = 0;
    for (const auto& piece : PiecesOf(hatch)) {
        const AcDbLine* line = AcDbLine::cast(piece.get());
        length += line->startPoint().distanceTo(line->endPoint());
    }
    // The outer square less the hole plus the triangle of 10 by 10 / 2 gives 6450. The margin
    // allows for strips at the edges that the evenly spaced lines can't match exactly.
    EXPECT_NEAR(length, 10000 - 3600 + 50, 3);

    // At this scale the lines lie about 3e-9 apart, which would mean tens of billions of them
    // across the square. Exploding has to refuse with a status instead of trying to make them.
    hatch.setPattern(L"ANSI31", 1e-9);
    OwnedEntities tooMany;
    EXPECT_EQ(ExplodeInto(hatch, tooMany), Acad::eCannotExplodeEntity);
}

TEST_F(EntitiesTest, ASolidHatchExplodesIntoTheRimsOfItsLoops) {
    // A square of 30 whose first side bulges by 1, a half circle of radius 15 about (15, 0) below it; and a square
    // hole. The whole is turned upright about the X axis and lifted, so y becomes z.
    AcDbHatch hatch;
    hatch.appendLoop(Square(0, 30), {1, 0, 0, 0});
    hatch.appendLoop(Square(10, 20));
    hatch.setColorIndex(3);
    // The rotation is applied before the lift, so (x, y) ends at (x, 0, y + 5).
    hatch.transformBy(AcGeMatrix3d::translation({0, 0, 5}) * AcGeMatrix3d::rotation(kHalfPi, AcGeVector3d::kXAxis));

    const OwnedEntities pieces = PiecesOf(hatch);
    // Four sides of the outer loop come first, the bulged one as an arc, then the four sides of
    // the hole. The hole's bottom side is therefore piece 4.
    ASSERT_EQ(pieces.size(), 8u);
    const AcDbArc* arc = AcDbArc::cast(pieces[0].get());
    ASSERT_NE(arc, nullptr);
    EXPECT_THAT(arc->center(), IsAt(15, 0, 5));
    EXPECT_DOUBLE_EQ(arc->radius(), 15);
    double start = 0;
    double end = 0;
    arc->getStartParam(start);
    arc->getEndParam(end);
    AcGePoint3d bottom;
    // The middle of the parameter range tells which half of the circle was kept: (15, -15) in the
    // plan becomes z = -15 + 5 = -10, while the other half would give 20.
    ASSERT_EQ(arc->getPointAtParam((start + end) / 2, bottom), Acad::eOk);
    EXPECT_THAT(bottom, IsAt(15, 0, -10));
    for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_TRUE(AcDbLine::cast(pieces[i].get())) << i;
    const AcDbLine* holeSide = AcDbLine::cast(pieces[4].get());
    EXPECT_THAT(holeSide->startPoint(), IsAt(10, 0, 15));
    EXPECT_THAT(holeSide->endPoint(), IsAt(20, 0, 15));
    for (const auto& piece : pieces) EXPECT_EQ(piece->colorIndex(), 3);

    // A side that bulges the other way, into the square up to (15, 15), is run backwards from (30, 0), so that its arc
    // keeps the hatch's normal: what takes arcs about the plan's Z axis alone sees it.
    AcDbHatch dented;
    dented.appendLoop(Square(0, 30), {-1, 0, 0, 0});
    const OwnedEntities sides = PiecesOf(dented);
    const AcDbArc* dent = AcDbArc::cast(sides.at(0).get());
    ASSERT_NE(dent, nullptr);
    EXPECT_THAT(dent->normal(), IsAt(0, 0, 1));
    AcGePoint3d from;
    AcGePoint3d deepest;
    dent->getStartPoint(from);
    dent->getStartParam(start);
    dent->getEndParam(end);
    dent->getPointAtParam((start + end) / 2, deepest);
    EXPECT_THAT(from, IsAt(30, 0, 0));
    EXPECT_THAT(deepest, IsAt(15, 15, 0));
}

TEST_F(EntitiesTest, ACircleBecomesAnExactRationalSpline) {
    // Four quarters of radius 2 about (1, 2), from (3, 2): each has its ends and the corner of their tangents as
    // control points, and the corner weighs cos 45°.
    const AcDbCircle circle({1, 2, 0}, AcGeVector3d::kZAxis, 2);
    AcDbSpline* made = nullptr;
    ASSERT_EQ(circle.getSpline(made), Acad::eOk);
    // The raw pointer handed back by getSpline becomes the caller's to free. Wrapping it here
    // covers the ASSERT lines below, which return from the test when they fail.
    const std::unique_ptr<AcDbSpline> spline(made);
    EXPECT_EQ(spline->degree(), 2);
    EXPECT_TRUE(spline->isClosed());
    EXPECT_THAT(spline->controlPoints(),
                ElementsAre(IsAt(3, 2, 0), IsAt(3, 4, 0), IsAt(1, 4, 0), IsAt(-1, 4, 0), IsAt(-1, 2, 0), IsAt(-1, 0, 0),
                            IsAt(1, 0, 0), IsAt(3, 0, 0), IsAt(3, 2, 0)));
    // Nine control points of degree 2 need 9 + 2 + 1 = 12 knots. Each inner knot is doubled, which
    // makes the curve pass through the control point at every joint between quarters.
    EXPECT_THAT(spline->knots(), ElementsAre(0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4));
    EXPECT_DOUBLE_EQ(spline->weightAt(1), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(spline->weightAt(2), 1);
    // Halfway through the first quarter is the point at 45°. With the weights left out, the result
    // would be (2.5, 3.5), which is off the circle.
    EXPECT_THAT(spline->Evaluate(0.5), IsAt(1 + std::sqrt(2), 2 + std::sqrt(2), 0));
    // Its segments are the circle's own quarters, so it is as long and as wide.
    ASSERT_EQ(spline->SegmentCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(spline->SegmentAt(i).Radius(), 2, 1e-12) << i;
    double length = 0;
    spline->getDistAtParam(4, length);
    EXPECT_NEAR(length, 4 * kPi, 1e-9);
    EXPECT_THAT(ExtentsOf(*spline).minPoint(), IsAt(-1, 0, 0));
    EXPECT_THAT(ExtentsOf(*spline).maxPoint(), IsAt(3, 4, 0));

    // Stretched twice along X about the origin, it is an ellipse from x = -2 to 6.
    ASSERT_EQ(spline->transformBy(AcGeMatrix3d::scaling(AcGeScale3d(2, 1, 1))), Acad::eOk);
    // A rational spline is carried through such a map by moving its control points with the
    // weights unchanged, so the same parameter gives the image of the earlier point: x doubled, y
    // as before.
    EXPECT_THAT(spline->Evaluate(0.5), IsAt(2 + 2 * std::sqrt(2), 2 + std::sqrt(2), 0));
    EXPECT_THAT(ExtentsOf(*spline).minPoint(), IsAt(-2, 0, 0));
    EXPECT_THAT(ExtentsOf(*spline).maxPoint(), IsAt(6, 4, 0));
}

TEST_F(EntitiesTest, AnyOtherSplineIsFollowedByChordsAndKeptAsItCame) {
    // A cubic of Bézier form: its middle is (P0 + 3 P1 + 3 P2 + P3) / 8.
    AcDbSpline cubic(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    EXPECT_THAT(cubic.Evaluate(0.5), IsAt(2, 1.5, 0));
    ASSERT_GT(cubic.SegmentCount(), 1);
    EXPECT_THAT(cubic.SegmentAt(0).Start(), IsAt(0, 0, 0));
    EXPECT_THAT(cubic.SegmentAt(cubic.SegmentCount() - 1).End(), IsAt(4, 0, 0));

    // One knot too few: nothing to draw or measure, and no fault.
    const AcDbSpline broken(3, {0, 0, 0, 1, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
    // Four control points of degree 3 need 4 + 3 + 1 = 8 knots, and this spline has 7.
    EXPECT_FALSE(broken.IsSound());
    EXPECT_EQ(broken.SegmentCount(), 0);
    AcDbExtents box;
    EXPECT_NE(broken.getGeomExtents(box), Acad::eOk);

    // The stored copy has weights other than 1, so a format that drops weights would be caught. It
    // is the only entity in model space, which is why it is read back at index 0.
    const AcDbObjectId id = Drawing().append(std::make_unique<AcDbSpline>(
        cubic.degree(), cubic.knots(), cubic.controlPoints(), std::vector<double>{1, 2, 2, 1}));
    for (const DrawingFormat format : {DrawingFormat::kDrw, DrawingFormat::kDxf}) {
        FileReport report;
        const auto read = DecodeDrawing(EncodeDrawing(Drawing(), format, report), format, report);
        ASSERT_TRUE(read) << report.error;
        const TAcDbObjectPtr<AcDbSpline> before(id);
        const TAcDbObjectPtr<AcDbSpline> after(read->modelSpaceIds().at(0));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->knots(), before->knots());
        EXPECT_EQ(after->controlPoints(), before->controlPoints());
        EXPECT_EQ(after->weightAt(1), 2);
    }
}

TEST_F(EntitiesTest, ASplineOfHighDegreeTakesNoMoreChordsThanACubic) {
    // One span of Bézier form: p + 1 points zigzagging along X, each end knot p + 1 times. Its ends are its end points.
    const auto bezier = [](int degree) {
        // The first degree + 1 knots are 0, and resize fills the rest up to 2 * degree + 2 with 1.
        std::vector<double> knots(degree + 1, 0.0);
        knots.resize(2 * degree + 2, 1.0);
        std::vector<AcGePoint3d> points;
        for (int i = 0; i <= degree; ++i) points.emplace_back(i, i % 2, 0);
        return std::make_unique<AcDbSpline>(degree, knots, points);
    };
    // Otherwise a file of a few kilobytes, of a few hundred points of degree a hundred, took minutes to open.
    const auto high = bezier(25);
    ASSERT_TRUE(high->IsSound());
    // The number of chords must not grow with the degree, which bounds the work for splines read
    // from files.
    EXPECT_EQ(high->SegmentCount(), bezier(3)->SegmentCount());
    EXPECT_THAT(high->SegmentAt(0).Start(), IsAt(0, 0, 0));
    EXPECT_THAT(high->SegmentAt(high->SegmentCount() - 1).End(), IsAt(25, 1, 0));
    // Past degree 25 a spline is kept as it came, but not followed.
    const auto higher = bezier(26);
    EXPECT_FALSE(higher->IsSound());
    EXPECT_EQ(higher->SegmentCount(), 0);
    EXPECT_EQ(higher->degree(), 26);
}

TEST_F(EntitiesTest, TiltedEntitiesSurviveBothFormats) {
    const AcDbObjectId block = Drawing().ensureBlock(L"阀门");
    AddTo<AcDbLine>(block, AcGePoint3d(1, 1, 0), AcGePoint3d(4, 2, 0));
    auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(5, 6, 7), block);
    reference->setScaleFactors({2, -3, 4});
    auto tag = std::make_unique<AcDbAttributeDefinition>(AcGePoint3d(3, 2, 1), L"送风 A", L"TAG", L"Say");
    tag->setHorizontalMode(AcDb::kTextCenter);
    tag->setVerticalMode(AcDb::kTextTop);
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->appendLoop(Square(0, 30), {0.5});
    hatch->setPattern(L"ANSI31", 2);
    // The lines are counted now because the hatch is moved into the drawing below.
    const std::size_t strokes = PiecesOf(*hatch).size();

    // The face takes its corners around the rim, a, b, d, c, while the solid takes them crosswise,
    // a, b, c, d. Both orders describe the same quadrilateral.
    const AcGePoint3d a(1, 0, 2), b(9, 0, 2), c(1, 5, 2), d(8, 6, 2);
    // A braced list is evaluated from left to right, so ids follows the order in model space. The
    // fixed indices 0, 1 and 3 used after reading rely on this.
    const AcDbObjectIdArray ids = {Drawing().append(std::move(hatch)),
                                   Drawing().append(std::move(tag)),
                                   Drawing().append(std::move(reference)),
                                   AddTo<AcDbText>({}, a, L"%%C200", Drawing().ensureTextStyle(L"宋体"), 3.5, 1.0),
                                   AddTo<AcDbFace>({}, a, b, d, c),
                                   AddTo<AcDbSolid>({}, a, b, c, d),
                                   AddTo<AcDbPoint>({}, d)};
    ASSERT_TRUE(edit::Mirror(ids, {7, 7, 7}, {1, 2, 3}));

    for (const DrawingFormat format : {DrawingFormat::kDrw, DrawingFormat::kDxf}) {
        FileReport report;
        const auto read = DecodeDrawing(EncodeDrawing(Drawing(), format, report), format, report);
        ASSERT_TRUE(read) << report.error;
        const std::vector<AcDbObjectId> readIds = read->modelSpaceIds();
        ASSERT_EQ(readIds.size(), ids.size());
        for (int i = 0; i < ids.length(); ++i) {
            const TAcDbObjectPtr<AcDbEntity> before(ids[i]);
            const TAcDbObjectPtr<AcDbEntity> after(readIds[i]);
            ASSERT_EQ(after->isA(), before->isA()) << i;
            EXPECT_TRUE(ExtentsOf(*after).minPoint() == ExtentsOf(*before).minPoint()) << i;
            EXPECT_TRUE(ExtentsOf(*after).maxPoint() == ExtentsOf(*before).maxPoint()) << i;
        }
        // Lines that only touch the border can appear or vanish through rounding after the tilt,
        // so the count may differ by one.
        EXPECT_NEAR(PiecesOf(*TAcDbObjectPtr<AcDbHatch>(readIds[0])).size(), strokes, 1);
        EXPECT_EQ(TAcDbObjectPtr<AcDbAttributeDefinition>(readIds[1])->tag(), L"TAG");
        EXPECT_EQ(acdbSymbolName(TAcDbObjectPtr<AcDbText>(readIds[3])->textStyle()), L"宋体");
    }
}

/// The extents of the one entity of a DXF file, its groups given with blanks between.
AcDbExtents ExtentsOfForeign(const std::string& type, const std::string& groups) {
    // A DXF file alternates a line for the group code with a line for its value. Each blank
    // becomes a line break, so no value passed in may contain a blank.
    std::string file = "0 SECTION 2 ENTITIES 0 " + type + " 100 AcDbEntity 8 0 " + groups + " 0 ENDSEC 0 EOF ";
    std::replace(file.begin(), file.end(), ' ', '\n');
    FileReport report;
    const auto drawing = DecodeDrawing(file, DrawingFormat::kDxf, report);
    EXPECT_EQ(report.error, "");
    // If reading fails, default extents are returned and the failure is already recorded above, so
    // a null drawing is never opened.
    return drawing ? ExtentsOf(*TAcDbObjectPtr<AcDbEntity>(drawing->modelSpaceIds().at(0))) : AcDbExtents();
}

TEST_F(EntitiesTest, FormsThatOnlyOtherProgramsWrite) {
    // The clockwise arc counts its angles clockwise too, so 180 to 360 runs from (-5, 0) over (0,
    // 5) to (5, 0); read counterclockwise it would reach y = -5. The backward text runs 2 * 6 to
    // the left of its start. The fitted one is stretched to the 50 between its points and keeps
    // its height of 10. The solid's normal of -Z flips both x and z, and its absent fourth corner
    // must not pull the extents to the origin.
    const struct {
        const char* type;
        const char* groups;
        AcGePoint3d min;
        AcGePoint3d max;
    } cases[] = {
        // A line edge, and a clockwise arc edge back over the top.
        {"HATCH",
         "100 AcDbHatch 10 0 20 0 30 4 70 1 91 1 92 1 93 2 72 1 10 5 20 0 11 -5 21 0 "
         "72 2 10 0 20 0 40 5 50 180 51 360 73 0 97 0 75 0 98 1 10 1 20 1",
         {-5, 0, 4},
         {5, 5, 4}},
        // Backward, and fitted between two points.
        {"TEXT", "100 AcDbText 10 0 20 0 30 0 40 10 1 ab 71 2", {-12, 0, 0}, {0, 10, 0}},
        {"TEXT", "100 AcDbText 10 0 20 0 30 0 40 10 1 ab 72 5 11 0 21 50 31 0", {-10, 0, 0}, {0, 50, 0}},
        // Three corners, seen from below.
        {"SOLID",
         "100 AcDbTrace 10 1 20 1 30 2 11 3 21 1 31 2 12 1 22 4 32 2 210 0 220 0 230 -1",
         {-3, 1, -2},
         {-1, 4, -2}},
    };
    for (const auto& [type, groups, min, max] : cases) {
        // The groups are printed on failure because the type alone doesn't tell the two TEXT cases
        // apart.
        const AcDbExtents extents = ExtentsOfForeign(type, groups);
        EXPECT_THAT(extents.minPoint(), IsAt(min.x, min.y, min.z)) << groups;
        EXPECT_THAT(extents.maxPoint(), IsAt(max.x, max.y, max.z)) << groups;
    }
}

}  // namespace
