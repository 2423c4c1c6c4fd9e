// An object's plan curves and outline polyline worked out once for a pass over many objects, as the cover pass makes.
//
// The cover pass asks each object for its plan again and again: it draws the object for the crossing selection around
// itself and around each neighbour, and draws it again once its cover edges have been written, and its party in the
// relation asks for its inner lines. Every answer is worked out afresh from the map. While the pass runs, cover edges
// change, which are taken out of the plan after it is made, not read while it is; and drawing notes values in maps,
// its own and its neighbours', as a duct notes whether each end is joined and an outlet of an older drawing takes its
// thickness from its block's scale when it is first drawn, which moves its port.
//
// What the plan is made of: the map, read under the global tolerance and the UCS (a direction level within the
// tolerance, seen along the UCS Z axis, is made exactly level); the object's layer, centre line layer, colour and print
// scale, which some families give their lines or their sizes; the settings of the context, such as whether line
// widths are shown; the object's entries in the record, which tell who is joined at each port, and the maps of the
// neighbours they name, whose ports some families look for at their own (a duct draws a joined end otherwise); and
// what the pass leaves as it is: the blocks, the text styles and the drawing's own settings. So a kept plan serves
// while none of those has changed. A plan whose making wrote the map is made again at the next question, so that what
// is kept was made from the map as it stands. A plan whose making told the user something, as a duct without a normal
// alerts, is not kept, so that every question tells it again, as it does outside a pass.
//
// The outline polyline is made of the same (the print scale sizes a flange's skirt, the context's "HideWidth" a single
// line's band). The spatial index measures every object of the drawing from it, a duct, a tray run or a fitting, at the
// pass's first selection, and each object's party in the relation makes it again later for its outline and the box
// about which it looks for others. It is kept, or not, as a plan is.
#pragma once

#include "core/export.h"

class TComplexCurve;
class TDbInterfacesObj;
struct PolyCurveWithExtents;

/// While one lives, `PlanCurvesOf`, `InnerLinesOf` and `PolyCurveOf` keep what they work out. Scopes may nest; the
/// outermost keeps.
/// For a pass in which the blocks, the text styles and the drawing's own settings stay as they are.
class PIPEBASE_API KeepShapes {
public:
    KeepShapes();
    ~KeepShapes();
    KeepShapes(const KeepShapes&) = delete;
    KeepShapes& operator=(const KeepShapes&) = delete;

private:
    bool isOutermost_;
};

/// Appends what `object.MakePlanCurves(outline, innerLines)` appends. While a `KeepShapes` lives the answer is kept,
/// and worked out again once the object's map, layer, centre line layer, colour or print scale, its entries in the
/// record or the map of a neighbour they name, the context's settings, the tolerance or the UCS has changed. An object
/// open for write, which may be half way through a change, or one outside the working drawing, whose plan follows
/// another UCS, is asked every time, and so is one whose plan tells the user something as it is made.
PIPEBASE_API void PlanCurvesOf(const TDbInterfacesObj& object, TComplexCurve* outline, TComplexCurve& innerLines);

/// Appends what `object.GetCurvesInSide(innerLines)` appends: the inner lines of `PlanCurvesOf`, which are the same,
/// kept as those are.
PIPEBASE_API void InnerLinesOf(const TDbInterfacesObj& object, TComplexCurve& innerLines);

/// What `MakePolyCurveWithExtents(object)` makes: the outline polyline and its extents, which are the object's own for
/// a duct, a tray run or a fitting. While a `KeepShapes` lives it is kept as a plan is, by the same key, and for every
/// object asked rather than the last few, since the index measures them all long before the pass makes most parties.
/// The answer is the kept one, good until the object's polyline is next asked for and no longer than the outermost
/// `KeepShapes` lives; else `fresh`, which it is made into.
PIPEBASE_API const PolyCurveWithExtents& PolyCurveOf(const TDbInterfacesObj& object, PolyCurveWithExtents& fresh);
