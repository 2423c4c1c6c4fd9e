/*
 * Holds messages in three queues kept with a drawing's state, until a reader takes them in the
 * order written. Changes and updates pass a batch test before they are queued; associations do
 * not. Each writer object also detaches the association reactor when made and attaches it again
 * when destroyed.
 */
#include "connection/message_writer.h"

#include <utility>

#include "cad/database/database.h"
#include "connection/association_reactor.h"
#include "connection/drawing_state.h"

namespace {

// Answers true every time, so callers must test for a batch first: queuing ends batch mode.
bool Enqueue(const TInterfaceModifyMsg& message, std::vector<TInterfaceModifyMsg>& queue) {
    if (IsBatchMode()) SetBatchMode(false);
    queue.push_back(message);
    return true;
}

// The queue is emptied before the first append. The answer counts what the list already held: two
// old messages and an empty queue give true.
template <class Message>
bool Dequeue(std::vector<Message>& queue, ValueList<Message>& messages) {
    for (const Message& message : std::exchange(queue, {})) messages.append(message);
    return !messages.isEmpty();
}

}  // namespace

TDbInterfaceMsgWrite::TDbInterfaceMsgWrite() {
    DetachAssocReactor(acdbCurDwg());
}

TDbInterfaceMsgWrite::~TDbInterfaceMsgWrite() {
    AttachAssocReactor(acdbCurDwg());
}

bool TDbInterfaceMsgWrite::WriteInterfaceMsg(const TInterfaceModifyMsg& message) {
    if (message.GetInterfaceOper() != TDb::kOperCover && IsEditingBatch()) return false;
    return Enqueue(message, StateOf().changeMessages);
}

bool TDbInterfaceMsgWrite::WriteUpdateIntfMsg(const TInterfaceModifyMsg& message) {
    return !IsEditingBatch() && Enqueue(message, StateOf().updateMessages);
}

bool TDbInterfaceMsgWrite::WriteAssocMsg(const TMakeObjAssocMsg& message) {
    StateOf().assocMessages.push_back(message);
    return true;
}

bool TDbInterfaceMsgWrite::ReadInterfaceMsgs(TInterfaceModifyMsgs& messages) {
    return Dequeue(StateOf().changeMessages, messages);
}

bool TDbInterfaceMsgWrite::ReadUpdateIntfMsgs(TInterfaceModifyMsgs& messages) {
    return Dequeue(StateOf().updateMessages, messages);
}

bool TDbInterfaceMsgWrite::ReadAssocMsgs(TMakeObjAssocMsgs& messages) {
    return Dequeue(StateOf().assocMessages, messages);
}

// Builds no writer, so the association reactor is left as it is.
void PickInterfaceModifyMsgs(TInterfaceModifyMsgs& messages, AcDbDatabase* database) {
    Dequeue(StateOf(database).changeMessages, messages);
}

// The temporary writer attaches the reactor again as the statement ends, which also ends a
// caller's pause. A refusal during a batch goes unreported.
void WriteMark(TDb::InterfaceOper operation, AcDbObjectId id) {
    TInterfaceModifyMsg message;
    message.SetMsgOperateOn(id);
    message.SetInterfaceOper(operation);
    TDbInterfaceMsgWrite().WriteInterfaceMsg(message);
}
