// A duct elbow in space: its drawn body, its coarse shell, the boxes round it and what a section shows of it.
#pragma once

#include <vector>

#include "core/mesh.h"
#include "core/quad.h"

class AcDbExtents;
class QXGePoly2D;
class TDbXDataMap;

namespace elbow {

/// The open tube of the style, in one mesh; empty when the style or the bend cannot be built.
Mesh BodyMesh(const TDbXDataMap& map);

/// The caps that close the tube at both ports, for the shell.
std::vector<Quad> EndCaps(const TDbXDataMap& map);

/// The two port sections and the outer corner, with each end's own height.
AcDbExtents BodyBox(const TDbXDataMap& map);

/// The lowest and the highest point of the ends, in that order of the ports.
void HeightExtents(const TDbXDataMap& map, AcGePoint3d& first, AcGePoint3d& second);

/// The four sides of the elbow's envelope, whatever its style: upper, lower, inner and outer. None where the legs do
/// not turn.
std::vector<QXGePoly2D> EnvelopeFaces(const TDbXDataMap& map);

}  // namespace elbow
