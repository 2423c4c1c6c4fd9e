// What fittings do to the ducts that are joined to them, when a flange between them comes or goes.
#pragma once

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

class TDbHvacFitting;
class TDbImpBase;

/// Moves the duct's end that lies within 0.01 of `from`, with its entry in the connection record. Answers 0 when there
/// is no such end, or the id is not that of a duct that can be written.
int MoveConnectedDuctEnd(const AcGePoint3d& from, const AcGePoint3d& to, AcDbObjectId ductId);

/// If a duct is joined at the fitting's port, shortens it and joins a copy of `model`, sized to it, in between.
/// The fitting is open for write.
void InsertFlangeAtPort(TDbImpBase& fitting, int portIndex, const TDbHvacFitting& model);
