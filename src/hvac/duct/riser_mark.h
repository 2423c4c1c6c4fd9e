// The mark that shows a duct seen end-on, in plan and in sections.
#pragma once

#include "core/curve_chain.h"
#include "core/quad.h"

/// The drawing standard. Any other value has no mark in plan.
enum class RiserMark {
    kOld = 0,     ///< A bent line, or an arc, from corner to corner.
    kSupply = 1,  ///< Both diagonals.
    kExhaust = 2  ///< One diagonal.
};

/// For a round section the four corners are its quarter points. The main diagonal runs from the first to the third,
/// and the old mark bends towards the fourth.
void AppendRiserMark(RiserMark mark, const Quad& corners, bool round, const ElementStyle& style, TComplexCurve& lines);
