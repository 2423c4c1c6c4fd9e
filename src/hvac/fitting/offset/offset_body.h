// An offset in space: its walls as a grid, the faces that close its ends, and the polygons a section shows of it.
#pragma once

#include <optional>
#include <vector>

#include "core/mesh.h"
#include "hvac/fitting/offset/offset_shape.h"

class AcDbExtents;
class QXGePoly2D;
class TXShell;

namespace offset {

/// The walls without ends: a rectangle or a circle at each station. None for an invalid offset, a style other than
/// the two, or a section that is neither rectangular nor round.
std::optional<Mesh> BodyWalls(const OffsetShape& offset);

/// A face across each port.
void AddEndCaps(const OffsetShape& offset, TXShell& shell);

/// The top, the bottom and the two side walls, for the double arc (also of style 3) and the angled offset.
std::vector<QXGePoly2D> SectionPolygons(const OffsetShape& offset);

/// The box of the corners of the angled outline, as high as the duct.
AcDbExtents BodyBox(const OffsetShape& offset);

}  // namespace offset
