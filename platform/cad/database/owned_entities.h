// Takes charge of the entities that exploding and splitting hand out as bare pointers.
#pragma once

#include <memory>
#include <vector>

#include "cad/database/entity.h"

using OwnedEntities = std::vector<std::unique_ptr<AcDbEntity>>;

/// Null elements are dropped.
inline OwnedEntities AdoptEntities(const AcDbVoidPtrArray& pointers) {
    OwnedEntities entities;
    for (void* pointer : pointers) {
        if (pointer) entities.emplace_back(static_cast<AcDbEntity*>(pointer));
    }
    return entities;
}

/// Replaces `pieces` by the entity's, one level deep.
inline Acad::ErrorStatus ExplodeInto(const AcDbEntity& entity, OwnedEntities& pieces) {
    AcDbVoidPtrArray pointers;
    const Acad::ErrorStatus status = entity.explode(pointers);
    pieces = AdoptEntities(pointers);
    return status;
}
