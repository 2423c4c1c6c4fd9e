// The working drawing's user coordinate system and the current view. Without a drawing the UCS is the world's.
#pragma once

#include "cad/geometry/matrix.h"
#include "cad/geometry/point.h"

AcGeVector3d GetUcsXAxis();
AcGeVector3d GetUcsYAxis();
AcGeVector3d GetUcsZAxis();

/// Whether both the view direction and the UCS Z axis are the world's Z axis.
bool IsPlanView();

AcGePoint3d UcsToWcs(const AcGePoint3d& point, bool isDisplacement = false);
AcGePoint3d WcsToUcs(const AcGePoint3d& point, bool isDisplacement = false);
/// What `WcsToUcs` does to a point, worked out once for many: the matrix gives its answers to the bit.
AcGeMatrix3d WcsToUcsTransform();

/// The length that so many pixels cover in the current view; 0 when the view has no size.
double PixelToDrawingSize(int pixels);
