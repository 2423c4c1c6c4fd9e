// The band that a water pipe hides where it crosses a duct: "PipeHideWidth" to each side of its line or arc.
// There is none without that width, nor for a curve whose ends coincide in plan.
#pragma once

#include <vector>

#include "core/curve_chain.h"
#include "core/quad.h"

class AcDbCurve;

/// Appends the four elements that run round the band.
void MakeCurveClipBoundary(const AcDbCurve& curve, TComplexCurve& boundary);

/// The band as level faces at the mean height of the curve's ends.
std::vector<Quad> MakeCurveClipFaces(const AcDbCurve& curve);
