// A drawing, and the host's list of the open ones.
//
// Appending, opening, erasing and undoing cost what they touch, whatever the size of the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cad/database/database_reactor.h"
#include "cad/database/open.h"
#include "cad/geometry/point.h"
#include "cad/runtime/reactor_list.h"

class AcDbEntity;
class AcDbExtents;
class ObjectStore;

class AcDbDatabase : public AcRxObject {
public:
    RX_DECLARE_CLASS(AcDbDatabase);

    /// An empty drawing: model space, layer "0", the linetypes "ByBlock", "ByLayer" and "Continuous", and the text
    /// style "Standard". It does not become the working drawing by itself.
    AcDbDatabase();
    ~AcDbDatabase() override;

    // Tables and dictionaries (symbol_tables.h, dictionary.h).

    AcDbObjectId blockTableId() const { return blockTableId_; }
    AcDbObjectId layerTableId() const { return layerTableId_; }
    AcDbObjectId linetypeTableId() const { return linetypeTableId_; }
    AcDbObjectId textStyleTableId() const { return textStyleTableId_; }
    AcDbObjectId namedObjectsDictionaryId() const { return namedObjectsId_; }
    AcDbObjectId modelSpaceId() const { return modelSpaceId_; }
    AcDbObjectId layerZero() const { return layerZeroId_; }
    /// The style "Standard".
    AcDbObjectId textstyle() const { return textStyleId_; }

    /// The record of that name, or null. These and the next work however the table is open.
    AcDbObjectId findBlock(std::wstring_view name) const;
    AcDbObjectId findLayer(std::wstring_view name) const;
    AcDbObjectId findLinetype(std::wstring_view name) const;
    AcDbObjectId findTextStyle(std::wstring_view name) const;
    /// The record of that name, made with default settings when there is none; null for an empty name.
    AcDbObjectId ensureBlock(std::wstring_view name);
    AcDbObjectId ensureLayer(std::wstring_view name);
    AcDbObjectId ensureLinetype(std::wstring_view name);
    AcDbObjectId ensureTextStyle(std::wstring_view name);

    // Objects.

    /// Appends an entity to model space, or to the given block, and closes it. Null when the block cannot be written.
    AcDbObjectId append(std::unique_ptr<AcDbEntity> entity, AcDbObjectId blockId = {});
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, bool createIfNotFound, AcDbHandle handle) const;
    /// Null when no object, erased or not, has the handle.
    AcDbObjectId idOfHandle(AcDbHandle handle) const;
    /// The next handle to be given out.
    AcDbHandle handseed() const;
    /// Every object that is not erased and has no erased owner, each after its owner, in database order.
    std::vector<AcDbObjectId> objectIds() const;
    int openObjectCount() const;

    // Model space. Answers are in database order and leave out erased entities.

    std::vector<AcDbObjectId> modelSpaceIds() const;
    /// The entities of a class or a derived one.
    std::vector<AcDbObjectId> entitiesOfClass(const AcRxClass* rxClass) const;
    /// The entities whose extents meet the box in world X and Y, and those that have no extents. Works whatever is
    /// open.
    std::vector<AcDbObjectId> entitiesNear(const AcDbExtents& box) const;
    /// An entity's extents as `entitiesNear` last measured them, for one that it answered and that has not changed
    /// since; false, leaving `extents` alone, for one without.
    bool measuredExtents(AcDbObjectId id, AcDbExtents& extents) const;
    /// A number that grows whenever the object changes, is replaced or erased; 0 for an id that is not allocated.
    std::uint32_t changeCount(AcDbObjectId id) const;

    // Clones (id_mapping.h). Ids between the clones are translated before any of them is closed.

    /// Clones entities of this drawing into one of its blocks.
    Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId, AcDbIdMapping& idMap);
    /// Clones entities of this drawing into a block of another, with the layers, linetypes, text styles and blocks that
    /// they refer to. Where the other drawing has a record of the same name, that one is used.
    Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId ownerId, AcDbIdMapping& idMap);

    // Undo. Only changes made inside a group are recorded. Groups may nest; the outermost is the step.

    void beginUndoGroup();
    /// A step that changed something ends what could be redone; one that changed nothing is dropped.
    void endUndoGroup();
    /// Takes back the open step and ends it, with the notifications of an undo. What could be redone still can.
    void abandonUndoGroup();
    bool canUndo() const;
    bool canRedo() const;
    /// False when there is no such step or a group is open. What reactors change meanwhile is not recorded.
    bool undo();
    bool redo();

    // The user coordinate system.

    const AcGePoint3d& ucsorg() const { return ucsOrigin_; }
    const AcGeVector3d& ucsxdir() const { return ucsX_; }
    const AcGeVector3d& ucsydir() const { return ucsY_; }
    /// Normalises the axes and squares Y up to X; refuses zero and parallel ones.
    Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xAxis, const AcGeVector3d& yAxis);

    /// Const, because a reactor is handed a const drawing and may detach itself.
    void addReactor(AcDbDatabaseReactor* reactor) const;
    void removeReactor(AcDbDatabaseReactor* reactor) const;

    bool isLoading() const;

private:
    friend class AcDbLoader;
    friend class ObjectStore;
    struct ForLoading {};

    explicit AcDbDatabase(ForLoading);
    void AddStandardRecords();
    void Announce();

    std::unique_ptr<ObjectStore> store_;
    AcDbObjectId blockTableId_;
    AcDbObjectId layerTableId_;
    AcDbObjectId linetypeTableId_;
    AcDbObjectId textStyleTableId_;
    AcDbObjectId namedObjectsId_;
    AcDbObjectId modelSpaceId_;
    AcDbObjectId layerZeroId_;
    AcDbObjectId textStyleId_;
    AcGePoint3d ucsOrigin_;
    AcGeVector3d ucsX_{1, 0, 0};
    AcGeVector3d ucsY_{0, 1, 0};
};

class AcDbHostApplicationServices {
public:
    /// Null until one is set, and again once that drawing is destroyed.
    AcDbDatabase* workingDatabase() const { return working_; }
    void setWorkingDatabase(AcDbDatabase* database) { working_ = database; }

    void addReactor(AcDbHostReactor* reactor) { reactors_.Add(reactor); }
    void removeReactor(AcDbHostReactor* reactor) { reactors_.Remove(reactor); }

private:
    friend class AcDbDatabase;
    friend const AcArray<AcDbDatabase*>& acdbActiveDatabaseArray();

    AcDbDatabase* working_ = nullptr;
    AcArray<AcDbDatabase*> databases_;
    ReactorList<AcDbHostReactor> reactors_;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
/// Every drawing in memory, oldest first.
const AcArray<AcDbDatabase*>& acdbActiveDatabaseArray();

inline AcDbDatabase* acdbCurDwg() {
    return acdbHostApplicationServices()->workingDatabase();
}
