#include "cad/database/object_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "cad/database/entity.h"
#include "cad/database/symbol_tables.h"

namespace {

void SortInDatabaseOrder(std::vector<AcDbObjectId>& ids) {
    // Up to some dozens, as a crossing window finds them, the places are looked up at each comparison. More, as all
    // the entities of a class, are sorted with each place looked up once, which spares a lookup of two slots at each
    // of their many comparisons and costs one more vector.
    constexpr std::size_t kLookedUpAtEach = 64;
    if (ids.size() <= kLookedUpAtEach) {
        std::ranges::sort(ids, {}, [](AcDbObjectId id) { return SlotOf(id).order; });
    } else {
        std::vector<std::pair<std::uint32_t, AcDbObjectId>> placed;
        placed.reserve(ids.size());
        for (const AcDbObjectId id : ids) placed.emplace_back(SlotOf(id).order, id);
        std::ranges::sort(placed, {}, &std::pair<std::uint32_t, AcDbObjectId>::first);
        std::ranges::transform(placed, ids.begin(), &std::pair<std::uint32_t, AcDbObjectId>::second);
    }
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

/// Calls `notify(watcher)` for each persistent reactor of an object that is still there.
template <class Function>
void NotifyWatchers(const AcDbObject& watched, Function notify) {
    // A copy: a reactor may add or remove reactors while it is told.
    const AcDbObjectIdArray watchers = watched.reactors();  // NOLINT(performance-unnecessary-copy-initialization)
    for (const AcDbObjectId id : watchers) {
        if (id.isLive()) notify(*SlotOf(id).object);
    }
}

}  // namespace

ObjectStore::~ObjectStore() {
    // All ids die first, so that no destructor can reach an object that is already gone.
    std::vector<std::unique_ptr<AcDbObject>> objects;
    objects.reserve(allocated_.size());
    for (const AcDbObjectId id : allocated_) {
        objects.emplace_back(Exchange(id, nullptr));
        IdTable::Instance().Release(id);
    }
}

Acad::ErrorStatus ObjectStore::Append(AcDbObject& owner, AcDbObject* object, AcDbObjectId& id) {
    if (!object) return Acad::eNullObjectPointer;
    if (!object->id_.isNull()) return Acad::eAlreadyInDb;
    if (owner.id_.isNull()) return Acad::eNoDatabase;
    if (!owner.isWriteEnabled()) return Acad::eNotOpenForWrite;
    id = Of(owner).Add(*object, owner.id_);
    return Acad::eOk;
}

AcDbObjectId ObjectStore::Add(AcDbObject& object, AcDbObjectId ownerId) {
    if (AcDbEntity* entity = AcDbEntity::cast(&object)) AdoptSymbols(*entity);
    // A file may still bring any handle, so what is added while it loads gets its own at the end.
    const AcDbObjectId id = Reserve(isLoading_ ? 0 : NextHandle());
    Exchange(id, &object);
    Enter(id, ownerId);
    history_.RecordAppending(id);

    ObjectSlot& slot = SlotOf(id);
    slot.isNew = !isLoading_;
    SetOpenState(slot, 0, true);
    return id;
}

AcDbObject* ObjectStore::Exchange(AcDbObjectId id, AcDbObject* object) {
    ObjectSlot& slot = SlotOf(id);
    AcDbObject* previous = std::exchange(slot.object, object);
    if (previous) previous->id_.setNull();
    if (!object) {
        SetOpenState(slot, 0, false);
        return previous;
    }
    object->id_ = id;
    if (slot.order != 0) {
        if (AcDbEntity* entity = AcDbEntity::cast(object)) AdoptSymbols(*entity);
        IndexByClass(slot);
        MarkStale(slot);
    }
    return previous;
}

void ObjectStore::Withdraw(AcDbObjectId id) {
    ObjectSlot& slot = SlotOf(id);
    slot.isErased = true;
    slot.isNew = slot.isModified = false;
    SetOpenState(slot, 0, false);
    MarkStale(slot);
}

AcDbObjectId ObjectStore::Reserve(AcDbHandle handle) {
    const AcDbObjectId id = allocated_.emplace_back(IdTable::Instance().Allocate(*this));
    if (handle != 0) SetHandle(id, handle);
    return id;
}

void ObjectStore::SetHandle(AcDbObjectId id, AcDbHandle handle) {
    SlotOf(id).handle = handle;
    byHandle_.emplace(handle, id);
    handseed_ = std::max(handseed_, handle + 1);
}

AcDbHandle ObjectStore::NextHandle() {
    // Only a hostile file can have taken handles so high that the count wraps round.
    while (handseed_ == 0 || byHandle_.contains(handseed_)) ++handseed_;
    return handseed_;
}

void ObjectStore::Enter(AcDbObjectId id, AcDbObjectId ownerId) {
    ObjectSlot& slot = SlotOf(id);
    entered_.push_back(id);
    slot.order = static_cast<std::uint32_t>(entered_.size());
    slot.owner = ownerId;
    if (AcDbEntity::cast(slot.object)) {
        Peek<AcDbBlockTableRecord>(ownerId)->members_.push_back(id);
        slot.isInModelSpace = ownerId == database_.modelSpaceId();
    } else if (const auto* record = AcDbSymbolTableRecord::cast(slot.object)) {
        AcDbSymbolTable* table = Peek<AcDbSymbolTable>(ownerId);
        table->members_.push_back(id);
        table->IndexName(*record);
        if (database_.modelSpaceId_.isNull()) database_.modelSpaceId_ = database_.findBlock(ACDB_MODEL_SPACE);
    }
    IndexByClass(slot);
    MarkStale(slot);
}

void ObjectStore::FinishLoading(AcDbHandle handseed) {
    std::erase_if(allocated_, [this](AcDbObjectId id) {
        if (SlotOf(id).order != 0) return false;
        delete Exchange(id, nullptr);
        byHandle_.erase(id.handle());
        IdTable::Instance().Release(id);
        return true;
    });
    // By index: an entity may need a layer made.
    for (std::size_t i = 0; i < entered_.size(); ++i) {
        if (AcDbEntity* entity = Peek<AcDbEntity>(entered_[i])) AdoptSymbols(*entity);
    }
    handseed_ = std::max(handseed_, handseed);
    for (const AcDbObjectId id : entered_) {
        if (id.handle() == 0) SetHandle(id, NextHandle());
    }
    isLoading_ = false;
}

void ObjectStore::IndexByClass(const ObjectSlot& slot) {
    std::vector<AcDbObjectId>& entities = byClass_[slot.object->isA()];
    if (slot.isInModelSpace) entities.push_back(slot.object->id_);
}

/// Makes an entity's layer and linetype this drawing's: another drawing's go by name, and a missing layer is "0".
void ObjectStore::AdoptSymbols(AcDbEntity& entity) {
    if (!Peek<AcDbLayerTableRecord>(entity.layerId_) || entity.layerId_.isErased()) {
        entity.layerId_ = database_.layerZero();
    } else if (entity.layerId_.database() != &database_) {
        entity.layerId_ = database_.ensureLayer(acdbSymbolName(entity.layerId_));
    }
    if (!Peek<AcDbLinetypeTableRecord>(entity.linetypeId_) || entity.linetypeId_.isErased()) {
        entity.linetypeId_.setNull();
    } else if (entity.linetypeId_.database() != &database_) {
        entity.linetypeId_ = database_.ensureLinetype(acdbSymbolName(entity.linetypeId_));
    }
}

Acad::ErrorStatus ObjectStore::Open(ObjectSlot& slot, AcDb::OpenMode mode) {
    if (mode == AcDb::kForNotify) return Acad::eInvalidOpenState;
    if (slot.hasWriter) return Acad::eWasOpenForWrite;
    if (mode == AcDb::kForRead) {
        SetOpenState(slot, slot.readers + 1, false);
    } else {
        if (slot.readers > 0) return Acad::eWasOpenForRead;
        BeginWrite(slot, 0);
    }
    return Acad::eOk;
}

void ObjectStore::SetOpenState(ObjectSlot& slot, std::uint32_t readers, bool hasWriter) {
    slot.isWriteTracked = false;
    openCount_ -= slot.IsOpen();
    slot.readers = readers;
    slot.hasWriter = hasWriter;
    openCount_ += slot.IsOpen();
}

void ObjectStore::BeginWrite(ObjectSlot& slot, std::uint32_t readers) {
    SetOpenState(slot, readers, true);
    // An entity's parameters can change through a pointer, without `assertWriteEnabled`, so this is the last safe
    // moment to save it. Other objects may be large, and are saved at their first change.
    if (!AcDbEntity::cast(slot.object)) return;
    slot.isWriteTracked = true;
    slot.changesBeforeWrite = slot.changes;
    // Writes that each keep the extents may follow one another before the index looks again.
    slot.wasMeasuredBeforeWrite = slot.isInModelSpace && (!slot.isStale || slot.isExtentsKept);
    history_.RecordChange(slot);
    MarkStale(slot);
}

void ObjectStore::KeepLooks(ObjectSlot& slot) {
    if (slot.hasWriter && slot.isWriteTracked) slot.changes = slot.changesBeforeWrite;
}

void ObjectStore::KeepExtents(ObjectSlot& slot) {
    // Set after the writer's own marks, which clear it; any later mark before the index measures clears it again.
    if (slot.hasWriter && slot.isWriteTracked && slot.wasMeasuredBeforeWrite) slot.isExtentsKept = true;
}

template <class Function>
void ObjectStore::WhileOpen(ObjectSlot& slot, Function notify) {
    const OpenStateScope scope(slot);
    if (!slot.IsOpen()) SetOpenState(slot, 1, false);
    notify();
    // What a reactor does to the object is part of the event, and must not start another round.
    slot.isModified = false;
}

void ObjectStore::Settle(ObjectSlot& slot) {
    if (slot.hasWriter || slot.isNotifying) return;
    if (!slot.isNew) {
        if (slot.isModified) NotifyModified(slot);
    } else if (!slot.IsOpen()) {
        slot.isNew = slot.isModified = false;
        if (slot.isErased) return;
        WhileOpen(slot,
                  [&] { reactors_.Notify([&](auto& reactor) { reactor.objectAppended(&database_, slot.object); }); });
    }
}

void ObjectStore::NotifyModified(ObjectSlot& slot) {
    WhileOpen(slot, [&] {
        if (slot.isErased) return;
        reactors_.Notify([&](auto& reactor) { reactor.objectModified(&database_, slot.object); });
        NotifyWatchers(*slot.object, [&](AcDbObject& watcher) { watcher.modified(slot.object); });
    });
}

void ObjectStore::NotifyErased(ObjectSlot& slot) {
    if (isLoading_ || slot.isNew) return;
    const bool erased = slot.isErased;
    WhileOpen(slot, [&] {
        reactors_.Notify([&](auto& reactor) { reactor.objectErased(&database_, slot.object, erased); });
        NotifyWatchers(*slot.object, [&](AcDbObject& watcher) { watcher.erased(slot.object, erased); });
    });
}

void ObjectStore::NotifyReAppended(ObjectSlot& slot) {
    WhileOpen(slot,
              [&] { reactors_.Notify([&](auto& reactor) { reactor.objectReAppended(&database_, slot.object); }); });
}

AcDbObjectId ObjectStore::IdOfHandle(AcDbHandle handle) const {
    const auto found = byHandle_.find(handle);
    return found == byHandle_.end() ? AcDbObjectId() : found->second;
}

std::vector<AcDbObjectId> ObjectStore::LiveIds() const {
    std::vector<AcDbObjectId> ids;
    std::vector<bool> isLive(entered_.size() + 1);
    for (const AcDbObjectId id : entered_) {
        const ObjectSlot& slot = SlotOf(id);
        isLive[slot.order] = id.isLive() && (slot.owner.isNull() || isLive[SlotOf(slot.owner).order]);
        if (isLive[slot.order]) ids.push_back(id);
    }
    return ids;
}

std::vector<AcDbObjectId> ObjectStore::EntitiesOfClass(const AcRxClass* rxClass) const {
    std::vector<AcDbObjectId> ids;
    for (const auto& [listed, entities] : byClass_) {
        if (!listed->isDerivedFrom(rxClass)) continue;
        for (const AcDbObjectId id : entities) {
            if (id.isLive() && id.objectClass() == listed) ids.push_back(id);
        }
    }
    SortInDatabaseOrder(ids);
    return ids;
}

std::vector<AcDbObjectId> ObjectStore::EntitiesNear(const AcDbExtents& box) {
    std::vector<AcDbObjectId> ids = spatialIndex_.Query(box);
    SortInDatabaseOrder(ids);
    return ids;
}

void ObjectStore::MarkStale(ObjectSlot& slot) {
    ++slot.changes;
    slot.isExtentsKept = false;
    if (slot.isInModelSpace && slot.object) spatialIndex_.MarkStale(slot.object->id_, slot);
}
