// Selection sets: what the running command works on, what was picked beforehand, and what crosses a window.
#pragma once

#include <cstddef>

#include "cad/database/object_id.h"
#include "cad/editor/result_codes.h"
#include "cad/geometry/point.h"

/// The running command's selection; empty between commands. Good until the next command starts or ends.
const AcDbObjectIdArray& acedGetCurrentSelectionSet();

/// The pick-first set, which the next command uses up.
AcDbObjectIdArray acedSSGetFirst();
void acedSSSetFirst(const AcDbObjectIdArray& ids);

/// One group of a selection filter:
///
///      0   the entity's DXF name, or several with commas between
///      8   its layer's name, likewise
///    100   the name of its class, or of a class that it derives from
///     -4   "<and", "<or" or "<not" opens a bracket, which "and>", "or>" or "not>" closes
///
/// Names ignore case. Groups outside any bracket must all match.
struct FilterGroup {
    int code = 0;
    CString text;
};
using SelectionFilter = AcArray<FilterGroup>;

/// Selects the model-space entities that, seen along the UCS Z axis, touch a window (mode "C", two corners) or a
/// polygon (mode "CP", its vertices) with what they draw: a curve by its own course, not by its box. The points are in
/// the current UCS. A window may shrink to a line or a point, as a pick box of no size does: it then meets what passes
/// through it.
///
/// The screen plays no part, entities may be open meanwhile, and the answer is in database order. Gives RTNORM, or
/// RTERROR when nothing is selected or the mode, the points or the filter make no sense.
int acedSSGet(const wchar_t* mode, const AcGePoint3dArray& points, const SelectionFilter& filter,
              AcDbObjectIdArray& selected);

/// While one lives, crossing selections keep what the entities that they tested lately drew, and draw one again only
/// once it has changed, or for another UCS; and they parse a filter once for the selections that give it one after
/// another. For a pass over many entities, each selecting its neighbours, in which what an entity draws depends on
/// nothing but the entity itself. Scopes may nest; the outermost keeps the drawings.
class AcEdKeepCrossingDrawings {
public:
    AcEdKeepCrossingDrawings();
    ~AcEdKeepCrossingDrawings();
    AcEdKeepCrossingDrawings(const AcEdKeepCrossingDrawings&) = delete;
    AcEdKeepCrossingDrawings& operator=(const AcEdKeepCrossingDrawings&) = delete;

    /// How many drawings are kept at most; the least lately tested is let go for a new one. Neighbours come near one
    /// another in a pass over many entities: enough for the neighbours of a few hundred.
    static constexpr std::size_t kKeptDrawings = 2048;

private:
    bool isOutermost_;
};
