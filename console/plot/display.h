// What the host's display would show of an entity, as plain entities.
#pragma once

#include <memory>
#include <vector>

#include "cad/database/entity.h"

namespace cadhost {

using Entities = std::vector<std::unique_ptr<AcDbEntity>>;

/// Takes over the entities that a platform call has handed out.
Entities Adopt(const AcDbVoidPtrArray& entities);

/// The view in which objects draw in 2D: along the UCS Z axis.
AcGeVector3d PlanDirection();

/// What an entity draws for a view, given as the direction towards the eye. A plain entity is a copy of itself.
Entities Displayed(const AcDbEntity& entity, const AcGeVector3d& view, bool dragging = false);

/// Replaces each block reference by what it shows in the view, however deeply nested. The parts take the reference's
/// layer and colour where theirs are "0" and by block.
Entities WithoutBlocks(Entities entities, const AcGeVector3d& view);

}  // namespace cadhost
