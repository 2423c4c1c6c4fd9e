#include "connection/tool_kit.h"

#include "connection/association_reactor.h"
#include "connection/drawing_state.h"
#include "connection/interfaces_obj.h"
#include "connection/joints.h"
#include "connection/relation_reactor.h"
#include "connection/working_record.h"

namespace {

/// The living objects that the record joins to the object, on its side or on theirs, each once.
AcDbObjectIdArray JoinedPartners(AcDbObjectId id) {
    AcDbObjectIdArray partners;
    const WorkingRecord record(AcDb::kForRead, id.database());
    if (!record) return partners;
    const auto add = [&](AcDbObjectId partner) {
        if (partner.isLive() && partner != id && !partners.contains(partner)) partners.append(partner);
    };
    TInterfaces entries;
    record->Find(id, entries);
    for (const TInterface& entry : entries) add(entry.GetConnectObject());
    TInterfaces theirs;
    record->FindJoinedTo(id, theirs);
    for (const TInterface& entry : theirs) add(entry.GetOwnerId());
    return partners;
}

}  // namespace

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
    const AcDbObjectIdArray joinedBefore = JoinedPartners(object->objectId());
    EnterAsItIs(*object);
    bool lastWasJoined = false;
    for (const TInterface& port : object->Ports()) lastWasJoined = !JoinFacingPort(*object, port).isNull();
    // The neighbours that the changed ports no longer meet would go on naming the object, and the object them, at
    // those ports: a port moved off its partner, or stretched to nothing so that it faces no way and nothing faces it,
    // is entered free or as its key stands. Each side forgets the other at every port where the record no longer joins
    // them both ways, so that no key names half a joint, also in a saved file. A joint held apart, whose ports do not
    // meet, is not made again and goes as well: a run joined apart to an elbow and rebuilt after a change of its end
    // alone comes out free at its start, on both sides.
    FreeNeighboursLeftBehind(object->objectId());
    ForgetPartnersLeftBehind(*object, joinedBefore);
    return lastWasJoined || !StateOf(database).workingRecord;
}
