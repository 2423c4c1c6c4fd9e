// A duct in space: its walls, its closed shell and its boxes.
#pragma once

#include "core/mesh.h"
#include "hvac/duct/duct_shape.h"

class AcDbExtents;
class TXShell;

/// The walls, without ends, with facets that turn by about `step`. Empty for a section that is neither rectangular
/// nor round, and for an arc that is too tight.
Mesh DuctWalls(const DuctShape& duct, double step);

void AppendEndCaps(const DuctShape& duct, TXShell& shell);

/// The box of the two end sections. For an arc it is rough: they are taken square to the chord, and of the rest only
/// the middle of the axis counts.
AcDbExtents DuctBodyBox(const DuctShape& duct);

/// The lower end and the upper one, moved out to the duct's bottom and top when its normal is vertical.
void GetDuctExtents(const DuctShape& duct, AcGePoint3d& low, AcGePoint3d& high);
