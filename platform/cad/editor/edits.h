// The edits that a user makes to the current drawing, as plain functions.
//
// Each is one command of the name given: it has its notifications, its selection set and its undo step. An edit that
// fails leaves the drawing as it was. Points and vectors are in world coordinates. A Host must be running.
#pragma once

#include <string>
#include <vector>

#include "cad/database/object_id.h"
#include "cad/editor/command.h"
#include "cad/geometry/point.h"
#include "cad/runtime/status.h"

namespace edit {

struct Result {
    Acad::ErrorStatus status = Acad::eOk;
    /// What the edit added to model space. Copies come in the order of their originals, one round after another.
    AcDbObjectIdArray created;
    /// Why a file could not be written, or why a request was refused; otherwise the status says all.
    std::string message;

    explicit operator bool() const { return status == Acad::eOk; }
};

using Ids = AcDbObjectIdArray;
using End = CommandEnd;

/// MOVE, ROTATE (radians), MIRROR (in place, in the plane through the point) and SCALE.
Result Move(const Ids& ids, const AcGeVector3d& by, End end = End::kNormal);
Result Rotate(const Ids& ids, const AcGePoint3d& about, double angle, const AcGeVector3d& axis = {0, 0, 1},
              End end = End::kNormal);
Result Mirror(const Ids& ids, const AcGePoint3d& about, const AcGeVector3d& normal, End end = End::kNormal);
Result Scale(const Ids& ids, const AcGePoint3d& about, double factor, End end = End::kNormal);

/// COPY: deep-clones, then moves the clones. When it is cancelled the copies are placed first and stay.
Result Copy(const Ids& ids, const AcGeVector3d& by, End end = End::kNormal);

/// ARRAY: as many copies as the count says, each one step beyond the last. A count of more copies than model space
/// can hold is refused with a message, before the command starts.
Result Array(const Ids& ids, const AcGeVector3d& step, int count, End end = End::kNormal);

/// Two commands: COPYCLIP clones into a hidden drawing, PASTECLIP clones back and moves. The end is the second's.
Result Paste(const Ids& ids, const AcGeVector3d& by, End end = End::kNormal);

/// GRIP_STRETCH: moves grips through the entity's grip-data form where it has one, else by index.
Result Grip(const Ids& ids, const std::vector<int>& indices, const AcGeVector3d& by, End end = End::kNormal);

/// STRETCH: moves the stretch points of these indices on each entity.
Result Stretch(const Ids& ids, const std::vector<int>& indices, const AcGeVector3d& by, End end = End::kNormal);

/// BREAK: replaces a curve by its pieces, which are answered from its start. The first takes over the curve's id.
Result Break(AcDbObjectId id, const AcGePoint3dArray& at, End end = End::kNormal);

/// EXTEND: lengthens each curve at its start or its end.
Result Extend(const Ids& ids, bool atStart, const AcGePoint3d& to, End end = End::kNormal);

/// ERASE and EXPLODE.
Result Erase(const Ids& ids, End end = End::kNormal);
Result Explode(const Ids& ids, End end = End::kNormal);

/// MATCHPROP: the source is picked, then the targets, which take its layer, colour and linetype or whatever their
/// class's match-properties protocol copies.
Result MatchProperties(AcDbObjectId source, const Ids& targets, End end = End::kNormal);
/// The same with the source picked at a point in the world, as the first entity that crosses the pick box there. It
/// fails with eInvalidInput when there is none.
Result MatchPropertiesAt(const AcGePoint3d& pick, const Ids& targets, End end = End::kNormal);

/// WBLOCK: writes the entities to a drawing file of their own.
Result Wblock(const Ids& ids, const std::string& path, End end = End::kNormal);

/// U and REDO. They fail with eNotApplicable when there is nothing to undo or redo.
Result Undo(End end = End::kNormal);
Result Redo(End end = End::kNormal);

/// A registered command, or an empty command of that name.
Result Command(const std::wstring& name, End end = End::kNormal);

}  // namespace edit
