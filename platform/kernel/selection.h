// Selections as the package's modules pass them to each other.
#pragma once

#include <optional>

#include "cad/database/object_id.h"
#include "cad/geometry/point.h"

/// The objects of a selection, kept beyond the command that made it.
class TPickEntSet {
public:
    void Append(AcDbObjectId id) { ids_.append(id); }
    void Free() { ids_ = {}; }

    int Length() const { return ids_.length(); }
    const AcArray<AcDbObjectId>& Ids() const { return ids_; }

private:
    AcArray<AcDbObjectId> ids_;
};

/// One picked entity, or none.
class TEntitySet {
public:
    TEntitySet() = default;
    explicit TEntitySet(AcDbObjectId id) : id_(id) {}

    AcDbObjectId Id() const { return id_; }
    void Erase() { id_ = {}; }

    /// The entity's first DXF group 10: a line's start, a circle's centre, a block's insertion point. For an entity
    /// without one, the centre of its extents. Empty when it has neither or cannot be opened.
    std::optional<AcGePoint3d> PrimaryPoint() const;

private:
    AcDbObjectId id_;
};
