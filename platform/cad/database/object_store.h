// The objects of one drawing: who owns them, how they are open, and who is told of their changes. Private to the
// database; the public classes are its faces.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/id_table.h"
#include "cad/database/spatial_index.h"
#include "cad/database/undo_history.h"

class ObjectStore {
public:
    /// A store starts out loading.
    explicit ObjectStore(AcDbDatabase& database) : database_(database) {}
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;
    ~ObjectStore();

    static ObjectStore& Of(const AcDbDatabase& database) { return *database.store_; }
    static ObjectStore& Of(const AcDbObject& resident) { return *SlotOf(resident.id_).store; }

    AcDbDatabase& Database() const { return database_; }
    UndoHistory& History() { return history_; }
    ReactorList<AcDbDatabaseReactor>& Reactors() { return reactors_; }

    // Residence.

    /// Takes a new object into an owner that is writable, and leaves it open for write.
    static Acad::ErrorStatus Append(AcDbObject& owner, AcDbObject* object, AcDbObjectId& id);
    /// The same for a null owner, or one that is open in any way.
    AcDbObjectId Add(AcDbObject& object, AcDbObjectId ownerId);
    /// Puts `object` behind an id, and answers the one that was there, which is in no database any more.
    AcDbObject* Exchange(AcDbObjectId id, AcDbObject* object);
    /// Takes back a new object that nobody has been told of.
    void Withdraw(AcDbObjectId id);

    // Loading.

    bool IsLoading() const { return isLoading_; }
    /// A new id without an object, under a handle that is free or 0.
    AcDbObjectId Reserve(AcDbHandle handle);
    void SetHandle(AcDbObjectId id, AcDbHandle handle);
    /// Gives a resident object its owner and its place in database order.
    void Enter(AcDbObjectId id, AcDbObjectId ownerId);
    void FinishLoading(AcDbHandle handseed);

    /// The handles that a file read gave the records that its format's writer makes again, a table's head by its type
    /// and a block's beginning and end by its record, so that a reference to one stays. 0 where the file gave none.
    struct FileHandles {
        std::map<std::wstring, AcDbHandle, std::less<>> tables;
        std::map<AcDbObjectId, std::pair<AcDbHandle, AcDbHandle>> blocks;
    };
    FileHandles& FileHandlesKept() { return fileHandles_; }

    // Open state.

    Acad::ErrorStatus Open(ObjectSlot& slot, AcDb::OpenMode mode);
    /// The one way in which a slot's open state changes.
    void SetOpenState(ObjectSlot& slot, std::uint32_t readers, bool hasWriter);
    void BeginWrite(ObjectSlot& slot, std::uint32_t readers);
    /// Sends the appended or modified notification when one is due and the object is no longer being written.
    void Settle(ObjectSlot& slot);
    int OpenCount() const { return openCount_; }

    /// Lets the host itself write an object, however it is open, without a notification.
    template <class Function>
    void WriteSilently(ObjectSlot& slot, Function write) {
        const bool wasModified = slot.isModified;
        const OpenStateScope scope(slot);
        SetOpenState(slot, 0, true);
        write();
        slot.isModified = wasModified;
        MarkStale(slot);
    }

    // Notifications.

    void NotifyModified(ObjectSlot& slot);
    void NotifyErased(ObjectSlot& slot);
    void NotifyReAppended(ObjectSlot& slot);

    // Queries.

    AcDbObjectId IdOfHandle(AcDbHandle handle) const;
    AcDbHandle Handseed() const { return handseed_; }
    std::vector<AcDbObjectId> LiveIds() const;
    bool HasHeldClass(const AcRxClass* rxClass) const { return byClass_.contains(rxClass); }
    std::vector<AcDbObjectId> EntitiesOfClass(const AcRxClass* rxClass) const;
    std::vector<AcDbObjectId> EntitiesNear(const AcDbExtents& box);
    const AcDbExtents* MeasuredExtents(AcDbObjectId id) const { return spatialIndex_.ExtentsOf(id); }
    void MarkStale(ObjectSlot& slot);
    /// For an entity open for write, as its writer says: nothing kept by the count of its changes has changed since it
    /// was opened, so the count goes back to what it was then. The spatial index measures it again all the same.
    void KeepLooks(ObjectSlot& slot);
    /// For an entity open for write, as its writer says: nothing done to it since it was opened changes its extents.
    void KeepExtents(ObjectSlot& slot);

private:
    /// Holds back a slot's notifications and then puts its open state back, whatever a callee has made of it.
    class OpenStateScope {
    public:
        explicit OpenStateScope(ObjectSlot& slot) : slot_(slot), before_(slot) { slot.isNotifying = true; }
        OpenStateScope(const OpenStateScope&) = delete;
        OpenStateScope& operator=(const OpenStateScope&) = delete;
        ~OpenStateScope() {
            slot_.store->SetOpenState(slot_, before_.readers, before_.hasWriter);
            slot_.isNotifying = before_.isNotifying;
        }

    private:
        ObjectSlot& slot_;
        const ObjectSlot before_;
    };

    template <class Function>
    void WhileOpen(ObjectSlot& slot, Function notify);
    AcDbHandle NextHandle();
    void IndexByClass(const ObjectSlot& slot);
    void AdoptSymbols(AcDbEntity& entity);

    AcDbDatabase& database_;
    std::vector<AcDbObjectId> allocated_;
    std::vector<AcDbObjectId> entered_;
    std::unordered_map<AcDbHandle, AcDbObjectId> byHandle_;
    /// A key for every class that the drawing has held, with the entities of model space that have had that class.
    std::unordered_map<const AcRxClass*, std::vector<AcDbObjectId>> byClass_;
    SpatialIndex spatialIndex_;
    UndoHistory history_;
    ReactorList<AcDbDatabaseReactor> reactors_;
    FileHandles fileHandles_;
    AcDbHandle handseed_ = 1;
    int openCount_ = 0;
    bool isLoading_ = true;
};
