// What the working drawing has put off until a command ends. Each of these leaves its queues empty.
#pragma once

/// Makes the record updates of a batch, and enters and joins the objects that it appended.
void ApplyBatchQueues();
void DiscardBatchQueues();

/// Takes the erased objects out of the record, in case anything has entered them again since.
void ApplyErasedObjects();
