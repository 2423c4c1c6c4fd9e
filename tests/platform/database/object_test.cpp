/*
 * Checks the rules that objects keep over their life in a drawing: how they are opened and closed,
 * when reactors hear of them, which layers and names they accept, and how their data is filed and
 * loaded. Most tests provoke a refusal and then check that the earlier state survived it. Those
 * built on the drawing fixture also end with a check that no object is left open, so every pointer
 * must be closed by then.
 */
#include "cad/database/dictionary.h"
#include "cad/database/loader.h"
#include "cad/database/memory_filer.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/binary_filer.h"
#include "platform/database/drawing_fixture.h"

namespace {

using testing::ElementsAre;

static_assert(sizeof(AcDbObject) <= 3 * sizeof(void*), "temporary entities are made by the million");

// Two readers block both a new writer and an upgrade by either of them. Once the second closes,
// the remaining reader may upgrade, and asking again when it is already a writer does no harm.
TEST_F(Drawing, AnObjectHasManyReadersOrOneWriter) {
    const AcDbObjectId id = Add(1);
    ReadTile first(id);
    ReadTile second(id);
    EXPECT_EQ(WriteTile(id).openStatus(), Acad::eWasOpenForRead);
    EXPECT_EQ(first->upgradeOpen(), Acad::eHadMultipleReaders);
    EXPECT_EQ(first->erase(), Acad::eNotOpenForWrite);
    second.close();

    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(ReadTile(id).openStatus(), Acad::eWasOpenForWrite);
    EXPECT_EQ(db.openObjectCount(), 1);
    EXPECT_EQ(first->close(), Acad::eOk);
    // The object is already closed, so a second close has to report an error. The write access
    // taken next shows that no lock was left behind.
    EXPECT_NE(first->close(), Acad::eOk);
    EXPECT_TRUE(WriteTile(id));
}

TEST_F(Drawing, EveryIdIsCheckedWhenItIsOpened) {
    const AcDbObjectId erased = Add(1);
    WriteTile(erased)->erase();
    // The temporary drawing is destroyed at the end of this statement, so the id outlives the
    // drawing that it belonged to.
    const AcDbObjectId ofClosedDrawing = AcDbDatabase().append(std::make_unique<Tile>());
    // Appended after the other drawing is gone; the old id must not come to name this tile.
    Add(2);

    // The large number was never given out as an id, and it is treated like an id whose drawing
    // has closed. Layer zero is alive but is no tile.
    const std::pair<AcDbObjectId, Acad::ErrorStatus> cases[] = {
        {AcDbObjectId::kNull, Acad::eNullObjectId},
        {erased, Acad::eWasErased},
        {ofClosedDrawing, Acad::ePermanentlyErased},
        {AcDbObjectId().setFromOldId(2'000'000'000), Acad::ePermanentlyErased},
        {db.layerZero(), Acad::eNotThatKindOfClass},
    };
    for (const auto& [id, status] : cases) EXPECT_EQ(ReadTile(id).openStatus(), status);
    EXPECT_TRUE(ReadTile(erased, AcDb::kForRead, true));
}

// Appending alone tells nobody; the first close does. The log therefore reads "appended 2", with
// the x set after the append and not the 1 that the tile was made with.
TEST_F(Drawing, AppendingIsAnnouncedAtTheFirstCloseAndTheReactorMayWrite) {
    // The log takes itself off and on again while it is being called, which must neither break the
    // round of calls nor bring a second one. The colour set here is part of the append and gives
    // no "modified" event.
    log.onAppended = [&](Tile& tile) {
        db.removeReactor(&log);
        db.addReactor(&log);
        EXPECT_TRUE(tile.isReadEnabled());
        EXPECT_EQ(tile.upgradeOpen(), Acad::eOk);
        tile.setColorIndex(3);
    };
    // The fixture has added the log already. Adding it again must not double the events.
    db.addReactor(&log);
    auto* tile = new Tile(1);
    TAcDbObjectPtr<AcDbBlockTableRecord>(db.modelSpaceId(), AcDb::kForWrite)->appendAcDbEntity(tile);
    tile->x = 2;
    tile->downgradeOpen();
    EXPECT_EQ(log.Take(), "");
    tile->close();
    EXPECT_EQ(log.Take(), "appended 2");
    EXPECT_EQ(tile->layerId(), db.layerZero());

    // Opening for write and closing without a change is not a modification.
    WriteTile(tile->objectId()).close();
    EXPECT_EQ(log.Take(), "");
    WriteTile(tile->objectId())->setColorIndex(4);
    EXPECT_EQ(log.Take(), "modified 2");
}

// The fixture's log was added first, so it is called first and removes the other before its turn
// comes.
TEST_F(Drawing, AReactorThatIsRemovedDuringANotificationIsNotCalled) {
    EventLog later;
    db.addReactor(&later);
    log.onAppended = [&](Tile&) { db.removeReactor(&later); };
    Add(1);
    EXPECT_EQ(later.Take(), "");
}

TEST_F(Drawing, AnEntityTakesOnlyALiveRecordOfItsOwnDrawingForItsLayerOrLinetype) {
    const AcDbObjectId kept = db.ensureLayer(L"Kept");
    const AcDbObjectId gone = db.ensureLayer(L"Gone");
    TAcDbObjectPtr<AcDbLayerTableRecord>(gone, AcDb::kForWrite)->erase();
    const AcDbObjectId dashed = db.ensureLinetype(L"Dashed");
    AcDbDatabase other;
    const AcDbObjectId elsewhere = other.ensureLayer(L"Elsewhere");
    const AcDbObjectId tile = Add(1);

    struct Case {
        AcDbObjectId layer;
        Acad::ErrorStatus inDrawing;
        Acad::ErrorStatus outside;  ///< For an entity in no drawing, which any drawing's layer suits.
    };
    // Each row gives the layer to try, then the status for a tile in the drawing and for a loose
    // one. They differ only for the layer of the other drawing, which a loose tile accepts.
    const Case cases[] = {
        {AcDbObjectId::kNull, Acad::eNullObjectId, Acad::eNullObjectId},
        {tile, Acad::eWrongObjectType, Acad::eWrongObjectType},
        {dashed, Acad::eWrongObjectType, Acad::eWrongObjectType},
        {AcDbObjectId().setFromOldId(2'000'000'000), Acad::eWrongObjectType, Acad::eWrongObjectType},
        {gone, Acad::eWasErased, Acad::eWasErased},
        {elsewhere, Acad::eWrongDatabase, Acad::eOk},
        {db.layerZero(), Acad::eOk, Acad::eOk},
    };
    // Each tile starts on a known layer, so a refused call can be seen to leave that layer in
    // place.
    for (const auto& [layer, inDrawing, outside] : cases) {
        const AcDbObjectId start = db.append(std::make_unique<Tile>(2));
        WriteTile(start)->setLayer(kept);
        EXPECT_EQ(WriteTile(start)->setLayer(layer), inDrawing);
        EXPECT_EQ(ReadTile(start)->layerId(), inDrawing == Acad::eOk ? layer : kept);

        Tile loose;
        loose.setLayer(kept);
        EXPECT_EQ(loose.setLayer(layer), outside);
        EXPECT_EQ(loose.layerId(), outside == Acad::eOk ? layer : kept);
    }

    // A linetype is checked the same way, but the null one is "by layer".
    const std::pair<AcDbObjectId, Acad::ErrorStatus> linetypes[] = {
        {AcDbObjectId::kNull, Acad::eOk}, {kept, Acad::eWrongObjectType}, {dashed, Acad::eOk}};
    for (const auto& [linetype, status] : linetypes) {
        Tile loose;
        EXPECT_EQ(loose.setLinetype(linetype), status);
        EXPECT_EQ(loose.linetypeId(), status == Acad::eOk ? linetype : AcDbObjectId::kNull);
    }
}

TEST_F(Drawing, NamesIgnoreCaseAndErasedHolders) {
    const AcDbObjectId ducts = db.ensureLayer(L"Ducts");
    EXPECT_EQ(db.ensureLayer(L"DUCTS"), ducts);
    {
        const TAcDbObjectPtr<AcDbLayerTableRecord> layer(ducts, AcDb::kForWrite);
        // Every drawing has a layer "0", so the new name is taken and the layer stays as it was.
        EXPECT_EQ(layer->setName(L"0"), Acad::eDuplicateRecordName);
        layer->setName(L"风管");
        // The new name holds at once, while the record is still open for write.
        EXPECT_TRUE(db.findLayer(L"Ducts").isNull());
        EXPECT_EQ(db.findLayer(L"风管"), ducts);
        layer->erase();
    }
    // An erased layer gives up its name, so a new record is made instead of the old one being
    // returned.
    EXPECT_NE(db.ensureLayer(L"风管"), ducts);
    EXPECT_EQ(TAcDbObjectPtr<AcDbObject>(db.modelSpaceId(), AcDb::kForWrite)->erase(), Acad::eNotApplicable);
}

// Code 1001 starts the data of one application. The second call replaces A, whose name it writes
// in the other case, removes C by naming it without values, and leaves B alone because it is not
// mentioned. That gives 1001, 1000, 1071 for A and 1001, 1040 for B.
TEST(ExtendedData, IsReplacedApplicationByApplicationAndCopied) {
    Tile tile;
    tile.setXData(
        MakeResbufChain({{1001, L"A"}, {1000, L"old"}, {1001, L"B"}, {1040, 2.5}, {1001, L"C"}, {1070, 1}}).get());
    tile.setXData(MakeResbufChain({{1001, L"a"}, {1000, L"new"}, {1071, 7}, {1001, L"C"}}).get());
    // Data that comes before any application name has no owner, so the chain is refused.
    EXPECT_EQ(tile.setXData(MakeResbufChain({{1000, L"nobody's"}}).get()), Acad::eInvalidResBuf);

    const std::unique_ptr<AcDbObject> copy(tile.clone());
    const ResbufPtr all(copy->xData());
    std::vector<int> codes;
    for (const resbuf* item = all.get(); item; item = item->rbnext) codes.push_back(item->restype);
    EXPECT_THAT(codes, ElementsAre(1001, 1000, 1071, 1001, 1040));
    EXPECT_EQ(ResbufPtr(copy->xData(L"A"))->rbnext->resval.rstring, L"new");
    EXPECT_EQ(ResbufPtr(copy->xData(L"B"))->rbnext->resval.rreal, 2.5);
    EXPECT_EQ(copy->xData(L"C"), nullptr);
}

TEST(Filer, FailsForGoodOnAWrongTypeOrAnImpossibleCount) {
    AcDbMemoryFiler filer;
    filer.writeInt32(5);
    filer.writeDouble(1.5);
    double real = 9;
    // An integer comes next, so reading a real fails and sets the target to 0 instead of leaving 9
    // in it. From then on the filer stays failed, and the integer read below fails as well.
    EXPECT_EQ(filer.readDouble(&real), Acad::eFilerError);
    EXPECT_EQ(real, 0);
    std::int32_t count = 9;
    EXPECT_EQ(filer.readInt32(&count), Acad::eFilerError);
    EXPECT_EQ(count, 0);

    // A count is checked against what is left to read: -1 is never possible, and a million items
    // cannot follow when only one real does.
    for (const int impossible : {-1, 1'000'000}) {
        AcDbMemoryFiler counted;
        counted.writeInt32(impossible);
        counted.writeDouble(1.5);
        EXPECT_EQ(counted.readCount(&count), Acad::eFilerError);
        EXPECT_EQ(count, 0);
    }
}

TEST(Filer, KeepsAHandleAsANumberAndTellsItFromAnId) {
    AcDbMemoryFiler filer;
    filer.writeDbHandle(0x2A7);
    filer.writeDbHandle(0x2A8);
    AcDbHandle handle = 0;
    EXPECT_EQ(filer.readDbHandle(&handle), Acad::eOk);
    EXPECT_EQ(handle, 0x2A7u);
    AcDbObjectId id;
    // The second handle is still unread. It must not pass for an object id, although both name an
    // object.
    EXPECT_EQ(filer.readSoftPointerId(&id), Acad::eFilerError);
}

// A parameter map's reader reads each of its keys and texts into one text, which is to keep its room.
TEST_F(Drawing, EachFilerReadsATextIntoTheRoomThatItHas) {
    const std::wstring longer(100, L'a');
    const std::wstring shorter = L"送风" + std::wstring(18, L'b');
    // The long text comes first and sets the room. The second, of 20 characters, must be written
    // into that same room, so the capacity may not change.
    const auto expectRoomKept = [&](AcDbDwgFiler& filer) {
        std::wstring text;
        EXPECT_EQ(filer.readString(&text), Acad::eOk);
        const std::size_t room = text.capacity();
        EXPECT_EQ(filer.readString(&text), Acad::eOk);
        EXPECT_EQ(text, shorter);
        EXPECT_EQ(text.capacity(), room);
    };
    AcDbMemoryFiler memory;
    BinaryFiler writer(db);
    for (AcDbDwgFiler* filer : {static_cast<AcDbDwgFiler*>(&memory), static_cast<AcDbDwgFiler*>(&writer)}) {
        filer->writeString(longer);
        filer->writeString(shorter);
    }
    expectRoomKept(memory);
    // The reader works on a view of these bytes, so they must outlive it.
    const std::string bytes = writer.TakeOutput();
    BinaryFiler reader(db, bytes);
    expectRoomKept(reader);
}

// Each pair is converted both ways. For 0xFF7F00 the parts are 0xFF, 0x7F and 0x00, and an exact
// palette colour must give its index back.
TEST(Color, ConvertsBetweenThePaletteAndTrueColours) {
    const std::pair<int, std::uint32_t> cases[] = {{1, 0xFF0000},  {7, 0xFFFFFF},   {11, 0xFF7F7F}, {30, 0xFF7F00},
                                                   {92, 0x00CC00}, {150, 0x007FFF}, {250, 0x333333}};
    for (const auto& [index, rgb] : cases) {
        EXPECT_EQ(AcCmColor(index).rgb(), rgb);
        AcCmColor color;
        color.setRGB(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
        EXPECT_EQ(color.colorIndex(), index);
        EXPECT_EQ(AcCmColor::FromPacked(color.packed()), color);
    }
}

TEST(Loader, KeepsHandlesAndFileOrderAndTellsNobody) {
    EventLog log;
    AcDbLoader loader;
    loader.database().addReactor(&log);
    const AcDbObjectId modelSpace = loader.database().ensureBlock(ACDB_MODEL_SPACE);
    ASSERT_TRUE(loader.bind(modelSpace, 0x1F));
    // An id may be asked for before its object has been read. The object attached later under
    // handle 0x30 must receive this very id.
    const AcDbObjectId forward = loader.idOf(0x30);
    const AcDbObjectId dangling = loader.idOf(0x99);
    const AcDbObjectId first = loader.attach(std::make_unique<Tile>(), 0x40)->objectId();
    EXPECT_EQ(loader.attach(std::make_unique<Tile>(), 0x30)->objectId(), forward);
    // The handle is taken by now, so a second object under it is refused.
    EXPECT_EQ(loader.attach(std::make_unique<Tile>(), 0x30), nullptr);
    const AcDbObjectId orphan = loader.attach(std::make_unique<Tile>(), 0x50)->objectId();
    EXPECT_EQ(loader.place(first, modelSpace), Acad::eOk);
    EXPECT_EQ(loader.place(forward, modelSpace), Acad::eOk);
    // A tile cannot own entities. The orphan thus never gets a place, and its id is no longer
    // valid after the load, like the one whose object never came.
    EXPECT_EQ(loader.place(orphan, first), Acad::eWrongObjectType);

    const std::unique_ptr<AcDbDatabase> db = loader.finish();
    EXPECT_EQ(log.Take(), "");
    // The order is that of placing, 0x40 before 0x30, and not that of the handles.
    EXPECT_THAT(db->entitiesNear({{0, 0, 0}, {1, 1, 0}}), ElementsAre(first, forward));
    EXPECT_EQ(db->idOfHandle(0x40), first);
    EXPECT_EQ(ReadTile(first)->layerId(), db->layerZero());
    EXPECT_FALSE(dangling.isValid() || orphan.isValid());
    // Layer zero had no handle from the file. The one it gets lies above 0x99, which was only
    // referred to, so it cannot clash with a handle that the file mentions.
    EXPECT_GT(db->layerZero().handle(), 0x99u);
    EXPECT_EQ(db->openObjectCount(), 0);
}

TEST(Host, TellsOfDrawingsThatComeAndGoButNotOfAFailedLoad) {
    struct Counter : AcDbHostReactor {
        void databaseConstructed(AcDbDatabase*) override { ++constructed; }
        // A drawing counts only if its layer zero is still valid at this point, so reactors must
        // be told before the records go.
        void databaseToBeDestroyed(AcDbDatabase* database) override { destroyed += database->layerZero().isValid(); }
        int constructed = 0;
        int destroyed = 0;
    } counter;
    acdbHostApplicationServices()->addReactor(&counter);
    {
        // A load that is never finished makes no event at either end, and its drawing is not among
        // the active ones.
        const AcDbLoader abandoned;
        AcDbDatabase db;
        acdbHostApplicationServices()->setWorkingDatabase(&db);
        EXPECT_THAT(acdbActiveDatabaseArray(), ElementsAre(&db));
    }
    acdbHostApplicationServices()->removeReactor(&counter);
    EXPECT_EQ(counter.constructed, 1);
    EXPECT_EQ(counter.destroyed, 1);
    // The working drawing was destroyed with the block above, and the host must not go on pointing
    // at it.
    EXPECT_EQ(acdbCurDwg(), nullptr);
}

}  // namespace
