// What the user has picked for the running STRETCH. An object asks so as not to move what is being moved anyway.
#pragma once

#include "cad/database/object_id.h"

bool IsInStretchSelection(AcDbObjectId id);
void AddToStretchSelection(AcDbObjectId id);
void ClearStretchSelection();
