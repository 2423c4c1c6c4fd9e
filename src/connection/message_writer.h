#pragma once

#include "connection/messages.h"
#include "core/export.h"

/// Writes and reads the working drawing's message queues. Change messages wait there until the command ends.
///
/// The writer is also a guard: while it lives, objects that enter or change in the working drawing are not joined.
/// Guards do not count their nesting; the first to go ends the pause.
class PIPEBASE_API TDbInterfaceMsgWrite {
public:
    TDbInterfaceMsgWrite();
    TDbInterfaceMsgWrite(const TDbInterfaceMsgWrite&) = default;
    TDbInterfaceMsgWrite& operator=(const TDbInterfaceMsgWrite&) = default;
    ~TDbInterfaceMsgWrite();

    /// Answers whether the message was queued. While several objects are edited as a batch only cover messages are,
    /// and any message that is queued ends batch mode.
    bool WriteInterfaceMsg(const TInterfaceModifyMsg& message);
    /// The same for the update queue, which takes no message at all during a batch.
    bool WriteUpdateIntfMsg(const TInterfaceModifyMsg& message);
    bool WriteAssocMsg(const TMakeObjAssocMsg& message);

    /// Each empties its queue onto the end of `messages` and answers whether that list now holds any.
    bool ReadInterfaceMsgs(TInterfaceModifyMsgs& messages);
    bool ReadUpdateIntfMsgs(TInterfaceModifyMsgs& messages);
    bool ReadAssocMsgs(TMakeObjAssocMsgs& messages);
};

/// Empties a drawing's queue of change messages onto the end of `messages`. Null is the working drawing.
PIPEBASE_API void PickInterfaceModifyMsgs(TInterfaceModifyMsgs& messages, AcDbDatabase* database = nullptr);

/// Queues a message that only names an object, such as `TDb::kOperCover`.
void WriteMark(TDb::InterfaceOper operation, AcDbObjectId id);
