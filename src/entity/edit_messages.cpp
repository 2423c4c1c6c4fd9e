/*
 * Builds the modify messages that edits send, filled in by a few shared helpers, and hands them to
 * one writer through WriteMessage. The functions that return a message leave it unqueued, so the
 * caller can add to it before it is written.
 */
#include "entity/edit_messages.h"

#include "connection/message_writer.h"
#include "core/commands.h"
#include "entity/imp_base.h"

void WriteMessage(const TInterfaceModifyMsg& message) {
    TDbInterfaceMsgWrite().WriteInterfaceMsg(message);
}

TInterfaceModifyMsg FollowOffsetMessage(AcDbObjectId neighbour, const AcGePoint3d& joint, const AcGeVector3d& offset) {
    TInterfaceModifyMsg message;
    message.SetMoveGripOffset(offset);
    return message.AddressedTo(neighbour, joint);
}

TInterfaceModifyMsg FollowTransformMessage(AcDbObjectId neighbour, const AcGePoint3d& joint,
                                           const AcGeMatrix3d& transform) {
    TInterfaceModifyMsg message;
    message.SetTransform(transform);
    return message.AddressedTo(neighbour, joint);
}

TInterfaceModifyMsg TransformedMessage(AcDbObjectId object, const AcGeMatrix3d& transform) {
    TInterfaceModifyMsg message;
    message.SetMsgValidate(1);
    message.SetTransform(transform);
    message.SetMsgOperateOn(object);
    return message;
}

void WriteMovedMessage(AcDbObjectId object, const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset) {
    if (offset.length() <= g_fZero) return;
    // The offset travels twice, as a translation in the transform and below as a grip offset, so
    // both describe the same move.
    TInterfaceModifyMsg message = TransformedMessage(object, AcGeMatrix3d::translation(offset));
    message.SetMsgPoint(point);
    message.SetGripPosition(grip);
    message.SetMoveGripOffset(offset);
    WriteMessage(message);
}

void AnnounceTransform(const TDbImpBase& imp, const TInterfaceModifyMsg& message) {
    if (!imp.IsInModelSpace()) return;
    WriteMessage(message);
    imp.UpdateIntfRecordTransform(message.GetTransform());
}

TInterfaceModifyMsg StartDrawingMessage(const TDbImpBase& imp, const AcGePoint3d& port, TDb::Position grip,
                                        const AcGeVector3d& offset) {
    // The message is addressed to the object itself, not to a neighbour, with the port in the
    // place of the joint.
    TInterfaceModifyMsg message = FollowOffsetMessage(imp.ThisId(), port, offset);
    message.SetGripPosition(grip);
    message.SetMsgValidate(1);
    message.SetInterfaceOper(TDb::kOperStartDrawing);
    return message;
}

void StartDrawing(const TInterfaceModifyMsg& message, keys::Key commandKey) {
    WriteMessage(message);
    // This is the Escape character. It has to go ahead of the command, which would otherwise be
    // sent while the grip edit is still running.
    SendCommandToCurrentDoc(L"\x1b");
    SendGripCommand(commandKey);
}
