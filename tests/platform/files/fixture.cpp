/*
 * Builds a sample drawing, turns it into bytes and back, and has a saved copy audited by a Python
 * script. The helpers fill one database with curves, fills, a block, a layer and a dictionary,
 * tied together by object ids. Widget is a custom entity whose DWG and DXF methods mirror each
 * other and share a static version number. Encoding and decoding keep their outcome in one report,
 * and saved files live in a folder that goes with the fixture.
 */
#include "platform/files/fixture.h"

#include <unistd.h>

#include "cad/database/curves/arc.h"
#include "cad/database/curves/circle.h"
#include "cad/database/curves/ellipse.h"
#include "cad/database/curves/line.h"
#include "cad/database/curves/polyline.h"
#include "cad/database/curves/ray.h"
#include "cad/database/dictionary.h"
#include "cad/database/entities/attribute_definition.h"
#include "cad/database/entities/block_reference.h"
#include "cad/database/entities/face.h"
#include "cad/database/entities/hatch.h"
#include "cad/database/entities/point.h"
#include "cad/database/entities/solid.h"
#include "cad/database/filer.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/angles.h"

RX_DEFINE_CLASS(Widget, AcDbEntity, .dxfName = L"WIDGET", .appName = L"缺乏解释器", .proxyFlags = 3071);

// Reads in the very order that dwgOutFields writes, since these values carry no codes to tell them
// apart.
Acad::ErrorStatus Widget::dwgInFields(AcDbDwgFiler* filer) {
    AcDbEntity::dwgInFields(filer);
    std::int32_t version = 0;
    filer->readInt32(&version);
    // A test can write with version 2, set writtenVersion back to 1 and read: 2 > 1 asks for a
    // proxy before size or partner is touched.
    if (version > writtenVersion) return Acad::eMakeMeProxy;
    filer->readDouble(&size);
    return filer->readSoftPointerId(&partner);
}

Acad::ErrorStatus Widget::dwgOutFields(AcDbDwgFiler* filer) const {
    AcDbEntity::dwgOutFields(filer);
    filer->writeInt32(writtenVersion);
    filer->writeDouble(size);
    return filer->writeSoftPointerId(partner);
}

// Fields are told apart by group code, so their order is free and unknown codes are passed over.
// The version is still best written first, as dxfOutFields does, to be judged before the others
// are stored.
Acad::ErrorStatus Widget::dxfInFields(AcDbDxfFiler* filer) {
    AcDbEntity::dxfInFields(filer);
    if (!filer->atSubclassData(L"Widget")) return Acad::eBadDxfSequence;
    for (AcDbDxfItem item; filer->readField(item);) {
        if (item.code == 70 && item.integer > writtenVersion) return Acad::eMakeMeProxy;
        if (item.code == 40) size = item.real;
        if (item.code == 330) partner = item.id;
    }
    // The loop's end does not tell the end of the data from a failure, so the filer's status is
    // the result.
    return filer->filerStatus();
}

Acad::ErrorStatus Widget::dxfOutFields(AcDbDxfFiler* filer) const {
    AcDbEntity::dxfOutFields(filer);
    filer->writeSubclass(L"Widget");
    filer->writeInt(70, writtenVersion);
    filer->writeDouble(40, size);
    return filer->writeObjectId(330, partner);
}

namespace {

// Stores a copy, so the caller may go on changing its entity and add it again.
template <class Entity>
AcDbObjectId Add(AcDbDatabase& drawing, const Entity& entity, AcDbObjectId block = {}) {
    return drawing.append(std::make_unique<Entity>(entity), block);
}

AcDbObjectId AddHiddenLayer(AcDbDatabase& drawing) {
    const TAcDbObjectPtr<AcDbLinetypeTableRecord> dashed(drawing.ensureLinetype(L"虚线"), AcDb::kForWrite);
    dashed->setDashes({12, -6});
    const TAcDbObjectPtr<AcDbLayerTableRecord> layer(drawing.ensureLayer(L"风管"), AcDb::kForWrite);
    layer->setColor(AcCmColor(3));
    layer->setLinetypeObjectId(dashed->objectId());
    layer->setIsOff(true);
    layer->setIsFrozen(true);
    return layer->objectId();
}

AcDbObjectId AddValveBlock(AcDbDatabase& drawing) {
    const AcDbObjectId block = drawing.ensureBlock(L"阀");
    // The temporary pointer closes the block at the end of this statement, before entities are
    // appended to it.
    TAcDbObjectPtr<AcDbBlockTableRecord>(block, AcDb::kForWrite)->setOrigin({1, 2, 0});
    Add(drawing, AcDbCircle({1, 2, 0}, {0, 0, 1}, 50), block);
    Add(drawing, AcDbAttributeDefinition({0, 0, 0}, L"DN50", L"SIZE"), block);
    return block;
}

void AddCurvesAndFills(AcDbDatabase& drawing) {
    Add(drawing, AcDbArc({10, 20, 30}, {0, 0, -1}, 5, 0, kHalfPi));
    Add(drawing, AcDbEllipse({0, 0, 0}, {0, 0, 1}, {8, 0, 0}, 0.5));
    Add(drawing, AcDbRay({0, 0, 0}, {0, 1, 0}));
    // Tiny, endless and huge values: a writer with a fixed number of decimals would lose 1e-300
    // and cut 1/3 short.
    Add(drawing, AcDbPoint({1e-300, 1.0 / 3, -1e15}));
    Add(drawing, AcDbFace({0, 0, 0}, {1, 0, 0}, {1, 1, 1}));
    Add(drawing, AcDbSolid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}));
    AcDbPolyline polyline;
    // Bulge 1 makes this segment a half circle, its width running from 2 to 3.
    polyline.addVertexAt(0, {0, 0}, 1, 2, 3);
    polyline.addVertexAt(1, {100, 0});
    polyline.setClosed(true);
    Add(drawing, polyline);
    AcDbHatch hatch;
    hatch.appendLoop({{0, 0}, {10, 0}, {10, 10}});
    Add(drawing, hatch);
    // The hatch already added is a copy and keeps its earlier pattern; only the second gets this
    // one.
    hatch.setPattern(L"ANSI31");
    Add(drawing, hatch);
}

}  // namespace

// The process id keeps test processes running side by side out of each other's folder. The version
// is static, so it is reset here lest one test's change reach the next.
DrawingFiles::DrawingFiles()
    : folder_(std::filesystem::temp_directory_path() / ("drawing-tests-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    Widget::rxInit();
    Widget::writtenVersion = 1;
}

DrawingFiles::~DrawingFiles() {
    std::filesystem::remove_all(folder_);
}

// The line comes first because the widget needs its id as partner; the widget then becomes the
// line's reactor, so the two refer to each other.
Drawing DrawingFiles::Sample() {
    auto drawing = std::make_unique<AcDbDatabase>();
    drawing->setUcs({1, 2, 3}, {0, 1, 0}, {-1, 0, 0});
    const AcDbObjectId line = Add(*drawing, AcDbLine({0, 0, 3000}, {4000, 0.1, 3000}));
    // The leading blank, caret, line feed and literal \U+0041 each test how text is escaped.
    Add(*drawing, AcDbText({0, 0, 0}, L" 送风 m^2\n\\U+0041", drawing->ensureTextStyle(L"仿宋"), 350));
    const AcDbObjectId widget = AddWidget(*drawing, 2.5, line);
    Add(*drawing, AcDbBlockReference({500, 0, 0}, AddValveBlock(*drawing)));
    AddCurvesAndFills(*drawing);

    const TAcDbObjectPtr<AcDbEntity> entity(line, AcDb::kForWrite);
    entity->setLayer(AddHiddenLayer(*drawing));
    entity->addPersistentReactor(widget);
    entity->setXData(MakeResbufChain({{1001, L"电缆"}, {1000, L"YJV[12]"}, {1040, 0.5}, {1070, 7}}).get());

    AcDbObjectId id;
    auto* settings = new AcDbDictionary;
    TAcDbObjectPtr<AcDbDictionary>(drawing->namedObjectsDictionaryId(), AcDb::kForWrite)->setAt(L"设置", settings, id);
    // setAt hands the dictionary to the database but leaves it open, so it is closed here, not
    // deleted.
    settings->close();

    TAcDbObjectPtr<AcDbEntity>(Add(*drawing, AcDbLine()), AcDb::kForWrite)->erase();
    return drawing;
}

AcDbObjectId DrawingFiles::AddWidget(AcDbDatabase& drawing, double size, AcDbObjectId partner) {
    Widget widget;
    widget.size = size;
    widget.partner = partner;
    return Add(drawing, widget);
}

std::string DrawingFiles::Encode(AcDbDatabase& drawing, DrawingFormat format) {
    std::string bytes = EncodeDrawing(drawing, format, report_);
    EXPECT_EQ(report_.error, "");
    return bytes;
}

Drawing DrawingFiles::Decode(std::string_view bytes, DrawingFormat format) {
    Drawing drawing = DecodeDrawing(bytes, format, report_);
    // Without a drawing a test cannot go on, so this throws where Encode merely records a failed
    // expectation.
    if (!drawing) throw std::runtime_error(report_.error);
    EXPECT_EQ(drawing->openObjectCount(), 0);
    return drawing;
}

// True only when the script exits with 0. Its path is relative, so tests must run from the
// directory that holds tests/.
bool DrawingFiles::RunScript(const std::string& name, const std::vector<std::string>& arguments) {
    // Debian's own interpreter is the one that sees Debian's ezdxf.
    std::string command = "/usr/bin/python3 tests/platform/files/" + name;
    for (const std::string& argument : arguments) command += " \"" + argument + '"';
    return std::system(command.c_str()) == 0;
}

bool DrawingFiles::PassesAudit(AcDbDatabase& drawing, std::vector<std::string> checks) {
    const std::string path = folder_ / "audit.dxf";
    EXPECT_EQ(SaveDrawing(drawing, path).error, "");
    // The script takes the file's path first, then the checks.
    checks.insert(checks.begin(), path);
    return RunScript("audit_dxf.py", checks);
}

// Replaces the first occurrence only. The text must contain it: otherwise find gives npos and
// replace throws std::out_of_range.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
}
