// The 3D body of a generic piece of equipment: boxes, frustums, cones, cylinders and vessel heads, each given as a text
// in one of the sub-maps under "Body". Boxes and rectangular frustums are placed by "Xform", as the ports are; round
// bodies and heads stand where their own texts put them.
#pragma once

class AcGeMatrix3d;
class QXGiExplodeDrawBase;
class TDbXDataMap;

/// Draws every shape as faces. One that does not parse is left out.
void DrawGenericBody(const TDbXDataMap& map, QXGiExplodeDrawBase& stream);

/// Carries the round bodies and heads along with a transform of their equipment, in their own texts, since "Xform"
/// does not place them: their bases move, their axes turn and their sizes scale. A text that draws nothing stays.
void CarryShapesOutsidePlacement(TDbXDataMap& map, const AcGeMatrix3d& transform);
