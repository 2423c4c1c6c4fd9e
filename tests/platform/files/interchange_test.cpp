// DXF against ezdxf, in both directions.
#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/spline.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/text.h"
#include "cad/database/id_mapping.h"
#include "cad/database/owned_entities.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "platform/files/fixture.h"

namespace {

using testing::Each;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;

// Draws its input from files that ezdxf writes through a Python script, so what is read here comes
// from another program and not from our own writer.
class Interchange : public DrawingFiles {
protected:
    // Leaves in report_ the warnings of this opening, which callers look at next. The drawing that
    // it returns is never null.
    Drawing OpenForeign(const std::string& version) {
        const std::string path = folder_ / "foreign.DXF";
        EXPECT_TRUE(RunScript("write_foreign_dxf.py", {path, version}));
        Drawing drawing = OpenDrawing(path, report_);
        // The ASSERT macros return without a value, so they can't be used in a function that
        // returns a drawing. Throwing ends the test with the reader's own error before a caller
        // follows a null pointer.
        if (!drawing) throw std::runtime_error(report_.error);
        return drawing;
    }
};

// The checks are Python expressions on the file as ezdxf loaded it: `doc` is the document, `model`
// its model space and `first` finds the first entity of a type.
TEST_F(Interchange, EzdxfReadsOurs) {
    EXPECT_TRUE(PassesAudit(*Sample(), {
                                           "doc.dxfversion == 'AC1032' and len(model) == 13",
                                           "first('LINE').dxf.end == (4000, 0.1, 3000)",
                                           "first('LINE').get_xdata('电缆')[0].value == 'YJV[12]'",
                                           "first('ARC').start_point.isclose((5, 20, 30))",
                                           "first('TEXT').dxf.text.startswith(' 送风')",
                                           "first('LWPOLYLINE')[0] == (0, 0, 2, 3, 1)",
                                           "len(first('HATCH').paths[0].vertices) == 3",
                                           "first('INSERT').block().block.dxf.base_point == (1, 2, 0)",
                                           "doc.layers.get('风管').is_off()",
                                           "doc.classes.get('WIDGET').dxf.flags == 3071",
                                       }));
}

// The class is gone before the binary file is read back, so the widget returns as a proxy and it
// is the proxy that goes out for ezdxf to read. It still counts among the 13 entities.
TEST_F(Interchange, EzdxfReadsABinaryProxy) {
    deleteAcRxClass(Widget::desc());
    EXPECT_TRUE(PassesAudit(*Reopen(*Sample(), DrawingFormat::kDrw), {"len(model) == 13"}));
}

// The count stays at 13, as with the block in place, so the reference is not dropped: it goes out
// as something other than an INSERT, which would name a block that is no longer there.
TEST_F(Interchange, AReferenceToAnErasedBlockIsNoInsert) {
    const Drawing drawing = Sample();
    ASSERT_EQ(TAcDbObjectPtr<AcDbObject>(drawing->findBlock(L"阀"), AcDb::kForWrite)->erase(), Acad::eOk);
    EXPECT_TRUE(PassesAudit(*drawing, {"len(model) == 13 and first('INSERT') is None"}));
}

TEST_F(Interchange, EzdxfReadsTheSplineOfACircle) {
    AcDbDatabase drawing;
    AcDbSpline* spline = nullptr;
    // Nine weights are those of four quarter arcs of degree 2 that share their ends: 4 * 2 + 1.
    ASSERT_EQ(AcDbCircle({5, 5, 0}, {0, 0, 1}, 3).getSpline(spline), Acad::eOk);
    // getSpline hands over a bare pointer that the caller owns, so it goes straight into a
    // unique_ptr for the drawing to take.
    drawing.append(std::unique_ptr<AcDbEntity>(spline));
    // Its point at 45° lies on the circle: (5 + 3 cos 45°, 5 + 3 sin 45°).
    EXPECT_TRUE(PassesAudit(
        drawing, {"first('SPLINE').dxf.degree == 2 and len(first('SPLINE').weights) == 9", "first('SPLINE').closed",
                  "abs(first('SPLINE').construction_tool().point(0.5).x - 7.1213203) < 1e-6"}));
}

TEST_F(Interchange, WeReadEzdxfs) {
    for (const char* version : {"R2018", "R2000", "R12"}) {
        SCOPED_TRACE(version);
        const Drawing drawing = OpenForeign(version);
        // A line keeps its thickness, which is no loss to name.
        EXPECT_THAT(report_.warnings, IsSupersetOf({HasSubstr("attributes of"), HasSubstr("POLYLINE")}));
        // Each also holds for an empty list; the matcher above is the one that demands warnings.
        EXPECT_THAT(report_.warnings, Each(Not(HasSubstr("thickness"))));
        EXPECT_THAT(report_.warnings, Each(Not(HasSubstr("to no object"))));
        const auto ids = drawing->modelSpaceIds();
        const TAcDbObjectPtr<AcDbLine> line(ids.at(0));
        EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
        EXPECT_EQ(line->layer(), L"风管");
        // The chain begins with the application's name, so the second step along it reaches the
        // second value. ResbufPtr frees the chain at the end of the statement, after the
        // comparison.
        EXPECT_EQ(ResbufPtr(line->xData(L"OTHER"))->rbnext->rbnext->resval.rpoint, AcGePoint3d(7, 8, 9));
        EXPECT_EQ(TAcDbObjectPtr<AcDbArc>(ids.at(1))->center(), AcGePoint3d(-10, 0, 0));
        EXPECT_EQ(TAcDbObjectPtr<AcDbText>(ids.at(2))->textString(), L"送风");
        EXPECT_EQ(TAcDbObjectPtr<AcDbBlockTableRecord>(drawing->findBlock(L"valve"))->origin(), AcGePoint3d(1, 1, 0));
        // In the R2018 file the circle belongs to Layout1, as the next test shows, so it must not
        // slip into model space. The thickness has to survive both the reading and the writing.
        EXPECT_TRUE(PassesAudit(*drawing, {"len(model.query('CIRCLE')) == 0", "first('LINE').dxf.thickness == 5"}));
    }
}

TEST_F(Interchange, WhatWeDoNotUnderstandSurvivesBothFormats) {
    // The order matters to the check: what DXF brought in must first be carried by the binary
    // format and then come out as DXF again.
    const Drawing drawing = Reopen(*Reopen(*OpenForeign("R2018"), DrawingFormat::kDrw), DrawingFormat::kDxf);
    // The record's first value is a handle. The last check looks it up and expects the object
    // named OTHER, so the reference must lead to the right object and not merely be present.
    const std::string refs = "first('LINE').get_extension_dict()['REFS'].tags[0].value";
    EXPECT_TRUE(PassesAudit(*drawing, {
                                          "len(model) == 9 and len(doc.layout('Layout1').query('CIRCLE')) == 1",
                                          "len(first('POLYLINE')) == 3",
                                          "len(first('HATCH').paths[0].edges[0].control_points) == 4",
                                          "first('DIMENSION').dxf.dimstyle == 'EZDXF'",
                                          "first('LINE').get_extension_dict()['DATA'].tags[0].value == 'kept'",
                                          "len(doc.groups.get('Pair')) == 2",
                                          "doc.entitydb[" + refs + "].dxf.name == 'OTHER'",
                                      }));
}

TEST_F(Interchange, AReferenceToATablesHeadOrABlocksBeginningOrEndStays) {
    // The host writes them again under the file's handles, where no other record holds them, and a file saved once
    // saves the same again.
    const std::string heads =
        "[doc.viewports.head, doc.views.head, doc.ucs.head, doc.dimstyles.head, doc.appids.head, "
        "doc.blocks.get('Valve').block, doc.blocks.get('Valve').endblk]";
    for (const char* version : {"R2000", "R2010", "R2018"}) {
        SCOPED_TRACE(version);
        const Drawing drawing = OpenForeign(version);
        EXPECT_THAT(report_.warnings, Each(Not(HasSubstr("to no object"))));
        const std::string once = Encode(*drawing, DrawingFormat::kDxf);
        const Drawing again = Decode(once, DrawingFormat::kDxf);
        EXPECT_THAT(report_.warnings, Each(Not(HasSubstr("to no object"))));
        // The comparison starts from our own first save, not from ezdxf's file, whose layout ours
        // need not match.
        EXPECT_EQ(Encode(*again, DrawingFormat::kDxf), once);
        // The two lists are compared in order, so a reference that leads to the wrong head fails
        // just as a lost one does.
        EXPECT_TRUE(PassesAudit(*again, {"[t.value for t in first('LINE').get_extension_dict()['HEADS'].tags] == "
                                         "[each.dxf.handle for each in " +
                                             heads + "]",
                                         "first('LINE').get_xdata('HEADS')[0].value == doc.ucs.head.dxf.handle"}));
    }
}

TEST_F(Interchange, AnExplodedBlocksKeptRecordOwnsNothingOfTheOriginals) {
    // The valve's text is kept as it came, with an extension dictionary that the block's own text keeps.
    const Drawing drawing = OpenForeign("R2018");
    const auto ids = drawing->modelSpaceIds();
    // The cast gives null for an entity of another class, so this stops at the first block
    // reference in model space.
    const auto reference = std::ranges::find_if(
        ids, [](AcDbObjectId id) { return AcDbBlockReference::cast(TAcDbObjectPtr<AcDbEntity>(id).get()) != nullptr; });
    ASSERT_NE(reference, ids.end());
    OwnedEntities pieces;
    ASSERT_EQ(ExplodeInto(*TAcDbObjectPtr<AcDbEntity>(*reference), pieces), Acad::eOk);
    ASSERT_EQ(pieces.size(), 2);
    for (auto& piece : pieces) drawing->append(std::move(piece));
    // A piece that still named the original's dictionary would give that dictionary two owners.
    // The check on the block makes sure that the original did not lose it to the copy.
    EXPECT_TRUE(PassesAudit(*drawing, {"len(model.query('MTEXT')) == 2",
                                       "doc.blocks.get('Valve').query('MTEXT').first.has_extension_dict"}));
}

TEST_F(Interchange, AWblockedKeptRecordBringsItsExtensionDictionaryAlong) {
    // The valve's text is kept as it came; written out with the block, it owns a dictionary of its own, with the
    // record that the original's holds, and the original keeps its own.
    const Drawing drawing = OpenForeign("R2018");
    const auto ids = drawing->modelSpaceIds();
    const auto reference = std::ranges::find_if(
        ids, [](AcDbObjectId id) { return AcDbBlockReference::cast(TAcDbObjectPtr<AcDbEntity>(id).get()) != nullptr; });
    ASSERT_NE(reference, ids.end());
    AcDbDatabase written;
    AcDbIdMapping clones;
    // Only the reference is asked for; the block that it inserts, with the kept text and its
    // dictionary, has to follow by itself.
    ASSERT_EQ(drawing->wblockCloneObjects({*reference}, written.modelSpaceId(), clones), Acad::eOk);
    const std::string text = "doc.blocks.get('Valve').query('MTEXT').first";
    EXPECT_TRUE(PassesAudit(written, {text + ".get_extension_dict()['DATA'].tags[0].value == 'its own'",
                                      "len(doc.objects.query('XRECORD')) == 1"}));
    // The source is checked after the cloning, which would show a dictionary that was moved
    // instead of copied.
    EXPECT_TRUE(PassesAudit(*drawing, {text + ".get_extension_dict()['DATA'].tags[0].value == 'its own'"}));
}

// The proxy of the widget still refers to the line at index 0, its partner. Once that is erased
// its handle leads nowhere, and the audit runs without further checks because the file only has to
// pass.
TEST_F(Interchange, AProxysReferenceToAnErasedObjectIsWrittenAsNull) {
    deleteAcRxClass(Widget::desc());
    const Drawing drawing = Reopen(*Sample(), DrawingFormat::kDxf);
    TAcDbObjectPtr<AcDbLine>(drawing->modelSpaceIds().at(0), AcDb::kForWrite)->erase();
    EXPECT_TRUE(PassesAudit(*drawing));
}

TEST_F(Interchange, ReadsTheLeastThatIsDxf) {
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // after it: joined to the 999, \xBF would no longer be one byte. There are no header, tables,
    // layer, handle or z, and no line end after EOF.
    const Drawing drawing = Decode(
        "\xEF\xBB\xBF"
        "999\r\nby hand\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n10\r\n+1\r\n20\r\n 2e0 \r\n"
        "0\r\nENDSEC\r\n0\r\nEOF",
        DrawingFormat::kDxf);
    const TAcDbObjectPtr<AcDbLine> line(drawing->modelSpaceIds().at(0));
    EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(line->layerId(), drawing->layerZero());
    EXPECT_NE(line->handle(), 0u);
}

TEST_F(Interchange, ReadsGroupCodesWrittenInAnyFormThatIsANumber) {
    // Blanks before and after, a plus, leading zeros beyond the usual width, a carriage return: each is the same code.
    const Drawing drawing = Decode(
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n  20\n2\n\t30 \n3\n+11\n4\n0021\n5\n00031\r\n6\n"
        "0\nENDSEC\n0\nEOF\n",
        DrawingFormat::kDxf);
    ASSERT_NE(drawing, nullptr) << report_.error;
    const TAcDbObjectPtr<AcDbLine> line(drawing->modelSpaceIds().at(0));
    // Codes 10, 20 and 30 make the start and 11, 21 and 31 the end, so the 5 after "0021" must
    // arrive as the end's y.
    EXPECT_EQ(line->startPoint(), AcGePoint3d(1, 2, 3));
    EXPECT_EQ(line->endPoint(), AcGePoint3d(4, 5, 6));
}

}  // namespace
