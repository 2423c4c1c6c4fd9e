// The outline within which an HVAC object hides what lies under it in plan.
#pragma once

#include "cad/runtime/status.h"

class AcDbPolyline;
class QXGePoly2D;

/// The outline, grown by the setting "PipeHideWidth" whichever way round it runs, or as it is where it cannot be grown.
/// Answers `eNotImplementedYet` for a null outline.
Acad::ErrorStatus MakeClipBoundary(const AcDbPolyline* outline, QXGePoly2D& boundary);
