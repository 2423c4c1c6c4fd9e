// The geometry of the cover relation: which pieces of a chain lie under an outline.
#pragma once

#include <vector>

#include "core/curve_chain.h"
#include "core/plan_box.h"
#include "core/quad.h"

/// What an object hides things with: its outline in plan, and the faces that fill the outline at their heights.
struct CoveringShape {
    TComplexCurve outline;
    std::vector<Quad> faces;
};

/// Which of the outline's lines a covered line is tried against.
enum class EdgeSearch {
    /// Only those whose boxes in plan come near its own; what is found is that of `kEvery`.
    kNearby,
    /// All of them: the plain search that `kNearby` is checked against.
    kEvery,
};

/// Cuts the curves where they cross the outline in plan, and appends the pieces whose middles lie under a face.
/// A piece is marked as covered and keeps only its curve's marker.
void AppendCoveredPieces(const TComplexCurve& curves, const CoveringShape& above, TComplexCurve& pieces,
                         EdgeSearch search = EdgeSearch::kNearby);
