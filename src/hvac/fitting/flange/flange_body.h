// A flange in space: its drawn body, and the polygons that a section shows of it.
#pragma once

#include <vector>

#include "hvac/fitting/flange/flange_shape.h"

class QXGiExplodeDrawBase;
class QXGePoly2D;

namespace flange {

/// Four plates round a rectangular duct, a ring round a round one.
void DrawBody(const FlangeShape& flange, QXGiExplodeDrawBase& stream);

/// The four outer sides of a rectangular flange; two half shells and both faces of a round one, whose rim starts from
/// `normal`.
std::vector<QXGePoly2D> SectionPolygons(const FlangeShape& flange, const AcGeVector3d& normal,
                                        const AcGeVector3d& view);

}  // namespace flange
