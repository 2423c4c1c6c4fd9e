// An offset in plan: the outline and inner lines that are drawn, and the footprint that covers what lies under it.
//
// Which drawing applies follows from the offset's view: in plan its own outline; a riser moved sideways shows its two
// sections and the band between them; a level duct that rises or drops shows its top, with a step symbol.
#pragma once

#include <memory>
#include <vector>

#include "core/curve_chain.h"
#include "core/quad.h"
#include "hvac/common/line_styles.h"
#include "hvac/fitting/offset/offset_shape.h"

class AcDbPolyline;

namespace offset {

struct PlanLook {
    LineStyles lines;
    bool showsCenterLine = false;
    /// "I22": 1 a step line with a barb, 2 a step line, anything else none.
    int symbol = 0;
    /// "I3": the step drawn the other way along the duct.
    bool symbolReversed = false;
};

enum class PlanPart { kOutline, kInside };

/// Appends that part of the drawing and answers what the drawing's worker answers: 1 in plan and for a round riser,
/// else 0, as the bridge expects of each kind.
int AppendPlan(const OffsetShape& offset, const PlanLook& look, PlanPart part, TComplexCurve& chain);

/// Null, and no faces, where the offset has no footprint. A single-line offset covers the band "HideWidth" wide.
std::unique_ptr<AcDbPolyline> CoverPolyline(const OffsetShape& offset);
std::vector<Quad> CoverFaces(const OffsetShape& offset);

}  // namespace offset
