// Where the entities of model space lie in world X and Y. Private to the database.
//
// An edit only marks its entity; the next query measures the marked ones. So loading and bulk edits pay nothing until
// something is selected, and an entity that changes many times in between is measured once.
#pragma once

#include <memory>
#include <vector>

#include "cad/database/object_id.h"

class AcDbExtents;
struct ObjectSlot;

class SpatialIndex {
public:
    SpatialIndex();
    ~SpatialIndex();

    /// `slot` is the id's, which its callers have at hand.
    void MarkStale(AcDbObjectId id, ObjectSlot& slot);
    /// The live entities whose extents meet the box, and those without extents, in no particular order.
    std::vector<AcDbObjectId> Query(const AcDbExtents& box);
    /// The extents of an entity as the last query measured them, which stay right until it changes again; null for
    /// one without.
    const AcDbExtents* ExtentsOf(AcDbObjectId id) const;

private:
    class Tree;

    void Refresh();
    /// After a refresh cut short: marks stale again those that it took and did not finish.
    void GiveBackUnmeasured();

    std::unique_ptr<Tree> tree_;
    std::vector<AcDbObjectId> stale_;
    /// Those that a refresh measures, whose room is kept for the next.
    std::vector<AcDbObjectId> refreshing_;
    bool isRefreshing_ = false;
};
