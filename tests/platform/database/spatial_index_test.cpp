/*
 * Checks that entitiesNear gives the answer that measuring every tile afresh would give, and that
 * it gets there without measuring more than it must. Scan is the plain reference that the random
 * test compares with. The later tests bring Tile classes of their own, whose subGetGeomExtents
 * counts its calls, asks the index again or throws. They write first and query afterwards, since
 * it is the query that brings the index up to date.
 */
#include <random>
#include <stdexcept>

#include "platform/database/drawing_fixture.h"

namespace {

using testing::ElementsAre;

// Starts from the model space order and only takes ids away, so that the result can be compared
// with entitiesNear element by element, order included.
std::vector<AcDbObjectId> Scan(const AcDbDatabase& db, double x, double y, double side) {
    std::vector<AcDbObjectId> ids = db.modelSpaceIds();
    std::erase_if(ids, [&](AcDbObjectId id) {
        const ReadTile tile(id);
        // The comparisons are strict, so that boxes that merely touch count as near: a tile at x
        // 10 with side 5 meets a window starting at 15, as 10 + 5 < 15 is false.
        const bool isApart =
            tile->x > x + side || tile->x + tile->side < x || tile->y > y + side || tile->y + tile->side < y;
        // A tile with a negative side stays in the result wherever the window is, so entitiesNear
        // has to answer it too.
        return isApart && tile->side >= 0;
    });
    return ids;
}

TEST_F(Drawing, TheIndexAgreesWithAPlainScanThroughRandomEdits) {
    // The seed is fixed and the numbers are taken by remainder, so a failing round comes back at
    // the next run.
    std::mt19937 random(7);
    // Whole numbers, so that boxes often just touch.
    const auto below = [&](std::size_t limit) { return static_cast<int>(random() % limit); };
    for (int i = 0; i < 300; ++i) Add(below(100), below(100));
    // Lies amid the windows but in another block, so it must stay out of each answer.
    db.append(std::make_unique<Tile>(50, 50), db.ensureBlock(L"NotInModelSpace"));

    for (int round = 0; round < 600; ++round) {
        const std::vector<AcDbObjectId> ids = db.modelSpaceIds();
        const AcDbObjectId id = ids[below(ids.size())];
        // Undo and redo may find nothing to do, which is fine here. The seventh choice skips the
        // comparison, so that edits of several rounds can pile up before the index is asked again.
        switch (below(7)) {
            case 0: Step([&] { Add(below(100), below(100)); }); break;
            case 1: Step([&] { WriteTile(id)->erase(); }); break;
            case 2: Step([&] { WriteTile(id)->x = below(100); }); break;
            // Gives sides from -1 to 10, and so also the negative side that Scan treats apart and
            // boxes without area.
            case 3: Step([&] { WriteTile(id)->side = below(12) - 1; }); break;
            case 4: db.undo(); break;
            case 5: db.redo(); break;
            default: continue;
        }
        const double x = below(100);
        const double y = below(100);
        const double side = round % 2 ? 15 : 100;
        const std::vector<AcDbObjectId> near = db.entitiesNear({{x, y, 0}, {x + side, y + side, 0}});
        ASSERT_EQ(near, Scan(db, x, y, side)) << "round " << round;
        // What it answers, it has just measured, as a selection may take for the entities' own extents.
        for (const AcDbObjectId id : near) {
            AcDbExtents measured, own;
            const bool hasOwn = ReadTile(id)->getGeomExtents(own) == Acad::eOk;
            ASSERT_EQ(db.measuredExtents(id, measured), hasOwn) << "round " << round;
            if (hasOwn) {
                ASSERT_TRUE(measured.minPoint() == own.minPoint() && measured.maxPoint() == own.maxPoint());
            }
        }
    }
}

TEST_F(Drawing, TheIndexFollowsAnEntityThatIsStillBeingWritten) {
    // Stays open for write over both queries, so the index cannot wait for the close to learn of
    // the new x.
    const WriteTile tile(Add(0));
    const AcDbExtents farAway({50, 0, 0}, {60, 1, 0});
    EXPECT_THAT(db.entitiesNear(farAway), ElementsAre());
    tile->x = 55;
    EXPECT_THAT(db.entitiesNear(farAway), ElementsAre(tile->objectId()));
}

TEST_F(Drawing, AnEditCostsTheIndexOneMeasurement) {
    // Static, since a local class cannot use the automatic variables of the function around it.
    static int measurements;
    struct CountingTile : Tile {
        using Tile::Tile;
        // The query in here re-enters the index while it measures. It has to return without
        // measuring this tile again, or the two would call each other without end.
        Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
            ++measurements;
            // As a duct does that looks for its neighbours.
            database()->entitiesNear({{0, 0, 0}, {1, 1, 0}});
            return Tile::subGetGeomExtents(extents);
        }
    };
    AcDbObjectId last;
    for (int i = 0; i < 100; ++i) last = db.append(std::make_unique<CountingTile>(i * 2));
    const AcDbExtents window({-9, 0, 0}, {-5, 1, 0});
    // Settles the index after the appends, so that the count below is of the edits alone.
    db.entitiesNear(window);

    measurements = 0;
    // Two writes, then a query that must see the second x, then a query with nothing new: one
    // measurement serves them all.
    WriteTile(last)->x = 500;
    WriteTile(last)->x = -7;
    EXPECT_THAT(db.entitiesNear(window), ElementsAre(last));
    db.entitiesNear(window);
    EXPECT_EQ(measurements, 1);
}

TEST_F(Drawing, TheIndexKeepsExtentsOverWritesThatEachSaySoAndNoLonger) {
    static int measurements;
    struct CountingTile : Tile {
        using Tile::Tile;
        Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
            ++measurements;
            return Tile::subGetGeomExtents(extents);
        }
    };
    const AcDbObjectId other = Add(100);
    // Writes a field other than the position and side, and declares the extents unchanged while
    // the tile is still open.
    const auto keeping = [&](AcDbObjectId id) {
        const WriteTile tile(id);
        tile->link = other;
        tile->recordExtentsUnchanged();
    };
    const auto moving = [&](AcDbObjectId id) { WriteTile(id)->x += 1; };
    // The writes between two looks of the index, and whether it measures the tile at the second look.
    const struct {
        const char* writes;
        bool measures;
    } cases[] = {
        {"k", false}, {"kkk", false}, {"m", true}, {"km", true}, {"mk", true}, {"kmk", true}, {"kkmkk", true},
    };
    // One undeclared write is enough to need a measurement: in "kmk" the last k must not cover up
    // the m before it.
    for (const auto& [writes, measures] : cases) {
        const AcDbObjectId id = db.append(std::make_unique<CountingTile>(0));
        const AcDbExtents window({-5, -5, 0}, {50, 5, 0});
        db.entitiesNear(window);
        measurements = 0;
        for (const char* write = writes; *write; ++write) {
            if (*write == 'k') {
                keeping(id);
            } else {
                moving(id);
            }
        }
        EXPECT_THAT(db.entitiesNear(window), testing::Contains(id)) << writes;
        EXPECT_EQ(measurements, measures ? 1 : 0) << writes;
        AcDbExtents measured;
        ASSERT_TRUE(db.measuredExtents(id, measured));
        // Stale extents would show here: "kkmkk" moves the tile from x 0 to 1, and the index must
        // have the 1.
        EXPECT_EQ(measured.minPoint().x, ReadTile(id)->x) << writes;
        WriteTile(id)->erase();
    }
}

TEST_F(Drawing, TheIndexMeasuresAgainAfterAMeasureThatThrew) {
    static bool throws;
    struct FailingTile : Tile {
        using Tile::Tile;
        Acad::ErrorStatus subGetGeomExtents(AcDbExtents& extents) const override {
            if (throws) throw std::runtime_error("measure failed");
            return Tile::subGetGeomExtents(extents);
        }
    };
    const AcDbObjectId failing = db.append(std::make_unique<FailingTile>(0));
    const AcDbObjectId other = Add(20);
    const AcDbExtents window({-5, -5, 0}, {50, 5, 0});
    // No query has run since the appends, so both tiles are still to be measured when this one
    // throws.
    throws = true;
    EXPECT_THROW(db.entitiesNear(window), std::runtime_error);
    throws = false;
    // Both were taken for that refresh and neither was measured; an edit after it is followed too.
    EXPECT_THAT(db.entitiesNear(window), testing::UnorderedElementsAre(failing, other));
    WriteTile(other)->x = 500;
    EXPECT_THAT(db.entitiesNear(window), ElementsAre(failing));
}

}  // namespace
