// The reducer in 3D: the body it draws, the coarser shell that other modules check clashes with, and the sides that a
// section cuts.
#pragma once

#include <vector>

#include "core/mesh.h"
#include "hvac/fitting/reducer/reducer_shape.h"

class TXShell;

namespace reducer {

/// One mesh of four columns: each row runs from a point of the start's rim to the matching point of the end's, the
/// round rim first between a round and a rectangular end. Empty for a section that has no body.
Mesh BodyMesh(const ReducerShape& shape);

/// Answers whether the sections have a shell.
bool AppendShell(const ReducerShape& shape, TXShell& shell);

/// The four sides between the two ends' rectangles, whatever the sections: a section shows the reducer's extent.
std::vector<Quad> SectionSides(const ReducerShape& shape);

/// The corners of the two ends, each taking the height of a round end from its diameter.
std::vector<AcGePoint3d> BoxCorners(const ReducerShape& shape);

}  // namespace reducer
