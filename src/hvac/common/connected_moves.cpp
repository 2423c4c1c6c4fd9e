/*
 * Walks from the ports of an edited object through whatever is joined to them and applies the same
 * displacement there. The joints are recorded before the edit and compared with the ports
 * afterwards, and each port that moved starts a walk of its own. Ducts that stretch end a branch,
 * while other objects are marked, expanded and then moved.
 */
#include "hvac/common/connected_moves.h"

#include <unordered_set>

#include "cad/database/open.h"
#include "entity/imp_base.h"
#include "hvac/hvac_duct.h"

namespace {

bool IsRun(const TDbHvacDuct& duct) {
    // A duct whose map has no kind counts as a run.
    return duct.GetSpecialtyDataReadOnly()->Get(keys::kKind, TDb::kRun) == TDb::kRun;
}

bool CanStretch(const TDbHvacDuct& duct, const AcGeVector3d& offset) {
    return offset.isParallelTo(duct.EndPoint() - duct.StartPoint());
}

// For a duct from (0,0,0) to (10,0,0) joined at (10,0,0), an offset of (2,0,0) moves the end to
// (12,0,0) and leaves the start. An offset of (0,2,0) changes nothing.
void StretchDuct(TDbHvacDuct& duct, const AcGePoint3d& joint, const AcGeVector3d& offset) {
    const AcGePoint3d start = duct.StartPoint();
    const AcGePoint3d end = duct.EndPoint();
    if (!CanStretch(duct, offset)) return;
    if (start.distanceTo(joint) <= g_fZero) {
        duct.SetStartPoint(start + offset);
        duct.UpdateInterfaceRec(start, start + offset);
    } else if (end.distanceTo(joint) <= g_fZero) {
        duct.SetEndPoint(end + offset);
        duct.UpdateInterfaceRec(end, end + offset);
    }
}

}  // namespace

int GetConnectedObjectIds(const TDbImpBase* imp, AcDbObjectIdArray& ids) {
    if (!imp) return 0;
    for (int index = 0; index < imp->GetInterfaceCount(); ++index) {
        TInterface port;
        if (imp->GetInterface(index, port) && port.GetConnectObject().isValid()) ids.append(port.GetConnectObject());
    }
    return !ids.isEmpty();
}

int GetInterfacePositions(const TDbImpBase* imp, AcGePoint3dArray& points) {
    if (!imp) return 0;
    for (int index = 0; index < imp->GetInterfaceCount(); ++index) {
        TInterface port;
        if (imp->GetInterface(index, port)) points.append(port.GetPosition());
    }
    return !points.isEmpty();
}

// Keeps a reference to `imp`, which must outlive this object, and identifies ports by index, so an
// edit must not renumber them.
JointsBeforeEdit::JointsBeforeEdit(const TDbImpBase& imp) : imp_(imp) {
    for (int index = 0; index < imp.GetInterfaceCount(); ++index) {
        TInterface port;
        if (imp.GetInterface(index, port) && port.GetConnectObject().isValid()) {
            joints_.push_back({index, port.GetPosition(), port.GetConnectObject()});
        }
    }
}

void JointsBeforeEdit::MoveConnectedObjects(CrossingDuct crossing) const {
    if (imp_.OwnerId().isNull()) return;
    for (const Joint& joint : joints_) {
        TInterface port;
        if (!imp_.GetInterface(joint.port, port)) continue;
        // The partner still lies where it was, so the old position is what finds its matching end
        // or port.
        const AcGeVector3d offset = port.GetPosition() - joint.at;
        if (offset.length() > g_fZero) {
            MoveConnectedObjectRecursive(joint.partner, offset, imp_.OwnerId(), joint.at, crossing);
        }
    }
}

bool StretchesOnly(AcDbObjectId id) {
    const TAcDbObjectPtr<TDbInterfacesObj> object(id);
    const TDbHvacDuct* duct = object ? TDbHvacDuct::cast(object.get()) : nullptr;
    return duct && IsRun(*duct);
}

void MoveConnectedObjectRecursive(AcDbObjectId id, const AcGeVector3d& offset, AcDbObjectId from,
                                  const AcGePoint3d& joint, CrossingDuct crossing) {
    // A stack of its own, since a chain of fittings may be longer than the call stack is deep.
    struct Step {
        AcDbObjectId id;
        AcGePoint3d joint;
        bool beyondHasMoved = false;
    };
    std::vector<Step> steps{{id, joint}};
    // The edited object counts as reached, so a ring never leads back to moving it.
    std::unordered_set<AcDbObjectId> reached{from};

    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        // An object's second step must pass although its id is in `reached` by then.
        if (!step.beyondHasMoved && reached.contains(step.id)) continue;
        const TAcDbObjectPtr<TDbInterfacesObj> object(step.id, AcDb::kForWrite);
        // Whatever cannot be opened ends its branch here.
        if (!object) continue;

        TDbHvacDuct* duct = TDbHvacDuct::cast(object.get());
        // Under `kCarried`, a run that the offset crosses goes on to the last branch, like a
        // fitting.
        const bool stretches = duct && IsRun(*duct) && (crossing == CrossingDuct::kStays || CanStretch(*duct, offset));
        if (step.beyondHasMoved) {
            object->transformBy(AcGeMatrix3d::translation(offset));
        } else if (stretches) {
            // A stretched duct is not entered in `reached`: between two fittings that both move,
            // it is visited once from each side, and each visit shifts one end.
            StretchDuct(*duct, step.joint, offset);
        } else if (TInterface port; object->GetInterface(step.joint, port)) {
            reached.insert(step.id);
            // Pushed below its neighbours, so it comes off the stack after them. With fitting A
            // leading to fitting B, B moves first and then A.
            steps.push_back({step.id, step.joint, true});
            const TInterfaces ports = object->Ports();
            // Pushed in reverse, so that the partner at port 0 is handled first.
            for (int i = ports.length() - 1; i >= 0; --i) {
                steps.push_back({ports.at(i).GetConnectObject(), ports.at(i).GetPosition()});
            }
        }
    }
}
