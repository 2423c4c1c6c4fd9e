/*
 * Checks that what a kernel entity holds, above all its map of named values, survives saving,
 * copying, pasting, undo and extended data, and how such an entity explodes, matches properties
 * and gives a pick point. Most tests put a map on an entity with Add, send it through an operation
 * and read it back with MapOf. Ids belong to one drawing, so after Reopened an entity is found
 * again by its handle.
 */
#include "kernel/entity_base.h"

#include <string>
#include <vector>

#include "cad/database/curves/line.h"
#include "cad/database/entities/face.h"
#include "cad/database/resbuf.h"
#include "cad/editor/edits.h"
#include "cad/editor/view.h"
#include "kernel/document.h"
#include "kernel/match_prop.h"
#include "kernel/selection.h"
#include "kernel/text.h"
#include "kernel/vyx_export.h"
#include "kernel_fixture.h"

namespace {

using P = AcGePoint3d;

/// A line in plan and a wall in 3D.
class Wall : public TDbEntity {
public:
    // The line starts at x = -5, left of the mesh, so the extents reveal whether both drawings
    // were counted.
    Acad::ErrorStatus ExplodeOrDraw2d(QXGiExplodeDrawBase& stream) const override {
        stream.DrawLine({-5, 0, 0}, {10, 0, 0});
        return Acad::eOk;
    }
    Acad::ErrorStatus ExplodeOrDraw3d(QXGiExplodeDrawBase& stream) const override {
        stream.DrawMesh(2, 2, {{0, 0, 0}, {10, 0, 0}, {0, 0, 30}, {10, 0, 30}});
        return Acad::eOk;
    }
};

class EntityBase : public KernelTest {
protected:
    AcDbObjectId Add(const TDbXDataMap& map = {}) {
        auto entity = std::make_unique<TDbEntity>();
        entity->GetSpecialtyData()->CopyFrom(map);
        return Drawing().append(std::move(entity));
    }

    // Returns a copy, so the entity is closed again before the caller compares. An id that does
    // not open gives an empty map.
    static TDbXDataMap MapOf(AcDbObjectId id) {
        const TAcDbObjectPtr<TDbEntity> entity(id);
        return entity ? *entity->GetSpecialtyData() : TDbXDataMap();
    }

    static TDbXDataMap EveryType() {
        TDbXDataMap map;
        map.SetAt(L"int", -7);
        // The sum is not the double nearest to 0.3, so a value rounded on writing would come back
        // as another number.
        map.SetAt(L"real", 0.1 + 0.2);
        map.SetAt(L"名称", L" 送风\n管 ");
        map.SetAt(L"point", P(1.0 / 3, 2, -3e9));
        map.SetAt(L"null", AcDbObjectId());
        map.SetAt(L"matrix", AcGeMatrix3d::rotation(1, {1, 2, 3}, {4, 5, 6}));
        map.SetAt(L"points", AcGePoint3dArray{{1, 2, 3}, {4, 5, 6}});
        map.SetAt(L"reals", AcGeDoubleArray{1.5, 2.5});
        map.SetAt(L"texts", 1, L"second");
        // Comes last, so that the nested map holds the values set above and each type is also met
        // one level down.
        map.SetAt(L"maps", 0, map);
        return map;
    }

    // Saves the drawing to bytes and loads them as a second drawing, leaving the first open for
    // more. A failed load is only reported here, so callers check the pointer before they use it.
    std::unique_ptr<AcDbDatabase> Reopened(DrawingFormat format) {
        FileReport report;
        auto drawing = DecodeDrawing(EncodeDrawing(Drawing(), format, report), format, report);
        EXPECT_EQ(report.error, "");
        return drawing;
    }
};

TEST_F(EntityBase, EverythingSurvivesBothFormats) {
    DocSetPScale(50);
    GetDwgGlobal(AcDb::kForWrite)->SFD(L"Qolm_HideDraw", 1);
    const AcDbObjectId neighbour = Add();
    auto text = std::make_unique<TDbText>();
    *text->GetSpecialtyData() = EveryType();
    // Set after the assignment above, which replaces the whole map and would wipe it out.
    text->SetAt(L"IdCNT1", neighbour);
    text->Fields()->SFD(L"SysKeyFire", L"X");
    text->SetPScale(20);
    text->SetLayoutRotation(0.5);
    text->SetText(L"风口");
    text->SetHeight(3, true);
    const AcDbObjectId id = Drawing().append(std::move(text));

    for (const DrawingFormat format : {DrawingFormat::kDrw, DrawingFormat::kDxf}) {
        const auto drawing = Reopened(format);
        ASSERT_TRUE(drawing);
        const TAcDbObjectPtr<TDbText> read(drawing->idOfHandle(id.handle()));
        ASSERT_TRUE(read);
        TDbXDataMap expected = EveryType();
        // The id must lead to the neighbour in the reopened drawing, so the expected one is looked
        // up there by handle.
        expected.SetAt(L"IdCNT1", drawing->idOfHandle(neighbour.handle()));
        EXPECT_EQ(*read->GetSpecialtyData(), expected);
        EXPECT_EQ(read->GetFields()->FieldMap().Get(L"SysKeyFire", L""), L"X");
        EXPECT_EQ(read->GetLayoutRotation(), 0.5);
        // The text's own scale of 20 sizes it, not the drawing's 50: 3 x 20 = 60 high, and two
        // characters as wide as they are high make 120.
        EXPECT_EQ(read->GetExtents(), P(120, 60, 0));

        const TDbConfigPtr config = GetDwgGlobal(AcDb::kForRead, drawing.get());
        ASSERT_TRUE(config);
        EXPECT_EQ(config->GetPScale(), 50);
        EXPECT_EQ(config->FieldMap().Get(L"Qolm_HideDraw", 0), 1);
    }
}

/// A DXF file's maps are read as over maps of as many keys read before, while their keys come in the same order. Maps
/// of one length whose keys part at the first, a middle or the last key, more kinds of them than are kept, in turn,
/// must each come back with its own keys in its own order and its own values, also when a second file is read; and so
/// must maps of the same keys whose value under one key is a text, then an int, then a map, then a text again.
TEST_F(EntityBase, MapsOfOneLengthWithOtherKeysComeBackFromDxfAsTheyWere) {
    const std::vector<std::vector<std::wstring>> kinds = {
        {L"DXF", L"FitSrv", L"Start", L"End"}, {L"DXF", L"FitSrv", L"Start", L"R2"},
        {L"DXF", L"FitSrv", L"R2", L"Start"},  {L"DXF", L"Runtime", L"Start", L"End"},
        {L"FitSrv", L"DXF", L"Start", L"End"}, {L"End", L"Start", L"FitSrv", L"DXF"},
        {L"DXF", L"FitSrv", L"Start"},         {L"DXF", L"FitSrv", L"Start", L"End", L"R3"},
    };
    std::vector<std::pair<AcDbObjectId, TDbXDataMap>> added;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            TDbXDataMap map;
            for (std::size_t at = 0; at < kinds[kind].size(); ++at) {
                // The position decides the type, not the key: Start is a text at index 2 of the
                // first kind but a number at index 3 of the third. In round 2 these are Start2 and
                // 23.
                const std::wstring& key = kinds[kind][at];
                // Texts the same in every round and texts of their own, beside numbers.
                if (at % 2 == 0)
                    map.SetAt(key, key + (round == 1 ? L"" : std::to_wstring(round)));
                else
                    map.SetAt(key, static_cast<int>(10 * round + at));
            }
            added.emplace_back(Add(map), map);
        }
    }
    // The same two keys in every row, each row read over the keys of the first: a text kept with them must serve
    // only a text the same, and a map or a number under a key that held a text must come back as itself.
    TDbXDataMap nested;
    nested.SetAt(L"Kind", L"Duct");
    nested.SetAt(L"R2", 500);
    // Under R2 come a number, a text, a real, a number, a text, a map and a point in turn; the
    // text 500 must not come back as the number before it.
    const std::vector<std::pair<TXData, TXData>> retyped = {
        {TXData(L"Duct"), TXData(500)},
        {TXData(7), TXData(L"Duct")},
        {TXData(nested), TXData(2.5)},
        {TXData(L"Duct"), TXData(500)},
        {TXData(L"Tee"), TXData(L"500")},
        {TXData(L""), TXData(nested)},
        {TXData(L"Duct"), TXData(AcGePoint3d(1, 2, 3))},
    };
    for (const auto& [kind, width] : retyped) {
        TDbXDataMap map;
        map.SetAt(L"Kind", kind);
        map.SetAt(L"R2", width);
        added.emplace_back(Add(map), map);
    }
    // Lists the entries as the map walks them, so that comparing two lists checks their order too.
    const auto walked = [](const TDbXDataMap& map) {
        std::vector<std::pair<std::wstring, TXData>> entries;
        for (const auto& entry : map) entries.emplace_back(entry.key(), entry.value());
        return entries;
    };
    for (int reading = 0; reading < 2; ++reading) {
        const auto drawing = Reopened(DrawingFormat::kDxf);
        ASSERT_TRUE(drawing);
        for (const auto& [id, map] : added) {
            const TDbXDataMap read = MapOf(drawing->idOfHandle(id.handle()));
            EXPECT_EQ(walked(read), walked(map)) << "reading " << reading << ", handle " << id.handle();
            for (const auto& entry : map) EXPECT_EQ(read.Find<TXData>(entry.key()), entry.value());
        }
    }
}

TEST_F(EntityBase, AnOldSaveVersionLeavesTheMapToTheClassInBinaryFilesOnly) {
    const AcDbObjectId id = Add(EveryType());
    g_nSaveZarnVer = 9;
    // With the version at 9 the binary file gives back an empty map, while DXF and a copy within
    // the drawing keep the values.
    EXPECT_TRUE(MapOf(Reopened(DrawingFormat::kDrw)->idOfHandle(id.handle())).IsEmpty());
    EXPECT_EQ(MapOf(Reopened(DrawingFormat::kDxf)->idOfHandle(id.handle())), EveryType());
    EXPECT_EQ(MapOf(edit::Copy({id}, {1, 0, 0}).created.at(0)), EveryType());
}

TEST_F(EntityBase, IdsFollowClonesAndBlocksGoAlongToAnotherDrawing) {
    const AcDbObjectId inside = Add();
    const AcDbObjectId outside = Add();
    TDbXDataMap port;
    port.SetAt(L"Joined", inside);
    TDbXDataMap map;
    map.SetAt(L"Ports", 0, port);
    map.SetAt(L"Outside", outside);
    map.SetAt(L"Block", Drawing().ensureBlock(L"Fan"));
    const AcDbObjectId id = Add(map);

    const auto copies = edit::Copy({id, inside}, {1, 0, 0}).created;
    ASSERT_EQ(copies.length(), 2);
    // The id sits in a nested map and still follows: `inside` was copied in the same call, so it
    // leads to that copy. `outside` was not copied, so its id stays as it was.
    EXPECT_EQ(MapOf(copies[0]).MapAt(L"Ports", 0)->Find<AcDbObjectId>(L"Joined"), copies[1]);
    EXPECT_EQ(MapOf(copies[0]).Find<AcDbObjectId>(L"Outside"), outside);

    const auto pasted = edit::Paste({id}, {1, 0, 0}).created;
    ASSERT_EQ(pasted.length(), 1);
    // Only `id` was pasted, so the entity left behind comes back as a null id, while the block
    // went along and resolves to the drawing's own Fan.
    EXPECT_EQ(MapOf(pasted[0]).Find<AcDbObjectId>(L"Outside"), AcDbObjectId());
    EXPECT_EQ(MapOf(pasted[0]).Find<AcDbObjectId>(L"Block"), Drawing().findBlock(L"Fan"));
}

TEST_F(EntityBase, UndoTakesBackAParameter) {
    const AcDbObjectId id = Add(EveryType());
    RunCommand(L"EDIT", {}, [&] {
        TAcDbObjectPtr<TDbEntity>(id, AcDb::kForWrite)->SetAt(L"added", 1);
        return Acad::eOk;
    });
    EXPECT_TRUE(MapOf(id).Has(L"added"));
    ASSERT_TRUE(edit::Undo());
    EXPECT_EQ(MapOf(id), EveryType());
}

TEST_F(EntityBase, AMapWrittenWhileOpenForReadLeavesNoUndoRecordAndNoNotification) {
    struct Counter : AcDbDatabaseReactor {
        void objectModified(const AcDbDatabase*, const AcDbObject*) override { ++modified; }
        int modified = 0;
    } counter;
    const AcDbObjectId id = Add(EveryType());
    RunCommand(L"EDIT", {}, [&] {
        TAcDbObjectPtr<TDbEntity>(id, AcDb::kForWrite)->SetAt(L"added", 1);
        return Acad::eOk;
    });
    // Added after the edit, so that it counts the DRAW command alone, and removed before the undo,
    // which changes the entity.
    Drawing().addReactor(&counter);
    RunCommand(L"DRAW", {}, [&] {
        TAcDbObjectPtr<TDbEntity>(id)->GetSpecialtyData()->SetAt(L"cached", 2);
        return Acad::eOk;
    });
    Drawing().removeReactor(&counter);
    EXPECT_EQ(counter.modified, 0);
    EXPECT_TRUE(MapOf(id).Has(L"cached"));

    // The one undo step is the edit's, which takes the entity back to what it was before.
    ASSERT_TRUE(edit::Undo());
    // Both keys are gone: `added`, which the step recorded, and `cached`, written later without a
    // record of its own, because the entity goes back as a whole.
    EXPECT_EQ(MapOf(id), EveryType());
}

TEST_F(EntityBase, AMapTravelsAsExtendedDataAndDamagedDataIsRefused) {
    const TAcDbObjectPtr<TDbEntity> entity(Add(), AcDb::kForWrite);
    TDbXDataMap written = EveryType();
    written.SetAt(L"self", entity->objectId());
    ASSERT_TRUE(written.Write(entity.get(), L"Flow"));
    TDbXDataMap read;
    ASSERT_TRUE(read.Read(entity.get(), L"Flow"));
    EXPECT_EQ(read, written);

    // A read log open over the read sees each key that the read looked for, and no other.
    {
        const TDbXDataMapReadLog reads;
        ASSERT_TRUE(read.Read(entity.get(), L"Flow"));
        for (const wchar_t* key : {L"int", L"real", L"名称", L"point", L"null", L"matrix", L"points", L"reals",
                                   L"texts", L"maps", L"self"}) {
            EXPECT_TRUE(reads.WasRead(key)) << key;
        }
        EXPECT_FALSE(reads.WasRead(L"Flow"));
        EXPECT_FALSE(reads.WasRead(L"absent"));
    }

    // In extended data 1001 names the application, 1000 is a string and 1071 a 32-bit integer.
    // Each round adds a count of one, a key and the map type, so maps nest 1000 deep, and the
    // final 0 ends the innermost as an empty one. It is the depth that must be refused.
    std::vector<resbuf> endless{{1001, L"Flow"}};
    for (int i = 0; i < 1000; ++i) endless.insert(endless.end(), {{1071, 1}, {1000, L"key"}, {1071, TXData::kMap}});
    endless.emplace_back(1071, 0);
    // The first chain has a text where the entry count belongs; the second promises 2147483647
    // entries and holds a single key.
    const ResbufPtr damaged[] = {MakeResbufChain({{1001, L"Flow"}, {1000, L"plain text"}}),
                                 MakeResbufChain({{1001, L"Flow"}, {1071, INT32_MAX}, {1000, L"key"}}),
                                 MakeResbufChain(endless.data(), endless.size())};
    for (const ResbufPtr& chain : damaged) {
        entity->setXData(chain.get());
        EXPECT_FALSE(read.Read(entity.get(), L"Flow"));
        // A refused read leaves the target as the last good read made it.
        EXPECT_EQ(read, written);
    }
}

TEST_F(EntityBase, ExplodesInPlanOnlyWhenTheViewRunsAlongTheUcsZAxis) {
    Wall wall;
    wall.setLayer(Drawing().ensureLayer(L"Walls"));
    const auto exploded = [&] {
        AcDbVoidPtrArray pieces;
        EXPECT_EQ(wall.explode(pieces), Acad::eOk);
        const auto* piece = static_cast<AcDbEntity*>(pieces.at(0));
        EXPECT_EQ(piece->layer(), L"Walls");
        // The class is read while the piece still exists, since ReleaseEntSet gives up the raw
        // pointers that explode handed over.
        AcRxClass* kind = piece->isA();
        VyxExport::ReleaseEntSet(pieces);
        return kind;
    };
    EXPECT_EQ(exploded(), AcDbLine::desc());
    acedSetCurrentView({.viewDirection = {0, -1, 0}});
    EXPECT_EQ(exploded(), AcDbFace::desc());
    // X along (1, 0, 0) and Y along (0, 0, 1) give Z = (0, -1, 0), the view direction set above,
    // so the wall is seen in plan again and explodes to its line.
    acedSetCurrentUCS({}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(exploded(), AcDbLine::desc());

    AcDbExtents box;
    ASSERT_EQ(wall.getGeomExtents(box), Acad::eOk);
    // The -5 comes from the plan line and the 30 from the mesh, so the box spans both drawings
    // whatever the view shows.
    EXPECT_EQ(box.minPoint(), P(-5, 0, 0));
    EXPECT_EQ(box.maxPoint(), P(10, 0, 30));
}

TEST_F(EntityBase, MatchingPropertiesObeysTheFlagsAndBringsThePrintScale) {
    TDbEntity source;
    source.setColorIndex(4);
    source.setLayer(Drawing().ensureLayer(L"Source"));
    source.SetPScale(25);
    TDbEntity target;
    // Colour alone is asked for, so the layer stays null, yet the print scale of 25 comes across
    // without a flag.
    ZarnMatchProp().copyProperties(&source, &target, AcDbMatchProperties::kColorFlag);
    EXPECT_EQ(target.colorIndex(), 4);
    EXPECT_TRUE(target.layerId().isNull());
    EXPECT_EQ(target.GetPScale(), 25);
}

TEST_F(EntityBase, APickedEntityIsPlacedByItsFirstPoint) {
    const AcDbObjectId line = Drawing().append(std::make_unique<AcDbLine>(P(1, 2, 3), P(9, 9, 9)));
    EXPECT_EQ(TEntitySet(line).PrimaryPoint(), P(1, 2, 3));
    EXPECT_FALSE(TEntitySet().PrimaryPoint());
}

}  // namespace
