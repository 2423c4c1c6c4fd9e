// Who hides whom. Where two connectable objects cross in plan, the lower one keeps the pieces of its lines that lie
// under the upper one as a cover edge, and the upper one keeps the lower one's id.
#pragma once

#include "cad/database/object_id.h"
#include "core/export.h"

class AcDbObject;
class TDbInterfacesObj;

class PIPEBASE_API TCoverReleationManager {
public:
    /// Runs the pass below for each connectable object, erased ones included, under a progress meter.
    static void ProcessRelations(const AcDbObjectIdArray& ids);

    /// Recomputes, on both sides, the relation of an open object with every object that it crosses or used to.
    static void UpdateCoverRelation(TDbInterfacesObj& object);
};

/// Whether the object is a sibling module's water pipe, which has no ports but can hide what runs under it.
bool IsWaterPipe(const AcDbObject& object);
