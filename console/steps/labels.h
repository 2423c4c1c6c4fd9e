// What the console does for labels as their creating commands do: sets their exported properties, links them to the
// objects they label, and ends with the label's own refresh.
#pragma once

#include "cad/database/object_id.h"
#include "script/json_view.h"
#include "script/session.h"

class AcDbEntity;

namespace cadhost {

/// Calls the label's exported setter for each field of `properties`, by its name less "Set".
void SetLabelProperties(Session& session, const JsonView& properties, AcDbEntity& label);
/// Makes the label and each object persistent reactors of each other.
void LinkLabel(AcDbObjectId label, const AcDbObjectIdArray& objects);
/// What the creating command does last: the label reads its objects and makes its text.
void FinishLabel(AcDbEntity& label);
/// Whether the entity is one of the module's labels.
bool IsLabel(const AcDbEntity& entity);

}  // namespace cadhost
