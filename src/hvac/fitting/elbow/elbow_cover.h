// The area that a duct elbow covers in plan: as one outline polyline, and as faces.
#pragma once

#include <memory>
#include <vector>

#include "core/quad.h"

class AcDbPolyline;
class TDbXDataMap;

namespace elbow {

/// Null where the elbow has no outline: a bend that cannot be built, a sloped rectangular elbow, a vertical one drawn
/// single-line, a style outside 1 to 16.
std::unique_ptr<AcDbPolyline> MakeOutline(const TDbXDataMap& map);

/// The same area in faces. Answers whether there are any.
int AppendCoverFaces(const TDbXDataMap& map, std::vector<Quad>& faces);

}  // namespace elbow
