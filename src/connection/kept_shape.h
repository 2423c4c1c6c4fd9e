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
//
// A block's measures, which a valve's shape starts from, are kept through the pass as well: it changes no block's
// geometry. A gallery valve's plan drawing hides its body block's first text, but hiding does not count in the extents.
//
// What the pass makes of an object's kept plan and polyline, such as the object's party in the cover relation, can be
// held with the plan, and serves while that plan and that polyline are still the answers: made again, it would be made
// of the same.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "cad/database/object_id.h"
#include "core/export.h"
#include "core/quad.h"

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

/// Appends what `object.MakePolyCurveQuads(quads)` appends, and answers as it does. Where the polyline that
/// `PolyCurveOf` last answered for the object, under the innermost `KeptAnswersOf` of it, was a kept one, and the key
/// it was kept by still holds, the faces are worked out of what that polyline was made of (`CoverArea`), without
/// reading the shape again; else the object is asked.
///
/// The object's entries in the record and the neighbours they name, which `PolyCurveOf` checked as it answered, are
/// not checked again, so that the question stays cheap: ask for the faces straight after that polyline, with nothing in
/// between that changes them, as a party of the cover relation does. Else they may be those of surroundings gone.
PIPEBASE_API int PolyCurveQuadsOf(const TDbInterfacesObj& object, std::vector<Quad>& quads);

/// What `measure` answers for a block. While a `KeepShapes` lives it is worked out once for each block and measure,
/// since the pass changes no block's geometry, and again where the tolerance or the UCS differs from the answer kept,
/// or where working it out told the user something; outside a pass, every time. A measure asked while another block
/// measure is being taken, here or by any other walk of a block's entities (adding its extents, or measuring, drawing
/// or exploding a reference to it), as a block that holds a valve on itself asks, is worked out afresh and not kept.
PIPEBASE_API double KeptBlockMeasure(AcDbObjectId block, double (*measure)(AcDbObjectId block));

/// Notes, while it lives, which kept answers `PlanCurvesOf`, `InnerLinesOf` and `PolyCurveOf` give for one object, so
/// that something made of them can be held as long as they serve: worked out again, they would be the same, and
/// working them out would write nothing. Answers for other objects are not noted. Scopes may nest; the innermost notes.
class PIPEBASE_API KeptAnswersOf {
public:
    explicit KeptAnswersOf(const TDbInterfacesObj& object);
    ~KeptAnswersOf();
    KeptAnswersOf(const KeptAnswersOf&) = delete;
    KeptAnswersOf& operator=(const KeptAnswersOf&) = delete;

    /// The marks that the object's plan and polyline were kept with.
    struct Notes {
        std::uint64_t plan = 0;
        std::uint64_t polyCurve = 0;
    };
    /// None unless both a plan and a polyline were answered from what is kept, each always by the same answer.
    std::optional<Notes> Taken() const;
    /// The mark of the last polyline answered for the object; 0 for none, or one not kept.
    std::uint64_t LastPolyCurve() const { return notes_.polyCurve; }
    const TDbInterfacesObj& Object() const { return object_; }

    /// How the keeping functions tell of an answer given: a mark of 0 for one not kept.
    enum class Kind { kPlan, kPolyCurve };
    void Note(const TDbInterfacesObj& object, Kind kind, std::uint64_t mark);

private:
    const TDbInterfacesObj& object_;
    KeptAnswersOf* outer_;
    Notes notes_;
    bool isSound_ = true;
};

/// What is held with a plan: the holder asks for its own kind, and is answered nothing held of another, so that what
/// it is given is of the type that it held.
enum class HeldKind { kCoverParty };

/// Holds something made of the object's kept plan and polyline, as the notes taken while it was made name them, with
/// the plan kept for the object, if that is the one of the notes. It is let go when the object's plan is no longer
/// kept; a plan made again for the object holds on to it. Outside a `KeepShapes`, nothing is held.
PIPEBASE_API void HoldWithPlan(const TDbInterfacesObj& object, const KeptAnswersOf::Notes& notes, HeldKind kind,
                               std::shared_ptr<const void> made);

/// What is held with the object's plan, and whether it still serves: the plan and the polyline that it was made of are
/// the kept answers that the object would be given now. One that does not serve may still be compared with what is
/// made again.
struct HeldWithPlan {
    std::shared_ptr<const void> made;
    bool serves = false;
};
/// Nothing when what is held is of another kind.
PIPEBASE_API HeldWithPlan HeldWithPlanOf(const TDbInterfacesObj& object, HeldKind kind);
