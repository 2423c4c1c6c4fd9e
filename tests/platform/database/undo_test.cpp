/*
 * Checks what undo and redo restore, what they notify and when a pending redo survives. The edits
 * inside a Step are undone together, while the plain Adds that set up a drawing leave nothing to
 * undo. Most tests therefore make one step, go back over it and compare the drawing, the ids and
 * the reactors with what they were before.
 */
#include "cad/database/dictionary.h"
#include "platform/database/drawing_fixture.h"

namespace {

using testing::ElementsAre;

TEST_F(Drawing, UndoAndRedoRestoreEverythingBeforeTheyNotify) {
    const AcDbObjectId moved = Add(1);
    const AcDbObjectId erased = Add(2);
    AcDbObjectId added;
    Step([&] {
        WriteTile(moved)->x = 5;
        WriteTile(moved)->x = 6;
        WriteTile(erased)->erase();
        added = Add(3);
    });
    log.Take();

    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(db.undo());
        // The log shows values that are already restored, and the two writes of x, to 5 and then
        // 6, come back as one modification.
        EXPECT_EQ(log.Take(), "modified 1, unerased 2, erased 3");
        EXPECT_THAT(db.modelSpaceIds(), ElementsAre(moved, erased));
        EXPECT_FALSE(db.undo());

        ASSERT_TRUE(db.redo());
        EXPECT_EQ(log.Take(), "modified 6, erased 2, reappended 3");
        EXPECT_THAT(db.modelSpaceIds(), ElementsAre(moved, added));
        EXPECT_FALSE(db.redo());
    }
    // Each undo of the append calls subErase with true and each redo with false, over two rounds.
    EXPECT_THAT(ReadTile(added)->subEraseCalls, ElementsAre(true, false, true, false));
}

TEST_F(Drawing, OnlyAStepThatChangesSomethingEndsRedo) {
    const AcDbObjectId id = Add(1);
    Step([&] { WriteTile(id)->x = 2; });
    db.undo();

    // Neither a write open without a change nor a field set through a tile opened for reading
    // counts as a change, so the redo stays.
    Step([&] { WriteTile(id).close(); });
    Step([&] { ReadTile(id)->y = 8; });
    EXPECT_TRUE(db.canRedo());

    // The inner step becomes part of the outer one: a single undo goes from 4 past 3 to 1.
    Step([&] {
        Step([&] { WriteTile(id)->x = 3; });
        WriteTile(id)->x = 4;
    });
    EXPECT_FALSE(db.canRedo());
    db.undo();
    EXPECT_EQ(ReadTile(id)->x, 1);
}

TEST_F(Drawing, AnAbandonedStepLeavesTheDrawingAndItsHistoryAsTheyWere) {
    const AcDbObjectId id = Add(1);
    Step([&] { WriteTile(id)->x = 2; });
    db.undo();
    const std::vector<AcDbObjectId> before = db.objectIds();

    db.beginUndoGroup();
    // The layer and the block are created inside the group, so they have to go with it for
    // objectIds to match.
    WriteTile(id)->setLayer(db.ensureLayer(L"New"));
    db.append(std::make_unique<Tile>(), db.ensureBlock(L"Fan"));
    db.abandonUndoGroup();

    EXPECT_EQ(db.objectIds(), before);
    EXPECT_EQ(ReadTile(id)->layerId(), db.layerZero());
    EXPECT_FALSE(db.canUndo());
    EXPECT_TRUE(db.canRedo());
}

TEST_F(Drawing, UndoingAnErasureLinksAWatcherAgain) {
    const AcDbObjectId duct = Add(1);
    const AcDbObjectId label = Add(2);
    WriteTile(duct)->addPersistentReactor(label);
    WriteTile(label)->addPersistentReactor(duct);
    Step([&] { WriteTile(duct)->erase(); });
    // Erasing the duct took it off the label's list as well, so undo has to mend both ends.
    EXPECT_THAT(ReadTile(label)->reactors(), ElementsAre());
    db.undo();
    EXPECT_THAT(ReadTile(label)->reactors(), ElementsAre(duct));
    EXPECT_THAT(ReadTile(duct)->reactors(), ElementsAre(label));
}

TEST_F(Drawing, UndoBringsBackADisplacedDictionaryEntry) {
    const TAcDbObjectPtr<AcDbDictionary> root(db.namedObjectsDictionaryId(), AcDb::kForWrite);
    const auto put = [&](const wchar_t* name) {
        AcDbObjectId id;
        auto* entry = new AcDbDictionary;
        EXPECT_EQ(root->setAt(name, entry, id), Acad::eOk);
        entry->close();
        return id;
    };
    const AcDbObjectId first = put(L"Record");
    // Names are compared without regard to case, so this displaces the first entry and erases it.
    Step([&] { put(L"RECORD"); });
    EXPECT_TRUE(first.isErased());
    EXPECT_EQ(root->entries().size(), 1u);
    db.undo();
    EXPECT_EQ(root->idAt(L"record"), first);
}

TEST_F(Drawing, AHandOverKeepsTheIdAndCanBeUndoneAcrossClasses) {
    const AcDbObjectId id = Add(1);
    const AcDbObjectId watcher = Add(2);
    WriteTile(id)->addPersistentReactor(watcher);
    Step([&] {
        auto* heir = new SpecialTile;
        heir->x = 9;
        // After the hand-over the original has no id and belongs to the caller, so the unique_ptr
        // deletes it.
        const std::unique_ptr<Tile> original(WriteTile(id).release());
        EXPECT_EQ(original->handOverTo(heir), Acad::eObjectToBeDeleted);
        EXPECT_TRUE(original->objectId().isNull());
        heir->close();
    });
    EXPECT_THAT(db.entitiesOfClass(SpecialTile::desc()), ElementsAre(id));
    EXPECT_THAT(ReadTile(id)->reactors(), ElementsAre(watcher));

    db.undo();
    EXPECT_EQ(ReadTile(id)->x, 1);
    EXPECT_THAT(db.entitiesOfClass(SpecialTile::desc()), ElementsAre());
    EXPECT_THAT(db.entitiesOfClass(Tile::desc()), ElementsAre(id, watcher));
    db.redo();
    EXPECT_EQ(ReadTile(id)->x, 9);
    EXPECT_EQ(id.objectClass(), SpecialTile::desc());
}

}  // namespace
