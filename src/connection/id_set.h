#pragma once

#include <unordered_set>

#include "cad/database/object_id.h"

/// Ids, each once, in the order of their first appearance. The null id is never among them.
class OrderedIdSet {
public:
    void Add(AcDbObjectId id) {
        if (!id.isNull() && members_.insert(id).second) ids_.append(id);
    }
    bool Has(AcDbObjectId id) const { return members_.contains(id); }
    const AcDbObjectIdArray& Ids() const { return ids_; }

private:
    AcDbObjectIdArray ids_;
    std::unordered_set<AcDbObjectId> members_;
};
