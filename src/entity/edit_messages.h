// The messages that implementations write about their own edits and pass on to their neighbours.
#pragma once

#include "connection/messages.h"
#include "core/keys.h"

class TDbImpBase;

/// Queues one message for the end of the command.
void WriteMessage(const TInterfaceModifyMsg& message);

/// Asks a neighbour to follow its joint, which lay at `joint`, by an offset or by a transform.
TInterfaceModifyMsg FollowOffsetMessage(AcDbObjectId neighbour, const AcGePoint3d& joint, const AcGeVector3d& offset);
TInterfaceModifyMsg FollowTransformMessage(AcDbObjectId neighbour, const AcGePoint3d& joint,
                                           const AcGeMatrix3d& transform);

/// A valid message that the object itself was transformed.
TInterfaceModifyMsg TransformedMessage(AcDbObjectId object, const AcGeMatrix3d& transform);

/// Queues a valid relation message that the whole object moved, unless the offset is too short to count.
void WriteMovedMessage(AcDbObjectId object, const AcGePoint3d& point, TDb::Position grip, const AcGeVector3d& offset);

/// What follows an object's own transform, provided that it lies in model space: the message is queued and its entries
/// in the connection record move.
void AnnounceTransform(const TDbImpBase& imp, const TInterfaceModifyMsg& message);

/// A valid message that a start-drawing grip at `port` was dragged.
TInterfaceModifyMsg StartDrawingMessage(const TDbImpBase& imp, const AcGePoint3d& port, TDb::Position grip,
                                        const AcGeVector3d& offset);

/// Queues that message, cancels the grip edit and starts the drawing command stored under `commandKey`, if any.
void StartDrawing(const TInterfaceModifyMsg& message, keys::Key commandKey);
