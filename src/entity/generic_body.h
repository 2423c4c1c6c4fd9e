// The 3D body of a generic piece of equipment: boxes, frustums, cones, cylinders and vessel heads, each given as a text
// in one of the sub-maps under "Body", each placed by "Xform" as the ports are.
#pragma once

class QXGiExplodeDrawBase;
class TDbXDataMap;

/// Draws every shape as faces. One that does not parse is left out.
void DrawGenericBody(const TDbXDataMap& map, QXGiExplodeDrawBase& stream);
