// Points in the colour of the background, which ducts and their fittings draw in plan to be snapped to.
#pragma once

#include <span>

#include "cad/database/object_id.h"
#include "cad/database/types.h"
#include "cad/geometry/point.h"
#include "cad/runtime/status.h"

class QXGiExplodeDrawBase;
class TEntityBase;

void DrawSnapMarkers(std::span<const AcGePoint3d> points, AcDbObjectId layer, QXGiExplodeDrawBase& stream);

/// Whether an HVAC object is being exploded, when the markers would be left behind as stray points.
bool IsExploding();
Acad::ErrorStatus ExplodeWithoutMarkers(const TEntityBase& entity, AcDbVoidPtrArray& entities);
