/*
 * Turns database notifications into work on connections, part done at once and part put off. An
 * object appended to model space outside a batch is joined on the spot, while in a batch its id
 * waits for `ApplyBatchQueues`. Changes, erasures and returns add the id to the drawing's touched
 * set, and an object inside a block has that block noted too. The attach and detach functions work
 * through `g_reactor`, so it must be set whenever they are to have an effect.
 */
#include "connection/association_reactor.h"

#include "cad/database/database.h"
#include "cad/editor/system_variables.h"
#include "connection/changed_blocks.h"
#include "connection/command_names.h"
#include "connection/cover_relation.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/message_writer.h"

namespace {

TDbMakeObjAssocReactor* g_reactor = nullptr;

// Covered ids that no longer open as connectable objects, and objects that are not visible, are
// passed over.
void UncoverObjectsUnder(const AcDbObject& waterPipe) {
    const TEntityBase* entity = TEntityBase::From(&waterPipe);
    if (!entity) return;
    for (const AcDbObjectId* id : entity->CoveredIds()) {
        const TAcDbObjectPtr<TDbInterfacesObj> covered(*id);
        if (covered && covered->visibility() == AcDb::kVisible) covered->UpdateCoverDisplay();
    }
}

}  // namespace

TDbMakeObjAssocReactor::TDbMakeObjAssocReactor() {
    // Set before the loop, since `AttachAssocReactor` does nothing while this is null.
    g_reactor = this;
    for (const AcDbDatabase* database : acdbActiveDatabaseArray()) AttachAssocReactor(database);
}

TDbMakeObjAssocReactor::~TDbMakeObjAssocReactor() {
    // Detaching reads `g_reactor`, so it is cleared only afterwards.
    for (const AcDbDatabase* database : acdbActiveDatabaseArray()) DetachAssocReactor(database);
    g_reactor = nullptr;
}

TDbMakeObjAssocReactor* TDbMakeObjAssocReactor::Instance() {
    return g_reactor;
}

void TDbMakeObjAssocReactor::objectAppended(const AcDbDatabase* database, const AcDbObject* object) {
    TDbInterfacesObj* connectable = TDbInterfacesObj::cast(object);
    // Stands before the model space test, which returns for the very objects that this notes:
    // those inside a block.
    if (connectable) NoteChangedBlockOf(database, *connectable);
    if (!database || !connectable || !IsInModelSpace(*connectable)) return;
    connectable->NoteAppended();

    if (IsEditingBatch()) {
        StateOf(database).batchedAppends.Add(object->objectId());
    } else if (!IsFreshClone(*connectable)) {
        // Changes that joining makes in this drawing would otherwise come back here as
        // modifications; the reactor is attached again when the scope ends.
        const AssocReactorPause pause(database);
        EnterAndJoin(*connectable);
    }
}

void TDbMakeObjAssocReactor::objectReAppended(const AcDbDatabase* database, const AcDbObject* object) {
    const TDbInterfacesObj* connectable = TDbInterfacesObj::cast(object);
    if (connectable) NoteChangedBlockOf(database, *connectable);
    if (!database || !connectable || !IsInModelSpace(*connectable)) return;

    // It comes back with the joints it had. Its neighbours may not be back yet, so they wait for the command's end.
    EnterAsItIs(*connectable);
    StateOf(database).touched.Add(object->objectId());
    if (database == acdbCurDwg()) connectable->UpdateCoverDisplay();
}

void TDbMakeObjAssocReactor::objectModified(const AcDbDatabase* database, const AcDbObject* object) {
    const TDbInterfacesObj* connectable = TDbInterfacesObj::cast(object);
    if (!connectable) return;
    StateOf(database).touched.Add(object->objectId());
    NoteChangedBlockOf(database, *connectable);
    // The whole of CMDNAMES is compared, so "U" and "UNDO" lead to a mark and "REDO" does not.
    if (IsUndo(SystemVariable<CString>(L"CMDNAMES"))) WriteMark(TDb::kOperRejoin, object->objectId());
}

void TDbMakeObjAssocReactor::objectErased(const AcDbDatabase* database, const AcDbObject* object, bool erased) {
    if (const TDbInterfacesObj* connectable = TDbInterfacesObj::cast(object)) {
        StateOf(database).touched.Add(object->objectId());
        NoteChangedBlockOf(database, *connectable);
        // `erased` is false when an erasure is reversed, so the mark is for an object that has
        // come back.
        if (!erased) WriteMark(TDb::kOperRejoin, object->objectId());
    }
    // Kept outside the branch above, so that a water pipe is handled even where it is not a
    // connectable object.
    if (erased && object && IsWaterPipe(*object)) UncoverObjectsUnder(*object);
}

void TDbMakeObjAssocReactor::goodbye(const AcDbDatabase* database) {
    DetachAssocReactor(database);
    ForgetDrawing(database);
}

void AttachAssocReactor(const AcDbDatabase* database) {
    if (g_reactor && database) database->addReactor(g_reactor);
}

void DetachAssocReactor(const AcDbDatabase* database) {
    if (g_reactor && database) database->removeReactor(g_reactor);
}
