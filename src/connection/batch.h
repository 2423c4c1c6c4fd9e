// What the working drawing has put off until a command ends. Each of these leaves its queues empty.
#pragma once

#include "cad/database/object_id.h"

/// Makes the record updates of a batch, and enters and joins the objects that it appended.
void ApplyBatchQueues();
void DiscardBatchQueues();

/// Notes a copy that a clone made during a batch, and whether it forgot its original's partners as it was made.
void NoteBatchedCopy(AcDbObjectId original, AcDbObjectId copy, bool forgotPartners);

/// Takes the erased objects out of the record, in case anything has entered them again since.
void ApplyErasedObjects();
