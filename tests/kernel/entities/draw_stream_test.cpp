/*
 * Checks how explode-and-draw streams turn drawing calls into entities, and which layer, colour
 * and linetype these end up with. QXGiExplodeDraw keeps its pieces in Collected(), in drawing
 * order, while OnlyShowing receives them one at a time through Emit. The pen lasts from call to
 * call, so a test sets it before it draws. The last test sends the same random calls to several
 * streams and compares the filed bytes, which holds the collecting and the showing path to one
 * result.
 */
#include "kernel/draw_stream.h"

#include <random>
#include <string>

#include "cad/database/color.h"
#include "cad/database/curves/arc.h"
#include "cad/database/curves/line.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/point.h"
#include "cad/database/memory_filer.h"
#include "cad/database/open.h"
#include "cad/database/symbol_tables.h"
#include "kernel_fixture.h"

namespace {

using testing::ElementsAre;
using P = AcGePoint3d;
using DrawStream = KernelTest;

// Borrows a collected entity as its expected class. A wrong index throws from at() and a wrong
// class throws std::bad_cast, so either fails the test instead of reading a foreign object.
template <class T>
const T& Piece(const QXGiExplodeDraw& stream, std::size_t index) {
    return dynamic_cast<const T&>(*stream.Collected().at(index));
}

/// A stream that says it only shows what it is given, and keeps what reaches `Emit`; one that is aborted has seen
/// enough, as a crossing selection's has.
class OnlyShowing final : public QXGiExplodeDrawBase {
public:
    explicit OnlyShowing(bool isAborted = false) : isAborted_(isAborted) {}

    std::vector<std::unique_ptr<AcDbEntity>> emitted;

    bool IsAborted() const override { return isAborted_; }

private:
    void Emit(std::unique_ptr<AcDbEntity> entity) override { emitted.push_back(std::move(entity)); }
    bool OnlyShows() const override { return true; }
    // Meshes and shells have hooks of their own; with empty bodies these add nothing to `emitted`,
    // which holds only what comes through Emit.
    void EmitMesh(int, int, std::span<const AcGePoint3d>) override {}
    void EmitShell(std::span<const AcGePoint3d>, std::span<const int>) override {}

    bool isAborted_;
};

TEST_F(DrawStream, AStreamThatOnlyShowsButNotHowIsGivenACopyWithThePen) {
    OnlyShowing stream;
    stream.SetColor(5);
    stream.DrawLine(P(0, 0, 0), P(2, 0, 0));
    ASSERT_EQ(stream.emitted.size(), 1U);
    const auto& line = dynamic_cast<const AcDbLine&>(*stream.emitted[0]);
    EXPECT_EQ(line.startPoint(), P(0, 0, 0));
    EXPECT_EQ(line.endPoint(), P(2, 0, 0));
    EXPECT_EQ(line.colorIndex(), 5);
}

TEST_F(DrawStream, AMeshBecomesOneFaceForEachCell) {
    QXGiExplodeDraw stream;
    stream.SetColor(3);
    // Two rows of three points make two cells. Points 1 and 2 coincide, as do 4 and 5, so the
    // second cell has no area, yet it still counts as a face.
    stream.DrawMesh(2, 3, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    // Three points are too few for 2 x 2, so this call adds nothing and the count stays at two.
    stream.DrawMesh(2, 2, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(stream.Collected().size(), 2U);
    // The corners run round the cell, as points 0, 1, 4, 3; taken row by row they would give a
    // face that crosses itself.
    EXPECT_THAT(Piece<AcDbFace>(stream, 0).vertices(), ElementsAre(P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)));
    EXPECT_EQ(Piece<AcDbFace>(stream, 1).colorIndex(), 3);
}

TEST_F(DrawStream, ShellFacesAreCoveredExactlyInAnyAttitude) {
    // Points 0 to 7 trace a 30 x 20 plate with a 10 x 15 notch in its top edge; 8 and 9 close a 10
    // x 10 hole above 5 and 4, and 10 is a peak 5 above that edge.
    const std::vector<P> flat = {{0, 0, 0},   {30, 0, 0}, {30, 20, 0}, {20, 20, 0}, {20, 5, 0}, {10, 5, 0},
                                 {10, 20, 0}, {0, 20, 0}, {10, 15, 0}, {20, 15, 0}, {15, 25, 0}};
    const struct {
        // Each face is a corner count and that many indices; a negative count is a hole in the
        // face before it. The last three lists have an index past the eleven points, one index too
        // few, and a hole without a face, and each must cover nothing.
        std::vector<int> faceList;
        double area;
    } cases[] = {
        {{3, 0, 1, 2, 4, 0, 1, 2, 7}, 300 + 600},
        {{5, 0, 1, 2, 10, 7}, 600 + 75},
        {{8, 0, 1, 2, 3, 4, 5, 6, 7}, 600 - 150},
        {{4, 0, 1, 2, 7, -4, 5, 4, 9, 8}, 600 - 100},
        // The hole shares a stretch of the rim: the end of an open trough.
        {{4, 0, 1, 2, 7, -4, 5, 4, 3, 6}, 600 - 150},
        {{4, 0, 1, 2, 11}, 0},
        {{4, 0, 1, 2}, 0},
        {{-3, 0, 1, 2}, 0},
    };
    for (const double angle : {0.0, 0.4, 1.3, 2.9}) {
        // The shell is moved far from the origin and, but for angle 0, tilted, so the covering can
        // rely neither on small coordinates nor on a level plane.
        const auto placement = AcGeMatrix3d::translation({5e5, 2e5, 3000}) * AcGeMatrix3d::rotation(angle, {1, 2, 3});
        std::vector<P> vertices;
        for (const P& vertex : flat) vertices.push_back(placement * vertex);
        for (const auto& [faceList, area] : cases) {
            SCOPED_TRACE(testing::PrintToString(faceList));
            QXGiExplodeDraw stream;
            stream.DrawShell(vertices, faceList);
            double covered = 0;
            for (const auto& piece : stream.Collected()) {
                const auto& corners = AcDbFace::cast(piece.get())->vertices();
                // Column 2 of the placement is the plate's turned z axis. The dot product is twice
                // the signed area, so a piece facing the other way comes out negative and one
                // without area comes out 0; both fail the bound below.
                const double part = AreaNormal(corners).dotProduct(placement.column(2)) / 2;
                EXPECT_GT(part, 1);
                EXPECT_THAT(corners, testing::Each(testing::AnyOfArray(vertices)));
                covered += part;
            }
            // With no negative parts to cancel out, a gap lowers the sum and an overlap raises it.
            EXPECT_NEAR(covered, area, 1e-6);
        }
    }
}

TEST_F(DrawStream, ArcsFaceUpAndCollinearOnesAreLines) {
    QXGiExplodeDraw stream;
    // The points lie on a circle of radius 10 and run clockwise seen from above. An arc whose
    // normal points up runs counter-clockwise, so the ends swap and it starts at (10, 0, 2).
    stream.DrawArc({0, 10, 2}, {6, 8, 2}, {10, 0, 2});
    stream.DrawArc({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    const auto& arc = Piece<AcDbArc>(stream, 0);
    P start;
    P end;
    arc.getStartPoint(start);
    arc.getEndPoint(end);
    EXPECT_EQ(arc.normal(), AcGeVector3d::kZAxis);
    EXPECT_EQ(start, P(10, 0, 2));
    EXPECT_EQ(end, P(0, 10, 2));
    EXPECT_EQ(Piece<AcDbLine>(stream, 1).endPoint(), P(2, 0, 0));
}

TEST_F(DrawStream, AnEntityTakesTheStreamsLayerOnlyWhenItHasNone) {
    QXGiExplodeDraw stream;
    stream.SetLayer(Drawing().ensureLayer(L"Stream"));
    AcDbLine line({0, 0, 0}, {1, 0, 0});
    // Drawing by reference takes a copy, so giving the line its own layer afterwards leaves the
    // first piece on the stream's layer.
    stream.DrawEntity(line);
    line.setLayer(Drawing().ensureLayer(L"Own"));
    stream.DrawEntity(line);
    stream.DrawLine({}, {1, 1, 1});
    EXPECT_EQ(Piece<AcDbLine>(stream, 0).layer(), L"Stream");
    EXPECT_EQ(Piece<AcDbLine>(stream, 1).layer(), L"Own");
    EXPECT_EQ(Piece<AcDbLine>(stream, 2).layer(), L"Stream");
    EXPECT_FALSE(stream.DrawBlock(stream.Layer(), {}, {}, 0));
}

TEST_F(DrawStream, AnEntityHandedOverIsKeptItselfAndLooksAsItsCopyWould) {
    QXGiExplodeDraw stream;
    stream.SetLayer(Drawing().ensureLayer(L"Stream"));
    stream.SetColor(4);
    for (const bool ownLayer : {false, true}) {
        auto line = std::make_unique<AcDbLine>(P(0, 0, 0), P(1, 0, 0));
        line->setColorIndex(2);
        if (ownLayer) line->setLayer(Drawing().ensureLayer(L"Own"));
        stream.DrawEntity(*line);
        // Taken before the move, after which `line` is null; the address shows that the stream
        // keeps this very object.
        const AcDbEntity* handedOver = line.get();
        stream.DrawEntity(std::move(line));
        ASSERT_EQ(stream.Collected().back().get(), handedOver);
        const std::size_t count = stream.Collected().size();
        const auto& copy = Piece<AcDbLine>(stream, count - 2);
        const auto& kept = Piece<AcDbLine>(stream, count - 1);
        EXPECT_EQ(kept.layer(), ownLayer ? L"Own" : L"Stream");
        EXPECT_EQ(kept.layer(), copy.layer());
        // The entity's own colour 2 wins over the pen's 4, whether or not it has a layer of its
        // own.
        EXPECT_EQ(kept.colorIndex(), 2);
        EXPECT_EQ(kept.colorIndex(), copy.colorIndex());
    }
    // Handing over null adds nothing: two rounds of two pieces leave four, and the pen is still as
    // it was set.
    stream.DrawEntity(std::unique_ptr<AcDbEntity>());
    EXPECT_EQ(stream.Collected().size(), 4U);
    EXPECT_EQ(stream.Color(), 4);
    EXPECT_EQ(stream.Layer(), Drawing().ensureLayer(L"Stream"));
}

/// Each entity's class and all that it files, its layer, colour, linetype and geometry among them, in order.
std::vector<std::pair<std::wstring, std::string>> Filed(const std::vector<std::unique_ptr<AcDbEntity>>& entities) {
    std::vector<std::pair<std::wstring, std::string>> filed;
    for (const auto& entity : entities) {
        AcDbMemoryFiler filer;
        entity->dwgOutFields(&filer);
        filed.emplace_back(entity->isA()->name(), filer.data());
    }
    return filed;
}

TEST_F(DrawStream, WhatAStreamThatOnlyShowsIsShownIsWhatACollectingStreamKeeps) {
    // Layers and linetypes live, erased or none, a point's own layer also an object that is no layer, colours by layer,
    // by block, by index and true, and arcs through points of a coarse grid, so that some are collinear or coincide.
    const AcDbObjectId erasedLayer = Drawing().ensureLayer(L"Gone");
    TAcDbObjectPtr<AcDbLayerTableRecord>(erasedLayer, AcDb::kForWrite)->erase();
    const AcDbObjectId erasedLinetype = Drawing().ensureLinetype(L"Gone");
    TAcDbObjectPtr<AcDbLinetypeTableRecord>(erasedLinetype, AcDb::kForWrite)->erase();
    const AcDbObjectId dashed = Drawing().ensureLinetype(L"Dashed");
    // The linetype stands last, so that the pen, which picks from the first four, never gets it as
    // a layer, while a point's own layer may be it.
    const AcDbObjectId layers[] = {AcDbObjectId::kNull, Drawing().ensureLayer(L"Ducts"),
                                   Drawing().ensureLayer(L"Trays"), erasedLayer, dashed};
    const AcDbObjectId linetypes[] = {AcDbObjectId::kNull, dashed, erasedLinetype};
    const int colors[] = {AcDb::kColorByLayer, AcDb::kColorByBlock, 1, 5, 7};
    const auto liveLayer = [&](AcDbObjectId id) { return id == layers[1] || id == layers[2] ? id : AcDbObjectId(); };
    const auto liveLinetype = [&](AcDbObjectId id) { return id == dashed ? id : AcDbObjectId(); };
    /// What each entity drawn should look like, worked out from the pen and a point's own layer and colour.
    struct Look {
        AcDbObjectId layer;
        AcCmColor color;
        AcDbObjectId linetype;
    };

    for (const unsigned seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto pick = [&](const auto& choices) { return choices[random() % std::size(choices)]; };
        const auto point = [&] {
            return P(static_cast<double>(random() % 3), static_cast<double>(random() % 3),
                     static_cast<double>(random() % 2));
        };
        QXGiExplodeDraw collecting;
        OnlyShowing showing;
        // Snap markers as they were drawn before the stream drew points itself.
        OnlyShowing handedOver;
        // It drops every line, arc and point.
        OnlyShowing aborted(true);
        // Random values are picked before this is called, so that the streams are given the same
        // ones; picking inside the call would give each stream its own.
        const auto eachStream = [&](const auto& draw) {
            for (QXGiExplodeDrawBase* stream :
                 {static_cast<QXGiExplodeDrawBase*>(&collecting), static_cast<QXGiExplodeDrawBase*>(&showing),
                  static_cast<QXGiExplodeDrawBase*>(&handedOver), static_cast<QXGiExplodeDrawBase*>(&aborted)}) {
                draw(*stream);
            }
        };
        std::vector<Look> looks;
        for (int step = 0; step < 400; ++step) {
            const QXGiExplodeDrawBase::Pen pen = {pick(colors), pick(std::span(layers).first(4)), pick(linetypes)};
            eachStream([&](QXGiExplodeDrawBase& stream) { stream.SetPen(pen); });
            const P start = point();
            const P through = point();
            const P end = point();
            const AcDbObjectId layer = pick(layers);
            AcCmColor color(pick(colors));
            if (random() % 2 == 0) color.setRGB(random() % 256, random() % 256, random() % 256);
            // A line or arc takes the pen, so far as its layer and linetype are live; a point keeps its own live layer
            // and its colour, unless that is by block.
            Look look = {liveLayer(pen.layer), AcCmColor(pen.color), liveLinetype(pen.linetype)};
            switch (random() % 3) {
                case 0: eachStream([&](QXGiExplodeDrawBase& stream) { stream.DrawLine(start, end); }); break;
                case 1: eachStream([&](QXGiExplodeDrawBase& stream) { stream.DrawArc(start, through, end); }); break;
                default: {
                    if (!liveLayer(layer).isNull()) look.layer = layer;
                    if (color.colorIndex() != AcDb::kColorByBlock) look.color = color;
                    collecting.DrawPoint(start, layer, color);
                    showing.DrawPoint(start, layer, color);
                    aborted.DrawPoint(start, layer, color);
                    auto marker = std::make_unique<AcDbPoint>();
                    marker->setLayer(layer);
                    marker->setColor(color);
                    marker->setPosition(start);
                    handedOver.DrawEntity(std::move(marker));
                    ASSERT_EQ(AcDbPoint::cast(collecting.Collected().back().get())->position(), start);
                }
            }
            looks.push_back(look);
            // The stream keeps the layer as it was set, even an erased one; only the entity drawn
            // goes without it.
            EXPECT_EQ(collecting.GetPen().layer, pen.layer);
        }
        const auto collected = Filed(collecting.Collected());
        // Each step leaves exactly one piece, 400 in all, even where its points coincide. Pairing
        // pieces with looks by index depends on this.
        ASSERT_EQ(collected.size(), looks.size());
        for (std::size_t i = 0; i < looks.size(); ++i) {
            const AcDbEntity& entity = *collecting.Collected()[i];
            EXPECT_EQ(entity.layerId(), looks[i].layer) << i;
            EXPECT_EQ(entity.color(), looks[i].color) << i;
            EXPECT_EQ(entity.linetypeId(), looks[i].linetype) << i;
        }
        EXPECT_EQ(Filed(showing.emitted), collected);
        EXPECT_EQ(Filed(handedOver.emitted), collected);
        EXPECT_TRUE(aborted.emitted.empty()) << aborted.emitted.size();
    }
}

}  // namespace
