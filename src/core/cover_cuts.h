// Taking an object's cover edges out of its plan, as its plan drawing does, with the work kept through a pass.
//
// The cover pass draws an object again each time its cover edges have been written, for the crossing selections
// around its neighbours, and each draw took every edge out of the plan afresh, although the covers of the draw before
// are often still the first ones, in their order, with others after them. While a `KeepCoverCuts` lives, the cuts of
// each object cut more than once are kept with all that they were made of: the plan's chains, the covers in their
// order with their pieces and whether each leaves a gap, the gap and both tolerances, each to the bit. A cut whose
// covers begin with the kept ones goes on from the kept chains, since each step takes only the chains before it and
// one cover; any other is made afresh. So the chains and the answers are those that taking every cover out again
// gives.
#pragma once

#include <span>

#include "cad/database/object_id.h"
#include "core/curve_chain.h"

class TDbExtentsEdge;

/// One cover as a plan drawing takes it out.
struct CoverCut {
    const TDbExtentsEdge* edge = nullptr;
    /// Whether the outline stays open beyond the covered piece by the gap.
    bool leavesGap = false;
    /// The answer: whether the cover's first cut took anything out of the outline.
    bool tookFromOutline = false;
};

/// While one lives, `CutCovers` keeps its work for each object. Scopes may nest; the outermost keeps.
class KeepCoverCuts {
public:
    KeepCoverCuts();
    ~KeepCoverCuts();
    KeepCoverCuts(const KeepCoverCuts&) = delete;
    KeepCoverCuts& operator=(const KeepCoverCuts&) = delete;

private:
    bool isOutermost_;
};

/// Takes each cover in turn out of the outline and the inner lines, lengthened by `gap` at both ends where it leaves
/// one, and then each cover as it is out of the outline again, since a lengthened arc can overshoot the piece that it
/// was meant to take out; and sets each cover's `tookFromOutline`. The object's id is where the work is kept; a null
/// one keeps none.
void CutCovers(AcDbObjectId object, std::span<CoverCut> covers, double gap, TComplexCurve& outline,
               TComplexCurve& innerLines);
