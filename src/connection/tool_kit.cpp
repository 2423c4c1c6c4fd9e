#include "connection/tool_kit.h"

#include "connection/association_reactor.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/relation_reactor.h"
#include "connection/working_record.h"

TToolKitBase::~TToolKitBase() {
    if (auto* reactor = TDbRelInterfaceReactor::Instance()) reactor->RemoveToolKit(this);
}

void TToolKitBase::SetInterfaceRelation(AcDbDatabase* database, TDbInterfacesObj* object) {
    if (auto* reactor = TDbMakeObjAssocReactor::Instance()) reactor->objectAppended(database, object);
}

void MakeSureDbHasAssocReactor(AcDbDatabase* database, TToolKitBase* toolKit) {
    if (database && AddStoredRecord(*database)) StateOf(database).EnsureWorkingRecord();
    AttachAssocReactor(database);
    if (auto* reactor = TDbRelInterfaceReactor::Instance()) reactor->AddToolKit(toolKit);
}

void PipeBaseCommandEndedUser(const wchar_t* command) {
    if (const auto* reactor = TDbRelInterfaceReactor::Instance()) reactor->ProcessModifyMsgs(command);
}

int TMakeObjAssocManager::RepairInterfaceRelation(AcDbDatabase* database, TDbInterfacesObj* object) {
    if (!database || !object || !object->database()) return 0;
    EnterAsItIs(*object);
    bool lastWasJoined = false;
    for (const TInterface& port : object->Ports()) lastWasJoined = !JoinFacingPort(*object, port).isNull();
    // The neighbours that the changed ports no longer meet would go on naming the object.
    FreeNeighboursLeftBehind(object->objectId());
    return lastWasJoined || !StateOf(database).workingRecord;
}
