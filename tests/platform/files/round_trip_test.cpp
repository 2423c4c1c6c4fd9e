/*
 * Saves drawings and reads them back, in the binary format and in DXF, and compares either the
 * objects or the bytes. Each test runs once per format through the parameter, and some pass
 * through the other format as well. The fixture's Encode and Decode do the work and leave their
 * warnings in report_. Widget's registration and its static writtenVersion are shared state that
 * decides whether a widget is read as itself or as a proxy, so they must be set before the call
 * that depends on them.
 */
#include <cmath>

#include "cad/database/curves/line.h"
#include "cad/database/entities/text.h"
#include "cad/database/proxy.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "platform/files/fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RoundTrip : public DrawingFiles, public testing::WithParamInterface<DrawingFormat> {
protected:
    const DrawingFormat format_ = GetParam();
    const DrawingFormat otherFormat_ = format_ == DrawingFormat::kDrw ? DrawingFormat::kDxf : DrawingFormat::kDrw;
};

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, testing::Values(DrawingFormat::kDrw, DrawingFormat::kDxf),
                         [](const auto& test) { return test.param == DrawingFormat::kDrw ? "Drw" : "Dxf"; });

TEST_P(RoundTrip, KeepsObjectsTablesAndReferences) {
    const Drawing original = Sample();
    const Drawing drawing = Reopen(*original, format_);
    EXPECT_THAT(report_.warnings, IsEmpty());
    EXPECT_EQ(drawing->handseed(), original->handseed());
    EXPECT_EQ(drawing->ucsydir(), AcGeVector3d(-1, 0, 0));

    const auto ids = drawing->modelSpaceIds();
    ASSERT_EQ(ids.size(), 13u);
    const TAcDbObjectPtr<AcDbLine> line(ids[0]);
    // Compared exactly: 0.1 has no finite binary form, so a DXF text with too few digits would
    // show here.
    EXPECT_EQ(line->endPoint().y, 0.1);
    EXPECT_THAT(line->reactors(), ElementsAre(ids[2]));
    EXPECT_EQ(ResbufPtr(line->xData(L"电缆"))->rbnext->resval.rstring, L"YJV[12]");
    // The text holds what DXF could take for its own notation: a caret, a line break and a
    // spelled-out \U+0041, which must not come back as the letter A.
    EXPECT_EQ(TAcDbObjectPtr<AcDbText>(ids[1])->textString(), L" 送风 m^2\n\\U+0041");
    EXPECT_EQ(TAcDbObjectPtr<Widget>(ids[2])->partner, ids[0]);

    const TAcDbObjectPtr<AcDbLayerTableRecord> layer(line->layerId());
    EXPECT_EQ(layer->name(), L"风管");
    EXPECT_TRUE(layer->isOff() && layer->isFrozen());
    EXPECT_THAT(TAcDbObjectPtr<AcDbLinetypeTableRecord>(layer->linetypeObjectId())->dashes(), ElementsAre(12, -6));
    const TAcDbObjectPtr<AcDbBlockTableRecord> block(drawing->findBlock(L"阀"));
    EXPECT_EQ(block->origin(), AcGePoint3d(1, 2, 0));
    EXPECT_EQ(block->entityIds().size(), 2u);
}

TEST_P(RoundTrip, SavingAgainGivesTheSameFile) {
    const std::string first = Encode(*Sample(), format_);
    EXPECT_EQ(Encode(*Decode(first, format_), format_), first);
    // The detour through the binary format must lose nothing that this format writes.
    EXPECT_EQ(Encode(*Reopen(*Decode(first, format_), DrawingFormat::kDrw), format_), first);
}

TEST_P(RoundTrip, IdsOfErasedAndForeignObjectsBecomeNull) {
    AcDbDatabase other;
    AcDbDatabase original;
    const AcDbObjectId erased = AddWidget(original, 1, {});
    AddWidget(original, 2, erased);
    AddWidget(original, 3, other.layerZero());
    // Erased only after the second widget took its id, so the saved reference is not null to begin
    // with.
    TAcDbObjectPtr<Widget>(erased, AcDb::kForWrite)->erase();

    const Drawing drawing = Reopen(original, format_);
    ASSERT_EQ(drawing->modelSpaceIds().size(), 2u);
    for (const AcDbObjectId id : drawing->modelSpaceIds()) EXPECT_TRUE(TAcDbObjectPtr<Widget>(id)->partner.isNull());
}

TEST_P(RoundTrip, ANumberThatIsNotFiniteDoesNotCostTheDrawing) {
    AcDbDatabase original;
    AddWidget(original, std::nan(""), {});
    const Drawing drawing = Reopen(original, format_);
    // NaN comes back as 0, and the widget itself stays.
    EXPECT_EQ(TAcDbObjectPtr<Widget>(drawing->modelSpaceIds().at(0))->size, 0);
}

TEST_P(RoundTrip, UnknownClassesAndNewerVersionsAreWrittenBackUnchanged) {
    for (const bool unknown : {true, false}) {
        Widget::writtenVersion = 2;
        const std::string first = Encode(*Sample(), format_);

        // From here on the program plays the older reader: it knows version 1 at most, or in the
        // first pass no widget at all.
        Widget::writtenVersion = 1;
        if (unknown) deleteAcRxClass(Widget::desc());
        const Drawing withProxy = Decode(first, format_);
        EXPECT_THAT(report_.warnings,
                    ElementsAre(HasSubstr(unknown ? "WIDGET is of an unknown" : "WIDGET is of a newer")));
        EXPECT_EQ(withProxy->modelSpaceIds().at(2).objectClass(), AcDbProxyEntity::desc());
        EXPECT_EQ(Encode(*withProxy, format_), first);

        // It even comes through the other format, to a program that understands it.
        const std::string converted = Encode(*Reopen(*withProxy, otherFormat_), otherFormat_);
        Widget::writtenVersion = 2;
        // Registers the class again, which the second pass needs too: there the widget must be
        // known but too new.
        Widget::rxInit();
        const Drawing revived = Decode(converted, otherFormat_);
        const TAcDbObjectPtr<Widget> widget(revived->modelSpaceIds().at(2));
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->size, 2.5);
        EXPECT_EQ(widget->partner, revived->modelSpaceIds()[0]);
    }
}

}  // namespace
