// What the host knows about each object id. Private to the database.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/database/object_id.h"

class AcDbObject;
class ObjectStore;

struct ObjectSlot {
    AcDbObject* object = nullptr;  ///< Null while a file has only mentioned the handle.
    ObjectStore* store = nullptr;
    AcDbHandle handle = 0;
    AcDbObjectId owner;
    std::uint32_t order = 0;  ///< The place in database order, from 1; 0 until the object has been entered.
    std::uint32_t readers = 0;
    bool hasWriter : 1 = false;
    bool isErased : 1 = false;
    bool isNew : 1 = false;       ///< `objectAppended` is due.
    bool isModified : 1 = false;  ///< `objectModified` is due.
    bool isNotifying : 1 = false;
    bool isUndoDisabled : 1 = false;
    bool isInModelSpace : 1 = false;
    bool isStale : 1 = false;         ///< The spatial index has yet to measure it.
    bool isWriteTracked : 1 = false;  ///< An entity open for write since `changesBeforeWrite` was taken.
    /// The spatial index held the entity's extents when its writer opened it, which has not yet closed: it had measured
    /// the entity since its last change, or kept its extents over the writes since.
    bool wasMeasuredBeforeWrite : 1 = false;
    /// The spatial index may keep the extents that it measured last, if `measuredUnrecorded` still holds.
    bool isExtentsKept : 1 = false;
    std::uint32_t changes = 0;  ///< How many times the object has changed, or been replaced or erased.
    std::uint32_t changesBeforeWrite = 0;
    /// The entity's `unrecordedChanges` when the spatial index last measured it.
    std::uint32_t measuredUnrecorded = 0;

    bool IsOpen() const { return hasWriter || readers > 0; }
};

/// The slots of all drawings. A slot never moves, and a page of them is freed with its last id.
class IdTable {
public:
    static IdTable& Instance() {
        // Never destroyed: a drawing may outlive every other static object.
        static auto* const table = new IdTable;
        return *table;
    }

    AcDbObjectId Allocate(ObjectStore& store);
    void Release(AcDbObjectId id);

    /// Null unless the id is allocated.
    ObjectSlot* Find(AcDbObjectId id) const {
        const auto number = static_cast<std::size_t>(id.asOldId());
        const std::size_t page = number / kPageSize;
        if (page >= pages_.size() || !pages_[page]) return nullptr;
        ObjectSlot& slot = pages_[page]->slots[number % kPageSize];
        return slot.store ? &slot : nullptr;
    }

private:
    static constexpr std::size_t kPageSize = 1024;

    struct Page {
        std::array<ObjectSlot, kPageSize> slots;
        std::size_t used = 0;
    };

    std::vector<std::unique_ptr<Page>> pages_;
    std::uint32_t lastNumber_ = 0;
};

/// The slot of an id that is known to be allocated.
inline ObjectSlot& SlotOf(AcDbObjectId id) {
    return *IdTable::Instance().Find(id);
}

/// The object behind an id, erased or not and however it is open; null unless it is a `T`.
template <class T = AcDbObject>
T* Peek(AcDbObjectId id) {
    const ObjectSlot* slot = IdTable::Instance().Find(id);
    return slot ? T::cast(slot->object) : nullptr;
}
