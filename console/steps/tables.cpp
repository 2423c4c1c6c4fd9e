// The steps that define layers and blocks.
#include "cad/database/database.h"
#include "cad/database/symbol_tables.h"
#include "plot/display.h"
#include "script/primitives.h"
#include "steps/step.h"

namespace cadhost {
namespace {

// Everything is read and checked before the first setter, so a bad field leaves the layer
// unchanged. A field left out takes the layer's present value, which is then written back.
void Layer(const Step& step) {
    const auto layer =
        Open<AcDbLayerTableRecord>(step.session.Record(RecordKind::kLayer, step["name"]), AcDb::kForWrite);
    const AcCmColor color = step.Find("color") ? AcCmColor(ReadColor(step["color"])) : layer->color();
    // Entities take these two colours from their layer or block; a layer has nothing to take them
    // from.
    if (color.isByLayer() || color.isByBlock()) throw StepError("a layer's colour is 1 to 255");
    const auto linetypeName = step.Find("linetype");
    const AcDbObjectId linetype =
        linetypeName ? step.session.Record(RecordKind::kLinetype, *linetypeName) : layer->linetypeObjectId();
    const bool off = step.Find("off") ? step["off"].Bool() : layer->isOff();
    const bool frozen = step.Find("frozen") ? step["frozen"].Bool() : layer->isFrozen();

    layer->setColor(color);
    layer->setLinetypeObjectId(linetype);
    layer->setIsOff(off);
    layer->setIsFrozen(frozen);
}

/// A block that exists is defined anew, and its references show the new entities.
void Block(const Step& step) {
    const std::wstring name = step["name"].WideText();
    // A leading asterisk marks the host's own blocks, such as *Model_Space, which must not be
    // redefined.
    if (name.empty() || name.starts_with(L'*')) step["name"].Reject("is no name for a block");
    Entities entities;
    // Read in full before the drawing is touched, so a bad primitive leaves the old block whole.
    for (const JsonView& json : step["entities"].Items()) entities.push_back(ReadPrimitive(step.session, json));

    AcDbDatabase& drawing = step.session.Drawing();
    const AcDbObjectId block = drawing.ensureBlock(name);
    // Listed before the new entities are appended, so the erasing below reaches only the old ones.
    const std::vector<AcDbObjectId> replaced = Open<AcDbBlockTableRecord>(block)->entityIds();
    for (const AcDbObjectId id : replaced) Open<AcDbEntity>(id, AcDb::kForWrite)->erase();
    for (auto& entity : entities) drawing.append(std::move(entity), block);
}

constexpr StepKind kSteps[] = {
    {"layer", "name color linetype off frozen", Layer},
    {"block", "name entities", Block},
};

}  // namespace

StepTable TableSteps() {
    return kSteps;
}

}  // namespace cadhost
