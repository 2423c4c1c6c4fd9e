/*
 * Clones tiles and proxies within one drawing and into a second one, then follows the ids that the
 * copies hold. The mapping passed to each call is the key to the checks: it leads from a source id
 * to its copy's id, so a link, reactor or handle in a copy can be compared with what it should
 * have become. A deep clone keeps an id that lies outside the cloned set, while a clone into
 * another drawing nulls or drops it. The log must be emptied after the set-up, so that it holds
 * only what the clone announces.
 */
#include <functional>

#include "cad/database/filer.h"
#include "cad/database/id_mapping.h"
#include "cad/database/proxy.h"
#include "cad/database/symbol_tables.h"
#include "platform/database/drawing_fixture.h"

namespace {

using testing::ElementsAre;

// The source is a chain: a links to b, and b links to a tile that is not cloned and has a as its
// reactor. Listing a twice must still give one copy, hence two events and not three.
TEST_F(Drawing, DeepClonesPointAtEachOtherBeforeAnyIsAnnounced) {
    const AcDbObjectId a = Add(1);
    const AcDbObjectId b = Add(2);
    const AcDbObjectId outside = Add(3);
    WriteTile(a)->link = b;
    WriteTile(b)->link = outside;
    WriteTile(b)->addPersistentReactor(a);
    std::vector<AcDbObjectId> announcedLinks;
    // This runs while a copy is being announced, so it sees the links as any reactor would. The
    // copy of a is announced first and must already name the copy of b. The model space must be
    // readable and the copy open to writing at that moment.
    log.onAppended = [&](Tile& tile) {
        announcedLinks.push_back(tile.link);
        EXPECT_TRUE(TAcDbObjectPtr<AcDbObject>(db.modelSpaceId()));
        EXPECT_EQ(tile.upgradeOpen(), Acad::eOk);
    };
    log.Take();

    AcDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects({a, b, a}, db.modelSpaceId(), map), Acad::eOk);
    EXPECT_EQ(log.Take(), "appended 1, appended 2");
    EXPECT_THAT(announcedLinks, ElementsAre(map.lookup(b), outside));
    // A reactor that was cloned along is replaced by its copy, just as a link is.
    EXPECT_THAT(ReadTile(map.lookup(b))->reactors(), ElementsAre(map.lookup(a)));
    EXPECT_EQ(ReadTile(a)->link, b);
}

// What a copy needs comes along without being listed: the layer with its linetype, and the block
// Fan with the blade inside it. Tile b shows the opposite case, as a plain entity that is only
// pointed at stays behind.
TEST_F(Drawing, AWblockCloneBringsItsRecordsAndDropsOtherIds) {
    const AcDbObjectId layer = db.ensureLayer(L"Ducts");
    {
        const TAcDbObjectPtr<AcDbLayerTableRecord> record(layer, AcDb::kForWrite);
        record->setColor(AcCmColor(4));
        record->setLinetypeObjectId(db.ensureLinetype(L"Dashed"));
    }
    const AcDbObjectId fan = db.ensureBlock(L"Fan");
    const AcDbObjectId blade = db.append(std::make_unique<Tile>(7), fan);
    WriteTile(blade)->link = db.ensureBlock(L"Hub");
    const AcDbObjectId a = Add(1);
    const AcDbObjectId b = Add(2);
    const AcDbObjectId outside = Add(3);
    WriteTile(a)->link = fan;
    WriteTile(a)->setLayer(layer);
    WriteTile(b)->link = outside;
    WriteTile(b)->addPersistentReactor(outside);

    AcDbDatabase other;
    // The name differs from the source's Hub only in case, so the blade's copy must link to this
    // block and not to a second one.
    const AcDbObjectId othersHub = other.ensureBlock(L"HUB");
    AcDbIdMapping map;
    ASSERT_EQ(db.wblockCloneObjects({a, b}, other.modelSpaceId(), map), Acad::eOk);
    EXPECT_EQ(other.openObjectCount(), 0);
    // The blade is cloned too, but into the copy of Fan, so it must not appear in the model space.
    EXPECT_THAT(other.modelSpaceIds(), ElementsAre(map.lookup(a), map.lookup(b)));

    const ReadTile copyOfA(map.lookup(a));
    const TAcDbObjectPtr<AcDbLayerTableRecord> copiedLayer(other.findLayer(L"Ducts"));
    EXPECT_EQ(copyOfA->layerId(), copiedLayer->objectId());
    EXPECT_EQ(copiedLayer->color().colorIndex(), 4);
    // An id that still belonged to the source drawing would compare as a valid linetype, so the
    // owning drawing is what is checked.
    EXPECT_EQ(copiedLayer->linetypeObjectId().database(), &other);
    EXPECT_EQ(copyOfA->link, other.findBlock(L"Fan"));
    EXPECT_THAT(TAcDbObjectPtr<AcDbBlockTableRecord>(copyOfA->link)->entityIds(), ElementsAre(map.lookup(blade)));
    EXPECT_EQ(ReadTile(map.lookup(blade))->link, othersHub);

    const ReadTile copyOfB(map.lookup(b));
    EXPECT_TRUE(copyOfB->link.isNull());
    EXPECT_THAT(copyOfB->reactors(), ElementsAre());
    EXPECT_EQ(copyOfB->layerId(), other.layerZero());
}

// The good tile is listed before the one that refuses, so a copy of it may exist when the error
// comes. Neither the model space nor the log may show it, and the caller gets the object's own
// status.
TEST_F(Drawing, AFailedCloneLeavesNothingBehind) {
    struct Unclonable : Tile {
        Acad::ErrorStatus subDeepClone(AcDbObject*, AcDbObject*& clone, AcDbIdMapping&, bool) const override {
            clone = nullptr;
            return Acad::eNotApplicable;
        }
    };
    const AcDbObjectId tile = Add(1);
    const AcDbObjectId unclonable = db.append(std::make_unique<Unclonable>());
    log.Take();
    AcDbIdMapping map;
    EXPECT_EQ(db.deepCloneObjects({tile, unclonable}, db.modelSpaceId(), map), Acad::eNotApplicable);
    EXPECT_THAT(db.modelSpaceIds(), ElementsAre(tile, unclonable));
    EXPECT_EQ(log.Take(), "");
}

TEST_F(Drawing, AProxyIsClonedWithTheIdsInItsDataMapped) {
    const AcDbObjectId a = Add(1);
    // Builds the binary form of one id: a tag byte, then the raw bytes of the handle.
    const auto binary = [](AcDbHandle handle) {
        std::string bytes(1, static_cast<char>(AcDbDwgFiler::Tag::kId));
        bytes.append(reinterpret_cast<const char*>(&handle), sizeof handle);
        return bytes;
    };
    AcDbProxyData data{.className = L"Gone", .format = AcDbProxyData::Format::kBinary};
    data.bytes = binary(a.handle());
    const AcDbObjectId proxy = db.append(std::make_unique<AcDbProxyEntity>(data));
    AcDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects({proxy, a}, db.modelSpaceId(), map), Acad::eOk);
    EXPECT_EQ(TAcDbObjectPtr<AcDbProxyEntity>(map.lookup(proxy))->data().bytes, binary(map.lookup(a).handle()));

    AcDbDatabase other;
    AcDbIdMapping across;
    ASSERT_EQ(db.wblockCloneObjects({proxy}, other.modelSpaceId(), across), Acad::eOk);
    // Tile a was not cloned this time, so the handle in the proxy's data becomes 0.
    EXPECT_EQ(TAcDbObjectPtr<AcDbProxyEntity>(across.lookup(proxy))->data().bytes, binary(0));
}

// A clone made while another's copies wait for their ids, as one that an object's own clone starts, leaves what the
// other's proxies keep for it alone: a kept reference still names the anonymous block that came with it by the name
// that the block has in the other drawing, which has a block of the source's name already.
TEST_F(Drawing, ACloneMadeDuringAnotherLeavesWhatTheOthersProxiesKeep) {
    struct Starting : Tile {
        // Called in the middle of the outer clone, before this object makes its own copy.
        std::function<void()> start;
        Acad::ErrorStatus subWblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& idMap,
                                         bool isPrimary) const override {
            start();
            return Tile::subWblockClone(owner, clone, idMap, isPrimary);
        }
    };
    const AcDbObjectId block = db.ensureBlock(L"*U1");
    db.append(std::make_unique<Tile>(5), block);
    AcDbProxyData data{.dxfName = L"INSERT", .format = AcDbProxyData::Format::kDxf};
    // The name after group code 2 is the proxy's only tie to the block, which is not in the list
    // of ids to clone.
    data.bytes = "100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*U1\n 10\n0\n 20\n0\n 30\n0\n";
    const AcDbObjectId proxy = db.append(std::make_unique<AcDbProxyEntity>(data));
    const AcDbObjectId tile = Add(1);
    auto starting = std::make_unique<Starting>();
    starting->start = [&] {
        AcDbIdMapping inner;
        EXPECT_EQ(db.deepCloneObjects({tile}, db.modelSpaceId(), inner), Acad::eOk);
    };
    const AcDbObjectId starter = db.append(std::move(starting));

    // The first pass, without the inner clone, sets the result that the nested pass must repeat.
    for (const bool isNested : {false, true}) {
        SCOPED_TRACE(isNested);
        AcDbDatabase other;
        // With *U1 taken here, the block that comes along must be renamed to *U2, and the proxy's
        // text has to follow.
        other.ensureBlock(L"*U1");
        AcDbIdMapping map;
        ASSERT_EQ(db.wblockCloneObjects(isNested ? AcDbObjectIdArray{proxy, starter} : AcDbObjectIdArray{proxy},
                                        other.modelSpaceId(), map),
                  Acad::eOk);
        const TAcDbObjectPtr<AcDbBlockTableRecord> copiedBlock(map.lookup(block));
        ASSERT_TRUE(copiedBlock);
        EXPECT_EQ(copiedBlock->name(), L"*U2");
        const std::string& copied = TAcDbObjectPtr<AcDbProxyEntity>(map.lookup(proxy))->data().bytes;
        EXPECT_NE(copied.find("\n  2\n*U2\n"), std::string::npos) << copied;
    }
}

TEST_F(Drawing, ACopyTakesTheFieldsButNotTheReactors) {
    const WriteTile original(Add(4));
    original->setColorIndex(2);
    original->addPersistentReactor(Add(5));
    Tile copy;
    ASSERT_EQ(copy.copyFrom(original.get()), Acad::eOk);
    EXPECT_EQ(copy.x, 4);
    EXPECT_EQ(copy.colorIndex(), 2);
    EXPECT_THAT(copy.reactors(), ElementsAre());
    // A plain tile is not a SpecialTile, so it cannot be the source for one.
    EXPECT_EQ(SpecialTile().copyFrom(&copy), Acad::eNotThatKindOfClass);
}

}  // namespace
