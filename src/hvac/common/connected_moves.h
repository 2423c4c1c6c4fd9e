// Passing the displacement of a port on to what is joined there, at once and without messages: ducts are stretched,
// fittings and equipment move whole and pass it on in turn.
#pragma once

#include <vector>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

class TDbImpBase;

/// Appends the partner of every port that has one, in port order, and answers whether the list is not empty. The ids
/// do not line up with `GetInterfacePositions` once a port is free: to pair them, take `JointsBeforeEdit`.
int GetConnectedObjectIds(const TDbImpBase* imp, AcDbObjectIdArray& ids);
/// Appends the position of every port, in port order, and answers whether the list is not empty.
int GetInterfacePositions(const TDbImpBase* imp, AcGePoint3dArray& points);

/// What becomes of a duct run joined where the displacement runs across its axis, which it cannot take up by
/// stretching: it stays where it is, or it is carried whole, with what lies beyond it, as a fitting is.
enum class CrossingDuct { kStays, kCarried };

/// An object's ports with their partners, as they are before an edit.
class JointsBeforeEdit {
public:
    explicit JointsBeforeEdit(const TDbImpBase& imp);

    /// Takes each partner along by as much as its port has moved since.
    void MoveConnectedObjects(CrossingDuct crossing = CrossingDuct::kStays) const;

private:
    struct Joint {
        int port;
        AcGePoint3d at;
        AcDbObjectId partner;
    };

    const TDbImpBase& imp_;
    std::vector<Joint> joints_;
};

/// Whether the object is a duct run, which follows a move at its port only along its own axis.
bool StretchesOnly(AcDbObjectId id);

/// Displaces the object that is joined to `from` at `joint`. A duct gives way only along its axis, and passes nothing
/// on, unless `crossing` has it carried. Anything else moves once, after all that lies beyond it, so a ring ends.
void MoveConnectedObjectRecursive(AcDbObjectId id, const AcGeVector3d& offset, AcDbObjectId from,
                                  const AcGePoint3d& joint, CrossingDuct crossing = CrossingDuct::kStays);
